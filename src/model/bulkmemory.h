// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory and threads for the bulk loads of big lists: buffers in large pages where the system offers
// them, their pages touched by several threads, and how many threads share such work.

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// Memory for the big buffers of a bulk load, in large pages where the system offers them: a file of a
// million lines then costs a few dozen page faults instead of tens of thousands. Throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes) noexcept;
// How many threads share the work of a bulk load (1 to 4, after the machine's cores).
std::size_t BulkThreads() noexcept;
// The system clears each new page of memory at its first use, which for the buffer of a big file takes
// longer than reading the file into it; several threads share that work, for a big buffer, before it
// is filled.
void TouchPagesInParallel(char* data, std::size_t size);

// An allocator over AllocateLarge whose elements start uninitialised (no zero fill of a buffer that
// a read overwrites at once).
template <class T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() noexcept = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { FreeLarge(memory, n * sizeof(T)); }
    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

using LargeBytes = std::vector<char, LargePageAllocator<char>>;
