#pragma once
// The system's side of RegularFile: the one walk of a path a file is
// written at (every link judged as it is read, the walk ending in an opened
// folder), and on POSIX systems opening a regular file for reading without
// waiting (a path swapped for a FIFO is refused by its handle; Qt answers
// that on Windows).

#include <QFile>
#include <QString>

namespace ReplaceFileOps {
class Folder;
}

namespace RegularFileOps {

// Whether a symbolic link at the end of the walked path is followed (a
// save replaces the file it leads to) or is the entry itself (an export
// replaces the link, never what it leads to).
enum class LastLink { Followed, Kept };

// Where the walk of a path ended: the folder the entry is in, opened, and
// the entry's name in it; or why the walk stopped.
struct WalkEnd {
    int folder = -1;     // the folder, opened (POSIX; the caller closes it); -1 on Windows
    QString folderPath;  // its path, for the names the user sees (and Windows' work)
    QString name;        // the entry's name in it (maybe nothing there yet)
    QString path;        // the entry's path: as given, unless the walk followed a link at its end
    QString failure;     // the system's reason the walk stopped (ELOOP, ENOENT, ENOTDIR, ...)
    QString refusedLink; // the link that is not followed (its path), when that stopped it
};

// Walks `path` once, a folder at a time from an opened folder ("/", or the
// working folder for a relative path), never letting the system follow a
// link: each link on the way is read where it stands, its owner judged as
// it is read, and its text walked on from the folder it is in (an absolute
// one from "/"), so a ".." is taken where the system takes it. A link is
// not followed (the walk stops, refusedLink set) when it belongs neither to
// this user nor to the superuser, or, by the system's rule for shared
// folders (Linux's protected links), when it lies in a sticky folder
// everyone may write to and belongs neither to this user nor to the
// folder's owner. More links than the system follows (40 on Linux) stop it
// with ELOOP. A folder swapped for a link while it is walked is read again
// as what it has become. On Windows the walk is by path, reparse points
// followed as the system does, none refused. True when the walk reached
// the entry's folder; the entry itself is not looked at.
bool walkTo(const QString& path, LastLink last, WalkEnd* end);

// Opens the entry `name` in the open `folder` read-only plus `extra` when
// it is a regular file: never through a link at the name and never by an
// open that can wait (a FIFO or a device put there at any moment is refused
// by its handle). False, with the file closed, for anything else; on POSIX
// systems errno then holds the system's reason of a failed open (ELOOP for
// a link). The QFile works on the handle (its fileName() is then empty). On
// Windows the entry is opened by its path, links and reparse points refused
// by their attributes first (the system has no FIFOs among files).
bool openForReadingIn(QFile& file, const ReplaceFileOps::Folder& folder, const QString& name,
                      QIODevice::OpenMode extra);

#ifndef Q_OS_WIN

// Opens `file` (its name set, checked to be a regular file) read-only plus
// `extra`, refusing a handle that turns out not to be a regular file; the
// QFile then works on that handle.
bool openForReading(QFile& file, QIODevice::OpenMode extra);

#endif

} // namespace RegularFileOps
