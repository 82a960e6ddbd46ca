// SPDX-License-Identifier: MIT
#include "displaydefaults.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

void setUnlessSet(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

bool isGnomeWaylandSession()
{
    const auto desktop = [](const char *name) { return qgetenv(name).toLower(); };
    return qgetenv("XDG_SESSION_TYPE") == "wayland"
            && (desktop("XDG_CURRENT_DESKTOP").contains("gnome")
                || desktop("XDG_SESSION_DESKTOP").contains("gnome"));
}

} // namespace

void chooseDisplayDefaults()
{
    // On X11 each tick sends the strip's few kilobytes of pixels. Through shared memory
    // Qt has to wait for the X server to be done with the previous picture before it may
    // paint again, a round trip and a wake-up of its event thread at every tick; through
    // the socket it needs neither.
    setUnlessSet("QT_XCB_NO_MITSHM", "1");

    // GNOME's compositor draws no frames for Wayland windows, so on GNOME the window goes
    // through Xwayland, where it draws the same frame as around every other X11 window, as
    // Qt 5 chose for GNOME (QGuiApplicationPrivate::createPlatformIntegration, 5.15), and
    // natively where Xwayland does not answer. There, and without an X display to reach,
    // Qt's own frame stays: a window needs one.
    if (isGnomeWaylandSession()) {
        if (qEnvironmentVariableIsSet("DISPLAY"))
            setUnlessSet("QT_QPA_PLATFORM", "xcb;wayland");
        return;
    }

    // Qt 6.4's Wayland plugin draws its own window frame only through its EGL buffer
    // integration: before it decorates the first window shown it loads that integration,
    // and with it the machine's GL driver (QWaylandDisplay::supportsWindowDecoration,
    // checked against 6.4.2), though the window draws with the raster engine into shared
    // memory. That is some 50 MiB and 40 ms of start-up for a frame. Elsewhere than on
    // GNOME the frame comes from the compositor instead: those that draw frames draw ours.
    setUnlessSet("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
