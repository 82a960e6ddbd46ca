// SPDX-License-Identifier: MIT
// The real start-up in a German session: Qt's texts and the program's own messages are
// German, the form's captions are the same as in every other language.
#include "Unit1.h"
#include "formfixture.h"
#include "tapplication.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tdispatch.h"
#include "tedit.h"
#include "tlabel.h"
#include "tradiogroup.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

#include <memory>
#include <new>

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheLocale();
    void ownMessagesFollowTheLocale();
    void captionsStayAsDefined();

private:
    FormFixture m_fixture;
};

void TestTranslations::qtTextsFollowTheLocale()
{
    QCOMPARE(QLocale().language(), QLocale::German);
    std::unique_ptr<QMenu> menu(m_fixture.control<TEdit>("edText")->createStandardContextMenu());
    const QString undo = menu->actions().value(0)->text();
    QVERIFY2(undo.startsWith(QStringLiteral("&Rückgängig")), qPrintable(undo));
}

void TestTranslations::ownMessagesFollowTheLocale()
{
    QCOMPARE(m_fixture.control<TEdit>("edText")->cutNotice(),
             QStringLiteral("Der Text wurde auf 32767 Zeichen gekürzt."));
    try {
        throw std::bad_alloc();
    } catch (...) {
        QCOMPARE(CurrentExceptionMessage(), QStringLiteral("Nicht genügend Arbeitsspeicher."));
    }
}

void TestTranslations::captionsStayAsDefined()
{
    QCOMPARE(m_fixture.form->windowTitle(), QStringLiteral("frMarquee"));
    QCOMPARE(m_fixture.control<TLabel>("Label2")->caption(), "Text to scrool:");
    QCOMPARE(m_fixture.control<TLabel>("Label1")->caption(), "Speed");
    QCOMPARE(m_fixture.control<TButton>("btnStartStop")->text(), QStringLiteral("Start/Stop"));
    QCOMPARE(m_fixture.control<TBitBtn>("BitBtn1")->text(), QStringLiteral("&Close"));
    auto *direction = m_fixture.control<TRadioGroup>("rgDirection");
    QCOMPARE(direction->title(), QStringLiteral("Direction"));
    QCOMPARE(direction->button(0)->text(), QStringLiteral("Left"));
    QCOMPARE(direction->button(1)->text(), QStringLiteral("Right"));
}

// The application object the program itself starts with, which loads the translations.
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
