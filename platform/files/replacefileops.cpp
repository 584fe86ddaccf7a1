#include "platform/files/replacefileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ReplaceFileOps {

namespace {

// Used where files can be unnamed (Linux).
[[maybe_unused]] std::atomic<int> naming{int(Naming::AsTheSystemDoes)};

qint64 currentProcess()
{
    return QCoreApplication::applicationPid();
}

} // namespace

void setNamingForTests(Naming way)
{
    naming.store(int(way));
}

QString Folder::filePath(const QString& name) const
{
    if (m_path.endsWith(QLatin1Char('/')))
        return m_path + name;
    return m_path + QLatin1Char('/') + name;
}

#ifdef Q_OS_WIN
// Windows has no handle on a folder to work in: the folder's path is kept.
bool Folder::open(const QString& path, QString* error)
{
    close();
    if (!QFileInfo(path).isDir()) {
        *error = qt_error_string(ERROR_PATH_NOT_FOUND);
        return false;
    }
    m_path = path;
    m_open = true;
    return true;
}

void Folder::adopt(int, const QString& path)
{
    close();
    m_path = path;
    m_open = true;
}

bool Folder::duplicate(const Folder& other, QString* error)
{
    close();
    if (!other.m_open) {
        *error = qt_error_string(ERROR_INVALID_HANDLE);
        return false;
    }
    m_path = other.m_path;
    m_open = true;
    return true;
}

void Folder::close()
{
    m_open = false;
}

bool syncHandle(int fd, QString* error)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
        *error = QStringLiteral("FlushFileBuffers failed (%1)").arg(GetLastError());
        return false;
    }
    return true;
}

bool renameOver(const Folder& folder, const QString& from, const QString& to, QString* error)
{
    const std::wstring f = QDir::toNativeSeparators(folder.filePath(from)).toStdWString();
    const std::wstring t = QDir::toNativeSeparators(folder.filePath(to)).toStdWString();
    if (!MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = QStringLiteral("MoveFileEx failed (%1)").arg(GetLastError());
        return false;
    }
    return true;
}

void syncFolder(const Folder&)
{
    // MOVEFILE_WRITE_THROUGH has made the rename durable.
}

// Creates the aside file, never over an existing one.
bool createAside(QFile& file, const Folder& folder, const QString& aside, const QString&, QString* error)
{
    file.setFileName(folder.filePath(aside));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    *error = file.errorString();
    return false;
}

// The new file keeps the permissions of the one it replaces.
void keepPermissions(const Folder& folder, const QString& aside, const QString& target)
{
    const QFileInfo old(folder.filePath(target));
    if (old.exists())
        QFile::setPermissions(folder.filePath(aside), old.permissions());
}

