#pragma once
// Room under group-box titles. A box's title is drawn at its top, over
// whatever the box's layout puts there; where the title's font (or the
// fallback font that draws its characters) is taller than the layout's top
// margin leaves room for, the first row would lie under the title. The
// margin is raised just enough; boxes with room enough keep theirs. A box
// held at a fixed minimum height grows by what its rows then need, never
// beyond its maximum height.

class QGroupBox;
class QWidget;

namespace TitleRoom {

// The top margin the layout of box needs so that no row lies under its
// title: at least the margin it has.
int topMarginFor(QGroupBox* box);

// Raises the layout's top margin of every titled group box under root.
void makeRoom(QWidget* root);

} // namespace TitleRoom
