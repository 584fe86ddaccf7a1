#include "platform/files/regularfileops.h"

#include "platform/files/replacefileops.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#ifndef Q_OS_WIN
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/param.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFileOps {

#ifdef Q_OS_WIN

namespace {

// The reparse points the system follows in one path.
constexpr int MAX_LINKS = 63;

} // namespace

bool walkTo(const QString& path, LastLink last, WalkEnd* end)
{
    *end = WalkEnd();
    QString current = path;
    if (last == LastLink::Followed) {
        QSet<QString> seen;
        for (int hop = 0;; ++hop) {
            const QFileInfo info(current);
            if (!info.isSymLink())
                break;
            if (hop > MAX_LINKS || seen.contains(info.absoluteFilePath())) {
                end->failure =
                    QCoreApplication::translate("MainWindow1", "The file's links lead round in a circle.");
                return false;
            }
            seen.insert(info.absoluteFilePath());
            current = info.symLinkTarget();
        }
    }
    const QFileInfo info(current);
    end->path = current;
    end->name = info.fileName();
    end->folderPath = info.absolutePath();
    return true;
}

bool openForReadingIn(QFile& file, const ReplaceFileOps::Folder& folder, const QString& name,
                      QIODevice::OpenMode extra)
{
    const QString path = folder.filePath(name);
    const QFileInfo info(path);
    file.setFileName(path);
    return folder.isOpen() && !info.isSymLink() && info.isFile() && file.open(QIODevice::ReadOnly | extra);
}

#else

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString joined(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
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

// A folder held open only to walk from and work in: on Linux without
// reading it (O_PATH), so a folder the user may pass but not list is walked
// as the system walks it.
#ifdef O_PATH
constexpr int WALK_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int WALK_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

int openWalked(int at, const char* name, int extra = 0)
{
    int fd;
    do {
        fd = ::openat(at, name, WALK_FLAGS | extra);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The parts of a path or a link's text in order; one ending in "/" names a
// folder, which its last part "." keeps.
QStringList partsOf(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (text.endsWith(QLatin1Char('/')) && !parts.isEmpty())
        parts.append(QStringLiteral("."));
    return parts;
}

enum class Read { Done, Changed, Failed };

// The link `name` in the folder `at`, read where it stands: its owner (*st)
// and its text are those of one and the same link. Changed when no link is
// there any more (it was replaced meanwhile: the caller looks again).
Read readLinkHere(int at, const QByteArray& name, struct stat* st, QByteArray* text)
{
#ifdef O_PATH
    // The link itself, opened: its owner and its text come from this one
    // entry, whatever is put at its name meanwhile.
    int fd;
    do {
        fd = ::openat(at, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT ? Read::Changed : Read::Failed;
    if (::fstat(fd, st) != 0 || !S_ISLNK(st->st_mode)) {
        ::close(fd);
        return Read::Changed;
    }
    const int from = fd;
    const char* where = "";
#else
    // Read between two looks at the entry: the same link both times, or
    // the caller looks again.
    if (::fstatat(at, name.constData(), st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st->st_mode))
        return Read::Changed;
    const int fd = -1;
    const int from = at;
    const char* where = name.constData();
#endif
    QByteArray buffer(int(st->st_size > 0 ? st->st_size : 255) + 1, Qt::Uninitialized);
    ssize_t n;
    while ((n = ::readlinkat(from, where, buffer.data(), size_t(buffer.size()))) >= ssize_t(buffer.size())
           && buffer.size() < PATH_MAX * 4)
        buffer.resize(buffer.size() * 2);
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (n < 0)
        return error == ENOENT || error == EINVAL ? Read::Changed : Read::Failed;
    if (n >= ssize_t(buffer.size()))
        return Read::Failed;
#ifndef O_PATH
    struct stat again {};
    if (::fstatat(at, name.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_dev != st->st_dev
        || again.st_ino != st->st_ino || again.st_uid != st->st_uid || again.st_ctime != st->st_ctime)
        return Read::Changed;
#endif
    *text = buffer.left(int(n));
    return Read::Done;
}

// Whether the link `st`, in the folder open as `at`, is one the walk does
// not follow: neither this user's nor the superuser's, or one the system's
// rule for shared folders does not follow (a sticky folder everyone may
// write to, the link neither this user's nor the folder owner's).
bool refusedLink(int at, const struct stat& st)
{
    const uid_t me = ::geteuid();
    if (st.st_uid == me)
        return false;
    if (st.st_uid != 0)
        return true;
    struct stat d {};
    if (::fstat(at, &d) != 0)
        return true;  // the folder cannot be judged: the link is not taken
    const bool shared = (d.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return shared && st.st_uid != d.st_uid;
}

// The folder part of a shown path after "..".
QString upFrom(const QString& shown)
{
    if (shown.isEmpty() || shown == QLatin1String("..") || shown.endsWith(QLatin1String("/..")))
        return joined(shown, QStringLiteral(".."));
    if (shown == QLatin1String("/"))
        return shown;
    const int slash = shown.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : shown.left(slash);
}

// Tries a changed entry again this often before the walk gives up.
constexpr int MAX_LOOKS_AGAIN = 1000;

} // namespace

bool walkTo(const QString& path, LastLink last, WalkEnd* end)
{
    *end = WalkEnd();
    if (path.isEmpty()) {
        end->failure = systemReason(ENOENT);
        return false;
    }
    const bool absolute = path.startsWith(QLatin1Char('/'));
    int at = openWalked(AT_FDCWD, absolute ? "/" : ".");
    if (at < 0) {
        end->failure = systemReason(errno);
        return false;
    }
    QString shown = absolute ? QStringLiteral("/") : QString();  // the path of `at`, as the user reads it
    QStringList parts = partsOf(path);
    if (parts.isEmpty())
        parts.append(QStringLiteral("."));
    const int limit = linkLimit();
    int links = 0;
    int looksAgain = 0;
    bool endLinked = false;  // a link at the end was followed
    QString entry;           // the entry's name in `at`
    const auto stop = [&](int error) {
        ::close(at);
        end->failure = systemReason(error);
        return false;
    };
    while (!parts.isEmpty()) {
        const QString part = parts.takeFirst();
        const bool isLast = parts.isEmpty();
        if (part == QLatin1String(".") && !isLast)
            continue;
        const QByteArray name = QFile::encodeName(part);
        struct stat st {};
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && isLast) {
                entry = part;  // nothing there yet: a new file is made at it
                break;
            }
            return stop(errno);
        }
        const bool link = S_ISLNK(st.st_mode);
        if (link && (!isLast || last == LastLink::Followed)) {
            QByteArray text;
            const Read read = readLinkHere(at, name, &st, &text);
            if (read == Read::Changed) {
                if (++looksAgain > MAX_LOOKS_AGAIN)
                    return stop(EAGAIN);
                parts.prepend(part);  // something else stands there now: looked at again
                continue;
            }
            if (read == Read::Failed)
                return stop(errno ? errno : EIO);
            if (refusedLink(at, st)) {
                ::close(at);
                end->refusedLink = joined(shown, part);
                return false;
            }
            if (++links > limit)
                return stop(ELOOP);
            if (text.isEmpty())
                return stop(ENOENT);
            const QString to = QFile::decodeName(text);
            if (to.startsWith(QLatin1Char('/'))) {
                const int root = openWalked(AT_FDCWD, "/");
                if (root < 0)
                    return stop(errno);
                ::close(at);
                at = root;
                shown = QStringLiteral("/");
            }
            QStringList more = partsOf(to);
            if (more.isEmpty())
                more.append(QStringLiteral("."));
            parts = more + parts;
            endLinked = endLinked || isLast;
            continue;
        }
        if (isLast) {
            entry = part;
            break;
        }
        if (!S_ISDIR(st.st_mode))
            return stop(ENOTDIR);
        // The folder itself, never a link put at its name meanwhile.
        const int next = openWalked(at, name.constData(), O_NOFOLLOW);
        struct stat opened {};
        if (next < 0 || ::fstat(next, &opened) != 0 || !S_ISDIR(opened.st_mode)) {
            const int error = errno;
            if (next >= 0)
                ::close(next);
            if (next >= 0 || error == ENOTDIR || error == ELOOP || error == ENOENT) {
                if (++looksAgain > MAX_LOOKS_AGAIN)
                    return stop(EAGAIN);
                parts.prepend(part);  // swapped meanwhile: looked at again
                continue;
            }
            return stop(error);
        }
        ::close(at);
        at = next;
        shown = part == QLatin1String("..") ? upFrom(shown) : joined(shown, part);
    }
    end->folder = at;
    end->name = entry;
    end->folderPath = shown.isEmpty() ? QStringLiteral(".") : shown;
    end->path = endLinked ? joined(shown, entry) : path;
    return true;
}

namespace {

// The QFile takes over the open descriptor `fd` when it is a regular file
// (else it is closed, errno EINVAL), made blocking again for its reads.
bool adoptRegular(QFile& file, int fd, QIODevice::OpenMode extra)
{
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    // The QFile takes the handle over and closes it.
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

bool openForReadingIn(QFile& file, const ReplaceFileOps::Folder& folder, const QString& name,
                      QIODevice::OpenMode extra)
{
    if (file.isOpen() || !folder.isOpen()) {
        errno = EBADF;
        return false;
    }
    const QByteArray native = QFile::encodeName(name);
    // Anything else is not even opened (a device); should the entry become
    // one since this look, the open neither follows nor waits, and the
    // handle is refused.
    struct stat st {};
    if (::fstatat(folder.handle(), native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
        return false;
    }
    int fd;
    do {
        fd = ::openat(folder.handle(), native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    return adoptRegular(file, fd, extra);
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
    return adoptRegular(file, fd, extra);
}

#endif

} // namespace RegularFileOps
