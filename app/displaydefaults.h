// SPDX-License-Identifier: MIT
#ifndef DISPLAYDEFAULTS_H
#define DISPLAYDEFAULTS_H

// Picks how the window reaches the desktop, before the application object reads the
// environment: each choice is an environment variable of Qt's, set only where the user
// has not set it (and Qt's -platform option still wins over it).
void chooseDisplayDefaults();

#endif // DISPLAYDEFAULTS_H
