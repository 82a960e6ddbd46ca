// SPDX-License-Identifier: MIT
#ifndef TTIMERSOURCE_H
#define TTIMERSOURCE_H

class QObject;

// Where timers come from. The system's source can run out; tests put in one that does.
class TTimerSource
{
public:
    virtual ~TTimerSource() = default;

    // Starts a timer that sends timer events to target every milliseconds; returns its
    // id, or 0 when no timer can be had.
    virtual int start(QObject *target, int milliseconds) = 0;
    virtual void stop(QObject *target, int id) = 0;
    // Milliseconds until the timer's next event, -1 when unknown.
    virtual int remainingTime(int id) const = 0;

    // The source all timers use; the system's unless replaced. Replacing it does not
    // move timers that already run.
    static TTimerSource &current();
    // The system's own source, whatever is current.
    static TTimerSource &system();
    // Returns the source it replaces; nullptr restores the system's.
    static TTimerSource *setCurrent(TTimerSource *source);
};

#endif // TTIMERSOURCE_H
