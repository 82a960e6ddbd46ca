// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "ui_Unit1.h"

#include "marquee.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tedit.h"
#include "thandlertable.h"
#include "tlabel.h"
#include "tradiogroup.h"
#include "ttimer.h"
#include "tupdown.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
    , m_ui(std::make_unique<Ui::TForm1>())
{
    m_ui->setupUi(this);
    btnStartStop = m_ui->btnStartStop;
    BitBtn1 = m_ui->BitBtn1;
    lblMarquee = m_ui->lblMarquee;
    edText = m_ui->edText;
    Label2 = m_ui->Label2;
    UpDown1 = m_ui->UpDown1;
    edSpeed = m_ui->edSpeed;
    Label1 = m_ui->Label1;
    rgDirection = m_ui->rgDirection;

    // A timer is not a widget, so the designer file cannot hold it.
    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setOnTimer(QStringLiteral("Timer1Timer"));

    THandlerTable handlers;
    handlers.add(QStringLiteral("BitBtn1Click"), this, &TForm1::BitBtn1Click);
    handlers.add(QStringLiteral("edTextChange"), this, &TForm1::edTextChange);
    handlers.add(QStringLiteral("btnStartStopClick"), this, &TForm1::btnStartStopClick);
    handlers.add(QStringLiteral("Timer1Timer"), this, &TForm1::Timer1Timer);
    handlers.add(QStringLiteral("UpDown1Changing"), this, &TForm1::UpDown1Changing);
    handlers.add(QStringLiteral("FormCreate"), this, &TForm1::FormCreate);
    finishLoading(handlers);
}

TForm1::~TForm1() = default;

void TForm1::BitBtn1Click(QObject * /*Sender*/)
{
    Close();
}

void TForm1::edTextChange(QObject * /*Sender*/)
{
    lblMarquee->setCaption(edText->text().toStdString());
}

void TForm1::btnStartStopClick(QObject * /*Sender*/)
{
    Timer1->setEnabled(!Timer1->enabled());
}

void TForm1::Timer1Timer(QObject * /*Sender*/)
{
    lblMarquee->setCaption(MarqueeStep(lblMarquee->caption(), rgDirection->itemIndex()));
}

// The up-down asks before it moves, so the position read here is the one shown before
// this step: the interval always lags one step behind the number in the field.
void TForm1::UpDown1Changing(QObject * /*Sender*/, bool & /*AllowChange*/)
{
    Timer1->setInterval(MarqueeInterval(static_cast<std::int16_t>(UpDown1->position())));
}

void TForm1::FormCreate(QObject * /*Sender*/)
{
    edTextChange(this);
}
