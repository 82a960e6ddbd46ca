// SPDX-License-Identifier: MIT
#ifndef THANDLERTABLE_H
#define THANDLERTABLE_H

#include "tevents.h"

#include <QString>

#include <map>
#include <variant>

// The handlers of a form by name, so that its definition can bind events to them by
// name while each call still goes through a member pointer the compiler checked.
class THandlerTable
{
public:
    // A handler of either kind: (QObject *Sender) or (QObject *Sender, bool &AllowChange).
    template<class Form, class... Arguments>
    void add(const QString &name, Form *form, void (Form::*handler)(QObject *, Arguments...))
    {
        m_handlers[name] = std::function<void(QObject *, Arguments...)>(
                [form, handler](QObject *sender, Arguments... arguments) {
                    (form->*handler)(sender, arguments...);
                });
    }

    // The handler of that name and kind (TNotifyEvent or TUDChangingEvent); none for an
    // empty name. Throws EComponentError when the form has no such handler.
    template<class Event>
    Event find(const QString &name) const;

private:
    std::map<QString, std::variant<TNotifyEvent, TUDChangingEvent>> m_handlers;
};

#endif // THANDLERTABLE_H
