// SPDX-License-Identifier: MIT
#ifndef TNOTICE_H
#define TNOTICE_H

#include <QLabel>

class QAccessibleInterface;

// A short notice about a control, drawn over its window like a tooltip but a child of the
// window: a tooltip closes at the next focus change, which a paste from a context menu
// brings at once. It stands where it covers no control of the window, and assistive
// technology hears it as a notification each time it shows.
class TNotice : public QLabel
{
    Q_OBJECT

public:
    explicit TNotice(QWidget *window);

    // Shows the text right below the control if nothing else is there, else in the
    // window's free space below all its controls; over them only where neither has room.
    void showAbout(const QWidget *control, const QString &text);

    // What assistive technology is told of a notice; TForm installs it.
    static QAccessibleInterface *accessibleFactory(const QString &className, QObject *object);

private:
    QSize sizeFor(int room);
    // The form's other controls that show.
    QList<const QWidget *> otherControls() const;
    bool coversNothing(const QRect &spot) const;
};

#endif // TNOTICE_H
