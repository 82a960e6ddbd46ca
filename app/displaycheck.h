// SPDX-License-Identifier: MIT
#ifndef DISPLAYCHECK_H
#define DISPLAYCHECK_H

// Watches Qt's application object open the display. Where Qt can open none (no DISPLAY
// or WAYLAND_DISPLAY, as over ssh), it gives up with a message about reinstalling the
// program and aborts; instead the program ends with one line on stderr that says how to
// give it a display, and exit code 1, as its other failures to start end. What Qt says
// meanwhile is held back, and said once the display is open.
class DisplayCheck
{
public:
    explicit DisplayCheck(const char *program);
    ~DisplayCheck();

    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // The application object has been made, with its display.
    void opened();
};

#endif // DISPLAYCHECK_H
