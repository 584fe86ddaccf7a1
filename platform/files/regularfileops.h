#pragma once
// The POSIX systems' side of RegularFile: following a chain of symbolic
// links as the system does, and opening a regular file for reading without
// waiting (a path swapped for a FIFO is refused by its handle). Windows
// needs neither: Qt answers both there.

#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
namespace RegularFileOps {

// RegularFile::followLinks() (see there).
QString followLinks(const QString& path, QString* failure);

// Whether the way to `path` (its folders, and the chain of symbolic links
// at it) takes a link that the system's rule for shared folders does not
// follow: one in a sticky folder everyone may write to that is neither
// this user's nor the folder owner's. *link is that link's path. Decided
// here, whether or not the system applies the rule itself.
bool linkNotFollowed(const QString& path, QString* link);

// Opens `file` (its name set, checked to be a regular file) read-only plus
// `extra`, refusing a handle that turns out not to be a regular file; the
// QFile then works on that handle.
bool openForReading(QFile& file, QIODevice::OpenMode extra);

} // namespace RegularFileOps
#endif
