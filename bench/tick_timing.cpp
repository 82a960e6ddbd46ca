// SPDX-License-Identifier: MIT
// How exactly the real form ticks: the form with its real timer, every tick stamped as
// it reaches the handler. Also what Qt's default coarse timer does with the same
// intervals, and whether anything of ours stirs while the marquee is stopped.
// Prints Markdown table rows.
#include "Unit1.h"
#include "benchtext.h"
#include "tbutton.h"
#include "tlabel.h"
#include "ttimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Measures tick periods by stamping each timer tick while a nested event loop runs for a fixed
// span, then reducing the stamps to a median period and a 99th-percentile deviation. The form and
// a plain QTimer go through the same reduction, so their table rows compare directly. The form's
// timer is off between measurements, so it does not disturb the stock timer's rows. Last, the
// marquee is stopped through its button and an event filter counts what still reaches the form.
struct Summary
{
    double medianPeriod;
    double p99Deviation;
    std::size_t ticks;
};

// Works on the gaps between neighbouring stamps, so n stamps give n - 1 periods; dividing
// nanoseconds by 1e6 gives milliseconds.
Summary summarise(const std::vector<qint64> &stamps, double intervalMs)
{
    std::vector<double> periods;
    std::vector<double> deviations;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        const double period = (stamps[i] - stamps[i - 1]) / 1e6;
        periods.push_back(period);
        deviations.push_back(std::abs(period - intervalMs));
    }
    // Fewer than two stamps leave no gap, and the index arithmetic below needs at least one.
    if (periods.empty())
        return { 0, 0, stamps.size() };
    std::sort(periods.begin(), periods.end());
    std::sort(deviations.begin(), deviations.end());
    // Nearest-rank percentile as a zero-based index: 499 deviations give ceil(494.01) - 1 = 494,
    // and 10 give ceil(9.9) - 1 = 9, the largest.
    const std::size_t p99
            = std::min(deviations.size() - 1,
                       static_cast<std::size_t>(std::ceil(deviations.size() * 0.99)) - 1);
    // With an even count this takes the upper of the two middle periods, not their mean.
    return { periods[periods.size() / 2], deviations[p99], stamps.size() };
}

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void printRow(const char *what, std::uint32_t interval, int seconds, const Summary &s)
{
    std::printf("| %s | %u ms | %d s | %zu | %.3f ms | %.3f ms |\n", what, interval, seconds,
                s.ticks, s.medianPeriod, s.p99Deviation);
}

// Puts a stamping wrapper around the form's own handler, so the real work of a tick still runs.
Summary measureForm(TForm1 &form, std::uint32_t interval, int milliseconds)
{
    std::vector<qint64> stamps;
    QElapsedTimer clock;
    clock.start();
    const TNotifyEvent handler = form.Timer1->OnTimer.handler();
    form.Timer1->OnTimer = [&](QObject *sender) {
        // Stamped before the handler runs, so a tick's own work does not delay its stamp.
        stamps.push_back(clock.nsecsElapsed());
        handler(sender);
    };
    form.Timer1->setInterval(interval);
    form.Timer1->setEnabled(true);
    runFor(milliseconds);
    form.Timer1->setEnabled(false);
    // The wrapper refers to locals of this function, so the original handler must be back before
    // they go out of scope.
    form.Timer1->OnTimer = handler;
    return summarise(stamps, interval);
}

Summary measureStockTimer(std::uint32_t interval, int milliseconds)
{
    std::vector<qint64> stamps;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setInterval(static_cast<int>(interval));
    QObject::connect(&timer, &QTimer::timeout, [&] { stamps.push_back(clock.nsecsElapsed()); });
    timer.start();
    runFor(milliseconds);
    return summarise(stamps, interval);
}

// Counts timer and paint events that reach the form or its controls.
class StirCounter : public QObject
{
public:
    explicit StirCounter(QWidget *form)
        : m_form(form)
    { }
    int timers = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The parent test adds direct children that are not widgets, for which the cast yields
        // null.
        const bool ours = watched == m_form
                || m_form->isAncestorOf(qobject_cast<QWidget *>(watched))
                || watched->parent() == m_form;
        if (ours && event->type() == QEvent::Timer)
            ++timers;
        if (ours && event->type() == QEvent::Paint)
            ++paints;
        // Lets every event go on to its receiver, so counting does not change behaviour.
        return false;
    }

private:
    QWidget *m_form;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TForm1 form;
    form.show();
    runFor(500);
    form.Timer1->setEnabled(false);

    printRow("form, start text", 20, 10, measureForm(form, 20, 10000));
    // The extra 500 ms leaves room for the tenth tick, due at about 10 s, to arrive before the
    // loop quits.
    printRow("form, start text", 1000, 10, measureForm(form, 1000, 10500));
    form.lblMarquee->setCaption(benchText(1 << 20, BenchScript::Clusters));
    printRow("form, 1 MiB text", 20, 10, measureForm(form, 20, 10000));
    printRow("stock QTimer (coarse)", 20, 10, measureStockTimer(20, 10000));
    printRow("stock QTimer (coarse)", 1000, 10, measureStockTimer(1000, 10500));

    // The measurements left the timer off; it is turned on so that the click meets a running
    // marquee.
    form.Timer1->setEnabled(true);
    form.btnStartStop->click();
    StirCounter counter(&form);
    application.installEventFilter(&counter);
    runFor(10000);
    application.removeEventFilter(&counter);
    std::printf("IDLE timers=%d paints=%d\n", counter.timers, counter.paints);
    return 0;
}
