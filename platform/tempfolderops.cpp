#include "platform/tempfolderops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/xattr.h>
#endif

#include <QtEndian>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#endif

namespace TempFolderOps {

namespace {

// Deeper than any folder of the program's (two levels): a tree this deep
// was not made by it, and the walk stops there.
constexpr int MAX_DEPTH = 32;
// Passes over one folder: entries a pass did not see (the listing changed
// under it) are found by the next.
constexpr int MAX_PASSES = 4;

QMutex& heldMutex()
{
    static QMutex m;
    return m;
}

void setError(QString* error, const QString& text)
{
    if (error && error->isEmpty())
        *error = text;
}

} // namespace

#if defined(Q_OS_WIN)

namespace {

const wchar_t* native(const QString& path)
{
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

QHash<QString, HANDLE>& heldHandles()
{
    static QHash<QString, HANDLE> held;
    return held;
}

bool deleteOnClose(HANDLE h)
{
    FILE_DISPOSITION_INFO info {TRUE};  // its one member (DeleteFile, a name windows.h redefines)
    return SetFileInformationByHandle(h, FileDispositionInfo, &info, sizeof info) != 0;
}

Removal emptyFolder(const QString& path, const std::atomic_bool& stop, int depth, QString* error)
{
    WIN32_FIND_DATAW found;
    const QString pattern = QDir::toNativeSeparators(path + QStringLiteral("/*"));
    HANDLE h = FindFirstFileExW(native(pattern), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return Removal::Removed;
        setError(error, qt_error_string(-1));
        return Removal::Failed;
    }
    bool failed = false;
    do {
        if (stop.load()) {
            FindClose(h);
            return Removal::Stopped;
        }
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString child = QDir::toNativeSeparators(path + QLatin1Char('/') + name);
        const DWORD attrs = found.dwFileAttributes;
        bool ok = false;
        if (attrs & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link or junction: the entry goes, what it points at is not entered.
            ok = (attrs & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(native(child)) : DeleteFileW(native(child));
        } else if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
            if (depth >= MAX_DEPTH) {
                setError(error, QStringLiteral("too deep"));
            } else {
                const Removal r = emptyFolder(child, stop, depth + 1, error);
                if (r == Removal::Stopped) {
                    FindClose(h);
                    return r;
                }
                ok = r == Removal::Removed && RemoveDirectoryW(native(child));
            }
        } else {
            // A read-only file stays: its attributes are not changed.
            ok = DeleteFileW(native(child));
        }
        if (!ok) {
            setError(error, qt_error_string(-1));
            failed = true;
        }
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return failed ? Removal::Failed : Removal::Removed;
}

} // namespace

bool holdForLife(const QString& path, QString* error)
{
    // Kept open for the process's life; without FILE_SHARE_DELETE no other
    // run can open it for deletion, and a handle made without security
    // attributes is not inherited by child processes.
    HANDLE h = CreateFileW(native(QDir::toNativeSeparators(path)), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setError(error, qt_error_string(-1));
        return false;
    }
    const QMutexLocker lock(&heldMutex());
    heldHandles().insert(path, h);
    return true;
}

bool dropHeld(const QString& path)
{
    const QMutexLocker lock(&heldMutex());
    const HANDLE h = heldHandles().take(path);
    if (!h)
        return false;
    const bool ok = deleteOnClose(h);
    CloseHandle(h);
    return ok;
}

EndedLock::EndedLock(const QString& path) : m_path(path)
{
    // No sharing at all: refused while the run that made it keeps it open.
    HANDLE h = CreateFileW(native(QDir::toNativeSeparators(path)), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) || info.nNumberOfLinks != 1
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(h);
        return;
    }
    m_handle = h;
}

EndedLock::~EndedLock()
{
    if (m_handle)
        CloseHandle(m_handle);
}

bool EndedLock::held() const
{
    return m_handle != nullptr;
}

int EndedLock::tries() const
{
    if (!m_handle)
        return 0;
    char buf[16] = {};
    DWORD read = 0;
    if (SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER
        || !ReadFile(m_handle, buf, sizeof buf - 1, &read, nullptr))
        return 0;
    return QByteArray(buf, int(read)).trimmed().toInt();
}

bool EndedLock::setTries(int tries)
{
    if (!m_handle)
        return false;
    const QByteArray text = QByteArray::number(tries) + '\n';
    DWORD written = 0;
    return SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && SetEndOfFile(m_handle)
           && WriteFile(m_handle, text.constData(), DWORD(text.size()), &written, nullptr)
           && written == DWORD(text.size());
}

bool EndedLock::remove()
{
    // Deleted when this handle closes, with the lock.
    return m_handle && deleteOnClose(m_handle);
}

bool keepsHeld(const QString& path)
{
    // Held open without delete sharing: no one removes it while it is held.
    const QMutexLocker lock(&heldMutex());
    return heldHandles().contains(path);
}

bool makeFolder(const QString& path, FolderMark* mark, QString* error)
{
    if (!CreateDirectoryW(native(QDir::toNativeSeparators(path)), nullptr)) {
        setError(error, qt_error_string(-1));
        return false;
    }
    *mark = folderMark(path);
    return mark->valid;
}

Exposure openToOthers(const QString&)
{
    // The user's own temporary folder, under the profile.
    return Exposure();
}

bool groupIsThisUsersAlone(quint64)
{
    return false;
}

void setGroupLookupForTests(std::function<bool(quint64)>)
{
}

namespace {

Removal removeTreeOf(const QString& parent, const QString& name, const FolderMark* made, const std::atomic_bool& stop,
                     QString* error)
{
    const QString path = QDir(parent).filePath(name);
    const DWORD attrs = GetFileAttributesW(native(QDir::toNativeSeparators(path)));
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        setError(error, qt_error_string(-1));
        return Removal::Failed;
    }
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY) || (attrs & FILE_ATTRIBUTE_REPARSE_POINT))
        return Removal::NotOurs;
    if (made && folderMark(path) != *made)
        return Removal::NotOurs;
    const Removal r = emptyFolder(path, stop, 0, error);
    if (r != Removal::Removed)
        return r;
    if (!RemoveDirectoryW(native(QDir::toNativeSeparators(path)))) {
        setError(error, qt_error_string(-1));
        return Removal::Failed;
    }
    return Removal::Removed;
}

} // namespace

