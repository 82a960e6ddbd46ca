// SPDX-License-Identifier: MIT
// The main window and its scrolling, on real widgets.
#include "Unit1.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tedit.h"
#include "formfixture.h"
#include "repeated.h"
#include "starttext.h"
#include "tlabel.h"
#include "tnotice.h"
#include "tradiogroup.h"
#include "ttimer.h"
#include "tupdown.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QLabel>
#include <QtTest>

#include <functional>

#include <cmath>
#include <memory>

namespace {

// The text that the tests expect in both the field and the strip before anything is typed or
// ticked. StartText is decoded as UTF-8, so sizes taken from this string count UTF-16 units, not
// bytes.
const QString startText = QString::fromUtf8(StartText);

} // namespace

class TestMainForm : public FormTest
{
    Q_OBJECT

public:
    // What the text field holds and where its cursor stands before an insert.
    enum class Before { Full, All, None, Middle, End };
    // Q_ENUM makes the enum known to the meta-object system, so it can be a column type in the
    // test data and a failing value can be shown by name.
    Q_ENUM(Before)

private slots:
    void startsWithTheDefinitionsValues();
    void controlsStandWhereDefined_data();
    void controlsStandWhereDefined();
    void tickTurnsTheTextByOneCharacter_data();
    void tickTurnsTheTextByOneCharacter();
    void directionIsReadAtEveryTick();
    void typingRestartsTheStrip();
    void typingWhileStoppedUpdatesTheStripAtOnce();
    void emptyTextStaysEmpty();
    void tabWalksTheControlsInDefinitionOrder();
    void upDownShowsWhenItHasTheFocus();
    void closeButton_data();
    void closeButton();
    void stripPaintsItsWholeBackground();
    void minimisedStripDrawsNothingAndShowsItsCurrentTurnWhenRestored();
    void singleAmpersandUnderlinesTheNextCharacter();
    void stripShowsWhatTheWholeTextWould_data();
    void stripShowsWhatTheWholeTextWould();
    void assistiveTechnologySeesNamesAndRoles();
    void editPastTheLimitIsCutAndSaidSo_data();
    void editPastTheLimitIsCutAndSaidSo();
    void drawnAtTheScreensDensity();
    void radioButtonsDrawnWhole();
    void groupFrameOnDevicePixels();
    void stripStaysReadable_data();
    void stripStaysReadable();

private:
    // On the indicator: the rest of a radio button's cell is not part of the button.
    static void clickRadio(QWidget *radio)
    {
        // Without a position, mouseClick aims at the middle of the widget, which can lie to the
        // right of a short caption. Six pixels in from the left edge and half way down falls on
        // the indicator.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
};

void TestMainForm::startsWithTheDefinitionsValues()
{
    QCOMPARE(form()->windowTitle(), QStringLiteral("frMarquee"));
    QCOMPARE(control<TEdit>("edText")->text(), startText);
    // The field shows the beginning of its text.
    QCOMPARE(control<TEdit>("edText")->cursorPosition(), 0);
    QCOMPARE(stripText(), startText);
    QCOMPARE(control<TEdit>("edSpeed")->text(), QStringLiteral("1"));
    // The position of UpDown1 and the text of edSpeed must agree from the start. They are two
    // controls showing one value.
    QCOMPARE(control<TUpDown>("UpDown1")->position(), 1);
    // Index 0 is Left and 1 is Right, so the text moves to the right until the user chooses
    // otherwise. Tests that tick without choosing a direction rely on this.
    QCOMPARE(control<TRadioGroup>("rgDirection")->itemIndex(), 1);
    QCOMPARE(control<TRadioGroup>("rgDirection")->items(),
             QStringList({ QStringLiteral("Left"), QStringLiteral("Right") }));
    QCOMPARE(control<TButton>("btnStartStop")->text(), QStringLiteral("Start/Stop"));
    // This is the raw caption with its mnemonic mark. The "&" is what makes Alt+C work in
    // closeButton().
    QCOMPARE(control<TBitBtn>("BitBtn1")->text(), QStringLiteral("&Close"));
    QVERIFY(!control<TBitBtn>("BitBtn1")->icon().isNull());
    QCOMPARE(form()->windowIcon().availableSizes(), QList<QSize>({ QSize(32, 32) }));

    auto *timer = control<TTimer>("Timer1");
    QVERIFY(timer->enabled());
    QCOMPARE(timer->interval(), 1000u);
    QVERIFY(timer->isActive());
    // The list must hold exactly one start of 1000 ms. Setting the interval and enabling the timer
    // while the form is built must not add up to two starts.
    QCOMPARE(timers().starts, std::vector<int>{ 1000 });

    // The Tab order test begins from this control, so a different initial focus breaks it as well.
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("btnStartStop"));
    QVERIFY(control<TLabel>("lblMarquee")->font().bold());
    QVERIFY(!control<TLabel>("Label2")->font().bold());
    // pixelSize() gives -1 for a font whose size was set in points, so this also checks that the
    // size was given in pixels.
    QCOMPARE(form()->font().pixelSize(), 11);
}

void TestMainForm::controlsStandWhereDefined_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The rectangles are x, y, width and height in logical pixels. Those of the controls are
    // relative to their parent, the form's in the last row is on the screen.
    QTest::newRow("lblMarquee") << "lblMarquee" << QRect(8, 8, 249, 17);
    QTest::newRow("btnStartStop") << "btnStartStop" << QRect(16, 120, 75, 25);
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(176, 120, 75, 25);
    QTest::newRow("edText") << "edText" << QRect(8, 48, 209, 21);
    QTest::newRow("UpDown1") << "UpDown1" << QRect(249, 48, 15, 21);
    QTest::newRow("edSpeed") << "edSpeed" << QRect(224, 48, 25, 21);
    QTest::newRow("rgDirection") << "rgDirection" << QRect(8, 72, 209, 33);
    QTest::newRow("form") << "Form1" << QRect(257, 155, 276, 181);
}

