/*
 * Turns the primary screen's reported size and horizontal physical resolution into the main
 * window's rectangle. primaryScreen copies the Qt screen data into a Screen; windowRect then takes
 * the screen's whole inches from screenInches (96 dpi when the reported value is unusable), maps
 * them through targetInches to a window width, sets the height to about two thirds of that, and
 * centres the result.
 */
#include "app/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace WindowPlacement {

namespace {

// Physical resolutions outside this range are taken as a broken report.
constexpr double MinDpi = 1.0;
constexpr double MaxDpi = 10000.0;
constexpr double FallbackDpi = 96.0;

bool usableDpi(double dpi)
{
    return std::isfinite(dpi) && dpi >= MinDpi && dpi <= MaxDpi;
}

} // namespace

// Stepwise mapping: for example, 20 inches falls in (16, 21] and gives 12; screens of 8 inches or
// less keep their own width.
int targetInches(int inches)
{
    if (inches > 25)
        return 15;
    if (inches > 21)
        return 14;
    if (inches > 16)
        return 12;
    if (inches > 11)
        return 11;
    if (inches > 10)
        return 10;
    if (inches > 8)
        return 8;
    return inches;
}

int screenInches(int geometryWidth, double dpiX)
{
    if (geometryWidth <= 0 || !usableDpi(dpiX))
        return 0;
    const double inches = double(geometryWidth) / dpiX;
    if (inches >= 255.0)
        return 255;
    return int(inches);
}

QRect windowRect(const Screen& screen)
{
    QRect area = screen.available;
    if (area.width() <= 0 || area.height() <= 0)
        area = screen.geometry;
    if (area.width() <= 0 || area.height() <= 0)
        return QRect(0, 0, DefaultWidth, DefaultHeight);

    const int screenWidth = screen.geometry.width() > 0 ? screen.geometry.width() : area.width();
    double dpi = screen.dpiX;
    int inches = screenInches(screenWidth, dpi);
    if (inches < 1) {
        // A missing or absurd resolution (or a screen narrower than an
        // inch): assume the usual desktop resolution instead.
        dpi = FallbackDpi;
        inches = screenInches(screenWidth, dpi);
    }

    int w = area.width();
    if (inches >= 1) {
        // Example: 1920 pixels at 96 dpi is 20 inches, so the target is 12 inches and the limit is
        // 1152 pixels; that is below 1200, so w stays 1152 and h is 4 * 192 = 768.
        const double limit = targetInches(inches) * dpi;
        if (double(area.width()) > limit) {
            w = int(limit);
            if (w > 1199)
                w = 1080;
        }
    }
    // Dividing first rounds the width down to a multiple of 6, so 1080 gives 720.
    int h = 4 * (w / 6);
    if (w <= 0 || h <= 0) {
        w = qMin(DefaultWidth, area.width());
        h = qMin(DefaultHeight, area.height());
    }

    const int x = area.x() + (area.width() / 2 - w / 2);
    int y = area.y() + (area.height() / 2 - h / 2);
    // A window taller than the area is pinned to the area's top instead of starting above it.
    if (y < area.y())
        y = area.y();
    return QRect(x, y, w, h);
}

bool primaryScreen(Screen* out)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return false;
    out->available = s->availableGeometry();
    out->geometry = s->geometry();
    out->dpiX = s->physicalDotsPerInchX();
    return true;
}

} // namespace WindowPlacement