bool OpenFile::open(const QString& folder, const FolderMark* made, const QString& name, bool mayExist, bool* created,
                    bool* notTheFolder, QString* error)
{
    close();
    // The folder is held open (without delete sharing) while the file is
    // made in it: it cannot be renamed away between the look and the make.
    // Taken by its identity, the folder is opened as the entry itself.
    HANDLE dir = CreateFileW(native(QDir::toNativeSeparators(folder)), FILE_LIST_DIRECTORY,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | (made ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (dir == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (made && notTheFolder && (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND))
            *notTheFolder = true;
        setError(error, qt_error_string(int(e)));
        return false;
    }
    if (made && folderMark(folder) != *made) {
        CloseHandle(dir);
        if (notTheFolder)
            *notTheFolder = true;
        setError(error, qt_error_string(ERROR_NOT_SAME_DEVICE));
        return false;
    }
    // Opened as the entry itself: a link or junction there is not followed,
    // and refused.
    HANDLE h = CreateFileW(native(QDir::toNativeSeparators(QDir(folder).filePath(name))),
                           GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                           mayExist ? OPEN_ALWAYS : CREATE_NEW,
                           (made ? FILE_ATTRIBUTE_TEMPORARY : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr);
    const DWORD madeError = GetLastError();
    CloseHandle(dir);
    if (h == INVALID_HANDLE_VALUE) {
        setError(error, qt_error_string(int(madeError)));
        return false;
    }
    if (created)
        *created = !mayExist || madeError != ERROR_ALREADY_EXISTS;
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(h, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(h);
        setError(error, qt_error_string(ERROR_CANT_ACCESS_FILE));
        return false;
    }
    m_fd = _open_osfhandle(intptr_t(h), _O_RDWR | _O_BINARY);
    if (m_fd < 0) {
        setError(error, qt_error_string(-1));
        CloseHandle(h);
        return false;
    }
    return true;
}

bool OpenFile::writeAll(const QByteArray& bytes, QString* error)
{
    qint64 done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const int n = _write(m_fd, bytes.constData() + done, unsigned(qMin<qint64>(bytes.size() - done, 1 << 30)));
        if (n <= 0) {
            setError(error, qt_error_string(-1));
            return false;
        }
        done += n;
    }
    return m_fd >= 0;
}

bool OpenFile::closeChecked(QString* error)
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && _close(fd) == 0)
        return true;
    setError(error, qt_error_string(-1));
    return false;
}

