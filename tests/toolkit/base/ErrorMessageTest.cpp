// SPDX-License-Identifier: MIT
// The one ladder from an escaped failure to the error display's message.

#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "calc/Exception.h"
#include "toolkit/base/ErrorMessage.h"

namespace {

// One rung of the ladder: a failure as it was thrown, and the message the handler must be given
// for it.
struct LadderCase {
    const char* name;
    std::exception_ptr failure;
    std::string message;
};

// Lets gtest print a row by its name rather than as raw bytes.
void PrintTo(const LadderCase& row, std::ostream* os) {
    *os << row.name;
}

// Our own exceptions keep their message, embedded NUL bytes included; bad_alloc becomes "Out of
// memory"; a standard exception gives its what() text; anything else gives "Unknown error".
const LadderCase kLadderCases[] = {
    {"OursKeepsItsMessage",
     std::make_exception_ptr(EConvertError("'x' is not a valid integer value")),
     "'x' is not a valid integer value"},
    {"OursKeepsNulBytes", std::make_exception_ptr(Exception(std::string("a\0b", 3))),
     std::string("a\0b", 3)},
    {"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
    {"StandardByWhat", std::make_exception_ptr(std::out_of_range("bad cell")), "bad cell"},
    {"AnythingElse", std::make_exception_ptr(42), "Unknown error"},
};

class LadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(LadderTest, GivesTheMessageTheBoxShows) {
    std::string shown;
    int calls = 0;
    AsException(GetParam().failure, [&](const Exception& error) {
        shown = error.Message();
        ++calls;
    });
    // The handler is called exactly once, whatever the failure.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown, GetParam().message);
}

// Each instantiated test is named after its row.
INSTANTIATE_TEST_SUITE_P(Failures, LadderTest, ::testing::ValuesIn(kLadderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A long message is handed on, not copied, while the box is up.
TEST(LadderTest, OursIsHandedOnItself) {
    // A message of a megabyte, so that a copy would be costly.
    const std::exception_ptr failure =
        std::make_exception_ptr(EConvertError(std::string(1 << 20, 'x')));
    const Exception* seen = nullptr;
    AsException(failure, [&](const Exception& error) { seen = &error; });
    // Rethrowing yields the stored exception object itself, so equal addresses show the handler
    // got it and not a copy.
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& error) {
        EXPECT_EQ(seen, &error);
    }
}

} // namespace
