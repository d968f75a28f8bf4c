// SPDX-License-Identifier: MIT
// Closed standard descriptors are opened on /dev/null; open ones are left as
// they are. Each case runs in a child process of its own, whose descriptors it
// may close.

#include <initializer_list>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "toolkit/desktop/StandardDescriptors.h"

namespace {

struct ClosedCase {
    const char* name;
    std::initializer_list<int> closed;
};

void PrintTo(const ClosedCase& row, std::ostream* os) {
    *os << row.name;
}

const ClosedCase kClosedCases[] = {
    {"Error", {2}},     {"Output", {1}},           {"Input", {0}},
    {"All", {0, 1, 2}}, {"InputAndError", {0, 2}}, {"None", {}},
};

bool isDevNull(int descriptor) {
    struct stat null = {};
    struct stat seen = {};
    return stat("/dev/null", &null) == 0 && fstat(descriptor, &seen) == 0 &&
           S_ISCHR(seen.st_mode) && seen.st_rdev == null.st_rdev;
}

bool isOpen(int descriptor) {
    return fcntl(descriptor, F_GETFD) != -1;
}

// What the child finds wrong, as its exit code: 0 when all is well.
int inChild(const ClosedCase& row, int keptPipe) {
    for (int descriptor : row.closed) {
        close(descriptor);
    }
    StandardDescriptors::Ensure();
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (!isOpen(descriptor)) {
            return 10 + descriptor;
        }
    }
    for (int descriptor : row.closed) {
        if (!isDevNull(descriptor)) {
            return 20 + descriptor;
        }
    }
    if (!isOpen(keptPipe) || isDevNull(keptPipe)) {
        return 30; // a descriptor above 2 is nobody's business here
    }
    // The next file opened gets a number above the standard three.
    const int next = open("/dev/null", O_RDONLY);
    return next > 2 ? 0 : 40;
}

class StandardDescriptorsTest : public testing::TestWithParam<ClosedCase> {};

TEST_P(StandardDescriptorsTest, ClosedOnesAreOpenedOnDevNull) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        _exit(inChild(GetParam(), pipeEnds[1]));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Closed, StandardDescriptorsTest, testing::ValuesIn(kClosedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An open standard descriptor stays what it was: a pipe on standard output
// still reaches the reader.
TEST(StandardDescriptorsOpen, AreLeftAlone) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        StandardDescriptors::Ensure();
        const char said[] = "kept";
        _exit(write(1, said, 4) == 4 ? 0 : 1);
    }
    close(pipeEnds[1]);
    char heard[8] = {};
    EXPECT_EQ(read(pipeEnds[0], heard, sizeof heard), 4);
    EXPECT_STREQ(heard, "kept");
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
