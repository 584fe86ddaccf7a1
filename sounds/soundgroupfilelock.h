#pragma once
// Which editor writes the sound group file. Two editors may run on one group
// file (the macOS program's application data, or the Windows program started
// twice from one folder); each would write its own groups over the other's.
// The first holds a lock file beside the group file for as long as it runs
// and writes the groups; an editor that finds the lock held by a running
// editor shows the groups read-only, writes nothing and says so once.
//
// The lock file is made, read and removed by the program's own code
// (platform/lockfileops.h), held as Qt's QLockFile holds one and recording
// what QLockFile records (the process, the program, the host name, the
// machine's unique id and its boot id, one a line), so that the lock of an
// older editor (made by QLockFile) means to this one what it meant to that
// one, and the other way round: an older editor still running keeps its
// lock, and its lock file is read as this editor's own.
//
// A lock left by an editor that is no longer running (killed, or its
// machine restarted) is taken over: whether the process it names still runs
// on this machine is checked as QLockFile checks it. A lock of a running
// editor of this machine is never taken over, however old it is. Which
// machine a lock belongs to is read as QLockFile reads it: by the machine's
// unique id where the file records one (two computers may bear one name),
// else by the host name. A lock file that a process still holds locked is
// never removed.
//
// The process of another machine (a shared folder, a USB stick) cannot be
// checked from here: the holder renews its lock (the lock file's
// modification time) every RENEW_MS while it runs, and a lock of another
// machine not renewed for STALE_MS is taken over. A fresher one is taken
// over only when the user asks for it (takeOver()). The age is measured on
// the file system's own clock (the time a file of this editor's own gets
// when made beside the lock), never against this machine's clock, which may
// differ from the clock that stamped the lock. A lock file that says nothing
// readable (its editor stopped right after making it) is left behind once
// older than GRACE_MS.
//
// A held lock can still be lost: a machine whose locks do not reach this one
// takes it over, or this editor slept past STALE_MS. The holder checks at
// each renewal and before each write of the groups (stillHeld()) that the
// lock file is the one it made, the same file with the same content. Once
// it is not, the lock counts as lost: nothing is written or renewed any
// more, the owner is told (onLost) and, when this editor closes, the lock
// file, now another's, is left where it is.
//
// The lock sits beside the file the group file's path leads to, in the
// folder the one walk of that path ended in (FilePlace, model/fileplace.h;
// the user's and the superuser's links followed), so that two names of the
// group file through links share it, and every step on it is taken in that
// folder. A walk that refuses a link (another user's) gives no lock
// (Refused): nothing is read or written through that link.
//
// Nothing put at the lock's name, at any moment, is opened as the lock: it
// is made only where nothing lies at its name (never through a link), and
// another's record is read only as a regular file, by an open that does not
// wait and does not follow a link. Anything there but a regular file gives
// no lock (NotAFile); the held lock is checked and renewed through its own
// descriptor, never by opening its name.

#include "platform/lockfileops.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class FilePlace;
class QTimer;

class SoundGroupFileLock final {
public:
    enum class State {
        Held,    // this editor holds the lock and writes the group file
        InUse,   // another running editor holds it: the groups are read-only here
        NoLock,  // no lock could be made (a folder that cannot be written): the
                 // editor writes as before, and a failed write is reported
        Lost,    // held before, but the lock file is no longer this editor's:
                 // the groups are read-only here from then on
        NotAFile,  // something other than a regular file lies at the lock's
                   // path (a FIFO, socket, device, folder or link): no lock
                   // is taken and the groups are read-only here
        Refused,   // the walk of the group file's path met a link it does
                   // not follow (another user's): no lock, nothing read or
                   // written through it; the groups are read-only here
    };

    // What the lock file records of the editor that holds it.
    enum class Holder {
        Named,              // a host name (this machine's or another's)
        OtherOfThisName,    // another machine that bears this machine's name
        Unknown,            // nothing readable, or no lock file at all
        NotAFile,           // no lock file: something else lies there (Lost)
    };

    // How often the holder renews its lock, the age at which a lock of
    // another machine counts as left behind, and that of a lock file
    // without readable content.
    static constexpr int RENEW_MS = 60 * 1000;
    static constexpr qint64 STALE_MS = 5 * qint64(RENEW_MS);
    static constexpr qint64 GRACE_MS = 30 * 1000;

    // Tries at once, beside the group file found by the walk `place`;
    // never waits.
    explicit SoundGroupFileLock(std::shared_ptr<const FilePlace> place);
    // Removes the lock file while it is still this editor's.
    ~SoundGroupFileLock();

    SoundGroupFileLock(const SoundGroupFileLock&) = delete;
    SoundGroupFileLock& operator=(const SoundGroupFileLock&) = delete;

    State state() const { return m_state; }
    bool readOnly() const
    {
        return m_state == State::InUse || m_state == State::Lost || m_state == State::NotAFile
               || m_state == State::Refused;
    }

    // Where the lock lies, and the editor that holds it (InUse, Lost): the
    // host name as recorded, and what it says of the machine.
    QString path() const { return m_path; }
    QString holderHost() const { return m_holderHost; }
    Holder holder() const { return m_holder; }

    // Runs on the owner's thread once the lock is found lost.
    void setOnLost(std::function<void()> onLost) { m_onLost = std::move(onLost); }

    // InUse: removes the other editor's lock and takes it, at the user's
    // word. False when it cannot (a running editor of this machine keeps
    // its lock locked); the state is then unchanged.
    bool takeOver();

    // Sets the lock file's modification time to now (what the timer does
    // every RENEW_MS while the lock is held), once the file is found to be
    // still this editor's. False when not held.
    bool renew();

    // Held, and the lock file is still the one this editor made (the same
    // file, with the same content). False marks the lock lost. Safe on any
    // thread (the group file's writer asks it before each write).
    bool stillHeld();

    // This machine's name as QLockFile writes it into its lock files.
    static QString thisHost();
    // What this editor writes into its lock file: the bytes QLockFile 5.15
    // writes for this process.
    static QByteArray record();

    // The renewal's period for the locks made from now on; 0 puts back
    // RENEW_MS. For tests.
    static void setRenewIntervalForTests(int ms);

private:
    // Makes the lock, or judges what lies at its name and takes over a
    // stale lock (or, with `asked`, any lock no process holds locked).
    State take(bool asked);
    void held();
    void holderFrom(const LockFileOps::Found& found);
    void lost();

    std::shared_ptr<const FilePlace> m_place;
    QString m_name;  // the lock's name in the group file's folder
    std::unique_ptr<QTimer> m_renewal;
    QString m_path;
    QString m_holderHost;
    Holder m_holder = Holder::Named;
    State m_state = State::NoLock;
    std::function<void()> m_onLost;

    // The lock file as this editor made it and holds it (set before the
    // group file's writer starts, read-only after).
    LockFileOps::Held m_held;
    QByteArray m_content;
    std::atomic<bool> m_lost{false};
};
