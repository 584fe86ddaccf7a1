#include "sounds/soundgroupfilelock.h"

#include "model/systempath.h"
#include "platform/filetouch.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>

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

SoundGroupFileLock::SoundGroupFileLock(const QString& groupFile)
    : m_path(lockPath(groupFile))
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only the process check decides that a lock of this machine is stale:
    // an editor that runs for days keeps its lock. The age counts for the
    // locks of other machines alone (below).
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString app;
        m_lock->getLockInfo(&pid, &m_holderHost, &app);
        const QDateTime renewed = QFileInfo(m_path).lastModified();
        const qint64 age = renewed.isValid() ? renewed.msecsTo(QDateTime::currentDateTime()) : 0;
        if (!m_holderHost.isEmpty() && m_holderHost != thisHost() && age > STALE_MS) {
            qDebug().noquote() << "The lock of the sound group file" << m_path << "held on" << m_holderHost
                               << "was not renewed for" << age / 1000 << "s: taken over";
            locked = m_lock->removeStaleLockFile() && m_lock->tryLock(0);
        }
    }
    if (locked) {
        held();
        return;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError: {
        m_state = State::InUse;
        qint64 pid = 0;
        QString app;
        m_lock->getLockInfo(&pid, &m_holderHost, &app);
        qDebug().noquote() << "The sound group file is in use by" << app << "process" << pid << "on" << m_holderHost;
        break;
    }
    case QLockFile::NoError:
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        m_state = State::NoLock;
        qDebug().noquote() << "No lock for the sound group file:" << m_path;
        break;
    }
}

SoundGroupFileLock::~SoundGroupFileLock() = default;

void SoundGroupFileLock::held()
{
    m_state = State::Held;
    m_holderHost.clear();
    m_renewal = std::make_unique<QTimer>();
    m_renewal->setInterval(RENEW_MS);
    QObject::connect(m_renewal.get(), &QTimer::timeout, [this]() { renew(); });
    m_renewal->start();
}

bool SoundGroupFileLock::renew()
{
    if (m_state != State::Held)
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
    if (!m_lock->removeStaleLockFile() || !m_lock->tryLock(0)) {
        qDebug().noquote() << "The lock of the sound group file" << m_path << "could not be taken over";
        return false;
    }
    qDebug().noquote() << "The lock of the sound group file" << m_path << "was taken over";
    held();
    return true;
}
