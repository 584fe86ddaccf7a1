#pragma once
// File names of exported sounds. A sound's name becomes one file name in
// the chosen folder and never a path: separators and the characters a FAT
// or Windows file name cannot hold become "_", leading dots and surrounding
// blanks go, and an empty result becomes "SOUND".

#include <QSet>
#include <QString>
#include <QStringList>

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

// The file names of one export, chosen sound by sound in the export's order
// before anything is written. A sound copied out of a kit file gets its name
// by freeExportFileName; a converted sound gets base + ".wav", which may
// replace a file of that name, unless that file is the source of a sound of
// this export or the name was given to an earlier sound of it: then it too
// gets the first free of base + "~1.wav" ... base + "~99.wav". No name is
// given twice; names are compared with letter case not counting, as the
// FAT disks of the module and the Windows and macOS file systems compare
// them. An empty name: all 100 are taken.
class ExportNames {
public:
    using Test = std::function<bool(const QString& fileName)>;

    // `exists`: a file of that name is in the folder; `isSource`: the file
    // of that name in the folder is the source of a sound of this export.
    ExportNames(Test exists, Test isSource);

    QString kitSoundName(const QString& base);
    QString convertedName(const QString& base);

private:
    bool given(const QString& fileName) const;
    QString take(const QString& fileName);

    Test m_exists;
    Test m_isSource;
    QSet<QString> m_given;  // case-folded
};

// Answers for a file name in `folder` whether that file is one of the
// files `sources`: the same file once links are followed (the folder's and
// the files' own), letter case not counting, so that a case-insensitive
// file system's other spelling of a source counts as that source.
ExportNames::Test sourceFileTest(const QString& folder, const QStringList& sources);

// True when `fileName` is one plain name that joined to `folder` stays
// directly inside it.
bool staysInFolder(const QString& folder, const QString& fileName);

} // namespace KitModel
