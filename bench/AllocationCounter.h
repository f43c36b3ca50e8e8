#pragma once

// Counts every heap allocation of the process, so a benchmark can report the
// allocations of a steady frame (which should be 0). Include it in exactly
// one source file of a benchmark executable: it replaces the global
// operators new and delete.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long long> g_allocations{0};

inline long long allocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench_support

void* operator new(const std::size_t size)
{
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](const std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
// The library's temporary buffers (std::stable_sort) take memory through the non-throwing forms and give
// it back through the plain delete above, so they must come from the same heap and be counted too.
void* operator new(const std::size_t size, const std::nothrow_t&) noexcept
{
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](const std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
