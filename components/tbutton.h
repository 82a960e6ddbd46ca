// SPDX-License-Identifier: MIT
#ifndef TBUTTON_H
#define TBUTTON_H

#include "tcomponent.h"
#include "tevents.h"

#include <QPushButton>

// A push button that a mouse click, Space, or Enter while it has the focus presses.
class TButton : public QPushButton, public TComponent
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setText(caption); }
    void setOnClick(const QString &handlerName) { m_onClickName = handlerName; }
    void bindEvents(const THandlerTable &handlers) override;

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Runs after OnClick returned normally.
    virtual void afterClick() { }

private:
    QString m_onClickName;
};

#endif // TBUTTON_H
