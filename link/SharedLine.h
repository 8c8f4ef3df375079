#pragma once

#include "link/LinkLine.h"

#include <memory>

// An open line that more than one link object may hold (the operator's connection and the
// direct alarm reception share one physical line). Holders keep it by shared pointer; only the
// owner closes it, and once it is closed every holder sees it closed, so none of them can use
// a descriptor number the system has since given to something else.
class SharedLine
{
public:
    SharedLine(std::unique_ptr<LinkLine> line, const void* owner);
    ~SharedLine();
    SharedLine(const SharedLine&) = delete;
    SharedLine& operator=(const SharedLine&) = delete;

    // The line while it is open; null once its owner has closed it.
    LinkLine* line() const { return isOpen() ? m_line.get() : nullptr; }
    bool isOpen() const { return m_line && m_line->isOpen(); }

    const void* owner() const { return m_owner; }
    bool isOwner(const void* holder) const { return holder == m_owner; }
    void setOwner(const void* holder) { m_owner = holder; }

    // Closes the line for every holder; refused (false) for a holder that is not the owner.
    bool close(const void* holder);

private:
    std::unique_ptr<LinkLine> m_line;
    const void* m_owner;
};
