// SPDX-License-Identifier: MIT
#ifndef TLASTFRAME_H
#define TLASTFRAME_H

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;
class QWindow;

// Lets a window's last frame reach the compositor before the window goes away, on Wayland,
// where Qt hears of the compositor taking a frame on a thread of its own.
//
// Qt 6.4's Wayland plugin destroys a window's pending frame callback when the window is
// hidden or deleted (QWaylandWindow::reset), with no lock against that thread, which
// destroys the same callback when it comes in (QWaylandWindow::callbackListener). When the
// two meet, libwayland aborts the program. A window that goes away with no frame in flight
// cannot meet it. So the window stops drawing, and asks Qt for an update: Qt holds the
// request back while a frame callback is pending (QWaylandWindow::requestUpdate) and
// delivers it once a callback has been destroyed and handled (doHandleFrameCallback,
// queued by handleFrameCallback). That delivery does not look for a callback asked for
// since: a frame drawn after the compositor took the one before, but before Qt's main
// thread heard of it, is still in flight then. So the window asks again, and the second
// delivery, with nothing drawn in between, comes with no callback pending. All checked
// against 6.4.2.
//
// Qt 6.8.2 has no such race (reset holds mFrameSyncMutex, and the callback's handler
// returns when reset got there first); the wait is kept there too: it costs a close up
// to one of the compositor's pictures.
//
// Where the compositor sends no frame callback for Qt's frame timeout (a window it does
// not show), the wait ends all the same, as Qt's own does: then a frame is still in flight.
class TLastFrame : public QObject
{
    Q_OBJECT

public:
    TLastFrame();

    // Whether a frame of `window` may be in flight where it matters: a window shown on
    // Wayland.
    static bool mayBeInFlight(const QWidget *window);

    // Stops `window` drawing, for whoever waits to turn it back on, and emits taken() once
    // the compositor has taken its last frame, or once Qt's frame timeout has passed.
    void wait(QWidget *window);

signals:
    void taken();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QPointer<QWindow> m_window;
    QTimer m_timeout;
    int m_deliveries = 0;
};

#endif // TLASTFRAME_H
