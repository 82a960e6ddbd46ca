// SPDX-License-Identifier: MIT
// Start/Stop and the speed up-down, through real key and mouse events on the form.
#include "Unit1.h"
#include "formfixture.h"
#include "tbutton.h"
#include "tedit.h"
#include "marquee.h"
#include "ttimer.h"
#include "tupdown.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives the form's speed setting and Start/Stop button as a user would, then reads back the speed
// field, the timer's interval and the log of timer starts and stops. Input goes through step(),
// typeSpeed() and pressStartStop(), so a test reads as a series of user actions. Qt Test runs a
// function that has a _data partner once for each row. The tests count on a form that begins at
// speed 1 with its timer running at 1000. One rule lies behind the expected intervals: a step sets
// 1000 divided by the speed before that step, fraction dropped.
class TestRunControls : public FormTest
{
    Q_OBJECT

private slots:
    void speedStepsLagOneStepBehind_data();
    void speedStepsLagOneStepBehind();
    void speedSetWhileStoppedTakesEffectAtStart();
    void endsDoNotWrapAround();
    void holdingAnArrowRepeatsTheStep();
    void stepInTheFieldSelectsTheNumberAsQtsSpinBox();
    void jumpKeysOnTheUpDownAreOneStep_data();
    void jumpKeysOnTheUpDownAreOneStep();
    void typedSpeedIsTheStepsStartingPoint_data();
    void typedSpeedIsTheStepsStartingPoint();
    void startStopFlipsTheTimer_data();
    void startStopFlipsTheTimer();
    void speedChangeRestartsARunningTimerOnly();
    void noTimerToGiveIsShownAndRecovered();

public:
    // How a step of the up-down is asked for.
    enum class Input { Mouse, KeysInField, KeysOnUpDown, AccessibleActions };
    Q_ENUM(Input)

private:
    // Not registered with Q_ENUM like Input: it stays in plain arrays and arguments and is no
    // column of test data.
    enum class Step { Up, Down };
    void step(Step direction, Input input = Input::Mouse);
    TTimer *timer() const { return control<TTimer>("Timer1"); }
    TEdit *speedField() const { return control<TEdit>("edSpeed"); }
    TUpDown *upDown() const { return control<TUpDown>("UpDown1"); }
    // Each press flips the timer, so a test that needs it stopped and started again presses twice.
    void pressStartStop() { QTest::mouseClick(control<TButton>("btnStartStop"), Qt::LeftButton); }
    // Replaces the whole text of the field by key events. It does not step, so the timer's
    // interval stays as it was until a step() follows.
    void typeSpeed(const QString &text)
    {
        speedField()->setFocus();
        speedField()->selectAll();
        // An empty string has no keys to click, so the selected text is deleted instead; otherwise
        // the old number would stay in the field.
        if (text.isEmpty())
            QTest::keyClick(speedField(), Qt::Key_Delete);
        else
            QTest::keyClicks(speedField(), text);
    }
};

// Asks for one step by the given route. The routes share this function so that a test can expect
// the same result from each of them.
void TestRunControls::step(Step direction, Input input)
{
    const bool up = direction == Step::Up;
    switch (input) {
    case Input::Mouse:
        QTest::mouseClick(up ? upDown()->upButton() : upDown()->downButton(), Qt::LeftButton);
        break;
    case Input::AccessibleActions:
        // Goes through the accessibility interface by action name, with no key or mouse event
        // involved.
        QAccessible::queryAccessibleInterface(upDown())->actionInterface()->doAction(
                up ? QAccessibleActionInterface::increaseAction()
                   : QAccessibleActionInterface::decreaseAction());
        break;
    case Input::KeysInField:
    case Input::KeysOnUpDown: {
        // The two controls have different pointer types, so one side is cast to QWidget to give
        // the conditional a common type.
        QWidget *target
                = input == Input::KeysInField ? static_cast<QWidget *>(speedField()) : upDown();
        // The focus moves along with the target: KeysOnUpDown takes it away from the speed field,
        // which stepInTheFieldSelectsTheNumberAsQtsSpinBox() relies on.
        target->setFocus();
        QTest::keyClick(target, up ? Qt::Key_Up : Qt::Key_Down);
        break;
    }
    }
}