void TestMainForm::controlsStandWhereDefined()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // findChild() searches below the form and cannot return the form itself, hence the special
    // case for its name.
    auto *widget = name == QLatin1String("Form1") ? form() : form()->findChild<QWidget *>(name);
    QVERIFY(widget);
    // The definition gives the window's outer bounds, frame included.
    QCOMPARE(widget == form() ? widget->frameGeometry() : widget->geometry(), geometry);

    // Growing the window moves nothing.
    form()->resize(600, 400);
    // The form was resized on purpose just above, so its own geometry is no longer compared.
    if (widget != form())
        QCOMPARE(widget->geometry(), geometry);
}

void TestMainForm::tickTurnsTheTextByOneCharacter_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("afterOneTick");
    // Moving right takes the last character to the front, so "...scrooling" becomes
    // "g...scroolin". Moving left takes the first one to the end, so the "P" goes behind the final
    // "g".
    QTest::newRow("right at start") << 1 << "gPlovendra - Marquee style text scroolin";
    QTest::newRow("left") << 0 << "lovendra - Marquee style text scroolingP";
}

void TestMainForm::tickTurnsTheTextByOneCharacter()
{
    QFETCH(int, direction);
    QFETCH(QString, afterOneTick);
    auto *group = control<TRadioGroup>("rgDirection");
    clickRadio(group->button(direction));
    QCOMPARE(group->itemIndex(), direction);
    // Choosing a direction must not move the text by itself; the first change comes with the next
    // tick.
    QCOMPARE(stripText(), startText);

    tick();
    QCOMPARE(stripText(), afterOneTick);
    // The count starts at 1 because one tick has been made already. With 40 characters this loop
    // adds 39 ticks, and the 40th turn in all brings the text back to where it began.
    for (qsizetype i = 1; i < startText.size(); ++i)
        tick();
    QCOMPARE(stripText(), startText);
}

void TestMainForm::directionIsReadAtEveryTick()
{
    // Two ticks in opposite directions cancel out, in either order. If the direction were read
    // once and kept, the text would be two characters off at the comparisons. The timer runs on
    // throughout, without being stopped for the change.
    auto *group = control<TRadioGroup>("rgDirection");
    tick();
    clickRadio(group->button(0));
    tick();
    QCOMPARE(stripText(), startText);
    tick();
    clickRadio(group->button(1));
    tick();
    QCOMPARE(stripText(), startText);
}

void TestMainForm::typingRestartsTheStrip()
{
    auto *edit = control<TEdit>("edText");
    // Two ticks turn the strip away from the field's text first, so that the comparisons below can
    // tell a restart from a strip that was never moved.
    tick();
    tick();
    edit->setFocus();
    // The cursor starts at position 0, where typed characters would go in front of the text.
    // end(false) moves it behind the text without selecting anything.
    edit->end(false);
    for (const QChar c : QStringLiteral("!?")) {
        QTest::keyClick(edit, c.toLatin1());
        // Compared after each key, since the strip must follow every change of the field and not
        // wait for a tick.
        QCOMPARE(stripText(), edit->text());
    }
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(stripText(), startText + QLatin1Char('!'));
    tick();
    // The restarted text turns from its new beginning: moving right, the "!" just typed is the
    // last character and comes to the front.
    QCOMPARE(stripText(), QLatin1Char('!') + startText);
}

void TestMainForm::typingWhileStoppedUpdatesTheStripAtOnce()
{
    // Space presses the focused button, which stops the timer. The check that follows makes sure
    // that no tick can be the cause of the update seen later.
    QTest::keyClick(control<QWidget>("btnStartStop"), Qt::Key_Space);
    QVERIFY(!control<TTimer>("Timer1")->isActive());
    auto *edit = control<TEdit>("edText");
    // With everything selected, the first typed character replaces the old text.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("still"));
    QCOMPARE(stripText(), QStringLiteral("still"));
}

void TestMainForm::emptyTextStaysEmpty()
{
    auto *edit = control<TEdit>("edText");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(stripText(), QString());
    // Turning an empty text must neither fail nor bring back characters from the text before it.
    tick();
    tick();
    QCOMPARE(stripText(), QString());
    // A text of one character is the smallest that can turn, and it turns into itself, so the tick
    // must leave "x" as it is.
    QTest::keyClick(edit, 'x');
    tick();
    QCOMPARE(stripText(), QStringLiteral("x"));
}

void TestMainForm::tabWalksTheControlsInDefinitionOrder()
{
    // The list covers one full round and ends at the control it started from. The radio group
    // counts as one stop, entered at its checked button, which is button(1) at the start.
    const QList<QWidget *> expected = {
        control<QWidget>("BitBtn1"),
        control<QWidget>("edText"),
        control<QWidget>("UpDown1"),
        control<QWidget>("edSpeed"),
        control<TRadioGroup>("rgDirection")->button(1),
        control<QWidget>("btnStartStop"),
    };
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("btnStartStop"));
    for (QWidget *next : expected) {
        // The key goes to whichever widget has the focus at that moment, so each step depends on
        // the one before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestMainForm::upDownShowsWhenItHasTheFocus()
{
    auto *upDown = control<QWidget>("UpDown1");
    auto *edit = control<TEdit>("edText");
    // Three pixels of margin also catch a focus mark drawn outside the control. The margin reaches
    // over the right edge of edSpeed (224 + 25 = 249, while the picture starts at 246), so the
    // test puts the focus in edText and on a radio button, not in edSpeed, whose own look could
    // change the picture.
    const QRect around = upDown->geometry().adjusted(-3, -3, 3, 3);
    auto shown = [&] {
        // Delivers events still waiting from the change of focus, so that the picture shows the
        // new state.
        QCoreApplication::sendPostedEvents();
        return form()->grab(around).toImage();
    };
    edit->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = shown();

    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), upDown);
    QVERIFY(!samePixels(shown(), unfocused));

    control<TRadioGroup>("rgDirection")->button(1)->setFocus();
    // Once the focus has left, the control must look exactly as it did before, with no trace of
    // the mark.
    QVERIFY(samePixels(shown(), unfocused));
    // Tab into the text field selects all of it, ready to be typed over.
    control<QWidget>("BitBtn1")->setFocus();
    QTest::keyClick(control<QWidget>("BitBtn1"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), edit->text());
}

