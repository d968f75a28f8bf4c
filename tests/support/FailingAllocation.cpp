// SPDX-License-Identifier: MIT
#include "tests/support/FailingAllocation.h"

#include <cerrno>
#include <cstddef>

// Under the sanitizers their allocator must stay the program's only one (one
// in front of it crashes the program as it starts), so nothing fails there.
#if defined(__SANITIZE_ADDRESS__)
#define DIAG_STAND_IN 0
#else
#define DIAG_STAND_IN 1
#define DIAG_REAL(name) __libc_##name

extern "C" {
void* DIAG_REAL(malloc)(std::size_t size);
void* DIAG_REAL(realloc)(void* block, std::size_t size);
void* DIAG_REAL(calloc)(std::size_t count, std::size_t size);
}
#endif

namespace {

// Single-threaded tests only: the countdown is not shared safely.
bool armed = false;
bool failed = false;
int countdown = 0;

[[maybe_unused]] bool failsNow() {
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

bool FailingAllocation::Works() {
    return DIAG_STAND_IN != 0;
}

#if DIAG_STAND_IN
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
#endif
