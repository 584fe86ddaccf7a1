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

class FilePlace;

namespace RegularFile {

// Whether `path` names a regular file. Never opens it.
bool isRegular(const QString& path);

// A path a file is written at is walked once, by RegularFileOps::walkTo()
// (platform/files/regularfileops.h): every link judged as it is read, the
// walk ending in the opened folder the file is made and renamed in. Writers
// go through SafeFileReplace, which takes that walk.

// Opens `file` (its name set) read-only, plus `extra` (Unbuffered, Text),
// when it names a regular file; false, with the file closed, for anything
// else: missing, a folder, a FIFO, a device or a socket. On POSIX systems
// the open does not wait and the opened handle is checked again, so a path
// swapped for a FIFO or a device between the check and the open is refused
// as well; the QFile then works on that handle, and its fileName() is empty
// until it is closed and named again.
bool openForReading(QFile& file, QIODevice::OpenMode extra = QIODevice::NotOpen);

// The same for the entry `name` in the folder of `place` (walked once for
// the run: model/fileplace.h), never by the path again: a link put at the
// name is refused, as is anything but a regular file, by an open that does
// not wait. On POSIX systems errno holds the system's reason of a failed
// open.
bool openForReading(QFile& file, const FilePlace& place, const QString& name,
                    QIODevice::OpenMode extra = QIODevice::NotOpen);

} // namespace RegularFile
