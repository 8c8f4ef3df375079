#pragma once

#include <limits>

namespace platform {

// a times b, held at the nearest end of int where the true product lies beyond it. Settings
// files may hold any 32-bit value, whatever range their dialog allows, and a product of such a
// value (minutes to seconds, seconds to milliseconds) must not overflow.
constexpr int SaturatedProduct(int a, int b)
{
    const long long product = static_cast<long long>(a) * b;
    if (product > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

} // namespace platform
