// SPDX-License-Identifier: MIT
// The application object from start to exit code. It owns the QApplication, so each
// case runs in a process of its own: tst_startup <case>.
#include "Unit1.h"
#include "tapplication.h"
#include "tdispatch.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Never finishes construction, so CreateForm() has no form to hand out and only the exception's
// message to report.
class FailingForm : public TForm
{
public:
    FailingForm() { throw std::runtime_error("The form could not be built"); }
};

// Each case returns this count as the exit code of the process, so 0 means that every check held.
int failures = 0;

// Reports a failed check and carries on, so one run can list several failures.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// Looks at all top-level widgets, so a message box left open would count as well as a form.
bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); });
}

int creationFails(int argc, char **argv)
{
    TApplication application(argc, argv);
    MessageBoxWatcher errorBoxes;
    application.Initialize();
    FailingForm *form = nullptr;
    application.CreateForm(form);
    check(form == nullptr, "no form reference after a failed creation");
    check(errorBoxes.texts == QStringList{ QStringLiteral("The form could not be built") },
          "the error box shows the creation's message");
    // Exit code 1 before any window shows: an event loop would run the watcher again.
    check(application.Run() == 1, "exit code 1");
    check(!anyWindowShown(), "no window shown");
    return failures;
}

int runsUntilTheMainFormCloses(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    check(Form1 != nullptr && application.MainForm() == Form1, "Form1 is the main form");
    check(!Form1->isVisible(), "not shown before Run");
    bool shownWhileRunning = false;
    // Fires once Run() is processing events, which is when the form should be visible. Closing it
    // there lets Run() return; the flag captured by reference outlives the call.
    QTimer::singleShot(0, [&] {
        shownWhileRunning = Form1->isVisible();
        Form1->Close();
    });
    check(application.Run() == 0, "exit code 0");
    check(shownWhileRunning, "Run shows the main form");
    return failures;
}

// Closing the main form while an error box is still open ends the program normally
// once the box is answered.
int closesWhileAnErrorBoxIsOpen(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    QTimer watcher;
    bool closedUnderTheBox = false;
    // With interval 0 this runs on each round of the event loop, the box's own loop included, and
    // does nothing until a message box is the active modal widget. The form is closed and its
    // visibility noted before the box is accepted; the other way round the box would no longer be
    // open. Nothing else here closes the form, so Run() ends by way of this branch.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            Form1->Close();
            closedUnderTheBox = !Form1->isVisible();
            box->accept();
        }
    });
    watcher.start(0);
    // Throws from inside the running loop, through callHandler(), which is what brings up the
    // error box the watcher waits for.
    QTimer::singleShot(0, [] { callHandler([] { throw std::runtime_error("Handler failed"); }); });
    check(application.Run() == 0, "exit code 0");
    check(closedUnderTheBox, "the form closed while the box was open");
    return failures;
}

} // namespace

// Runs the one case named on the command line. The set-up comes first because each case builds its
// own application object. A missing or unknown name prints the usage and gives 2.
int main(int argc, char **argv)
{
    WidgetTest::initMain();
    if (argc > 1 && std::strcmp(argv[1], "creation-fails") == 0)
        return creationFails(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "runs-until-closed") == 0)
        return runsUntilTheMainFormCloses(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "closes-under-error-box") == 0)
        return closesWhileAnErrorBoxIsOpen(argc, argv);
    std::fprintf(stderr,
                 "usage: tst_startup creation-fails|runs-until-closed|closes-under-error-box\n");
    return 2;
}
