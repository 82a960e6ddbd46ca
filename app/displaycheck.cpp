// SPDX-License-Identifier: MIT
#include "displaycheck.h"

#include "ttranslations.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Qt calls its message handler from any thread, and with no way to pass it an object.
struct Watch
{
    std::mutex lock;
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    QString program;
};

Watch &watch()
{
    static Watch instance;
    return instance;
}

const char *const NoDisplay = QT_TRANSLATE_NOOP(
        "DisplayCheck",
        "no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or "
        "choose a platform with -platform.");

void sayHeld()
{
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(watch().lock);
        messages.swap(watch().held);
    }
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        watch().previous(message.type, context, message.text);
    }
}

[[noreturn]] void endWithoutDisplay()
{
    // No translator is installed yet, and the application object is half made.
    QTranslator translator;
    QString text;
    if (loadBuiltInCatalogue(translator, QStringLiteral("marquee_app")))
        text = translator.translate("DisplayCheck", NoDisplay);
    if (text.isEmpty())
        text = QString::fromLatin1(NoDisplay);
    const QByteArray line
            = (watch().program + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
    // Qt is in the middle of making its application object: nothing of it is to be
    // destroyed on the way out.
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt names the platform it opened (QGuiApplicationPrivate::platform_name) only
        // once it has opened one; it gives up on all of them with this fatal message.
        if (QGuiApplication::platformName().isEmpty())
            endWithoutDisplay();
        sayHeld();
        watch().previous(type, context, text);
        return;
    }
    const std::lock_guard lock(watch().lock);
    watch().held.push_back({ type, QByteArray(context.file), context.line,
                             QByteArray(context.function), QByteArray(context.category), text });
}

} // namespace

DisplayCheck::DisplayCheck(const char *program)
{
    watch().program = QFileInfo(QString::fromLocal8Bit(program)).fileName();
    watch().previous = qInstallMessageHandler(holdMessage);
}

DisplayCheck::~DisplayCheck()
{
    opened();
}

void DisplayCheck::opened()
{
    if (!watch().previous)
        return;
    qInstallMessageHandler(watch().previous);
    sayHeld();
    watch().previous = nullptr;
}
