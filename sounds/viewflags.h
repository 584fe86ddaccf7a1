#pragma once
// Flags by which the macOS program's sound views tell the press handlers of
// their lists what the mouse did. Plain globals on the GUI thread, false at
// start. The Windows program never sets them.

// The last mouse event of the sound-group list (WaveTreeView1) was a double
// click; the list's press handler starts no drag and clears it.
extern bool isDoubleClick;
// A drag of several selected sounds of the sound-group list is under way
// (set by WaveTreeView1::startDrag); the press handler drags them only while
// it is set and clears it when all rows are done; a release clears it too.
extern bool leftbuttonflag;
// The last mouse event of the sound list (TotalTreeView) was a double click;
// the list's press handler starts no drag and clears it.
extern bool isRightDoubleClick;
