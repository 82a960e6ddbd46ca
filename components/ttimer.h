// SPDX-License-Identifier: MIT
#ifndef TTIMER_H
#define TTIMER_H

#include "tcomponent.h"
#include "tevents.h"
#include "thandlertable.h"

#include <QObject>

#include <cstdint>

class TTimerSource;

// Raises OnTimer every Interval milliseconds while Enabled is true. Changing Enabled or
// Interval to another value starts the period afresh; setting the value it already
// holds changes nothing. It runs only once OnTimer is bound and the interval is not 0.
class TTimer : public QObject, public TComponent
{
    Q_OBJECT

public:
    explicit TTimer(QObject *owner = nullptr);
    ~TTimer() override;

    bool enabled() const { return m_enabled; }
    // Both setters throw EOutOfResources when the system has no timer to give; the
    // new value is kept, and the next change tries again.
    void setEnabled(bool enabled);
    std::uint32_t interval() const { return m_interval; }
    void setInterval(std::uint32_t milliseconds);

    void setOnTimer(const QString &handlerName) { OnTimer.setName(handlerName); }
    void bindEvents(const THandlerTable &handlers) override;

    // Whether ticks are coming, and in how many milliseconds the next one is due
    // (-1 when none is).
    bool isActive() const { return m_timerId != 0; }
    int remainingTime() const;

    // One tick, exactly as the running timer delivers it.
    void tick();

    TNamedEvent<TNotifyEvent> OnTimer;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void updateTimer();
    void stopTimer();

    bool m_enabled = true;
    std::uint32_t m_interval = 1000;
    int m_timerId = 0;
    TTimerSource *m_source = nullptr;
};

#endif // TTIMER_H
