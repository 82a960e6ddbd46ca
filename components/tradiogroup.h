// SPDX-License-Identifier: MIT
#ifndef TRADIOGROUP_H
#define TRADIOGROUP_H

#include "tcomponent.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons laid out in columns, its title on the frame's line. ItemIndex is
// the index of the chosen item, -1 for none. The group is a single stop in the Tab order; the arrow
// keys move the choice within it.
class TRadioGroup : public QGroupBox, public TComponent
{
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    void setCaption(const QString &caption)
    {
        setTitle(caption);
        layoutButtons();
    }

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);

    int columns() const { return m_columns; }
    void setColumns(int columns);

    int itemIndex() const;
    void setItemIndex(int index);

    QRadioButton *button(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect titleRect() const;
    QRect frameRect() const;
    // Where the buttons go: inside the frame, below the title.
    QRect buttonArea() const;
    void layoutButtons();
    void updateTabStop();

    QButtonGroup *m_group;
    QStringList m_items;
    int m_columns = 1;
};

#endif // TRADIOGROUP_H
