#pragma once
// The orders in which the sound list shows its sounds, the sound-order file
// wave_sort.txt and renumbering. An order decides only the order of the
// rows; the sound records, their numbers and everything saved stay as they
// are (renumbering alone changes numbers).

#include "kitmodel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace KitModel {

enum class SoundOrderMode {
    Default,    // "DEFAULT": record order
    Kit,        // "KIT": in the order the kits use the sounds, then the others
    Ascending,  // "ASC": by name and number, case-insensitive
    Descending, // "DESC": the exact reverse of "ASC"
};

// One row of the sound list: number (column 0), name (1), file (2) and the
// lock icon, with the record it shows.
struct SoundRow {
    QString number;
    QString name;
    QString file;
    bool locked = false;
    int record = -1;
};

// The name of a sound record: its 16-byte name field by the name rule.
QString soundRecordName(const SOUND_INDEX& sound);

// The sort key of a record: name, "*" and number (Kick, 12: "Kick*12").
QString soundSortKey(const SOUND_INDEX& sound);

// The distinct sound files the kits use, in order of first use: kits in
// list order, in each the 19 inputs with wave A before wave B, then hi-hat
// layers 1 to 5. Files are compared exactly; empty files are skipped.
QStringList soundFilesInKitOrder(const QVector<soundKit>& kits);

// The record indexes in the order of `mode`. Every record appears exactly
// once. Kit: for each used file its first record, then the remaining
// records by ascending number (record order among equal numbers).
// Ascending: keys sorted once, case-insensitively (ties by exact key, then
// record order). `kits` is read only for Kit.
QVector<int> soundOrder(SoundOrderMode mode, const QVector<SOUND_INDEX>& sounds, const QVector<soundKit>& kits);

// The rows for that order. Default rows take the lock flag of their record;
// the other orders take that of the last record with the row's file.
QVector<SoundRow> soundRows(SoundOrderMode mode, const QVector<SOUND_INDEX>& sounds, const QVector<soundKit>& kits);

// Numbers the records 1 to n in record order (whatever their files); the
// rows in record order afterwards are soundRows(Default, ...).
void renumberSounds(QVector<SOUND_INDEX>& sounds);

// --- wave_sort.txt ---------------------------------------------------------

// One line per name, top to bottom: the name by the shared name rule
// (NameCodec::encodeText: Latin-1, or UTF-8 for a name Latin-1 cannot
// carry, so that orderFileNames reads every name back unchanged) and a line
// feed, the last line included.
QByteArray orderFileBytes(const QStringList& names);

// The names of an order file in file order: a line ends at LF, a CR cuts
// it there (so CR LF files read the same), a NUL ends its text; empty lines
// are skipped, blanks kept. Each line is read by the name rule (UTF-8 when
// valid, else Latin-1), so a file this editor wrote reads back unchanged.
QStringList orderFileNames(const QByteArray& bytes);

struct OrderFileMatch {
    enum Status {
        Ok,
        CountMismatch, // the number of lines is neither the rows' nor the records' count
        NotFound,      // a line names no sound that is left
    };
    Status status = CountMismatch;
    QVector<SoundRow> rows; // for Ok: one row per line, in file order
    int line = -1;          // for NotFound: the first line that found no sound
};

// Matches the lines of an order file to the records: each line takes the
// first record, not yet taken, whose name part (the name before its first
// "*") equals the line exactly. Each row shows the line as name and its
// record's number and file, with the lock flag of the last record of that
// file. `shownRows` is the number of rows the list shows now.
OrderFileMatch matchOrderFile(const QStringList& lines, const QVector<SOUND_INDEX>& sounds, int shownRows);

} // namespace KitModel