bool OpenFile::removeAt(const QString&)
{
    // The very file open here goes when its last handle closes.
    return m_fd >= 0 && deleteOnClose(HANDLE(_get_osfhandle(m_fd)));
}

bool OpenFile::truncate(qint64 size)
{
    return m_fd >= 0 && _chsize_s(m_fd, size) == 0;
}

qint64 OpenFile::position() const
{
    return m_fd >= 0 ? qint64(_lseeki64(m_fd, 0, SEEK_CUR)) : -1;
}

qint64 OpenFile::size() const
{
    LARGE_INTEGER size {};
    if (m_fd < 0 || !GetFileSizeEx(HANDLE(_get_osfhandle(m_fd)), &size))
        return -1;
    return qint64(size.QuadPart);
}

void OpenFile::close()
{
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
}

#else

namespace {

QHash<QString, int>& heldFiles()
{
    static QHash<QString, int> held;
    return held;
}

// Where the walk may go: the file system, and on Linux the mount, of the
// folder it removes. A folder of another (a mount point, also a bind mount
// of the same file system) is left alone with all it holds, as
// `rm --one-file-system` leaves it.
struct Home {
    dev_t dev = 0;
    quint64 mount = 0;
    bool mountKnown = false;
};

bool homeOf(int fd, Home* home)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    home->dev = st.st_dev;
#if defined(Q_OS_LINUX) && defined(STATX_MNT_ID)
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) == 0 && (sx.stx_mask & STATX_MNT_ID)) {
        home->mount = sx.stx_mnt_id;
        home->mountKnown = true;
    }
#endif
    return true;
}

bool atHome(int fd, const Home& top)
{
    Home here;
    if (!homeOf(fd, &here) || here.dev != top.dev)
        return false;
    return !top.mountKnown || !here.mountKnown || here.mount == top.mount;
}

bool sameFile(int fd, const QByteArray& path)
{
    return FileEntry::markOfOpen(fd).sameFile(FileEntry::markOf(QFile::decodeName(path), true));
}

// Empties the folder open as `fd` (the descriptor is closed here), on the
// file system `home` only.
Removal emptyFolder(int fd, const Home& home, const std::atomic_bool& stop, int depth, QString* error)
{
    DIR* d = ::fdopendir(fd);
    if (!d) {
        setError(error, qt_error_string(errno));
        ::close(fd);
        return Removal::Failed;
    }
    const int dfd = ::dirfd(d);
    bool failed = false;
    for (int pass = 0; pass < MAX_PASSES && !failed; ++pass) {
        bool removedAny = false;
        while (const dirent* e = ::readdir(d)) {
            if (stop.load(std::memory_order_relaxed)) {
                ::closedir(d);
                return Removal::Stopped;
            }
            const char* name = e->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            bool isDir = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN) {
                struct stat st {};
                isDir = ::fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            // Why the entry could not go as a file, when it is no folder
            // either: the system's reason of that unlink.
            int unlinkError = 0;
            if (!isDir) {
                // A file, or a link: the entry goes, its target is not looked at.
                if (::unlinkat(dfd, name, 0) == 0) {
                    removedAny = true;
                    continue;
                }
                unlinkError = errno;
                if (unlinkError != EISDIR && unlinkError != EPERM) {
                    setError(error, qt_error_string(unlinkError));
                    failed = true;
                    continue;
                }
                // Turned into a folder since the listing (or a file that may
                // not be removed): walked below as a folder.
            }
            if (depth >= MAX_DEPTH) {
                setError(error, qt_error_string(ELOOP));
                failed = true;
                continue;
            }
            // Never through a link: a link put in the folder's place fails here.
            const int sub = ::openat(dfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                const int e = errno;
                setError(error, qt_error_string(unlinkError != 0 && e == ENOTDIR ? unlinkError : e));
                failed = true;
                continue;
            }
            if (!atHome(sub, home)) {
                // A mount point: neither it nor anything in it is touched.
                ::close(sub);
                setError(error, qt_error_string(EBUSY));
                failed = true;
                continue;
            }
            const Removal r = emptyFolder(sub, home, stop, depth + 1, error);
            if (r == Removal::Stopped) {
                ::closedir(d);
                return r;
            }
            if (r == Removal::Removed) {
                if (::unlinkat(dfd, name, AT_REMOVEDIR) == 0) {
                    removedAny = true;
                    continue;
                }
                setError(error, qt_error_string(errno));  // rmdir's own reason
            }
            failed = true;
        }
        if (!removedAny)
            break;
        ::rewinddir(d);
    }
    ::closedir(d);
    return failed ? Removal::Failed : Removal::Removed;
}

} // namespace

