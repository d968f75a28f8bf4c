// SPDX-License-Identifier: MIT
// The bus follow acts only on the Qt versions whose bridge objects it knows.

#include <gtest/gtest.h>

#include "toolkit/desktop/AccessibilityBus.h"

namespace {

struct VersionCase {
    const char* version;
    bool known;
};

TEST(AccessibilityBus, KnowsTheQtVersionsItWasMadeFor) {
    const VersionCase cases[] = {
        {"6.4.2", true},  {"6.8.2", true},   {"6.11.2", true},  {"6.11", true},   {"6.5.3", false},
        {"6.1.0", false}, {"6.41.0", false}, {"6.80.1", false}, {"7.0.0", false}, {"", false},
    };
    for (const VersionCase& row : cases) {
        EXPECT_EQ(AccessibilityBus::KnowsQt(row.version), row.known) << row.version;
    }
}

} // namespace
