// SPDX-License-Identifier: MIT
#ifndef TEDITBUFFER_H
#define TEDITBUFFER_H

#include <QString>

#include <vector>

// The text of a one-line edit field with its cursor, selection and undo history. Every
// operation costs what it changes, not the length of the text, so a field holding
// megabytes stays as quick to edit as one holding a word.
class TEditBuffer
{
public:
    const QString &text() const { return m_text; }
    // Replaces the whole text, as a program does: the history is dropped and the cursor
    // goes to the end.
    void setText(const QString &text);

    int cursor() const { return m_cursor; }
    int anchor() const { return m_anchor; }
    bool hasSelection() const { return m_cursor != m_anchor; }
    int selectionStart() const { return std::min(m_cursor, m_anchor); }
    int selectionEnd() const { return std::max(m_cursor, m_anchor); }
    QString selectedText() const;

    // Moves the cursor; with keepAnchor the selection stretches to it.
    void moveCursor(int position, bool keepAnchor);
    void selectAll();

    // The edits a user makes. Each returns whether the text changed. Typed characters
    // that follow each other are undone together.
    bool insert(const QString &text, bool typed = false);
    bool remove(int from, int to);
    bool removeSelection();
    bool undo();
    bool redo();
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // What the last edit, undo or redo did to the text.
    struct Change
    {
        int position = 0;
        QString removed;
        QString inserted;
    };
    const Change &lastChange() const { return m_lastChange; }

private:
    struct Edit
    {
        int position;
        QString removed;
        QString inserted;
        int cursorBefore;
        int anchorBefore;
        bool typed;
    };
    void apply(const Edit &edit);
    void record(Edit edit);

    QString m_text;
    Change m_lastChange;
    int m_cursor = 0;
    int m_anchor = 0;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
};

#endif // TEDITBUFFER_H