bool holdForLife(const QString& path, QString* error)
{
    const QByteArray p = QFile::encodeName(path);
    // Another run's removal may take the new file for an ended run's between
    // its creation and the lock here, and remove it: it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // O_CLOEXEC: child processes (ffmpeg) do not inherit the lock.
        const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            setError(error, qt_error_string(errno));
            return false;
        }
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX);  // waits while such a removal holds it
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            setError(error, qt_error_string(errno));
            ::unlink(p.constData());
            ::close(fd);
            return false;
        }
        if (sameFile(fd, p)) {
            const QMutexLocker lock(&heldMutex());
            heldFiles().insert(path, fd);
            return true;
        }
        ::close(fd);
    }
    setError(error, qt_error_string(EAGAIN));
    return false;
}

bool dropHeld(const QString& path)
{
    const QMutexLocker lock(&heldMutex());
    if (!heldFiles().contains(path))
        return false;
    const int fd = heldFiles().take(path);
    const QByteArray p = QFile::encodeName(path);
    const bool ok = sameFile(fd, p) && ::unlink(p.constData()) == 0;
    ::close(fd);
    return ok;
}

bool keepsHeld(const QString& path)
{
    const QMutexLocker lock(&heldMutex());
    if (!heldFiles().contains(path))
        return false;
    const int fd = heldFiles().value(path);
    if (sameFile(fd, QFile::encodeName(path)))
        return true;
    // Gone, or another file under its name: the lock of the removed file
    // holds nothing any more.
    heldFiles().remove(path);
    ::close(fd);
    return false;
}

bool makeFolder(const QString& path, FolderMark* mark, QString* error)
{
    const QByteArray p = QFile::encodeName(path);
    // mkdir never follows a link in the last place and fails on anything there.
    if (::mkdir(p.constData(), 0700) != 0) {
        setError(error, qt_error_string(errno));
        return false;
    }
    bool gone = false;
    *mark = folderMark(path, &gone);
    if (gone) {
        setError(error, qt_error_string(ENOENT));
        return false;
    }
    if (!mark->valid || mark->owner != quint64(::geteuid())) {
        setError(error, qt_error_string(EEXIST));
        return false;
    }
    return true;
}

