// SPDX-License-Identifier: MIT
#include "ttimer.h"

#include "texceptions.h"
#include "ttimersource.h"

#include <QTimerEvent>

#include <algorithm>
#include <limits>

// A changed flag or interval, and every bindEvents() call, goes through updateTimer(), which drops
// the running timer before deciding whether to start another. m_timerId is nonzero only while a
// timer is held, and m_source is then the source that issued it.
TTimer::TTimer(QObject *owner)
    : QObject(owner)
{ }

TTimer::~TTimer()
{
    stopTimer();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    updateTimer();
}

void TTimer::setInterval(std::uint32_t milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    updateTimer();
}

void TTimer::bindEvents(const THandlerTable &handlers)
{
    OnTimer.bind(handlers);
    updateTimer();
}

int TTimer::remainingTime() const
{
    return isActive() ? m_source->remainingTime(m_timerId) : -1;
}

void TTimer::tick()
{
    OnTimer.raise(this);
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        tick();
    else
        QObject::timerEvent(event);
}

void TTimer::updateTimer()
{
    stopTimer();
    if (!m_enabled || m_interval == 0 || !OnTimer)
        return;
    m_source = &TTimerSource::current();
    // The source takes an int, so an interval of 3000000000 is capped at 2147483647 rather than
    // turning negative.
    const auto milliseconds = static_cast<int>(
            std::min<std::uint32_t>(m_interval, std::numeric_limits<int>::max()));
    m_timerId = m_source->start(this, milliseconds);
    if (m_timerId == 0)
        throw EOutOfResources("Not enough timers available");
}

void TTimer::stopTimer()
{
    // Stopped through the source that started it, since TTimerSource::current() may have been
    // replaced meanwhile.
    if (m_timerId != 0)
        m_source->stop(this, m_timerId);
    m_timerId = 0;
}
