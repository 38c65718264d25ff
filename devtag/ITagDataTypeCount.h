// Saturating 64-bit arithmetic for element and leaf counts. Counts saturate at
// kCap, far above every 32-bit limit of the model, so that a product or sum
// that does not fit is recognised instead of wrapping.
#pragma once

#include <cstdint>

namespace TagCount {

constexpr uint64_t kCap = uint64_t(1) << 40;

inline uint64_t add(uint64_t a, uint64_t b)
{
    const uint64_t s = a + b;  // both <= kCap: no wrap
    return s > kCap ? kCap : s;
}

inline uint64_t mul(uint64_t a, uint64_t b)
{
    if (a == 0 || b == 0) return 0;
    if (a > kCap / b) return kCap;
    const uint64_t p = a * b;
    return p > kCap ? kCap : p;
}

inline uint32_t clamp32(uint64_t v)
{
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

}  // namespace TagCount
