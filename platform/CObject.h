#pragma once

namespace platform {

// Base of the objects that travel with a view-update hint.
class CObject
{
public:
    virtual ~CObject() = default;
};

} // namespace platform
