// SPDX-License-Identifier: MIT
#include "tedit.h"

#include "tdispatch.h"
#include "teditaccessible.h"
#include "thandlertable.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

// Qt's line edit keeps this much room between its frame and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// How far around a position the cursor looks for the next character or word.
constexpr int CharacterReach = 32;
constexpr int WordReach = 256;
// What the input method is shown of the text around the cursor.
constexpr qsizetype SurroundingReach = qsizetype(2) * WordReach;

// A one-line field shows line breaks and control characters as spaces, like Qt's own.
QString displayed(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

bool isTypedText(const QString &text)
{
    return !text.isEmpty() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
}

// Boundaries of one kind near a position, looked for in a stretch of the text around it
// so that the cost does not grow with the text.
int boundaryNear(const QString &text, int position, int reach,
                 QTextBoundaryFinder::BoundaryType type, bool forward)
{
    const int from = std::max(0, position - reach);
    const int to = std::min(static_cast<int>(text.size()), position + reach);
    const QString stretch = text.mid(from, to - from);
    QTextBoundaryFinder finder(type, stretch);
    finder.setPosition(position - from);
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (found < 0)
        return forward ? to : from;
    return from + static_cast<int>(found);
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QWidget(parent)
{
    installEditAccessibleFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &TEdit::textEdited, this, [this] {
        if (OnChange)
            CallHandler([this] { OnChange(this); });
    });
}

TEdit::~TEdit() = default;

void TEdit::bindEvents(const THandlerTable &handlers)
{
    OnChange = handlers.notifyEvent(m_onChangeName);
}

// A field filled by its definition shows the beginning of its text, not the end.
void TEdit::loaded()
{
    setCursorPosition(0);
}

void TEdit::setText(const QString &text)
{
    m_buffer.setText(text);
    m_scroll = 0;
    ensureCursorVisible();
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, text);
        QAccessible::updateAccessibility(&event);
    }
}

void TEdit::setCursorPosition(int position)
{
    m_buffer.moveCursor(position, false);
    afterCursorMove();
}

void TEdit::setSelection(int start, int length)
{
    m_buffer.moveCursor(start, false);
    m_buffer.moveCursor(start + length, true);
    afterCursorMove();
}

void TEdit::selectAll()
{
    m_buffer.selectAll();
    afterCursorMove();
}

void TEdit::home(bool mark)
{
    m_buffer.moveCursor(0, mark);
    afterCursorMove();
}

void TEdit::end(bool mark)
{
    m_buffer.moveCursor(static_cast<int>(m_buffer.text().size()), mark);
    afterCursorMove();
}

void TEdit::undo()
{
    afterUserEdit(m_buffer.undo());
}

void TEdit::redo()
{
    afterUserEdit(m_buffer.redo());
}

void TEdit::cut()
{
    if (!m_buffer.hasSelection())
        return;
    copy();
    afterUserEdit(m_buffer.removeSelection());
}

void TEdit::copy() const
{
    if (m_buffer.hasSelection())
        QGuiApplication::clipboard()->setText(m_buffer.selectedText());
}

void TEdit::paste()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty() || m_buffer.hasSelection())
        afterUserEdit(m_buffer.insert(pasted));
}

void TEdit::deleteSelection()
{
    afterUserEdit(m_buffer.removeSelection());
}

void TEdit::insert(const QString &text)
{
    afterUserEdit(m_buffer.insert(text));
}

void TEdit::replace(int from, int to, const QString &text)
{
    m_buffer.moveCursor(from, false);
    m_buffer.moveCursor(to, true);
    afterUserEdit(m_buffer.insert(text));
}

void TEdit::afterUserEdit(bool changed)
{
    afterCursorMove();
    if (!changed)
        return;
    if (QAccessible::isActive()) {
        const TEditBuffer::Change &change = m_buffer.lastChange();
        if (!change.removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, change.position, change.removed);
            QAccessible::updateAccessibility(&event);
        }
        if (!change.inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, change.position, change.inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    emit textEdited();
}

void TEdit::afterCursorMove()
{
    ensureCursorVisible();
    restartBlinking();
    update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, m_buffer.cursor());
        QAccessible::updateAccessibility(&event);
    }
}

void TEdit::restartBlinking()
{
    m_cursorShown = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime > 1)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
}

void TEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_cursorShown = !m_cursorShown;
        update(cursorRect().adjusted(-1, 0, 1, 0));
        return;
    }
    QWidget::timerEvent(event);
}

