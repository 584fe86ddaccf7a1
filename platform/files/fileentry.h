#pragma once
// What the file system says of one entry: which file it is, what kind of
// entry it is, whether it has other names.

#include <QString>
#include <QtGlobal>

namespace FileEntry {

// The system's identity of the file `path` leads to (or of the link itself
// with `entry`): device and inode on POSIX systems, volume serial number and
// file index on Windows. False where the system does not say (nothing is
// there).
bool identity(const QString& path, bool entry, quint64* device, quint64* file);

enum class Kind { None, Regular, Link, Other };
// What the entry `path` itself is (a link is not followed).
Kind kindOf(const QString& path);

// Whether the regular file `path` may have names besides this one (more
// than one hard link, or no count to be read).
bool hasOtherNames(const QString& path);

} // namespace FileEntry
