// SPDX-License-Identifier: MIT
#ifndef TEDIT_H
#define TEDIT_H

#include "tcomponent.h"
#include "tevents.h"
#include "thandlertable.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <optional>

class TNotice;

// A one-line edit field: Qt's own line edit, with OnChange raised after every change the
// user makes (typing, deleting, cutting, pasting, dropping, undo and redo), never after a
// change made by the program.
//
// The field holds at most maxLength() characters, Qt's 32767 unless set. An edit that
// would go past it keeps what fits, as Qt does, and says so in a notice that goes away by
// itself.
//
// Undo and redo are Qt's own, a paste taken back in one step and typing as Qt groups it,
// but Qt's history keeps 16 bytes for every character an edit removes or inserts and gives
// none of them back (QWidgetLineControl::addCommand): a field that is pasted into for
// days would grow without end. Once the edits it holds pass a bound, the history keeps the
// last large edit and what followed it, so that the field holds a few megabytes of it at
// most, whatever the user pastes.
class TEdit : public QLineEdit, public TComponent
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    void setOnChange(const QString &handlerName) { OnChange.setName(handlerName); }
    void bindEvents(const THandlerTable &handlers) override { OnChange.bind(handlers); }
    void loaded() override;

    // What the field says when it had to cut an edit at its limit, and where; the notice
    // is made the first time it is needed.
    QString cutNotice() const;
    TNotice *notice() const;

    TNamedEvent<TNotifyEvent> OnChange;

signals:
    // An edit of the user's was cut to fit; the notice has been shown.
    void editCut();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    // What the field shows: where an edit starts from.
    struct Shown
    {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    Shown shown() const;

    void insertRejected();
    void finishCut();
    void showCutNotice();

    void edited();
    void trimHistoryWhenQuiet();
    void keepHistoryFrom(const Shown &start);

    QPointer<TNotice> m_notice;
    QTimer m_noticeTime;
    bool m_cutPending = false;

    Shown m_shown;
    // Characters removed and inserted by the edits in Qt's history, as Qt counts them.
    qsizetype m_historyCost = 0;
    // Where the history is to start once it is trimmed.
    std::optional<Shown> m_trimFrom;
};

#endif // TEDIT_H
