/*
 * Reads what the file system says of one path or open descriptor: a Mark with the file's device
 * and number, its owner and whether it is a folder or a link, plus the entry's kind and whether it
 * may have other hard-link names. On POSIX systems markOf and markOfOpen fill the Mark from lstat,
 * stat or fstat through markOfStat. On Windows a handle is opened with no access rights and the
 * volume serial number and file index are read, leaving owner at 0. identity is markOf cut down to
 * device and file number, and a failed read leaves the Mark invalid.
 */
#include "platform/files/fileentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#endif

namespace FileEntry {

#ifdef Q_OS_WIN
Mark markOf(const QString& path, bool entry, bool* gone)
{
    Mark mark;
    if (gone)
        *gone = false;
    // With entry, FILE_FLAG_OPEN_REPARSE_POINT opens the link or junction itself rather than its
    // target; FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened at all.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (entry ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    // Access 0 and full sharing: only the file's information is read, so the open neither reads it
    // nor stands in others' way.
    HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (gone)
            *gone = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
        return mark;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    if (!ok)
        return mark;
    mark.device = info.dwVolumeSerialNumber;
    // The index joined from its halves: high 1 and low 2 give 0x100000002.
    mark.file = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    mark.link = entry && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // A folder junction read as an entry has both attributes but is marked as a link only.
    mark.folder = !mark.link && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    mark.valid = true;
    return mark;
}
#else
Mark markOfStat(const struct stat& st)
{
    Mark mark;
    mark.device = quint64(st.st_dev);
    mark.file = quint64(st.st_ino);
    mark.owner = quint64(st.st_uid);
    mark.folder = S_ISDIR(st.st_mode);
    mark.link = S_ISLNK(st.st_mode);
    mark.valid = true;
    return mark;
}

Mark markOf(const QString& path, bool entry, bool* gone)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // errno is looked at only when the call failed, so it is that call's value.
    const bool found = (entry ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st)) == 0;
    if (gone)
        *gone = !found && errno == ENOENT;
    return found ? markOfStat(st) : Mark();
}

Mark markOfOpen(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? markOfStat(st) : Mark();
}
#endif

bool identity(const QString& path, bool entry, quint64* device, quint64* file)
{
    const Mark mark = markOf(path, entry);
    if (!mark.valid)
        return false;
    *device = mark.device;
    *file = mark.file;
    return true;
}

// What the entry `path` itself is (a link is not followed).
Kind kindOf(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || info.isJunction())
        return Kind::Link;
    if (!info.exists())
        return Kind::None;
    return info.isFile() ? Kind::Regular : Kind::Other;
#else
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Kind::None : Kind::Other;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
#endif
}

// Whether the regular file `path` may have names besides this one (more
// than one hard link, or no count to be read).
bool hasOtherNames(const QString& path)
{
#ifdef Q_OS_WIN
    HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Without a handle there is no count: other names are assumed.
    if (h == INVALID_HANDLE_VALUE)
        return true;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return !ok || info.nNumberOfLinks != 1;
#else
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return st.st_nlink != 1;
#endif
}

} // namespace FileEntry
