#include "services/privatetemp.h"

#include "platform/tempfolderops.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

const QLatin1String PREFIX("zqe-");

// Whole names only (\A...\z: a name with a newline after it is not ours).
// QTemporaryDir fills its six placeholders with letters and digits.
const QRegularExpression& folderPattern()
{
    static const QRegularExpression re(QStringLiteral("\\Azqe-([0-9a-f]{16})-[A-Za-z0-9]{6}\\z"));
    return re;
}

const QRegularExpression& lockPattern()
{
    static const QRegularExpression re(QStringLiteral("\\Azqe-([0-9a-f]{16})\\.lock\\z"));
    return re;
}

bool parseWith(const QRegularExpression& re, const QString& name, QString* id)
{
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    if (id)
        *id = m.captured(1);
    return true;
}

const QDir::Filters EVERY_ENTRY = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The temporary folders where this run holds its lock.
QMutex& lockedMutex()
{
    static QMutex m;
    return m;
}

QSet<QString>& lockedFolders()
{
    static QSet<QString> folders;
    return folders;
}

// At the end: the lock file goes where none of this run's folders is left
// (the lock itself goes with the process).
void dropLocks()
{
    const QMutexLocker lock(&lockedMutex());
    const QString id = PrivateTemp::runId();
    for (auto it = lockedFolders().begin(); it != lockedFolders().end();) {
        const QDir dir(*it);
        if (dir.entryList({PrivateTemp::folderPrefix(id) + QLatin1Char('*')}, EVERY_ENTRY).isEmpty()) {
            TempFolderOps::dropHeld(dir.filePath(PrivateTemp::lockName(id)));
            it = lockedFolders().erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

QString PrivateTemp::runId()
{
    static const QString id = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return id;
}

QString PrivateTemp::tempFolderVariable()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("TMP");
#else
    return QStringLiteral("TMPDIR");
#endif
}

QString PrivateTemp::tempFolder()
{
    const QString path = QDir::tempPath();
    if (!path.isEmpty())
        return path;
    // Qt gives an empty path when the folder named does not exist; a
    // relative template would then make the folders in the working folder.
    QString named = qEnvironmentVariable(qPrintable(tempFolderVariable()));
#if defined(Q_OS_WIN)
    if (named.isEmpty())
        named = qEnvironmentVariable("TEMP");
#else
    if (named.isEmpty())
        named = QStringLiteral("/tmp");
#endif
    return QDir::cleanPath(QDir::current().absoluteFilePath(named));
}

QString PrivateTemp::failureText(const QString& reason)
{
    const QString where = QCoreApplication::translate("MainWindow1", "Temporary folder (%1): %2")
                              .arg(tempFolderVariable(), QDir::toNativeSeparators(tempFolder()));
    return QCoreApplication::translate("MainWindow1", "Failed to create temporary directory!") + QLatin1Char('\n')
           + reason + QLatin1Char('\n') + where;
}

bool PrivateTemp::openToOthers(QString* message, const QString& tempFolder)
{
    const TempFolderOps::Exposure exposure =
        TempFolderOps::openToOthers(tempFolder.isEmpty() ? PrivateTemp::tempFolder() : tempFolder);
    if (!exposure.open())
        return false;
    if (!message)
        return true;
    const QString where = QDir::toNativeSeparators(exposure.where);
    QString why;
    if (exposure.above && exposure.why == TempFolderOps::Exposure::Why::AnotherUsers)
        why = QCoreApplication::translate("MainWindow1",
                                          "Other users may replace this folder: %1, on the way to it, belongs to "
                                          "another user.")
                  .arg(where);
    else if (exposure.above)
        why = QCoreApplication::translate("MainWindow1",
                                          "Other users may replace this folder: others may write to %1, on the way "
                                          "to it, and it lacks the sticky bit.")
                  .arg(where);
    else if (exposure.why == TempFolderOps::Exposure::Why::AnotherUsers)
        why = QCoreApplication::translate("MainWindow1",
                                          "Other users may replace what lies in this folder: it belongs to another "
                                          "user.");
    else if (exposure.yours)
        why = QCoreApplication::translate("MainWindow1", "Other users may replace what lies in this folder: others "
                                                         "may write to it and it lacks the sticky bit.");
    else
        why = QCoreApplication::translate("MainWindow1", "Other users may replace what lies in this folder: it is "
                                                         "not yours, others may write to it and it lacks the "
                                                         "sticky bit.");
    *message = failureText(why);
    return true;
}

bool PrivateTemp::usable(QString* message)
{
    // Refused before anything is made there.
    if (openToOthers(message))
        return false;
    // What a conversion does first: a folder of this run, and a file in it
    // (a full or read-only file system refuses the write of its first byte,
    // a block of the file system, not more: a file size limit may be low).
    // The folder is made, written into and removed by its identity, never
    // through what someone put at its name.
    PrivateFolder probe;
    if (!probe.make(message))
        return false;
    QString reason;
    if (probe.writeNewFile(QStringLiteral("probe"), QByteArray(1, '\0'), &reason))
        return true;
    if (message)
        *message = failureText(reason);
    return false;
}

QString PrivateTemp::folderPrefix(const QString& id)
{
    return PREFIX + id + QLatin1Char('-');
}

QString PrivateTemp::lockName(const QString& id)
{
    return PREFIX + id + QStringLiteral(".lock");
}

QString PrivateTemp::folderTemplate(const QString& tempFolder)
{
    const QString folder = QDir::cleanPath(tempFolder.isEmpty() ? PrivateTemp::tempFolder() : tempFolder);
    {
        const QMutexLocker lock(&lockedMutex());
        const QString lockPath = QDir(folder).filePath(lockName(runId()));
        // Made again where a cleaner of the temporary folder has removed it.
        if (!lockedFolders().contains(folder) || !TempFolderOps::keepsHeld(lockPath)) {
            // Before the first folder: a folder is never there without its
            // lock held.
            QString error;
            if (TempFolderOps::holdForLife(lockPath, &error)) {
                if (lockedFolders().isEmpty())
                    qAddPostRoutine(dropLocks);
                lockedFolders().insert(folder);
            } else {
                // The folders are then made without a lock file: no other
                // run ever removes them.
                qDebug() << "No lock for the temporary folders in" << folder << error;
            }
        }
    }
    return QDir(folder).filePath(folderPrefix(runId()) + QStringLiteral("XXXXXX"));
}

bool PrivateTemp::holdsLockIn(const QString& tempFolder)
{
    const QString folder = QDir::cleanPath(tempFolder.isEmpty() ? PrivateTemp::tempFolder() : tempFolder);
    const QMutexLocker lock(&lockedMutex());
    return lockedFolders().contains(folder);
}

bool PrivateTemp::parseName(const QString& name, QString* id)
{
    return parseWith(folderPattern(), name, id);
}

bool PrivateTemp::parseLockName(const QString& name, QString* id)
{
    return parseWith(lockPattern(), name, id);
}

int PrivateTemp::removeDeadFolders(const QString& tempFolder, const std::atomic_bool* stop)
{
    const std::atomic_bool never{false};
    const std::atomic_bool& stopped = stop ? *stop : never;
    const QString folder = tempFolder.isEmpty() ? PrivateTemp::tempFolder() : tempFolder;
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList({PREFIX + QStringLiteral("*.lock")}, EVERY_ENTRY)) {
        if (stopped.load())
            break;
        QString id;
        if (!parseLockName(name, &id) || id == runId())
            continue;
        // Held by its run while that lives; held here from now on.
        TempFolderOps::EndedLock lock(dir.filePath(name));
        if (!lock.held())
            continue;
        // Listed under the lock: no folder of that run can come any more.
        bool left = false;
        for (const QString& f : dir.entryList({folderPrefix(id) + QLatin1Char('*')}, EVERY_ENTRY)) {
            QString folderId;
            if (!parseName(f, &folderId) || folderId != id)
                continue;
            QString error;
            switch (TempFolderOps::removeTree(folder, f, stopped, &error)) {
            case TempFolderOps::Removal::Removed:
                ++removed;
                break;
            case TempFolderOps::Removal::NotOurs:
                break;
            case TempFolderOps::Removal::Stopped:
                // Taken up again at a later start; this try is not counted.
                return removed;
            case TempFolderOps::Removal::Failed:
                qDebug() << "Cannot remove the temporary folder of an ended run" << dir.filePath(f) << error;
                left = true;
                break;
            }
        }
        if (left) {
            const int tries = lock.tries() + 1;
            if (tries < MAX_TRIES) {
                lock.setTries(tries);
                continue;
            }
            qDebug() << "Temporary folders of an ended run left alone after" << tries << "tries:" << id;
        }
        // Last: the lock file.
        lock.remove();
    }
    return removed;
}

PrivateFolder::PrivateFolder(const QString& subfolder) : m_sub(subfolder)
{
}

PrivateFolder::~PrivateFolder()
{
    remove();
}

QString PrivateFolder::subPath() const
{
    return m_sub.isEmpty() || m_path.isEmpty() ? m_path : QDir(m_path).filePath(m_sub);
}

QString PrivateFolder::replacedText()
{
    return QCoreApplication::translate("MainWindow1",
                                       "The program's folder in the temporary folder has been replaced by something else.");
}

bool PrivateFolder::makeAt(const QString& path, QString* error)
{
    TempFolderOps::FolderMark mark;
    TempFolderOps::FolderMark subMark;
    if (!TempFolderOps::makeFolder(path, &mark, error))
        return false;
    if (!m_sub.isEmpty() && !TempFolderOps::makeFolder(QDir(path).filePath(m_sub), &subMark, error)) {
        const std::atomic_bool never{false};
        TempFolderOps::removeTree(QFileInfo(path).path(), QFileInfo(path).fileName(), never, nullptr);
        return false;
    }
    m_path = path;
    m_mark = mark;
    m_subMark = subMark;
    return true;
}

bool PrivateFolder::make(QString* message)
{
    if (PrivateTemp::openToOthers(message))
        return false;
    // The run's lock is held there before the folder is made.
    const QString pattern = PrivateTemp::folderTemplate();
    const QString stem = pattern.left(pattern.size() - 6);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        error.clear();
        if (makeAt(name, &error))
            return true;
        bool taken = false;
        TempFolderOps::folderMark(name, &taken);
        if (taken)
            break;  // nothing there: not a name already taken, the folder cannot be made
    }
    if (message)
        *message = PrivateTemp::failureText(error);
    return false;
}

