// SPDX-License-Identifier: MIT
#ifndef TOBSCURED_H
#define TOBSCURED_H

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWindow;

// Whether an X11 window is wholly covered by other windows, as the X server tells it.
//
// Qt's xcb plugin neither asks for the server's visibility notices nor passes them on
// (6.4.2 and 6.8.2: QXcbWindow::create and setWindowFlags select no VisibilityChangeMask
// for a window that takes input, and QXcbConnection::handleXcbEvent drops
// VisibilityNotify), so a covered window stays exposed and paints on. A window unmapped
// (minimised or on another workspace by most window managers) is one Qt calls unexposed
// already. Under a compositing manager the server calls every window unobscured.
class TObscured : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    TObscured();
    ~TObscured() override;

    // Asks the server for the notices of `window` on top of what Qt asks for; Qt replaces
    // its window's event mask when it sets the window's flags, so this goes again at each
    // show. Does nothing on other platforms.
    void watch(QWindow *window);

    bool obscured() const { return m_obscured; }

signals:
    void changed();

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::uint32_t m_window = 0;
    bool m_obscured = false;
};

#endif // TOBSCURED_H
