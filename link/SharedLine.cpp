/*
 * Ties closing to the owner; the closed line object is kept, so a second close also returns true.
 */
#include "link/SharedLine.h"

SharedLine::SharedLine(std::unique_ptr<LinkLine> line, const void* owner)
    : m_line(std::move(line)), m_owner(owner)
{
}

SharedLine::~SharedLine() = default;

bool SharedLine::close(const void* holder)
{
    if (!isOwner(holder))
        return false;
    if (m_line)
        m_line->close();
    return true;
}
