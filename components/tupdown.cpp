// SPDX-License-Identifier: MIT
#include "tupdown.h"

#include "taccessible.h"
#include "tedit.h"
#include "texceptions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace {

// How far Page Up and Page Down move, as in Qt's spin boxes.
constexpr int PageStep = 10;

// Reads and writes go through the control's own methods, so assistive technology gets the same
// typed-number handling, clamping and OnChanging veto as a key or a click.
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TUpDownAccessible(TUpDown *upDown)
        : QAccessibleWidget(upDown, QAccessible::SpinBox)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is a second base at its own address within the object. The cast to
        // it must come before the conversion to void pointer, or the caller would use the wrong
        // base.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return upDown()->position(); }
    // A value that does not convert to a number arrives as 0; one out of range is clamped in
    // setPosition.
    void setCurrentValue(const QVariant &value) override { upDown()->moveTo(value.toInt()); }
    QVariant maximumValue() const override { return upDown()->max(); }
    QVariant minimumValue() const override { return upDown()->min(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        // The names offered here must match those doAction compares with; the rest go to the base
        // class in both.
        return QStringList{ increaseAction(), decreaseAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == increaseAction())
            upDown()->step(+1);
        else if (name == decreaseAction())
            upDown()->step(-1);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TUpDown *upDown() const { return static_cast<TUpDown *>(widget()); }
};

QToolButton *makeArrow(QWidget *parent, Qt::ArrowType arrow, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A held arrow emits clicked again and again, and each one is a full step that raises
    // OnChanging.
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the field being
    // edited.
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

QAccessibleInterface *TUpDown::accessibleFactory(const QString &className, QObject *object)
{
    return accessibleFactoryFor<TUpDown, TUpDownAccessible>(className, object);
}

std::optional<long long> TUpDown::parseWholeNumber(const QString &text)
{
    // Qt's C-locale reading: white space around, an optional sign, decimal digits only.
    bool ok = false;
    // Read wider than int so that a number such as 3000000000 still parses and position() can
    // clamp it to the maximum. Empty text, "1.5" or a number too big for long long gives no value.
    const long long value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int TUpDown::position() const
{
    if (m_associate) {
        // Clamping comes before the narrowing, so the cast loses nothing. It needs m_min <= m_max,
        // which setMin and setMax keep.
        if (const auto typed = parseWholeNumber(m_associate->text()))
            return static_cast<int>(std::clamp<long long>(*typed, m_min, m_max));
    }
    return m_position;
}

void TUpDown::setPosition(int position)
{
    const int old = m_position;
    m_position = std::clamp(position, m_min, m_max);
    // Runs even when the position is unchanged, to replace field text that differs from it: with
    // 0..100 and 250 typed, a step up holds 100 and rewrites the field as 100.
    showPosition();
    if (m_position != old && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, m_position);
        QAccessible::updateAccessibility(&event);
    }
}

void TUpDown::setMin(int min)
{
    m_min = min;
    // A minimum above the maximum pushes the maximum up: 150 over 0..100 gives 150..150, and the
    // position follows.
    m_max = std::max(m_max, m_min);
    setPosition(m_position);
}

void TUpDown::setMax(int max)
{
    m_max = max;
    m_min = std::min(m_min, m_max);
    setPosition(m_position);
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
    // Puts the control against the field's right edge at the field's height, keeping its own
    // width; resizeEvent then lays out the arrows.
    setGeometry(edit->x() + edit->width(), edit->y(), width(), edit->height());
    showPosition();
}

void TUpDown::step(int direction)
{
    moveTo(position() + direction);
}

void TUpDown::moveTo(int target)
{
    // A typed number becomes the position here, before the handler reads it.
    m_position = position();
    // Starts true, so a handler that leaves it alone permits the move. On a refusal the field's
    // text stays as typed, while m_position already holds the number read from it.
    bool allowChange = true;
    if (!OnChanging.raise(this, allowChange) || !allowChange)
        return;
    setPosition(target);
}

void TUpDown::showPosition()
{
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

bool TUpDown::handleArrowKey(QKeyEvent *event)
{
    // Shared by keyPressEvent and eventFilter, so the arrow keys step from either focus.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? +1 : -1);
        return true;
    }
    return false;
}

bool TUpDown::handleJumpKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        // May overshoot: 95 asks for 105, and setPosition stops it at a maximum of 100.
        moveTo(position() + PageStep);
        return true;
    case Qt::Key_PageDown:
        moveTo(position() - PageStep);
        return true;
    case Qt::Key_Home:
        moveTo(m_min);
        return true;
    case Qt::Key_End:
        moveTo(m_max);
        return true;
    default:
        return false;
    }
}

// In the field, Home and End keep moving the cursor; on the arrows they go to the ends.
void TUpDown::keyPressEvent(QKeyEvent *event)
{
    if (!handleArrowKey(event) && !handleJumpKey(event))
        QWidget::keyPressEvent(event);
}

// The arrows take no focus of their own, so the frame goes around the whole control.
void TUpDown::focusInEvent(QFocusEvent *event)
{
    if (!m_focusFrame)
        m_focusFrame = new QFocusFrame(this);
    // Drawn in the colour the style marks focus with, not in the text colour.
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    m_focusFrame->setPalette(framePalette);
    m_focusFrame->setWidget(this);
    m_focusFrame->show();
    QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent *event)
{
    // Detaches the frame but keeps it for the next focusInEvent.
    if (m_focusFrame)
        m_focusFrame->setWidget(nullptr);
    QWidget::focusOutEvent(event);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a field going away still sends events, and it is no longer an edit
    // field to compare with then.
    if (event->type() == QEvent::KeyPress && watched == m_associate
        && handleArrowKey(static_cast<QKeyEvent *>(event))) {
        // Consumes the key, so the field itself does not act on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent *event)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11, with no gap.
    m_down->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}
