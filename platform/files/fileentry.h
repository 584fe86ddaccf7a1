#pragma once
// What the file system says of one entry: which file it is, what kind of
// entry it is, whether it has other names.

#include <QString>
#include <QtGlobal>

#ifndef Q_OS_WIN
struct stat;
#endif

namespace FileEntry {

// One entry as the system knows it: which file it is (device and inode on
// POSIX systems, volume serial number and file index on Windows), whose it
// is (the owner's user id; 0 on Windows) and what it is. The one reading of
// "is this the entry I made" the program has: FileIdentity
// (model/fileidentity.h) and TempFolderOps::FolderMark are built on it.
struct Mark {
    quint64 device = 0;
    quint64 file = 0;
    quint64 owner = 0;
    bool valid = false;   // something was there and the system said what
    bool folder = false;  // a folder (never a link to one when read as an entry)
    bool link = false;    // a link (a symbolic link, a junction), read as an entry

    // Both valid and the same file.
    bool sameFile(const Mark& o) const { return valid && o.valid && device == o.device && file == o.file; }
    // The same file, owned by the same user.
    bool sameEntry(const Mark& o) const { return sameFile(o) && owner == o.owner; }
};

// The mark of the file `path` leads to, or with `entry` of the entry itself
// (a link is not followed). Invalid when nothing is there or the system does
// not say; *gone is then set when nothing at all is there.
Mark markOf(const QString& path, bool entry, bool* gone = nullptr);
#ifndef Q_OS_WIN
// The mark of the file open as the descriptor `fd`.
Mark markOfOpen(int fd);
// The mark of what the system said of one file (stat, fstat, fstatat).
Mark markOfStat(const struct stat& st);
#endif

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
