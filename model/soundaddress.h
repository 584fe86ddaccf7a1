#pragma once
// The sound address: a sound that stays inside an opened BIN or kit INI file
// is named by the kit file's path, ":U" and five digits, e.g.
// "/media/disk/SAVE/KIT_ALL.BIN:U00012".
//
// The five digits are the sound's address number in that file, which
// SoundAddressMap turns into its position in the file's sound table.

#include "percussionpadfile1.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace SoundAddress {

constexpr int DIGITS = 5;
constexpr int SUFFIX_LENGTH = 2 + DIGITS;  // ":U" and the digits
constexpr int MAX_NUMBER = 99999;
constexpr int METRONOME_BASE = 10000;      // a BIN's metronome sounds are numbered from here

// kitFile + ":U" + number as five zero-padded digits, in the platform's
// native separators; empty for an empty path or a number outside 0..99999.
QString make(const QString& kitFile, int number);

struct Parts {
    QString kitFile;  // with '/' separators
    int number = -1;
};

// An address is recognised at the end of the text only: ":U" (or ":u") and
// exactly five ASCII digits, after a non-empty path. A path may itself hold
// ":U" anywhere before that. Fills `out` when it returns true.
bool parse(const QString& text, Parts* out = nullptr);

inline bool isAddress(const QString& text)
{
    return parse(text);
}

// The kit file of an address ('/' separators); empty for any other text.
QString kitFileOf(const QString& text);

// The file whose presence tells whether the sound is there: the kit file of
// an address (native separators), else the text itself.
QString presencePath(const QString& text);

// Paths compared as the registry compares them: equal after turning native
// separators into '/', letter case counting. Never "contains" or "ends with".
bool samePath(const QString& a, const QString& b);

} // namespace SoundAddress

// The address numbers of one opened kit file's sound table.
//
// Kit INI: a sound's number is its position.
// BIN: a metronome sound (wave number 10000 or more) has 10000 + its
// position; an ordinary sound has its position while fewer than five
// metronome sounds came before it in the table, and after the fifth one a
// count from 0 of the ordinary sounds that follow it. So a BIN with its five
// metronome sounds first (as every BIN the editor writes) numbers them
// 10000..10004 and its ordinary sounds 0, 1, 2, ...; a BIN with 12 ordinary
// sounds and then the five metronome sounds numbers 0..11 and 10012..10016.
// In a table where that rule would give one number twice (ordinary sounds on
// both sides of the fifth metronome sound), the count after the fifth one
// starts above the numbers already given.
class SoundAddressMap
{
public:
    enum class Kind { Bin, KitIni };

    // False, leaving the map empty, when the table is larger than a sound
    // table can be or two sounds would still share a number.
    bool build(Kind kind, const QVector<quint16>& waveNumbers);
    bool build(Kind kind, const P_SOUND_INDEX* table, int count);

    void clear();
    bool isEmpty() const { return m_numbers.isEmpty(); }
    int count() const { return m_numbers.size(); }

    // The address number of the sound at `position`; -1 outside the table.
    int numberAt(int position) const;
    // The table position of address number `number`; -1 when no sound has it.
    int positionOf(int number) const;

    bool isMetronome(int position) const;
    int metronomeCount() const { return m_metronomeCount; }
    // True when positions 0 to 4 hold five metronome sounds.
    bool metronomeFirst() const { return m_metronomeFirst; }

private:
    QVector<int> m_numbers;
    QVector<bool> m_metronome;
    QHash<int, int> m_positions;
    int m_metronomeCount = 0;
    bool m_metronomeFirst = false;
};
