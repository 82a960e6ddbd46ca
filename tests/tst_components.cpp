// SPDX-License-Identifier: MIT
// The control layer on its own: timers, binding by name, the handler dispatch, edits
// and radio groups.
#include "tbutton.h"
#include "tdispatch.h"
#include "tedit.h"
#include "testsupport.h"
#include "texceptions.h"
#include "tform.h"
#include "tlabel.h"
#include "thandlertable.h"
#include "tnotice.h"
#include "tradiogroup.h"
#include "ttimer.h"
#include "tupdown.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMap>
#include <QMimeData>
#include <QRadioButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace {

// A form whose definition is given by the test: controls made by a callback, one
// handler of each kind under fixed names.
class ProbeForm : public TForm
{
public:
    explicit ProbeForm(const std::function<void(ProbeForm *)> &define)
    {
        define(this);
        THandlerTable handlers;
        handlers.add(QStringLiteral("Notify"), this, &ProbeForm::Notify);
        handlers.add(QStringLiteral("Changing"), this, &ProbeForm::Changing);
        finishLoading(handlers);
    }

    void Notify(QObject *sender)
    {
        ++calls;
        lastSender = sender;
        if (failWith)
            failWith();
    }
    void Changing(QObject *, bool &AllowChange)
    {
        ++changings;
        AllowChange = allowChange;
    }

    int calls = 0;
    int changings = 0;
    bool allowChange = true;
    QObject *lastSender = nullptr;
    std::function<void()> failWith;
};

// What a row does: throws from a handler, or adds controls to a form.
using Action = std::function<void()>;
using Build = std::function<void(QWidget *owner)>;

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Build)

class TestComponents : public WidgetTest
{
    Q_OBJECT

public:
    enum class Change { Interval, Enabled };
    Q_ENUM(Change)
    enum class Closing { Once, AgainWhileWaiting };
    Q_ENUM(Closing)

private slots:
    void timerChangesOnlyOnANewValue_data();
    void timerChangesOnlyOnANewValue();
    void timerWithoutHandlerOrIntervalDoesNotRun();
    void timerOutOfResourcesThrowsAndRetries();
    void bindingByNameFailsLoudly_data();
    void bindingByNameFailsLoudly();
    void escapedExceptionIsShownAndTheControlGoesOn_data();
    void escapedExceptionIsShownAndTheControlGoesOn();
    void editReportsEveryChangeByTheUser_data();
    void editReportsEveryChangeByTheUser();
    void radioGroupArrowKeysMoveTheChoice();
    void upDownStepRefusedByItsHandler_data();
    void upDownStepRefusedByItsHandler();
    void upDownKeepsItsRangeWhole();
    void cutNoticeStaysInANarrowWindowShowsAnewAndGoes();
    void editUndoesAsQtsOwnLineEdit_data();
    void editUndoesAsQtsOwnLineEdit();
    void editHistoryStaysBoundedOverLongPastes_data();
    void editHistoryStaysBoundedOverLongPastes();
    void labelNamesTheControlItIsFor();
    void labelWithoutColourShowsWhatIsBehindIt();
    void labelSizesItselfToItsCaptionOnlyWhereAsked();
    void radioGroupHasAtLeastOneColumn();
    void formLendsItsFontOnlyWhileItsControlsAreMade();
    void formClosesOnceItsLastFrameIsTaken_data();
    void formClosesOnceItsLastFrameIsTaken();
    void shownWindowLoadsNoGlDriver();
};

void TestComponents::timerChangesOnlyOnANewValue_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<Change>("change");
    QTest::addColumn<uint>("value");
    QTest::addColumn<std::vector<int>>("startsAfter");
    QTest::addColumn<bool>("activeAfter");
    // Every row starts from a bound timer of 1000 ms, started once if enabled.
    QTest::newRow("same interval")
            << true << Change::Interval << 1000u << std::vector<int>{ 1000 } << true;
    QTest::newRow("new interval restarts")
            << true << Change::Interval << 250u << std::vector<int>{ 1000, 250 } << true;
    QTest::newRow("same enabled") << true << Change::Enabled << 1u << std::vector<int>{ 1000 }
                                  << true;
    QTest::newRow("disable") << true << Change::Enabled << 0u << std::vector<int>{ 1000 } << false;
    QTest::newRow("interval while disabled is stored")
            << false << Change::Interval << 250u << std::vector<int>{} << false;
    QTest::newRow("enable starts")
            << false << Change::Enabled << 1u << std::vector<int>{ 1000 } << true;
    QTest::newRow("interval 0 stops")
            << true << Change::Interval << 0u << std::vector<int>{ 1000 } << false;
}

