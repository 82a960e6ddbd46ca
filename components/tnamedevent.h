// SPDX-License-Identifier: MIT
#ifndef TNAMEDEVENT_H
#define TNAMEDEVENT_H

#include "tdispatch.h"
#include "thandlertable.h"

#include <QString>

#include <utility>

class QObject;

// An event a form definition binds by name: the definition names the handler while it
// builds the control, the form looks the name up once every control exists, and the
// control raises the event with itself as the sender.
template<class Handler>
class TNamedEvent
{
public:
    void setName(const QString &handlerName) { m_name = handlerName; }
    // Throws EComponentError when the form has no handler of that name and kind; no name
    // leaves the event unbound.
    void bind(const THandlerTable &handlers) { m_handler = handlers.find<Handler>(m_name); }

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

#endif // TNAMEDEVENT_H
