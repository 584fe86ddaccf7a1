#include "sounds/soundgroupfilelock.h"

#include "model/fileplace.h"
#include "platform/files/replacefileops.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

namespace {

int renewIntervalForTests = 0;

// A lock file holds a few short lines; more is not a lock file of ours.
constexpr qint64 MAX_LOCK_BYTES = 4096;

// How often the lock is tried again when what lay at its name has gone by
// the time it is read or removed (another editor's start or end).
constexpr int MAX_TRIES = 5;

// What a lock file records, read as QLockFile reads it: the process, the
// program and the host name, one a line, then (since Qt 5.10) the machine's
// unique id and its boot id.
struct Record {
    bool readable = false;  // a process id to be read
    qint64 pid = 0;
    QString app;
    QString host;
    QByteArray machineId;
    QByteArray bootId;

    static Record of(const QByteArray& bytes)
    {
        Record r;
        if (bytes.size() > MAX_LOCK_BYTES)
            return r;
        QList<QByteArray> lines = bytes.split('\n');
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

    // A lock of this machine: whether its editor still runs, as QLockFile
    // tells it (not since this machine last started; its process, running
    // the program it recorded).
    bool stillRuns() const
    {
        const QByteArray boot = QSysInfo::bootUniqueId();
        if (!bootId.isEmpty() && !boot.isEmpty() && boot != bootId)
            return false;
        return LockFileOps::processRuns(pid, app);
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

QString describe(const LockFileOps::Found& found)
{
    switch (found.kind) {
    case FileEntry::Kind::None:
        return QStringLiteral("nothing");
    case FileEntry::Kind::Regular:
        return Record::of(found.bytes).describe();
    case FileEntry::Kind::Link:
    case FileEntry::Kind::Other:
        break;
    }
    return QStringLiteral("something other than a file");
}

} // namespace

QString SoundGroupFileLock::thisHost()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

QByteArray SoundGroupFileLock::record()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + LockFileOps::programName().toUtf8() + '\n'
           + thisHost().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

void SoundGroupFileLock::setRenewIntervalForTests(int ms)
{
    renewIntervalForTests = ms;
}

SoundGroupFileLock::SoundGroupFileLock(std::shared_ptr<const FilePlace> place)
    : m_place(std::move(place))
{
    m_name = m_place->name() + QStringLiteral(".lock");
    if (!m_place->found()) {
        // Nothing is made, read or written through a link the walk refused.
        m_path = m_place->path() + QStringLiteral(".lock");
        m_state = m_place->refused() ? State::Refused : State::NoLock;
        qDebug().noquote() << "No lock for the sound group file" << m_place->path() << "-" << m_place->failure();
        return;
    }
    m_path = m_place->pathOf(m_name);
    m_state = take(false);
    if (m_state == State::Held)
        held();
}

SoundGroupFileLock::~SoundGroupFileLock()
{
    m_onLost = nullptr;
    m_renewal.reset();
    if (!m_held.isValid())
        return;
    const bool own = !m_lost && LockFileOps::isStill(m_place->folder(), m_name, m_held, m_content);
    if (!own)
        qDebug().noquote() << "The lock of the sound group file" << m_path
                           << "is no longer this editor's: whatever lies there is not removed";
    LockFileOps::release(m_place->folder(), m_name, m_held, own);
}

SoundGroupFileLock::State SoundGroupFileLock::take(bool asked)
{
    const ReplaceFileOps::Folder& folder = m_place->folder();
    m_content = record();
    LockFileOps::Found found;
    for (int attempt = 0; attempt < MAX_TRIES; ++attempt) {
        QString error;
        switch (LockFileOps::make(folder, m_name, m_content, &m_held, &error)) {
        case LockFileOps::Made::Done:
            return State::Held;
        case LockFileOps::Made::Failed:
            qDebug().noquote() << "No lock for the sound group file:" << m_path << "-" << error;
            return State::NoLock;
        case LockFileOps::Made::Taken:
            break;
        }
        // Something lies at the name: read only as a regular file, without
        // waiting and never through a link.
        found = LockFileOps::read(folder, m_name, MAX_LOCK_BYTES);
        if (found.kind == FileEntry::Kind::None)
            continue;  // gone since: tried again
        if (found.kind != FileEntry::Kind::Regular) {
            holderFrom(found);
            qDebug().noquote() << "No lock for the sound group file: something other than a file lies at" << m_path;
            return State::NotAFile;
        }
        const Record record = Record::of(found.bytes);
        // A running editor of this machine's is judged by its process alone:
        // one that runs for days keeps its lock. One of another machine, or
        // one that says nothing, is judged by its age (the user's word takes
        // any lock that no process holds).
        QString why;
        if (!asked) {
            qint64 limit = -1;
            if (!record.readable)
                limit = GRACE_MS;
            else if (!record.thisMachine())
                limit = STALE_MS;
            QDateTime now;
            QString error;
            if (limit < 0) {
                if (!record.stillRuns())
                    why = QStringLiteral("whose process no longer runs");
            } else if (!LockFileOps::fileSystemNow(folder, &now, &error) || !found.modified.isValid()) {
                qDebug().noquote() << "The age of the lock of the sound group file" << m_path
                                   << "cannot be told:" << (error.isEmpty() ? QStringLiteral("no time") : error);
            } else if (found.modified.msecsTo(now) > limit) {
                why = QStringLiteral("not renewed for %1 s").arg(found.modified.msecsTo(now) / 1000);
            }
            if (why.isEmpty()) {
                holderFrom(found);
                qDebug().noquote() << "The sound group file is in use by" << record.describe();
                return State::InUse;
            }
        }
        // Removed only as it was judged, and only while no process holds it
        // locked: not a lock made since.
        const LockFileOps::Removed removed = LockFileOps::removeUnheld(folder, m_name, found, MAX_LOCK_BYTES);
        if (removed == LockFileOps::Removed::Done) {
            qDebug().noquote() << "The lock of the sound group file" << m_path << "held by" << record.describe()
                               << (why.isEmpty() ? QStringLiteral("") : why) << "has been removed";
            continue;
        }
        if (removed == LockFileOps::Removed::Changed)
            continue;
        holderFrom(found);
        qDebug().noquote() << "The lock of the sound group file" << m_path << "held by" << record.describe()
                           << (removed == LockFileOps::Removed::Held ? "is held by a running process"
                                                                     : "could not be removed");
        return State::InUse;
    }
    // Lock files that come and go at the name without end: another
    // editor's, taken as in use.
    holderFrom(found);
    qDebug().noquote() << "The lock of the sound group file" << m_path << "keeps changing; it is now"
                       << describe(found);
    return found.kind == FileEntry::Kind::Link || found.kind == FileEntry::Kind::Other ? State::NotAFile
                                                                                       : State::InUse;
}

void SoundGroupFileLock::holderFrom(const LockFileOps::Found& found)
{
    m_holderHost.clear();
    switch (found.kind) {
    case FileEntry::Kind::None:
        m_holder = Holder::Unknown;
        return;
    case FileEntry::Kind::Link:
    case FileEntry::Kind::Other:
        m_holder = Holder::NotAFile;
        return;
    case FileEntry::Kind::Regular:
        break;
    }
    const Record record = Record::of(found.bytes);
    m_holderHost = record.readable ? record.host : QString();
    m_holder = record.holder();
}

void SoundGroupFileLock::held()
{
    m_state = State::Held;
    m_holderHost.clear();
    m_holder = Holder::Named;
    m_lost = false;
    m_renewal = std::make_unique<QTimer>();
    m_renewal->setInterval(renewIntervalForTests > 0 ? renewIntervalForTests : RENEW_MS);
    QObject::connect(m_renewal.get(), &QTimer::timeout, [this]() { renew(); });
    m_renewal->start();
}

bool SoundGroupFileLock::stillHeld()
{
    if (!m_lost && m_held.isValid() && LockFileOps::isStill(m_place->folder(), m_name, m_held, m_content))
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
    // What lies there now, read as any lock of another's.
    const LockFileOps::Found found = LockFileOps::read(m_place->folder(), m_name, MAX_LOCK_BYTES);
    holderFrom(found);
    qDebug().noquote() << "The lock of the sound group file" << m_path << "is no longer this editor's; it is now"
                       << (found.kind == FileEntry::Kind::Regular ? QStringLiteral("held by ") + describe(found)
                                                                  : describe(found));
    if (m_onLost)
        m_onLost();
}

bool SoundGroupFileLock::renew()
{
    if (m_state != State::Held || !stillHeld())
        return false;
    QString error;
    if (LockFileOps::renew(m_held, &error))
        return true;
    qDebug().noquote() << "The lock of the sound group file" << m_path << "could not be renewed:" << error;
    return false;
}

bool SoundGroupFileLock::takeOver()
{
    if (m_state != State::InUse)
        return false;
    // Nothing that a process still holds locked is removed (a running
    // editor of this machine, an older one too, keeps its lock).
    if (take(true) != State::Held) {
        qDebug().noquote() << "The lock of the sound group file" << m_path << "could not be taken over";
        return false;
    }
    qDebug().noquote() << "The lock of the sound group file" << m_path << "has been taken over";
    held();
    return true;
}
