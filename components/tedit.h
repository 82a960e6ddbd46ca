// SPDX-License-Identifier: MIT
#ifndef TEDIT_H
#define TEDIT_H

#include "tcomponent.h"
#include "tevents.h"

#include <QLineEdit>

// A one-line edit field. OnChange follows every change the user makes (typing,
// deleting, cutting, pasting, undo and redo), never a change made by the program.
class TEdit : public QLineEdit, public TComponent
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    void setOnChange(const QString &handlerName) { m_onChangeName = handlerName; }
    void bindEvents(const THandlerTable &handlers) override;
    void loaded() override;

    TNotifyEvent OnChange;

private:
    QString m_onChangeName;
};

#endif // TEDIT_H