void TestComponents::timerChangesOnlyOnANewValue()
{
    QFETCH(bool, enabledBefore);
    QFETCH(Change, change);
    QFETCH(uint, value);
    QFETCH(std::vector<int>, startsAfter);
    QFETCH(bool, activeAfter);

    ManualTimerSource timers;
    ProbeForm form([&](ProbeForm *owner) {
        auto *timer = new TTimer(owner);
        timer->setObjectName(QStringLiteral("timer"));
        timer->setEnabled(enabledBefore);
        timer->setOnTimer(QStringLiteral("Notify"));
    });
    auto *timer = form.findChild<TTimer *>(QStringLiteral("timer"));
    if (change == Change::Interval)
        timer->setInterval(value);
    else
        timer->setEnabled(value != 0);
    QCOMPARE(timers.starts, startsAfter);
    QCOMPARE(timer->isActive(), activeAfter);
    if (change == Change::Interval)
        QCOMPARE(timer->interval(), std::uint32_t(value));

    timer->tick();
    QCOMPARE(form.calls, 1);
    QCOMPARE(form.lastSender, timer);
}

void TestComponents::timerWithoutHandlerOrIntervalDoesNotRun()
{
    ManualTimerSource timers;
    TTimer unbound;
    QVERIFY(unbound.enabled());
    QVERIFY(!unbound.isActive());
    unbound.setInterval(20);
    QVERIFY(!unbound.isActive());
    QVERIFY(timers.starts.empty());
}

void TestComponents::timerOutOfResourcesThrowsAndRetries()
{
    ManualTimerSource timers;
    TTimer timer;
    timer.OnTimer = [](QObject *) { /* a timer runs only with a handler; this one never ticks */ };
    timer.setEnabled(false);
    timers.outOfTimers = true;
    QVERIFY_THROWS_EXCEPTION(EOutOfResources, timer.setEnabled(true));
    try {
        timer.setInterval(500);
    } catch (const EOutOfResources &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Not enough timers available"));
    }
    QVERIFY(timer.enabled());
    QCOMPARE(timer.interval(), 500u);
    QVERIFY(!timer.isActive());

    timers.outOfTimers = false;
    timer.setInterval(500); // the value it holds: still nothing
    QVERIFY(!timer.isActive());
    timer.setInterval(400);
    QVERIFY(timer.isActive());
}

void TestComponents::bindingByNameFailsLoudly_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown handler") << Build([](QWidget *owner) {
        (new TButton(owner))->setOnClick(QStringLiteral("Notfy"));
    }) << "No handler \"Notfy\"";
    QTest::newRow("handler of the wrong kind") << Build([](QWidget *owner) {
        (new TButton(owner))->setOnClick(QStringLiteral("Changing"));
    }) << "No handler \"Changing\"";
    QTest::newRow("unknown control") << Build([](QWidget *owner) {
        new TEdit(owner);
        new TRadioGroup(owner);
        (new TUpDown(owner))->setAssociate(QStringLiteral("edNowhere"));
    }) << "No control named \"edNowhere\"";
}

void TestComponents::bindingByNameFailsLoudly()
{
    QFETCH(Build, build);
    QFETCH(QString, message);
    try {
        ProbeForm form([&](ProbeForm *owner) { build(owner); });
        QFAIL("the form was built");
    } catch (const EComponentError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).startsWith(message), error.what());
    }
}

void TestComponents::escapedExceptionIsShownAndTheControlGoesOn_data()
{
    QTest::addColumn<Action>("fail");
    QTest::addColumn<QString>("shown");
    QTest::newRow("runtime error")
            << Action([] { throw std::runtime_error("Something broke"); }) << "Something broke";
    QTest::newRow("out of memory") << Action([] { throw std::bad_alloc(); }) << "Out of memory.";
    QTest::newRow("not a std::exception") << Action([] { throw 42; }) << "Unknown error.";
}

