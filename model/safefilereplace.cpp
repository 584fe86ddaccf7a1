#include "safefilereplace.h"

#include "kitfileio_p.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <atomic>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int FRESH_NAME_ATTEMPTS = 100;

const QLatin1String TEMPORARY_PREFIX(".zqe-save-");
const QLatin1String TEMPORARY_SUFFIX(".tmp");

const QRegularExpression& temporaryPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\.zqe-save-(\\d+)-[0-9a-f]{6}\\.tmp$"));
    return re;
}

qint64 currentProcess()
{
    return QCoreApplication::applicationPid();
}

// The folder the target is in, where its temporary is made. On POSIX
// systems it is taken from the path as it stands, never cleaned by its text:
// a ".." after a linked folder is the system's to resolve.
QString folderOf(const QString& target)
{
#ifdef Q_OS_WIN
    return QFileInfo(target).absolutePath();
#else
    const QString path = QFileInfo(target).isAbsolute() ? target : QDir::currentPath() + QLatin1Char('/') + target;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
#endif
}

// The folders whose stale temporaries were looked for in this run (for the
// writers that look once per folder).
QMutex cleanedMutex;
QSet<QString> cleanedFolders;

std::atomic<bool> unnamedAllowed{true};

QString freshTemporaryName(const QString& folder)
{
    return folder + QLatin1Char('/') + TEMPORARY_PREFIX + QString::number(currentProcess()) + QLatin1Char('-')
           + QStringLiteral("%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'))
           + TEMPORARY_SUFFIX;
}

#ifdef Q_OS_WIN
bool syncHandle(int fd, QString* error)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) {
        *error = QStringLiteral("FlushFileBuffers failed (%1)").arg(GetLastError());
        return false;
    }
    return true;
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    const std::wstring f = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring t = QDir::toNativeSeparators(to).toStdWString();
    if (!MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = QStringLiteral("MoveFileEx failed (%1)").arg(GetLastError());
        return false;
    }
    return true;
}

void syncFolder(const QString&)
{
    // MOVEFILE_WRITE_THROUGH has made the rename durable.
}

// Creates the aside file, never over an existing one.
bool createAside(QFile& file, const QString& aside, const QString&, QString* error)
{
    file.setFileName(aside);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    *error = file.errorString();
    return false;
}

// The new file keeps the permissions of the one it replaces.
void keepPermissions(const QString& aside, const QString& target)
{
    const QFileInfo old(target);
    if (old.exists())
        QFile::setPermissions(aside, old.permissions());
}

// An existing target the user may not write to, with the reason.
bool isReadOnly(const QString& target, QString* reason)
{
    const QFileInfo existing(target);
    if (!existing.exists() || existing.isWritable())
        return false;
    *reason = qt_error_string(ERROR_ACCESS_DENIED);
    return true;
}

void holdWhileWriting(int)
{
    // An open file cannot be deleted while its handle is open: see removeIfStale.
}

