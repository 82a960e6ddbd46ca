// SPDX-License-Identifier: MIT
#include "tedit.h"

#include "tdispatch.h"
#include "thandlertable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {
// Long enough to read a short sentence.
constexpr int NoticeMilliseconds = 4000;
// The notice keeps this far from the window's edges.
constexpr int NoticeMargin = 4;
} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            CallHandler([this] { OnChange(this); });
    });
    m_noticeTime.setSingleShot(true);
    connect(&m_noticeTime, &QTimer::timeout, this, [this] {
        if (m_notice)
            m_notice->hide();
    });
}

void TEdit::bindEvents(const THandlerTable &handlers)
{
    OnChange = handlers.notifyEvent(m_onChangeName);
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

TEdit::Insertion TEdit::insertionAskedBy(QEvent *event) const
{
    if (isReadOnly())
        return {};
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste))
            return { Insertion::Clipboard, {}, selectedText().size() };
        const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!key->text().isEmpty() && key->text().front().isPrint()
            && !(key->modifiers() & commands)) {
            return { Insertion::Given, key->text(), selectedText().size() };
        }
        return {};
    }
    case QEvent::InputMethod: {
        const auto *input = static_cast<QInputMethodEvent *>(event);
        if (input->commitString().isEmpty())
            return {};
        return { Insertion::Given, input->commitString(),
                 selectedText().size() + std::max(0, input->replacementLength()) };
    }
    case QEvent::MouseButtonRelease: {
        // A middle click pastes the primary selection where the desktop has one.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection())
            return { Insertion::Selection, {}, 0 };
        return {};
    }
    case QEvent::Drop: {
        const auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && drop->mimeData()->hasText())
            return { Insertion::Given, drop->mimeData()->text(), 0 };
        return {};
    }
    default:
        return {};
    }
}

bool TEdit::event(QEvent *event)
{
    const Insertion asked = insertionAskedBy(event);
    if (asked.source == Insertion::None)
        return QLineEdit::event(event);
    const qsizetype lengthBefore = text().size();
    const bool handled = QLineEdit::event(event);
    afterInsertion(asked, lengthBefore);
    return handled;
}

// Qt's own menu, so that its entries and their translations are Qt's; only a paste from
// it is watched for the limit.
void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt names its entries only by their (translated) text, shortcut after a tab.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != pasteText)
            continue;
        const Insertion asked{ Insertion::Clipboard, {}, selectedText().size() };
        const qsizetype lengthBefore = text().size();
        connect(action, &QAction::triggered, this,
                [this, asked, lengthBefore] { afterInsertion(asked, lengthBefore); });
    }
    menu->popup(event->globalPos());
}

void TEdit::afterInsertion(const Insertion &asked, qsizetype lengthBefore)
{
    // Qt keeps what fits, so a cut edit always leaves the field full.
    if (text().size() < maxLength())
        return;
    qsizetype askedLength = asked.text.size();
    if (asked.source == Insertion::Clipboard || asked.source == Insertion::Selection) {
        const auto mode = asked.source == Insertion::Clipboard ? QClipboard::Clipboard
                                                               : QClipboard::Selection;
        askedLength = QApplication::clipboard()->text(mode).size();
    }
    if (askedLength <= maxLength() - lengthBefore + asked.replaced)
        return;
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