void TestComponents::escapedExceptionIsShownAndTheControlGoesOn()
{
    QFETCH(Action, fail);
    QFETCH(QString, shown);
    MessageBoxWatcher errorBoxes;
    ProbeForm form([](ProbeForm *owner) {
        auto *button = new TButton(owner);
        button->setObjectName(QStringLiteral("button"));
        button->setOnClick(QStringLiteral("Notify"));
        auto *edit = new TEdit(owner);
        edit->setObjectName(QStringLiteral("edit"));
        edit->setOnChange(QStringLiteral("Notify"));
    });
    form.failWith = fail;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *button = form.findChild<TButton *>(QStringLiteral("button"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(errorBoxes.texts, QStringList{ shown });

    // The edit keeps the text the user typed; its next change is reported again.
    auto *edit = form.findChild<TEdit *>(QStringLiteral("edit"));
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    QCOMPARE(form.calls, 3);
    form.failWith = nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(form.calls, 4);
    QCOMPARE(errorBoxes.texts.size(), 3);
}

void TestComponents::editReportsEveryChangeByTheUser_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("changes");
    // Each row starts from "hello" typed by the user, all of it selected, "pasted" on the
    // clipboard.
    QTest::newRow("typing") << keyClicks({ Qt::Key_X }) << QString() << "x" << 1;
    QTest::newRow("deleting") << keyClicks({ Qt::Key_Delete }) << QString() << "" << 1;
    QTest::newRow("cutting") << keyClicks({ Qt::ControlModifier | Qt::Key_X }) << QString() << ""
                             << 1;
    QTest::newRow("pasting") << keyClicks({ Qt::ControlModifier | Qt::Key_V }) << QString()
                             << "pasted" << 1;
    QTest::newRow("undo") << keyClicks({ Qt::ControlModifier | Qt::Key_Z }) << QString() << "" << 1;
    QTest::newRow("undo, redo") << keyClicks(
            { Qt::ControlModifier | Qt::Key_Z,
              Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z })
                                << QString() << "hello" << 2;
    // A drop goes where it lands, before the selection.
    QTest::newRow("dropping") << QTestEventList() << "dropped"
                              << "droppedhello" << 1;
}

void TestComponents::editReportsEveryChangeByTheUser()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, dropped);
    QFETCH(QString, textAfter);
    QFETCH(int, changes);
    ProbeForm form([](ProbeForm *owner) {
        auto *edit = new TEdit(owner);
        edit->setObjectName(QStringLiteral("edit"));
        edit->setOnChange(QStringLiteral("Notify"));
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *edit = form.findChild<TEdit *>(QStringLiteral("edit"));
    edit->setText(QStringLiteral("set by the program"));
    QCOMPARE(form.calls, 0);
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("hello"));
    QCOMPARE(form.calls, 5);
    edit->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    keys.simulate(edit);
    if (!dropped.isEmpty()) {
        QMimeData data;
        data.setText(dropped);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &drop);
    }
    QCOMPARE(edit->text(), textAfter);
    QCOMPARE(form.calls, 5 + changes);
}

