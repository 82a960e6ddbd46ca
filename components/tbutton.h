// SPDX-License-Identifier: MIT
#ifndef TBUTTON_H
#define TBUTTON_H

#include "tcomponent.h"
#include "tevents.h"
#include "thandlertable.h"

#include <QPushButton>

// A push button that a mouse click, Space, or Enter while it has the focus presses.
class TButton : public QPushButton, public TComponent
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setText(caption); }
    void setOnClick(const QString &handlerName) { OnClick.setName(handlerName); }
    void bindEvents(const THandlerTable &handlers) override { OnClick.bind(handlers); }

    TNamedEvent<TNotifyEvent> OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Runs after OnClick returned normally.
    virtual void afterClick() { }
};

#endif // TBUTTON_H