void TEdit::initPanel(QStyleOptionFrame *panel) const
{
    panel->initFrom(this);
    panel->rect = rect();
    panel->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, panel, this);
    panel->midLineWidth = 0;
    panel->state |= QStyle::State_Sunken;
    panel->features = QStyleOptionFrame::None;
}

QRect TEdit::textArea() const
{
    QStyleOptionFrame panel;
    initPanel(&panel);
    return style()
            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
            .adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

QString TEdit::visibleSlice(int from) const
{
    const QString &text = m_buffer.text();
    const int wanted = textArea().width() + 4 * fontMetrics().height();
    int length = std::max(64, textArea().width());
    while (from + length < text.size()) {
        if (widthOf(from, from + length) > wanted)
            break;
        length *= 2;
    }
    return displayed(text.mid(from, length));
}

std::unique_ptr<QTextLayout> TEdit::layoutOf(const QString &slice) const
{
    auto layout = std::make_unique<QTextLayout>(slice, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1.0e7);
    layout->endLayout();
    return layout;
}

qreal TEdit::widthOf(int from, int to) const
{
    const std::unique_ptr<QTextLayout> layout
            = layoutOf(displayed(m_buffer.text().mid(from, to - from)));
    return layout->lineAt(0).naturalTextWidth();
}

int TEdit::startShowing(int to) const
{
    const int room = textArea().width() - 1;
    int length = 64;
    while (true) {
        const int from = std::max(0, to - length);
        const std::unique_ptr<QTextLayout> layout
                = layoutOf(displayed(m_buffer.text().mid(from, to - from)));
        const QTextLine line = layout->lineAt(0);
        const qreal width = line.naturalTextWidth();
        if (width <= room) {
            if (from == 0)
                return 0;
            length *= 2;
            continue;
        }
        // Drop characters from the left until the rest fits.
        const qreal cutAt = width - room;
        int index = line.xToCursor(cutAt, QTextLine::CursorBetweenCharacters);
        while (index < to - from && line.cursorToX(index) < cutAt)
            ++index;
        return from + index;
    }
}

void TEdit::ensureCursorVisible()
{
    const int cursor = m_buffer.cursor();
    const int textEnd = static_cast<int>(m_buffer.text().size());
    const int room = textArea().width() - 1;
    m_scroll = std::min(m_scroll, textEnd);
    if (cursor < m_scroll) {
        m_scroll = cursor;
    } else if (cursor - m_scroll > 4 * room || widthOf(m_scroll, cursor) > room) {
        m_scroll = startShowing(cursor);
    } else if (m_scroll > 0) {
        // After a deletion, pull the text back so that no room is wasted at the right.
        m_scroll = std::min(m_scroll, startShowing(textEnd));
    }
    // Never start the view inside a character.
    if (m_scroll > 0 && m_scroll < textEnd) {
        const int start = boundaryNear(m_buffer.text(), m_scroll + 1, CharacterReach,
                                       QTextBoundaryFinder::Grapheme, false);
        m_scroll = std::min(m_scroll, start);
    }
}

QRect TEdit::cursorRect() const
{
    const QRect area = textArea();
    const int cursor = m_buffer.cursor();
    if (cursor < m_scroll)
        return {};
    const std::unique_ptr<QTextLayout> layout = layoutOf(visibleSlice(m_scroll));
    const QTextLine line = layout->lineAt(0);
    const int index = std::min(cursor - m_scroll, static_cast<int>(layout->text().size()));
    const int x = area.left() + qRound(line.cursorToX(index));
    const int top = area.top() + (area.height() - qRound(line.height())) / 2;
    return { x, top, 1, qRound(line.height()) };
}

int TEdit::positionAt(const QPoint &point) const
{
    const std::unique_ptr<QTextLayout> layout = layoutOf(visibleSlice(m_scroll));
    const int index = layout->lineAt(0).xToCursor(point.x() - textArea().left());
    return std::min(m_scroll + index, static_cast<int>(m_buffer.text().size()));
}

void TEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initPanel(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    painter.setClipRect(area);
    const std::unique_ptr<QTextLayout> layout = layoutOf(visibleSlice(m_scroll));
    const QTextLine line = layout->lineAt(0);
    const QPointF origin(area.left(), area.top() + (area.height() - line.height()) / 2);

    QList<QTextLayout::FormatRange> selections;
    const int shownLength = static_cast<int>(layout->text().size());
    const int selectionFrom = std::max(m_buffer.selectionStart() - m_scroll, 0);
    const int selectionTo = std::min(m_buffer.selectionEnd() - m_scroll, shownLength);
    if (m_buffer.hasSelection() && selectionTo > selectionFrom) {
        QTextLayout::FormatRange selection;
        selection.start = selectionFrom;
        selection.length = selectionTo - selectionFrom;
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append(selection);
    }
    painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    layout->draw(&painter, origin, selections, area);

    const int cursor = m_buffer.cursor() - m_scroll;
    if (hasFocus() && m_cursorShown && cursor >= 0 && cursor <= shownLength)
        layout->drawCursor(&painter, origin, cursor, 1);
}

int TEdit::previousCharacter(int position) const
{
    return boundaryNear(m_buffer.text(), position, CharacterReach, QTextBoundaryFinder::Grapheme,
                        false);
}

int TEdit::nextCharacter(int position) const
{
    return boundaryNear(m_buffer.text(), position, CharacterReach, QTextBoundaryFinder::Grapheme,
                        true);
}

int TEdit::previousWord(int position) const
{
    const QString &text = m_buffer.text();
    const int from = std::max(0, position - WordReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.mid(from, position - from));
    finder.toEnd();
    while (finder.toPreviousBoundary() > 0) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return from + static_cast<int>(finder.position());
    }
    return from;
}

