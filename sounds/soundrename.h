#pragma once
// A sound's new name carried on from the panel where it was given to every
// kit, pad, hi-hat layer and list row that refers to the sound's file.

#include <QString>

class KitDocument;
class QStandardItemModel;

namespace SoundRename {

enum Source {
    FromGroupsPanel = 0,  // the sound list's rows and the pick list take the name too
    FromSoundList = 1,    // the pick list's rows take the name too
};

// Gives the name (trimmed) to every pad wave of every kit whose file equals
// file (trimmed, native separators, case-sensitive) and to every hi-hat
// layer, tells the document which kits changed, and renames the rows of the
// lists named by source (either model may be null). True when the current
// kit's pads, a hi-hat layer or a list row changed: the caller redraws the
// current kit. currentKit is the kit index shown, -1 for none.
bool carry(KitDocument& doc, int currentKit, int source, const QString& file, const QString& name,
           QStandardItemModel* soundList, QStandardItemModel* pickList);

} // namespace SoundRename
