// SPDX-License-Identifier: MIT
#ifndef TCOMPONENT_H
#define TCOMPONENT_H

class THandlerTable;
class QObject;
class QString;
class QWidget;

// What every control of a form takes part in once the form definition has built all of
// them: binding its events to the form's handlers by name, then resolving references
// to other controls, which may have been built after it.
class TComponent
{
public:
    virtual ~TComponent() = default;

    virtual void bindEvents(const THandlerTable & /*handlers*/) { }
    virtual void loaded() { }

protected:
    // A control of the same form, by name; throws EComponentError when there is none.
    static QWidget *siblingNamed(const QObject *self, const QString &name);
};

#endif // TCOMPONENT_H
