/*
 * Renders the tool's images into QImage objects with QPainter. drawIcon sets up a 100 by 100
 * design space, scaled by the smaller side and centred, and drawGlyph paints the chosen glyph
 * there. It uses small helpers for rings, filled polygons, bars and erasers. clearShape punches
 * transparent holes, which is why icon canvases start transparent. The card, logo and program-icon
 * functions draw in pixel or 128-unit space instead; they share badge() and badgeFont() for
 * pill-shaped labels, and the logo spells its word with stroked letter paths from wordmark().
 */
#include "drawing.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

namespace {

QImage canvas(int w, int h)
{
    // The premultiplied format starts fully transparent, so only painted pixels show and cleared
    // shapes become real holes.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QPen stroke(const QColor& c, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    // Joins are always round; the cap defaults to round, and the lock and note glyphs ask for flat
    // caps where a stroke must end square.
    return QPen(c, width, Qt::SolidLine, cap, Qt::RoundJoin);
}

void clearShape(QPainter& p, const QPainterPath& path)
{
    p.save();
    // Clear mode sets every pixel inside the path to transparent whatever the brush colour; save
    // and restore keep the mode from leaking into later drawing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(path, Qt::black);
    p.restore();
}

void ring(QPainter& p, const QColor& c)
{
    p.setPen(stroke(c, 7));
    p.setBrush(Qt::NoBrush);
    // A 7-wide pen on a circle spanning 6 to 94 reaches 2.5 to 97.5, just inside the 100-unit box.
    p.drawEllipse(QRectF(6, 6, 88, 88));
}

void fillPolygon(QPainter& p, const QColor& c, const QPolygonF& poly)
{
    // The outline in the fill colour rounds the polygon's corners and grows it by 2 units on each
    // side.
    p.setPen(stroke(c, 4));
    p.setBrush(c);
    p.drawPolygon(poly);
}

void strokePolyline(QPainter& p, const QColor& c, qreal width, const QPolygonF& poly)
{
    p.setPen(stroke(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
}

void waveBars(QPainter& p, const QColor& c, const QVector<qreal>& xs, const QVector<qreal>& heights)
{
    // Each bar is centred on y = 50, so a height of 60 runs from 20 to 80. heights needs at least
    // as many entries as xs.
    p.setPen(stroke(c, 8));
    for (int i = 0; i < xs.size(); ++i)
        p.drawLine(QPointF(xs[i], 50 - heights[i] / 2), QPointF(xs[i], 50 + heights[i] / 2));
}

QPolygonF bigArrowUp()
{
    // The tip is at (50, 8) and the shaft base at y = 92, which lets flipped() mirror it into the
    // down arrow.
    return QPolygonF({{50, 8}, {90, 50}, {65, 50}, {65, 92}, {35, 92}, {35, 50}, {10, 50}});
}

QPolygonF flipped(const QPolygonF& poly)
{
    QPolygonF out;
    for (const QPointF& pt : poly)
        out << QPointF(pt.x(), 100 - pt.y());
    return out;
}

void eraser(QPainter& p, const QColor& c, qreal scale, QPointF centre)
{
    p.save();
    // The transforms apply to points in reverse order: first scale, then rotate by -40 degrees,
    // then move to centre. The shape is therefore laid out around the origin.
    p.translate(centre);
    p.rotate(-40);
    p.scale(scale, scale);
    QPainterPath body;
    body.addRoundedRect(QRectF(-36, -17, 72, 34), 7, 7);
    p.setPen(stroke(c, 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    QPainterPath tip;
    // The left 30 units of the 72-unit body are filled as the tip; the outline stays unfilled.
    tip.addRoundedRect(QRectF(-36, -17, 30, 34), 7, 7);
    p.fillPath(tip, c);
    p.restore();
}

void folderOutline(QPainter& p, const QColor& c)
{
    QPainterPath f;
    f.moveTo(10, 22);
    f.lineTo(38, 22);
    f.lineTo(47, 32);
    f.lineTo(90, 32);
    f.lineTo(90, 84);
    f.lineTo(10, 84);
    f.closeSubpath();
    // The outline is stroked, not filled; FolderPlus draws its plus inside it.
    p.setPen(stroke(c, 7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(f);
}

void drawGlyph(QPainter& p, Glyph g, const QColor& c)
{
    switch (g) {
    case Glyph::Play:
        ring(p, c);
        fillPolygon(p, c, QPolygonF({{40, 30}, {40, 70}, {72, 50}}));
        break;
    case Glyph::Pause:
        ring(p, c);
        p.fillRect(QRectF(35, 30, 10, 40), c);
        p.fillRect(QRectF(55, 30, 10, 40), c);
        break;
    case Glyph::Stop:
        ring(p, c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(33, 33, 34, 34), 3, 3);
        break;
    case Glyph::Loop: {
        p.setPen(stroke(c, 9));
        p.setBrush(Qt::NoBrush);
        QPainterPath top;
        top.moveTo(18, 62);
        top.lineTo(18, 48);
        // arcTo angles are in degrees, counter-clockwise from three o'clock. Starting at 180 and
        // sweeping -90 turns the left side into the top edge.
        top.arcTo(QRectF(18, 24, 24, 24), 180, -90);
        top.lineTo(66, 24);
        p.drawPath(top);
        QPainterPath bottom;
        bottom.moveTo(82, 38);
        bottom.lineTo(82, 52);
        bottom.arcTo(QRectF(58, 52, 24, 24), 0, -90);
        bottom.lineTo(34, 76);
        p.drawPath(bottom);
        fillPolygon(p, c, QPolygonF({{62, 10}, {80, 24}, {62, 38}}));
        fillPolygon(p, c, QPolygonF({{38, 62}, {20, 76}, {38, 90}}));
        break;
    }
    case Glyph::Speaker:
        fillPolygon(p, c, QPolygonF({{12, 38}, {30, 38}, {52, 18}, {52, 82}, {30, 62}, {12, 62}}));
        p.setPen(stroke(c, 7));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, so each wave spans 100 degrees centred on the
        // right.
        p.drawArc(QRectF(44, 32, 30, 36), -50 * 16, 100 * 16);
        p.drawArc(QRectF(40, 16, 50, 68), -50 * 16, 100 * 16);
        break;
    case Glyph::Pencil: {
        // The rotation is confined to the pencil; the base line after restore is drawn level.
        p.save();
        p.translate(52, 46);
        p.rotate(-45);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(-24, -9, 46, 18));
        p.drawRoundedRect(QRectF(26, -9, 12, 18), 3, 3);
        p.drawPolygon(QPolygonF({{-28, -9}, {-28, 9}, {-44, 0}}));
        p.restore();
        p.setPen(stroke(c, 6));
        p.drawLine(QPointF(40, 90), QPointF(88, 90));
        break;
    }
    case Glyph::Copy: {
        p.setPen(stroke(c, 7));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(12, 10, 50, 60), 6, 6);
        QPainterPath front;
        front.addRoundedRect(QRectF(36, 30, 52, 62), 6, 6);
        // The front page's area is cleared before it is filled, which removes the part of the back
        // page's outline that it covers.
        clearShape(p, front);
        p.fillPath(front, c);
        break;
    }
    case Glyph::ChevronLeft:
        strokePolyline(p, c, 14, QPolygonF({{64, 16}, {34, 50}, {64, 84}}));
        break;
    case Glyph::ChevronRight:
        strokePolyline(p, c, 14, QPolygonF({{36, 16}, {66, 50}, {36, 84}}));
        break;
    case Glyph::Eraser:
        eraser(p, c, 1.0, QPointF(52, 44));
        p.setPen(stroke(c, 6));
        p.drawLine(QPointF(14, 88), QPointF(86, 88));
        break;
    case Glyph::EraserAll:
        eraser(p, c, 0.8, QPointF(40, 52));
        p.setPen(stroke(c, 6));
        p.drawLine(QPointF(74, 14), QPointF(74, 30));
        p.drawLine(QPointF(82, 38), QPointF(94, 38));
        p.drawLine(QPointF(84, 22), QPointF(92, 16));
        p.drawLine(QPointF(10, 90), QPointF(70, 90));
        break;
    case Glyph::EraserPad:
        p.setPen(stroke(c, 6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, 84, 84), 12, 12);
        eraser(p, c, 0.62, QPointF(50, 50));
        break;
    case Glyph::Trash: {
        p.setPen(stroke(c, 8));
        p.drawLine(QPointF(14, 24), QPointF(86, 24));
        p.setPen(stroke(c, 6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(38, 10, 24, 14), 3, 3);
        p.setPen(stroke(c, 7));
        p.drawPolygon(QPolygonF({{22, 34}, {78, 34}, {72, 90}, {28, 90}}));
        p.setPen(stroke(c, 6));
        p.drawLine(QPointF(42, 46), QPointF(42, 78));
        p.drawLine(QPointF(58, 46), QPointF(58, 78));
        break;
    }
    case Glyph::Import:
        p.setPen(stroke(c, 10));
        p.drawLine(QPointF(50, 10), QPointF(50, 58));
        strokePolyline(p, c, 10, QPolygonF({{30, 40}, {50, 60}, {70, 40}}));
        strokePolyline(p, c, 10, QPolygonF({{12, 56}, {12, 88}, {88, 88}, {88, 56}}));
        break;
    case Glyph::Save: {
        QPainterPath disk;
        disk.addPolygon(QPolygonF({{10, 10}, {74, 10}, {90, 26}, {90, 90}, {10, 90}}));
        disk.closeSubpath();
        p.fillPath(disk, c);
        QPainterPath shutter;
        shutter.addRect(QRectF(26, 10, 40, 26));
        // The shutter is cut out and then a 9-by-16 bar is painted back inside it; the label is
        // cut out the same way and then given two lines.
        clearShape(p, shutter);
        p.fillRect(QRectF(52, 15, 9, 16), c);
        QPainterPath label;
        label.addRoundedRect(QRectF(22, 50, 56, 34), 3, 3);
        clearShape(p, label);
        p.setPen(stroke(c, 5));
        p.drawLine(QPointF(32, 62), QPointF(68, 62));
        p.drawLine(QPointF(32, 73), QPointF(68, 73));
        break;
    }
    case Glyph::Check:
        ring(p, c);
        strokePolyline(p, c, 11, QPolygonF({{28, 52}, {44, 68}, {74, 36}}));
        break;
    case Glyph::FolderPlus:
        folderOutline(p, c);
        p.setPen(stroke(c, 8));
        p.drawLine(QPointF(50, 44), QPointF(50, 74));
        p.drawLine(QPointF(35, 59), QPointF(65, 59));
        break;
    case Glyph::WavePlus:
        waveBars(p, c, {10, 23, 36, 49}, {24, 60, 84, 40});
        p.setPen(stroke(c, 9));
        p.drawLine(QPointF(78, 30), QPointF(78, 70));
        p.drawLine(QPointF(58, 50), QPointF(98, 50));
        break;
    case Glyph::ArrowUp:
        fillPolygon(p, c, bigArrowUp());
        break;
    case Glyph::ArrowDown:
        fillPolygon(p, c, flipped(bigArrowUp()));
        break;
    case Glyph::ArrowUpOutline:
        p.setPen(stroke(c, 8));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(bigArrowUp());
        break;
    case Glyph::ArrowDownOutline:
        p.setPen(stroke(c, 8));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(flipped(bigArrowUp()));
        break;
    case Glyph::WaveIn:
        waveBars(p, c, {58, 70, 82, 94}, {40, 80, 56, 28});
        p.setPen(stroke(c, 9));
        p.drawLine(QPointF(6, 50), QPointF(40, 50));
        strokePolyline(p, c, 9, QPolygonF({{26, 34}, {42, 50}, {26, 66}}));
        break;
    case Glyph::WaveOut:
        waveBars(p, c, {6, 18, 30, 42}, {28, 56, 80, 40});
        p.setPen(stroke(c, 9));
        p.drawLine(QPointF(58, 50), QPointF(92, 50));
        strokePolyline(p, c, 9, QPolygonF({{76, 34}, {92, 50}, {76, 66}}));
        break;
    case Glyph::Document: {
        p.setPen(stroke(c, 7));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{20, 8}, {62, 8}, {80, 26}, {80, 92}, {20, 92}}));
        strokePolyline(p, c, 6, QPolygonF({{62, 8}, {62, 26}, {80, 26}}));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(34, 64, 16, 12));
        p.setPen(stroke(c, 6));
        p.drawLine(QPointF(48, 70), QPointF(48, 40));
        p.drawLine(QPointF(48, 40), QPointF(64, 46));
        break;
    }
    case Glyph::Lock:
    case Glyph::Unlock: {
        QPainterPath shackle;
        if (g == Glyph::Lock) {
            shackle.moveTo(32, 46);
            shackle.lineTo(32, 30);
            // A 36-unit arc from 180 to 0 forms the shackle top. Unlock lifts the shackle by 8
            // units and stops its right leg at 28, leaving a gap above the body's top at 44.
            shackle.arcTo(QRectF(32, 12, 36, 36), 180, -180);
            shackle.lineTo(68, 46);
        } else {
            shackle.moveTo(32, 46);
            shackle.lineTo(32, 22);
            shackle.arcTo(QRectF(32, 4, 36, 36), 180, -180);
            shackle.lineTo(68, 28);
        }
        // Flat caps make the shackle legs end square where they meet the body.
        p.setPen(stroke(c, 9, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shackle);
        QPainterPath body;
        body.addRoundedRect(QRectF(18, 44, 64, 48), 8, 8);
        p.fillPath(body, c);
        QPainterPath hole;
        hole.addEllipse(QPointF(50, 62), 7, 7);
        // The circle and slot together form the keyhole, which is cut through the filled body.
        hole.addRect(QRectF(47, 62, 6, 16));
        clearShape(p, hole);
        break;
    }
    case Glyph::Note: {
        p.save();
        // The head is an ellipse rotated -20 degrees about its own centre, so the stem at x = 45
        // meets its right edge.
        p.translate(32, 76);
        p.rotate(-20);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(-17, -12, 34, 24));
        p.restore();
        p.setPen(stroke(c, 9, Qt::FlatCap));
        p.drawLine(QPointF(45, 72), QPointF(45, 8));
        QPainterPath flag;
        flag.moveTo(45, 10);
        flag.cubicTo(60, 22, 82, 26, 74, 54);
        p.setPen(stroke(c, 8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(flag);
        break;
    }
    case Glyph::Close:
        ring(p, c);
        p.setPen(stroke(c, 9));
        p.drawLine(QPointF(34, 34), QPointF(66, 66));
        p.drawLine(QPointF(66, 34), QPointF(34, 66));
        break;
    case Glyph::FolderOpen: {
        QPainterPath back;
        back.moveTo(12, 80);
        back.lineTo(12, 18);
        back.lineTo(38, 18);
        back.lineTo(46, 28);
        back.lineTo(80, 28);
        back.lineTo(80, 40);
        p.setPen(stroke(c, 7));
        p.setBrush(Qt::NoBrush);
        p.drawPath(back);
        fillPolygon(p, c, QPolygonF({{24, 46}, {94, 46}, {80, 86}, {10, 86}}));
        break;
    }
    case Glyph::TriangleUp:
        fillPolygon(p, c, QPolygonF({{50, 24}, {86, 72}, {14, 72}}));
        break;
    case Glyph::TriangleDown:
        fillPolygon(p, c, QPolygonF({{50, 76}, {86, 28}, {14, 28}}));
        break;
    case Glyph::PadGrid:
        p.setPen(Qt::NoPen);
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                // The cells are 26 units wide at a 31-unit pitch, starting at 6, 37 and 68, so the
                // grid ends at 94. The middle cell is painted in the accent colour.
                p.setBrush(r == 1 && col == 1 ? Colours::accent() : c);
                p.drawRoundedRect(QRectF(6 + col * 31, 6 + r * 31, 26, 26), 5, 5);
            }
        }
        break;
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between radius 46 and 19, starting straight
            // up. The centre sits at y = 53, so the top point is at y = 7.
            const qreal r = (i % 2 == 0) ? 46 : 19;
            const qreal a = qDegreesToRadians(-90 + i * 36.0);
            star << QPointF(50 + r * std::cos(a), 53 + r * std::sin(a));
        }
        fillPolygon(p, c, star);
        break;
    }
    case Glyph::Folder: {
        QPainterPath f;
        f.moveTo(8, 20);
        f.lineTo(38, 20);
        f.lineTo(47, 30);
        f.lineTo(92, 30);
        f.lineTo(92, 86);
        f.lineTo(8, 86);
        f.closeSubpath();
        p.fillPath(f, c);
        QPainterPath tab;
        // The band from y = 38 to 42 is cleared across the full width, separating the flap from
        // the body.
        tab.addRect(QRectF(8, 38, 84, 4));
        clearShape(p, tab);
        break;
    }
    case Glyph::MoveUp:
        p.setPen(stroke(c, 9));
        // A bar across the top, above the arrow, marks the limit being moved toward.
        p.drawLine(QPointF(14, 10), QPointF(86, 10));
        fillPolygon(p, c, QPolygonF({{50, 24}, {84, 58}, {62, 58}, {62, 92}, {38, 92}, {38, 58}, {16, 58}}));
        break;
    case Glyph::Sun: {
        // The radial gradient lightens the disc's centre toward the given colour at radius 24,
        // just beyond the 21-unit disc.
        QRadialGradient glow(50, 50, 24);
        glow.setColorAt(0, c.lighter(130));
        glow.setColorAt(1, c);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(50, 50), 21, 21);
        p.setPen(stroke(c, 7));
        for (int i = 0; i < 12; ++i) {
            const qreal a = qDegreesToRadians(i * 30.0);
            // Twelve rays are placed every 30 degrees: even ones run from 30 to 45 and odd ones
            // from 31 to 39, alternating long and short.
            const qreal inner = (i % 2 == 0) ? 30 : 31;
            const qreal outer = (i % 2 == 0) ? 45 : 39;
            p.drawLine(QPointF(50 + inner * std::cos(a), 50 + inner * std::sin(a)),
                       QPointF(50 + outer * std::cos(a), 50 + outer * std::sin(a)));
        }
        break;
    }
    case Glyph::Moon: {
        QPainterPath disc;
        disc.addEllipse(QRectF(12, 12, 76, 76));
        QPainterPath bite;
        bite.addEllipse(QRectF(36, 2, 70, 70));
        // The crescent is the disc minus the offset bite, computed as a path so it can serve as a
        // fill and as a clip.
        const QPainterPath crescent = disc.subtracted(bite);
        QLinearGradient shade(12, 12, 70, 88);
        shade.setColorAt(0, c.lighter(130));
        shade.setColorAt(1, c.darker(115));
        p.fillPath(crescent, shade);
        // Craters.
        p.save();
        // The clip keeps the craters inside the crescent, and restore drops it before the small
        // plus-shaped sparkles are drawn outside.
        p.setClipPath(crescent);
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(125));
        p.drawEllipse(QRectF(20, 40, 12, 10));
        p.drawEllipse(QRectF(30, 62, 9, 8));
        p.drawEllipse(QRectF(46, 76, 10, 7));
        p.drawEllipse(QRectF(22, 26, 6, 6));
        p.restore();
        p.setPen(stroke(c, 4));
        p.drawLine(QPointF(80, 70), QPointF(90, 70));
        p.drawLine(QPointF(85, 65), QPointF(85, 75));
        p.drawLine(QPointF(68, 86), QPointF(76, 86));
        p.drawLine(QPointF(72, 82), QPointF(72, 90));
        p.drawLine(QPointF(76, 40), QPointF(82, 40));
        p.drawLine(QPointF(79, 37), QPointF(79, 43));
        break;
    }
    }
}

