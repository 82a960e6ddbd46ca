// SPDX-License-Identifier: MIT
#include "teditaccessible.h"

#include "tedit.h"

#include <QAccessibleWidget>
#include <QTextLayout>

namespace {

// Presents a TEdit to assistive technology as editable text. The factory makes one for a field,
// and Qt then reaches the text and editing interfaces through interface_cast. It keeps no state of
// its own: queries read the field and edits go through its replace(), with offsets counted in
// UTF-16 units.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit TEditAccessible(TEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    { }

    TEdit *edit() const { return static_cast<TEdit *>(widget()); }

    // Each base has its own address within the object, so the pointer must be cast to the
    // requested interface before it becomes void; returning plain this would give callers the
    // wrong table of functions.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            edit()->replace(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The field has one selection at most, index 0; another index, or no selection, reports 0
        // and 0. The end is exclusive: three characters selected from 2 give 2 and 5.
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // With a single selection to offer, adding one replaces the current one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        // Putting the cursor where it already is drops the selection and moves nothing.
        if (selectionIndex == 0)
            edit()->setCursorPosition(edit()->cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // Qt's line edit takes a length rather than an end: offsets 2 and 5 become start 2, length
        // 3.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Only the cursor's rectangle is known here; other offsets get an empty one.
        if (offset != edit()->cursorPosition())
            return {};
        const QRect local = edit()->cursorRect();
        // Clients work in screen coordinates, the field in its own; offsetAtPoint converts the
        // other way.
        return { edit()->mapToGlobal(local.topLeft()), local.size() };
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->positionAt(edit()->mapFromGlobal(point));
    }
    // The field scrolls to keep its cursor in view, so this moves the cursor and drops any
    // selection.
    void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
    // No formatting is reported: one run without attributes spans the whole text.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface: edits made this way are the user's.
    void deleteText(int startOffset, int endOffset) override
    {
        edit()->replace(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override
    {
        // An empty range at the offset, so nothing is overwritten.
        edit()->replace(offset, offset, text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->replace(startOffset, endOffset, text);
    }
};

// Qt asks with the class name of the object and then of its base classes, so a class derived from
// TEdit can match here too. Null leaves the object to other factories.
QAccessibleInterface *editAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit") && object && object->isWidgetType())
        return new TEditAccessible(static_cast<TEdit *>(object));
    return nullptr;
}

} // namespace

void installEditAccessibleFactory()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(editAccessibleFactory);
}
