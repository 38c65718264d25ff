// The failing-allocation program's operator new: see FailingAlloc.h.
#include "FailingAlloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The constructor sets g_failTo before g_failFrom, so a nonzero g_failFrom seen by allocate
// already comes with its matching g_failTo.
std::atomic<std::size_t> g_failFrom{0};  // 0: no size fails
std::atomic<std::size_t> g_failTo{0};
std::atomic<std::size_t> g_countdown{0};  // 0: no count; else the allocations up to the failing one
std::atomic<bool> g_counted{false};       // the counted allocation came

// The countdown drops by one at each allocation and fails only the one that finds it at 1. For n =
// 3 the third allocation fails, the count reaches 0, and later allocations succeed.
bool countedFails()
{
    const std::size_t left = g_countdown.load();
    if (left == 0) return false;
    g_countdown = left - 1;
    if (left != 1) return false;
    g_counted = true;
    return true;
}

void* allocate(std::size_t size)
{
    const std::size_t from = g_failFrom.load();
    // A size inside the window throws before the countdown is touched, so such allocations are not
    // counted.
    if (from != 0 && size >= from && size <= g_failTo.load()) throw std::bad_alloc();
    if (countedFails()) throw std::bad_alloc();
    // malloc(0) may return null. Asking for 1 byte keeps a zero-size new from being taken for a
    // failure.
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

// The nothrow form turns every injected or real std::bad_alloc into nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}

// Every operator new here takes its memory from malloc, so every delete form releases it with
// free.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace failalloc {

FailingAllocations::FailingAllocations(std::size_t from, std::size_t to)
{
    g_failTo = to;
    g_failFrom = from;
}

FailingAllocations::~FailingAllocations()
{
    // Clearing g_failFrom alone is enough, because a zero g_failFrom turns the window off whatever
    // g_failTo holds.
    g_failFrom = 0;
}

FailingAllocation::FailingAllocation(std::size_t n)
{
    // g_counted is reset before the countdown is armed, so failed() reports only on this object's
    // count.
    g_counted = false;
    g_countdown = n;
}

FailingAllocation::~FailingAllocation()
{
    g_countdown = 0;
}

bool FailingAllocation::failed() const
{
    return g_counted.load();
}

}  // namespace failalloc