bool removeIfStale(const QString& path, qint64 pid)
{
    // A file another process still writes is open without delete sharing,
    // so removing it fails; one whose writer is gone is removed.
    return pid != currentProcess() && QFile::remove(path);
}
#else
bool syncHandle(int fd, QString* error)
{
    if (::fsync(fd) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    // Makes the rename itself durable. The replacement has happened already,
    // so a folder that cannot be synced is not a failure of the save.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates the aside file, never over an existing one, with the permission
// bits of the target it will replace from the start (for a new target the
// process's default, 0666 less the umask), so a private file is never
// readable by others during a save.
bool createAside(QFile& file, const QString& aside, const QString& target, QString* error)
{
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 0777) : 0666;
    const QByteArray name = QFile::encodeName(aside);
    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The umask may have taken bits away that the target has: the new file
    // gets them back (never more than the target has) before any data.
    if (replacing)
        (void)::fchmod(fd, mode);
    file.setFileName(aside);
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    return true;
}

void keepPermissions(const QString&, const QString&)
{
    // The aside file was made with the target's permissions.
}

// An existing target the user may not write to (its permissions, a file
// system mounted read-only), with the system's reason.
bool isReadOnly(const QString& target, QString* reason)
{
    if (::access(QFile::encodeName(target).constData(), W_OK) == 0 || errno == ENOENT)
        return false;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return true;
}

#if defined(Q_OS_LINUX) && defined(O_TMPFILE)
// Creates the aside file without a name in `folder` (O_TMPFILE), with the
// permission bits createAside gives. False where the system or the file
// system refuses it (an old kernel, FAT, FUSE, a network file system): the
// caller then takes the named way, which gives the reason of any failure
// that is not the file system's refusal.
bool createUnnamed(QFile& file, const QString& folder, const QString& target)
{
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 0777) : 0666;
    int fd;
    do {
        fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (replacing)
        (void)::fchmod(fd, mode);
    file.setFileName(QString());
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// Gives the open unnamed file `fd` the name `path` (never over an entry
// that is there: EEXIST). Through /proc, which any process may do; where
// /proc is not mounted, by the descriptor itself (which needs the right to
// look up any file).
int linkUnnamed(int fd, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    if (error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
            return 0;
        return errno;
    }
    return error;
}
#define ZQE_UNNAMED_FILES 1
#endif

// The writer holds a lock on its temporary for as long as it writes, so a
// save of another machine into a shared folder is not taken for a stale one.
// A file system without locks simply does not lock.
void holdWhileWriting(int fd)
{
    if (fd >= 0)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
}

bool processIsGone(qint64 pid)
{
    if (pid <= 0 || pid == currentProcess())
        return pid <= 0;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Stale: the process that made it has ended and no one holds its lock. Only
// a regular file is touched (opened without blocking, never followed).
bool removeIfStale(const QString& path, qint64 pid)
{
    if (!processIsGone(pid))
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}
#endif

} // namespace

SafeFileReplace::SafeFileReplace(const QString& target, const QString& asidePath)
    : m_target(target), m_aside(asidePath)
{
    // A link (or a chain of links) stays as it is: the file at its end is
    // replaced, beside itself (in the folder it really is in), exactly as a
    // plain target.
    QString failure;
    const QString end = RegularFile::followLinks(target, &failure);
    if (!failure.isEmpty())
        m_linkFailure = failure;
    else
        m_target = end;
}

SafeFileReplace::~SafeFileReplace()
{
    if (m_opened && !m_committed)
        cancel();
}

bool SafeFileReplace::open()
{
    if (m_opened)
        return m_file.isOpen();
    if (!m_linkFailure.isEmpty()) {
        // The system's reason (a loop, a chain longer than it follows).
        setFailure(Step::OpenAside, m_linkFailure);
        return false;
    }
    // Only a regular file is replaced: a folder, FIFO or device at the
    // target is left alone.
    if (!RegularFile::mayReplace(m_target)) {
        setFailure(Step::OpenAside, QCoreApplication::translate("MainWindow1", "It is not a regular file."));
        return false;
    }
    QString readOnly;
    if (m_keepReadOnly && isReadOnly(m_target, &readOnly)) {
        setFailure(Step::OpenAside, readOnly);
        return false;
    }
    const QString folder = folderOf(m_target);
    bool look = true;
    if (m_cleanOnce) {
        QMutexLocker lock(&cleanedMutex);
        look = !cleanedFolders.contains(folder);
        cleanedFolders.insert(folder);
    }
    if (look)
        removeStaleTemporaries(folder);
    const bool fresh = m_aside.isEmpty();
#ifdef ZQE_UNNAMED_FILES
    if (fresh && unnamedAllowed.load() && createUnnamed(m_file, folder, m_target)) {
        // The lock tells a save of another machine that the name it gets
        // at the commit is in use until the rename.
        holdWhileWriting(m_file.handle());
        m_unnamed = true;
        m_opened = true;
        return true;
    }
#endif
    QString lastError;
    for (int attempt = 0; attempt < (fresh ? FRESH_NAME_ATTEMPTS : 1); ++attempt) {
        if (fresh)
            m_aside = freshTemporaryName(folder);
        QString error;
        if (createAside(m_file, m_aside, m_target, &error)) {
            holdWhileWriting(m_file.handle());
            m_opened = true;
            return true;
        }
        lastError = error;
    }
    setFailure(Step::OpenAside, lastError);
    if (fresh)
        m_aside.clear();
    return false;
}

bool SafeFileReplace::commit()
{
    if (m_committed)
        return true;
    if (!m_opened || !m_file.isOpen()) {
        if (m_failed == Step::None)
            setFailure(Step::OpenAside, QStringLiteral("the file was not opened"));
        return false;
    }
    if (m_file.error() != QFileDevice::NoError) {
        fail(Step::Write, deviceError());
        return false;
    }
    if (!flushAside()) {
        fail(Step::Flush, m_file.errorString());
        return false;
    }
    QString error;
    if (m_sync && !syncHandle(m_file.handle(), &error)) {
        fail(Step::Sync, error);
        return false;
    }
    // The complete file gets its name only now, while it is still open
    // (closed unnamed, it would be gone).
    if (m_unnamed && !nameUnnamed(&error)) {
        fail(Step::Replace, error);
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        fail(Step::Flush, m_file.errorString());
        return false;
    }
    keepPermissions(m_aside, m_target);
    if (!m_namedAtTarget && !renameOver(m_aside, m_target, &error)) {
        fail(Step::Replace, error);
        return false;
    }
    m_committed = true;
    if (m_sync)
        syncFolder(folderOf(m_target));
    return true;
}

bool SafeFileReplace::flushAside()
{
    if (m_file.flush())
        return true;
    // A flush that wrote only part of the buffer fails without the system's
    // reason; the next one, with the rest, gives it (a full disk, the file
    // size limit). The flush has failed either way.
    (void)m_file.flush();
    return false;
}

QString SafeFileReplace::deviceError()
{
    if (m_file.error() == QFileDevice::NoError)
        return QString();
    if (m_file.isOpen())
        (void)m_file.flush();  // the system's reason, as in flushAside()
    return m_file.errorString();
}

bool SafeFileReplace::nameUnnamed(QString* error)
{
#ifdef ZQE_UNNAMED_FILES
    const int fd = m_file.handle();
    struct stat st {};
    if (::lstat(QFile::encodeName(m_target).constData(), &st) != 0 && errno == ENOENT) {
        // Nothing is there: the file is named in one step, with no name
        // of its own in between. Something that appeared meanwhile (EEXIST)
        // is replaced by the rename, as any target.
        if (linkUnnamed(fd, m_target) == 0) {
            m_aside = m_target;
            m_namedAtTarget = true;
            m_unnamed = false;
            return true;
        }
    }
    // A fresh hidden name beside the target, renamed over it at once: a
    // kill in between leaves a temporary that the next save removes.
    const QString folder = folderOf(m_target);
    int result = EEXIST;
    for (int attempt = 0; attempt < FRESH_NAME_ATTEMPTS && result == EEXIST; ++attempt) {
        const QString name = freshTemporaryName(folder);
        result = linkUnnamed(fd, name);
        if (result == 0)
            m_aside = name;
    }
    if (result != 0) {
        *error = QString::fromLocal8Bit(std::strerror(result));
        return false;
    }
    m_unnamed = false;
    return true;
#else
    *error = QStringLiteral("unnamed files are not supported here");
    return false;
#endif
}

void SafeFileReplace::setUnnamedAllowed(bool allowed)
{
    unnamedAllowed.store(allowed);
}

void SafeFileReplace::cancel()
{
    if (!m_opened || m_committed)
        return;
    removeAside();
    m_opened = false;
    m_unnamed = false;
}

void SafeFileReplace::fail(Step step, const QString& reason)
{
    if (reason.isEmpty()) {
        const QString own = deviceError();
        setFailure(step, own.isEmpty() ? m_file.errorString() : own);
    } else {
        setFailure(step, reason);
    }
    cancel();
}

void SafeFileReplace::setFailure(Step step, const QString& error)
{
    if (m_failed != Step::None)
        return;  // the first failure is the one that counts
    m_failed = step;
    m_error = error;
}

void SafeFileReplace::removeAside()
{
    // An unnamed file goes with its last descriptor.
    if (m_file.isOpen())
        m_file.close();
    if (!m_aside.isEmpty() && QFileInfo::exists(m_aside) && !QFile::remove(m_aside))
        qWarning("The partial file %s could not be removed", qPrintable(m_aside));
}

SafeFileReplace::Result SafeFileReplace::writeThrough(SafeFileReplace& out,
                                                      const std::function<bool(QIODevice*)>& writer)
{
    Result r;
    if (out.open()) {
        if (!writer(out.device()))
            out.fail(Step::Write);
        else
            out.commit();
    }
    r.failed = out.failedStep();
    r.error = out.errorString();
    return r;
}

SafeFileReplace::Result SafeFileReplace::write(const QString& target, const std::function<bool(QIODevice*)>& writer,
                                               const QString& asidePath)
{
    SafeFileReplace out(target, asidePath);
    return writeThrough(out, writer);
}

SafeFileReplace::Result SafeFileReplace::writeBytes(const QString& target, const QByteArray& bytes)
{
    SafeFileReplace out(target);
    out.setKeepReadOnlyTarget(true);
    // A short write is followed by the next one, which either goes on or
    // fails with the system's reason.
    return writeThrough(out, [&bytes](QIODevice* device) { return KitFileIo::writeAll(device, bytes); });
}

bool SafeFileReplace::isTemporaryName(const QString& fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

bool SafeFileReplace::stickyRefuses(const QString& target, QString* error)
{
#ifdef Q_OS_WIN
    Q_UNUSED(target);
    Q_UNUSED(error);
    return false;
#else
    const QString file = QFileInfo(target).canonicalFilePath();
    if (file.isEmpty())
        return false;  // nothing there to replace
    struct stat f {};
    struct stat d {};
    if (::stat(QFile::encodeName(file).constData(), &f) != 0
        || ::stat(QFile::encodeName(QFileInfo(file).path()).constData(), &d) != 0)
        return false;  // the write's own open says why
    const uid_t me = ::geteuid();
    // The superuser replaces what it likes.
    if (me == 0 || !(d.st_mode & S_ISVTX) || f.st_uid == me || d.st_uid == me)
        return false;
    if (error)
        *error = qt_error_string(EPERM);
    return true;
#endif
}

int SafeFileReplace::removeStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({TEMPORARY_PREFIX + QLatin1Char('*') + TEMPORARY_SUFFIX},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString& name : names) {
        const QRegularExpressionMatch m = temporaryPattern().match(name);
        if (m.hasMatch() && removeIfStale(dir.filePath(name), m.captured(1).toLongLong()))
            ++removed;
    }
    return removed;
}

const char* SafeFileReplace::stepName(Step step)
{
    switch (step) {
    case Step::None:
        return "none";
    case Step::OpenAside:
        return "open";
    case Step::Write:
        return "write";
    case Step::Flush:
        return "flush";
    case Step::Sync:
        return "sync";
    case Step::Replace:
        return "replace";
    }
    return "";
}
