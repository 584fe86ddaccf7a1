#pragma once
// The state the sound panels keep beside their item models: the kept names
// of the groups panel, from which a refused rename brings the previous name
// back, the snapshot of the groups, and the flags that travel with a drag
// of sounds to the kit editor's drop handling. The main window owns one
// and keeps the member names (leftGroupList, dropToPadOrRight, ...) as
// references bound to it.

#include "sounds/soundfilexml.h"

#include <QString>
#include <QVector>

struct SoundPanelState {
    // The groups in model order, rebuilt from the group tree after changes.
    QVector<soundfilexml::strSoundGroup> soundGroupList;
    // The last accepted name of each group, counted from the bottom row of
    // the tree upwards: entry i belongs to row (number of groups - 1 - i).
    QVector<QString> leftGroupList;
    // Entry i: the last accepted names of the sounds of group entry i, in
    // row order. No fixed number of groups.
    QVector<QVector<QString>> leftSoundList;

    // Several sounds are being dragged: the pads refuse the drop, only the
    // sound list takes them.
    bool dropToPadOrRight = false;
    // USB device mode: 0 for a drag from the groups panel, 1 for one from
    // the sound list.
    int dragLeftOrRight = 0;
};
