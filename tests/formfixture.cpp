// SPDX-License-Identifier: MIT
#include "formfixture.h"

#include "Unit1.h"
#include "tlabel.h"
#include "ttimer.h"

#include <QtTest>

FormFixture::FormFixture()
    : form(std::make_unique<TForm1>())
{
    form->show();
}

FormFixture::~FormFixture()
{
    // The form's timer goes before the timer source it was started from.
    form.reset();
}

bool FormFixture::waitUntilActive()
{
    // A window manager may leave a new window without the focus until it is asked.
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
}

QObject *FormFixture::findControl(const char *name) const
{
    if (form->objectName() == QLatin1String(name))
        return form.get();
    return form->findChild<QObject *>(QLatin1String(name));
}

void FormTest::init()
{
    QTest::failOnWarning(
            QRegularExpression(QStringLiteral("No such (slot|signal)|connectSlotsByName")));
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(m_fixture->waitUntilActive());
}

void FormTest::cleanup()
{
    m_fixture.reset();
}

void FormFixture::tick()
{
    control<TTimer>("Timer1")->tick();
}

QString FormFixture::stripText() const
{
    return QString::fromStdString(control<TLabel>("lblMarquee")->caption());
}
