#pragma once
// Size and position of the main window, derived from the physical width of
// the screen: a window of about 8 to 15 inches, at most 1080 pixels wide once
// the rule would give 1200 or more, two thirds as high as wide, centred in the
// available area.

#include <QRect>

namespace WindowPlacement {

// What the rule needs to know about a screen.
struct Screen {
    QRect available;   // the desktop without task bars
    QRect geometry;    // the whole screen
    double dpiX = 0;   // physical dots per inch, horizontally
};

// Size used when the screen tells nothing usable (the form's own size).
constexpr int DefaultWidth = 1058;
constexpr int DefaultHeight = 723;

// Target width in inches for a screen that is screenInches whole inches wide.
int targetInches(int screenInches);

// Whole inches of a screen geometryWidth pixels wide at dpiX, capped at 255.
int screenInches(int geometryWidth, double dpiX);

// The window rectangle (client area, global coordinates) for the screen.
// Never empty; its top is never above the available area, and it lies in
// the available area whenever that is large enough.
QRect windowRect(const Screen& screen);

// Screen data of the primary screen; false when the application has none.
bool primaryScreen(Screen* out);

} // namespace WindowPlacement
