#pragma once
// The drawings of the picture generator. Icons are drawn in a 100 x 100 box
// fitted into the picture; cards and logos are drawn at their pixel size.

#include <QColor>
#include <QImage>
#include <QString>

enum class Glyph {
    Play, Pause, Stop, Loop, Speaker, Pencil, Copy, ChevronLeft, ChevronRight,
    Eraser, EraserAll, EraserPad, Trash, Import, Save, Check, FolderPlus, WavePlus,
    ArrowUp, ArrowDown, ArrowUpOutline, ArrowDownOutline, WaveIn, WaveOut, Document,
    Lock, Unlock, Note, Close, FolderOpen, TriangleUp, TriangleDown, PadGrid, Star,
    Folder, MoveUp, Sun, Moon
};

namespace Colours {
// Glyphs on the light look (background rgb(236, 236, 236)).
inline QColor onLight() { return QColor(51, 51, 51); }
// Glyphs on the dark look and on the black bars.
inline QColor onDark() { return QColor(240, 240, 240); }
inline QColor accent() { return QColor(4, 156, 232); }
}

QImage drawIcon(int width, int height, Glyph glyph, const QColor& colour);

// Light pad cell with a "PAD<n>" badge.
QImage drawPadCard(int width, int height, int number);
// Dark trigger or foot-switch cell with a badge; pedal adds a pedal outline.
QImage drawTriggerCard(int width, int height, const QString& badge, bool pedal, const QColor& badgeColour);
// White card on black with a dark tag "NO. <n>" in the lower left corner.
QImage drawStepCard(int width, int height, int number);
// The number the kit-chain picture "step (<fileNumber>).png" shows: the form
// gives step k the file k + 1 and step 20 the file 1, so that every step's
// box reads its own number.
int stepCardNumber(int fileNumber);
// The brand wordmark on a plain background.
QImage drawLogo(int width, int height, const QColor& background, const QColor& letters);
// The program icon.
QImage drawProgramIcon(int side);
