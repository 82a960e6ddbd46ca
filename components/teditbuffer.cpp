// SPDX-License-Identifier: MIT
#include "teditbuffer.h"

#include <algorithm>

namespace {
// Enough to undo a long session of editing without keeping every paste forever.
constexpr std::size_t MaxUndoSteps = 100;
} // namespace

void TEditBuffer::setText(const QString &text)
{
    m_text = text;
    m_cursor = m_anchor = static_cast<int>(m_text.size());
    // Recorded steps hold positions in the old text and would corrupt the new one.
    m_undo.clear();
    m_redo.clear();
}

QString TEditBuffer::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TEditBuffer::moveCursor(int position, bool keepAnchor)
{
    m_cursor = std::clamp(position, 0, static_cast<int>(m_text.size()));
    if (!keepAnchor)
        m_anchor = m_cursor;
}

void TEditBuffer::selectAll()
{
    m_anchor = 0;
    m_cursor = static_cast<int>(m_text.size());
}

// Replaces the selection, if there is one; empty text then just deletes it. With neither text nor
// selection nothing is recorded.
bool TEditBuffer::insert(const QString &text, bool typed)
{
    if (text.isEmpty() && !hasSelection())
        return false;
    // Built before apply(), which overwrites the cursor and anchor that undo must restore.
    Edit edit{ selectionStart(), selectedText(), text, m_cursor, m_anchor, typed };
    apply(edit);
    record(std::move(edit));
    return true;
}

bool TEditBuffer::remove(int from, int to)
{
    from = std::clamp(from, 0, static_cast<int>(m_text.size()));
    // Clamped from below by from, so a reversed range is empty: in five characters, 3 to 99
    // removes the last two and 4 to 2 nothing.
    to = std::clamp(to, from, static_cast<int>(m_text.size()));
    if (from == to)
        return false;
    Edit edit{ from, m_text.mid(from, to - from), QString(), m_cursor, m_anchor, false };
    apply(edit);
    record(std::move(edit));
    return true;
}

bool TEditBuffer::removeSelection()
{
    return hasSelection() && remove(selectionStart(), selectionEnd());
}

bool TEditBuffer::undo()
{
    if (m_undo.empty())
        return false;
    const Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    // The reverse of apply(): what was inserted gives way to what was removed, and the earlier
    // selection returns.
    m_text.replace(edit.position, edit.inserted.size(), edit.removed);
    m_lastChange = { edit.position, edit.inserted, edit.removed };
    m_cursor = edit.cursorBefore;
    m_anchor = edit.anchorBefore;
    m_redo.push_back(edit);
    return true;
}

bool TEditBuffer::redo()
{
    if (m_redo.empty())
        return false;
    Edit edit = std::move(m_redo.back());
    m_redo.pop_back();
    apply(edit);
    // Pushed directly, since record() would clear the remaining redo steps and might merge this
    // one.
    m_undo.push_back(std::move(edit));
    return true;
}

void TEditBuffer::apply(const Edit &edit)
{
    m_text.replace(edit.position, edit.removed.size(), edit.inserted);
    m_lastChange = { edit.position, edit.removed, edit.inserted };
    m_cursor = m_anchor = edit.position + static_cast<int>(edit.inserted.size());
}

// Takes an edit already applied. A new edit makes the undone ones unreachable, as their positions
// no longer fit the text.
void TEditBuffer::record(Edit edit)
{
    m_redo.clear();
    if (!m_undo.empty()) {
        Edit &last = m_undo.back();
        // "b" typed at 5 after "a" at 4 joins it, as 4 + 1 is 5. The step keeps the first cursor
        // position, so one undo removes "ab". Typing over a selection starts a new step.
        const bool continuesTyping = edit.typed && last.typed && edit.removed.isEmpty()
                && edit.position == last.position + last.inserted.size();
        if (continuesTyping) {
            last.inserted += edit.inserted;
            return;
        }
    }
    m_undo.push_back(std::move(edit));
    // The oldest step goes first.
    if (m_undo.size() > MaxUndoSteps)
        m_undo.erase(m_undo.begin());
}
