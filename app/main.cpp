// SPDX-License-Identifier: MIT
// The main block: the application object is created around it, the main form
// is created and run, and the exit code ends the process.

#include <malloc.h>

#include "app/MainIcon.h"
#include "toolkit/desktop/StandardDescriptors.h"
#include "toolkit/shell/TApplication.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    // First of all: a closed standard descriptor would be taken by the next
    // file opened, and Qt's warnings would be written into it.
    StandardDescriptors::Ensure();
    // glibc raises its mmap threshold after the first large block is freed, so
    // later multi-megabyte texts (a big paste, its error box) would come from
    // the heap and stay resident after they are gone. A fixed threshold gives
    // them back when they are freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    SystemServices services = SystemServices::Platform();
    services.MainIcon = MainIcon();
    return RunProgram(
        argc, argv,
        [] {
            Application->Initialize();
            Application->CreateForm(Form1);
            Application->Run();
        },
        std::move(services));
}