void TestRunControls::speedStepsLagOneStepBehind_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("arrows clicked") << Input::Mouse;
    QTest::newRow("arrow keys in the speed field") << Input::KeysInField;
    QTest::newRow("arrow keys on the up-down") << Input::KeysOnUpDown;
    QTest::newRow("assistive technology's actions") << Input::AccessibleActions;
}

void TestRunControls::speedStepsLagOneStepBehind()
{
    QFETCH(Input, input);
    struct Row
    {
        Step step;
        const char *shown;
        std::uint32_t interval;
    };
    // Each row goes on from the one before, so their order matters. The third step goes from 3 to
    // 4 and gives 1000 / 3 = 333; the fourth goes back from 4 to 3 and gives 1000 / 4 = 250, so
    // the same speed shows with different intervals depending on the way it was reached.
    const Row rows[] = {
        { Step::Up, "2", 1000 },  { Step::Up, "3", 500 },   { Step::Up, "4", 333 },
        { Step::Down, "3", 250 }, { Step::Down, "2", 333 }, { Step::Down, "1", 500 },
    };
    QCOMPARE(timer()->interval(), 1000u);
    for (const Row &row : rows) {
        step(row.step, input);
        QCOMPARE(speedField()->text(), QLatin1String(row.shown));
        QCOMPARE(timer()->interval(), row.interval);
    }
}

void TestRunControls::speedSetWhileStoppedTakesEffectAtStart()
{
    pressStartStop();
    QVERIFY(!timer()->isActive());
    // Only the count is kept, so that the check after the steps shows that none of them started
    // the stopped timer.
    const auto startsBefore = timers().starts.size();
    for (int i = 0; i < 4; ++i)
        step(Step::Up);
    QCOMPARE(speedField()->text(), QStringLiteral("5"));
    // The last of the four steps goes from 4 to 5, hence 1000 / 4.
    QCOMPARE(timer()->interval(), 250u);
    QVERIFY(!timer()->isActive());
    QCOMPARE(timers().starts.size(), startsBefore);

    pressStartStop();
    QVERIFY(timer()->isActive());
    // The interval set while stopped is the one the timer source is asked for at the start, and a
    // full interval remains.
    QCOMPARE(timers().starts.back(), 250);
    QCOMPARE(timer()->remainingTime(), 250);
}

void TestRunControls::endsDoNotWrapAround()
{
    // At the low end the speed stays 1, and the interval is that of position 1 again.
    step(Step::Down);
    QCOMPARE(speedField()->text(), QStringLiteral("1"));
    QCOMPARE(timer()->interval(), 1000u);

    // The typed 50 becomes the position when the step is asked for, so 1000 / 50 = 20 is set
    // although the speed cannot rise further. The second step shows that the end holds with no
    // typing before it.
    typeSpeed(QStringLiteral("50"));
    step(Step::Up);
    QCOMPARE(speedField()->text(), QStringLiteral("50"));
    QCOMPARE(timer()->interval(), 20u);
    step(Step::Up);
    QCOMPARE(speedField()->text(), QStringLiteral("50"));
    QCOMPARE(timer()->interval(), 20u);
}

void TestRunControls::holdingAnArrowRepeatsTheStep()
{
    QToolButton *up = upDown()->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    // The arrow repeats on its own auto-repeat timer for as long as it is held.
    QTRY_VERIFY(speedField()->text().toInt() >= 4);
    QTest::mouseRelease(up, Qt::LeftButton);
    // Read after the release, when no more repeats can come, so the field and the interval belong
    // to the same last step. That step went from held - 1 to held, and the interval is the one for
    // held - 1.
    const int held = speedField()->text().toInt();
    QCOMPARE(timer()->interval(), MarqueeInterval(static_cast<std::int16_t>(held - 1)));
}

