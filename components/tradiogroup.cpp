// SPDX-License-Identifier: MIT
#include "tradiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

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

// Items fill the columns top to bottom, each cell the same size, as many rows as the
// longest column needs.
void TRadioGroup::layoutButtons()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    if (buttons.isEmpty())
        return;
    const int count = static_cast<int>(buttons.size());
    const int rows = (count + m_columns - 1) / m_columns;
    // Inset like the frame's own margin, so the first indicator is not clipped.
    const int inset = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this) / 2;
    const QRect area = contentsRect().adjusted(inset, 0, -inset, 0);
    const int cellWidth = area.width() / m_columns;
    const int cellHeight = area.height() / rows;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        m_group->button(i)->setGeometry(area.x() + column * cellWidth, area.y() + row * cellHeight,
                                        cellWidth, cellHeight);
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