QFont badgeFont(int pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

void badge(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(ink);
    // The text size is 62% of the badge height, so a 22-high badge uses 13-pixel text. The pill's
    // corner radius is half the height.
    p.setFont(badgeFont(int(r.height() * 0.62)));
    p.drawText(r, Qt::AlignCenter, text);
}

// Brand letters drawn as strokes on a box one unit high.
void wordmark(QPainter& p, const QString& word, QPointF origin, qreal height, const QColor& c)
{
    // Each letter sits in a box 0.66 wide and 1 high with 0.30 between letters, all scaled by
    // height; the 0.19 pen width scales too. At height 22 a letter is 14.52 wide and advances
    // 21.12.
    const qreal w = 0.66;
    const qreal gap = 0.30;
    p.save();
    p.translate(origin);
    p.scale(height, height);
    p.setPen(QPen(c, 0.19, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    qreal x = 0;
    for (const QChar ch : word) {
        QPainterPath path;
        switch (ch.toLatin1()) {
        case 'Z':
            path.moveTo(x, 0);
            path.lineTo(x + w, 0);
            path.lineTo(x, 1);
            path.lineTo(x + w, 1);
            break;
        case 'E':
            path.moveTo(x + w, 0);
            path.lineTo(x, 0);
            path.lineTo(x, 1);
            path.lineTo(x + w, 1);
            path.moveTo(x, 0.5);
            path.lineTo(x + w * 0.8, 0.5);
            break;
        case 'L':
            path.moveTo(x, 0);
            path.lineTo(x, 1);
            path.lineTo(x + w, 1);
            break;
        case 'T':
            path.moveTo(x, 0);
            path.lineTo(x + w, 0);
            path.moveTo(x + w / 2, 0);
            path.lineTo(x + w / 2, 1);
            break;
        case 'O':
            path.addRoundedRect(QRectF(x, 0, w, 1), w * 0.42, w * 0.42);
            break;
        case 'R':
            path.moveTo(x, 1);
            path.lineTo(x, 0);
            path.lineTo(x + w - 0.25, 0);
            path.arcTo(QRectF(x + w - 0.5, 0, 0.5, 0.52), 90, -180);
            path.lineTo(x, 0.52);
            path.moveTo(x + w * 0.45, 0.52);
            path.lineTo(x + w, 1);
            break;
        // A character without a case draws nothing but still takes its place.
        default:
            break;
        }
        p.drawPath(path);
        x += w + gap;
    }
    p.restore();
}

qreal wordmarkWidth(const QString& word, qreal height)
{
    // The same advance as wordmark() without the trailing gap: six letters at height 22 give 22 ×
    // (3.96 + 1.5) = 120.12.
    return height * (word.size() * 0.66 + (word.size() - 1) * 0.30);
}

} // namespace

QImage drawIcon(int width, int height, Glyph glyph, const QColor& colour)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 100-unit box by the smaller side and centres it. For example, 48 by 32 gives s =
    // 0.32, with x offset 8 and y offset 0.
    const qreal s = std::min(width, height) / 100.0;
    p.translate((width - 100 * s) / 2, (height - 100 * s) / 2);
    p.scale(s, s);
    drawGlyph(p, glyph, colour);
    return img;
}

QImage drawPadCard(int width, int height, int number)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Insetting by 1.5 keeps the whole 3-wide border inside the image.
    const QRectF outer(1.5, 1.5, width - 3, height - 3);
    QLinearGradient face(0, 0, 0, height);
    face.setColorAt(0, QColor(248, 248, 248));
    face.setColorAt(1, QColor(214, 214, 214));
    p.setPen(QPen(QColor(150, 150, 150), 3));
    p.setBrush(face);
    p.drawRoundedRect(outer, 14, 14);
    // The striking surface.
    p.setPen(QPen(QColor(196, 196, 196), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(14, 14, width - 28, height - 28), 10, 10);
    // A large faint number on the right.
    p.setPen(QColor(205, 205, 205));
    p.setFont(badgeFont(int(height * 0.62)));
    p.drawText(QRectF(width * 0.55, 4, width * 0.42, height - 8), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(number));
    // The dark "PAD<n>" badge sits in the top left corner, over the card face.
    badge(p, QRectF(10, 10, 64, 22), QStringLiteral("PAD%1").arg(number), QColor(45, 45, 45), Qt::white);
    return img;
}

QImage drawTriggerCard(int width, int height, const QString& text, bool pedal, const QColor& badgeColour)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient face(0, 0, 0, height);
    face.setColorAt(0, QColor(52, 52, 52));
    face.setColorAt(1, QColor(24, 24, 24));
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 10, 10);
    // Pedal triggers get a trapezoid outline; other triggers get two concentric circles centred at
    // 80% of the width.
    if (pedal) {
        QPainterPath shape;
        shape.moveTo(width * 0.70, height * 0.22);
        shape.lineTo(width * 0.90, height * 0.22);
        shape.lineTo(width * 0.93, height * 0.84);
        shape.lineTo(width * 0.67, height * 0.84);
        shape.closeSubpath();
        p.setPen(QPen(QColor(78, 78, 78), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    } else {
        p.setPen(QPen(QColor(70, 70, 70), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(width * 0.80, height * 0.55), height * 0.26, height * 0.26);
        p.drawEllipse(QPointF(width * 0.80, height * 0.55), height * 0.12, height * 0.12);
    }
    // The badge width grows with the text, at 14 plus 10 per character, so four characters give
    // 54.
    const qreal bw = 14 + text.size() * 10;
    badge(p, QRectF(8, 8, bw, 20), text, badgeColour, Qt::white);
    return img;
}

QImage drawStepCard(int width, int height, int number)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // This card starts opaque black and not transparent, so the area outside the rounded card
    // stays black.
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(6, 6, width - 12, height - 12), 10, 10);
    p.fillPath(card, Qt::white);
    // The tag sits in the card's lower left corner and follows its rounding;
    // only its upper right corner is rounded on its own.
    const QRectF tag(6, height - 40, 82, 34);
    QPainterPath tagPath;
    tagPath.addRoundedRect(tag, 8, 8);
    QPainterPath square;
    square.addRect(QRectF(tag.left(), tag.top(), tag.width() / 2, tag.height()));
    // The two rectangles cover the tag's left half and bottom half, squaring every corner except
    // the upper right. The intersection with the card then rounds the lower left corner to the
    // card's own curve.
    square.addRect(QRectF(tag.left(), tag.center().y(), tag.width(), tag.height() / 2));
    p.fillPath(tagPath.united(square).intersected(card), QColor(38, 38, 38));
    p.setPen(Qt::white);
    p.setFont(badgeFont(15));
    p.drawText(tag, Qt::AlignCenter, QStringLiteral("NO. %1").arg(number));
    return img;
}

