// SPDX-License-Identifier: MIT
#include "ttimersource.h"

#include <QAbstractEventDispatcher>
#include <QObject>

namespace {

class SystemTimerSource : public TTimerSource
{
public:
    // Qt's default coarse timers may fire anywhere within 5% of the interval; a
    // marquee that should move every 20 ms must not drift like that.
    int start(QObject *target, int milliseconds) override
    {
        return target->startTimer(milliseconds, Qt::PreciseTimer);
    }

    void stop(QObject *target, int id) override { target->killTimer(id); }

    int remainingTime(QObject *, int id) const override
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        return dispatcher ? dispatcher->remainingTime(id) : -1;
    }
};

SystemTimerSource systemSource;
TTimerSource *currentSource = &systemSource;

} // namespace

TTimerSource &TTimerSource::current()
{
    return *currentSource;
}

TTimerSource &TTimerSource::system()
{
    return systemSource;
}

TTimerSource *TTimerSource::setCurrent(TTimerSource *source)
{
    TTimerSource *previous = currentSource == &systemSource ? nullptr : currentSource;
    currentSource = source ? source : &systemSource;
    return previous;
}
