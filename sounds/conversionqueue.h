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

#include "model/conversionresult.h"
#include "services/audioconverter.h"
#include "sounds/conversionreport.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVector>

#include <atomic>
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

private:
    struct Slot;

    void submit(int index);
    void startAhead();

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
};
