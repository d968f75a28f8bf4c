// The main block: the application object is created around it, the main form
// is created and run, and the exit code ends the process.

#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    });
}
