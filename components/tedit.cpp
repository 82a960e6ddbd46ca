// SPDX-License-Identifier: MIT
#include "tedit.h"

#include "tdispatch.h"
#include "thandlertable.h"

#include <limits>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // QLineEdit cuts a paste at 32767 characters by default; keep all of it.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            CallHandler([this] { OnChange(this); });
    });
}

void TEdit::bindEvents(const THandlerTable &handlers)
{
    OnChange = handlers.notifyEvent(m_onChangeName);
}

// A field filled by its definition shows the beginning of its text, not the end.
void TEdit::loaded()
{
    setCursorPosition(0);
}
