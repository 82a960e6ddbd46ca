// SPDX-License-Identifier: MIT
#include "tupdown.h"

#include "tdispatch.h"
#include "tedit.h"
#include "texceptions.h"
#include "thandlertable.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton *makeArrow(QWidget *parent, Qt::ArrowType arrow, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(makeArrow(this, Qt::UpArrow, tr("Up")))
    , m_down(makeArrow(this, Qt::DownArrow, tr("Down")))
{
    setFocusPolicy(Qt::TabFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

std::optional<long long> TUpDown::parseWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const qsizetype firstDigit = (trimmed[0] == u'+' || trimmed[0] == u'-') ? 1 : 0;
    if (firstDigit == trimmed.size())
        return std::nullopt;
    for (qsizetype i = firstDigit; i < trimmed.size(); ++i) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const long long value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int TUpDown::position() const
{
    if (m_associate) {
        if (const auto typed = parseWholeNumber(m_associate->text()))
            return static_cast<int>(std::clamp<long long>(*typed, m_min, m_max));
    }
    return m_position;
}

void TUpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    showPosition();
}

void TUpDown::setMin(int min)
{
    m_min = min;
    m_max = std::max(m_max, m_min);
    setPosition(m_position);
}

void TUpDown::setMax(int max)
{
    m_max = max;
    m_min = std::min(m_min, m_max);
    setPosition(m_position);
}

void TUpDown::bindEvents(const THandlerTable &handlers)
{
    OnChanging = handlers.changingEvent(m_onChangingName);
}

void TUpDown::loaded()
{
    if (m_associateName.isEmpty())
        return;
    auto *edit = qobject_cast<TEdit *>(siblingNamed(this, m_associateName));
    if (!edit)
        throw EComponentError("The up-down's associate must be an edit field");
    m_associate = edit;
    // Assistive technology names the arrows after the field they step.
    if (accessibleName().isEmpty())
        setAccessibleName(edit->accessibleName());
    edit->installEventFilter(this);
    setGeometry(edit->x() + edit->width(), edit->y(), width(), edit->height());
    showPosition();
}

void TUpDown::step(int direction)
{
    // A typed number becomes the position here, before the handler reads it.
    m_position = position();
    bool allowChange = true;
    const bool handled = CallHandler([&] {
        if (OnChanging)
            OnChanging(this, allowChange);
    });
    if (!handled || !allowChange)
        return;
    setPosition(m_position + direction);
}

void TUpDown::showPosition()
{
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

bool TUpDown::handleArrowKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? +1 : -1);
        return true;
    }
    return false;
}

void TUpDown::keyPressEvent(QKeyEvent *event)
{
    if (!handleArrowKey(event))
        QWidget::keyPressEvent(event);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress
        && handleArrowKey(static_cast<QKeyEvent *>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent *event)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}
