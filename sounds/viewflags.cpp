/*
 * Defines the three mouse-state flags declared in viewflags.h, each starting false.
 */
#include "sounds/viewflags.h"

bool isDoubleClick = false;
bool leftbuttonflag = false;
bool isRightDoubleClick = false;
