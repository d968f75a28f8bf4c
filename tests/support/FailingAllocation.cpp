// SPDX-License-Identifier: MIT
#include "tests/support/FailingAllocation.h"

#include <cerrno>
#include <cstddef>

// The allocator this one passes on to: the sanitizer's when it is built in,
// else the C library's own.
#if defined(__SANITIZE_ADDRESS__)
#define DIAG_REAL(name) __interceptor_##name
#else
#define DIAG_REAL(name) __libc_##name
#endif

extern "C" {
void* DIAG_REAL(malloc)(std::size_t size);
void* DIAG_REAL(realloc)(void* block, std::size_t size);
void* DIAG_REAL(calloc)(std::size_t count, std::size_t size);
}

namespace {

// Single-threaded tests only: the countdown is not shared safely.
bool armed = false;
bool failed = false;
int countdown = 0;

bool failsNow() {
    if (!armed || failed) {
        return false;
    }
    if (countdown-- > 0) {
        return false;
    }
    failed = true;
    errno = ENOMEM;
    return true;
}

} // namespace

FailingAllocation::FailingAllocation(int after) {
    countdown = after;
    failed = false;
    armed = true;
}

FailingAllocation::~FailingAllocation() {
    armed = false;
}

bool FailingAllocation::Failed() const {
    return failed;
}

extern "C" {

void* malloc(std::size_t size) noexcept {
    return failsNow() ? nullptr : DIAG_REAL(malloc)(size);
}

void* realloc(void* block, std::size_t size) noexcept {
    return size != 0 && failsNow() ? nullptr : DIAG_REAL(realloc)(block, size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    return failsNow() ? nullptr : DIAG_REAL(calloc)(count, size);
}

} // extern "C"
