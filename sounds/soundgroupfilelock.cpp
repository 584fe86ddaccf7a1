#include "sounds/soundgroupfilelock.h"

#include "model/systempath.h"

#include <QDebug>
#include <QLockFile>

QString SoundGroupFileLock::lockPath(const QString& groupFile)
{
    // The file the name leads to, when there is one (a link followed to its
    // end); else the name itself, in the folder its links lead to.
    return SystemPath::resolved(groupFile) + QStringLiteral(".lock");
}

SoundGroupFileLock::SoundGroupFileLock(const QString& groupFile)
{
    const QString path = lockPath(groupFile);
    m_lock = std::make_unique<QLockFile>(path);
    // Only the process check decides that a lock is stale: an editor that
    // runs for days keeps its lock.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_state = State::Held;
        return;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError: {
        m_state = State::InUse;
        qint64 pid = 0;
        QString host;
        QString app;
        m_lock->getLockInfo(&pid, &host, &app);
        qDebug().noquote() << "The sound group file is in use by" << app << "process" << pid << "on" << host;
        break;
    }
    case QLockFile::NoError:
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        m_state = State::NoLock;
        qDebug().noquote() << "No lock for the sound group file:" << path;
        break;
    }
}

SoundGroupFileLock::~SoundGroupFileLock() = default;
