// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/bulkmemory.h"

#include <algorithm>
#include <sys/mman.h>
#include <system_error>
#include <thread>

namespace {

// Below this the ordinary heap serves better.
constexpr std::size_t LargeThreshold = std::size_t(1) << 21;

} // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes < LargeThreshold) {
        return ::operator new(bytes);
    }
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    ::madvise(memory, bytes, MADV_HUGEPAGE); // only advice: without large pages the memory serves as it is
    return memory;
}

void FreeLarge(void* memory, std::size_t bytes) noexcept {
    if (bytes < LargeThreshold) {
        ::operator delete(memory);
    } else {
        ::munmap(memory, bytes);
    }
}

std::size_t BulkThreads() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 4 ? 4 : (cores >= 2 ? 2 : 1);
}

void TouchPagesInParallel(char* data, std::size_t size) {
    constexpr std::size_t Page = 4096;
    constexpr std::size_t MinimumPerThread = std::size_t(8) << 20;
    const std::size_t threads = std::min(BulkThreads(), size / MinimumPerThread);
    if (threads < 2) {
        return;
    }
    const auto touch = [data, size, threads](std::size_t part) {
        const std::size_t end = size * (part + 1) / threads;
        for (std::size_t at = size * part / threads / Page * Page; at < end; at += Page) {
            data[at] = 0;
        }
    };
    std::vector<std::jthread> workers;
    for (std::size_t part = 1; part < threads; ++part) {
        try {
            workers.emplace_back(touch, part);
        } catch (const std::system_error&) {
            touch(part); // no thread to be had: this one does that part
        }
    }
    touch(0);
}
