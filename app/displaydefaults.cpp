// SPDX-License-Identifier: MIT
#include "displaydefaults.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QVersionNumber>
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

// Whether Qt's Wayland plugin draws its own window frame without a GL driver.
// QWaylandDisplay::supportsWindowDecoration decides whether a window gets Qt's frame. In
// 6.4.2 it asks the EGL buffer integration, which it loads for that, and with it the
// machine's GL driver (some 50 MiB and 40 ms of start-up with Mesa's), though the window
// draws with the raster engine into shared memory. In 6.8.2 it loads nothing for the
// question and draws the frame into the window's shared-memory buffers. Releases between
// the two were not checked and keep 6.4's choices.
bool drawsFramesWithoutGl(const QVersionNumber &runningQt)
{
    return runningQt >= QVersionNumber(6, 8);
}

} // namespace

void chooseDisplayDefaults()
{
    chooseDisplayDefaults(QLibraryInfo::version());
}

void chooseDisplayDefaults(const QVersionNumber &runningQt)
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
    // Qt's own frame stays: a window needs one. Qt 6.8 draws that frame without GL, in
    // GNOME's style (QWaylandWindow::createDecoration picks it for a GNOME desktop), but
    // it counts the frame's shadow into the window's outer size, so the form would come
    // out narrower than on every other desktop.
    if (isGnomeWaylandSession()) {
        if (qEnvironmentVariableIsSet("DISPLAY"))
            setUnlessSet("QT_QPA_PLATFORM", "xcb;wayland");
        return;
    }

    // Elsewhere Qt's own choices stand where its frame is cheap: the compositor's frame
    // where it offers one through xdg-decoration, Qt's own where it does not (weston,
    // kiosk compositors). Where Qt's frame takes the GL driver, the frame comes from the
    // compositor or not at all.
    if (!drawsFramesWithoutGl(runningQt))
        setUnlessSet("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
