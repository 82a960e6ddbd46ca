// SPDX-License-Identifier: MIT
#ifndef TACCESSIBLE_H
#define TACCESSIBLE_H

#include <QObject>
#include <QString>

class QAccessibleInterface;

// A factory of what assistive technology is told of one control class, for
// QAccessible::installFactory: Qt asks it with each class name of an object's
// inheritance, and it answers for Control with an Interface made on the control (and the
// Arguments after it).
template<class Control, class Interface, auto... Arguments>
QAccessibleInterface *accessibleFactoryFor(const QString &className, QObject *object)
{
    if (className == QLatin1String(Control::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new Interface(static_cast<Control *>(object), Arguments...);
    return nullptr;
}

#endif // TACCESSIBLE_H