namespace {

// A buffer size for the reentrant user and group database calls.
size_t databaseBufferSize(int name)
{
    const long size = ::sysconf(name);
    return size > 0 ? size_t(size) : size_t(16384);
}

// The group's entry, the buffer grown as long as the system asks for more
// room (a group of many members). False when there is none.
bool groupEntry(gid_t gid, struct group* entry, std::vector<char>* buffer)
{
    buffer->resize(databaseBufferSize(_SC_GETGR_R_SIZE_MAX));
    for (;;) {
        struct group* found = nullptr;
        const int rc = ::getgrgid_r(gid, entry, buffer->data(), buffer->size(), &found);
        if (rc == ERANGE && buffer->size() < (size_t(1) << 24)) {
            buffer->resize(buffer->size() * 2);
            continue;
        }
        return rc == 0 && found;
    }
}

// Whether the user named `name` in the user database is this user (a name
// of another user, or of no user, is not).
bool namesThisUser(const char* name, uid_t uid)
{
    std::vector<char> buffer(databaseBufferSize(_SC_GETPW_R_SIZE_MAX));
    struct passwd entry {};
    struct passwd* found = nullptr;
    return ::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_uid == uid;
}

// The walk over every user (getpwent) keeps its place in the process.
// Never destroyed: a thread that works out an answer may still walk as the
// process ends.
QMutex& userWalkMutex()
{
    static QMutex* m = new QMutex;
    return *m;
}

// groupIsThisUsersAlone(), worked out.
bool workOutGroup(gid_t gid)
{
    const uid_t uid = ::geteuid();
    std::vector<char> userBuffer(databaseBufferSize(_SC_GETPW_R_SIZE_MAX));
    struct passwd self {};
    struct passwd* selfFound = nullptr;
    if (::getpwuid_r(uid, &self, userBuffer.data(), userBuffer.size(), &selfFound) != 0 || !selfFound)
        return false;
    bool member = self.pw_gid == gid;
    struct group entry {};
    std::vector<char> groupBuffer;
    if (groupEntry(gid, &entry, &groupBuffer)) {
        for (char** m = entry.gr_mem; m && *m; ++m) {
            if (std::strcmp(*m, self.pw_name) != 0 && !namesThisUser(*m, uid))
                return false;  // another member
            member = true;
        }
    }
    if (!member)
        return false;
    // Users whose primary group it is.
    const QMutexLocker lock(&userWalkMutex());
    bool other = false;
    ::setpwent();
    while (const struct passwd* p = ::getpwent()) {
        if (p->pw_gid == gid && p->pw_uid != uid) {
            other = true;
            break;
        }
    }
    ::endpwent();
    return !other;
}

// How long a group's first answer is waited for. A user database that has
// not answered by then (a network directory that hangs) may never answer.
constexpr std::chrono::seconds FIRST_ANSWER_WAIT(2);

// The answers of this run, by group; each worked out once, on a thread of
// its own, and waited for until its bound, set when it was first asked.
// Never destroyed: a thread may still end as the process does.
struct GroupAnswers {
    struct Answer {
        std::shared_future<bool> alone;
        std::chrono::steady_clock::time_point waitUntil;
    };
    std::mutex mutex;
    std::map<gid_t, Answer> answers;
    std::function<bool(quint64)> lookup;  // the tests' stand-in for the database
};

GroupAnswers& groupAnswers()
{
    static GroupAnswers* answers = new GroupAnswers;
    return *answers;
}

// What the access list (POSIX ACL) of a folder lets others do: its
// extended attribute read and taken apart here (a header, the version 2,
// then entries of a tag, the permissions and an id, little-endian).
struct AccessList {
    bool present = false;
    bool unknown = false;      // there, in a form not known here
    bool groupWrite = false;   // the owning group's entry, as the mask lets it
    bool othersWrite = false;  // an entry of another user or group that may write, as the mask lets it
};

#if defined(Q_OS_LINUX)
constexpr char ACL_ATTRIBUTE[] = "system.posix_acl_access";
constexpr quint32 ACL_VERSION = 2;
constexpr int ACL_HEADER_BYTES = 4;
constexpr int ACL_ENTRY_BYTES = 8;
constexpr int MAX_ACL_ENTRIES = 4096;
constexpr quint16 ACL_USER = 0x02;
constexpr quint16 ACL_GROUP_OBJ = 0x04;
constexpr quint16 ACL_GROUP = 0x08;
constexpr quint16 ACL_MASK = 0x10;
constexpr quint16 ACL_WRITE = 0x02;
#endif

AccessList accessListOf(const QByteArray& path)
{
    AccessList acl;
#if defined(Q_OS_LINUX)
    std::vector<char> bytes(ACL_HEADER_BYTES + 32 * ACL_ENTRY_BYTES);
    ssize_t n = ::lgetxattr(path.constData(), ACL_ATTRIBUTE, bytes.data(), bytes.size());
    if (n < 0 && errno == ERANGE) {
        const ssize_t size = ::lgetxattr(path.constData(), ACL_ATTRIBUTE, nullptr, 0);
        if (size > 0 && size - ACL_HEADER_BYTES <= ssize_t(MAX_ACL_ENTRIES) * ACL_ENTRY_BYTES) {
            bytes.resize(size_t(size));
            n = ::lgetxattr(path.constData(), ACL_ATTRIBUTE, bytes.data(), bytes.size());
        }
    }
    if (n < 0 && (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP))
        return acl;  // none: the mode says it all
    acl.present = true;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    if (n < ACL_HEADER_BYTES || (n - ACL_HEADER_BYTES) % ACL_ENTRY_BYTES != 0
        || qFromLittleEndian<quint32>(b) != ACL_VERSION) {
        acl.unknown = true;
        return acl;
    }
    quint16 mask = 07;
    bool groupWrite = false;
    bool userWrites = false;
    std::vector<gid_t> writingGroups;
    for (ssize_t at = ACL_HEADER_BYTES; n - at >= ACL_ENTRY_BYTES; at += ACL_ENTRY_BYTES) {
        const quint16 tag = qFromLittleEndian<quint16>(b + at);
        const quint16 perm = qFromLittleEndian<quint16>(b + at + 2);
        const quint32 id = qFromLittleEndian<quint32>(b + at + 4);
        if (tag == ACL_MASK)
            mask = perm;
        else if (tag == ACL_GROUP_OBJ)
            groupWrite = perm & ACL_WRITE;
        else if (tag == ACL_USER && (perm & ACL_WRITE) && uid_t(id) != ::geteuid())
            userWrites = true;
        else if (tag == ACL_GROUP && (perm & ACL_WRITE))
            writingGroups.push_back(gid_t(id));
    }
    const bool maskWrites = mask & ACL_WRITE;
    acl.groupWrite = groupWrite && maskWrites;
    acl.othersWrite = maskWrites && userWrites;
    for (const gid_t g : writingGroups)
        acl.othersWrite = acl.othersWrite || (maskWrites && !groupIsThisUsersAlone(quint64(g)));
#else
    Q_UNUSED(path)
#endif
    return acl;
}

// Whether someone besides this user may replace what lies in the folder
// `path` (its status `st`, read without following a link): who may write
// to it without the sticky bit, then whose it is.
Exposure::Why judgeFolder(const QByteArray& path, const struct stat& st)
{
    if (!(st.st_mode & S_ISVTX)) {
        if (st.st_mode & S_IWOTH)
            return Exposure::Why::Writable;
        const AccessList acl = accessListOf(path);
        if (acl.unknown || acl.othersWrite)
            return Exposure::Why::Writable;
        const bool groupWrite = acl.present ? acl.groupWrite : (st.st_mode & S_IWGRP) != 0;
        if (groupWrite && !groupIsThisUsersAlone(quint64(st.st_gid)))
            return Exposure::Why::Writable;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return Exposure::Why::AnotherUsers;
    return Exposure::Why::None;
}

QString joinedPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? QString(folder + name) : QString(folder + QLatin1Char('/') + name);
}

// The links the system follows in one path.
constexpr int MAX_LINKS = 40;

} // namespace

