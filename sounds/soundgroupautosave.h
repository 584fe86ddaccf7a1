#pragma once
// The sound group file written while the editor runs, not only when it
// ends: each change of the group tree (a group or sound added, removed,
// moved or renamed, whoever makes it) schedules one write a short moment
// later. The moment is counted from the first change after the last write
// and is not pushed back by the changes that follow it: a burst of changes
// is written once, and a program that is killed loses at most the changes
// of the last moment.
//
// The window's thread only takes a copy of the groups (their names and
// files, in implicitly shared strings); the document is made, compared and
// written on a thread of this class's own. At most one write runs at a
// time; a copy handed over while one runs waits, and a newer copy replaces
// a waiting one. A change of the tree that touches nothing the file holds
// (an icon, a flag) schedules nothing, and a document equal to the one
// last written (a name put back) is not written again.
//
// The write itself is the window's (the refusal of a file that could not
// be read and its copy kept aside, then the file's safe replacement); it
// runs on the writing thread. A failed write is reported once, on the
// window's thread: later failures stay quiet until a write succeeds again.

#include "sounds/soundfilexml.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class QAbstractItemModel;

class SoundGroupAutosave final : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Written,
        Refused,  // the file is not to be written (it could not be read and cannot be kept aside)
        Failed,   // the write failed; the reason says why
    };
    // Writes the document (soundfilexml::toXml) to the group file. Called
    // on the writing thread, one call at a time.
    using Writer = std::function<Result(const QByteArray& xml, QString* reason)>;
    // Tells the user that the file could not be written, and why (on the
    // window's thread).
    using Report = std::function<void(const QString& reason)>;

    // The time from the first change to its write, in milliseconds.
    static constexpr int DELAY_MS = 500;

    // Watches `groups` (the group tree as SoundGroupModel builds it) from
    // now on; its present groups count as written.
    SoundGroupAutosave(QAbstractItemModel* groups, Writer write, Report report, QObject* parent = nullptr);
    // stop()
    ~SoundGroupAutosave() override;

    // A change: a write follows DELAY_MS after the first change since the
    // last write.
    void schedule();
    // True while a write is scheduled, waits or runs.
    bool pending() const { return m_timer.isActive() || m_unanswered > 0; }
    // Hands the groups as they stand to the writing thread, which writes
    // them when they differ from those last written (what the timer runs).
    void writeNow();
    // The last write, when the window goes: the groups as they stand are
    // written whether or not they changed, after the write that runs (if
    // any); the writing thread then ends and is waited for. Nothing more is
    // written or reported after it. Refused when stopped before.
    Result finish(QString* reason);
    // After a last write that failed: the same document written again, on
    // the calling thread (the writing thread has ended). Refused when there
    // was no last write.
    Result retryLast(QString* reason);
    // No more writes: the copy that waits is dropped, the write that runs
    // completes, the writing thread ends and is waited for.
    void stop();

    // Writes tried so far (the writer called and its answer back on the
    // window's thread), for tests and diagnostics.
    int attempts() const { return m_attempts; }

signals:
    // After each write that was tried, with its result.
    void wrote(SoundGroupAutosave::Result result);

private:
    class Worker;
    struct Answer;

    using Groups = QVector<soundfilexml::strSoundGroup>;
    void handOver(Groups groups, bool force);
    void answered(const Answer& answer);

    QPointer<QAbstractItemModel> m_groups;
    Report m_report;
    QTimer m_timer;
    std::unique_ptr<Worker> m_worker;
    int m_unanswered = 0;   // copies handed over that the worker has not answered yet
    bool m_failing = false;
    bool m_stopped = false;
    int m_attempts = 0;
};