// A step asked for in the field leaves the new number selected there, as in Qt's own spin
// box: the next digit typed replaces it. Steps asked for elsewhere leave the field as it is.
void TestRunControls::stepInTheFieldSelectsTheNumberAsQtsSpinBox()
{
    QSpinBox stock;
    stock.show();
    stock.setFocus();
    QTest::keyClick(&stock, Qt::Key_Up);
    const auto *stockField = stock.findChild<QLineEdit *>();
    QVERIFY(stockField->hasSelectedText());
    QCOMPARE(stockField->selectedText(), stockField->text());

    step(Step::Up, Input::KeysInField);
    QCOMPARE(speedField()->text(), QStringLiteral("2"));
    QCOMPARE(speedField()->selectedText(), QStringLiteral("2"));
    // The 7 takes the place of the selected 2; without the selection it would be added to it. The
    // next step then starts from 7.
    QTest::keyClicks(speedField(), QStringLiteral("7"));
    QCOMPARE(speedField()->text(), QStringLiteral("7"));
    step(Step::Up, Input::KeysInField);
    QCOMPARE(speedField()->selectedText(), QStringLiteral("8"));

    step(Step::Up, Input::KeysOnUpDown);
    QCOMPARE(speedField()->text(), QStringLiteral("9"));
    QVERIFY(!speedField()->hasSelectedText());
}

void TestRunControls::jumpKeysOnTheUpDownAreOneStep_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<uint>("interval");
    // Each jump asks once, before it moves: the interval is the typed position's.
    QTest::newRow("Page Up") << "5" << int(Qt::Key_PageUp) << "15" << 200u;
    // A page is ten positions, cut off at the ends: 45 goes to 50, not 55. The interval comes from
    // 45, as 1000 / 45 = 22.
    QTest::newRow("Page Up near the top") << "45" << int(Qt::Key_PageUp) << "50" << 22u;
    QTest::newRow("Page Down") << "15" << int(Qt::Key_PageDown) << "5" << 66u;
    QTest::newRow("Page Down near the bottom") << "4" << int(Qt::Key_PageDown) << "1" << 250u;
    QTest::newRow("End") << "3" << int(Qt::Key_End) << "50" << 333u;
    QTest::newRow("Home") << "30" << int(Qt::Key_Home) << "1" << 33u;
}

void TestRunControls::jumpKeysOnTheUpDownAreOneStep()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(uint, interval);
    typeSpeed(typed);
    upDown()->setFocus();
    QTest::keyClick(upDown(), Qt::Key(key));
    QCOMPARE(speedField()->text(), shown);
    QCOMPARE(timer()->interval(), interval);
}

// A number is first brought into 1 to 50 and then stepped; text that is not a whole number is
// dropped and the step starts from the held 3, giving 4 and 1000 / 3 = 333.
void TestRunControls::typedSpeedIsTheStepsStartingPoint_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfterUp");
    QTest::addColumn<uint>("interval");
    // The up-down holds 3 when the text is typed.
    QTest::newRow("10") << "10"
                        << "11" << 100u;
    QTest::newRow("leading zeros") << "007"
                                   << "8" << 142u;
    QTest::newRow("plus sign") << "+9"
                               << "10" << 111u;
    QTest::newRow("spaces around") << " 7 "
                                   << "8" << 142u;
    // 0 is raised to 1, the step shows 2, and the interval is that of 1.
    QTest::newRow("zero is the low end") << "0"
                                         << "2" << 1000u;
    QTest::newRow("negative is the low end") << "-7"
                                             << "2" << 1000u;
    QTest::newRow("too high is the high end") << "75"
                                              << "50" << 20u;
    // One more than a signed 16-bit value can hold: it must count as too high, not turn negative
    // and end up at the low end.
    QTest::newRow("beyond 16 bits") << "32768"
                                    << "50" << 20u;
    QTest::newRow("empty") << ""
                           << "4" << 333u;
    QTest::newRow("letters") << "abc"
                             << "4" << 333u;
    QTest::newRow("fraction") << "1.5"
                              << "4" << 333u;
    QTest::newRow("hex") << "0x10"
                         << "4" << 333u;
    QTest::newRow("exponent") << "1e3"
                              << "4" << 333u;
    QTest::newRow("inner space") << "1 0"
                                 << "4" << 333u;
    QTest::newRow("sign alone") << "-"
                                << "4" << 333u;
    // Too long to be read as an integer, so unlike 32768 it is treated as no number and not as the
    // high end.
    QTest::newRow("beyond any integer") << "99999999999999999999999"
                                        << "4" << 333u;
}

