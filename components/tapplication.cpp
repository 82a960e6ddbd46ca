// SPDX-License-Identifier: MIT
#include "tapplication.h"

#include "tdispatch.h"
#include "tform.h"
#include "ttranslations.h"

// The desktop matches the window to its menu entry and icon by this id: on X11 it
// becomes the window's class, on Wayland its app id. The window title is untouched.
TApplication::Identity::Identity()
{
    QCoreApplication::setApplicationName(QStringLiteral(MARQUEE_APP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARQUEE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(MARQUEE_APP_ID));
}

TApplication::TApplication(int &argc, char **argv)
    : m_qt(argc, argv)
{
    installTranslations(m_qt);
}

TApplication::~TApplication()
{
    m_forms.clear();
}

void TApplication::Initialize()
{ }

void TApplication::createForm(const std::function<TForm *()> &make)
{
    if (m_creationFailed)
        return;
    try {
        m_forms.emplace_back(make());
    } catch (...) {
        m_creationFailed = true;
        showException(currentExceptionMessage());
    }
}

int TApplication::Run()
{
    if (m_creationFailed)
        return 1;
    if (TForm *main = MainForm()) {
        main->show();
        return QApplication::exec();
    }
    return 0;
}
