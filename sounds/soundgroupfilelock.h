#pragma once
// Which editor writes the sound group file. Two editors may run on one group
// file (the macOS program's application data, or the Windows program started
// twice from one folder); each would write its own groups over the other's.
// The first holds a lock file beside the group file for as long as it runs
// and writes the groups; an editor that finds the lock held by a running
// editor shows the groups read-only, writes nothing and says so once.
//
// The lock is Qt's QLockFile. A lock left by an editor that is no longer
// running (killed, or its machine restarted) is taken over: QLockFile checks
// whether the process it names still runs on this machine. A lock of a
// running editor of this machine is never taken over, however old it is.
//
// The process of another machine (a shared folder, a USB stick) cannot be
// checked from here: the holder renews its lock (the lock file's
// modification time) every RENEW_MS while it runs, and a lock of another
// machine not renewed for STALE_MS is taken over. A fresher one is taken
// over only when the user asks for it (takeOver()).
//
// The lock sits beside the file the group file's name leads to (its links
// followed), so that two names of the group file through links share it.

#include <QString>

#include <memory>

class QLockFile;
class QTimer;

class SoundGroupFileLock final {
public:
    enum class State {
        Held,    // this editor holds the lock and writes the group file
        InUse,   // another running editor holds it: the groups are read-only here
        NoLock,  // no lock could be made (a folder that cannot be written): the
                 // editor writes as before, and a failed write is reported
    };

    // How often the holder renews its lock, and the age at which a lock of
    // another machine counts as left behind.
    static constexpr int RENEW_MS = 60 * 1000;
    static constexpr qint64 STALE_MS = 5 * qint64(RENEW_MS);

    // Tries once, at once; never waits.
    explicit SoundGroupFileLock(const QString& groupFile);
    ~SoundGroupFileLock();

    State state() const { return m_state; }
    bool readOnly() const { return m_state == State::InUse; }

    // Where the lock lies, and the machine whose editor holds it (InUse).
    QString path() const { return m_path; }
    QString holderHost() const { return m_holderHost; }

    // InUse: removes the other editor's lock and takes it, at the user's
    // word. False when it cannot (a running editor of this machine keeps
    // its lock locked); the state is then unchanged.
    bool takeOver();

    // Sets the lock file's modification time to now (what the timer does
    // every RENEW_MS while the lock is held). False when not held.
    bool renew();

    // Where the lock of `groupFile` lies.
    static QString lockPath(const QString& groupFile);
    // This machine's name as QLockFile writes it into its lock files.
    static QString thisHost();

private:
    void held();

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QTimer> m_renewal;
    QString m_path;
    QString m_holderHost;
    State m_state = State::NoLock;
};
