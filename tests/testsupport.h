// SPDX-License-Identifier: MIT
#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include "qtdrawing.h"
#include "ttimersource.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTestEventList>

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class TLabel;

// The base of every widget test: QTest's main calls initMain() before it makes the
// application object, which then starts with the display defaults the program picks
// (chooseDisplayDefaults), so that a test draws and loads what the program does.
class WidgetTest : public QObject
{
    Q_OBJECT

public:
    static void initMain();
};

// Answers every modal message box as soon as it opens, and keeps its text. A box runs
// its own event loop, so the watcher's zero-interval timer gets to it without any wait.
class MessageBoxWatcher : public QObject
{
    Q_OBJECT

public:
    MessageBoxWatcher();

    QStringList texts;

private:
    QTimer m_poll;
};

// Timers that only tick when a test says so: every start and stop is recorded, no
// timer event is ever delivered, and a switch makes starts fail the way a system out of
// timers does. Installed for as long as it lives.
class ManualTimerSource : public TTimerSource
{
public:
    ManualTimerSource();
    ~ManualTimerSource() override;

    int start(QObject *target, int milliseconds) override;
    void stop(QObject *target, int id) override;
    // A timer just started has its whole interval to go.
    int remainingTime(int id) const override;

    std::vector<int> starts;
    int stops = 0;
    bool outOfTimers = false;

private:
    TTimerSource *m_previous;
    std::map<int, int> m_running;
    int m_nextId = 1;
};

// Rows of tables that carry the user's input: keys pressed one after the other, and a
// click with the left button.
QTestEventList keyClicks(std::initializer_list<QKeyCombination> keys);
QTestEventList leftClick();

// What a widget shows, at its own device pixel ratio, drawn anew for the test.
QImage grabImage(QWidget *widget);
// What the window system shows of a widget now, from its last paint on the window's
// backing store: on X11 its place on the screen as the X server has it, elsewhere
// (offscreen, Wayland, which gives clients no screenshots) the backing store's image as
// it was last sent.
QImage shownImage(QWidget *widget);
// Waits until the compositor has taken the last frame of each window, which draw nothing
// more meanwhile, where a frame in flight matters (see TLastFrame). A form waits so when
// it is closed; deleted while shown, as a test's windows are, it goes without a close.
bool waitForLastFrames(std::initializer_list<QWidget *> windows);
// Pixels of text drawn on `background` in `text` whose colour channels are covered
// unevenly, as subpixel antialiasing covers them: grey antialiasing covers all three
// alike, so it leaves none.
int colouredPixels(const QImage &image, const QColor &text, const QColor &background);

// The straightforward drawing of a strip's caption, which the strip must match pixel for
// pixel: a window of the strip's size and font that draws the whole caption with the
// label's flags, left to right, away from the strip's window on the same screen. Drawn
// through a widget, as the strip is, so that it gets whatever the platform gives a
// widget's text.
class WholeCaptionStrip : public QWidget
{
public:
    explicit WholeCaptionStrip(const TLabel *strip);
    // The strip's caption, font and colours as they are now, as the window system shows
    // them; `beforeLastPaint` runs between the first layout and the one shown.
    QImage drawn(const std::function<void()> &beforeLastPaint = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TLabel *m_strip;
};

#endif // TESTSUPPORT_H
