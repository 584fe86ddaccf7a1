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
// running editor is never taken over, however old it is. The lock sits
// beside the file the group file's name leads to (its links followed), so
// that two names of the group file through links share it.

#include <QString>

#include <memory>

class QLockFile;

class SoundGroupFileLock final {
public:
    enum class State {
        Held,    // this editor holds the lock and writes the group file
        InUse,   // another running editor holds it: the groups are read-only here
        NoLock,  // no lock could be made (a folder that cannot be written): the
                 // editor writes as before, and a failed write is reported
    };

    // Tries once, at once; never waits.
    explicit SoundGroupFileLock(const QString& groupFile);
    ~SoundGroupFileLock();

    State state() const { return m_state; }
    bool readOnly() const { return m_state == State::InUse; }

    // Where the lock of `groupFile` lies.
    static QString lockPath(const QString& groupFile);

private:
    std::unique_ptr<QLockFile> m_lock;
    State m_state = State::NoLock;
};