Exposure openToOthers(const QString& folder)
{
    // From the root down: each folder is judged before anything in it is
    // looked at, so what is judged below cannot be put there by another
    // user meanwhile.
    const QString absolute = QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder);
    QStringList pending = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    struct stat st {};
    // Nothing there, or no folder: said by the creation that fails.
    if (::lstat("/", &st) != 0)
        return Exposure();
    Exposure found;
    found.why = judgeFolder(QByteArrayLiteral("/"), st);
    if (found.open()) {
        found.where = at;
        found.above = !pending.isEmpty();
        found.yours = st.st_uid == ::geteuid();
        return found;
    }
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            // `at` holds no link: its folder was judged on the way to it.
            const int slash = at.lastIndexOf(QLatin1Char('/'));
            at = slash <= 0 ? QStringLiteral("/") : at.left(slash);
            continue;
        }
        const QString next = joinedPath(at, name);
        const QByteArray native = QFile::encodeName(next);
        if (::lstat(native.constData(), &st) != 0)
            return Exposure();
        if (S_ISLNK(st.st_mode)) {
            // Its owner may put another link in its place.
            if (st.st_uid != ::geteuid() && st.st_uid != 0) {
                found.why = Exposure::Why::AnotherUsers;
                found.where = next;
                found.above = true;
                return found;
            }
            std::vector<char> target(size_t(qBound<qint64>(1, qint64(st.st_size), 1 << 16)) + 1);
            const ssize_t n = ::readlink(native.constData(), target.data(), target.size());
            if (++links > MAX_LINKS || n <= 0 || size_t(n) >= target.size())
                return Exposure();
            const QString to = QFile::decodeName(QByteArray(target.data(), int(n)));
            pending = to.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
            if (to.startsWith(QLatin1Char('/')))
                at = QStringLiteral("/");
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return Exposure();
        found.why = judgeFolder(native, st);
        if (found.open()) {
            found.where = next;
            found.above = !pending.isEmpty();
            found.yours = st.st_uid == ::geteuid();
            return found;
        }
        at = next;
    }
    return Exposure();
}

