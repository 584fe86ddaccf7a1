#include "regularfile.h"

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

bool isRegular(const QString& path)
{
    // QFileInfo::isFile() holds for a regular file only (after following
    // links); FIFOs, devices and sockets are entries of another kind.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool mayReplace(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.isFile();  // a dangling link or a link to something else: no
    return !info.exists() || info.isFile();
}

#ifdef Q_OS_WIN

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    return isRegular(file.fileName()) && file.open(QIODevice::ReadOnly | extra);
}

#else

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    if (file.isOpen() || !isRegular(file.fileName()))
        return false;
    // Should the path have become a FIFO since the check, the open returns
    // at once and the handle check below refuses it.
    const QByteArray native = QFile::encodeName(file.fileName());
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    // The QFile takes the handle over and closes it.
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

#endif

} // namespace RegularFile
