// SPDX-License-Identifier: MIT
// The main of every widget test program: the one QApplication, with the
// program's classic look (and with it 16-pixel scroll bars) and its
// accessibility interfaces, alive for the whole run and torn down before
// static destructors run.

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

#include "toolkit/access/AccessibleFactory.h"
#include "toolkit/base/ClassicStyle.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Offscreen unless told otherwise, so that listing the tests needs no display either.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication::setStyle(ClassicStyle());
    QApplication application(argc, argv);
    // As the program does at start.
    AccessibleFactory::Install();
    return RUN_ALL_TESTS();
}
