// SPDX-License-Identifier: MIT
#include "tedit.h"

#include "tnotice.h"

namespace {
// Long enough to read a short sentence.
constexpr int NoticeMilliseconds = 4000;
} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_noticeTime(this)
{
    connect(this, &QLineEdit::textEdited, this, [this] { OnChange.raise(this); });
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
