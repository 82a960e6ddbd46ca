// SPDX-License-Identifier: MIT
#ifndef TEVENTS_H
#define TEVENTS_H

#include <functional>

class QObject;

// Every handler learns which object raised its event.
using TNotifyEvent = std::function<void(QObject *Sender)>;
// A step of an up-down goes ahead only if the handler leaves AllowChange true.
using TUDChangingEvent = std::function<void(QObject *Sender, bool &AllowChange)>;

#endif // TEVENTS_H