int TEdit::nextWord(int position) const
{
    const QString &text = m_buffer.text();
    const int to = std::min(static_cast<int>(text.size()), position + WordReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.mid(position, to - position));
    while (finder.toNextBoundary() >= 0 && finder.position() < to - position) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return position + static_cast<int>(finder.position());
    }
    return to;
}

int TEdit::startOfText(int) const
{
    return 0;
}

int TEdit::endOfText(int) const
{
    return static_cast<int>(m_buffer.text().size());
}

bool TEdit::handleMovementKey(QKeyEvent *event)
{
    struct Movement
    {
        QKeySequence::StandardKey key;
        int (TEdit::*target)(int) const;
        bool mark;
    };
    static constexpr Movement movements[] = {
        { QKeySequence::MoveToPreviousChar, &TEdit::previousCharacter, false },
        { QKeySequence::MoveToNextChar, &TEdit::nextCharacter, false },
        { QKeySequence::SelectPreviousChar, &TEdit::previousCharacter, true },
        { QKeySequence::SelectNextChar, &TEdit::nextCharacter, true },
        { QKeySequence::MoveToPreviousWord, &TEdit::previousWord, false },
        { QKeySequence::MoveToNextWord, &TEdit::nextWord, false },
        { QKeySequence::SelectPreviousWord, &TEdit::previousWord, true },
        { QKeySequence::SelectNextWord, &TEdit::nextWord, true },
        { QKeySequence::MoveToStartOfLine, &TEdit::startOfText, false },
        { QKeySequence::MoveToStartOfDocument, &TEdit::startOfText, false },
        { QKeySequence::MoveToEndOfLine, &TEdit::endOfText, false },
        { QKeySequence::MoveToEndOfDocument, &TEdit::endOfText, false },
        { QKeySequence::SelectStartOfLine, &TEdit::startOfText, true },
        { QKeySequence::SelectStartOfDocument, &TEdit::startOfText, true },
        { QKeySequence::SelectEndOfLine, &TEdit::endOfText, true },
        { QKeySequence::SelectEndOfDocument, &TEdit::endOfText, true },
    };
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    for (const Movement &movement : movements) {
        if (!event->matches(movement.key))
            continue;
        int target = (this->*movement.target)(m_buffer.cursor());
        // A plain Left or Right with a selection lands on the selection's edge.
        if (m_buffer.hasSelection() && movement.key == QKeySequence::MoveToPreviousChar)
            target = m_buffer.selectionStart();
        else if (m_buffer.hasSelection() && movement.key == QKeySequence::MoveToNextChar)
            target = m_buffer.selectionEnd();
        m_buffer.moveCursor(target, movement.mark);
        afterCursorMove();
        return true;
    }
    return false;
}

// Delete and Backspace take the selection when there is one, else the given stretch.
void TEdit::deleteSelectionOr(int from, int to)
{
    afterUserEdit(m_buffer.hasSelection() ? m_buffer.removeSelection() : m_buffer.remove(from, to));
}

