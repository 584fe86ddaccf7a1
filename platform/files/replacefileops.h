#pragma once
// The system's side of replacing a file safely (SafeFileReplace): making the
// file that is written aside, syncing it, naming it and renaming it over the
// target, and finding the aside files a killed save left behind. Every
// function answers one question for one system; the order of the steps and
// the names of the temporaries are SafeFileReplace's.

#include <QFile>
#include <QString>

namespace ReplaceFileOps {

// Creates `aside` (never over an existing entry) and opens `file` on it for
// writing, with the permission bits of `target` from the start (0666 less
// the umask for a new target), and its owner and group where the system
// allows it. False with the system's reason.
bool createAside(QFile& file, const QString& aside, const QString& target, QString* error);

// Creates a file without a name in `folder` and opens `file` on it, as
// createAside() does, where the system makes such files and one can be
// named at the commit; false otherwise (no reason: the named way follows).
bool createUnnamed(QFile& file, const QString& folder, const QString& target);

enum class Linked { Done, NameTaken, Failed };
// Gives the open unnamed file `fd` the name `path`, never over an entry
// that is there (NameTaken); *reason is the system's on failure.
Linked linkUnnamed(int fd, const QString& path, QString* reason);

// For the tests: how the system lets an unnamed file be named.
enum class Naming {
    AsTheSystemDoes,
    WithoutProc,  // as if /proc were not mounted: by the descriptor, where allowed
    Impossible,   // no /proc, and linking by descriptor refused
};
void setNamingForTests(Naming way);

// Whether nothing at all is at `path` (not even a dangling link).
bool nothingAt(const QString& path);

// Waits until the data of the open file `fd` is on the disk.
bool syncHandle(int fd, QString* error);
// Renames `from` over `to` in one step.
bool renameOver(const QString& from, const QString& to, QString* error);
// Makes a rename in `folder` durable, where the system needs it; a failure
// is not reported (the rename has happened).
void syncFolder(const QString& folder);
// Gives the closed `aside` file the permissions of `target`, where
// createAside() could not.
void keepPermissions(const QString& aside, const QString& target);

// Whether the existing `target` may not be written by this user, with the
// system's reason.
bool isReadOnly(const QString& target, QString* reason);
// Whether the existing `target` lies in a sticky folder where neither it nor
// the folder is this user's, so that it cannot be replaced, with the
// system's reason (EPERM). Never for the superuser, nor on Windows.
bool stickyRefuses(const QString& target, QString* reason);

// Marks the open aside file `fd` as in use for as long as it is open.
void holdWhileWriting(int fd);
// Removes the aside file `path` of process `pid` when that save has ended
// without removing it (the process is gone and no one holds the file).
bool removeIfStale(const QString& path, qint64 pid);

} // namespace ReplaceFileOps
