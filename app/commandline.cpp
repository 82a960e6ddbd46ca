// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "ttranslations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

// Options that Qt's application objects take for themselves; they stay out of --help.
const char *const qtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry",
    "qwindowicon", "qwindowtitle",       "title",         "session", "display",         "name",
    "style",       "stylesheet",         "qmljsdebugger", "visual",
};
const char *const qtFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

struct CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv)
{
    // Started as a desktop starts it, with nothing to answer.
    if (argc <= 1)
        return std::nullopt;
    // A core application reads the arguments and the locale without opening a display;
    // it is gone again before the window's application object is made.
    int count = argc;
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    QCoreApplication core(count, arguments.data());
    QCoreApplication::setApplicationVersion(QStringLiteral(MARQUEE_VERSION));
    installTranslations(core);
    installBuiltInCatalogue(core, QStringLiteral("marquee_app"));
    const QString program = QFileInfo(QCoreApplication::arguments().value(0)).fileName();

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
            CommandLine::tr("Scrolls a line of text sideways, marquee style.") + QLatin1Char('\n')
            + CommandLine::tr("Qt's own options, such as -platform, -display and -style, work "
                              "as in every Qt program."));
    // Qt's own help option would add --help-all, which lists Qt's options only where a
    // display has been opened; the description names them instead. Its text stays Qt's.
    const QCommandLineOption help(
            { QStringLiteral("h"), QStringLiteral("help") },
            QCoreApplication::translate("QCommandLineParser",
                                        "Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    for (const char *name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QString error;
    const bool parsed = parser.parse(QCoreApplication::arguments());
    const QStringList stray = parser.positionalArguments();
    if (!parsed)
        error = parser.errorText();
    else if (!stray.isEmpty())
        error = CommandLine::tr("Unexpected argument '%1'.").arg(stray.constFirst());
    if (!error.isEmpty()) {
        print(stderr,
              program + QStringLiteral(": ") + error + QLatin1Char('\n')
                      + CommandLine::tr("Try '%1 --help'.").arg(program) + QLatin1Char('\n'));
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout,
              program + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                      + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}
