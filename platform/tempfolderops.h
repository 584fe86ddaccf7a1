#pragma once
// The system calls behind the program's own temporary folders
// (services/privatetemp.h): the lock a run holds for its whole life, the
// lock of a run that may have ended, and the removal of a folder that never
// follows a link and never changes a permission.
//
// POSIX: flock() on a lock file (the descriptor is not inherited by child
// processes such as ffmpeg), and a walk by descriptors (openat, unlinkat with
// O_NOFOLLOW | O_DIRECTORY). Windows: the lock file kept open without delete
// sharing, and a walk that removes reparse points (links, junctions) as
// entries instead of entering them.

#include "platform/files/fileentry.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace TempFolderOps {

// Creates the lock file `path` (a new file, readable by this user alone) and
// holds its lock for the rest of the process's life. False, with the
// system's reason in *error, when it cannot.
bool holdForLife(const QString& path, QString* error);

// Removes the lock file `path` that holdForLife() made, while still holding
// its lock (for a run whose folders are all gone).
bool dropHeld(const QString& path);

// Whether the lock file `path` that holdForLife() made is still there under
// that name. When it is not (a cleaner of the temporary folder removed it),
// the lock is let go here, so that holdForLife() can make it again.
bool keepsHeld(const QString& path);

// A folder by its identity, read without following a link: device, file
// number and owner (FileEntry::Mark). Invalid when nothing is there or the
// entry is no folder (a link to a folder is a link).
struct FolderMark {
    quint64 device = 0;
    quint64 file = 0;
    quint64 owner = 0;
    bool valid = false;
    static FolderMark of(const FileEntry::Mark& entry)
    {
        FolderMark mark;
        if (entry.valid && entry.folder && !entry.link) {
            mark.device = entry.device;
            mark.file = entry.file;
            mark.owner = entry.owner;
            mark.valid = true;
        }
        return mark;
    }
    bool operator==(const FolderMark& o) const
    {
        return valid && o.valid && device == o.device && file == o.file && owner == o.owner;
    }
    bool operator!=(const FolderMark& o) const { return !(*this == o); }
};
// *gone is set when nothing at all is there.
FolderMark folderMark(const QString& path, bool* gone = nullptr);

// Makes the folder `path`, for this user alone; never through a link, never
// over anything that is there. Its mark in *mark; false with the system's
// reason in *error.
bool makeFolder(const QString& path, FolderMark* mark, QString* error);

// Writes `bytes` into a new file `name` in the folder `folder` while that
// folder is the one `mark` names: the file made as OpenFile::makeIn()
// makes it, then written, the write and the close checked.
enum class FileWrite {
    Written,
    NotTheFolder,  // something else lies at the folder's name now
    Failed,        // the system's reason in *error
};
FileWrite writeNewFile(const QString& folder, const FolderMark& mark, const QString& name, const QByteArray& bytes,
                       QString* error);

// Whether another user may replace the folder `folder` or what lies in it.
// The way to it is walked from the root, one entry at a time, the links on
// it read where they stand and followed; every folder on the way and the
// folder itself must belong to this user or to the superuser, and none may
// be written by anyone else unless it has the sticky bit (with it only an
// entry's owner, and the folder's, may rename or remove the entry). Someone
// else may write to a folder when others may, when its group may and that
// group is not this user's alone, or when its access list (POSIX ACL) has
// an entry for another user or a group that may write, as its mask allows.
// A link on the way must belong to this user or to the superuser too.
struct Exposure {
    enum class Why {
        None,          // no one else may replace it (or it is not there)
        Writable,      // someone else may write to `where`, which lacks the sticky bit
        AnotherUsers,  // `where` belongs to another user
    };
    Why why = Why::None;
    QString where;  // the folder (or link) that lets others in
    bool above = false;  // `where` is on the way to the folder, not the folder itself
    bool yours = false;  // `where` is this user's
    bool open() const { return why != Why::None; }
};
Exposure openToOthers(const QString& folder);

// Whether this user is the one and only member of the group `group`: its
// members listed in the group database, and the users whose primary group
// it is. False for a group nobody is known to be in. Worked out once per
// run for each group, on a thread of its own: the user database is never
// walked on the caller's thread (the window's, at a preview), nor again for
// that group. The first answer is waited for two seconds at most from the
// first call: a database that has not answered by then (a network
// directory that hangs) gives false, as a group with others in it does, and
// the answer, once it comes, is kept for the calls after it.
bool groupIsThisUsersAlone(quint64 group);
// For the tests: `lookup` answers in place of the user database, on the
// answer's own thread (it may answer late, or never); every answer so far
// is forgotten. An empty function brings the database back.
void setGroupLookupForTests(std::function<bool(quint64 group)> lookup);

