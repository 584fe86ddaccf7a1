#pragma once
// File names of exported sounds. A sound's name becomes one file name in
// the chosen folder and never a path: separators and the characters a FAT
// or Windows file name cannot hold become "_", leading dots and surrounding
// blanks go, and an empty result becomes "SOUND".

#include "fileidentity.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace KitModel {

// Extra names tried for a sound copied out of a kit file: "~1" to "~99".
constexpr int EXPORT_NAME_NUMBERS = 99;

// The base name (without ".wav") that `soundName` is exported under.
QString exportBaseName(const QString& soundName);

// The file name of a sound copied out of a kit file: base + ".wav", or when
// that exists the first free of base + "~1.wav" ... base + "~99.wav"; empty
// when all 100 exist. `exists` answers for a file name in the folder.
QString freeExportFileName(const QString& base, const std::function<bool(const QString&)>& exists);

// The same against a folder on disk.
QString freeExportFileName(const QString& folder, const QString& base);

// The file name of a converted sound: base + ".wav"; an existing file of
// that name is replaced.
QString convertedExportFileName(const QString& base);

// The key by which two file names of one export count as one name: the
// NFC form, letter case not counting, as the FAT disks of the module and the
// Windows and macOS file systems compare names (a name written with a
// precomposed "é" and the same name with "e" and a combining accent are one).
QString exportNameKey(const QString& fileName);

// The file names of one export, chosen sound by sound in the export's order
// before anything is written. A sound copied out of a kit file gets its name
// by freeExportFileName; a converted sound gets base + ".wav", which may
// replace a file of that name, unless what is under that name must be
// spared (see ExportFolder) or the name was given to an earlier sound of
// it: then it too gets the first free of base + "~1.wav" ... base +
// "~99.wav". No name is given twice; names are compared by exportNameKey.
// An empty name: all 100 are taken.
class ExportNames {
public:
    using Test = std::function<bool(const QString& fileName)>;

    // `exists`: something is under that name in the folder; `spared`: what
    // is under that name must not be written over.
    ExportNames(Test exists, Test spared);

    QString kitSoundName(const QString& base);
    QString convertedName(const QString& base);

private:
    bool given(const QString& fileName) const;
    QString take(const QString& fileName);

    Test m_exists;
    Test m_spared;
    QSet<QString> m_given;  // exportNameKey
};

// What lies in the chosen folder, read once before an export writes. Under
// a name (compared by exportNameKey, so "KICK.wav" counts for "Kick.wav",
// and an NFD "Café.wav" for the NFC one) an export must spare:
// - one of the files `spared` (the sources of the sound list's and the
//   metronome's sounds, the opened kit files), judged by file identity
//   (model/fileidentity.h): a hard link, a link, another mount of the
//   folder or another letter case of such a file is that file; the path
//   text stands in only where no identity can be read;
// - a symbolic link (to anything, or leading nowhere) and anything that is
//   no regular file (a folder, a FIFO, a device).
// Any other regular file under the name may be replaced.
//
// `sparedByName` (the files the sounds of the user's sound groups point at,
// maybe a hundred thousand) are spared as `spared` is, by file identity,
// but each is looked at only where it can be the file under a name, so
// that they cost the export nothing per file: a regular entry is compared
// with those of them whose own name is its name (by exportNameKey; they
// may lie anywhere, be named through linked folders or hold ".."), and,
// when the entry has more than one name (a hard link), with all of them,
// once for the export. A file of them named only through a link of
// another name is not seen.
class ExportFolder {
public:
    ExportFolder(const QString& folder, const QStringList& spared, const QStringList& sparedByName = QStringList());

    bool exists(const QString& fileName) const;
    bool spared(const QString& fileName) const;

private:
    QStringList entriesFor(const QString& fileName) const;
    bool isSparedByName(const QString& entryName, const QString& path) const;

    QString m_folder;
    QHash<QString, QStringList> m_entries;  // exportNameKey -> names in the folder
    QSet<FileIdentity> m_ids;               // the spared files' system identities
    QSet<QString> m_pathsWithoutId;         // canonical paths of spared files without one
    QSet<QString> m_paths;                  // canonical paths of every spared file
    QStringList m_byName;                   // sparedByName
    QHash<QString, QVector<int>> m_byNameKeys;  // exportNameKey of the own name -> indexes in m_byName
    mutable QHash<int, FileIdentity> m_byNameIds;  // identities looked at so far
    mutable bool m_allByNameRead = false;           // every identity of m_byName is in m_allByName
    mutable QSet<FileIdentity> m_allByName;
};

// True when `fileName` is one plain name that joined to `folder` stays
// directly inside it.
bool staysInFolder(const QString& folder, const QString& fileName);

} // namespace KitModel
