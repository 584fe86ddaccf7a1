#include "sounds/conversionqueue.h"

#include "model/regularfile.h"
#include "model/soundduration.h"
#include "services/busyrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRunnable>
#include <QStorageInfo>
#include <QThread>
#include <QtEndian>

#include <algorithm>

namespace {

// Runs made ahead of the ones taken, per thread.
constexpr int AheadPerThread = 4;
// The budget of temporary space at most, and the share of the free space.
constexpr qint64 MaxTempBudget = qint64(1) << 30;
constexpr int FreeSpaceShare = 2;
// How often the held samples are measured against the budget while runs work.
constexpr int RoomWatchMs = 50;
// The stored format's bytes a second: 48,000 Hz, two channels, 16 bits.
constexpr qint64 RawBytesPerSecond = 48000 * 2 * 2;
// A compressed file of unknown length is taken to hold this many bytes a
// second (128 kbit/s).
constexpr qint64 CompressedBytesPerSecond = 16000;

QString keyOf(const QString& source, const QString& target)
{
    return source + QChar(0) + target;
}

} // namespace

struct ConversionQueue::Slot {
    Conversion::Job job;
    bool submitted = false;
    qint64 expected = -1;             // expected size of its samples; -1: not yet read (GUI thread)
    std::atomic<bool> halt{false};    // stops its run: a stop of the queue, or no room
    std::atomic<qint64> made{0};      // the size its samples have reached (its run writes it)
    bool ended = false;               // guarded by m_mutex
    bool again = false;               // guarded by m_mutex: stopped for room, to be made again
    audioconverter::RawRun result;    // guarded by m_mutex
};

