// SPDX-License-Identifier: MIT
#include "tapplication.h"

#include "tdispatch.h"
#include "tform.h"
#include "ttranslations.h"

#include <fontconfig/fontconfig.h>

// The desktop matches the window to its menu entry and icon by this id: on X11 it
// becomes the window's class, on Wayland its app id. The window title is untouched.
TApplication::Identity::Identity()
{
    QCoreApplication::setApplicationName(QStringLiteral(MARQUEE_APP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARQUEE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(MARQUEE_APP_ID));
}

// Reading the font configuration and the caches of every installed font is a large share of
// start-up (bench/RESULTS.md), and Qt does it only when the first text is measured. Qt's
// connection to the display mostly waits on the display, so the configuration is read
// meanwhile; fontconfig keeps whichever thread's reading finishes first.
TApplication::TApplication(int &argc, char **argv)
    : m_fontConfiguration([] { FcInit(); })
    , m_qt(argc, argv)
{
    installTranslations(m_qt);
    m_fontConfiguration.join();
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