void TestMainForm::closeButton_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QTestEventList>("input");
    QTest::addColumn<bool>("closes");
    // Enter closes the window when the button itself has the focus, but not from the text field:
    // the close button must not act as a default button there. Escape must not close the window
    // either.
    const QTestEventList enter = keyClicks({ Qt::Key_Return });
    QTest::newRow("click") << "BitBtn1" << leftClick() << true;
    QTest::newRow("Alt+C in the text field")
            << "edText" << keyClicks({ Qt::AltModifier | Qt::Key_C }) << true;
    QTest::newRow("Enter on the button") << "BitBtn1" << enter << true;
    QTest::newRow("Enter in the text field") << "edText" << enter << false;
    QTest::newRow("Escape") << "edText" << keyClicks({ Qt::Key_Escape }) << false;
}

void TestMainForm::closeButton()
{
    QFETCH(QString, target);
    QFETCH(QTestEventList, input);
    QFETCH(bool, closes);
    // The temporary byte array made by toLatin1() lives until the end of this statement, which is
    // long enough for the lookup by name.
    auto *widget = control<QWidget>(target.toLatin1().constData());
    widget->setFocus();
    input.simulate(widget);
    if (closes) {
        // A mnemonic shows the button going down before it clicks.
        QTRY_VERIFY(!form()->isVisible());
    } else {
        // Handles the events the input may have queued. Without this, a close still on its way
        // would be missed and the check would pass too early.
        QCoreApplication::processEvents();
        QVERIFY(form()->isVisible());
    }
}

void TestMainForm::stripPaintsItsWholeBackground()
{
    auto *strip = control<TLabel>("lblMarquee");
    auto *edit = control<TEdit>("edText");
    edit->selectAll();
    // Two characters are short enough to leave the right side and the bottom row free of ink, so
    // the pixels read below must show plain background.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    const QImage image = grabImage(strip);
    const QRgb background = strip->palette().color(QPalette::ToolTipBase).rgb();
    QCOMPARE(image.pixel(image.width() - 1, 0), background);
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), background);
    QCOMPARE(image.pixel(image.width() / 2, image.height() - 1), background);
    // If the two colours were equal, a strip that painted no background would pass the checks
    // above just as well.
    QVERIFY(strip->palette().color(QPalette::ToolTipBase)
            != form()->palette().color(QPalette::Window));

    // The text itself sits at the top-left corner.
    bool inked = false;
    // Both loops stop at the first pixel that differs from the background; one within the 20
    // leftmost columns is enough.
    for (int x = 0; x < 20 && !inked; ++x)
        for (int y = 0; y < image.height() && !inked; ++y)
            inked = image.pixel(x, y) != background;
    QVERIFY(inked);
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// Minimised, the offscreen window stays exposed, as a window GNOME minimises stays mapped:
// Qt would paint it.
void TestMainForm::minimisedStripDrawsNothingAndShowsItsCurrentTurnWhenRestored()
{
    auto *strip = control<TLabel>("lblMarquee");
    const PaintCounter counter(strip);
    tick();
    QCOMPARE(counter.paints, 1);

    form()->showMinimized();
    QVERIFY(form()->isMinimized());
    QVERIFY(form()->windowHandle()->isExposed());
    const int before = counter.paints;
    for (int i = 0; i < 3; ++i)
        tick();
    QCOMPARE(stripText(), startText.right(4) + startText.chopped(4));
    QCOMPARE(counter.paints, before);

    form()->showNormal();
    QVERIFY(!form()->isMinimized());
    QTRY_VERIFY(counter.paints > before);
    WholeCaptionStrip reference(strip);
    QVERIFY(samePixels(shownImage(strip), reference.drawn()));
}

void TestMainForm::singleAmpersandUnderlinesTheNextCharacter()
{
    auto *strip = control<TLabel>("lblMarquee");
    // Sets the caption directly, past the text field, and returns what the strip then shows.
    auto imageOf = [strip](const char *caption) {
        strip->setCaption(std::string(caption));
        return grabImage(strip);
    };
    const QImage plain = imageOf("AB");
    const QImage mnemonic = imageOf("A&B");
    const QImage doubled = imageOf("A&&B");
    // Rows 0 to ascent - 1 lie above the baseline, which is where the letters A and B are. The
    // underline comes below, so cutting both pictures at this height leaves it out of the first
    // comparison.
    const int ascent = QFontMetrics(strip->font()).ascent();
    // Same glyphs above the baseline, an underline below it.
    QVERIFY(samePixels(mnemonic.copy(0, 0, mnemonic.width(), ascent),
                       plain.copy(0, 0, plain.width(), ascent)));
    QVERIFY(!samePixels(mnemonic, plain));

    // The expected picture is drawn without the flag for mnemonics, so drawText() takes the single
    // "&" literally. That is how "A&&B" has to look on the strip.
    QImage expected(doubled.size(), QImage::Format_RGB32);
    expected.fill(strip->palette().color(QPalette::ToolTipBase));
    QPainter painter(&expected);
    painter.setFont(strip->font());
    painter.setPen(strip->palette().color(QPalette::ToolTipText));
    painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QStringLiteral("A&B"));
    painter.end();
    QVERIFY(samePixels(doubled, expected));

    // The same holds wherever the "&" stands as the text moves.
    strip->setCaption(std::string("BA&"));
    // One turn to the left takes "BA&" to "A&B". The "&" had nothing after it before the tick and
    // marks the B afterwards, so the mark has to be worked out anew for the turned text.
    control<TRadioGroup>("rgDirection")->setItemIndex(0);
    tick();
    QVERIFY(samePixels(grabImage(strip), mnemonic));
}

