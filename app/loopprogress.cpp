/*
 * Draws a busy ring that turns: each timeout of the timer adds 3 degrees to rotation and asks for
 * a repaint, and paintEvent draws a three-quarter ring with a conical gradient at that angle. The
 * window is frameless, translucent and stays on top.
 */
#include "loopprogress.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

LoopProgress::LoopProgress(QWidget* parent)
    : QDialog(parent)
{
    resize(100, 100);
    // The timer has no parent, so the destructor deletes it.
    timer = new QTimer;
    connect(timer, &QTimer::timeout, this, &LoopProgress::updaterRotation);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::Dialog);
    setAttribute(Qt::WA_TranslucentBackground);
}

LoopProgress::~LoopProgress()
{
    delete timer;
    timer = nullptr;
}

void LoopProgress::updaterRotation()
{
    // Steps of 3 reach exactly 360 after 120 ticks, so the equality test keeps rotation in 0 to
    // 357.
    rotation += 3;
    if (rotation == 360)
        rotation = 0;
    update();
}

void LoopProgress::recvWave1G()
{
}

void LoopProgress::recvWaveDone()
{
}

void LoopProgress::paintEvent(QPaintEvent*)
{
    const int side = std::min(width(), height());
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A 200 x 200 square centred on the origin.
    painter.translate(width() / 2, height() / 2);
    // The smaller side maps to 200 units; a 100 x 100 window gives 0.5, so the 80-unit ring is 40
    // pixels across.
    painter.scale(side / 200.0, side / 200.0);

    QConicalGradient gradient(0, 0, 0);
    gradient.setColorAt(0, QColor(QStringLiteral("#3BB6FE")));
    gradient.setColorAt(1, QColor(QStringLiteral("#FFFFFF")));

    const QRectF outer(-40, -40, 80, 80);
    QPainterPath arc;
    // The arc starts at the empty path's origin, so the filled path is a 270-degree pie from the
    // centre; subtracting the hole leaves the ring.
    arc.arcTo(outer, 0, 270);
    QPainterPath hole;
    // Insets of 10 give an inner radius of 30 against 40, a ring 10 units thick.
    hole.addEllipse(outer.adjusted(10, 10, -10, -10));
    const QPainterPath ring = arc.subtracted(hole);

    painter.setPen(Qt::NoPen);
    // The gradient is in logical coordinates, so it turns together with the ring.
    painter.rotate(rotation);
    painter.setBrush(gradient);
    painter.drawPath(ring);
}
