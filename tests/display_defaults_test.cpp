// SPDX-License-Identifier: MIT
// The defaults the program sets before Qt reads its environment, for each kind of session
// and each Qt: a user's own setting always stands.
#include "displaydefaults.h"

#include <QVersionNumber>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Runs chooseDisplayDefaults on environments made up for the purpose and compares what it leaves
// behind with what each case expects. A Session describes one case: a Qt version, the variables
// set beforehand and those that should be added. The parameterized test passes the first two to
// chosenFrom, which rebuilds the process's own environment, calls the function and reads the
// result back into a map. This list bounds what is cleared and read back, so a variable that a new
// case sets or expects must be in it, or that case fails.
const char *const Variables[]
        = { "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
            "DISPLAY",          "QT_QPA_PLATFORM",     "QT_WAYLAND_DISABLE_WINDOWDECORATION",
            "QT_XCB_NO_MITSHM" };

using Environment = std::map<std::string, std::string>;

// The variables of `Variables` after the defaults for Qt `qt` in an environment holding
// exactly `before` of them.
Environment chosenFrom(const Environment &before, const QVersionNumber &qt)
{
    // The environment belongs to the whole process: a value left by the case before, or by the
    // desktop the tests run on, would look like a user's own setting and stand in the way of a
    // default.
    for (const char *name : Variables)
        unsetenv(name);
    for (const auto &[name, value] : before)
        setenv(name.c_str(), value.c_str(), 1);
    // The version is an argument, so one test program covers several versions of Qt, whichever it
    // is linked with.
    chooseDisplayDefaults(qt);
    Environment after;
    for (const char *name : Variables) {
        if (const char *value = std::getenv(name))
            after[name] = value;
    }
    // An unset variable has no entry, while one set to an empty string has an entry with an empty
    // value, so the comparison tells the two apart.
    return after;
}

const QVersionNumber debian12Qt(6, 4, 2);
// In the cases below, this version differs from 6.4.2 in one default:
// QT_WAYLAND_DISABLE_WINDOWDECORATION is no longer added, neither on X11 nor on a Wayland desktop
// other than GNOME.
const QVersionNumber debian13Qt(6, 8, 2);

struct Session
{
    // Becomes part of the test's name once its punctuation is replaced, so two names must differ
    // in more than punctuation: GoogleTest requires unique names.
    const char *name;
    QVersionNumber qt;
    Environment before;
    // Only the variables that should be new. A name that is also in `before` would have no effect
    // here, as the value in `before` wins.
    Environment added;
};

// Keeps no state and restores nothing: chosenFrom clears the variables at its start, so the cases
// can run in any order, and the last one's values stay set in the process.
class DisplayDefaults : public testing::TestWithParam<Session>
{ };

TEST_P(DisplayDefaults, AddsOnlyWhatTheSessionNeeds)
{
    const Session &session = GetParam();
    Environment expected = session.before;
    // insert leaves existing keys alone, so the user's values stay in the expectation. For "kde,
    // the user's frame", the four variables set before, with the frame's "0", gain
    // QT_XCB_NO_MITSHM and make five.
    expected.insert(session.added.begin(), session.added.end());
    // Whole maps are compared, so a default too many fails the case just as a missing or changed
    // one does.
    EXPECT_EQ(chosenFrom(session.before, session.qt), expected);
}

const Environment gnomeWayland = { { "XDG_SESSION_TYPE", "wayland" },
                                   { "XDG_CURRENT_DESKTOP", "GNOME" },
                                   { "DISPLAY", ":0" } };

// Works on a copy, so calls can be nested and gnomeWayland stays as it is. An existing value is
// replaced, as "GNOME" by "KDE"; a new name is added.
Environment with(Environment environment, const std::string &name, const std::string &value)
{
    environment[name] = value;
    return environment;
}

Environment without(Environment environment, const std::string &name)
{
    // Erasing a name that is not there does nothing.
    environment.erase(name);
    return environment;
}