void TestMainForm::stripShowsWhatTheWholeTextWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bounded");
    const QString hebrew = QStringLiteral("שלום עולם, ");
    const QString arabic = QStringLiteral("مرحبا بالعالم ");
    struct Row
    {
        const char *name;
        // Stands once in front of the piece and is not repeated. It lets a row begin with
        // something that the rest of its text does not contain.
        QString head;
        QString piece;
        // Tells whether the long form of the text must be shown by laying out a limited part of
        // it. Where it is false, only the pixels are compared.
        bool bounded;
    };
    const Row rows[] = {
        { "latin", {}, QStringLiteral("Plovendra - Marquee style text scrooling "), true },
        { "tabs and ampersands", {}, QStringLiteral("W\ti&&j &k "), true },
        { "invisible run first", QString(3000, QChar(0x200B)), QStringLiteral("W i "), false },
        { "hebrew", {}, hebrew, true },
        { "arabic", {}, arabic, true },
        { "mixed", {}, QStringLiteral("Hello שלום world "), true },
        { "right-to-left letter first", {}, QStringLiteral("שלום Hello "), true },
        { "run crossing the right edge", QStringLiteral("abc "), hebrew, true },
        { "numbers in right-to-left runs", {}, QStringLiteral("رقم ١٢٣ و 456، ש 7.5% "), true },
        { "marks", {}, QStringLiteral("e\u0301 a\u0308 שָׁלוֹם סֵפֶר "), true },
        { "ampersands and tabs in right-to-left runs",
          {},
          QStringLiteral("a\tשל&ום && ב&& "),
          true },
        // Drawn whole where no font has the emoji.
        { "emoji",
          {},
          QStringLiteral("\U0001F469\u200D\U0001F4BB \U0001F1E9\U0001F1EA שלום "),
          false },
        { "direction marks", {}, QStringLiteral("abc\u200F 123 \u200Eשלום! "), true },
        { "brackets", {}, QStringLiteral("abc (שלום) [x] {עולם def} "), true },
        // A bracket may pair with one anywhere in a right-to-left run; such runs are
        // laid out whole.
        { "brackets in right-to-left runs", {}, QStringLiteral("שלום (עולם) "), false },
        { "isolates and embeddings",
          {},
          QStringLiteral("abc \u2067שלום 123\u2069 def \u202Bעולם x\u202C "),
          false },
    };
    for (const Row &row : rows) {
        const QString shortText = row.head + row.piece;
        // Short rows never ask for the limit, since a text this short may well be laid out whole.
        // One of them already has a head of 3000 characters.
        QTest::addRow("%s, short", row.name) << shortText << false;
        // toStdString() and fromStdString() both use UTF-8, so the Hebrew, Arabic and emoji pieces
        // come through repeated() unharmed.
        QTest::addRow("%s, long", row.name) << QString::fromStdString(
                repeated(row.piece.toStdString(), 6000, row.head.toStdString()))
                                            << row.bounded;
    }
}

// Only a part of a long caption is laid out; what shows must be exactly what the whole
// caption would show, in every script and at every turn of the text.
void TestMainForm::stripShowsWhatTheWholeTextWould()
{
    QFETCH(QString, text);
    QFETCH(bool, bounded);
    auto *strip = control<TLabel>("lblMarquee");
    auto *direction = control<TRadioGroup>("rgDirection");
    strip->setCaption(text);
    // A long caption must not make the label grow. The pictures compared below also depend on this
    // size.
    QCOMPARE(strip->size(), QSize(249, 17));
    // The reference draws the whole caption, and the strip must match it pixel for pixel after
    // each group of turns.
    WholeCaptionStrip reference(strip);
    // Turns left and right, each compared twice: the second paint starts from what the
    // first one learnt it needed.
    const int turns[] = { 0, 1, 1, 3, 9, -1, -20 };
    for (const int turn : turns) {
        direction->setItemIndex(turn < 0 ? 1 : 0);
        for (int i = 0; i < std::abs(turn); ++i)
            tick();
        const QImage expected = reference.drawn();
        QVERIFY2(samePixels(shownImage(strip), expected), qPrintable(QString::number(turn)));
        // repaint() paints at once, unlike update(), which would only ask for a paint later.
        strip->repaint();
        QVERIFY2(samePixels(shownImage(strip), expected), qPrintable(QString::number(turn)));
        // The size is in UTF-16 units. Matching pixels alone would not show that the strip had
        // fallen back to laying out the whole caption; this limit does.
        if (bounded)
            QVERIFY2(strip->visibleText().size() < 1500,
                     qPrintable(QString::number(strip->visibleText().size())));
    }
    // Another font: the whole caption's line is measured again.
    QFont larger = strip->font();
    // This relies on a font sized in pixels: for one sized in points pixelSize() is -1, and adding
    // 4 would give a size of 3.
    larger.setPixelSize(larger.pixelSize() + 4);
    strip->setFont(larger);
    QCoreApplication::sendPostedEvents();
    QVERIFY2(samePixels(shownImage(strip), reference.drawn()), "after a change of font");
}

