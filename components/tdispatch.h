// SPDX-License-Identifier: MIT
#ifndef TDISPATCH_H
#define TDISPATCH_H

#include <functional>

class QString;

// Runs one event handler. Qt leaves an exception thrown through its own frames
// undefined, so every handler the controls call goes through here: whatever escapes it
// is shown in an error box and the event loop goes on. Returns false when it threw.
bool callHandler(const std::function<void()> &handler);

// Shows the error box of an escaped exception, above the active window.
void showException(const QString &message);

// The message of whatever exception is being handled; call it only from a catch block.
QString currentExceptionMessage();

#endif // TDISPATCH_H