ConversionQueue::ConversionQueue(const ConversionReport::Setup& setup, QObject* parent)
    : QObject(parent), m_setup(setup), m_setBudget(setup.tempBudget)
{
    m_pool.setMaxThreadCount(setup.concurrency > 0 ? setup.concurrency : idealConcurrency());
    m_budget = m_setBudget > 0 ? m_setBudget : m_setBudget < 0 ? 0 : defaultTempBudget();
    // A run that ends makes room for the next ones (or is to be made again).
    connect(this, &ConversionQueue::runEnded, this, &ConversionQueue::startAhead);
    m_roomWatch = new QTimer(this);
    m_roomWatch->setInterval(RoomWatchMs);
    connect(m_roomWatch, &QTimer::timeout, this, &ConversionQueue::keepRoom);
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

qint64 ConversionQueue::defaultTempBudget()
{
    QStorageInfo storage(QDir::tempPath());
    qint64 budget = MaxTempBudget;
    if (storage.isValid() && storage.bytesAvailable() >= 0)
        budget = qMin(budget, storage.bytesAvailable() / FreeSpaceShare);
    return qMax<qint64>(1, budget);
}

namespace {

// The stored format's bytes of `source` by its header (`header`: what
// model/soundduration.h reads), or (below 0) by its size as given by
// `unknown` where no header tells. A FLAC stream's information counts only
// where `flac` is given: it is no sure length.
qint64 rawSizeOf(const QString& source, qint64 (*header)(QIODevice& in), qint64 (*flac)(QIODevice& in),
                 qint64 (*unknown)(qint64 size))
{
    // A regular file alone: a FIFO named as a sound is never waited for.
    QFile in(source);
    if (!RegularFile::openForReading(in))
        return 0;  // the run fails at once, or ffmpeg says why
    qint64 raw = header(in);
    if (raw < 0 && flac)
        raw = flac(in);
    if (raw < 0)
        raw = unknown(in.size());
    return qBound<qint64>(0, raw, audioconverter::rawSizeLimit());
}

} // namespace

qint64 ConversionQueue::expectedRawSize(const QString& source)
{
    return rawSizeOf(source, &SoundDuration::storedBytes, &SoundDuration::flacStoredBytes, [](qint64 size) {
        return size / CompressedBytesPerSecond * RawBytesPerSecond
               + size % CompressedBytesPerSecond * RawBytesPerSecond / CompressedBytesPerSecond;
    });
}

qint64 ConversionQueue::leastRawSize(const QString& source)
{
    // No header that tells: nothing surely (a lossless sound at a high rate
    // may take more bytes than its samples in the stored format). A FLAC
    // stream's information is no sure length either: its frames may hold
    // far fewer samples than it claims (damaged, cut off).
    return rawSizeOf(source, &SoundDuration::leastStoredBytes, nullptr, [](qint64) { return qint64(0); });
}

void ConversionQueue::start(const QVector<Conversion::Job>& jobs)
{
    if (m_setBudget == 0)
        m_budget = defaultTempBudget();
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
    slot->halt = false;
    slot->made = 0;
    if (slot->expected < 0)
        slot->expected = expectedRawSize(slot->job.source);
    m_held.append(index);
    if (m_budget > 0 && !m_roomWatch->isActive())
        m_roomWatch->start();
    emit heldMeasured(heldTotal());
    const Conversion::Job job = slot->job;
    const ConversionReport::Setup setup = m_setup;
    std::atomic<bool>* stop = &m_stop;
    QMutex* mutex = &m_mutex;
    m_pool.start(QRunnable::create([this, slot, job, setup, stop, mutex] {
        audioconverter::RawRun run;
        if (!stop->load() && !slot->halt.load()) {
            audioconverter conv;
            ConversionReport::apply(conv, setup);
            conv.setStopFlag(&slot->halt);
            conv.setOutputWatch(&slot->made);
            run = conv.runToRaw(job.source);
            if (run.folder)
                slot->made = run.rawSize();
        }
        {
            QMutexLocker lock(mutex);
            if (slot->halt.load() && !stop->load()) {
                // Stopped for room: its samples go now, it is made again later.
                slot->again = true;
                slot->made = 0;
            } else {
                slot->result = std::move(run);
                slot->ended = true;
            }
        }
        // Delivered on the queue's thread; dropped if the queue is gone
        // (it waits for its runs first, so it never is).
        QMetaObject::invokeMethod(this, [this] { emit runEnded(); }, Qt::QueuedConnection);
    }));
}

qint64 ConversionQueue::heldSize(int index)
{
    Slot* slot = m_slots.at(size_t(index)).get();
    const qint64 made = slot->made.load();
    QMutexLocker lock(&m_mutex);
    if (slot->ended || slot->again)
        return made;
    return qMax(made, slot->expected);
}

qint64 ConversionQueue::heldTotal()
{
    qint64 held = 0;
    for (int index : qAsConst(m_held))
        held += heldSize(index);
    return held;
}

void ConversionQueue::release(int index)
{
    m_held.removeOne(index);
    if (m_held.isEmpty())
        m_roomWatch->stop();
}

void ConversionQueue::startAhead()
{
    // Runs stopped for room are made again, in their order, once there is room.
    for (int k = m_held.size() - 1; k >= 0; --k) {
        const int index = m_held.at(k);
        Slot* slot = m_slots.at(size_t(index)).get();
        bool again = false;
        {
            QMutexLocker lock(&m_mutex);
            again = slot->again;
            slot->again = false;
        }
        if (!again)
            continue;
        release(index);
        slot->submitted = false;
        if (index == m_taking)
            submit(index);  // it is waited for: it may not wait for room
        else
            m_next = qMin(m_next, index);
    }

    qint64 held = heldTotal();
    const int ahead = concurrency() * AheadPerThread;
    while (m_next < int(m_slots.size()) && m_next < m_taken + ahead) {
        Slot* slot = m_slots.at(size_t(m_next)).get();
        if (!slot->submitted) {
            if (slot->expected < 0)
                slot->expected = expectedRawSize(slot->job.source);
            // One run always may; others only while their samples fit.
            if (m_budget > 0 && !m_held.isEmpty() && held + slot->expected > m_budget)
                break;
            submit(m_next);
            held += slot->expected;
        }
        ++m_next;
    }
}

void ConversionQueue::keepRoom()
{
    if (m_budget <= 0 || m_held.size() < 2)
        return;
    qint64 held = heldTotal();
    if (held <= m_budget) {
        emit heldMeasured(held);
        return;
    }
    // The latest runs go first; the first one held (the next wanted) and the
    // one waited for keep running.
    QVector<int> order = m_held;
    std::sort(order.begin(), order.end());
    for (int k = order.size() - 1; k > 0 && held > m_budget; --k) {
        const int index = order.at(k);
        if (index == m_taking)
            continue;
        Slot* slot = m_slots.at(size_t(index)).get();
        {
            QMutexLocker lock(&m_mutex);
            if (slot->ended || slot->again || slot->halt.load())
                continue;
        }
        held -= heldSize(index);
        // It is made again only once its samples so far fit.
        slot->expected = qMax(slot->expected, slot->made.load());
        slot->halt = true;
        emit stoppedForRoom();
    }
    emit heldMeasured(held);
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
    m_taking = index;
    // The run waited for starts now, whatever the budget.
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
        m_taking = -1;
        m_stopped = true;
        stop();
        if (errorOutput)
            errorOutput->clear();
        return Conversion::Judgement();
    }
    m_taking = -1;

    audioconverter::RawRun run;
    {
        QMutexLocker lock(&m_mutex);
        run = std::move(slot.result);
    }
    QString refused;
    if (run.samplesReady && m_targetCheck && !m_targetCheck(&refused)) {
        run.status.outputWritten = false;
        run.writeError = refused;
        run.folder.reset();  // its samples go
    } else if (m_plainTargets) {
        audioconverter::writePlainStored(run, source, target);
    } else {
        audioconverter::writeStored(run, source, target);
    }
    // Its samples are gone from the temporary folder: room for the next runs.
    slot.made = 0;
    release(index);
    startAhead();
    if (errorOutput)
        *errorOutput = run.errorOutput;
    if (writeError)
        *writeError = run.writeError;
    return Conversion::judge(run.errorOutput, run.status, target);
}

void ConversionQueue::stop()
{
    m_stop = true;
    for (const auto& slot : m_slots)
        slot->halt = true;
    m_pool.clear();
    m_pool.waitForDone();
    m_stop = false;
    m_roomWatch->stop();
    // The runs' results go with their slots, their temporary folders with them.
    QMutexLocker lock(&m_mutex);
    m_slots.clear();
    m_waiting.clear();
    m_held.clear();
    m_taking = -1;
    m_next = 0;
    m_taken = 0;
}
