// SPDX-License-Identifier: MIT
#include "tedit.h"

#include "tnotice.h"

#include <QAccessible>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {
// Long enough to read a short sentence.
constexpr int NoticeMilliseconds = 4000;

// Characters removed and inserted that Qt's history may hold, some 2 MiB of it: two
// pastes that replace a full field, or many more short edits.
constexpr qsizetype HistoryBudget = 4 * qsizetype(32768);
// An edit this large past the budget trims the history to itself; smaller ones (typing)
// may go on past it this far first, so that typing after a paste leaves the paste undoable.
constexpr qsizetype LargeEdit = 4096;
constexpr qsizetype TypingAllowance = 32768;

// Where an edit replaced part of a text, and with how much: the selection, where the edit
// replaced it (typing, pasting or dropping over it), else the part that differs.
struct Replacement
{
    int start = 0;
    int removed = 0;
    int inserted = 0;
    // What Qt's history holds for it: an entry per character, and one to restore the
    // selection and one to separate it from the step before.
    qsizetype cost() const { return qsizetype(removed) + inserted + 2; }
};

Replacement replacementOf(const QString &before, int selectionStart, int selectionLength,
                          const QString &after)
{
    const QStringView was(before);
    const QStringView now(after);
    if (selectionLength > 0) {
        const int end = selectionStart + selectionLength;
        const int inserted = int(now.size() - (was.size() - selectionLength));
        if (inserted >= 0 && now.left(selectionStart) == was.left(selectionStart)
            && now.mid(selectionStart + inserted) == was.mid(end)) {
            return { selectionStart, selectionLength, inserted };
        }
    }
    const int most = int(std::min(was.size(), now.size()));
    int prefix = 0;
    while (prefix < most && was[prefix] == now[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < most - prefix && was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    return { prefix, int(was.size()) - prefix - suffix, int(now.size()) - prefix - suffix };
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_noticeTime(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        edited();
        OnChange.raise(this);
    });
    // Every change reaches here after textEdited, so the edit's start is still known there.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &now) {
        m_shown.text = now;
        // Set anew by the program (QLineEdit::setText): Qt's history is gone.
        if (!isUndoAvailable() && !isRedoAvailable()) {
            m_historyCost = 0;
            m_trimFrom.reset();
        }
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        m_shown.selectionStart = selectionStart();
        m_shown.selectionLength = selectionLength();
    });
    connect(this, &QLineEdit::inputRejected, this, &TEdit::insertRejected);
    m_noticeTime.setObjectName(QStringLiteral("cutNoticeTime"));
    m_noticeTime.setSingleShot(true);
    connect(&m_noticeTime, &QTimer::timeout, this, [this] {
        if (m_notice)
            m_notice->hide();
    });
}

// A field filled by its definition shows the beginning of its text, not the end.
void TEdit::loaded()
{
    setCursorPosition(0);
}

QString TEdit::cutNotice() const
{
    return tr("The text was cut to %1 characters.").arg(maxLength());
}

// Qt says when an insert did not fit, whatever it came from (keys, input method, paste,
// middle click, drop, its own menu), but says it halfway through the insert. The cut is
// finished once Qt is done with the edit: one notice per edit, however often it spoke.
void TEdit::insertRejected()
{
    if (m_cutPending)
        return;
    m_cutPending = true;
    QMetaObject::invokeMethod(this, &TEdit::finishCut, Qt::QueuedConnection);
}

void TEdit::finishCut()
{
    m_cutPending = false;
    // Qt cuts between UTF-16 units: never leave half a character at the cut.
    const int cursor = cursorPosition();
    const QString now = text();
    if (cursor > 0 && now.at(cursor - 1).isHighSurrogate()
        && (cursor == now.size() || !now.at(cursor).isLowSurrogate())) {
        backspace();
    }
    showCutNotice();
    emit editCut();
}

void TEdit::showCutNotice()
{
    if (!m_notice) {
        m_notice = new TNotice(window());
        m_notice->setObjectName(QStringLiteral("cutNotice"));
    }
    m_notice->showAbout(this, cutNotice());
    m_noticeTime.start(NoticeMilliseconds);
}

TNotice *TEdit::notice() const
{
    return m_notice;
}

TEdit::Shown TEdit::shown() const
{
    return { text(), selectionStart(), selectionLength() };
}

void TEdit::edited()
{
    // Undo and redo move within Qt's history and add nothing to it; an edit ends what could
    // be redone. A trim put off (a screen reader in the field) would keep a state that undo
    // may have gone back past: the next large edit asks for it anew.
    if (isRedoAvailable()) {
        m_trimFrom.reset();
        return;
    }
    const Replacement edit
            = replacementOf(m_shown.text, m_shown.selectionStart, m_shown.selectionLength, text());
    m_historyCost += edit.cost();
    if (m_historyCost > HistoryBudget
        && (edit.cost() >= LargeEdit || m_historyCost > HistoryBudget + TypingAllowance)) {
        m_trimFrom = m_shown;
    }
    trimHistoryWhenQuiet();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Once the focus is elsewhere, and assistive technology has been told so.
    if (m_trimFrom)
        QMetaObject::invokeMethod(this, &TEdit::trimHistoryWhenQuiet, Qt::QueuedConnection);
}

// Qt tells assistive technology of every text it sets, and a screen reader reads a text
// set in the field it is in aloud, whole; in a field it is not in, it says nothing of it.
// Until then the history grows as Qt's own does.
void TEdit::trimHistoryWhenQuiet()
{
    if (!m_trimFrom || (QAccessible::isActive() && hasFocus()))
        return;
    keepHistoryFrom(*std::exchange(m_trimFrom, std::nullopt));
}

// Qt's line edit lets its history go only with its whole text
// (QWidgetLineControl::internalSetText), so the text goes back to `start` and the way from
// there to what the field shows is made again as one edit of Qt's own: undo takes the field
// back to `start`, with its selection, as it would have.
void TEdit::keepHistoryFrom(const Shown &start)
{
    const Shown now = shown();
    const int cursor = cursorPosition();
    const Replacement step
            = replacementOf(start.text, start.selectionStart, start.selectionLength, now.text);
    {
        const QSignalBlocker unchanged(this);
        setText(start.text);
        if (start.text != now.text) {
            if (step.removed > 0)
                setSelection(step.start, step.removed);
            else
                setCursorPosition(step.start);
            insert(now.text.mid(step.start, step.inserted));
        }
        if (now.selectionLength > 0 && cursor == now.selectionStart)
            setSelection(now.selectionStart + now.selectionLength, -now.selectionLength);
        else if (now.selectionLength > 0)
            setSelection(now.selectionStart, now.selectionLength);
        else
            setCursorPosition(cursor);
    }
    m_shown = now;
    m_historyCost = start.text != now.text ? step.cost() : 0;
}
