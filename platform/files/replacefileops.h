#pragma once
// The system's side of replacing a file safely (SafeFileReplace): making the
// file that is written aside, syncing it, naming it and renaming it over the
// target, and finding the aside files a killed save left behind. Every
// function answers one question for one system; the order of the steps and
// the names of the temporaries are SafeFileReplace's.

#include "platform/files/fileentry.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace ReplaceFileOps {

// The folder a save writes into, opened once: every step of the save is
// taken in this one folder (the owner and mode read from the file in it, the
// new file made in it, its name and the final rename), never by its path
// again, so a folder swapped on the way meanwhile cannot split a save
// between two folders. On Windows it is the folder's path.
class Folder
{
public:
    Folder() = default;
    ~Folder() { close(); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens the folder at `path`; false with the system's reason.
    bool open(const QString& path, QString* error);
    // Takes over the folder a walk of the target's path ended in
    // (RegularFileOps::walkTo), open as `fd` (-1 on Windows), shown as `path`.
    void adopt(int fd, const QString& path);
    // Opens the folder `other` is open on once more, through it (never by
    // its path): a writer's own hold on a folder walked before. False with
    // the system's reason.
    bool duplicate(const Folder& other, QString* error);
    void close();
    bool isOpen() const { return m_open; }
    // The path it was opened by (for the names the user sees).
    QString path() const { return m_path; }
    // The file `name` in it, by path (for the names the user sees).
    QString filePath(const QString& name) const;
    // The system's handle on the folder (-1 on Windows).
    int handle() const { return m_fd; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_open = false;
};

// Creates `aside` in `folder` (never over an existing entry, never through a
// link at its name) and opens `file` on it for writing, with the permission
// bits of the regular file `target` in that folder from the start (0666 less
// the umask for a new target), and its owner and group where the system
// allows it. False with the system's reason.
bool createAside(QFile& file, const Folder& folder, const QString& aside, const QString& target, QString* error);

// Creates a file without a name in `folder` and opens `file` on it, as
// createAside() does, where the system makes such files and one can be
// named at the commit; false otherwise (no reason: the named way follows).
bool createUnnamed(QFile& file, const Folder& folder, const QString& target);

enum class Linked { Done, NameTaken, Failed };
// Gives the open unnamed file `fd` the name `name` in `folder`, never over
// an entry that is there (NameTaken); *reason is the system's on failure.
Linked linkUnnamed(int fd, const Folder& folder, const QString& name, QString* reason);

// For the tests: how the system lets an unnamed file be named.
enum class Naming {
    AsTheSystemDoes,
    WithoutProc,  // as if /proc were not mounted: by the descriptor, where allowed
    Impossible,   // no /proc, and linking by descriptor refused
};
void setNamingForTests(Naming way);

// Whether nothing at all is at `name` in `folder` (not even a dangling link).
bool nothingAt(const Folder& folder, const QString& name);
// What the entry `name` in `folder` itself is (a link there is not followed).
FileEntry::Kind kindAt(const Folder& folder, const QString& name);
// The names of the entries in `folder` (hidden ones too).
QStringList entryNames(const Folder& folder);

// Waits until the data of the open file `fd` is on the disk.
bool syncHandle(int fd, QString* error);
// Renames `from` over `to` in one step, both in `folder`.
bool renameOver(const Folder& folder, const QString& from, const QString& to, QString* error);
// Makes a rename in `folder` durable, where the system needs it; a failure
// is not reported (the rename has happened).
void syncFolder(const Folder& folder);
// Gives the closed `aside` file the permissions of `target` (both in
// `folder`), where createAside() could not.
void keepPermissions(const Folder& folder, const QString& aside, const QString& target);
// Removes the entry `name` in `folder` (never what a link there leads to);
// true also when nothing is there.
bool removeEntry(const Folder& folder, const QString& name);

// Whether the existing regular file `target` in `folder` may not be written
// by this user, with the system's reason. A link there is not followed.
bool isReadOnly(const Folder& folder, const QString& target, QString* reason);
// Whether the existing `target` in `folder` (a sticky folder) is neither
// this user's nor in a folder of theirs, so that it cannot be replaced, with
// the system's reason (EPERM). Never for the superuser, nor on Windows.
bool stickyRefuses(const Folder& folder, const QString& target, QString* reason);

// Marks the open aside file `fd` as in use for as long as it is open.
void holdWhileWriting(int fd);
// Removes the aside file `name` in `folder` of process `pid` when that save
// has ended without removing it (the process is gone and no one holds the
// file).
bool removeIfStale(const Folder& folder, const QString& name, qint64 pid);

} // namespace ReplaceFileOps