int stepCardNumber(int fileNumber)
{
    // Number 1 maps to 20 and every other number to one less, so 5 gives 4.
    return fileNumber == 1 ? 20 : fileNumber - 1;
}

QImage drawLogo(int width, int height, const QColor& background, const QColor& letters)
{
    // The logo is opaque RGB, filled with the background before anything is drawn.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QString word = QStringLiteral("ZELTOR");
    const qreal h = 22;
    const qreal markWidth = 14;
    // The total width is the 14-wide stripe, an 8-unit gap and the word. x0 and y0 centre that
    // block in the image.
    const qreal total = markWidth + 8 + wordmarkWidth(word, h);
    const qreal x0 = (width - total) / 2;
    const qreal y0 = (height - h) / 2;
    // A slanted accent stripe before the letters.
    p.setPen(Qt::NoPen);
    p.setBrush(Colours::accent());
    // The parallelogram leans right, from x0..x0+8 at the bottom to x0+6..x0+14 at the top, and
    // extends 2 units beyond the letters above and below.
    p.drawPolygon(QPolygonF({{x0 + 6, y0 - 2}, {x0 + markWidth, y0 - 2}, {x0 + 8, y0 + h + 2}, {x0, y0 + h + 2}}));
    wordmark(p, word, QPointF(x0 + markWidth + 8, y0), h, letters);
    return img;
}

QImage drawProgramIcon(int side)
{
    QImage img = canvas(side, side);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in 128 units scaled to side. The 3-by-3 grid at a 31-unit pitch starts at 20
    // and ends at 108, inside the face that spans 4 to 124.
    const qreal s = side / 128.0;
    p.scale(s, s);
    QLinearGradient face(0, 0, 0, 128);
    face.setColorAt(0, QColor(58, 58, 58));
    face.setColorAt(1, QColor(18, 18, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const bool lit = (r == 1 && c == 1);
            p.setBrush(lit ? Colours::accent() : QColor(205, 205, 205));
            p.drawRoundedRect(QRectF(20 + c * 31, 20 + r * 31, 26, 26), 6, 6);
        }
    }
    return img;
}
