// SPDX-License-Identifier: MIT
#ifndef TEVENTS_H
#define TEVENTS_H

#include "tdispatch.h"

#include <QString>

#include <functional>
#include <utility>

class QObject;

// Every handler learns which object raised its event.
using TNotifyEvent = std::function<void(QObject *Sender)>;
// A step of an up-down goes ahead only if the handler leaves AllowChange true.
using TUDChangingEvent = std::function<void(QObject *Sender, bool &AllowChange)>;

// An event a form definition binds by name: the definition names the handler while it
// builds the control, the form looks the name up in its handler table once every control
// exists, and the control raises the event with itself as the sender.
template<class Handler>
class TNamedEvent
{
public:
    void setName(const QString &handlerName) { m_name = handlerName; }
    // THandlerTable::find throws when the form has no handler of that name and kind.
    template<class Table>
    void bind(const Table &handlers)
    {
        m_handler = handlers.template find<Handler>(m_name);
    }

    TNamedEvent &operator=(Handler handler)
    {
        m_handler = std::move(handler);
        return *this;
    }
    const Handler &handler() const { return m_handler; }
    explicit operator bool() const { return bool(m_handler); }

    // Runs the bound handler through callHandler; false when it threw.
    template<class... Arguments>
    bool raise(QObject *sender, Arguments &...arguments) const
    {
        return callHandler([&] {
            if (m_handler)
                m_handler(sender, arguments...);
        });
    }

private:
    Handler m_handler;
    QString m_name;
};

#endif // TEVENTS_H