void TestMainForm::assistiveTechnologySeesNamesAndRoles()
{
    auto name = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    auto role
            = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->role(); };
    QCOMPARE(name(control<QWidget>("edText")), QStringLiteral("Text to scrool:"));
    QCOMPARE(name(control<QWidget>("edSpeed")), QStringLiteral("Speed"));
    QCOMPARE(name(control<QWidget>("UpDown1")), QStringLiteral("Speed"));
    QCOMPARE(role(control<QWidget>("UpDown1")), QAccessible::SpinBox);
    QAccessibleValueInterface *speed
            = QAccessible::queryAccessibleInterface(control<QWidget>("UpDown1"))->valueInterface();
    QVERIFY(speed);
    QCOMPARE(speed->currentValue().toInt(), 1);
    QCOMPARE(speed->minimumValue().toInt(), 1);
    QCOMPARE(speed->maximumValue().toInt(), 50);
    speed->setCurrentValue(10);
    QCOMPARE(control<TEdit>("edSpeed")->text(), QStringLiteral("10"));
    QCOMPARE(speed->currentValue().toInt(), 10);
    // As Qt's own spin box, it has the text its field shows for the value: what screen
    // readers speak of it.
    QAccessibleTextInterface *shown
            = QAccessible::queryAccessibleInterface(control<QWidget>("UpDown1"))->textInterface();
    QVERIFY(shown);
    QCOMPARE(shown->text(0, shown->characterCount()), QStringLiteral("10"));
    QVERIFY(!QAccessible::queryAccessibleInterface(control<QWidget>("UpDown1"))
                     ->editableTextInterface());
    QCOMPARE(role(control<QWidget>("edText")), QAccessible::EditableText);
    QCOMPARE(name(control<QWidget>("btnStartStop")), QStringLiteral("Start/Stop"));
    QCOMPARE(role(control<QWidget>("btnStartStop")), QAccessible::Button);
    QCOMPARE(role(form()), QAccessible::Window);
    QCOMPARE(name(control<QWidget>("BitBtn1")), QStringLiteral("Close"));
    QCOMPARE(name(control<QWidget>("Label2")), QStringLiteral("Text to scrool:"));
    QCOMPARE(role(control<QWidget>("lblMarquee")), QAccessible::StaticText);
    QCOMPARE(role(control<TRadioGroup>("rgDirection")->button(0)), QAccessible::RadioButton);
    QCOMPARE(name(control<TRadioGroup>("rgDirection")->button(0)), QStringLiteral("Left"));

    QCOMPARE(name(control<QWidget>("lblMarquee")), startText);
    tick();
    QCOMPARE(name(control<QWidget>("lblMarquee")), stripText());
    QVERIFY(stripText() != startText);

    // The "&" rule applies: "&&" reads as "&", a single "&" is not read.
    control<TLabel>("lblMarquee")->setCaption(QStringLiteral("a&&b &c d&"));
    QCOMPARE(name(control<QWidget>("lblMarquee")), QStringLiteral("a&b c d"));
    control<TLabel>("lblMarquee")->setCaption(QStringLiteral("&&x &&"));
    QCOMPARE(name(control<QWidget>("lblMarquee")), QStringLiteral("&x &"));

    // A long text is read as far as a person reads a line: 1000 characters and "…".
    const QString piece = QStringLiteral("A&&b &c שלום 😀 ");
    const QList<uint> readPiece = QStringLiteral("A&b c שלום 😀 ").toUcs4();
    QString longText;
    QList<uint> expected;
    while (longText.size() < 5000) {
        longText += piece;
        expected += readPiece;
    }
    expected.resize(1000);
    control<TLabel>("lblMarquee")->setCaption(longText);
    QCOMPARE(name(control<QWidget>("lblMarquee")),
             QString::fromUcs4(reinterpret_cast<const char32_t *>(expected.constData()),
                               expected.size())
                     + QChar(0x2026));
}

namespace {
// One way of putting a text into the field, as the user does it.
using Insert = std::function<void(QLineEdit *, const QString &)>;

// Puts the text on the clipboard and presses the first key combination that the platform has for
// the given standard key. A failed comparison in this helper leaves only the helper; the calling
// test goes on.
void pasteWithKeys(QLineEdit *edit, const QString &text, QKeySequence::StandardKey paste)
{
    QApplication::clipboard()->setText(text);
    const QKeyCombination keys = QKeySequence(paste)[0];
    QTest::keyClick(edit, keys.key(), keys.keyboardModifiers());
    // The clipboard keeps the whole text.
    QCOMPARE(QApplication::clipboard()->text(), text);
}

// Sends the context menu event itself, finds the menu that it opens as the active popup and
// triggers its entry for pasting.
void pasteFromContextMenu(QLineEdit *edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    // The event needs the same point twice, in the field's coordinates and on the screen.
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &open);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QList<QAction *> entries = menu->actions();
    // Only the beginning is compared because the entry's text may go on with its shortcut. The "&"
    // and the English word belong to the match, so a translated menu would not be found.
    const auto paste = std::find_if(entries.begin(), entries.end(), [](QAction *entry) {
        return entry->text().startsWith(QStringLiteral("&Paste"));
    });
    QVERIFY(paste != entries.end());
    (*paste)->trigger();
    // Triggering an action from code does not close the menu. Left open, it would remain the
    // active popup.
    menu->close();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

// Plays both halves of a drag, first entering the field and then dropping. The two events only
// point to the data, so it has to live in this function until both have been delivered.
void drop(QLineEdit *edit, const QString &text)
{
    QMimeData data;
    data.setText(text);
    // Two pixels in from the right edge and half way down, which is still inside the field.
    const QPointF at(edit->width() - 2, edit->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &dropped);
}

void commitFromInputMethod(QLineEdit *edit, const QString &text)
{
    // First a composition is started with "x" as its preliminary text. The commit event carries no
    // preliminary text, so the "x" disappears and only the committed string may stay in the field.
    QInputMethodEvent compose(QStringLiteral("x"), {});
    QApplication::sendEvent(edit, &compose);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// Leaves the text unnamed because the key is fixed. The parameter is there so that the function
// fits Insert like the others.
void typeOneKey(QLineEdit *edit, const QString &)
{
    QTest::keyClick(edit, Qt::Key_X);
}
} // namespace

// Lets Insert be a column type for addColumn() and QFETCH. The macro specialises a Qt template, so
// it must stand outside the unnamed namespace and before the first use as a column.
Q_DECLARE_METATYPE(Insert)

void TestMainForm::editPastTheLimitIsCutAndSaidSo_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<Insert>("insert");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("cut");
    // The limit counts UTF-16 units, as QString::size() does. The test itself checks that the
    // field's maxLength() is the same number.
    const int limit = 32767;
    // More than the field can hold, with tabs, an "&", a combining accent and Hebrew letters. None
    // of these needs two UTF-16 units, so mixed.left(limit) cannot split a character.
    QString mixed;
    while (mixed.size() < 40000)
        mixed += QStringLiteral("tab\there & \u00e9\u0301 \u05e9\u05dc\u05d5\u05dd ");
    const QString full(limit, QLatin1Char('f'));
    // Qt cuts between UTF-16 units: this emoji would be split by the cut.
    const QString split = QString(limit - 1, QLatin1Char('s')) + QStringLiteral("\U0001F600tail");
    const Insert ctrlV = [](QLineEdit *edit, const QString &text) {
        pasteWithKeys(edit, text, QKeySequence::Paste);
    };
    // Sends Shift+Insert itself, because the standard key for pasting may stand for another
    // combination on the platform.
    const Insert shiftInsert = [](QLineEdit *edit, const QString &text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), text);
    };

    QTest::newRow("Ctrl+V over everything")
            << Before::All << ctrlV << mixed << mixed.left(limit) << true;
    // The 40 characters already there stay, which leaves room for 32767 - 40 = 32727 of the pasted
    // ones.
    QTest::newRow("Ctrl+V after the text")
            << Before::End << ctrlV << mixed << startText + mixed.left(limit - startText.size())
            << true;
    // The text has 32766 letters and then the emoji, whose two units are numbers 32767 and 32768.
    // A plain cut would keep half of it; the half must go too, so 32766 units are left.
    QTest::newRow("Ctrl+V cutting a character in two")
            << Before::All << ctrlV << split << split.left(limit - 1) << true;
    // The cut falls inside the emoji, with text of the field's own after it.
    QTest::newRow("Ctrl+V in the middle cutting a character in two")
            << Before::Middle << ctrlV << split.mid(2)
            << QStringLiteral("a") + split.mid(2).left(limit - 3) + QStringLiteral("b") << true;
    // Exactly 32767 units is still allowed, so no cut is reported. This row guards against being
    // off by one.
    QTest::newRow("Ctrl+V that just fits") << Before::All << ctrlV << full << full << false;
    QTest::newRow("Shift+Insert") << Before::All << shiftInsert << mixed << mixed.left(limit)
                                  << true;
    // The column's type is Insert, so a plain function has to be wrapped to match it.
    QTest::newRow("context menu Paste")
            << Before::All << Insert(pasteFromContextMenu) << mixed << mixed.left(limit) << true;
    QTest::newRow("drop into an empty field")
            << Before::None << Insert(drop) << mixed << mixed.left(limit) << true;
    QTest::newRow("drop cutting a character in two")
            << Before::None << Insert(drop) << split << split.left(limit - 1) << true;
    QTest::newRow("input method commit over everything")
            << Before::All << Insert(commitFromInputMethod) << mixed << mixed.left(limit) << true;
    QTest::newRow("input method commit that just fits")
            << Before::All << Insert(commitFromInputMethod) << full << full << false;
    // The text stays the same here, yet it counts as a cut: the typed character was lost and the
    // user has to be told.
    QTest::newRow("typing into a full field")
            << Before::Full << Insert(typeOneKey) << QString() << full << true;
}

