#include "sounds/conversionqueue.h"

#include "services/busyrun.h"

#include <QMutexLocker>
#include <QRunnable>
#include <QThread>

namespace {

// Runs made ahead of the ones taken, per thread.
constexpr int AheadPerThread = 4;

QString keyOf(const QString& source, const QString& target)
{
    return source + QChar(0) + target;
}

} // namespace

struct ConversionQueue::Slot {
    Conversion::Job job;
    bool submitted = false;
    bool ended = false;             // guarded by m_mutex
    audioconverter::RawRun result;  // guarded by m_mutex
};

ConversionQueue::ConversionQueue(const ConversionReport::Setup& setup, QObject* parent)
    : QObject(parent), m_setup(setup)
{
    m_pool.setMaxThreadCount(setup.concurrency > 0 ? setup.concurrency : idealConcurrency());
}

ConversionQueue::~ConversionQueue()
{
    stop();
}

int ConversionQueue::idealConcurrency()
{
    return qMax(2, QThread::idealThreadCount());
}

int ConversionQueue::concurrency() const
{
    return m_pool.maxThreadCount();
}

void ConversionQueue::start(const QVector<Conversion::Job>& jobs)
{
    for (const Conversion::Job& job : jobs) {
        auto slot = std::make_unique<Slot>();
        slot->job = job;
        m_waiting[keyOf(job.source, job.target)].append(int(m_slots.size()));
        m_slots.push_back(std::move(slot));
    }
    startAhead();
}

void ConversionQueue::submit(int index)
{
    Slot* slot = m_slots.at(size_t(index)).get();
    slot->submitted = true;
    const Conversion::Job job = slot->job;
    const ConversionReport::Setup setup = m_setup;
    std::atomic<bool>* stop = &m_stop;
    QMutex* mutex = &m_mutex;
    m_pool.start(QRunnable::create([this, slot, job, setup, stop, mutex] {
        audioconverter::RawRun run;
        if (!stop->load()) {
            audioconverter conv;
            ConversionReport::apply(conv, setup);
            conv.setStopFlag(stop);
            run = conv.runToRaw(job.source);
        }
        {
            QMutexLocker lock(mutex);
            slot->result = std::move(run);
            slot->ended = true;
        }
        // Delivered on the queue's thread; dropped if the queue is gone
        // (it waits for its runs first, so it never is).
        QMetaObject::invokeMethod(this, [this] { emit runEnded(); }, Qt::QueuedConnection);
    }));
}

void ConversionQueue::startAhead()
{
    const int ahead = concurrency() * AheadPerThread;
    while (m_next < int(m_slots.size()) && m_next < m_taken + ahead) {
        if (!m_slots.at(size_t(m_next))->submitted)
            submit(m_next);
        ++m_next;
    }
}

Conversion::Judgement ConversionQueue::take(const QString& source, const QString& target, QString* errorOutput)
{
    return take(source, target, errorOutput, nullptr);
}

Conversion::Judgement ConversionQueue::take(const QString& source, const QString& target, QString* errorOutput,
                                            QString* writeError)
{
    if (writeError)
        writeError->clear();
    if (m_stopped) {
        // The queue was stopped by the application's quit: nothing more is converted.
        if (errorOutput)
            errorOutput->clear();
        return Conversion::Judgement();
    }
    int index = -1;
    const auto waiting = m_waiting.find(keyOf(source, target));
    if (waiting != m_waiting.end() && !waiting->isEmpty()) {
        index = waiting->takeFirst();
    } else {
        auto slot = std::make_unique<Slot>();
        slot->job = Conversion::Job{source, target};
        index = int(m_slots.size());
        m_slots.push_back(std::move(slot));
    }
    ++m_taken;
    Slot& slot = *m_slots.at(size_t(index));
    if (!slot.submitted)
        submit(index);
    startAhead();

    // The GUI thread handles its events, but no user input, while the run
    // works. A quit of the application (or a stop of the save or export)
    // ends the wait: what is queued is dropped, the running conversions are
    // stopped and their files removed.
    auto ended = [this, &slot] {
        QMutexLocker lock(&m_mutex);
        return slot.ended;
    };
    if (BusyRun::wait(this, &ConversionQueue::runEnded, ended) != BusyRun::Done) {
        m_stopped = true;
        stop();
        if (errorOutput)
            errorOutput->clear();
        return Conversion::Judgement();
    }

    audioconverter::RawRun run;
    {
        QMutexLocker lock(&m_mutex);
        run = std::move(slot.result);
    }
    if (m_plainTargets)
        audioconverter::writePlainStored(run, source, target);
    else
        audioconverter::writeStored(run, source, target);
    if (errorOutput)
        *errorOutput = run.errorOutput;
    if (writeError)
        *writeError = run.writeError;
    return Conversion::judge(run.errorOutput, run.status, target);
}

void ConversionQueue::stop()
{
    m_stop = true;
    m_pool.clear();
    m_pool.waitForDone();
    m_stop = false;
    // The runs' results go with their slots, their temporary folders with them.
    QMutexLocker lock(&m_mutex);
    m_slots.clear();
    m_waiting.clear();
    m_next = 0;
    m_taken = 0;
}