bool PrivateFolder::writeNewFile(const QString& name, const QByteArray& bytes, QString* error) const
{
    QString reason;
    switch (m_path.isEmpty() ? TempFolderOps::FileWrite::NotTheFolder
                             : TempFolderOps::writeNewFile(m_path, m_mark, name, bytes, &reason)) {
    case TempFolderOps::FileWrite::Written:
        return true;
    case TempFolderOps::FileWrite::NotTheFolder:
        reason = replacedText();
        break;
    case TempFolderOps::FileWrite::Failed:
        break;
    }
    if (error)
        *error = reason;
    return false;
}

bool PrivateFolder::makeFile(const QString& name, TempFolderOps::OpenFile* file, QString* error) const
{
    if (m_path.isEmpty()) {
        if (error)
            *error = replacedText();
        return false;
    }
    return file->makeIn(m_path, m_mark, name, error);
}

bool PrivateFolder::intact() const
{
    if (m_path.isEmpty() || TempFolderOps::folderMark(m_path) != m_mark)
        return false;
    return m_sub.isEmpty() || TempFolderOps::folderMark(subPath()) == m_subMark;
}

bool PrivateFolder::ensure(QString* message)
{
    if (intact())
        return true;
    if (PrivateTemp::openToOthers(message))
        return false;
    if (!m_path.isEmpty()) {
        bool gone = false;
        const TempFolderOps::FolderMark now = TempFolderOps::folderMark(m_path, &gone);
        QString error;
        if (gone) {
            // Removed by a cleaner: made again under its own name, with the
            // run's lock first.
            PrivateTemp::folderTemplate(QFileInfo(m_path).path());
            if (makeAt(m_path, &error))
                return true;
            if (message)
                *message = PrivateTemp::failureText(error);
            return false;
        }
        if (now == m_mark && !m_sub.isEmpty()) {
            bool subGone = false;
            TempFolderOps::folderMark(subPath(), &subGone);
            if (subGone && TempFolderOps::makeFolder(subPath(), &m_subMark, &error))
                return true;
        }
    }
    // Something else lies under its name: left alone, and a folder of a new
    // name made.
    m_path.clear();
    return make(message);
}

