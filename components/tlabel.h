// SPDX-License-Identifier: MIT
#ifndef TLABEL_H
#define TLABEL_H

#include "tcolor.h"
#include "tcomponent.h"

#include <QPointer>
#include <QWidget>

#include <string>

// A line of static text. The caption is kept as UTF-8 bytes and only the part that can
// show is ever laid out, so a label holding megabytes of text costs no more to repaint
// than one holding a word.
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

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // clDefault leaves the label transparent on its parent; any other colour makes
    // it opaque.
    TColor color() const { return m_color; }
    void setColor(TColor color);

    // The control this label names, for assistive technology; resolved once the form
    // is built.
    void setFocusControl(const QString &controlName);

    void loaded() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text handed to the painter: a prefix long enough to run past the right edge,
    // or the whole caption.
    QString visibleText() const;

    static constexpr int DrawFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine
            | Qt::TextExpandTabs | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void captionChanged();
    // The caption's first `bytes` bytes, cut at a code point; the whole caption when it
    // is not longer, or when cutting could change how the shown part is ordered.
    QString prefixOf(std::size_t bytes, bool *whole) const;
    int enoughWidth() const;
    void adjustSizeToCaption();
    void nameFocusControl();

    std::string m_caption;
    bool m_autoSize = true;
    TColor m_color = clDefault;
    QString m_focusControlName;
    QPointer<QWidget> m_focusControl;
    // How much of the caption the last paint needed; consecutive ticks need about the
    // same, so a paint usually lays out its text once.
    std::size_t m_prefixBytes = 128;
};

#endif // TLABEL_H
