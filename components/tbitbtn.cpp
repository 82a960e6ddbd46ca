// SPDX-License-Identifier: MIT
#include "tbitbtn.h"

#include <QStyle>

TBitBtn::TBitBtn(QWidget *parent)
    : TButton(parent)
{ }

void TBitBtn::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    if (kind == bkClose) {
        setCaption(QStringLiteral("&Close"));
        setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, this));
    }
}

void TBitBtn::afterClick()
{
    if (m_kind == bkClose)
        window()->close();
}
