// SPDX-License-Identifier: MIT
#include "tobscured.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

// Turns the X server's visibility notices for one window into a flag and a changed() signal. The
// application object must exist before construction, which hooks into its native events. watch()
// then widens the window's event mask and records its id, which the filter matches against; until
// then the filter ignores all events.
TObscured::TObscured()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TObscured::~TObscured()
{
    // instance() is null once the application is gone.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void TObscured::watch(QWindow *window)
{
    // The offscreen platform gives an X11 interface too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || window == nullptr
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Qt's mask as it stands, so that nothing it selects is lost.
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id), nullptr);
    if (attributes == nullptr)
        return;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    // Without a flush the request could sit in xcb's output buffer.
    xcb_flush(connection);
    m_window = id;
}

bool TObscured::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_window == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client: 0x8f and 0x0f both give 15,
    // VisibilityNotify.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto *visibility = static_cast<const xcb_visibility_notify_event_t *>(message);
    if (visibility->window != m_window)
        return false;
    const bool obscured = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    // Partly covered counts as not obscured, so going from unobscured to partly covered emits
    // nothing.
    if (obscured != m_obscured) {
        m_obscured = obscured;
        emit changed();
    }
    return false;
}
