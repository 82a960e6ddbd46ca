// SPDX-License-Identifier: MIT
#ifndef TFORM_H
#define TFORM_H

#include "tcolor.h"
#include "tcomponent.h"
#include "tevents.h"
#include "tlastframe.h"
#include "tobscured.h"

#include <QFont>
#include <QWidget>

#include <optional>

class THandlerTable;

// A top-level window built from a form definition. Places and sizes are in pixels at
// 96 dpi; Qt scales them on denser screens. The definition's size is the outer size of
// the window, frame included, where a window manager draws a frame.
class TForm : public QWidget, public TComponent
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    void setLeft(int left);
    void setTop(int top);
    void setColor(TColor color);
    // The font is asked for by name and pixel height; the system's sans serif stands in
    // for a family it does not have.
    void setFontName(const QString &family);
    void setFontHeight(int pixels);
    // The window's picture, read as the image format its file name ends in.
    void setIcon(const QString &fileName);
    void setOnCreate(const QString &handlerName) { OnCreate.setName(handlerName); }

    void Close() { close(); }

    TNamedEvent<TNotifyEvent> OnCreate;

protected:
    // Called by a form class once its definition has built every control: binds every
    // event by name, resolves references between controls, then runs OnCreate.
    // Throws EComponentError for a name that does not resolve; whatever OnCreate throws
    // goes to whoever creates the form.
    void finishLoading(const THandlerTable &handlers);

    bool event(QEvent *event) override;

private:
    void fitOuterSizeToFrame();
    QSize smallestClientSize() const;
    void lendFontToApplication();
    void returnApplicationFont();
    bool holdCloseForLastFrame();
    void closeAfterLastFrame();
    bool seen() const;
    void drawOnlyWhileSeen();

    QSize m_outerSize;
    bool m_frameFitted = false;
    // The application's own font while the form's is lent to it.
    std::optional<QFont> m_applicationFont;
    TLastFrame m_lastFrame;
    // From the start of a wait for the last frame until the close it held goes ahead.
    bool m_closeHeld = false;
    bool m_closingAfterLastFrame = false;
    TObscured m_obscured;
};

#endif // TFORM_H