bool groupIsThisUsersAlone(quint64 group)
{
    const gid_t gid = gid_t(group);
    if (quint64(gid) != group)
        return false;
    GroupAnswers::Answer answer;
    {
        GroupAnswers& all = groupAnswers();
        const std::lock_guard<std::mutex> lock(all.mutex);
        const auto known = all.answers.find(gid);
        if (known != all.answers.end()) {
            answer = known->second;
        } else {
            // Off the caller's thread (the window's, at a preview): the
            // user database may be long, or on the network, or not answer
            // at all. The thread is left to end by itself: one stuck in the
            // database can be neither stopped nor waited for, and the quit
            // must not wait on it. It holds only its own state (the promise
            // and its copy of the stand-in) and objects never destroyed, so
            // the process may end under it.
            auto promise = std::make_shared<std::promise<bool>>();
            answer.alone = promise->get_future().share();
            answer.waitUntil = std::chrono::steady_clock::now() + FIRST_ANSWER_WAIT;
            try {
                std::thread([gid, promise, lookup = all.lookup]() {
                    promise->set_value(lookup ? lookup(quint64(gid)) : workOutGroup(gid));
                }).detach();
            } catch (const std::system_error&) {
                // No thread to be had: no answer, asked again next time.
                return false;
            }
            all.answers.emplace(gid, answer);
        }
    }
    // Past the bound, no answer yet counts as others in the group; the
    // answer, once it has come, is the one every later call gets.
    return answer.alone.wait_until(answer.waitUntil) == std::future_status::ready && answer.alone.get();
}

void setGroupLookupForTests(std::function<bool(quint64)> lookup)
{
    GroupAnswers& all = groupAnswers();
    const std::lock_guard<std::mutex> lock(all.mutex);
    all.lookup = std::move(lookup);
    all.answers.clear();
}

EndedLock::EndedLock(const QString& path) : m_path(path)
{
    const QByteArray p = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO of that name does not hold the open.
    const int fd = ::open(p.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, p)) {
        // Held by its run; or not a lock of ours (a file of another name
        // too, through a hard link, is some other file); or removed (with
        // its folders) by another run between the open and the lock.
        ::close(fd);
        return;
    }
    m_fd = fd;
}

EndedLock::~EndedLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool EndedLock::held() const
{
    return m_fd >= 0;
}

int EndedLock::tries() const
{
    if (m_fd < 0)
        return 0;
    char buf[16] = {};
    const ssize_t n = ::pread(m_fd, buf, sizeof buf - 1, 0);
    return n > 0 ? QByteArray(buf, int(n)).trimmed().toInt() : 0;
}

bool EndedLock::setTries(int tries)
{
    if (m_fd < 0)
        return false;
    // Written only while the file has no other name: a hard link made
    // since the lock was taken makes it someone's file.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || st.st_nlink != 1)
        return false;
    const QByteArray text = QByteArray::number(tries) + '\n';
    return ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) == text.size();
}

bool EndedLock::remove()
{
    return m_fd >= 0 && ::unlink(QFile::encodeName(m_path).constData()) == 0;
}

namespace {

Removal removeTreeOf(const QString& parent, const QString& name, const FolderMark* made, const std::atomic_bool& stop,
                     QString* error)
{
    const int pfd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pfd < 0) {
        setError(error, qt_error_string(errno));
        return Removal::Failed;
    }
    const QByteArray n = QFile::encodeName(name);
    const int fd = ::openat(pfd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        ::close(pfd);
        if (e == ELOOP || e == ENOTDIR)
            return Removal::NotOurs;
        setError(error, qt_error_string(e));
        return Removal::Failed;
    }
    // A folder mounted there (or a mount point in its place) is not one of
    // the program's folders.
    struct stat st {};
    Home parentHome;
    Home home;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !homeOf(pfd, &parentHome) || !atHome(fd, parentHome)
        || !homeOf(fd, &home) || (made && FolderMark::of(FileEntry::markOfOpen(fd)) != *made)) {
        ::close(fd);
        ::close(pfd);
        return Removal::NotOurs;
    }
    Removal r = emptyFolder(fd, home, stop, 0, error);
    if (r == Removal::Removed && ::unlinkat(pfd, n.constData(), AT_REMOVEDIR) != 0) {
        setError(error, qt_error_string(errno));
        r = Removal::Failed;
    }
    ::close(pfd);
    return r;
}

} // namespace