// The field keeps Qt's limit: what fits is kept, nothing already there is lost, the
// clipboard keeps the whole text, and the user is told once per edit.
void TestMainForm::editPastTheLimitIsCutAndSaidSo()
{
    QFETCH(Before, before);
    QFETCH(Insert, insert);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    QFETCH(bool, cut);
    auto *edit = control<TEdit>("edText");
    QCOMPARE(edit->maxLength(), 32767);
    edit->setFocus();
    switch (before) {
    case Before::Full:
        edit->selectAll();
        pasteWithKeys(edit, QString(edit->maxLength(), QLatin1Char('f')), QKeySequence::Paste);
        QCoreApplication::sendPostedEvents();
        break;
    case Before::All:
        edit->selectAll();
        break;
    case Before::None:
        edit->clear();
        break;
    case Before::Middle:
        edit->setText(QStringLiteral("ab"));
        edit->setCursorPosition(1);
        break;
    case Before::End:
        edit->end(false);
        break;
    }
    QSignalSpy cuts(edit, &TEdit::editCut);

    insert(edit, inserted);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(edit->text(), after);
    QCOMPARE(stripText(), after);
    QCOMPARE(cuts.size(), cut ? 1 : 0);
    QCOMPARE(edit->notice() && edit->notice()->isVisible(), cut);
    if (cut) {
        const TNotice *notice = edit->notice();
        QCOMPARE(notice->text(), QStringLiteral("The text was cut to 32767 characters."));
        QVERIFY(form()->rect().contains(notice->geometry()));
        // Nothing of the form is hidden under it.
        for (const QWidget *control : form()->findChildren<QWidget *>()) {
            if (control != notice && control->isVisible() && !notice->isAncestorOf(control)) {
                const QRect place(control->mapTo(form(), QPoint()), control->size());
                QVERIFY2(
                        !place.intersects(notice->geometry()),
                        qPrintable(control->objectName() + QStringLiteral(" is under the notice")));
            }
        }
        // The strip goes on with the text that was kept.
        tick();
        QCOMPARE(stripText(), after.right(1) + after.chopped(1));
    }
}

namespace {
// What a widget draws (with its children, no background) at the screen's density, on a
// transparent image.
QImage drawnBy(QWidget *widget, QWidget::RenderFlags flags)
{
    const qreal scale = widget->devicePixelRatioF();
    // The image has as many device pixels as the widget has on the screen. With the ratio set on
    // it as well, the widget still draws in logical pixels.
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // On a transparent image any pixel with a nonzero alpha is ink, which is how the tests below
    // find the frame, the title and the indicator.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), flags);
    return image;
}

// The device pixels a place of logical pixels touches, antialiasing included.
QRect devicePixels(const QRect &place, qreal scale)
{
    // An example at scale 1.5: a place from 3 to 16 becomes 4.5 to 24. toAlignedRect() widens this
    // to whole pixels, 4 to 24, and one more pixel on each side makes it 3 to 25.
    const QRectF scaled(QPointF(place.topLeft()) * scale, QSizeF(place.size()) * scale);
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1);
}
} // namespace

