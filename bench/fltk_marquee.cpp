// SPDX-License-Identifier: MIT
// A marquee as a bare FLTK program would write it, as a yardstick for what a tick costs
// the program and the X server: the strip's place, colours and font, turned by one
// character every 20 ms.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <string>

namespace {

std::string text = "Plovendra - Marquee style text scrooling";

void turn(void *data)
{
    auto *strip = static_cast<Fl_Box *>(data);
    text = text.substr(1) + text.front();
    strip->copy_label(text.c_str());
    Fl::repeat_timeout(0.02, turn, data);
}

} // namespace

int main(int argc, char *argv[])
{
    Fl_Window window(257, 155, 276, 181, "fltk");
    Fl_Box strip(FL_FLAT_BOX, 8, 8, 249, 17, nullptr);
    strip.color(fl_rgb_color(255, 255, 220));
    strip.labelcolor(FL_BLACK);
    strip.labelfont(FL_HELVETICA_BOLD);
    strip.labelsize(11);
    strip.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    strip.copy_label(text.c_str());
    window.end();
    window.show(argc, argv);
    Fl::add_timeout(0.02, turn, &strip);
    return Fl::run();
}