bool OpenFile::open(const QString& folder, const FolderMark* made, const QString& name, bool mayExist, bool* created,
                    bool* notTheFolder, QString* error)
{
    close();
    // Taken by its identity, the folder is opened never through a link at
    // its name, and only while it is the one made: the file is made in that
    // very folder. A path's folder is opened as the system reaches it.
#ifdef O_PATH
    const int byPath = O_PATH;
#else
    const int byPath = O_RDONLY;
#endif
    const int dfd = ::open(QFile::encodeName(folder).constData(),
                           (made ? O_RDONLY | O_NOFOLLOW : byPath) | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        const int e = errno;
        if (made && notTheFolder && (e == ELOOP || e == ENOTDIR || e == ENOENT))
            *notTheFolder = true;
        setError(error, qt_error_string(e));
        return false;
    }
    if (made && FolderMark::of(FileEntry::markOfOpen(dfd)) != *made) {
        ::close(dfd);
        if (notTheFolder)
            *notTheFolder = true;
        setError(error, qt_error_string(EXDEV));
        return false;
    }
    const QByteArray n = QFile::encodeName(name);
    int fd;
    bool isNew;
    do {
        isNew = true;
        fd = ::openat(dfd, n.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, made ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST && mayExist) {
            isNew = false;
            // O_NONBLOCK: a FIFO of that name does not hold the open.
            fd = ::openat(dfd, n.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        // ENOENT: what was there was removed between the two.
    } while (fd < 0 && (errno == EINTR || (!isNew && errno == ENOENT)));
    const int e = errno;
    ::close(dfd);
    if (fd < 0) {
        setError(error, qt_error_string(e));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || (!isNew && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        setError(error, qt_error_string(EINVAL));
        return false;
    }
    if (created)
        *created = isNew;
    m_fd = fd;
    return true;
}

bool OpenFile::writeAll(const QByteArray& bytes, QString* error)
{
    qint64 done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setError(error, qt_error_string(n < 0 ? errno : ENOSPC));
            return false;
        }
        done += n;
    }
    return m_fd >= 0;
}

bool OpenFile::closeChecked(QString* error)
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && ::close(fd) == 0)
        return true;
    setError(error, qt_error_string(fd >= 0 ? errno : EBADF));
    return false;
}

bool OpenFile::removeAt(const QString& path)
{
    return m_fd >= 0 && FileEntry::markOfOpen(m_fd).sameFile(FileEntry::markOf(path, true))
           && ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool OpenFile::truncate(qint64 size)
{
    return m_fd >= 0 && ::ftruncate(m_fd, off_t(size)) == 0;
}

qint64 OpenFile::position() const
{
    return m_fd >= 0 ? qint64(::lseek(m_fd, 0, SEEK_CUR)) : -1;
}

qint64 OpenFile::size() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : -1;
}

void OpenFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

#endif

Removal removeTree(const QString& parent, const QString& name, const std::atomic_bool& stop, QString* error)
{
    return removeTreeOf(parent, name, nullptr, stop, error);
}

Removal removeTree(const QString& parent, const QString& name, const FolderMark& made, const std::atomic_bool& stop,
                   QString* error)
{
    return removeTreeOf(parent, name, &made, stop, error);
}

bool OpenFile::makeIn(const QString& folder, const FolderMark& made, const QString& name, QString* error,
                      bool* notTheFolder)
{
    return open(folder, &made, name, false, nullptr, notTheFolder, error);
}

bool OpenFile::openForWriting(const QString& path, bool* created, QString* error)
{
    const QFileInfo entry(path);
    return open(entry.path(), nullptr, entry.fileName(), true, created, nullptr, error);
}

FileWrite writeNewFile(const QString& folder, const FolderMark& mark, const QString& name, const QByteArray& bytes,
                       QString* error)
{
    OpenFile file;
    bool notTheFolder = false;
    QString reason;
    if (!file.makeIn(folder, mark, name, &reason, &notTheFolder)) {
        if (notTheFolder)
            return FileWrite::NotTheFolder;
        setError(error, reason);
        return FileWrite::Failed;
    }
    const bool written = file.writeAll(bytes, error);
    const bool closed = file.closeChecked(written ? error : nullptr);
    return written && closed ? FileWrite::Written : FileWrite::Failed;
}

OpenFile::~OpenFile()
{
    close();
}

FolderMark folderMark(const QString& path, bool* gone)
{
    return FolderMark::of(FileEntry::markOf(path, true, gone));
}

} // namespace TempFolderOps
