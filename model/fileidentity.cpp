#include "fileidentity.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Volume serial number and file index of the file `path` leads to (or of
// the link itself with `entry`).
bool systemIdentity(const QString& path, bool entry, quint64* device, quint64* file)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (entry ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    if (!ok)
        return false;
    *device = info.dwVolumeSerialNumber;
    *file = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}
#else
bool systemIdentity(const QString& path, bool entry, quint64* device, quint64* file)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if ((entry ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st)) != 0)
        return false;
    *device = quint64(st.st_dev);
    *file = quint64(st.st_ino);
    return true;
}
#endif

} // namespace

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity id;
    if (path.isEmpty())
        return id;
    if (systemIdentity(path, false, &id.m_device, &id.m_file)) {
        id.m_kind = Kind::System;
        return id;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) {
        id.m_kind = Kind::Path;
        id.m_path = canonical;
    }
    return id;
}

FileIdentity FileIdentity::ofEntry(const QString& path)
{
    FileIdentity id;
    if (path.isEmpty())
        return id;
    if (systemIdentity(path, true, &id.m_device, &id.m_file)) {
        id.m_kind = Kind::System;
        return id;
    }
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        id.m_kind = Kind::Path;
        id.m_path = info.absoluteFilePath();
    }
    return id;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    if (m_kind != other.m_kind || m_kind == Kind::None)
        return false;
    if (m_kind == Kind::Path)
        return m_path == other.m_path;
    return m_device == other.m_device && m_file == other.m_file;
}

uint qHash(const FileIdentity& id, uint seed)
{
    if (id.m_kind == FileIdentity::Kind::Path)
        return qHash(id.m_path, seed);
    return qHash(id.m_device, seed) ^ qHash(id.m_file, seed ^ 0x9e3779b9u) ^ uint(id.m_kind);
}

bool sameFile(const QString& a, const QString& b)
{
    return FileIdentity::of(a) == FileIdentity::of(b);
}
