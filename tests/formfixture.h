// SPDX-License-Identifier: MIT
#ifndef FORMFIXTURE_H
#define FORMFIXTURE_H

#include "testsupport.h"

#include <QObject>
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

// The base of the form's widget tests: a new form for every test function, gone after it,
// and the ways into it those tests share. A handler or control name in the form's
// definition that does not resolve fails the test function.
class FormTest : public WidgetTest
{
    Q_OBJECT

protected:
    template<class Control>
    Control *control(const char *name) const
    {
        return m_fixture->control<Control>(name);
    }
    TForm1 *form() const { return m_fixture->form.get(); }
    ManualTimerSource &timers() const { return m_fixture->timers; }
    void tick() { m_fixture->tick(); }
    QString stripText() const { return m_fixture->stripText(); }

private slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<FormFixture> m_fixture;
};

#endif // FORMFIXTURE_H
