// SPDX-License-Identifier: MIT
#ifndef DISPLAYDEFAULTS_H
#define DISPLAYDEFAULTS_H

class QVersionNumber;

// Picks how the window reaches the desktop, before the application object reads the
// environment: each choice is an environment variable of Qt's, set only where the user
// has not set it (and Qt's -platform option still wins over it). The choices follow the
// Qt the program runs on, which may be later than the one it was built with.
void chooseDisplayDefaults();
// The same for the Qt of version `runningQt`.
void chooseDisplayDefaults(const QVersionNumber &runningQt);

#endif // DISPLAYDEFAULTS_H
