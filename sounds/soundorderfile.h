#pragma once
// Export and import of the sound-order file wave_sort.txt ("EXP SL" and
// "IMP SL" of the sound list), with their messages. The file format and the
// matching are KitModel's (model/soundlistorder.h).

#include "model/soundlistorder.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace SoundOrderFile {

// Largest order file read; anything longer cannot match a list of 9,999
// sounds and is refused with the count message.
constexpr qint64 MAX_ORDER_FILE_BYTES = 16 * 1024 * 1024;

// The file the export writes: <folder>/wave_sort.txt.
QString exportPath(const QString& folder);

// Writes the names of the rows shown, top to bottom, to
// <desktopFolder>/wave_sort.txt (replacing an existing file only once the
// new one is complete) and reports where. False after a message when the
// list is empty or the file cannot be written.
bool exportOrder(QWidget* parent, const QStringList& shownNames, const QString& desktopFolder);

// Asks for an order file and matches its lines to the records; the rows to
// show in its order go to `rows`. False after a message when the list is
// empty, no file is read, the count differs or a line names no sound; the
// caller then changes nothing.
bool importOrder(QWidget* parent, int shownRows, const QVector<KitModel::SOUND_INDEX>& sounds,
                 QVector<KitModel::SoundRow>* rows);

} // namespace SoundOrderFile
