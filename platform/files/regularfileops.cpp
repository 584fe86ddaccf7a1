#include "platform/files/regularfileops.h"

#ifndef Q_OS_WIN

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/param.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFileOps {

namespace {

// The folder part of `path` as written ("." for a bare name, "/" for an
// entry of the root folder), so that it is resolved by the system, never
// by its text (no ".." is folded away).
QString folderPart(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString namePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joined(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The links the system follows in one resolution.
int linkLimit()
{
#if defined(Q_OS_LINUX)
    return 40;  // the kernel's own limit (glibc's MAXSYMLINKS says 20)
#else
#ifdef _SC_SYMLOOP_MAX
    const long n = ::sysconf(_SC_SYMLOOP_MAX);
    if (n > 0)
        return int(n);
#endif
#ifdef MAXSYMLINKS
    return MAXSYMLINKS;
#else
    return 32;
#endif
#endif
}

// The system's own resolution of `path` (every link followed, every ".."
// taken in the folder it really is in); empty, errno set, when it fails.
QString realPath(const QString& path)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return QString();
    const QString result = QFile::decodeName(real);
    std::free(real);
    return result;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What the link at `native` holds; false when it cannot be read.
bool readLink(const QByteArray& native, qint64 size, QString* to)
{
    QByteArray target(int(size > 0 ? size : 255) + 1, Qt::Uninitialized);
    ssize_t n;
    while ((n = ::readlink(native.constData(), target.data(), size_t(target.size()))) >= ssize_t(target.size())
           && target.size() < (1 << 20))
        target.resize(target.size() * 2);  // the link changed meanwhile
    if (n <= 0 || n >= ssize_t(target.size()))
        return false;
    *to = QFile::decodeName(target.left(int(n)));
    return true;
}

} // namespace

QString followLinks(const QString& path, QString* failure)
{
    failure->clear();
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;  // no link: the path as it was given

    // A chain that ends at an existing entry: the system follows it whole,
    // as far as it follows links.
    const QString real = realPath(path);
    if (!real.isEmpty())
        return real;
    if (errno == ELOOP) {
        *failure = systemReason(ELOOP);
        return path;
    }

    // The last link dangles (or something on the way cannot be read): link
    // by link, each one's folder resolved by the system, up to the links it
    // follows.
    const int limit = linkLimit();
    QString current = path;
    for (int hops = 0;; ++hops) {
        const QByteArray native = QFile::encodeName(current);
        const bool link = ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode);
        if (link && hops >= limit) {
            *failure = systemReason(ELOOP);
            return path;
        }
        QString to;
        if (link && !readLink(native, qint64(st.st_size), &to))
            return current;  // unreadable: the open says why
        if (link && to.startsWith(QLatin1Char('/'))) {
            current = to;
            continue;
        }
        const QString folder = realPath(folderPart(current));
        if (folder.isEmpty()) {
            if (errno == ELOOP) {
                *failure = systemReason(ELOOP);
                return path;
            }
            return current;  // no such folder: the open says why
        }
        if (!link)
            return joined(folder, namePart(current));  // the end of the chain
        current = joined(folder, to);
    }
}

namespace {

// Whether the link `st` at `at` in the folder `folder` is one the rule for
// shared folders does not follow: the folder is sticky and everyone may
// write to it, and the link is neither this user's nor the folder owner's.
bool sharedFolderLink(const QString& folder, const struct stat& st)
{
    struct stat d {};
    if (::stat(QFile::encodeName(folder).constData(), &d) != 0)
        return false;  // the open says why
    const bool shared = (d.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return shared && st.st_uid != ::geteuid() && st.st_uid != d.st_uid;
}

// linkNotFollowed() for the folders on the way to an entry: each part of
// `folder` in turn, a link among them resolved by the system once judged.
bool folderLinkNotFollowed(const QString& folder, QString* link)
{
    QString at = folder.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : realPath(QStringLiteral("."));
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (at.isEmpty())
            return false;  // the open says why
        if (part == QLatin1String("."))
            continue;
        const QString next = joined(at, part);
        struct stat st {};
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0)
            return false;  // nothing further: the open says why
        if (S_ISLNK(st.st_mode) && sharedFolderLink(at, st)) {
            *link = next;
            return true;
        }
        at = S_ISLNK(st.st_mode) || part == QLatin1String("..") ? realPath(next) : next;
    }
    return false;
}

} // namespace

bool linkNotFollowed(const QString& path, QString* link)
{
    const int limit = linkLimit();
    QString current = path;
    for (int hops = 0; hops <= limit && !current.isEmpty(); ++hops) {
        if (folderLinkNotFollowed(folderPart(current), link))
            return true;
        const QByteArray native = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return false;  // the chain ends here
        const QString folder = realPath(folderPart(current));
        if (folder.isEmpty())
            return false;  // the open says why
        if (sharedFolderLink(folder, st)) {
            *link = joined(folder, namePart(current));
            return true;
        }
        QString to;
        if (!readLink(native, qint64(st.st_size), &to))
            return false;
        current = to.startsWith(QLatin1Char('/')) ? to : joined(folder, to);
    }
    return false;  // a loop: followLinks() says so
}

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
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

} // namespace RegularFileOps

#endif
