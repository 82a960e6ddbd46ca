// SPDX-License-Identifier: MIT
#ifndef UNIT1_H
#define UNIT1_H

#include "tform.h"

#include <memory>

class TBitBtn;
class TButton;
class TEdit;
class TLabel;
class TRadioGroup;
class TTimer;
class TUpDown;

namespace Ui {
class TForm1;
}

// The marquee window. The strip's caption is the marquee text and the timer's state is
// the running state and speed: the form keeps no other state.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TTimer *Timer1 = nullptr;
    TButton *btnStartStop = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TLabel *lblMarquee = nullptr;
    TEdit *edText = nullptr;
    TLabel *Label2 = nullptr;
    TUpDown *UpDown1 = nullptr;
    TEdit *edSpeed = nullptr;
    TLabel *Label1 = nullptr;
    TRadioGroup *rgDirection = nullptr;

    void BitBtn1Click(QObject *Sender);
    void edTextChange(QObject *Sender);
    void btnStartStopClick(QObject *Sender);
    void Timer1Timer(QObject *Sender);
    void UpDown1Changing(QObject *Sender, bool &AllowChange);
    void FormCreate(QObject *Sender);

private:
    std::unique_ptr<Ui::TForm1> m_ui;
};

extern TForm1 *Form1;

#endif // UNIT1_H
