// SPDX-License-Identifier: MIT
#include "ttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

void install(QCoreApplication &application, const QString &catalogue, const QString &folder)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(), catalogue, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installTranslations(QCoreApplication &application)
{
    install(application, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installBuiltInCatalogue(application, QStringLiteral("marquee_components"));
}

// Built into the program, so that it needs no files of its own at run time.
void installBuiltInCatalogue(QCoreApplication &application, const QString &catalogue)
{
    install(application, catalogue, QStringLiteral(":/i18n"));
}
