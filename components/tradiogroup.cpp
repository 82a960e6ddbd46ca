// SPDX-License-Identifier: MIT
#include "tradiogroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace {
// The title stands on the frame's top line, this far in from the left edge, with this
// much of the line left out on each side of it.
constexpr int TitleIndent = 8;
constexpr int TitleGap = 2;
// An etched line: one dark and one light, as the styles draw a sunken box.
constexpr int FrameLineWidth = 1;
constexpr int FrameThickness = 2 * FrameLineWidth;
} // namespace

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
}

void TRadioGroup::setItems(const QStringList &items)
{
    const int chosen = itemIndex();
    qDeleteAll(m_group->buttons());
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], this);
        m_group->addButton(radio, i);
        radio->show();
    }
    setItemIndex(chosen);
    layoutButtons();
}

void TRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    layoutButtons();
}

int TRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *chosen = m_group->button(index)) {
        chosen->setChecked(true);
    } else if (QAbstractButton *current = m_group->checkedButton()) {
        // An exclusive group will not uncheck its last button by itself.
        m_group->setExclusive(false);
        current->setChecked(false);
        m_group->setExclusive(true);
    }
    updateTabStop();
}

QRadioButton *TRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    layoutButtons();
}

QRect TRadioGroup::titleRect() const
{
    if (title().isEmpty())
        return {};
    const QSize size = fontMetrics().size(Qt::TextShowMnemonic, title());
    return QStyle::visualRect(layoutDirection(), rect(),
                              QRect(QPoint(TitleIndent, 0), size).intersected(rect()));
}

// The frame's top line runs through the middle of the title, so the title takes only
// half its height from the room below.
QRect TRadioGroup::frameRect() const
{
    const int top = titleRect().height() / 2;
    return rect().adjusted(0, top, 0, 0);
}

QRect TRadioGroup::buttonArea() const
{
    const int line = FrameThickness;
    // Inset like the frame's own margin, so the first indicator keeps clear of the line.
    const int inset = line + style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this) / 2;
    const QRect frame = frameRect();
    const int top = std::max(titleRect().bottom() + 1, frame.top() + line);
    return QRect(QPoint(frame.left() + inset, top),
                 QPoint(frame.right() - inset, frame.bottom() - line));
}

// Items fill the columns top to bottom, each cell the same size, as many rows as the
// longest column needs. Placed by hand: a QGridLayout would hold each button to its size
// hint and give the group a minimum size of its own over the place the form defines.
void TRadioGroup::layoutButtons()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    if (buttons.isEmpty())
        return;
    const int count = static_cast<int>(buttons.size());
    const int rows = (count + m_columns - 1) / m_columns;
    const QRect area = buttonArea();
    const int cellWidth = area.width() / m_columns;
    const int cellHeight = area.height() / rows;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        const QRect cell(area.x() + column * cellWidth, area.y() + row * cellHeight, cellWidth,
                         cellHeight);
        m_group->button(i)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), cell));
    }
}

// Drawn here rather than by the style's group box, which puts the title above the frame
// and leaves a place this low too little room for the buttons (a style may even move the
// frame down itself when the group has a title): a sunken box as the styles draw one,
// with the title on its top line.
void TRadioGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Qt's painter takes the application's direction, which would move the title within
    // its place in a right-to-left language.
    painter.setLayoutDirection(layoutDirection());
    const QRect title = titleRect();
    painter.save();
    if (!title.isEmpty())
        painter.setClipRegion(QRegion(rect()) - title.adjusted(-TitleGap, 0, TitleGap, 0));
    // The frame is drawn in device pixels, each line a whole number of them rounded
    // down: the style rounds a line up, which at a fractional scale such as 1.5 makes
    // the etched box look doubled. At scale 1 this draws what the style draws.
    const qreal ratio = devicePixelRatioF();
    const int line = std::max(1, static_cast<int>(FrameLineWidth * ratio));
    const QRect logical = frameRect();
    auto device = [ratio](int at) { return qRound(at * ratio); };
    const QRect box(QPoint(device(logical.left()), device(logical.top())),
                    QPoint(device(logical.right() + 1) - 1, device(logical.bottom() + 1) - 1));
    painter.scale(1 / ratio, 1 / ratio);
    const int x = box.x();
    const int y = box.y();
    const int w = box.width();
    const int h = box.height();
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // A sunken box: a dark outline short of the bottom and right edges, a light one
    // inside it at the top and left and outside it at the bottom and right.
    painter.fillRect(x, y, w - line, line, dark);
    painter.fillRect(x, y, line, h - line, dark);
    painter.fillRect(x + w - 2 * line, y, line, h - line, dark);
    painter.fillRect(x, y + h - 2 * line, w - line, line, dark);
    painter.fillRect(x, y + h - line, w, line, light);
    painter.fillRect(x + w - line, y, line, h - line, light);
    painter.fillRect(x + line, y + line, w - 3 * line, line, light);
    painter.fillRect(x + line, y + 2 * line, line, h - 4 * line, light);
    painter.restore();
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
        flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, title, flags, palette(), isEnabled(), this->title(),
                          QPalette::WindowText);
}

void TRadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        layoutButtons();
        break;
    default:
        break;
    }
}

// Only the chosen button, or the first when none is chosen, takes the Tab key's focus.
void TRadioGroup::updateTabStop()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    QAbstractButton *stop = m_group->checkedButton();
    if (!stop && !buttons.isEmpty())
        stop = m_group->button(0);
    for (QAbstractButton *button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}
