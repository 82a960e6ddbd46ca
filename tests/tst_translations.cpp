// SPDX-License-Identifier: MIT
// The real start-up in a German, Hebrew or Arabic session (LANG alone, as a desktop sets
// it): Qt's texts and the program's own messages are in that language, the form's
// captions are the same as in every other language.
#include "Unit1.h"
#include "formfixture.h"
#include "tapplication.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tdispatch.h"
#include "tedit.h"
#include "tlabel.h"
#include "tradiogroup.h"
#include "tupdown.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <new>

class TestTranslations : public WidgetTest
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheLocale();
    void ownMessagesFollowTheLocale();
    void captionsStayAsDefined();
    void formLooksAsInEveryLanguage();

private:
    FormFixture m_fixture;
};

namespace {
// What a session in each language must show, written out by hand.
struct Expected
{
    QString undo; // the first entry of Qt's context menu of a text field
    QString cutNotice;
    QString outOfMemory;
    QString up;
    QString down;
};

Expected expectedFor(QLocale::Language language)
{
    switch (language) {
    case QLocale::English:
        return { QStringLiteral("&Undo"), QStringLiteral("The text was cut to 32767 characters."),
                 QStringLiteral("Out of memory."), QStringLiteral("Up"), QStringLiteral("Down") };
    case QLocale::German:
        return { QStringLiteral("&Rückgängig"),
                 QStringLiteral("Der Text wurde auf 32767 Zeichen gekürzt."),
                 QStringLiteral("Nicht genügend Arbeitsspeicher."), QStringLiteral("Höher"),
                 QStringLiteral("Niedriger") };
    case QLocale::Hebrew:
        return { QStringLiteral("&בטל"), QStringLiteral("הטקסט קוצר ל־32767 תווים."),
                 QStringLiteral("אין די זיכרון."), QStringLiteral("למעלה"),
                 QStringLiteral("למטה") };
    case QLocale::Arabic:
        return { QStringLiteral("&تراجع"), QStringLiteral("اقتُطع النص إلى 32767 حرفًا."),
                 QStringLiteral("الذاكرة غير كافية."), QStringLiteral("أعلى"),
                 QStringLiteral("أسفل") };
    default:
        return {};
    }
}
} // namespace

void TestTranslations::qtTextsFollowTheLocale()
{
    const Expected expected = expectedFor(QLocale().language());
    QVERIFY2(!expected.undo.isEmpty(), "a session in a language this test knows");
    std::unique_ptr<QMenu> menu(m_fixture.control<TEdit>("edText")->createStandardContextMenu());
    const QString undo = menu->actions().value(0)->text();
    QVERIFY2(undo.startsWith(expected.undo + QLatin1Char('\t')), qPrintable(undo));
    // The menus the form opens read in the language's direction, while the form keeps
    // its own.
    const bool rightToLeft
            = QLocale().language() == QLocale::Hebrew || QLocale().language() == QLocale::Arabic;
    QCOMPARE(menu->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(m_fixture.form->layoutDirection(), Qt::LeftToRight);
}

void TestTranslations::ownMessagesFollowTheLocale()
{
    const Expected expected = expectedFor(QLocale().language());
    QCOMPARE(m_fixture.control<TEdit>("edText")->cutNotice(), expected.cutNotice);
    try {
        throw std::bad_alloc();
    } catch (...) {
        QCOMPARE(currentExceptionMessage(), expected.outOfMemory);
    }
    const QList<QToolButton *> arrows
            = m_fixture.control<TUpDown>("UpDown1")->findChildren<QToolButton *>();
    QCOMPARE(arrows.size(), 2);
    QCOMPARE(arrows.at(0)->accessibleName(), expected.up);
    QCOMPARE(arrows.at(1)->accessibleName(), expected.down);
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

// The form drawn in this session is the form drawn in an English one, pixel for pixel,
// with a right-to-left text in the field and the strip. The English run leaves its
// picture where MARQUEE_FORM_PICTURE_OUT says; the others compare with the picture named
// by MARQUEE_FORM_PICTURE_REFERENCE.
void TestTranslations::formLooksAsInEveryLanguage()
{
    QVERIFY(m_fixture.waitUntilActive());
    auto *edit = m_fixture.control<TEdit>("edText");
    edit->setFocus();
    edit->selectAll();
    // Typed as an input method types it: QTest's keys are ASCII only.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("שלום עולם Hello 123!"));
    QApplication::sendEvent(edit, &typed);
    m_fixture.control<QWidget>("btnStartStop")->setFocus();
    m_fixture.tick();
    m_fixture.tick();
    QCOMPARE(m_fixture.form->layoutDirection(), Qt::LeftToRight);
    const QImage picture = m_fixture.form->grab().toImage();

    const QString out = qEnvironmentVariable("MARQUEE_FORM_PICTURE_OUT");
    const QString reference = qEnvironmentVariable("MARQUEE_FORM_PICTURE_REFERENCE");
    QVERIFY2(!out.isEmpty() || !reference.isEmpty(), "a picture to write or to compare with");
    if (!out.isEmpty())
        QVERIFY(picture.save(out));
    if (!reference.isEmpty()) {
        const QImage english(reference);
        QVERIFY2(!english.isNull(), qPrintable(reference));
        const QString seen = QDir::temp().filePath(
                QStringLiteral("marquee-form-%1.png").arg(QLocale().name()));
        const bool same = english.convertToFormat(picture.format()) == picture;
        if (!same)
            picture.save(seen);
        QVERIFY2(same,
                 qPrintable(QStringLiteral("differs from %1; drawn: %2").arg(reference, seen)));
    }
}

// The application object the program itself starts with, which loads the translations,
// with the display defaults it starts with.
int main(int argc, char *argv[])
{
    TestTranslations::initMain();
    TApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
