#pragma once
// Sound use in kits: pads, trigger inputs and hi-hat layers refer to a sound
// by its file text and keep the sound's name beside it. These functions carry
// a new name into every kit and tell which sounds of a list the kits use.

#include "kitmodel.h"

#include <QString>
#include <QVector>

namespace SoundUse {

// The file text as kits and lists compare it: trimmed, in the platform's
// separators (sound addresses into kit files are made in them too).
QString comparableFile(const QString& file);

// What a rename changed in the kits.
struct KitRename {
    QVector<int> changedKits;  // kit indexes whose pads or layers took the name, ascending
    bool currentKitPads = false;  // a pad wave of the current kit
    bool hiHatLayers = false;     // a hi-hat layer of some kit

    // The shown kit must be redrawn.
    bool changed() const { return currentKitPads || hiHatLayers; }
};

// Gives every pad wave (A and B, all 19 inputs) of every kit whose file
// equals file (exactly, case-sensitively, after comparableFile) the name
// (trimmed) and, when withHiHat is set, every hi-hat layer 1 to 5 as well.
// An empty file matches nothing.
KitRename renameInKits(QVector<KitModel::soundKit>& kits, int currentKit, const QString& file, const QString& name,
                       bool withHiHat);

// The files of sounds that the kits use, each once: first, in table order,
// those that a pad wave of some kit uses, then those that only hi-hat layers
// use. Files are compared for equality; an empty file is never in use.
QVector<QString> soundFilesInUse(const QVector<KitModel::soundKit>& kits,
                                 const QVector<KitModel::SOUND_INDEX>& sounds);

// The kit numbers (1 to 100) whose kits use the file, each once: first, in
// ascending order, every kit where a pad wave (A or B of the 19 inputs)
// uses it, then, ascending, every other kit where a hi-hat layer uses it.
// Files are compared exactly.
QVector<int> kitsUsingFile(const QVector<KitModel::soundKit>& kits, const QString& file);

// The report of a sound whose file is gone: the file's last path component,
// "sound exists in Kit ", the kit numbers joined by "、", then on their own
// lines the hint to delete it and "File not found:" with the whole file.
// Translated in the context "MainWindow1".
QString missingSoundText(const QString& file, const QVector<int>& kitNumbers);

} // namespace SoundUse
