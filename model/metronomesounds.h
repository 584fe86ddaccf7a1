#pragma once
// The rules of the metronome list: exactly five sounds, each larger than
// 4,096 bytes, imported as a complete set and deleted one by one.

#include "kitmodel.h"

#include <QString>
#include <QVector>

namespace KitModel {

// A sound file of at most this many bytes is refused (4,097 is the smallest
// accepted).
constexpr qint64 METRONOME_SOUND_MIN_REFUSED = 4096;

struct MetronomeCandidate {
    QString name; // the file name with extension
    QString path; // the path with native separators
    qint64 size = 0;
};

// The files of a folder as candidates: regular files only (no folders, no
// "." or ".."). `byName` sorts them by name; otherwise they keep the order
// in which the file system lists them (the module's disk lists files in the
// order they were created).
QVector<MetronomeCandidate> metronomeFolderCandidates(const QString& folder, bool byName);

enum class MetronomeCount {
    Full,    // the list holds five sounds already
    TooMany, // listed + candidates above five
    TooFew,  // listed + candidates below five (also no candidates)
    Exact,   // listed + candidates is five
};

MetronomeCount metronomeCount(int listed, int candidates);

struct MetronomeImport {
    MetronomeCount count = MetronomeCount::TooFew;
    QVector<int> refused; // candidates of at most 4,096 bytes, in order
    int accepted = 0;
    bool complete = false; // the list holds five sounds now
    int listed = 0;        // sounds in the list now
};

// Checks the count first and changes nothing unless it is exactly five.
// Then appends each candidate larger than 4,096 bytes to clickList (name,
// path, size, and as offset the sizes of the candidates accepted before it
// in this import). With `withRecords` (an import from the module's click
// folder) each accepted candidate also gets a record in clickSetList: the
// name cut to 16 characters, its path as file (so that a delete finds it),
// its position in clickSetList as number, unlocked, start 0, length and end
// its size.
MetronomeImport importMetronomeSounds(QVector<SOUND_LIST_INFO>& clickList, QVector<SOUND_INDEX>& clickSetList,
                                      const QVector<MetronomeCandidate>& candidates, bool withRecords);

struct MetronomeDelete {
    int removed = 0;       // entries of clickList removed
    int records = 0;       // records of clickSetList removed
    bool complete = false; // the list still holds five sounds
    int listed = 0;        // sounds in the list now
};

// Removes every clickList entry and every clickSetList record whose file is
// `file` (compared exactly, after trimming the given text).
MetronomeDelete deleteMetronomeSound(QVector<SOUND_LIST_INFO>& clickList, QVector<SOUND_INDEX>& clickSetList,
                                     const QString& file);

} // namespace KitModel