void TestComponents::radioGroupArrowKeysMoveTheChoice()
{
    ProbeForm form([](ProbeForm *owner) {
        auto *group = new TRadioGroup(owner);
        group->setObjectName(QStringLiteral("group"));
        group->setGeometry(8, 8, 209, 33);
        group->setColumns(2);
        group->setItems({ QStringLiteral("Left"), QStringLiteral("Right") });
        group->setItemIndex(1);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *group = form.findChild<TRadioGroup *>(QStringLiteral("group"));
    group->button(1)->setFocus();
    QTest::keyClick(group->button(1), Qt::Key_Left);
    QCOMPARE(group->itemIndex(), 0);
    QCOMPARE(group->button(0)->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(group->button(1)->focusPolicy(), Qt::ClickFocus);
    QTest::keyClick(group->button(0), Qt::Key_Right);
    QCOMPARE(group->itemIndex(), 1);

    group->setItemIndex(-1);
    QCOMPARE(group->itemIndex(), -1);
    QCOMPARE(group->button(0)->focusPolicy(), Qt::StrongFocus);
}

void TestComponents::upDownStepRefusedByItsHandler_data()
{
    QTest::addColumn<bool>("onField");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<int>("allowed");
    const QTestEventList up = keyClicks({ Qt::Key_Up });
    const QTestEventList pageUp = keyClicks({ Qt::Key_PageUp });
    const QTestEventList end = keyClicks({ Qt::Key_End });
    const QTestEventList typedThenDown
            = keyClicks({ Qt::ControlModifier | Qt::Key_A, Qt::Key_7, Qt::Key_Down });
    // From position 3 of 1..50.
    QTest::newRow("up in the field") << true << up << 4;
    QTest::newRow("page up on the up-down") << false << pageUp << 13;
    QTest::newRow("end on the up-down") << false << end << 50;
    QTest::newRow("typed number, then down") << true << typedThenDown << 6;
}

// A handler that refuses a step leaves the position and the field as they were; the same
// step allowed moves both.
void TestComponents::upDownStepRefusedByItsHandler()
{
    QFETCH(bool, onField);
    QFETCH(QTestEventList, events);
    QFETCH(int, allowed);
    for (const bool allow : { false, true }) {
        ProbeForm form([](ProbeForm *owner) {
            auto *edit = new TEdit(owner);
            edit->setObjectName(QStringLiteral("edit"));
            auto *updown = new TUpDown(owner);
            updown->setObjectName(QStringLiteral("updown"));
            updown->setMin(1);
            updown->setMax(50);
            updown->setPosition(3);
            updown->setAssociate(QStringLiteral("edit"));
            updown->setOnChanging(QStringLiteral("Changing"));
        });
        form.allowChange = allow;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *edit = form.findChild<TEdit *>(QStringLiteral("edit"));
        auto *updown = form.findChild<TUpDown *>(QStringLiteral("updown"));
        QWidget *target = onField ? static_cast<QWidget *>(edit) : updown;
        target->setFocus();
        const QString typed = edit->text();
        events.simulate(target);
        QCOMPARE(form.changings, 1);
        if (allow) {
            QCOMPARE(updown->position(), allowed);
            QCOMPARE(edit->text(), QString::number(allowed));
        } else {
            // A typed number stays as typed; the position it stands for does not move.
            QCOMPARE(edit->text(), onField && events.size() > 1 ? QStringLiteral("7") : typed);
            QCOMPARE(updown->position(), onField && events.size() > 1 ? 7 : 3);
            // The typed number became the position even so: it stays when the field
            // no longer holds a number.
            edit->clear();
            QCOMPARE(updown->position(), onField && events.size() > 1 ? 7 : 3);
        }
    }
}

// A bound set past the other moves the other along, and the position with them.
void TestComponents::upDownKeepsItsRangeWhole()
{
    TUpDown updown;
    updown.setMax(10);
    updown.setPosition(10);
    updown.setMin(20);
    QCOMPARE(updown.min(), 20);
    QCOMPARE(updown.max(), 20);
    QCOMPARE(updown.position(), 20);
    updown.setMax(5);
    QCOMPARE(updown.min(), 5);
    QCOMPARE(updown.max(), 5);
    QCOMPARE(updown.position(), 5);
}

namespace {
// Counts the times a widget is shown, as assistive technology hears of it.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
    int shows = 0;
};
} // namespace

// The notice of a cut edit wraps to stay inside a window too narrow for one line of it,
// shows anew at a cut while it shows (a screen reader speaks a notification as it shows),
// and goes away by itself.
void TestComponents::cutNoticeStaysInANarrowWindowShowsAnewAndGoes()
{
    ProbeForm form([](ProbeForm *owner) {
        auto *edit = new TEdit(owner);
        edit->setObjectName(QStringLiteral("edit"));
        edit->setGeometry(4, 4, 80, 20);
        edit->setMaxLength(3);
        owner->resize(120, 100);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *edit = form.findChild<TEdit *>(QStringLiteral("edit"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    QLabel *notice = edit->notice();
    QVERIFY(notice && notice->isVisible());
    QVERIFY(form.rect().contains(notice->geometry()));
    QVERIFY(notice->height() >= 2 * notice->fontMetrics().height());

    ShowCounter counter(notice);
    QTest::keyClicks(edit, QStringLiteral("e"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    QVERIFY(notice->isVisible());
    QCOMPARE(counter.shows, 1);

    auto *time = edit->findChild<QTimer *>(QStringLiteral("cutNoticeTime"));
    QVERIFY(time && time->isActive());
    time->start(0);
    QTRY_VERIFY(!notice->isVisible());
}

namespace {

// A form with the field and, beside it, a stock line edit that gets the same input.
struct EditBesideStock
{
    EditBesideStock()
        : form([](ProbeForm *owner) {
            auto *edit = new TEdit(owner);
            edit->setObjectName(QStringLiteral("edit"));
            edit->setGeometry(4, 4, 200, 20);
            auto *stock = new QLineEdit(owner);
            stock->setObjectName(QStringLiteral("stock"));
            stock->setGeometry(4, 30, 200, 20);
            owner->resize(220, 100);
        })
        , edit(form.findChild<TEdit *>(QStringLiteral("edit")))
        , stock(form.findChild<QLineEdit *>(QStringLiteral("stock")))
    { }

    // One step of the user's, in both: "type TEXT", "key KEYS" (as QKeySequence reads
    // them), "paste [TEXT]" (the clipboard set to TEXT first; COUNT*C is COUNT times C),
    // or a standard key: "all", "cut", "undo", "redo".
    void step(const QString &step)
    {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString rest = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("paste") && !rest.isEmpty()) {
            const qsizetype times = rest.indexOf(QLatin1Char('*'));
            QGuiApplication::clipboard()->setText(
                    times < 0 ? rest : QString(rest.left(times).toInt(), rest.back()));
        }
        for (QLineEdit *field : { static_cast<QLineEdit *>(edit), stock }) {
            if (verb == QLatin1String("type"))
                QTest::keyClicks(field, rest);
            else if (verb == QLatin1String("key"))
                QTest::keySequence(field, QKeySequence(rest));
            else
                QTest::keySequence(field, standardKey(verb));
            QCoreApplication::sendPostedEvents();
        }
    }

    static QKeySequence::StandardKey standardKey(const QString &verb)
    {
        static const QMap<QString, QKeySequence::StandardKey> keys{
            { QStringLiteral("paste"), QKeySequence::Paste },
            { QStringLiteral("all"), QKeySequence::SelectAll },
            { QStringLiteral("cut"), QKeySequence::Cut },
            { QStringLiteral("undo"), QKeySequence::Undo },
            { QStringLiteral("redo"), QKeySequence::Redo },
        };
        const auto key = keys.constFind(verb);
        if (key == keys.constEnd())
            qFatal("no such step: %s", qPrintable(verb));
        return *key;
    }

    // What either shows, and where the user is in it.
    static QString state(const QLineEdit *field)
    {
        return QStringLiteral("%1 chars [%2|%3] cursor %4 selected %5+%6%7%8")
                .arg(field->text().size())
                .arg(field->text().left(12), field->text().right(12))
                .arg(field->cursorPosition())
                .arg(field->selectionStart())
                .arg(field->selectionLength())
                .arg(field->isUndoAvailable() ? QStringLiteral(" undo") : QString(),
                     field->isRedoAvailable() ? QStringLiteral(" redo") : QString());
    }
    bool same() const { return edit->text() == stock->text() && state(edit) == state(stock); }

    ProbeForm form;
    TEdit *edit;
    QLineEdit *stock;
};

} // namespace

// Undo and redo take back what Qt's own line edit takes back, step by step, and leave the
// cursor and the selection where it leaves them.
void TestComponents::editUndoesAsQtsOwnLineEdit_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("typing in runs")
            << QStringList{ "type ab", "key Left", "type X", "key End", "type cd", "undo",
                            "undo",    "undo",     "redo",   "redo",    "redo",    "undo" };
    QTest::newRow("deleting") << QStringList{ "type abcdef", "key Backspace", "key Backspace",
                                              "key Home",    "key Del",       "key Del",
                                              "undo",        "undo",          "redo",
                                              "type z",      "undo",          "undo" };
    QTest::newRow("a paste over everything, typing after it")
            << QStringList{ "type hello", "all",  "paste world", "type !", "undo",
                            "undo",       "undo", "redo",        "redo" };
    QTest::newRow("a paste in the middle")
            << QStringList{ "type abcd", "key Left", "key Left", "paste XYZ",
                            "type q",    "undo",     "undo",     "redo" };
    QTest::newRow("typing over a selection") << QStringList{
        "type hello world", "key Shift+Home", "type x", "type y", "undo", "undo", "redo"
    };
    QTest::newRow("cutting and pasting back")
            << QStringList{ "type one two", "all",  "cut",  "paste", "paste",
                            "undo",         "undo", "undo", "redo" };
    QTest::newRow("a paste past the limit")
            << QStringList{ "type start", "all",           "paste 40000*a", "undo",
                            "redo",       "key Backspace", "undo",          "undo" };
    QTest::newRow("a new edit after undo")
            << QStringList{ "type abc", "undo", "type d", "undo", "redo", "redo" };
}

void TestComponents::editUndoesAsQtsOwnLineEdit()
{
    QFETCH(QStringList, steps);
    EditBesideStock fields;
    for (const QString &step : steps) {
        fields.step(step);
        QVERIFY2(fields.same(),
                 qPrintable(step + QStringLiteral(": ") + EditBesideStock::state(fields.edit)
                            + QStringLiteral(" where Qt's has ")
                            + EditBesideStock::state(fields.stock)));
    }
}

// However often a long text is pasted, the field's history keeps only the last few
// edits, and those undo and redo as in Qt's own line edit: the last paste goes back in
// one step to what was there before it.
void TestComponents::editHistoryStaysBoundedOverLongPastes_data()
{
    QTest::addColumn<QStringList>("round");
    QTest::addColumn<int>("rounds");
    QTest::newRow("the longest text the field takes")
            << QStringList{ "all", "paste 32767*a", "all", "paste 32767*b" } << 10;
    QTest::newRow("1 MiB, cut to fit")
            << QStringList{ "all", "paste 1048576*c", "all", "paste 1048576*d" } << 10;
    QTest::newRow("pasting, then typing over it")
            << QStringList{ "all", "paste 32767*e", "all", "type x" } << 10;
}

void TestComponents::editHistoryStaysBoundedOverLongPastes()
{
    QFETCH(QStringList, round);
    QFETCH(int, rounds);
    EditBesideStock fields;
    fields.step(QStringLiteral("type start"));
    for (int i = 0; i < rounds; ++i) {
        for (const QString &step : round)
            fields.step(step);
    }
    // Typing after it, in a field that may be full.
    fields.step(QStringLiteral("key Backspace"));
    fields.step(QStringLiteral("type x"));
    QVERIFY(fields.same());

    int steps = 0;
    while (fields.edit->isUndoAvailable()) {
        fields.step(QStringLiteral("undo"));
        ++steps;
        QCOMPARE(fields.edit->text(), fields.stock->text());
        QCOMPARE(fields.edit->selectionStart(), fields.stock->selectionStart());
        QCOMPARE(fields.edit->selectionLength(), fields.stock->selectionLength());
    }
    // The typing and the paste before it at least; Qt's own has every paste still.
    QVERIFY2(steps >= 3, qPrintable(QString::number(steps)));
    QVERIFY(fields.stock->isUndoAvailable());
    QVERIFY2(steps <= 5, qPrintable(QString::number(steps)));
    for (int i = 0; i < steps; ++i) {
        fields.step(QStringLiteral("redo"));
        QCOMPARE(fields.edit->text(), fields.stock->text());
    }
    QVERIFY(!fields.edit->isRedoAvailable());
    QVERIFY(fields.edit->text().endsWith(QLatin1Char('x')));
}

// A label's caption, as read, names the control it is for: "&" marks its mnemonic.
void TestComponents::labelNamesTheControlItIsFor()
{
    ProbeForm form([](ProbeForm *owner) {
        auto *label = new TLabel(owner);
        label->setObjectName(QStringLiteral("label"));
        label->setCaption(QStringLiteral("&Name && place:"));
        label->setFocusControl(QStringLiteral("edit"));
        new TEdit(owner);
        owner->findChild<TEdit *>()->setObjectName(QStringLiteral("edit"));
    });
    auto *edit = form.findChild<TEdit *>(QStringLiteral("edit"));
    QCOMPARE(edit->accessibleName(), QStringLiteral("Name & place:"));
    form.findChild<TLabel *>(QStringLiteral("label"))->setCaption(QStringLiteral("&Other:"));
    QCOMPARE(edit->accessibleName(), QStringLiteral("Other:"));
}

// A label set back to the default colour draws only its text: around it, and where a longer
// caption stood before, the window shows the form's colour. Read from the window's own
// picture, as it was painted, not from a fresh drawing of the widget.
void TestComponents::labelWithoutColourShowsWhatIsBehindIt()
{
    ProbeForm form([](ProbeForm *owner) {
        owner->setColor(clBtnFace);
        owner->setPalette(QPalette(Qt::black, QColor(Qt::yellow)));
        auto *label = new TLabel(owner);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(10, 10, 100, 20);
        label->setAutoSize(false);
        label->setColor(clInfoBk);
        label->setColor(clDefault);
        label->setCaption(QStringLiteral("WWWWWWWWWWWW"));
        owner->resize(120, 40);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.findChild<TLabel *>(QStringLiteral("label"))->setCaption(QStringLiteral("i"));
    QCoreApplication::processEvents();
    const QImage window = form.screen()->grabWindow(form.winId()).toImage();
    const QColor behind = form.palette().color(form.backgroundRole());
    for (int x = 30; x < 110; ++x) {
        for (int y = 10; y < 30; ++y)
            QCOMPARE(window.pixelColor(x, y), behind);
    }
}

// A label that sizes itself is as wide as its caption as drawn ("&" resolved) and as high as
// its font, anew when the caption or the font changes; one that does not keeps the size its
// form gave it, and asks for none.
void TestComponents::labelSizesItselfToItsCaptionOnlyWhereAsked()
{
    QWidget owner;
    auto *label = new TLabel(&owner);
    const auto drawn = [label](const QString &text) {
        const QFontMetrics metrics(label->font());
        return QSize(metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextExpandTabs, text)
                             .width(),
                     metrics.height());
    };
    QCOMPARE(label->sizeHint(), drawn(QString()));
    label->setCaption(QStringLiteral("&Text to scrool:"));
    QCOMPARE(label->size(), drawn(QStringLiteral("Text to scrool:")));
    QCOMPARE(label->sizeHint(), label->size());

    QFont larger = label->font();
    larger.setPixelSize(3 * QFontMetrics(label->font()).height());
    const QSize before = label->size();
    label->setFont(larger);
    QVERIFY(label->size().width() > before.width());
    QCOMPARE(label->size(), drawn(QStringLiteral("Text to scrool:")));
    label->setCaption(QStringLiteral("a && b"));
    QCOMPARE(label->size(), drawn(QStringLiteral("a & b")));

    label->setAutoSize(false);
    label->setGeometry(5, 5, 40, 10);
    label->setCaption(QStringLiteral("a caption wider than forty pixels"));
    QCOMPARE(label->geometry(), QRect(5, 5, 40, 10));
    QVERIFY(!label->sizeHint().isValid());
}

void TestComponents::radioGroupHasAtLeastOneColumn()
{
    TRadioGroup group;
    group.resize(100, 80);
    group.setItems({ QStringLiteral("a"), QStringLiteral("b") });
    group.setColumns(0);
    QCOMPARE(group.columns(), 1);
    QCOMPARE(group.button(0)->x(), group.button(1)->x());
    QVERIFY(group.button(0)->geometry().bottom() < group.button(1)->y());
}

namespace {

// The font files the process has loaded: FreeType maps each file it opens a face of.
QSet<QString> mappedFontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QSet<QString> files;
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    static const QRegularExpression fontFile(QStringLiteral("\\s(/\\S+\\.(ttf|otf|ttc))$"));
    for (const QString &line : QString::fromUtf8(maps.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = fontFile.match(line);
        if (match.hasMatch())
            files.insert(match.captured(1));
    }
    return files;
}

} // namespace

// A form whose controls are made loads no font but those it draws with: not the
// application's, which a line edit would lay its first, empty text out in before it takes
// its own (a font load that costs a tenth of the start-up on a desktop with many fonts).
// The application has its own font again once the controls are made, or once a definition
// that fails is given up.
void TestComponents::formLendsItsFontOnlyWhileItsControlsAreMade()
{
    const QFont own = QApplication::font();
    // A family of the set that nothing here has drawn with yet.
    const QFont application(QStringLiteral("DejaVu Serif"), 13);
    QApplication::setFont(application);
    const QSet<QString> before = mappedFontFiles();
    {
        ProbeForm form([](ProbeForm *owner) {
            owner->setFontName(QStringLiteral("DejaVu Sans"));
            owner->setFontHeight(-11);
            new TEdit(owner);
        });
        QCOMPARE(QApplication::font(), application);
    }
    const QSet<QString> withForm = mappedFontFiles();
    QTextLayout layout(QStringLiteral("x"), application);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QSet<QString> loadedHere = mappedFontFiles() - withForm;
    QApplication::setFont(own);
    // The application's font was loaded first here, not by the form.
    QVERIFY2(!withForm.isEmpty() && !loadedHere.isEmpty(),
             qPrintable(QStringList((withForm - before).values()).join(QLatin1String(", "))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ProbeForm([](ProbeForm *owner) {
                                 owner->setFontHeight(-11);
                                 throw std::runtime_error("the definition failed");
                             }));
    QCOMPARE(QApplication::font(), own);
}

namespace {

// libwayland's log of the protocol (WAYLAND_DEBUG=client) goes to standard error; this
// sends it to a file in the working folder for as long as it lives (where it stays if
// the program aborts).
class ProtocolLog
{
public:
    ProtocolLog()
        : m_file(QDir::current().filePath(QStringLiteral("wayland-protocol-XXXXXX.log")))
    {
        if (m_file.open()) {
            std::fflush(stderr);
            m_saved = dup(STDERR_FILENO);
            dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~ProtocolLog() { restore(); }
    bool isOpen() const { return m_saved >= 0; }
    ProtocolLog(const ProtocolLog &) = delete;
    ProtocolLog &operator=(const ProtocolLog &) = delete;

    // Read through a file of its own: standard error shares the writer's offset, and Qt's
    // frame thread may write while this reads.
    QString text() const
    {
        std::fflush(stderr);
        QFile reader(m_file.fileName());
        return reader.open(QIODevice::ReadOnly) ? QString::fromUtf8(reader.readAll()) : QString();
    }
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A message of the protocol log: libwayland 1.23 writes the event queue's name in braces
// after the time and an object as interface#id, where 1.21 writes interface@id. A request
// the client sent has " -> " before its object; "discarded" marks an event whose object
// was gone.
struct ProtocolMessage
{
    bool sent = false;
    bool discarded = false;
    QString interface;
    QString object;
    QString name;
    QString arguments;
};

std::optional<ProtocolMessage> protocolMessage(const QString &line)
{
    static const QRegularExpression message(QStringLiteral(
            R"(^\[\s*\d+\.\d+\] (?:\{[^}]*\} )?(?<discarded>discarded )?(?<sent> -> )?)"
            R"((?<interface>\w+)[@#](?<object>\d+)\.(?<name>\w+)\((?<arguments>.*)\)$)"));
    const auto m = message.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    ProtocolMessage found;
    found.sent = m.hasCaptured(u"sent");
    found.discarded = m.hasCaptured(u"discarded");
    found.interface = m.captured(u"interface");
    found.object = m.captured(u"object");
    found.name = m.captured(u"name");
    found.arguments = m.captured(u"arguments");
    return found;
}

// The id of the first argument that is an object of the interface, a new one or one
// already known; none if no argument is.
QString objectArgument(const ProtocolMessage &message, const QString &interface)
{
    static const QRegularExpression object(QStringLiteral(R"(^(?:new id )?(\w+)[@#](\d+)$)"));
    for (const QString &argument : message.arguments.split(QStringLiteral(", "))) {
        if (const auto m = object.match(argument); m.hasMatch() && m.captured(1) == interface)
            return m.captured(2);
    }
    return {};
}

// The window's surface, and the frame callbacks it asked for and had not yet been told
// of: where the log ends, and where a surface was destroyed.
struct FramesInFlight
{
    QString windowSurface;
    bool windowWaitsAtEnd = false;
    QStringList atDestroy;
    int destroyed = 0;
};

FramesInFlight framesInFlight(const QString &log)
{
    const auto is = [](const ProtocolMessage &m, const char *interface, const char *name) {
        return m.interface == QLatin1String(interface) && m.name == QLatin1String(name);
    };
    FramesInFlight found;
    QMap<QString, QString> surfaceOf;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        const std::optional<ProtocolMessage> m = protocolMessage(line);
        if (!m || m->discarded)
            continue;
        if (m->sent && is(*m, "xdg_wm_base", "get_xdg_surface")) {
            found.windowSurface = objectArgument(*m, QStringLiteral("wl_surface"));
        } else if (m->sent && is(*m, "wl_surface", "frame")) {
            surfaceOf[objectArgument(*m, QStringLiteral("wl_callback"))] = m->object;
        } else if (!m->sent && is(*m, "wl_callback", "done")) {
            surfaceOf.remove(m->object);
        } else if (m->sent && is(*m, "wl_surface", "destroy")) {
            ++found.destroyed;
            for (auto it = surfaceOf.begin(); it != surfaceOf.end();) {
                if (it.value() == m->object) {
                    found.atDestroy.append(line);
                    it = surfaceOf.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    found.windowWaitsAtEnd = surfaceOf.values().contains(found.windowSurface);
    return found;
}

// Closes a window once more at each update request it gets while it waits for its last
// frame, before the close that waits goes ahead, as a second click on Close may; counts
// the closes that were held back.
class CloseAgainWhileWaiting : public QObject
{
public:
    explicit CloseAgainWhileWaiting(QWidget *form)
        : m_form(form)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form->windowHandle() && event->type() == QEvent::UpdateRequest) {
            QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_form->isVisible() && !m_form->close())
                            ++held;
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

    int held = 0;

private:
    QWidget *m_form;
};

} // namespace

void TestComponents::formClosesOnceItsLastFrameIsTaken_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::newRow("closed once") << Closing::Once;
    QTest::newRow("closed again while it waits") << Closing::AgainWhileWaiting;
}

// On Wayland a window that goes away with a frame in flight may abort the program (see
// TLastFrame): a form closed while it draws waits for the compositor to take its last
// frame before its surface goes. Run with WAYLAND_DEBUG=client, whose log it reads, and
// with Qt's frame timeout far off, so that only the compositor's word ends the wait.
void TestComponents::formClosesOnceItsLastFrameIsTaken()
{
    QFETCH(Closing, closing);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("only Wayland tells of frames on a thread of Qt's own");
    QVERIFY2(qEnvironmentVariable("WAYLAND_DEBUG").contains(QLatin1String("client")),
             "the protocol log is what this case reads");
    QVERIFY(qEnvironmentVariableIntValue("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT") >= 10000);
    ProtocolLog log;
    QVERIFY(log.isOpen());
    ProbeForm form([](ProbeForm *owner) { owner->resize(200, 60); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Drawing on and on, as the strip does at every tick.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &form, qOverload<>(&QWidget::update));
    ticks.start(1);
    // A frame in flight: drawn and sent, the compositor's word on it still to come.
    bool inFlight = false;
    for (int attempt = 0; attempt < 20 && !inFlight; ++attempt) {
        form.repaint();
        inFlight = framesInFlight(log.text()).windowWaitsAtEnd;
    }
    QVERIFY2(inFlight, "no frame of the form's was in flight when it was closed");
    std::unique_ptr<CloseAgainWhileWaiting> again;
    if (closing == Closing::AgainWhileWaiting)
        again = std::make_unique<CloseAgainWhileWaiting>(&form);
    form.close();
    QVERIFY(QTest::qWaitFor([&form] { return !form.isVisible(); }));
    const FramesInFlight frames = framesInFlight(log.text());
    log.restore();
    QCOMPARE(frames.destroyed, 1);
    QVERIFY2(frames.atDestroy.isEmpty(), qPrintable(frames.atDestroy.join(QLatin1Char('\n'))));
    if (again)
        QVERIFY(again->held > 0);
    // Drawn again once closed, as the form was before.
    QVERIFY(form.updatesEnabled());
}

namespace {

// The files this process has mapped.
QStringList mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    static const QRegularExpression path(QStringLiteral(R"( (/\S+)$)"));
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (const auto m = path.match(QString::fromUtf8(line)); m.hasMatch())
            files.append(m.captured(1));
    }
    files.removeDuplicates();
    return files;
}

} // namespace

// The window draws with the raster engine into shared memory, and Qt draws its frame,
// where it draws one for the program's defaults, into the same buffers: a GL driver
// loaded for it is memory and start-up spent for nothing (with Mesa's some 50 MiB), and
// one unloaded at exit takes with it the module of the block Mesa keeps on AMD's
// processors, which LeakSanitizer then reports from nowhere. Mesa's DRI and gallium
// drivers, its EGL vendor library and the LLVM they pull in count, not the dispatch
// libraries (libEGL, libGL) that Qt Gui links.
void TestComponents::shownWindowLoadsNoGlDriver()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("the display defaults decide on GL only for Wayland");
    ProbeForm form([](ProbeForm *owner) { owner->resize(200, 60); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Qt decides on the window's frame, and loads what it needs for it, when it shows it.
    QVERIFY(waitForLastFrames({ &form }));
    const QStringList files = mappedFiles();
    QVERIFY2(files.filter(QStringLiteral("libQt6WaylandClient")).size() == 1,
             "this process's mappings were not read");
    static const QRegularExpression glDriver(
            QStringLiteral(R"(/(dri/|libEGL_mesa|libLLVM|libgallium))"));
    const QStringList driver = files.filter(glDriver);
    QVERIFY2(driver.isEmpty(), qPrintable(driver.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
