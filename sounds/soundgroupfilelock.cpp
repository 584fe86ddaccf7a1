#include "sounds/soundgroupfilelock.h"

#include "model/regularfile.h"
#include "model/systempath.h"
#include "platform/filetouch.h"
#include "platform/files/fileentry.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

namespace {

int renewIntervalForTests = 0;

// A lock file holds a few short lines; more is not a lock file of ours.
constexpr qint64 MAX_LOCK_BYTES = 4096;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return QByteArray();
    return file.read(MAX_LOCK_BYTES + 1);
}

// Whether a lock may lie at `path`: nothing is there, or a regular file.
// The entry itself is looked at (a link is not followed), nothing opened.
bool mayHoldLock(const QString& path)
{
    const FileEntry::Kind kind = FileEntry::kindOf(path);
    return kind == FileEntry::Kind::None || kind == FileEntry::Kind::Regular;
}

// What a lock file records, read as QLockFile reads it: the process, the
// program and the host name, one a line, then (since Qt 5.10) the machine's
// unique id and its boot id.
struct Record {
    QByteArray bytes;
    bool readable = false;  // a process id to be read
    qint64 pid = 0;
    QString app;
    QString host;
    QByteArray machineId;
    QByteArray bootId;

    static Record read(const QString& path)
    {
        Record r;
        r.bytes = contentOf(path);
        if (r.bytes.size() > MAX_LOCK_BYTES)
            return r;
        QList<QByteArray> lines = r.bytes.split('\n');
        while (lines.size() < 5)
            lines.append(QByteArray());
        bool ok = false;
        r.pid = lines[0].trimmed().toLongLong(&ok);
        r.readable = ok && r.pid > 0;
        r.app = QString::fromUtf8(lines[1].trimmed());
        r.host = QString::fromUtf8(lines[2].trimmed());
        r.machineId = lines[3].trimmed();
        r.bootId = lines[4].trimmed();
        return r;
    }

    // As QLockFile decides it: the machine's unique id, where both know
    // one, else the host name (none counts as this machine).
    bool thisMachine() const
    {
        bool same = host.isEmpty() || host == SoundGroupFileLock::thisHost();
        if (!machineId.isEmpty()) {
            const QByteArray ours = QSysInfo::machineUniqueId();
            if (!ours.isEmpty())
                same = ours == machineId;
        }
        return same;
    }

    SoundGroupFileLock::Holder holder() const
    {
        if (!readable || host.isEmpty())
            return SoundGroupFileLock::Holder::Unknown;
        if (host == SoundGroupFileLock::thisHost() && !thisMachine())
            return SoundGroupFileLock::Holder::OtherOfThisName;
        return SoundGroupFileLock::Holder::Named;
    }

    QString describe() const
    {
        if (!readable)
            return QStringLiteral("an editor that recorded nothing readable");
        QString out = QStringLiteral("%1 process %2 on %3").arg(app).arg(pid).arg(host);
        if (holder() == SoundGroupFileLock::Holder::OtherOfThisName)
            out += QStringLiteral(" (another machine of this name)");
        return out;
    }
};

// The time since the lock file was last renewed, on the clock of the file
// system that holds it. False when it cannot be told.
bool ageOf(const QString& path, qint64* age, QString* error)
{
    QDateTime now;
    if (!FileTouch::fileSystemNow(QFileInfo(path).absolutePath(), &now, error))
        return false;
    const QDateTime renewed = QFileInfo(path).lastModified();
    if (!renewed.isValid()) {
        *error = QStringLiteral("its time cannot be read");
        return false;
    }
    *age = renewed.msecsTo(now);
    return true;
}

} // namespace

QString SoundGroupFileLock::lockPath(const QString& groupFile)
{
    // The file the name leads to, when there is one (a link followed to its
    // end); else the name itself, in the folder its links lead to.
    return SystemPath::resolved(groupFile) + QStringLiteral(".lock");
}

QString SoundGroupFileLock::thisHost()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

void SoundGroupFileLock::setRenewIntervalForTests(int ms)
{
    renewIntervalForTests = ms;
}

