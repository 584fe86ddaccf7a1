#pragma once
// File names of exported sounds. A sound's name becomes one file name in
// the chosen folder and never a path: separators and the characters a FAT
// or Windows file name cannot hold become "_", leading dots and surrounding
// blanks go, and an empty result becomes "SOUND".

#include <QString>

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

// True when `fileName` is one plain name that joined to `folder` stays
// directly inside it.
bool staysInFolder(const QString& folder, const QString& fileName);

} // namespace KitModel
