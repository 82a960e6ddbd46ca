// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "tapplication.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    return application.Run();
}