SoundGroupFileLock::SoundGroupFileLock(const QString& groupFile)
    : m_path(lockPath(groupFile))
{
    if (!mayHoldLock(m_path)) {
        m_state = State::NotAFile;
        qDebug().noquote() << "No lock for the sound group file: something other than a file lies at" << m_path;
        return;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only the process check decides that a lock of this machine is stale:
    // an editor that runs for days keeps its lock. The age counts for the
    // locks of other machines and for those without readable content alone
    // (below).
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError) {
        const Record record = Record::read(m_path);
        // QLockFile has found a lock of this machine's held by a running
        // process; one of another machine, or one that says nothing, is
        // judged by its age.
        qint64 limit = -1;
        if (!record.readable)
            limit = GRACE_MS;
        else if (!record.thisMachine())
            limit = STALE_MS;
        qint64 age = 0;
        QString error;
        if (limit < 0) {
            // A running editor of this machine.
        } else if (!ageOf(m_path, &age, &error)) {
            qDebug().noquote() << "The age of the lock of the sound group file" << m_path
                               << "cannot be told:" << error;
        } else if (age > limit) {
            // Removed only as it was judged: not a lock made since.
            if (Record::read(m_path).bytes == record.bytes && m_lock->removeStaleLockFile()
                && m_lock->tryLock(0)) {
                locked = true;
                qDebug().noquote() << "The lock of the sound group file" << m_path << "held by" << record.describe()
                                   << "was not renewed for" << age / 1000 << "s and has been taken over";
            } else {
                qDebug().noquote() << "The lock of the sound group file" << m_path << "held by" << record.describe()
                                   << "was not renewed for" << age / 1000 << "s but could not be taken over";
            }
        }
    }
    if (locked) {
        held();
        return;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_state = State::InUse;
        readHolder();
        break;
    case QLockFile::NoError:
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        m_state = State::NoLock;
        qDebug().noquote() << "No lock for the sound group file:" << m_path;
        break;
    }
}

SoundGroupFileLock::~SoundGroupFileLock()
{
    m_onLost = nullptr;
    m_renewal.reset();
    if (!m_lock || !m_lock->isLocked())
        return;
    const bool own = !m_lost && FileIdentity::of(m_path) == m_identity && contentOf(m_path) == m_content;
    if (own)
        return;  // QLockFile removes its file
    // QLockFile would remove the file by its name, now another editor's:
    // its object is left to the end of the process (one descriptor, on the
    // file that was this editor's).
    qDebug().noquote() << "The lock of the sound group file" << m_path
                       << "is no longer this editor's: whatever lies there is not removed";
    (void)m_lock.release();
}

void SoundGroupFileLock::readHolder()
{
    const Record record = Record::read(m_path);
    m_holderHost = record.readable ? record.host : QString();
    m_holder = record.holder();
    if (m_state == State::InUse)
        qDebug().noquote() << "The sound group file is in use by" << record.describe();
    else
        qDebug().noquote() << "The lock of the sound group file" << m_path << "is no longer this editor's; it is now"
                           << (QFileInfo::exists(m_path) ? QStringLiteral("held by ") + record.describe()
                                                         : QStringLiteral("gone"));
}

void SoundGroupFileLock::held()
{
    m_state = State::Held;
    m_holderHost.clear();
    m_holder = Holder::Named;
    m_identity = FileIdentity::of(m_path);
    m_content = contentOf(m_path);
    m_lost = false;
    m_renewal = std::make_unique<QTimer>();
    m_renewal->setInterval(renewIntervalForTests > 0 ? renewIntervalForTests : RENEW_MS);
    QObject::connect(m_renewal.get(), &QTimer::timeout, [this]() { renew(); });
    m_renewal->start();
}

bool SoundGroupFileLock::stillHeld()
{
    if (!m_lost && FileIdentity::of(m_path) == m_identity && contentOf(m_path) == m_content)
        return true;
    m_lost = true;
    // Said on the owner's thread (once: lost() acts on a held lock only).
    QTimer* owner = m_renewal.get();
    if (owner && QThread::currentThread() != owner->thread())
        QMetaObject::invokeMethod(owner, [this]() { lost(); }, Qt::QueuedConnection);
    else
        lost();
    return false;
}

void SoundGroupFileLock::lost()
{
    if (m_state != State::Held)
        return;
    m_state = State::Lost;
    if (m_renewal)
        m_renewal->stop();
    readHolder();
    if (m_onLost)
        m_onLost();
}

bool SoundGroupFileLock::renew()
{
    if (m_state != State::Held || !stillHeld())
        return false;
    QString error;
    if (FileTouch::touch(m_path, &error))
        return true;
    qDebug().noquote() << "The lock of the sound group file" << m_path << "could not be renewed:" << error;
    return false;
}

bool SoundGroupFileLock::takeOver()
{
    if (m_state != State::InUse)
        return false;
    // removeStaleLockFile() removes nothing that a process of this machine
    // still holds locked.
    if (!mayHoldLock(m_path) || !m_lock->removeStaleLockFile() || !m_lock->tryLock(0)) {
        qDebug().noquote() << "The lock of the sound group file" << m_path << "could not be taken over";
        return false;
    }
    qDebug().noquote() << "The lock of the sound group file" << m_path << "has been taken over";
    held();
    return true;
}
