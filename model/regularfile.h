#pragma once
// Opening files by path for the kit-file readers and writers: only regular
// files. A FIFO without a writer would block an open for ever, and a device
// or an endless source would be read until it ends (or never), so such a
// path is refused before any open, by its status alone (stat, through
// QFileInfo). A symbolic link counts as what it points to.
//
//     QFile file(path);
//     if (!RegularFile::openForReading(file))
//         ... the step's own failure ...

#include <QFile>
#include <QString>

namespace RegularFile {

// Whether `path` names a regular file. Never opens it.
bool isRegular(const QString& path);

// Whether a writer may put a new file at `path`: nothing is there yet, or a
// regular file that the new one replaces. Never opens it.
bool mayReplace(const QString& path);

// The file a chain of symbolic links at `path` ends at, as the system
// resolves it: each link's target in turn, a relative one taken from the
// folder the link really sits in (a linked folder's `..` is that of the
// folder it leads to, never folded away by the path text), until an entry
// that is no link, or none (a dangling last link: the path a new file is
// made at). The result is the physical path of that entry (no link left in
// its folder part). `path` itself when it is no link. A chain the system
// would not follow (a loop, or more links than it follows) gives `path`
// back and sets *failure to the system's reason; it is cleared otherwise.
QString followLinks(const QString& path, QString* failure);

// Whether the way to `path` (a linked folder on it, or the chain of
// symbolic links at it) takes a link that the system's rule for shared
// folders does not follow (Linux's protected links): one in a sticky folder
// everyone may write to (as the system's temporary folder) that belongs
// neither to this user nor to the folder's owner, the superuser included.
// Such a link may have been put there to lead a writer to a file of its
// own. *link is that link's path. Decided by the program, whether or not
// the system applies the rule. Never on Windows.
bool linkNotFollowed(const QString& path, QString* link);

// Opens `file` (its name set) read-only, plus `extra` (Unbuffered, Text),
// when it names a regular file; false, with the file closed, for anything
// else: missing, a folder, a FIFO, a device or a socket. On POSIX systems
// the open does not wait and the opened handle is checked again, so a path
// swapped for a FIFO or a device between the check and the open is refused
// as well; the QFile then works on that handle, and its fileName() is empty
// until it is closed and named again.
bool openForReading(QFile& file, QIODevice::OpenMode extra = QIODevice::NotOpen);

} // namespace RegularFile