void TestRunControls::typedSpeedIsTheStepsStartingPoint()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownAfterUp);
    QFETCH(uint, interval);
    // Two steps bring the position from 1 to 3 and leave the interval at 1000 / 2 = 500, which
    // differs from the intervals in the rows.
    step(Step::Up);
    step(Step::Up);
    QCOMPARE(speedField()->text(), QStringLiteral("3"));

    typeSpeed(typed);
    // Typing alone changes nothing.
    QCOMPARE(timer()->interval(), 500u);
    step(Step::Up);
    QCOMPARE(speedField()->text(), shownAfterUp);
    QCOMPARE(timer()->interval(), std::uint32_t(interval));
}

void TestRunControls::startStopFlipsTheTimer_data()
{
    QTest::addColumn<QTestEventList>("input");
    QTest::newRow("click") << leftClick();
    QTest::newRow("Space") << keyClicks({ Qt::Key_Space });
    QTest::newRow("Enter") << keyClicks({ Qt::Key_Return });
}

void TestRunControls::startStopFlipsTheTimer()
{
    QFETCH(QTestEventList, input);
    auto *button = control<TButton>("btnStartStop");
    QCOMPARE(QApplication::focusWidget(), button);
    auto press = [&] { input.simulate(button); };
    // Moves the strip off its first text, so that a restart that reset the caption would show.
    tick();
    const QString text = stripText();

    press();
    QVERIFY(!timer()->enabled());
    QVERIFY(!timer()->isActive());
    QCOMPARE(stripText(), text);
    QCOMPARE(button->text(), QStringLiteral("Start/Stop"));

    press();
    QVERIFY(timer()->enabled());
    QVERIFY(timer()->isActive());
    // A fresh timer: the first tick is a whole interval away.
    QCOMPARE(timers().starts, (std::vector<int>{ 1000, 1000 }));
    QCOMPARE(timer()->remainingTime(), 1000);
    QCOMPARE(stripText(), text);
    tick();
    // Each tick carries the last character to the front: the g before the stop, the n now.
    // Stopping and starting added no turn.
    QCOMPARE(stripText(), QStringLiteral("ngPlovendra - Marquee style text scrooli"));
}

void TestRunControls::speedChangeRestartsARunningTimerOnly()
{
    // A reference, so the later checks see the starts and stops logged after this line.
    const ManualTimerSource &started = timers();
    step(Step::Up); // 1 -> 2, the interval stays 1000: nothing to restart
    QCOMPARE(started.starts, std::vector<int>{ 1000 });
    QCOMPARE(started.stops, 0);
    step(Step::Up); // 2 -> 3, interval 500
    // A changed interval costs one stop and one start. The stopped timer is the subject of
    // speedSetWhileStoppedTakesEffectAtStart().
    QCOMPARE(started.starts, (std::vector<int>{ 1000, 500 }));
    QCOMPARE(started.stops, 1);
}

void TestRunControls::noTimerToGiveIsShownAndRecovered()
{
    // Has to be there before the failing start, since it collects the text of the box that start
    // brings up.
    MessageBoxWatcher errorBoxes;
    pressStartStop();
    timers().outOfTimers = true;
    pressStartStop();
    QCOMPARE(errorBoxes.texts, QStringList{ QStringLiteral("Not enough timers available") });
    // A failed start leaves the wish and the fact apart: enabled stays true while no timer is
    // active.
    QVERIFY(timer()->enabled());
    QVERIFY(!timer()->isActive());

    // The program goes on, and a later change sets the timer up again.
    timers().outOfTimers = false;
    step(Step::Up);
    // The first step sets 1000 once more; it is the second that brings a new interval, 500.
    step(Step::Up);
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 500u);
    QCOMPARE(errorBoxes.texts.size(), 1);
}

QTEST_MAIN(TestRunControls)
#include "tst_runcontrols.moc"
