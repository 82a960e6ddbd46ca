// SPDX-License-Identifier: MIT
#include "thandlertable.h"

#include "texceptions.h"

// Looks a handler up by name and checks its kind; a name registered with the other kind throws
// just as an unknown one does.
template<class Event>
Event THandlerTable::find(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const auto found = m_handlers.find(name);
    if (found == m_handlers.end() || !std::holds_alternative<Event>(found->second)) {
        throw EComponentError("No handler \"" + name.toStdString()
                              + "\" of the right kind in the form");
    }
    return std::get<Event>(found->second);
}

// The body is visible only here, so each kind needs its instantiation.
template TNotifyEvent THandlerTable::find<TNotifyEvent>(const QString &) const;
template TUDChangingEvent THandlerTable::find<TUDChangingEvent>(const QString &) const;