// Each radio button shows its indicator as the style draws it unclipped, and room for
// its text's whole height; none of it touches the group's own frame or title. Run again
// at every screen density and with the other font set.
void TestMainForm::radioButtonsDrawnWhole()
{
    auto *group = control<TRadioGroup>("rgDirection");
    QCOMPARE(group->size(), QSize(209, 33));
    const qreal scale = group->devicePixelRatioF();
    const QImage frameAndTitle = drawnBy(group, QWidget::RenderFlags());
    const QImage whole = drawnBy(group, QWidget::DrawChildren);
    // If the buttons were not drawn at all, the two pictures would be equal and the comparisons
    // below would prove nothing about them.
    QVERIFY(whole != frameAndTitle);

    // The title stands on the frame's top line (the first row inked over more than half
    // its width), which is left out where the title is: the title's ink is all above
    // and on that row, and the line stops short of it.
    auto inked = [&](int x, int y) { return qAlpha(frameAndTitle.pixel(x, y)) != 0; };
    // Stays -1 until a row with enough ink is found. The search keeps to the upper half, so the
    // bottom line of the frame cannot be taken for the top one.
    int lineRow = -1;
    for (int y = 0; y < frameAndTitle.height() / 2 && lineRow < 0; ++y) {
        int ink = 0;
        for (int x = 0; x < frameAndTitle.width(); ++x)
            ink += inked(x, y) ? 1 : 0;
        if (ink > frameAndTitle.width() / 2)
            lineRow = y;
    }
    // Row 0 would mean that nothing stands above the line, but the title has to reach above it.
    QVERIFY(lineRow > 0);
    // Each hit narrows the inner loop's own limit, so a row ends at its first ink and later rows
    // look only further left. Above the line there is nothing but the title, so the result is the
    // title's left edge.
    int titleLeft = frameAndTitle.width();
    for (int y = 0; y < lineRow; ++y) {
        for (int x = 0; x < titleLeft; ++x) {
            if (inked(x, y))
                titleLeft = x;
        }
    }
    QVERIFY(titleLeft > 0 && titleLeft < frameAndTitle.width() / 2);
    // The device pixel just left of the title must be empty on the line's row, which shows that
    // the line stops before it.
    QVERIFY2(!inked(titleLeft - 1, lineRow), "the frame line runs into the title");
    for (int i = 0; i < 2; ++i) {
        QRadioButton *placed = group->button(i);
        QVERIFY(group->rect().contains(placed->geometry()));
        QVERIFY(placed->height() >= QFontMetrics(placed->font()).height());

        // The button drawn as it is, clipped to its place, against the style's own
        // drawing of the same indicator with nothing to clip it.
        QStyleOptionButton option;
        option.initFrom(placed);
        // initFrom() takes over the general state, such as enabled or focused, but not whether the
        // button is checked. That has to be added, or the style would draw the wrong indicator.
        option.state |= placed->isChecked() ? QStyle::State_On : QStyle::State_Off;
        option.text = placed->text();
        option.rect
                = placed->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, placed);
        const QImage button = drawnBy(placed, QWidget::RenderFlags());
        const QRect compared = devicePixels(option.rect, scale);
        QImage unclipped(compared.size(), QImage::Format_ARGB32_Premultiplied);
        unclipped.setDevicePixelRatio(scale);
        unclipped.fill(Qt::transparent);
        {
            QPainter painter(&unclipped);
            // The painter works in logical pixels while the compared area is in device pixels, so
            // its corner is divided by the scale. This brings the corner to the image's origin.
            painter.translate(-QPointF(compared.topLeft()) / scale);
            placed->style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter,
                                           placed);
        }
        // Where the compared area reaches beyond the button, copy() fills in transparent pixels.
        // An indicator that sticks out of its button therefore has ink in one image and none in
        // the other, and the comparison fails.
        QCOMPARE(button.copy(compared), unclipped);

        // Nothing of the button is drawn over the frame or the title.
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                // Only pixels where the frame or the title has ink can be overdrawn; the others
                // are free for the button.
                if (qAlpha(frameAndTitle.pixel(x, y)) == 0)
                    continue;
                // Goes back from device pixels to the group's logical pixels, because the button's
                // geometry is given in those.
                const QPoint logical = (QPointF(x, y) / scale).toPoint();
                QVERIFY2(!placed->geometry().contains(logical)
                                 || whole.pixel(x, y) == frameAndTitle.pixel(x, y),
                         qPrintable(QStringLiteral("%1 drawn over the frame at %2,%3")
                                            .arg(placed->text())
                                            .arg(x)
                                            .arg(y)));
            }
        }
    }
}

