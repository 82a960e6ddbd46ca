// SPDX-License-Identifier: MIT
#ifndef TEDIT_H
#define TEDIT_H

#include "tcomponent.h"
#include "tevents.h"
#include "thandlertable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

// A one-line edit field: Qt's own line edit, with OnChange raised after every change the
// user makes (typing, deleting, cutting, pasting, dropping, undo and redo), never after a
// change made by the program.
//
// The field holds at most maxLength() characters, Qt's 32767 unless set. An edit that
// would go past it keeps what fits, as Qt does, and says so in a notice below the field
// that goes away by itself.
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
    QLabel *notice() const { return m_notice; }

    TNamedEvent<TNotifyEvent> OnChange;

signals:
    // An edit of the user's was cut to fit; the notice has been shown.
    void editCut();

private:
    void insertRejected();
    void finishCut();
    void showCutNotice();

    // A child of the window rather than a tooltip: a tooltip closes at the next focus
    // change, which a paste from the context menu brings at once.
    QPointer<QLabel> m_notice;
    QTimer m_noticeTime;
    bool m_cutPending = false;
};

#endif // TEDIT_H
