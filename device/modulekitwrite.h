#pragma once
// The kit write of USB device mode: kit k's file on the module (KIT/kNNN.ini)
// is rewritten in place as one packed kit record through a memory mapping;
// the file is never created or extended, and every byte after the record
// stays as it is.

#include "model/kitmodel.h"
#include "model/modulesync.h"

#include <QString>
#include <QVector>

namespace ModuleKitWrite {

// Writes `kit` as kit kitNumber (1 .. 100) into kitPath/kNNN.ini. False when
// the number is out of range, the file is missing, shorter than one record
// or cannot be mapped (reported on the debug stream).
bool writeKit(const QString& kitPath, int kitNumber, const KitModel::soundKit& kit);

// The write of a kit being left: first its sound numbers are refreshed from
// the sound list (ModuleSync::refreshKitSoundNumbers, the used rows go to
// *waveList when given), then the kit is written.
bool refreshAndWriteKit(const QString& kitPath, int kitNumber, KitModel::soundKit& kit,
                        const QVector<ModuleSync::SoundRow>& rows,
                        QVector<KitModel::SOUND_LIST_INFO>* waveList = nullptr);

} // namespace ModuleKitWrite
