// SPDX-License-Identifier: MIT
#include "tcomponent.h"

#include "texceptions.h"

#include <QWidget>

// Searches the direct children of self's parent, so controls nested deeper don't count; without a
// parent the lookup fails and throws too.
QWidget *TComponent::siblingNamed(const QObject *self, const QString &name)
{
    const QObject *owner = self->parent();
    QWidget *found
            = owner ? owner->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly) : nullptr;
    if (!found)
        throw EComponentError("No control named \"" + name.toStdString() + "\" in the form");
    return found;
}
