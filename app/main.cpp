// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "commandline.h"
#include "tapplication.h"

int main(int argc, char *argv[])
{
    if (const auto exitCode = answerCommandLine(argc, argv))
        return *exitCode;
    // On X11 each tick sends the strip's few kilobytes of pixels. Through shared memory
    // Qt has to wait for the X server to be done with the previous picture before it may
    // paint again, a round trip and a wake-up of its event thread at every tick; through
    // the socket it needs neither. Whoever sets the variable decides.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    return application.Run();
}
