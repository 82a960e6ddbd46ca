// SPDX-License-Identifier: MIT
#include "tform.h"

#include "taccessible.h"
#include "thandlertable.h"
#include "tedit.h"
#include "tlabel.h"
#include "tnotice.h"
#include "tupdown.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // What assistive technology is told of our controls (a form is a window, not a plain
    // panel), installed before any of them is made; Qt keeps a factory once, however
    // often it is installed.
    QAccessible::installFactory(
            accessibleFactoryFor<TForm, QAccessibleWidget, QAccessible::Window>);
    QAccessible::installFactory(TLabel::accessibleFactory);
    QAccessible::installFactory(TNotice::accessibleFactory);
    QAccessible::installFactory(TUpDown::accessibleFactory);
    QFont standard = font();
    standard.setStyleHint(QFont::SansSerif);
    setFont(standard);
    // The definition places and aligns the controls left to right, and their captions
    // are the same in every language, so a right-to-left language keeps that layout.
    // Set before any control exists, so that none of them is ever turned around; the
    // windows the form opens (menus, message boxes) still follow the language.
    setLayoutDirection(Qt::LeftToRight);
    // Queued: the close destroys Qt's Wayland window, whose handling of the frame callback
    // (QWaylandWindow::doHandleFrameCallback) is still running when taken() is emitted.
    connect(&m_lastFrame, &TLastFrame::taken, this, &TForm::closeAfterLastFrame,
            Qt::QueuedConnection);
    connect(&m_obscured, &TObscured::changed, this, &TForm::drawOnlyWhileSeen);
}

TForm::~TForm()
{
    returnApplicationFont();
}

void TForm::setLeft(int left)
{
    move(left, y());
}

void TForm::setTop(int top)
{
    move(x(), top);
}

void TForm::setColor(TColor color)
{
    setBackgroundRole(colorRole(color));
    setAutoFillBackground(true);
}

void TForm::setFontName(const QString &family)
{
    QFont changed = font();
    changed.setFamilies({ family });
    changed.setStyleHint(QFont::SansSerif);
    setFont(changed);
    lendFontToApplication();
}

void TForm::setFontHeight(int pixels)
{
    // A negative height counts the character height without internal leading, which
    // is what a pixel size is.
    QFont changed = font();
    changed.setPixelSize(pixels < 0 ? -pixels : pixels);
    setFont(changed);
    lendFontToApplication();
}

void TForm::setIcon(const QString &fileName)
{
    // An icon made from the bare file name asks every image format plugin whether it
    // reads the file, which loads them all and the libraries behind them. Qt reads the
    // format the name gives by itself.
    QImageReader reader(fileName, QFileInfo(fileName).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    setWindowIcon(QIcon(QPixmap::fromImage(reader.read())));
}

// Qt's line edit lays its empty text out in the application's font before it takes its
// own, which loads that font only to drop it: with many fonts installed, a tenth of the
// start-up. While the definition makes the controls, the application's font is the
// form's; it is given back once they are made.
void TForm::lendFontToApplication()
{
    if (!m_applicationFont)
        m_applicationFont = QApplication::font();
    QApplication::setFont(font());
}

void TForm::returnApplicationFont()
{
    if (m_applicationFont) {
        QApplication::setFont(*m_applicationFont);
        m_applicationFont.reset();
    }
}

void TForm::finishLoading(const THandlerTable &handlers)
{
    returnApplicationFont();
    m_outerSize = size();
    const QList<QObject *> owned = findChildren<QObject *>(Qt::FindDirectChildrenOnly);
    for (QObject *child : owned) {
        if (auto *component = dynamic_cast<TComponent *>(child))
            component->bindEvents(handlers);
    }
    for (QObject *child : owned) {
        if (auto *component = dynamic_cast<TComponent *>(child))
            component->loaded();
    }
    OnCreate.bind(handlers);
    if (OnCreate)
        OnCreate.handler()(this);
}

bool TForm::event(QEvent *event)
{
    if (event->type() == QEvent::Close && holdCloseForLastFrame()) {
        event->ignore();
        return true;
    }
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        m_obscured.watch(windowHandle());
        fitOuterSizeToFrame();
        break;
    case QEvent::WindowStateChange:
        drawOnlyWhileSeen();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        fitOuterSizeToFrame();
        break;
    default:
        break;
    }
    return handled;
}

// A window closed with a frame in flight may abort the program on Wayland (TLastFrame
// says why): a close waits for the last frame to be taken, then goes ahead, and a close
// asked for meanwhile goes with it. Held, the close counts as refused for whoever asked:
// a quit through QCoreApplication::quit() or QApplication::closeAllWindows() stops there,
// where closing the last window quits after the wait all the same.
bool TForm::holdCloseForLastFrame()
{
    if (m_closeHeld)
        return true;
    if (m_closingAfterLastFrame || !TLastFrame::mayBeInFlight(this))
        return false;
    m_closeHeld = true;
    m_lastFrame.wait(this);
    return true;
}

void TForm::closeAfterLastFrame()
{
    m_closeHeld = false;
    m_closingAfterLastFrame = true;
    close();
    m_closingAfterLastFrame = false;
    // Hidden, the form draws nothing; kept open by its close event, it draws on.
    drawOnlyWhileSeen();
}

// Whether anyone can see the window, beyond what Qt's exposure says: a window that is not
// exposed (unmapped on X11, or on Wayland left without frame callbacks for Qt's frame
// timeout) Qt paints nothing of already (QWidgetRepaintManager::sync). A minimised window
// a window manager keeps mapped (GNOME's, which Qt reads from WM_STATE and
// _NET_WM_STATE_HIDDEN in QXcbWindow::handlePropertyNotifyEvent) stays exposed, and so
// does a covered one.
bool TForm::seen() const
{
    return !isMinimized() && !m_obscured.obscured();
}

// A form nobody sees draws nothing: its controls go on changing (the strip turns at every
// tick), and when it is seen again Qt paints it whole as it is by then (setUpdatesEnabled
// updates every control). The form is the one owner of its updates: a wait for the last
// frame turns them off too.
void TForm::drawOnlyWhileSeen()
{
    setUpdatesEnabled(seen() && !m_closeHeld);
}

// The frame is known only once a window manager has put one around the window, which
// happens after it is shown. Then the client area shrinks so that the whole window has
// the definition's size, but never so far that a control would be cut off.
void TForm::fitOuterSizeToFrame()
{
    if (m_frameFitted || !isVisible() || !m_outerSize.isValid())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    m_frameFitted = true;
    const QSize client = (m_outerSize - frame).expandedTo(smallestClientSize());
    if (client != size())
        resize(client);
}

QSize TForm::smallestClientSize() const
{
    QRect used;
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : controls) {
        if (!control->isWindow())
            used |= control->geometry();
    }
    return { used.right() + 1, used.bottom() + 1 };
}