// The lock of a run that may have ended: opened without following a link
// (a regular file of this user only) and taken without waiting. While this
// object lives, no run holds it.
class EndedLock
{
public:
    explicit EndedLock(const QString& path);
    ~EndedLock();
    EndedLock(const EndedLock&) = delete;
    EndedLock& operator=(const EndedLock&) = delete;

    // Whether the lock was free and is now held here: its run has ended.
    bool held() const;
    // The failed removals counted in the lock file so far. A lock file with
    // more than one name (a hard link) is never held, and setTries() writes
    // nothing into one that has gained a name since.
    int tries() const;
    bool setTries(int tries);
    // Removes the lock file (last, once the run's folders are gone).
    bool remove();

private:
    QString m_path;
#if defined(Q_OS_WIN)
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

enum class Removal {
    Removed,   // the folder and all of it are gone
    NotOurs,   // a link, not a folder, or another user's: left alone
    Failed,    // some of it stays (the reason in *error)
    Stopped,   // *stop turned true: some of it stays
};

// Removes the folder `name` in the folder `parent` with everything in it.
// A link inside is removed as an entry, never followed; no permission is
// changed. The walk stays on the folder's own file system and mount: a
// mount point inside is left alone with all it holds (the removal then
// fails, "Device or resource busy"), and a folder that is itself a mount
// point is not ours. *error receives the system's reason of the first call
// that failed. *stop is read before every entry.
Removal removeTree(const QString& parent, const QString& name, const std::atomic_bool& stop, QString* error);
// The same only while the folder is the one `made` names (read on the
// folder as it is opened for the walk): anything else there is NotOurs.
Removal removeTree(const QString& parent, const QString& name, const FolderMark& made, const std::atomic_bool& stop,
                   QString* error);

// The one way the program makes a file by its folder's identity: a new
// file of this user alone, made in the folder `folder` while that is still
// the folder `made` names, never through a link and never over anything
// there; or (openForWriting) the file at a path, made where nothing is
// there and opened where a regular file is. Either is kept open for reading
// and writing (not inherited by child processes but where handed over).
// What is written through it goes to that file whatever is put at its name
// or its folder's later.
class OpenFile
{
public:
    OpenFile() = default;
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // False, with the system's reason in *error (EXDEV's text when the
    // folder is no longer the one made; *notTheFolder is then set, as it is
    // where nothing or a link lies at the folder's name).
    bool makeIn(const QString& folder, const FolderMark& made, const QString& name, QString* error,
                bool* notTheFolder = nullptr);
    // `path` opened for writing, made where nothing is there (for this user
    // and the users the umask lets in; *created says so), never through a
    // link at its last name and never anything but a regular file. What it
    // holds stays until written over or cut (truncate()).
    bool openForWriting(const QString& path, bool* created, QString* error);
    // Writes all of `bytes` at the descriptor's offset; false with the
    // system's reason.
    bool writeAll(const QByteArray& bytes, QString* error);
    // Removes the entry `path` while it is still this file.
    bool removeAt(const QString& path);
    // Cuts the file to `size` bytes.
    bool truncate(qint64 size);
    // The offset of the descriptor, which a program handed the file shares:
    // how far it has written. -1 when the system does not say.
    qint64 position() const;

    bool isOpen() const { return m_fd >= 0; }
    // A descriptor of the C runtime (POSIX: the system's), valid while this
    // lives; QFile::open(descriptor(), ..., QFileDevice::DontCloseHandle)
    // reads or writes it.
    int descriptor() const { return m_fd; }
    // Its size now; -1 when the system does not say.
    qint64 size() const;
    void close();
    // Closes it, false with the system's reason when the close fails.
    bool closeChecked(QString* error);

private:
    // The one maker behind makeIn() and openForWriting(): `name` in
    // `folder` (taken only while it is `made`, where given), new only, or
    // (mayExist) also a regular file already there.
    bool open(const QString& folder, const FolderMark* made, const QString& name, bool mayExist, bool* created,
              bool* notTheFolder, QString* error);

    int m_fd = -1;
};

} // namespace TempFolderOps
