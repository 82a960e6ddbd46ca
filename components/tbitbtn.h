// SPDX-License-Identifier: MIT
#ifndef TBITBTN_H
#define TBITBTN_H

#include "tbutton.h"

enum TBitBtnKind { bkCustom, bkClose };

// A button with a picture. A kind other than bkCustom gives it a standard caption and
// picture, and bkClose also makes a click close the form the button sits on.
class TBitBtn : public TButton
{
    Q_OBJECT

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    void setKind(TBitBtnKind kind);

protected:
    void afterClick() override;
    void paintEvent(QPaintEvent *event) override;

private:
    TBitBtnKind m_kind = bkCustom;
};

#endif // TBITBTN_H