bool removeEntry(const Folder& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// An existing target the user may not write to, with the reason.
bool isReadOnly(const Folder& folder, const QString& target, QString* reason)
{
    const QFileInfo existing(folder.filePath(target));
    if (!existing.exists() || existing.isSymLink() || existing.isWritable())
        return false;
    *reason = qt_error_string(ERROR_ACCESS_DENIED);
    return true;
}

bool stickyRefuses(const Folder&, const QString&, QString*)
{
    return false;
}

void holdWhileWriting(int)
{
    // An open file cannot be deleted while its handle is open: see removeIfStale.
}

bool createUnnamed(QFile&, const Folder&, const QString&)
{
    return false;
}

Linked linkUnnamed(int, const Folder&, const QString&, QString* reason)
{
    *reason = QStringLiteral("unnamed files are not supported here");
    return Linked::Failed;
}

bool nothingAt(const Folder& folder, const QString& name)
{
    const QFileInfo info(folder.filePath(name));
    return !info.exists() && !info.isSymLink();
}

FileEntry::Kind kindAt(const Folder& folder, const QString& name)
{
    return FileEntry::kindOf(folder.filePath(name));
}

QStringList entryNames(const Folder& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool removeIfStale(const Folder& folder, const QString& name, qint64 pid)
{
    // A file another process still writes is open without delete sharing,
    // so removing it fails; one whose writer is gone is removed.
    return pid != currentProcess() && QFile::remove(folder.filePath(name));
}
#else
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The name of an entry, as the system takes names.
QByteArray entryName(const QString& name)
{
    return QFile::encodeName(name);
}

// The regular file `name` in `folder`, never through a link at the name;
// false when there is none (nothing, a link, anything else).
bool regularIn(const Folder& folder, const QString& name, struct stat* st)
{
    return ::fstatat(folder.handle(), entryName(name).constData(), st, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(st->st_mode);
}

} // namespace

bool Folder::open(const QString& path, QString* error)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
#ifdef O_PATH
    // A folder the user may write to but not list is still one to save in.
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    if (fd < 0) {
        *error = systemReason(errno);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_open = true;
    return true;
}

void Folder::adopt(int fd, const QString& path)
{
    close();
    // The walk's folder, opened again through itself (no path) to be read
    // and synced, where the user may; otherwise worked in as it is.
    int readable;
    do {
        readable = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (readable < 0 && errno == EINTR);
    if (readable >= 0) {
        ::close(fd);
        fd = readable;
    }
    m_fd = fd;
    m_path = path;
    m_open = true;
}

bool Folder::duplicate(const Folder& other, QString* error)
{
    close();
    const int fd = other.m_open ? ::fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) {
        *error = systemReason(other.m_open ? errno : EBADF);
        return false;
    }
    m_fd = fd;
    m_path = other.m_path;
    m_open = true;
    return true;
}

void Folder::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_open = false;
}

bool syncHandle(int fd, QString* error)
{
    if (::fsync(fd) != 0) {
        *error = systemReason(errno);
        return false;
    }
    return true;
}

bool renameOver(const Folder& folder, const QString& from, const QString& to, QString* error)
{
    // rename replaces an existing target in one step.
    if (::renameat(folder.handle(), entryName(from).constData(), folder.handle(), entryName(to).constData()) != 0) {
        *error = systemReason(errno);
        return false;
    }
    return true;
}

void syncFolder(const Folder& folder)
{
    // Makes the rename itself durable. The replacement has happened already,
    // so a folder that cannot be synced (opened only to work in) is not a
    // failure of the save.
    (void)::fsync(folder.handle());
}

// The new file `fd` takes the owner, the group and the permission bits of
// the target it replaces (`old`), before any data, as far as the system
// allows: a save run as root over a user's file leaves it the user's; a
// user may give it the target's group when it is one of theirs. What the
// system refuses a user (another's file) is no failure of the save: the
// file is then the saving user's, as any file they make. The mode comes
// last, since a change of owner may take bits away. `old` is the file in
// the folder the new one is made in and renamed into.
static void takeOwnerAndMode(int fd, const struct stat& old)
{
    const uid_t owner = old.st_uid == ::geteuid() ? uid_t(-1) : old.st_uid;
    const gid_t group = old.st_gid == ::getegid() ? gid_t(-1) : old.st_gid;
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(fd, owner, group) != 0 && owner != uid_t(-1)
        && group != gid_t(-1))
        (void)::fchown(fd, uid_t(-1), group);
    // The umask may have taken bits away that the target has: the new file
    // gets them back (never more than the target has).
    (void)::fchmod(fd, old.st_mode & 0777);
}

