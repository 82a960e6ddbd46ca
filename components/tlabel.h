// SPDX-License-Identifier: MIT
#ifndef TLABEL_H
#define TLABEL_H

#include "tcolor.h"
#include "tcomponent.h"
#include "striplayout.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QAccessibleInterface;
class QTextLayout;
class QTextLine;
class QTextOption;

// A line of static text. The caption is kept as UTF-8 bytes and only the part that can
// show is ever laid out, so a label holding a long text costs no more to repaint than
// one holding a word, in any script.
//
// Assistive technology reads the caption as a person does, up to a length that stays
// quick to pass around, and hears of changes at most twice a second: a label that
// changes at every tick of a marquee is not an announcement.
class TLabel : public QWidget, public TComponent
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    const std::string &caption() const { return m_caption; }
    void setCaption(std::string caption);
    void setCaption(const QString &caption);

    // The caption as a person reads it: "&&" gives "&" and a single "&" is dropped.
    QString readableCaption() const;
    // The same, cut after AccessibleLength characters with an ellipsis.
    QString accessibleCaption() const;
    static constexpr int AccessibleLength = 1000;
    static constexpr int NameNoticeMilliseconds = 500;

    void setAutoSize(bool autoSize);

    // clDefault leaves the label transparent on its parent; any other colour makes
    // it opaque.
    void setColor(TColor color);

    // The control this label names, for assistive technology; resolved once the form
    // is built.
    void setFocusControl(const QString &controlName);

    void loaded() override;
    // What assistive technology is told of a label; TForm installs it.
    static QAccessibleInterface *accessibleFactory(const QString &className, QObject *object);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text laid out: a part long enough to run past the right edge, or the whole
    // caption, as drawn ("&" resolved).
    QString visibleText();
    bool drawsWholeCaption();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void captionChanged();
    int enoughWidth() const;
    using Laid = StripLayout::Laid;
    Laid layOut();
    void adjustSizeToCaption();
    void nameFocusControl();

    std::string m_caption;
    bool m_autoSize = true;
    TColor m_color = clDefault;
    QString m_focusControlName;
    QPointer<QWidget> m_focusControl;
    // The size the caption asks for, as of its last change.
    QSize m_sizeHint;
    StripLayout m_strip;
    QTimer m_nameNotice;
};

#endif // TLABEL_H
