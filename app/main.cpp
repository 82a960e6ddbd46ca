// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "commandline.h"
#include "displaycheck.h"
#include "displaydefaults.h"
#include "tapplication.h"

// Settles command-line answers first, then display defaults, and only then builds and runs the
// application.
int main(int argc, char *argv[])
{
    // Tests for presence, not value: exit code 0 ends here too.
    if (const auto exitCode = answerCommandLine(argc, argv))
        return *exitCode;
    chooseDisplayDefaults();
    DisplayCheck display(argv[0]);
    TApplication application(argc, argv);
    display.opened();
    application.Initialize();
    application.CreateForm(Form1);
    return application.Run();
}
