// SPDX-License-Identifier: MIT
#ifndef TUPDOWN_H
#define TUPDOWN_H

#include "tcomponent.h"
#include "tevents.h"
#include "thandlertable.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAccessibleInterface;
class TEdit;
class QFocusFrame;
class QToolButton;

// A pair of arrows that steps a whole number within Min..Max and shows it in the edit
// field it is attached to. Each step the user asks for raises OnChanging before the
// position moves. It is a focus stop of its own, stepped by the keys a spin box takes,
// and assistive technology sees it as a spin button with a value.
class TUpDown : public QWidget, public TComponent
{
    Q_OBJECT

public:
    explicit TUpDown(QWidget *parent = nullptr);

    // The position held now. A field open to typing may show a number the arrows
    // never set: a whole number there is taken, pulled into Min..Max; any other text
    // leaves the position the control last held.
    int position() const;
    void setPosition(int position);

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);

    // The field is named, and attached once the form is built.
    void setAssociate(const QString &controlName) { m_associateName = controlName; }
    QWidget *associate() const;

    void setOnChanging(const QString &handlerName) { OnChanging.setName(handlerName); }
    void bindEvents(const THandlerTable &handlers) override { OnChanging.bind(handlers); }
    void loaded() override;

    // One step as the arrows and the arrow keys ask for it; +1 up, -1 down.
    void step(int direction);
    // A move to a position (Home, End, Page Up/Down, or a value set by assistive
    // technology), asked for as one step: OnChanging runs once, before the move.
    void moveTo(int target);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    TNamedEvent<TUDChangingEvent> OnChanging;

    // What assistive technology is told of an up-down; TForm installs it.
    static QAccessibleInterface *accessibleFactory(const QString &className, QObject *object);

    // What the text of an associated field says, if it is a whole decimal number.
    static std::optional<long long> parseWholeNumber(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPosition();
    bool handleArrowKey(QKeyEvent *event);
    bool handleJumpKey(QKeyEvent *event);

    QToolButton *m_up;
    QToolButton *m_down;
    QPointer<QFocusFrame> m_focusFrame;
    QString m_associateName;
    QPointer<TEdit> m_associate;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

#endif // TUPDOWN_H
