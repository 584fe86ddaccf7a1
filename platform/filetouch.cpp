#include "platform/filetouch.h"

#include <QFile>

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
