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

    int remainingTime(int id) const override
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        return dispatcher ? dispatcher->remainingTime(id) : -1;
    }
};

// nullptr while the system's source is current.
TTimerSource *replacement = nullptr;

} // namespace

TTimerSource &TTimerSource::current()
{
    return replacement ? *replacement : system();
}

TTimerSource &TTimerSource::system()
{
    static SystemTimerSource source;
    return source;
}

TTimerSource *TTimerSource::setCurrent(TTimerSource *source)
{
    TTimerSource *previous = replacement;
    replacement = source == &system() ? nullptr : source;
    return previous;
}
