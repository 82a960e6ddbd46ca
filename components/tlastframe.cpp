// SPDX-License-Identifier: MIT
#include "tlastframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// How long Qt's Wayland plugin waits for a frame callback before it calls the window
// unexposed: QT_WAYLAND_FRAME_CALLBACK_TIMEOUT where set, as the QWaylandWindow
// constructor reads it, 100 ms otherwise (6.4.2). Qt waits for ever at 0 or below; the
// wait for a close does not.
int frameTimeoutMilliseconds()
{
    constexpr int QtDefaultMilliseconds = 100;
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", &ok);
    return ok && set > 0 ? set : QtDefaultMilliseconds;
}

} // namespace

TLastFrame::TLastFrame()
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &TLastFrame::finish);
}

bool TLastFrame::mayBeInFlight(const QWidget *window)
{
    return window->isVisible() && window->windowHandle() != nullptr
            && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TLastFrame::wait(QWidget *window)
{
    window->setUpdatesEnabled(false);
    m_window = window->windowHandle();
    m_window->installEventFilter(this);
    m_deliveries = 0;
    m_timeout.start(frameTimeoutMilliseconds());
    m_window->requestUpdate();
}

bool TLastFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Qt merges update requests, so this one may be the window's as well as ours: it goes
    // on to the window, which draws nothing for it while its updates are off.
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (++m_deliveries == 1)
        m_window->requestUpdate();
    else
        finish();
    return false;
}

void TLastFrame::finish()
{
    m_timeout.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    emit taken();
}