INSTANTIATE_TEST_SUITE_P(
        Sessions, DisplayDefaults,
        testing::Values(
                // X11: pixels over the socket, no Wayland setting.
                Session{ "x11",
                         debian12Qt,
                         { { "XDG_SESSION_TYPE", "x11" }, { "DISPLAY", ":0" } },
                         { { "QT_XCB_NO_MITSHM", "1" },
                           { "QT_WAYLAND_DISABLE_WINDOWDECORATION", "1" } } },
                // GNOME on Wayland with Xwayland: through Xwayland, Wayland if it fails.
                Session{ "gnome",
                         debian12Qt,
                         gnomeWayland,
                         { { "QT_XCB_NO_MITSHM", "1" }, { "QT_QPA_PLATFORM", "xcb;wayland" } } },
                Session{ "gnome named by its session only",
                         debian12Qt,
                         with(without(gnomeWayland, "XDG_CURRENT_DESKTOP"), "XDG_SESSION_DESKTOP",
                              "gnome"),
                         { { "QT_XCB_NO_MITSHM", "1" }, { "QT_QPA_PLATFORM", "xcb;wayland" } } },
                Session{ "ubuntu's gnome",
                         debian12Qt,
                         with(gnomeWayland, "XDG_CURRENT_DESKTOP", "ubuntu:GNOME"),
                         { { "QT_XCB_NO_MITSHM", "1" }, { "QT_QPA_PLATFORM", "xcb;wayland" } } },
                // GNOME without Xwayland: native, and Qt's own frame, as GNOME draws none.
                Session{ "gnome without xwayland",
                         debian12Qt,
                         without(gnomeWayland, "DISPLAY"),
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                // Other Wayland desktops frame the window themselves, or nobody does.
                Session{ "kde",
                         debian12Qt,
                         with(gnomeWayland, "XDG_CURRENT_DESKTOP", "KDE"),
                         { { "QT_XCB_NO_MITSHM", "1" },
                           { "QT_WAYLAND_DISABLE_WINDOWDECORATION", "1" } } },
                // What the user set stands.
                Session{ "gnome, the user's platform",
                         debian12Qt,
                         with(gnomeWayland, "QT_QPA_PLATFORM", "wayland"),
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                Session{ "kde, the user's frame",
                         debian12Qt,
                         with(with(gnomeWayland, "XDG_CURRENT_DESKTOP", "KDE"),
                              "QT_WAYLAND_DISABLE_WINDOWDECORATION", "0"),
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                Session{ "x11, the user's shared memory",
                         debian12Qt,
                         { { "DISPLAY", ":0" }, { "QT_XCB_NO_MITSHM", "0" } },
                         { { "QT_WAYLAND_DISABLE_WINDOWDECORATION", "1" } } },
                // Qt draws its own frame without a GL driver: GNOME's session still goes
                // through Xwayland, and Qt's own frame stands where the compositor
                // draws none.
                Session{ "gnome on qt 6.8",
                         debian13Qt,
                         gnomeWayland,
                         { { "QT_XCB_NO_MITSHM", "1" }, { "QT_QPA_PLATFORM", "xcb;wayland" } } },
                Session{ "gnome without xwayland on qt 6.8",
                         debian13Qt,
                         without(gnomeWayland, "DISPLAY"),
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                Session{ "weston on qt 6.8",
                         debian13Qt,
                         with(gnomeWayland, "XDG_CURRENT_DESKTOP", "weston"),
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                Session{ "x11 on qt 6.8",
                         debian13Qt,
                         { { "XDG_SESSION_TYPE", "x11" }, { "DISPLAY", ":0" } },
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                Session{ "weston on a later qt",
                         QVersionNumber(7, 0),
                         with(gnomeWayland, "XDG_CURRENT_DESKTOP", "weston"),
                         { { "QT_XCB_NO_MITSHM", "1" } } },
                // Those between were not checked and keep 6.4's choices.
                Session{ "gnome on qt 6.7",
                         QVersionNumber(6, 7, 3),
                         gnomeWayland,
                         { { "QT_XCB_NO_MITSHM", "1" }, { "QT_QPA_PLATFORM", "xcb;wayland" } } },
                Session{ "weston on qt 6.7",
                         QVersionNumber(6, 7, 3),
                         with(gnomeWayland, "XDG_CURRENT_DESKTOP", "weston"),
                         { { "QT_XCB_NO_MITSHM", "1" },
                           { "QT_WAYLAND_DISABLE_WINDOWDECORATION", "1" } } },
                Session{ "x11 on qt 6.8, the user's shared memory",
                         debian13Qt,
                         { { "DISPLAY", ":0" }, { "QT_XCB_NO_MITSHM", "0" } },
                         {} }),
        [](const testing::TestParamInfo<Session> &info) {
            std::string name = info.param.name;
            // GoogleTest takes only letters, digits and underscores here: "gnome on qt 6.8"
            // becomes "gnome_on_qt_6_8". The cast below is needed because isalnum is undefined for
            // negative char values.
            for (char &c : name) {
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            }
            return name;
        });

} // namespace