bool TEdit::handleEditingKey(QKeyEvent *event)
{
    const int cursor = m_buffer.cursor();
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteSelectionOr(previousWord(cursor), cursor);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteSelectionOr(cursor, nextWord(cursor));
    } else if (event->matches(QKeySequence::Delete)) {
        deleteSelectionOr(cursor, nextCharacter(cursor));
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        // Backspace takes back the last code point typed, so an accent can be retyped
        // without retyping its letter.
        const int previous = cursor > 1 && m_buffer.text()[cursor - 1].isLowSurrogate()
                        && m_buffer.text()[cursor - 2].isHighSurrogate()
                ? cursor - 2
                : cursor - 1;
        deleteSelectionOr(previous, cursor);
    } else if (isTypedText(event->text())
               && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        afterUserEdit(m_buffer.insert(event->text(), true));
    } else {
        return false;
    }
    return true;
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (handleMovementKey(event) || handleEditingKey(event))
        event->accept();
    else
        event->ignore();
}

// Editing keys belong to the field while it has the focus, before any shortcut.
bool TEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool editing = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
                || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy)
                || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll)
                || key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace
                || key->key() == Qt::Key_Home || key->key() == Qt::Key_End
                || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right
                || (isTypedText(key->text())
                    && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (editing) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_buffer.moveCursor(positionAt(event->position().toPoint()),
                            event->modifiers() & Qt::ShiftModifier);
        m_selecting = true;
        afterCursorMove();
    } else if (event->button() == Qt::MiddleButton
               && QGuiApplication::clipboard()->supportsSelection()) {
        m_buffer.moveCursor(positionAt(event->position().toPoint()), false);
        afterUserEdit(m_buffer.insert(QGuiApplication::clipboard()->text(QClipboard::Selection)));
    } else {
        QWidget::mousePressEvent(event);
    }
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    int target = positionAt(point);
    // Past either edge the view runs on, a character per move.
    if (point.x() < textArea().left())
        target = previousCharacter(m_scroll);
    else if (point.x() > textArea().right())
        target = nextCharacter(target);
    m_buffer.moveCursor(target, true);
    afterCursorMove();
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_selecting) {
        m_selecting = false;
        if (m_buffer.hasSelection() && QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(m_buffer.selectedText(), QClipboard::Selection);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    const int position = positionAt(event->position().toPoint());
    const QString &text = m_buffer.text();
    const int start = boundaryNear(text, std::min(position + 1, static_cast<int>(text.size())),
                                   WordReach, QTextBoundaryFinder::Word, false);
    const int end = boundaryNear(text, position, WordReach, QTextBoundaryFinder::Word, true);
    m_buffer.moveCursor(start, false);
    m_buffer.moveCursor(end, true);
    afterCursorMove();
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const bool selection = m_buffer.hasSelection();
    menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &TEdit::undo)
            ->setEnabled(m_buffer.canUndo());
    menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &TEdit::redo)
            ->setEnabled(m_buffer.canRedo());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &TEdit::cut)->setEnabled(selection);
    menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &TEdit::copy)->setEnabled(selection);
    menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &TEdit::paste)
            ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(tr("Delete"), this, &TEdit::deleteSelection)->setEnabled(selection);
    menu.addSeparator();
    menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &TEdit::selectAll)
            ->setEnabled(!m_buffer.text().isEmpty());
    menu.exec(event->globalPos());
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    // Tabbing into a field selects its text, ready to be typed over.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason) {
        m_buffer.selectAll();
    }
    afterCursorMove();
    QWidget::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    m_blink.stop();
    update();
    QWidget::focusOutEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    bool changed = false;
    if (event->replacementLength() > 0) {
        const int from = m_buffer.cursor() + event->replacementStart();
        changed = m_buffer.remove(from, from + event->replacementLength());
    }
    if (!event->commitString().isEmpty())
        changed = m_buffer.insert(event->commitString(), true) || changed;
    afterUserEdit(changed);
    event->accept();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int around = std::max(0, m_buffer.cursor() - WordReach);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return m_buffer.cursor() - around;
    case Qt::ImAnchorPosition:
        return std::clamp(m_buffer.anchor() - around, 0, static_cast<int>(SurroundingReach));
    case Qt::ImSurroundingText:
        return m_buffer.text().mid(around, SurroundingReach);
    case Qt::ImCurrentSelection:
        return m_buffer.selectedText().left(SurroundingReach);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNone);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TEdit::resizeEvent(QResizeEvent *event)
{
    ensureCursorVisible();
    QWidget::resizeEvent(event);
}

QSize TEdit::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.height(), 14) + 2 * VerticalMargin;
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame panel;
    initPanel(&panel);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}

QSize TEdit::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 2 * VerticalMargin;
    const int width = metrics.maxWidth() + 2 * HorizontalMargin;
    QStyleOptionFrame panel;
    initPanel(&panel);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}
