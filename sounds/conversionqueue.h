#pragma once
// Converts the audio files of one save or export into the stored sound
// format ahead of need, as many at once as the machine has cores: each
// ffmpeg run is started and waited for on a thread of the queue, while the
// GUI thread takes the results one by one, in its own order, and keeps
// handling events but no user input (the progress window repaints and
// advances; see services/busyrun.h).
//
//   ConversionQueue queue(setup);
//   queue.start(jobs);                        // every conversion, in order
//   for (each sound, in the same order) {
//       QString mesg;
//       const Conversion::Judgement j = queue.take(source, target, &mesg);
//       ...                                   // report as for one run
//   }
//   // leaving the scope stops what was not taken and removes its files
//
// take() waits for its run, then writes the target exactly as
// audioconverter::audioConverterRun does (ffmpeg's part ran ahead, the
// header and the samples are written into the target when it is taken).
// So the targets are written in the caller's order, the caller judges and
// reports each run as it did with one run at a time, and a run that is
// never taken leaves nothing behind. Only a few runs per thread are made
// ahead of the ones taken, so samples nobody wants yet do not pile up.
//
// The samples made and not yet written into their targets stay under a
// budget of temporary space (tempBudget()): a run starts only while the
// samples held, with its own expected size (read from the input's header
// where it says so), fit the budget, except that one run always may (a
// sound larger than the budget converts alone). Where a run's samples grow
// past what was expected and the budget is passed, the latest runs are
// stopped, their samples removed, and made again once there is room.

#include "model/conversionresult.h"
#include "services/audioconverter.h"
#include "sounds/conversionreport.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ConversionQueue final : public QObject
{
    Q_OBJECT

public:
    explicit ConversionQueue(const ConversionReport::Setup& setup = ConversionReport::Setup(),
                             QObject* parent = nullptr);
    ~ConversionQueue() override;

    // As many runs at once as the machine has cores, at least two.
    static int idealConcurrency();
    int concurrency() const;

    // The budget of temporary space when none is set: 1 GiB, at most half
    // of what the temporary folder has free.
    static qint64 defaultTempBudget();
    // The budget in force (bytes; 0: no bound). A set budget holds from the
    // queue's set-up, the default one is measured at each start().
    qint64 tempBudget() const { return m_budget; }
    // What the samples of a conversion of source into the stored format
    // are expected to take (bytes): from the header of a WAV, Wave64, AIFF
    // or FLAC file (model/soundduration.h; a FLAC stream's length only as
    // far as its bytes can hold frames), otherwise from its size at the bit
    // rate of a common compressed file.
    static qint64 expectedRawSize(const QString& source);
    // What those samples take at the least: the header's size where one
    // tells it as far as the file holds sound data for it (a WAV, Wave64 or
    // AIFF file), otherwise nothing: not a compressed file's header, a
    // FLAC's neither (its frames may hold far fewer samples than it says),
    // and a lossless sound at a high rate may take more bytes than its
    // samples in the stored format. A save that would pass a limit by
    // these sizes surely passes it.
    static qint64 leastRawSize(const QString& source);

    // Queues the conversions in the order they will be taken and starts the
    // first of them.
    void start(const QVector<Conversion::Job>& jobs);

    // The run that converts source into target (the first queued one not
    // yet taken; one that was not queued is started now): waits for it
    // while the GUI thread handles its events, writes the target and judges
    // the run. errorOutput receives ffmpeg's error output.
    // A wait ended by the application's quit stops the queue (see stop());
    // that take and every later one fail without converting, and
    // wasStopped() is true.
    Conversion::Judgement take(const QString& source, const QString& target, QString* errorOutput = nullptr);
    // The same; writeError receives why the target could not be written
    // (the system's reason, or that the target is no regular file), empty
    // when it was written or the system gave no reason.
    Conversion::Judgement take(const QString& source, const QString& target, QString* errorOutput,
                               QString* writeError);
    // Targets are written only as new regular files under their own names:
    // a target that is a symbolic link (to anything, or leading nowhere) or
    // no regular file is not written, right before the write (the sound
    // export, whose folder is the user's). Off by default.
    void setPlainTargetsOnly(bool plain) { m_plainTargets = plain; }
    // Asked right before each target is written (after its run's wait):
    // false leaves the target unwritten, with *reason as its write error
    // (the save's check that its gathering folder is still the one it made).
    using TargetCheck = std::function<bool(QString* reason)>;
    void setTargetCheck(const TargetCheck& check) { m_targetCheck = check; }
    // A take was ended by the application's quit: the caller ends its save
    // or export without writing more and without a message box (one line on
    // the error output names what was not written).
    bool wasStopped() const { return m_stopped; }

    // Drops the queued runs, stops the running ones and waits for them;
    // what they made is removed. The queue is empty afterwards.
    void stop();

signals:
    // A run has ended (emitted on the queue's thread).
    void runEnded();
    // Test hooks, emitted on the queue's thread at each of its decisions:
    // the bytes the held samples count for (heldSize) after a run was
    // started or the room was looked at (and runs were stopped for it);
    // a run was stopped for room, to be made again.
    void heldMeasured(qint64 bytes);
    void stoppedForRoom();

private:
    struct Slot;

    void submit(int index);
    void startAhead();
    // The bytes a held slot counts for: its samples as made so far, or as
    // expected while fewer; once its run has ended, its samples.
    qint64 heldSize(int index);
    qint64 heldTotal();
    void release(int index);
    // Stops the latest runs while the held samples pass the budget.
    void keepRoom();

    ConversionReport::Setup m_setup;
    QThreadPool m_pool;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;  // guards the ended flags and results of the slots
    std::vector<std::unique_ptr<Slot>> m_slots;
    QHash<QString, QVector<int>> m_waiting;  // slots not yet taken, by source and target
    int m_next = 0;   // the next slot to start in order
    int m_taken = 0;  // slots taken
    bool m_stopped = false;  // a wait was ended by a quit or a stop
    bool m_plainTargets = false;
    TargetCheck m_targetCheck;
    qint64 m_setBudget = 0;  // as set up (ConversionReport::Setup::tempBudget)
    qint64 m_budget = 0;     // in force; 0: no bound
    QVector<int> m_held;     // slots started whose samples are not yet written or let go
    int m_taking = -1;       // the slot a take waits for
    QTimer* m_roomWatch = nullptr;
};
