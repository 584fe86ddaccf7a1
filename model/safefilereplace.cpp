#include "safefilereplace.h"

#include "fileplace.h"
#include "kitfileio_p.h"

#include "platform/files/regularfileops.h"
#include "platform/files/replacefileops.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <atomic>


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

// The folders whose stale temporaries were looked for in this run (for the
// writers that look once per folder).
QMutex cleanedMutex;
QSet<QString> cleanedFolders;

std::atomic<bool> unnamedAllowed{true};

QString freshTemporaryName()
{
    return TEMPORARY_PREFIX + QString::number(currentProcess()) + QLatin1Char('-')
           + QStringLiteral("%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'))
           + TEMPORARY_SUFFIX;
}


} // namespace

SafeFileReplace::SafeFileReplace(const QString& target, const QString& asidePath)
    : m_target(target), m_aside(asidePath), m_folder(new ReplaceFileOps::Folder)
{
}

SafeFileReplace::SafeFileReplace(std::shared_ptr<const FilePlace> place)
    : m_target(place->path()), m_place(std::move(place)), m_folder(new ReplaceFileOps::Folder)
{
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
    if (m_place) {
        // Walked before, once for the run: its folder is worked in.
        QString error;
        if (!m_place->found() || !m_folder->duplicate(m_place->folder(), &error)) {
            m_refusedLink = m_place->refusedLink();
            setFailure(Step::OpenAside, m_place->found() ? error : m_place->failure());
            return false;
        }
        m_name = m_place->name();
        m_target = m_place->path();
    } else {
        // The one walk of the target's path: every later step is taken in
        // the folder it ends in. A link that is not followed is named; a
        // loop or a chain longer than the system follows gives the system's
        // reason.
        RegularFileOps::WalkEnd end;
        if (!RegularFileOps::walkTo(m_target,
                                    m_replaceLink ? RegularFileOps::LastLink::Kept : RegularFileOps::LastLink::Followed,
                                    &end)) {
            m_refusedLink = end.refusedLink;
            setFailure(Step::OpenAside,
                       end.refusedLink.isEmpty() ? end.failure : FilePlace::refusalOf(end.refusedLink));
            return false;
        }
        m_folder->adopt(end.folder, end.folderPath);
        m_name = end.name;
        m_target = end.path;
    }
    // Only a regular file is replaced (or, for a writer that asks for it,
    // a link at the name itself): a folder, FIFO or device at the target is
    // left alone, and so is a link put at a followed name since the walk.
    const FileEntry::Kind kind = ReplaceFileOps::kindAt(*m_folder, m_name);
    if (kind == FileEntry::Kind::Other || (kind == FileEntry::Kind::Link && !m_replaceLink)) {
        setFailure(Step::OpenAside, QCoreApplication::translate("MainWindow1", "It is not a regular file."));
        m_folder->close();
        return false;
    }
    QString error;
    const QString folder = m_folder->path();
    QString readOnly;
    if (m_keepReadOnly && ReplaceFileOps::isReadOnly(*m_folder, m_name, &readOnly)) {
        setFailure(Step::OpenAside, readOnly);
        m_folder->close();
        return false;
    }
    bool look = true;
    if (m_cleanOnce) {
        QMutexLocker lock(&cleanedMutex);
        look = !cleanedFolders.contains(folder);
        cleanedFolders.insert(folder);
    }
    if (look)
        removeStaleIn(*m_folder);
    const bool fresh = m_aside.isEmpty();
    if (fresh && unnamedAllowed.load() && ReplaceFileOps::createUnnamed(m_file, *m_folder, m_name)) {
        // The lock tells a save of another machine that the name it gets
        // at the commit is in use until the rename.
        ReplaceFileOps::holdWhileWriting(m_file.handle());
        m_unnamed = true;
        m_opened = true;
        return true;
    }
    QString lastError;
    for (int attempt = 0; attempt < (fresh ? FRESH_NAME_ATTEMPTS : 1); ++attempt) {
        m_asideName = fresh ? freshTemporaryName() : QFileInfo(m_aside).fileName();
        error.clear();
        if (ReplaceFileOps::createAside(m_file, *m_folder, m_asideName, m_name, &error)) {
            m_aside = m_folder->filePath(m_asideName);
            ReplaceFileOps::holdWhileWriting(m_file.handle());
            m_opened = true;
            return true;
        }
        lastError = error;
    }
    setFailure(Step::OpenAside, lastError);
    m_asideName.clear();
    if (fresh)
        m_aside.clear();
    m_folder->close();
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
    if (m_sync && !ReplaceFileOps::syncHandle(m_file.handle(), &error)) {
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
    ReplaceFileOps::keepPermissions(*m_folder, m_asideName, m_name);
    if (!m_namedAtTarget && !ReplaceFileOps::renameOver(*m_folder, m_asideName, m_name, &error)) {
        fail(Step::Replace, error);
        return false;
    }
    m_committed = true;
    if (m_sync)
        ReplaceFileOps::syncFolder(*m_folder);
    m_folder->close();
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
    using ReplaceFileOps::Linked;
    const int fd = m_file.handle();
    if (ReplaceFileOps::nothingAt(*m_folder, m_name)) {
        // Nothing is there: the file is named in one step, with no name
        // of its own in between. Something that appeared meanwhile (the
        // name taken) is replaced by the rename, as any target.
        if (ReplaceFileOps::linkUnnamed(fd, *m_folder, m_name, error) == Linked::Done) {
            m_asideName = m_name;
            m_aside = m_folder->filePath(m_name);
            m_namedAtTarget = true;
            m_unnamed = false;
            return true;
        }
    }
    // A fresh hidden name beside the target, renamed over it at once: a
    // kill in between leaves a temporary that the next save removes.
    Linked result = Linked::NameTaken;
    for (int attempt = 0; attempt < FRESH_NAME_ATTEMPTS && result == Linked::NameTaken; ++attempt) {
        const QString name = freshTemporaryName();
        error->clear();
        result = ReplaceFileOps::linkUnnamed(fd, *m_folder, name, error);
        if (result == Linked::Done) {
            m_asideName = name;
            m_aside = m_folder->filePath(name);
        }
    }
    if (result != Linked::Done)
        return false;
    error->clear();
    m_unnamed = false;
    return true;
}

void SafeFileReplace::setUnnamedAllowed(bool allowed)
{
    setUnnamedWay(allowed ? UnnamedWay::Used : UnnamedWay::Refused);
}

void SafeFileReplace::setUnnamedWay(UnnamedWay way)
{
    unnamedAllowed.store(way != UnnamedWay::Refused);
    using ReplaceFileOps::Naming;
    ReplaceFileOps::setNamingForTests(way == UnnamedWay::Unnameable   ? Naming::Impossible
                                      : way == UnnamedWay::WithoutProc ? Naming::WithoutProc
                                                                       : Naming::AsTheSystemDoes);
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
    if (!m_asideName.isEmpty() && m_folder->isOpen() && !ReplaceFileOps::removeEntry(*m_folder, m_asideName))
        qWarning("The partial file %s could not be removed", qPrintable(m_aside));
    m_folder->close();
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
    return writeBytesThrough(out, bytes);
}

SafeFileReplace::Result SafeFileReplace::writeBytes(std::shared_ptr<const FilePlace> place, const QByteArray& bytes)
{
    SafeFileReplace out(std::move(place));
    return writeBytesThrough(out, bytes);
}

SafeFileReplace::Result SafeFileReplace::writeBytesThrough(SafeFileReplace& out, const QByteArray& bytes)
{
    out.setKeepReadOnlyTarget(true);
    // A short write is followed by the next one, which either goes on or
    // fails with the system's reason.
    return writeThrough(out, [&bytes](QIODevice* device) { return KitFileIo::writeAll(device, bytes); });
}

bool SafeFileReplace::isTemporaryName(const QString& fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

bool SafeFileReplace::stickyRefuses(QString* error) const
{
    return m_folder->isOpen() && ReplaceFileOps::stickyRefuses(*m_folder, m_name, error);
}

int SafeFileReplace::removeStaleTemporaries(const QString& folder)
{
    ReplaceFileOps::Folder opened;
    QString error;
    return opened.open(folder, &error) ? removeStaleIn(opened) : 0;
}

int SafeFileReplace::removeStaleIn(const ReplaceFileOps::Folder& folder)
{
    int removed = 0;
    for (const QString& name : ReplaceFileOps::entryNames(folder)) {
        const QRegularExpressionMatch m = temporaryPattern().match(name);
        if (m.hasMatch() && ReplaceFileOps::removeIfStale(folder, name, m.captured(1).toLongLong()))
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
