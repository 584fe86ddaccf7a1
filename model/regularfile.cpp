#include "regularfile.h"

#include <QFileInfo>
#include <QPair>
#include <QSet>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

namespace {

// More links in one chain than the systems follow (Linux: 40) count as a
// loop, as they do for the system.
constexpr int MAX_LINKS = 40;

} // namespace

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

QString followLinks(const QString& path, bool* loop)
{
    *loop = false;
    QString current = path;
    QSet<QString> seen;
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        if (seen.contains(info.absoluteFilePath()))
            break;
        seen.insert(info.absoluteFilePath());
        current = info.symLinkTarget();
    }
    *loop = true;
    return path;
}

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    return isRegular(file.fileName()) && file.open(QIODevice::ReadOnly | extra);
}

#else

namespace {

// The folder part of `path` as written ("." for a bare name), so that a
// link's relative target is read from the folder the link is in, exactly
// as the system reads it (no ".." is folded away).
QString folderPart(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return path.left(slash);  // "" for an entry of the root folder
}

} // namespace

QString followLinks(const QString& path, bool* loop)
{
    *loop = false;
    QString current = path;
    QSet<QPair<quint64, quint64>> seen;  // the links passed (device, inode)
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;  // no link (or nothing): the end of the chain
        const QPair<quint64, quint64> link(quint64(st.st_dev), quint64(st.st_ino));
        if (seen.contains(link))
            break;
        seen.insert(link);
        QByteArray target(int(st.st_size > 0 ? st.st_size : 255) + 1, Qt::Uninitialized);
        ssize_t n;
        while ((n = ::readlink(native.constData(), target.data(), size_t(target.size())))
                   >= ssize_t(target.size())
               && target.size() < (1 << 20))
            target.resize(target.size() * 2);  // the link changed meanwhile
        if (n <= 0 || n >= ssize_t(target.size()))
            return current;  // unreadable: the open says why
        const QString to = QFile::decodeName(target.left(int(n)));
        current = to.startsWith(QLatin1Char('/')) ? to : folderPart(current) + QLatin1Char('/') + to;
    }
    *loop = true;
    return path;
}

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
