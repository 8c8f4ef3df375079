#pragma once

// Shows the wait cursor while it lives, when asked to.
class ShadowWaitCursor
{
public:
    explicit ShadowWaitCursor(bool on);
    ~ShadowWaitCursor();
    ShadowWaitCursor(const ShadowWaitCursor&) = delete;
    ShadowWaitCursor& operator=(const ShadowWaitCursor&) = delete;

private:
    bool m_on;
};
