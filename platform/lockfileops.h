#pragma once
// The system's side of the sound group file's lock (sounds/soundgroupfilelock.h):
// the lock file made, read, renewed and removed in the folder the one walk
// of the group file's path ended in (ReplaceFileOps::Folder), by its name in
// that folder alone, never through a link and never by an open that can
// wait: whatever is put at the name at any moment (a FIFO, a device, a link)
// is never opened as the lock, so it cannot hold the start, a renewal or a
// take-over.
//
// A lock file is held as Qt's QLockFile (5.15) holds one, so that the lock
// of an older editor (made by QLockFile) and this one's mean the same to
// each other: made exclusively, locked for as long as its holder runs
// (flock and a record lock; on Windows held open without delete or write
// sharing), and removed by another only when no one holds it so.

#include "platform/files/fileentry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace ReplaceFileOps {
class Folder;
}

namespace LockFileOps {

// A lock file this process made and holds: its descriptor (POSIX) or
// handle (Windows). Let go of when it goes (the file itself stays).
class Held
{
public:
    Held() = default;
    ~Held() { close(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    bool isValid() const { return m_handle != -1; }
    // The descriptor (POSIX) or handle (Windows); -1 when none.
    qintptr handle() const { return m_handle; }
    // Holds `handle` from now on (lets go of the one held before).
    void adopt(qintptr handle)
    {
        close();
        m_handle = handle;
    }
    void close();

private:
    qintptr m_handle = -1;
};

enum class Made { Done, Taken, Failed };
// Makes the lock file `name` in `folder` where nothing at all lies at the
// name (never through a link), locks it, writes `record` and syncs it: Done,
// with `held` set. Taken when something lies there (the caller looks at it);
// Failed with the system's reason (a folder that cannot be written).
Made make(const ReplaceFileOps::Folder& folder, const QString& name, const QByteArray& record, Held* held,
          QString* error);

// What lay at a lock's name when it was looked at.
struct Found {
    FileEntry::Kind kind = FileEntry::Kind::None;  // nothing, a regular file, a link, anything else
    FileEntry::Mark mark;  // a regular file: which one was read
    QDateTime modified;    // a regular file: its modification time
    QByteArray bytes;      // a regular file: its first bytes, up to the limit given and one more
};
// Reads the lock file `name` in `folder`: opened only as a regular file,
// never through a link and without waiting (RegularFileOps::openForReadingIn);
// anything else there is named by its kind and never read. A regular file
// this user may not read comes back with no bytes.
Found read(const ReplaceFileOps::Folder& folder, const QString& name, qint64 maxBytes);

enum class Removed {
    Done,     // the lock file was removed
    Held,     // a running process holds it locked: it stays
    Changed,  // another file, or other bytes, lie there now: nothing removed
    Failed,   // it could not be opened or removed
};
// Removes the lock file `name` in `folder` when it is still the file `found`
// read, with the same bytes, and no process holds it locked (as QLockFile's
// removal of a stale lock asks).
Removed removeUnheld(const ReplaceFileOps::Folder& folder, const QString& name, const Found& found,
                     qint64 maxBytes);

// Whether the entry at `name` in `folder` is still the file `held`, with
// `bytes` in it (read through the held file itself: the name is never
// opened, so the locks of the holder stay).
bool isStill(const ReplaceFileOps::Folder& folder, const QString& name, const Held& held, const QByteArray& bytes);
// Sets the held file's modification time to now, through itself. False with
// the system's reason.
bool renew(const Held& held, QString* error);
// Removes the lock file at `name` when it is still the file `held`, then
// lets go of it; only lets go of it when `remove` is false.
void release(const ReplaceFileOps::Folder& folder, const QString& name, Held& held, bool remove);

// The time of the file system that holds `folder`, as its own clock gives
// it: the modification time a file of this program's own gets there (a share
// stamps it with its server's clock); the file is removed at once. False,
// with the reason, when no file can be made there or its time read.
bool fileSystemNow(const ReplaceFileOps::Folder& folder, QDateTime* now, QString* error);

// This program's name as QLockFile records it in its lock files: the file
// name of its executable (on Windows without its extension).
QString programName();
// Whether the process `pid` of this machine still runs the program
// `program` (a lock file's record), as QLockFile tells it: a process that
// is gone, or whose number now runs another program, does not. Where the
// program of a running process cannot be told (another user's), it runs.
bool processRuns(qint64 pid, const QString& program);

} // namespace LockFileOps
