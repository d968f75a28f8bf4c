// SPDX-License-Identifier: MIT
#pragma once
// The one ladder from a failure that escaped to what the error display shows:
// our Exception as it is, and an Exception made for every other failure.

#include <exception>
#include <functional>

class Exception;

// Hands the failure to show as an Exception: ours as it is (a long message is
// not copied), std::bad_alloc as "Out of memory", any other std::exception by
// its what(), anything else as "Unknown error".
void AsException(const std::exception_ptr& failure,
                 const std::function<void(const Exception&)>& show);
