#pragma once
// Room for the rows of a widget the form holds at a minimum height of its
// own. Such a widget is laid out at that height, not at what its layout
// needs; where the lines of its texts (in the fonts of the machine) and the
// margins of its layout need more, its rows are squeezed and their texts
// cut. The widget grows to what its layout needs, never beyond its maximum
// height; a widget with room enough keeps its minimum.

class QWidget;

namespace RowRoom {

// The minimum height w needs for the rows of its layout: at least the
// minimum height it has, at most its maximum height. A widget without a
// layout or without a minimum height of its own keeps what it has.
int minimumHeightFor(QWidget* w);

// Raises the minimum height of w to minimumHeightFor(w).
void makeRoom(QWidget* w);

} // namespace RowRoom