// The group's frame stands on whole device pixels at every density: on every side each of
// its two etched lines is a logical pixel rounded down to whole device pixels, so that no
// line is drawn doubled or blurred at a fractional scale; at scale 1 the box is pixel for
// pixel the style's own sunken box. The first indicator keeps clear of it.
void TestMainForm::groupFrameOnDevicePixels()
{
    auto *group = control<TRadioGroup>("rgDirection");
    const qreal scale = group->devicePixelRatioF();
    // Scales of 1, 1.25 and 1.5 give lines of 1 device pixel, 2 and 2.75 give 2. The lower bound
    // of 1 keeps a line visible at a scale below 1.
    const int line = std::max(1, static_cast<int>(scale));
    const QImage frame = drawnBy(group, QWidget::RenderFlags());
    const QColor dark = group->palette().color(QPalette::Dark);
    const QColor light = group->palette().color(QPalette::Light);
    // The colours met from an edge inward through the frame's line, each with its length.
    auto inward = [&frame](QPoint at, QPoint step) {
        QList<QPair<QRgb, int>> runs;
        // Skips what is empty outside the frame. The next loop collects runs of one colour until
        // it meets an empty pixel again, so at scale 2 a side should give two runs of length 2.
        while (frame.rect().contains(at) && qAlpha(frame.pixel(at)) == 0)
            at += step;
        for (; frame.rect().contains(at) && qAlpha(frame.pixel(at)) != 0; at += step) {
            if (runs.isEmpty() || runs.last().first != frame.pixel(at))
                runs.append({ frame.pixel(at), 0 });
            ++runs.last().second;
        }
        return runs;
    };
    // Three quarters along, both probes keep clear of the title, which stands in the left half of
    // the top line.
    const int row = frame.height() * 3 / 4;
    const int column = frame.width() * 3 / 4;
    const QList<QPair<QRgb, int>> sides[] = {
        inward({ 0, row }, { 1, 0 }),
        inward({ frame.width() - 1, row }, { -1, 0 }),
        inward({ column, 0 }, { 0, 1 }),
        inward({ column, frame.height() - 1 }, { 0, -1 }),
    };
    for (const auto &runs : sides) {
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].second, line);
        QCOMPARE(runs[1].second, line);
        // Compared as a set because which of the two colours lies outside may differ from side to
        // side.
        QVERIFY(QSet<QRgb>({ runs[0].first, runs[1].first })
                == QSet<QRgb>({ dark.rgba(), light.rgba() }));
    }

    // The first button's indicator: as far from the frame's inner line as a few logical
    // pixels make.
    const QImage whole = drawnBy(group, QWidget::DrawChildren);
    const QRect first = group->button(0)->geometry();
    const int across = qRound(first.center().y() * scale);
    // The two runs of the left side together are the frame's thickness. It is used as an x
    // position, so the frame is taken to begin at the image's first column.
    const int inner = sides[0][0].second + sides[0][1].second;
    int indicator = inner;
    // Moves right along the middle of the first button as long as drawing the children has changed
    // nothing. It stops at the first pixel of the indicator.
    while (indicator < whole.width()
           && whole.pixel(indicator, across) == frame.pixel(indicator, across))
        ++indicator;
    // Three logical pixels of distance, rounded down to device pixels: at scale 1.5 that is 4.5,
    // so 4 are enough.
    QVERIFY2(indicator - inner >= static_cast<int>(3 * scale),
             qPrintable(QString::number(indicator - inner)));

    if (scale != 1)
        return;
    // The style's own box from the frame's top line down, compared right of the title's
    // place and below it.
    int top = 0;
    // Walks down from the top edge at a column without title to the frame's first line, where the
    // style's box has to start too.
    while (qAlpha(frame.pixel(column, top)) == 0)
        ++top;
    QImage styled(frame.size(), QImage::Format_ARGB32_Premultiplied);
    styled.fill(Qt::transparent);
    {
        QPainter painter(&styled);
        QStyleOptionFrame option;
        option.initFrom(group);
        option.rect = group->rect();
        // setTop() moves the upper edge and leaves the lower one in place, so the box becomes
        // shorter instead of moving down.
        option.rect.setTop(top);
        option.frameShape = QFrame::Box;
        option.state |= QStyle::State_Sunken;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        group->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, group);
    }
    // This loop compares the right half over the full height and the next one the lower half over
    // the full width. Only the upper left quarter, where the title is, stays out.
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = frame.width() / 2; x < frame.width(); ++x)
            QCOMPARE(frame.pixel(x, y), styled.pixel(x, y));
    }
    for (int y = frame.height() / 2; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            QCOMPARE(frame.pixel(x, y), styled.pixel(x, y));
    }
}

// Run again with QT_SCALE_FACTOR set: places stay in device-independent pixels while the
// strip's text is drawn with that many device pixels each, as Qt's own drawing of the
// caption on that screen draws it.
void TestMainForm::drawnAtTheScreensDensity()
{
    auto *strip = control<TLabel>("lblMarquee");
    // The premise: the strip stands at the scale the case was started for.
    QCOMPARE(strip->devicePixelRatio(),
             qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    WholeCaptionStrip reference(strip);
    QVERIFY(samePixels(shownImage(strip), reference.drawn()));
    // Nothing is cut off: every control lies inside the client area.
    for (QWidget *child : form()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form()->rect().contains(child->geometry()), qPrintable(child->objectName()));
}

namespace {

// The relative luminance of WCAG, from 0 for black to 1 for white. Each channel is first turned
// from its sRGB value into linear light, then weighted by how bright the eye sees it.
double relativeLuminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
            + 0.0722 * channel(qBlue(rgb));
}

// The contrast ratio of WCAG. The order of the colours does not matter. Equal colours give 1, and
// black on white gives 1.05 / 0.05 = 21, the highest value.
double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestMainForm::stripStaysReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

// A dark desktop theme gives dark tooltip colours; the strip must take them, text and
// background together, so that it stays readable.
void TestMainForm::stripStaysReadable()
{
    QFETCH(bool, dark);
    const QPalette original = QApplication::palette();
    // The palette belongs to the whole application and would carry over into later tests. The
    // guard puts it back on every way out, including the early return of a failed check.
    auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    if (dark) {
        QPalette palette = original;
        // The first entry names std::pair so that the compiler can work out the list's type; the
        // other entries follow it.
        for (const auto &[role, colour] : { std::pair{ QPalette::Window, "#353535" },
                                            { QPalette::WindowText, "#eeeeee" },
                                            { QPalette::Base, "#232323" },
                                            { QPalette::Text, "#eeeeee" },
                                            { QPalette::Button, "#353535" },
                                            { QPalette::ButtonText, "#eeeeee" },
                                            { QPalette::ToolTipBase, "#3c3c3c" },
                                            { QPalette::ToolTipText, "#f4f4f4" } }) {
            palette.setColor(role, QColor(QLatin1String(colour)));
        }
        QApplication::setPalette(palette);
    }
    // Lets the widgets handle the change of palette before the strip is grabbed.
    QCoreApplication::sendPostedEvents();
    auto *strip = control<TLabel>("lblMarquee");
    const QImage image = grabImage(strip);
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    QCOMPARE(background, QApplication::palette().color(QPalette::ToolTipBase).rgb());
    // Makes sure that each row tests what its name says. The dark background #3c3c3c has a
    // luminance of about 0.05, well below the 0.2 that separates the two cases.
    QCOMPARE(relativeLuminance(background) < 0.2, dark);

    // Starts at the lowest possible ratio. The maximum is taken because antialiased edges mix text
    // and background and have less contrast than the text colour itself. In the dark row the two
    // set colours reach about 10:1.
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastRatio(image.pixel(x, y), background));
    // The contrast asked of body text on screens.
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(best)));
}

// Creates the QApplication that the widgets need and runs the test slots. Because the class with
// Q_OBJECT is defined in a source file, its moc output has to be included here, after the class.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