void PrivateFolder::remove()
{
    // Only the folder made, never through a link.
    if (m_path.isEmpty() || TempFolderOps::folderMark(m_path) != m_mark)
        return;
    const std::atomic_bool never{false};
    QString error;
    if (TempFolderOps::removeTree(QFileInfo(m_path).path(), QFileInfo(m_path).fileName(), never, &error)
        == TempFolderOps::Removal::Failed)
        qDebug() << "Cannot remove the temporary folder" << m_path << error;
    m_path.clear();
}

DeadFolderSweep::DeadFolderSweep(QObject* parent, const QString& tempFolder)
    : QObject(parent), m_tempFolder(tempFolder)
{
    // Also at an application quit that leaves the window alive (a signal):
    // stopped at the next entry and waited for before the program ends.
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            m_stop = true;
            if (m_thread)
                m_thread->wait();
        });
    }
}

DeadFolderSweep::~DeadFolderSweep()
{
    m_stop = true;
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
}

void DeadFolderSweep::start()
{
    if (m_thread)
        return;
    // Only where this run keeps its own folders. A folder the start refused
    // may be another user's to swap under the sweep's walk by path: what
    // lies there is left as it is. The folder is named once, for the look
    // and the sweep.
    const QString folder = m_tempFolder.isEmpty() ? PrivateTemp::tempFolder() : m_tempFolder;
    const bool ours = PrivateTemp::holdsLockIn(folder);
    if (!ours)
        qDebug() << "Folders of ended runs left alone in a temporary folder this run does not use:" << folder;
    m_thread = QThread::create([this, folder, ours] {
        if (ours)
            m_removed = PrivateTemp::removeDeadFolders(folder, &m_stop);
    });
    // QThread emits its finished() on the thread itself, before the thread
    // has ended: ours is emitted once it has (wait() after it says so).
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->wait();
        emit finished(m_removed);
    });
    m_thread->start(QThread::LowPriority);
}

bool DeadFolderSweep::wait(unsigned long ms)
{
    return m_thread && m_thread->wait(ms);
}

int DeadFolderSweep::removed() const
{
    return m_removed;
}

void DeadFolderSweep::startAfterFirstPaint(QWidget* window)
{
    window->installEventFilter(new DeadFolderSweep(window));
}

bool DeadFolderSweep::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == parent()) {
        watched->removeEventFilter(this);
        // Once this paint is over.
        QTimer::singleShot(0, this, &DeadFolderSweep::start);
    }
    return false;
}
