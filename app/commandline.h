// SPDX-License-Identifier: MIT
#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <optional>

// Answers --help and --version, and refuses what the program does not know, before any
// window or display is needed. Qt's own options (-platform, -display, -style, ...) pass
// through to Qt. Returns the exit code when the program is to end here.
std::optional<int> answerCommandLine(int argc, char **argv);

#endif // COMMANDLINE_H
