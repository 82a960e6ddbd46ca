// SPDX-License-Identifier: MIT
#ifndef FORMFIXTURE_H
#define FORMFIXTURE_H

#include "testsupport.h"

#include <QString>

#include <memory>

class TForm1;
class QWidget;

// The real main form, shown on the offscreen platform, with timers that tick only when
// the test calls tick().
class FormFixture
{
public:
    FormFixture();
    ~FormFixture();

    // Whether the form came up and holds the focus, as a person finds it.
    bool waitUntilActive();

    template<class Control>
    Control *control(const char *name) const
    {
        return checked<Control>(findControl(name), name);
    }

    void tick();
    QString stripText() const;

    ManualTimerSource timers;
    std::unique_ptr<TForm1> form;

private:
    QObject *findControl(const char *name) const;
    template<class Control>
    static Control *checked(QObject *found, const char *name)
    {
        auto *typed = qobject_cast<Control *>(found);
        if (!typed)
            qFatal("no control %s of the expected class", name);
        return typed;
    }
};

#endif // FORMFIXTURE_H
