// SPDX-License-Identifier: MIT
#include "testsupport.h"

#include "tlabel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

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

ManualTimerSource::ManualTimerSource()
    : m_previous(TTimerSource::setCurrent(this))
{ }

ManualTimerSource::~ManualTimerSource()
{
    TTimerSource::setCurrent(m_previous);
}

int ManualTimerSource::start(QObject *, int milliseconds)
{
    starts.push_back(milliseconds);
    if (outOfTimers)
        return 0;
    m_running[m_nextId] = milliseconds;
    return m_nextId++;
}

void ManualTimerSource::stop(QObject *, int id)
{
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

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            if ((left.pixel(x, y) & 0xFFFFFF) != (right.pixel(x, y) & 0xFFFFFF))
                return false;
        }
    }
    return true;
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
    : QWidget(strip->parentWidget())
    , m_strip(strip)
{
    setGeometry(strip->geometry());
    show();
}

QImage WholeCaptionStrip::drawn()
{
    setFont(m_strip->font());
    setPalette(m_strip->palette());
    // Qt settles on its fallback fonts for a text at its first layout; the second one is
    // the one to compare with.
    grabImage(this);
    return grabImage(this);
}

void WholeCaptionStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(rect(), TLabel::DrawFlags, QString::fromStdString(m_strip->caption()));
}
