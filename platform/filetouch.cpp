#include "platform/filetouch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#endif

bool FileTouch::touch(const QString& path, QString* error)
{
#if defined(Q_OS_WIN)
    // Attributes only: no sharing of the data is asked, so a file held open
    // without write sharing is renewed all the same.
    HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = qt_error_string(int(GetLastError()));
        return false;
    }
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME time;
    const bool ok = SystemTimeToFileTime(&now, &time) && SetFileTime(handle, nullptr, nullptr, &time);
    if (!ok && error)
        *error = qt_error_string(int(GetLastError()));
    CloseHandle(handle);
    return ok;
#else
    // By name: opening the file and closing it again would release the
    // record locks this process holds on it.
    if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0)
        return true;
    if (error)
        *error = qt_error_string(errno);
    return false;
#endif
}

bool FileTouch::fileSystemNow(const QString& folder, QDateTime* now, QString* error)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".clock-XXXXXX")));
    if (!probe.open()) {
        if (error)
            *error = probe.errorString();
        return false;
    }
    // Made just now; touched as well, for the systems that keep a new
    // file's time from its folder's cache.
    probe.close();
    if (!touch(probe.fileName(), error))
        return false;
    const QDateTime time = QFileInfo(probe.fileName()).lastModified();
    if (!time.isValid()) {
        if (error)
            *error = QStringLiteral("no modification time");
        return false;
    }
    if (now)
        *now = time;
    return true;
}
