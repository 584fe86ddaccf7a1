#pragma once
// The rules of the right-hand sound list that need no widget: the sound-name
// check with its length limit, numbering, and the look-ups that adding and
// deleting need for thousands of sounds at once: the kits that use a sound,
// the records of a file, the locked files. Each look-up is built once per
// command in one pass and answers in constant time, so that a command over
// n sounds costs time in proportion to n, not n times the list.

#include "kitmodel.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace SoundListRules {

constexpr int MaxSounds = KitModel::WAVE_MAX_COUNT;              // 9,999 sounds, numbered 1 to 9,999
constexpr int MaxNameLength = KitModel::SOUND_NAME_LENGTH_MAX;  // 16 characters

enum class NameFault {
    None,
    Blank,          // empty
    BadCharacters,  // breaks the sound-name rule
    TooLong,        // more than maxLength characters
};

// Checked in the order blank, characters, length; maxLength 0 looks at no
// length.
NameFault checkName(const QString& name, int maxLength = MaxNameLength);

// The largest sound number of the records; 0 when there is none. A new
// sound takes this number plus one, so that it never takes a number in use
// (the last record need not hold the largest one).
quint16 largestNumber(const QVector<KitModel::SOUND_INDEX>& records);

// The record of a sound added to the list: its name in the 16-byte field
// (the shared name codec; the fallback "Sound <number>" for a name that
// cannot be stored), its file and number, unlocked, every other field 0.
KitModel::SOUND_INDEX newRecord(const QString& name, const QString& file, quint16 number);

// The name of a record's name field.
QString recordName(const KitModel::SOUND_INDEX& record);

// Which kits use which sound file: built once from the kits (pads, wave A
// and B of the 19 inputs, and hi-hat layers 1 to 5). Files are compared
// exactly, case-sensitively; an empty file is never in use.
class KitUseIndex {
public:
    explicit KitUseIndex(const QVector<KitModel::soundKit>& kits);

    bool inUse(const QString& file) const;
    // The kit numbers (1 to 100) that use the file, each once: first the
    // kits that use it on a pad, ascending, then those that use it only on
    // hi-hat layers, ascending.
    QVector<int> kitNumbers(const QString& file) const;

private:
    struct Use {
        QVector<int> pads;   // kit numbers, ascending
        QVector<int> hiHat;  // kit numbers, ascending
    };
    QHash<QString, Use> m_uses;
};

// The kit numbers as the in-use message lists them: "7、2".
QString kitNumberList(const QVector<int>& numbers);

// The record positions of each file, in record order.
class RecordIndex {
public:
    explicit RecordIndex(const QVector<KitModel::SOUND_INDEX>& records);

    // The first position with the file that was not taken before; -1 when
    // there is none left. Several rows of one file take its records in turn.
    int take(const QString& file);

private:
    QHash<QString, QVector<int>> m_positions;
    QHash<QString, int> m_taken;
};

// The position of the first record with each number.
class NumberIndex {
public:
    explicit NumberIndex(const QVector<KitModel::SOUND_INDEX>& records);
    int first(quint16 number) const { return m_first.value(number, -1); }

private:
    QHash<quint16, int> m_first;
};

// The files of the locked records (wave_lock 0).
QSet<QString> lockedFiles(const QVector<KitModel::SOUND_INDEX>& records);

// Removes the records at the given positions (any order, repeats ignored)
// and keeps the order of the others, in one pass.
void removeRecords(QVector<KitModel::SOUND_INDEX>& records, const QVector<int>& positions);

} // namespace SoundListRules
