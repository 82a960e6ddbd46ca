// SPDX-License-Identifier: MIT
#include "tnotice.h"

#include "taccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

namespace {

// The notice keeps this far from the window's edges and from the controls above it.
constexpr int Margin = 4;

// Screen readers speak a notification when it shows (Orca does from its first versions on
// AT-SPI), which a label's showing is not: a label is read when the user goes to it.
class TNoticeAccessible : public QAccessibleWidget
{
public:
    explicit TNoticeAccessible(TNotice *notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TNotice *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

TNotice::TNotice(QWidget *window)
    : QLabel(window)
{
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(2);
    // Clicks go to the controls beneath, as if the notice were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QAccessibleInterface *TNotice::accessibleFactory(const QString &className, QObject *object)
{
    return accessibleFactoryFor<TNotice, TNoticeAccessible>(className, object);
}

// One line where it fits; wrapped within the room where it does not.
QSize TNotice::sizeFor(int room)
{
    setWordWrap(false);
    const QSize line = sizeHint();
    if (line.width() <= room)
        return line;
    setWordWrap(true);
    return { room, heightForWidth(room) };
}

QList<const QWidget *> TNotice::otherControls() const
{
    QList<const QWidget *> controls;
    const auto children = parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (child != this && !child->isHidden())
            controls.append(child);
    }
    return controls;
}

bool TNotice::coversNothing(const QRect &spot) const
{
    if (!parentWidget()->rect().adjusted(Margin, Margin, -Margin, -Margin).contains(spot))
        return false;
    const QList<const QWidget *> controls = otherControls();
    return std::none_of(controls.begin(), controls.end(), [&spot](const QWidget *control) {
        return control->geometry().intersects(spot);
    });
}

void TNotice::showAbout(const QWidget *control, const QString &text)
{
    QWidget *window = parentWidget();
    setText(text);
    const QSize size = sizeFor(window->width() - 2 * Margin);
    const QPoint below = control->mapTo(window, QPoint(0, control->height()));
    const int x = std::clamp(below.x(), Margin, window->width() - size.width() - Margin);
    QRect spot(QPoint(x, below.y()), size);
    if (!coversNothing(spot)) {
        int lowest = 0;
        const QList<const QWidget *> controls = otherControls();
        for (const QWidget *other : controls)
            lowest = std::max(lowest, other->geometry().bottom() + 1);
        const QRect free(QPoint(x, lowest + Margin), size);
        if (coversNothing(free))
            spot = free;
    }
    setGeometry(spot);
    // Shown anew, so that a screen reader hears a notice that was showing already again.
    hide();
    show();
    raise();
}
