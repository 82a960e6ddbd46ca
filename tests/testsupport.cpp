// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include "displaydefaults.h"
#include "tlabel.h"
#include "tlastframe.h"

#include <QApplication>
#include <QBackingStore>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Helpers that let widget tests run unattended and compare what is painted. Two of them work by
// being alive: one answers message boxes from its own timer, the other puts itself in place as the
// current timer source and hands the place back when destroyed. The image helpers all return
// RGB32, so their results can be compared or counted pixel by pixel. The caption window paints
// itself and then reads its own picture back through shownImage().
void WidgetTest::initMain()
{
    chooseDisplayDefaults();
}

MessageBoxWatcher::MessageBoxWatcher()
{
    m_poll.setInterval(0);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts.append(box->text());
            box->accept();
        }
    });
    m_poll.start();
}

// Keeps the source it replaces for the destructor to put back, so nested instances must be
// destroyed in reverse order of their creation.
ManualTimerSource::ManualTimerSource()
    : m_previous(TTimerSource::setCurrent(this))
{ }

ManualTimerSource::~ManualTimerSource()
{
    TTimerSource::setCurrent(m_previous);
}

int ManualTimerSource::start(QObject *, int milliseconds)
{
    // Recorded before the check below, so a refused start is listed too, though it leaves nothing
    // in m_running. Ids begin at 1, which keeps 0 free to mean failure.
    starts.push_back(milliseconds);
    if (outOfTimers)
        return 0;
    m_running[m_nextId] = milliseconds;
    return m_nextId++;
}

void ManualTimerSource::stop(QObject *, int id)
{
    // Counts every call, even one with an id that is not running, for which the erase does
    // nothing.
    ++stops;
    m_running.erase(id);
}

int ManualTimerSource::remainingTime(int id) const
{
    const auto found = m_running.find(id);
    return found == m_running.end() ? -1 : found->second;
}

QImage grabImage(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage shownImage(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return widget->screen()
                ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
    }
    // Only a backing store that paints into a QImage can be read this way; with another paint
    // device the result is a null image.
    const auto *stored = dynamic_cast<const QImage *>(window->backingStore()->paintDevice());
    if (stored == nullptr)
        return {};
    const qreal ratio = stored->devicePixelRatio();
    // The stored image is in device pixels, the widget's place in logical ones: at ratio 1.5, a
    // 200x20 widget at (10, 4) is cut out as 300x30 at (15, 6).
    const QRect place(QPointF(at * ratio).toPoint(), QSizeF(widget->size() * ratio).toSize());
    QImage image = stored->copy(place).convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

bool waitForLastFrames(std::initializer_list<QWidget *> windows)
{
    std::vector<std::unique_ptr<TLastFrame>> waits;
    int pending = 0;
    for (QWidget *window : windows) {
        if (!TLastFrame::mayBeInFlight(window))
            continue;
        auto &last = waits.emplace_back(std::make_unique<TLastFrame>());
        // Connected and counted before wait() is called, so a signal sent from within that call
        // still brings the count back to 0.
        QObject::connect(last.get(), &TLastFrame::taken, [&pending] { --pending; });
        ++pending;
        last->wait(window);
    }
    // Returns true at once if no window had to wait, and false if qWaitFor's default timeout runs
    // out first.
    return QTest::qWaitFor([&pending] { return pending == 0; });
}

int colouredPixels(const QImage &image, const QColor &text, const QColor &background)
{
    const int ink[] = { text.red(), text.green(), text.blue() };
    const int paper[] = { background.red(), background.green(), background.blue() };
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int shown[] = { qRed(pixel), qGreen(pixel), qBlue(pixel) };
            // How far each channel is from the background towards the text.
            double least = 1;
            double most = 0;
            for (int c = 0; c < 3; ++c) {
                // A channel where text and background are close says little: the division would
                // magnify rounding, or divide by zero. If all three are skipped, the spread stays
                // 0 - 1 = -1 and the pixel is not counted.
                if (std::abs(ink[c] - paper[c]) < 64)
                    continue;
                const double cover = double(shown[c] - paper[c]) / (ink[c] - paper[c]);
                least = std::min(least, cover);
                most = std::max(most, cover);
            }
            // For black on white, a pixel (128, 128, 128) is covered about 0.5 in each channel, a
            // spread of 0; (255, 128, 0) gives 0, 0.5 and 1, a spread of 1, and counts.
            if (most - least > 0.1)
                ++coloured;
        }
    }
    return coloured;
}

QTestEventList keyClicks(std::initializer_list<QKeyCombination> keys)
{
    QTestEventList list;
    for (const QKeyCombination key : keys)
        list.addKeyClick(key.key(), key.keyboardModifiers());
    return list;
}

QTestEventList leftClick()
{
    QTestEventList list;
    list.addMouseClick(Qt::LeftButton);
    return list;
}

WholeCaptionStrip::WholeCaptionStrip(const TLabel *strip)
    : m_strip(strip)
{
    setWindowFlag(Qt::FramelessWindowHint);
    // Qt then does not clear the window before a paint, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At the screen's top-left corner, clear of the strip's window.
    setGeometry(QRect(QPoint(0, 0), strip->size()));
    show();
    if (!QTest::qWaitForWindowExposed(this))
        qWarning("the whole caption's window was never exposed");
}

QImage WholeCaptionStrip::drawn(const std::function<void()> &beforeLastPaint)
{
    setFont(m_strip->font());
    setPalette(m_strip->palette());
    resize(m_strip->size());
    // Qt settles on its fallback fonts for a text at its first layout; the second one is
    // the one to compare with.
    repaint();
    if (beforeLastPaint)
        beforeLastPaint();
    // repaint() paints before it returns, where update() would only queue the paint, so the
    // picture read next is this drawing.
    repaint();
    return shownImage(this);
}

void WholeCaptionStrip::paintEvent(QPaintEvent *)
{
    // A painter opened on a widget starts with that widget's font, which is how the font set in
    // drawn() reaches the text.
    QPainter painter(this);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(rect(), StripLayout::DrawFlags, QString::fromStdString(m_strip->caption()));
}