// Creates the aside file, never over an existing one, with the permission
// bits of the target it will replace from the start (for a new target the
// process's default, 0666 less the umask), so a private file is never
// readable by others during a save.
bool createAside(QFile& file, const Folder& folder, const QString& aside, const QString& target, QString* error)
{
    struct stat old {};
    const bool replacing = regularIn(folder, target, &old);
    const mode_t mode = replacing ? (old.st_mode & 0777) : 0666;
    const QByteArray name = entryName(aside);
    int fd;
    do {
        fd = ::openat(folder.handle(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = systemReason(errno);
        return false;
    }
    if (replacing)
        takeOwnerAndMode(fd, old);
    file.setFileName(folder.filePath(aside));
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        ::unlinkat(folder.handle(), name.constData(), 0);
        return false;
    }
    return true;
}

void keepPermissions(const Folder&, const QString&, const QString&)
{
    // The aside file was made with the target's permissions.
}

bool removeEntry(const Folder& folder, const QString& name)
{
    return ::unlinkat(folder.handle(), entryName(name).constData(), 0) == 0 || errno == ENOENT;
}

// An existing target the user may not write to (its permissions, a file
// system mounted read-only), with the system's reason. Only a regular file
// there counts (a link put at its name is not followed).
bool isReadOnly(const Folder& folder, const QString& target, QString* reason)
{
    struct stat st {};
    if (!regularIn(folder, target, &st))
        return false;
    if (::faccessat(folder.handle(), entryName(target).constData(), W_OK, 0) == 0 || errno == ENOENT)
        return false;
    *reason = systemReason(errno);
    return true;
}

bool stickyRefuses(const Folder& folder, const QString& target, QString* reason)
{
    struct stat f {};
    struct stat d {};
    if (!regularIn(folder, target, &f) || ::fstat(folder.handle(), &d) != 0)
        return false;  // nothing there to replace, or the write's own open says why
    const uid_t me = ::geteuid();
    // The superuser replaces what it likes.
    if (me == 0 || !(d.st_mode & S_ISVTX) || f.st_uid == me || d.st_uid == me)
        return false;
    if (reason)
        *reason = systemReason(EPERM);
    return true;
}

#if defined(Q_OS_LINUX) && defined(O_TMPFILE)
namespace {

// Where the open descriptors of the process are found by name; elsewhere
// for the tests of a system without /proc.
const char* descriptorFolder()
{
    return naming.load() == int(Naming::AsTheSystemDoes) ? "/proc/self/fd" : "/nonexistent/zqe-proc/self/fd";
}

// Links the open file `fd` by the descriptor itself to `name` in the folder
// `dirfd`; -1 with errno set on failure. The system refuses it (ENOENT)
// before 6.10 to a process without the right to look up any file.
int linkByDescriptor(int fd, int dirfd, const char* name)
{
    if (naming.load() == int(Naming::Impossible)) {
        errno = ENOENT;
        return -1;
    }
    return ::linkat(fd, "", dirfd, name, AT_EMPTY_PATH);
}

// Whether the open unnamed file `fd` in `folder` can be given a name at the
// commit: through /proc, which any process may do, or where /proc is not
// mounted, by the descriptor itself. The latter is asked of the system with
// a name that is taken (the folder itself, "."): the system refuses the
// descriptor (ENOENT) before it looks at the name (EEXIST).
bool canNameUnnamed(int fd, const Folder& folder)
{
    if (::access(descriptorFolder(), F_OK) == 0)
        return true;
    if (linkByDescriptor(fd, folder.handle(), ".") == 0)
        return true;  // not expected: "." is always taken
    return errno == EEXIST;
}

// Gives the open unnamed file `fd` the name `name` in `folder` (never over
// an entry that is there: EEXIST). Through /proc; where /proc is not
// mounted, by the descriptor itself. 0 or the system's error.
int linkToName(int fd, const Folder& folder, const QString& name)
{
    const QByteArray native = entryName(name);
    char proc[96];
    std::snprintf(proc, sizeof proc, "%s/%d", descriptorFolder(), fd);
    if (::linkat(AT_FDCWD, proc, folder.handle(), native.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    if (error == ENOENT && ::access(descriptorFolder(), F_OK) != 0) {
        if (linkByDescriptor(fd, folder.handle(), native.constData()) == 0)
            return 0;
        return errno;
    }
    return error;
}
} // namespace

// Creates the aside file without a name in `folder` (O_TMPFILE), with the
// owner and permission bits createAside gives. False where the system or the
// file system refuses it (an old kernel, FAT, FUSE, a network file system)
// or where the file could not be named at the commit (no /proc, and a kernel
// that links a descriptor only for a privileged process): the caller then
// takes the named way, which gives the reason of any failure that is not the
// file system's refusal. Decided here, before anything is written.
bool createUnnamed(QFile& file, const Folder& folder, const QString& target)
{
    struct stat old {};
    const bool replacing = regularIn(folder, target, &old);
    const mode_t mode = replacing ? (old.st_mode & 0777) : 0666;
    int fd;
    do {
        fd = ::openat(folder.handle(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (!canNameUnnamed(fd, folder)) {
        ::close(fd);
        return false;
    }
    if (replacing)
        takeOwnerAndMode(fd, old);
    file.setFileName(QString());
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

Linked linkUnnamed(int fd, const Folder& folder, const QString& name, QString* reason)
{
    const int error = linkToName(fd, folder, name);
    if (error == 0)
        return Linked::Done;
    *reason = systemReason(error);
    return error == EEXIST ? Linked::NameTaken : Linked::Failed;
}

#else

bool createUnnamed(QFile&, const Folder&, const QString&)
{
    return false;
}

Linked linkUnnamed(int, const Folder&, const QString&, QString* reason)
{
    *reason = QStringLiteral("unnamed files are not supported here");
    return Linked::Failed;
}

#endif

bool nothingAt(const Folder& folder, const QString& name)
{
    struct stat st {};
    return ::fstatat(folder.handle(), entryName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

FileEntry::Kind kindAt(const Folder& folder, const QString& name)
{
    struct stat st {};
    if (::fstatat(folder.handle(), entryName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileEntry::Kind::None : FileEntry::Kind::Other;
    if (S_ISLNK(st.st_mode))
        return FileEntry::Kind::Link;
    return S_ISREG(st.st_mode) ? FileEntry::Kind::Regular : FileEntry::Kind::Other;
}

QStringList entryNames(const Folder& folder)
{
    QStringList names;
    int fd;
    do {
        fd = ::openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return names;  // a folder the user may not list: nothing to look at
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.append(QFile::decodeName(e->d_name));
    }
    ::closedir(dir);
    return names;
}

// The writer holds a lock on its temporary for as long as it writes, so a
// save of another machine into a shared folder is not taken for a stale one.
// A file system without locks simply does not lock.
void holdWhileWriting(int fd)
{
    if (fd >= 0)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
}

static bool processIsGone(qint64 pid)
{
    if (pid <= 0 || pid == currentProcess())
        return pid <= 0;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Stale: the process that made it has ended and no one holds its lock. Only
// a regular file is touched (opened without blocking, never followed).
bool removeIfStale(const Folder& folder, const QString& entry, qint64 pid)
{
    if (!processIsGone(pid))
        return false;
    const QByteArray name = entryName(entry);
    const int fd = ::openat(folder.handle(), name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlinkat(folder.handle(), name.constData(), 0) == 0;
    ::close(fd);
    return removed;
}
#endif

} // namespace ReplaceFileOps
