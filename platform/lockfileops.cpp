#include "platform/lockfileops.h"

#include "platform/files/regularfileops.h"
#include "platform/files/replacefileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <string>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_MACOS
#include <libproc.h>
#endif
#endif

namespace LockFileOps {

namespace {

constexpr int CLOCK_NAME_ATTEMPTS = 100;

// A name of this program's own for the file that tells the file system's
// time.
QString clockName()
{
    return QStringLiteral(".zqe-clock-") + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QStringLiteral("%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

#ifdef Q_OS_WIN

namespace {

HANDLE handleOf(const Held& held)
{
    return reinterpret_cast<HANDLE>(held.handle());
}

std::wstring nativePath(const ReplaceFileOps::Folder& folder, const QString& name)
{
    return QDir::toNativeSeparators(folder.filePath(name)).toStdWString();
}

// The first `max` + 1 bytes of the open file `h` at most, from its start.
QByteArray readFrom(HANDLE h, qint64 max)
{
    QByteArray bytes(int(max + 1), Qt::Uninitialized);
    OVERLAPPED at {};
    DWORD n = 0;
    if (!ReadFile(h, bytes.data(), DWORD(bytes.size()), &n, &at))
        return QByteArray();
    bytes.resize(int(n));
    return bytes;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& info, const FileEntry::Mark& mark)
{
    return mark.valid && !mark.link && !mark.folder && mark.device == info.dwVolumeSerialNumber
           && mark.file == ((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

bool deleteByHandle(HANDLE h)
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

} // namespace

void Held::close()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

Made make(const ReplaceFileOps::Folder& folder, const QString& name, const QByteArray& record, Held* held,
          QString* error)
{
    // As QLockFile holds its file: others may read it, never write or
    // remove it while it is open. Made only where nothing is at the name.
    const std::wstring path = nativePath(folder, name);
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS || e == ERROR_SHARING_VIOLATION
            || (e == ERROR_ACCESS_DENIED && FileEntry::kindOf(folder.filePath(name)) != FileEntry::Kind::None))
            return Made::Taken;
        *error = qt_error_string(int(e));
        return Made::Failed;
    }
    DWORD written = 0;
    if (!WriteFile(h, record.constData(), DWORD(record.size()), &written, nullptr)
        || written != DWORD(record.size())) {
        const DWORD e = GetLastError();
        deleteByHandle(h);
        CloseHandle(h);
        *error = qt_error_string(int(e ? e : ERROR_WRITE_FAULT));
        return Made::Failed;
    }
    FlushFileBuffers(h);
    held->adopt(reinterpret_cast<qintptr>(h));
    return Made::Done;
}

Found read(const ReplaceFileOps::Folder& folder, const QString& name, qint64 maxBytes)
{
    Found found;
    const QString path = folder.filePath(name);
    QFile file;
    const bool opened = RegularFileOps::openForReadingIn(file, folder, name, QIODevice::NotOpen);
    found.kind = opened ? FileEntry::Kind::Regular : FileEntry::kindOf(path);
    if (found.kind != FileEntry::Kind::Regular)
        return found;
    found.mark = FileEntry::markOf(path, true);
    found.modified = QFileInfo(path).lastModified();
    if (opened)
        found.bytes = file.read(maxBytes + 1);
    return found;
}

Removed removeUnheld(const ReplaceFileOps::Folder& folder, const QString& name, const Found& found,
                     qint64 maxBytes)
{
    // Removal asked of the system by this handle: a holder that keeps the
    // file open without delete sharing (QLockFile, this program) refuses it.
    const std::wstring path = nativePath(folder, name);
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_SHARING_VIOLATION)
            return Removed::Held;
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Removed::Changed : Removed::Failed;
    }
    Removed result = Removed::Changed;
    BY_HANDLE_FILE_INFORMATION info {};
    if (GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && sameFile(info, found.mark)
        && readFrom(h, maxBytes) == found.bytes)
        result = deleteByHandle(h) ? Removed::Done : Removed::Failed;
    CloseHandle(h);
    return result;
}

bool isStill(const ReplaceFileOps::Folder& folder, const QString& name, const Held& held, const QByteArray& bytes)
{
    BY_HANDLE_FILE_INFORMATION mine {};
    if (!held.isValid() || !GetFileInformationByHandle(handleOf(held), &mine))
        return false;
    return sameFile(mine, FileEntry::markOf(folder.filePath(name), true))
           && readFrom(handleOf(held), bytes.size()) == bytes;
}

bool renew(const Held& held, QString* error)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    if (held.isValid() && SetFileTime(handleOf(held), nullptr, nullptr, &now))
        return true;
    if (error)
        *error = qt_error_string(int(GetLastError()));
    return false;
}

void release(const ReplaceFileOps::Folder& folder, const QString& name, Held& held, bool remove)
{
    BY_HANDLE_FILE_INFORMATION mine {};
    if (remove && held.isValid() && GetFileInformationByHandle(handleOf(held), &mine)
        && sameFile(mine, FileEntry::markOf(folder.filePath(name), true)))
        deleteByHandle(handleOf(held));
    held.close();
}

bool fileSystemNow(const ReplaceFileOps::Folder& folder, QDateTime* now, QString* error)
{
    for (int attempt = 0; attempt < CLOCK_NAME_ATTEMPTS; ++attempt) {
        const std::wstring path = nativePath(folder, clockName());
        // Its time as the file system stamped it at its creation.
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS)
                continue;
            *error = qt_error_string(int(e));
            return false;
        }
        FILETIME written {};
        const bool ok = GetFileTime(h, nullptr, nullptr, &written) != 0;
        const DWORD e = GetLastError();
        CloseHandle(h);
        if (!ok) {
            *error = qt_error_string(int(e));
            return false;
        }
        // 100-ns intervals since 1601 to milliseconds since 1970.
        const quint64 ticks = (quint64(written.dwHighDateTime) << 32) | written.dwLowDateTime;
        *now = QDateTime::fromMSecsSinceEpoch(qint64(ticks / 10000) - Q_INT64_C(11644473600000));
        return true;
    }
    *error = qt_error_string(ERROR_FILE_EXISTS);
    return false;
}

