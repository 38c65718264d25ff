// The failing-allocation program's operator new (FailingAlloc.cpp): malloc,
// except that it throws std::bad_alloc on request while one of these lives.
#pragma once

#include <cstddef>

namespace failalloc {

// Allocations of from to `to` bytes fail while it lives.
class FailingAllocations {
public:
    FailingAllocations(std::size_t from, std::size_t to);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// The n-th allocation from its making on (n >= 1) fails, once, while it
// lives; the others succeed.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t n);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // Whether the n-th allocation came (and failed).
    bool failed() const;
};

}  // namespace failalloc
