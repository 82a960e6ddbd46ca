// SPDX-License-Identifier: MIT
#include "tedit.h"

#include <QLabel>

#include <algorithm>

namespace {
// Long enough to read a short sentence.
constexpr int NoticeMilliseconds = 4000;
// The notice keeps this far from the window's edges.
constexpr int NoticeMargin = 4;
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
    QWidget *host = window();
    if (!m_notice) {
        m_notice = new QLabel(host);
        m_notice->setObjectName(QStringLiteral("cutNotice"));
        m_notice->setBackgroundRole(QPalette::ToolTipBase);
        m_notice->setForegroundRole(QPalette::ToolTipText);
        m_notice->setAutoFillBackground(true);
        m_notice->setFrameShape(QFrame::Box);
        m_notice->setMargin(2);
        // Clicks go to the controls beneath, as if the notice were not there.
        m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_notice->setText(cutNotice());
    // One line where it fits; wrapped within the window where it does not.
    const int room = host->width() - 2 * NoticeMargin;
    m_notice->setWordWrap(false);
    const bool fits = m_notice->sizeHint().width() <= room;
    m_notice->setWordWrap(!fits);
    const int width = fits ? m_notice->sizeHint().width() : room;
    m_notice->resize(width, fits ? m_notice->sizeHint().height() : m_notice->heightForWidth(width));
    const QPoint below = mapTo(host, QPoint(0, height()));
    m_notice->move(std::clamp(below.x(), NoticeMargin, host->width() - width - NoticeMargin),
                   below.y());
    m_notice->show();
    m_notice->raise();
    m_noticeTime.start(NoticeMilliseconds);
}
