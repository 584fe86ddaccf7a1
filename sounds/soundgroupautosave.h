#pragma once
// The sound group file written while the editor runs, not only when it
// ends: each change of the group tree (a group or sound added, removed,
// moved or renamed, whoever makes it) schedules one write a short moment
// later. The moment is counted from the first change after the last write
// and is not pushed back by the changes that follow it: a burst of changes
// is written once, and a program that is killed loses at most the changes
// of the last moment.
//
// The write itself is the window's (the refusal of a file that could not
// be read and its copy kept aside, then the file's safe replacement); this
// class decides when, leaves out a text equal to the one last written (the
// icons of a theme change, a refused name put back) and reports a failed
// write once: later failures stay quiet until a write succeeds again.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QAbstractItemModel;

class SoundGroupAutosave final : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Written,
        Refused,  // the file is not to be written (it could not be read and cannot be kept aside)
        Failed,   // the write failed; the reason says why
    };
    // Writes the document (soundfilexml::toXml) to the group file.
    using Writer = std::function<Result(const QByteArray& xml, QString* reason)>;
    // Tells the user that the file could not be written, and why.
    using Report = std::function<void(const QString& reason)>;

    // The time from the first change to its write, in milliseconds.
    static constexpr int DELAY_MS = 500;

    // Watches `groups` (the group tree as SoundGroupModel builds it) from
    // now on; its present groups count as written.
    SoundGroupAutosave(QAbstractItemModel* groups, Writer write, Report report, QObject* parent = nullptr);

    // A change: a write follows DELAY_MS after the first change since the
    // last write.
    void schedule();
    // True while a write is scheduled.
    bool pending() const { return m_timer.isActive(); }
    // Writes the groups now when they differ from those last written
    // (what the timer runs).
    void writeNow();
    // No more writes: the window writes the file itself when it goes.
    void stop();

    // Writes tried so far (the writer called), for tests and diagnostics.
    int attempts() const { return m_attempts; }

signals:
    // After each write that was tried, with its result.
    void wrote(SoundGroupAutosave::Result result);

private:
    QByteArray currentXml() const;

    QPointer<QAbstractItemModel> m_groups;
    Writer m_write;
    Report m_report;
    QTimer m_timer;
    QByteArray m_written;
    bool m_failing = false;
    bool m_stopped = false;
    int m_attempts = 0;
};
