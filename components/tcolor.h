// SPDX-License-Identifier: MIT
#ifndef TCOLOR_H
#define TCOLOR_H

#include <QPalette>

// Named system colours. They map onto the palette, so a dark desktop theme changes
// them together with everything else.
enum TColor { clDefault, clBtnFace, clInfoBk, clWindowText };

inline QPalette::ColorRole colorRole(TColor color)
{
    switch (color) {
    case clInfoBk:
        return QPalette::ToolTipBase;
    case clWindowText:
        return QPalette::WindowText;
    case clBtnFace:
    case clDefault:
        break;
    }
    return QPalette::Window;
}

// The text colour made to be read on a background of that colour.
inline QPalette::ColorRole textRoleOn(TColor background)
{
    return background == clInfoBk ? QPalette::ToolTipText : QPalette::WindowText;
}

#endif // TCOLOR_H
