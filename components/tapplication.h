// SPDX-License-Identifier: MIT
#ifndef TAPPLICATION_H
#define TAPPLICATION_H

#include <QApplication>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TForm;

// The one application object: owns every form, knows the main form (the first one
// created) and runs the event loop until that form closes.
class TApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication();

    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize();

    // Creates a form owned by this object into reference. When the creation throws, its
    // message is shown in an error box and Run ends the program with exit code 1 before
    // any window is shown.
    template<class FormClass>
    void CreateForm(FormClass *&reference)
    {
        createForm([&reference]() -> TForm * {
            reference = new FormClass();
            return reference;
        });
    }

    // Shows the main form and runs the event loop; returns the exit code.
    int Run();

    TForm *MainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }

private:
    void createForm(const std::function<TForm *()> &make);

    // Set before Qt starts: its X11 connection names its windows' class once, at start.
    struct Identity
    {
        Identity();
    } m_identity;
    // Reads the font configuration while Qt connects to the display; joined before the
    // constructor returns, so before any form asks for a font.
    std::jthread m_fontConfiguration;
    QApplication m_qt;
    std::vector<std::unique_ptr<TForm>> m_forms;
    bool m_creationFailed = false;
};

#endif // TAPPLICATION_H
