// SPDX-License-Identifier: MIT
#ifndef TEDIT_H
#define TEDIT_H

#include "tcomponent.h"
#include "teditbuffer.h"
#include "tevents.h"

#include <QBasicTimer>
#include <QWidget>

#include <memory>

class QStyleOptionFrame;
class QTextLayout;

// A one-line edit field. OnChange follows every change the user makes (typing,
// deleting, cutting, pasting, undo and redo), never a change made by the program.
//
// It holds text of any length: only the stretch that can show is ever laid out, so
// painting, typing and moving the cursor cost the same for megabytes as for a word.
// Qt's own line edit lays out and shapes its whole text at every paint and keystroke,
// which freezes the window for seconds once a paste runs into megabytes.
class TEdit : public QWidget, public TComponent
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);
    ~TEdit() override;

    QString text() const { return m_buffer.text(); }
    void setText(const QString &text);
    void clear() { setText(QString()); }

    int cursorPosition() const { return m_buffer.cursor(); }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return m_buffer.hasSelection(); }
    QString selectedText() const { return m_buffer.selectedText(); }
    int selectionStart() const { return m_buffer.selectionStart(); }
    void setSelection(int start, int length);
    void selectAll();
    void home(bool mark);
    void end(bool mark);

    // The edits of the context menu, as the user makes them.
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void deleteSelection();
    void insert(const QString &text);
    void replace(int from, int to, const QString &text);

    // Index of the first character shown at the left edge.
    int firstVisible() const { return m_scroll; }
    QRect cursorRect() const;
    int positionAt(const QPoint &point) const;

    void setOnChange(const QString &handlerName) { m_onChangeName = handlerName; }
    void bindEvents(const THandlerTable &handlers) override;
    void loaded() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    TNotifyEvent OnChange;

signals:
    void textEdited();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool handleEditingKey(QKeyEvent *event);
    bool handleMovementKey(QKeyEvent *event);
    void deleteSelectionOr(int from, int to);
    void afterUserEdit(bool changed);
    void afterCursorMove();
    void ensureCursorVisible();
    void restartBlinking();
    void initPanel(QStyleOptionFrame *panel) const;
    QRect textArea() const;

    // The text from `from` as painted, long enough to run past the right edge.
    QString visibleSlice(int from) const;
    std::unique_ptr<QTextLayout> layoutOf(const QString &slice) const;
    qreal widthOf(int from, int to) const;
    // The first position from which everything up to `to` fits in the text area.
    int startShowing(int to) const;

    int previousCharacter(int position) const;
    int nextCharacter(int position) const;
    int previousWord(int position) const;
    int nextWord(int position) const;
    int startOfText(int position) const;
    int endOfText(int position) const;

    TEditBuffer m_buffer;
    int m_scroll = 0;
    bool m_cursorShown = true;
    bool m_selecting = false;
    QBasicTimer m_blink;
    QString m_onChangeName;
};

#endif // TEDIT_H