QString programName()
{
    // As QLockFile names a process: its executable's file name, without
    // the extension.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

bool processRuns(qint64 pid, const QString& program)
{
    if (pid <= 0 || pid > qint64(ULONG_MAX))
        return false;
    const HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!p)
        return GetLastError() != ERROR_INVALID_PARAMETER;  // none of that number; else not ours to ask
    DWORD code = 0;
    const bool gone = GetExitCodeProcess(p, &code) && code != STILL_ACTIVE;
    wchar_t image[MAX_PATH * 4];
    DWORD size = DWORD(sizeof image / sizeof image[0]);
    QString running;
    if (QueryFullProcessImageNameW(p, 0, image, &size))
        running = QFileInfo(QString::fromWCharArray(image, int(size))).completeBaseName();
    CloseHandle(p);
    if (gone)
        return false;
    // A number taken again by another program.
    return running.isEmpty() || program.isEmpty() || running == program;
}

#else

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int openIn(const ReplaceFileOps::Folder& folder, const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::openat(folder.handle(), name.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

QDateTime modifiedOf(const struct stat& st)
{
#if defined(Q_OS_DARWIN)
    const struct timespec& t = st.st_mtimespec;
#else
    const struct timespec& t = st.st_mtim;
#endif
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the entry `name` in `folder` itself (never followed) is the open
// file `st`.
bool entryIs(const ReplaceFileOps::Folder& folder, const QByteArray& name, const struct stat& st)
{
    struct stat there {};
    return ::fstatat(folder.handle(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(there.st_mode) && sameFile(there, st);
}

// The first `max` + 1 bytes of the open file `fd` at most, from its start,
// without moving its offset.
QByteArray readFrom(int fd, qint64 max)
{
    QByteArray bytes(int(max + 1), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(int(got));
    return bytes;
}

// Locks the open file `fd` as QLockFile locks its own: flock (this
// machine), and where it is open for writing a record lock (a network file
// system). False, errno set, when another holds it.
bool lockNatively(int fd, bool writable)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (!writable)
        return true;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // the whole file
    return ::fcntl(fd, F_SETLK, &whole) == 0;
}

#ifdef Q_OS_LINUX
// The file name of the executable the process `pid` runs, as QLockFile
// reads it (its link in /proc); empty where it cannot be read.
QString programOf(qint64 pid)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    QByteArray target(PATH_MAX + 1, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= ssize_t(target.size()))
        return QString();
    target.resize(int(n));
    static const QByteArray deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(QFile::decodeName(target)).fileName();
}
#elif defined(Q_OS_MACOS)
QString programOf(qint64 pid)
{
    char name[1024];
    if (proc_name(int(pid), name, sizeof name) <= 0)
        return QString();
    return QFile::decodeName(name);
}
#else
QString programOf(qint64)
{
    return QString();
}
#endif

} // namespace

void Held::close()
{
    if (m_handle != -1)
        ::close(int(m_handle));
    m_handle = -1;
}

Made make(const ReplaceFileOps::Folder& folder, const QString& name, const QByteArray& record, Held* held,
          QString* error)
{
    const QByteArray native = QFile::encodeName(name);
    // Only where nothing at all lies at the name: never through a link.
    const int fd = openIn(folder, native, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return Made::Taken;
        *error = systemReason(errno);
        return Made::Failed;
    }
    // A file system without locks simply does not lock (as QLockFile).
    (void)lockNatively(fd, true);
    const char* data = record.constData();
    qint64 left = record.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = systemReason(n < 0 ? errno : EIO);
            struct stat st {};
            if (::fstat(fd, &st) == 0 && entryIs(folder, native, st))
                ::unlinkat(folder.handle(), native.constData(), 0);
            ::close(fd);
            return Made::Failed;
        }
        data += n;
        left -= n;
    }
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    (void)::fdatasync(fd);
#else
    (void)::fsync(fd);
#endif
    held->adopt(fd);
    return Made::Done;
}

Found read(const ReplaceFileOps::Folder& folder, const QString& name, qint64 maxBytes)
{
    Found found;
    QFile file;
    struct stat st {};
    if (RegularFileOps::openForReadingIn(file, folder, name, QIODevice::Unbuffered)
        && ::fstat(file.handle(), &st) == 0) {
        found.kind = FileEntry::Kind::Regular;
        found.mark = FileEntry::markOfStat(st);
        found.modified = modifiedOf(st);
        found.bytes = file.read(maxBytes + 1);
        return found;
    }
    // Not opened: named by what lies there, itself.
    const QByteArray native = QFile::encodeName(name);
    if (::fstatat(folder.handle(), native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        found.kind = errno == ENOENT ? FileEntry::Kind::None : FileEntry::Kind::Other;
        return found;
    }
    if (S_ISLNK(st.st_mode)) {
        found.kind = FileEntry::Kind::Link;
    } else if (!S_ISREG(st.st_mode)) {
        found.kind = FileEntry::Kind::Other;
    } else {
        // A regular file this user may not read.
        found.kind = FileEntry::Kind::Regular;
        found.mark = FileEntry::markOfStat(st);
        found.modified = modifiedOf(st);
    }
    return found;
}

Removed removeUnheld(const ReplaceFileOps::Folder& folder, const QString& name, const Found& found,
                     qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(name);
    // Opened as QLockFile opens a stale lock to remove it (for writing, so
    // that a record lock can be asked), but never through a link and never
    // waiting; read-only where this user may not write it.
    constexpr int flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    bool writable = true;
    int fd = openIn(folder, native, O_RDWR | flags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = openIn(folder, native, O_RDONLY | flags);
    }
    struct stat st {};
    if (fd < 0) {
        // Still that file, yet not to be opened; or something else now.
        const bool same = ::fstatat(folder.handle(), native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                          && S_ISREG(st.st_mode) && found.mark.sameFile(FileEntry::markOfStat(st));
        return same ? Removed::Failed : Removed::Changed;
    }
    Removed result = Removed::Changed;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && found.mark.sameFile(FileEntry::markOfStat(st))) {
        if (!lockNatively(fd, writable)) {
            const int e = errno;
            result = e == EWOULDBLOCK || e == EAGAIN || e == EACCES ? Removed::Held : Removed::Failed;
        } else if (readFrom(fd, maxBytes) == found.bytes && entryIs(folder, native, st)) {
            // Removed while it is locked here, as it was judged.
            if (::unlinkat(folder.handle(), native.constData(), 0) == 0)
                result = Removed::Done;
            else
                result = errno == ENOENT ? Removed::Changed : Removed::Failed;
        }
    }
    ::close(fd);
    return result;
}

bool isStill(const ReplaceFileOps::Folder& folder, const QString& name, const Held& held, const QByteArray& bytes)
{
    struct stat mine {};
    if (!held.isValid() || ::fstat(int(held.handle()), &mine) != 0)
        return false;
    return entryIs(folder, QFile::encodeName(name), mine) && readFrom(int(held.handle()), bytes.size()) == bytes;
}

bool renew(const Held& held, QString* error)
{
    // Through the held file itself: another descriptor on it, once closed,
    // would release this process's record lock.
    if (held.isValid() && ::futimens(int(held.handle()), nullptr) == 0)
        return true;
    if (error)
        *error = systemReason(held.isValid() ? errno : EBADF);
    return false;
}

void release(const ReplaceFileOps::Folder& folder, const QString& name, Held& held, bool remove)
{
    struct stat mine {};
    const QByteArray native = QFile::encodeName(name);
    if (remove && held.isValid() && ::fstat(int(held.handle()), &mine) == 0 && entryIs(folder, native, mine))
        ::unlinkat(folder.handle(), native.constData(), 0);
    held.close();
}

bool fileSystemNow(const ReplaceFileOps::Folder& folder, QDateTime* now, QString* error)
{
    for (int attempt = 0; attempt < CLOCK_NAME_ATTEMPTS; ++attempt) {
        const QByteArray name = QFile::encodeName(clockName());
        const int fd = openIn(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = systemReason(errno);
            return false;
        }
        // Made just now; touched as well, for the systems that keep a new
        // file's time from their folder's cache (a share: its server's time).
        struct stat st {};
        const bool ok = ::futimens(fd, nullptr) == 0 && ::fstat(fd, &st) == 0;
        const int e = errno;
        struct stat made {};
        if (::fstat(fd, &made) == 0 && entryIs(folder, name, made))
            ::unlinkat(folder.handle(), name.constData(), 0);
        ::close(fd);
        if (!ok) {
            *error = systemReason(e);
            return false;
        }
        *now = modifiedOf(st);
        return true;
    }
    *error = systemReason(EEXIST);
    return false;
}

QString programName()
{
#if defined(Q_OS_LINUX)
    // Where /proc cannot tell it, QLockFile records no name either.
    return programOf(qint64(::getpid()));
#elif defined(Q_OS_MACOS)
    return programOf(qint64(::getpid()));
#else
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
#endif
}

bool processRuns(qint64 pid, const QString& program)
{
    if (pid <= 0 || pid > qint64(INT_MAX))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    // A number taken again by another program.
    const QString running = programOf(pid);
    return running.isEmpty() || program.isEmpty() || running == QFileInfo(program).fileName();
}

#endif

} // namespace LockFileOps
