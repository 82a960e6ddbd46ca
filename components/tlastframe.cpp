// SPDX-License-Identifier: MIT
#include "tlastframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// How long Qt's Wayland plugin waits for a frame callback before it calls the window
// unexposed (QT_WAYLAND_FRAME_CALLBACK_TIMEOUT's default, 6.4.2).
constexpr int FrameCallbackTimeoutMs = 100;

} // namespace

TLastFrame::TLastFrame()
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(FrameCallbackTimeoutMs);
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
    m_timeout.start();
    m_window->requestUpdate();
}

bool TLastFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    // The request was ours, not the window's.
    finish();
    return true;
}

void TLastFrame::finish()
{
    m_timeout.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    emit taken();
}
