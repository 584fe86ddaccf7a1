#pragma once
// The pure rules of saving kit files: file names, size limits and which
// sounds a file carries.
//
// The save road uses them in this order: the metronome guard and the sound
// list of the file (metronomeSounds, binSoundRows or kitIniSounds), the
// check that every sound a kit uses is among them (missingSounds), the size
// limit (binFileSize / kitIniFileSize on the sizes of what is written), the
// target names (numberedName, planKitIniFiles), then SafeFileReplace.

#include "kitbuilder.h"
#include "kitmodel.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace KitSave {

using KitModel::SOUND_INDEX;
using KitModel::SOUND_LIST_INFO;
using KitModel::soundKit;
using KitModel::UnresolvedLayer;

// Every offset of a kit file is 32 bits wide: a file may hold 4 GiB, and a
// file of exactly that size passes.
constexpr quint64 FILE_SIZE_LIMIT = Q_UINT64_C(4294967296);

inline bool withinSizeLimit(quint64 size)
{
    return size <= FILE_SIZE_LIMIT;
}

// The import's size check of a chosen kit file: false for a file larger
// than 4 GiB (and for a path that names no file).
bool fileWithinSizeLimit(const QString& path);

// --- names ---------------------------------------------------------------------

constexpr int COUNTER_DIGITS = 9;
constexpr int COUNTER_MAX = 999999999;

bool fileExists(const QString& path);

// The numbered name under which a file is written before it replaces
// `target`: the target's absolute folder, "/", its complete base name, a
// 9-digit zero-padded counter and "." + extension (kits.bin ->
// kits000000000.bin). The counter starts at *counter and rises until the
// name is free; *counter is left at the number taken, so a save that writes
// several files keeps counting. Empty when every number is taken.
QString numberedName(const QString& target, const QString& extension, int* counter,
                     const std::function<bool(const QString&)>& exists = fileExists);

// A kit name as a file name: only letters, digits, blanks and - ~ _ . '
// are kept (others become '_'), no leading or trailing dots or blanks, at
// most 64 characters, never a device name of Windows (CON, NUL, COM1 ...);
// the fallback name when no letter or digit is left. Never a path, never "." or
// "..".
QString fileNameOfKit(const QString& kitName, const QString& fallback);

struct KitIniTarget {
    int kit = 0;       // kit number 1 to 100
    QString fileName;  // "<name>.INI"
    QString path;      // folder + file name
};

// One kit INI per chosen kit, in ascending kit number: "<kit name>.INI" in
// `folder`. Two kits never get names that differ only in letter case: a
// later kit whose name is taken gets "_" and its three-digit kit number
// appended ("New Kit_002.INI"). Kit numbers outside 1..100 or without a name
// entry are left out.
QVector<KitIniTarget> planKitIniFiles(const QVector<int>& chosenKits, const QVector<QString>& kitNames,
                                      const QString& folder);

// --- sizes -------------------------------------------------------------------------

// Bytes of a BIN before its sample data, for a sound table of `entries`
// (metronome sounds included): identity 8, INDE 56, GLOB 843, SKIT 198,716,
// WAV1 and WAV2 8 + 4 x (entries - 3) each, SOUN header 12 and 40 per entry.
// 199,627 + 48 x entries from 3 entries on.
quint64 binFixedSize(int entries);

// Bytes of a kit INI before its sample data: INDE 32, SKIT 12 + 1,987, SOUN
// header 12 and 40 per entry.
quint64 kitIniFixedSize(int entries);

// The size of the file with these sound lengths, added one after the other;
// stops adding once the limit is passed (the result then exceeds it).
quint64 binFileSize(const QVector<quint32>& soundLengths);
quint64 kitIniFileSize(const QVector<quint32>& soundLengths);

// --- the sounds of a file -----------------------------------------------------

// Rows of the right-hand list a BIN carries: rows 0 to 9,999.
constexpr int BIN_ROWS_MAX = 10000;

enum class MetronomeCheck {
    Ok,
    WrongCount,  // not exactly five entries
    EmptyFile,   // an entry names no file
};

// The five metronome sounds of a BIN, as listed: exactly five entries, each
// with a file, all kept (also two that share one file), offsets and sizes 0.
MetronomeCheck metronomeSounds(const QVector<SOUND_LIST_INFO>& clickList, QVector<SOUND_LIST_INFO>* out);

// The ordinary sounds of a BIN: the list rows (name, sound name) up to
// BIN_ROWS_MAX, offsets and sizes 0.
QVector<SOUND_LIST_INFO> binSoundRows(const QVector<SOUND_LIST_INFO>& rows);

// The sounds of one kit's INI file, in order of first use: inputs 1 to 19,
// layer A then B, then hi-hat sounds 1 to 5; a file used twice is listed once
// (compared for equality). The display name is that of the first use.
QVector<SOUND_LIST_INFO> kitIniSounds(const soundKit& kit);

// Layers of the kits (kit position = index in `kits`, or `firstKit` + index)
// whose file text is not among `files`: the save must refuse, since such a
// layer would be written without its sound. Walks the layers as the kit
// builder resolves them: hi-hat sounds 1 to 5, then inputs 0 to 18, A then B.
QVector<UnresolvedLayer> missingSounds(const QVector<soundKit>& kits, const QVector<SOUND_LIST_INFO>& files,
                                       int firstKit = 0);

// The sound-table record of a gathered sound (an entry of waveAttrList or
// clickSetList): the display name stored by the name rule (NameCodec, with
// "Sound " + waveNo as fallback), `file` the sound name as the list holds it,
// the data at `offset` with `size` bytes (wave_end carries the size too).
SOUND_INDEX gatheredRecord(const QString& displayName, const QString& file, int waveNo, quint8 lock,
                           quint32 startCluster, quint32 offset, quint32 size);

// The lock byte a gathered sound is written with: that of the first loaded
// sound whose file equals the sound name, else 1 (unlocked).
quint8 lockFlag(const QVector<SOUND_INDEX>& loadedSounds, const QString& soundName);

} // namespace KitSave
