/*
 * Queues add and delete jobs for the module and runs them one at a time. startAdd and startDelete
 * append a Job to m_waiting, and startNext moves the front job into m_current and splits its items
 * among UsbUpdate workers, each on a thread of its own. The workers' reports arrive as queued
 * signals that update per-item state and progress. When every worker of the job has reported its
 * end, finishCurrent joins the threads, emits the job's finished signal with its result and starts
 * the next job. A per-job atomic stop flag and a presence timer let a vanished module or the
 * application's quit end the running job after its current sound, while waiting jobs end unrun.
 */
#include "modulesyncservice.h"

#include "services/driveprovider.h"
#include "model/modulerecords.h"
#include "services/busyrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The per-item state of an add job, kept as quint8 in Job::state. A report for an item is taken
// only while the item is Waiting, so the first written or failed report counts and later ones for
// the same item are dropped.
enum ItemState : quint8 { Waiting = 0, Written = 1, Failed = 2 };

// Registers the types carried by queued signals and queued invocations. The static local runs its
// initializer once, however many services are built.
void registerTypes()
{
    static const bool done = [] {
        qRegisterMetaType<QVector<QString>>("QVector<QString>");
        qRegisterMetaType<ModuleSyncService::AddResult>();
        qRegisterMetaType<ModuleSyncService::DeleteResult>();
        return true;
    }();
    Q_UNUSED(done)
}

} // namespace

// The presence timer gets a one-second interval but starts only in startNext, while a job is
// current; each timeout runs checkModulePresent.
ModuleSyncService::ModuleSyncService(const DriveProvider* drives, QObject* parent)
    : QObject(parent), m_drives(drives), m_converter(UsbUpdate::ffmpegConverter()), m_presenceTimer(new QTimer(this))
{
    registerTypes();
    m_presenceTimer->setInterval(1000);
    connect(m_presenceTimer, &QTimer::timeout, this, &ModuleSyncService::checkModulePresent);
}

// Waiting jobs are dropped without sending their finished signals. The running job's stop flag is
// raised so its workers end after the sound at hand, and joinThreads blocks until their threads
// have stopped.
ModuleSyncService::~ModuleSyncService()
{
    m_waiting.clear();
    if (m_current) {
        m_current->stop->storeRelease(1);
        joinThreads(*m_current);
    }
}

// A new module clears m_disconnectSent, so a later loss of this module is reported again.
void ModuleSyncService::setModule(const ModuleLayout::ModulePaths& paths)
{
    m_paths = paths;
    m_disconnectSent = false;
}

void ModuleSyncService::setPresenceInterval(int milliseconds)
{
    // Zero or less stops the timer and leaves its interval at 0, which startNext reads as never to
    // start it. A positive value restarts the timer at once only while a job runs or waits.
    if (milliseconds <= 0) {
        m_presenceTimer->stop();
        m_presenceTimer->setInterval(0);
        return;
    }
    m_presenceTimer->setInterval(milliseconds);
    if (isBusy())
        m_presenceTimer->start();
}

bool ModuleSyncService::isModulePresent() const
{
    return m_drives && !m_paths.moduleDir.isEmpty() && m_drives->isPresent(m_paths.moduleDir);
}

// Called by the timer and by startNext. Every failed check aborts again, but moduleDisconnected
// goes out only once until setModule resets the flag.
bool ModuleSyncService::checkModulePresent()
{
    if (isModulePresent())
        return true;
    abort();
    if (!m_disconnectSent) {
        m_disconnectSent = true;
        emit moduleDisconnected();
    }
    return false;
}

void ModuleSyncService::abort()
{
    stopJobs(Why::Disconnected);
}

void ModuleSyncService::stopJobs(Why why)
{
    // Why::Disconnected marks a job disconnected and Why::Quit marks it stopped. The results carry
    // that mark, so the receiver can tell a vanished module from a quit.
    const auto mark = [why](Job& job) {
        if (why == Why::Disconnected)
            job.disconnected = true;
        else
            job.stopped = true;
    };
    // The running job is only flagged. Its workers see the shared stop flag, finish their current
    // sound and report their end, which reaches finishCurrent along the usual path.
    if (m_current) {
        mark(*m_current);
        m_current->stop->storeRelease(1);
    }
    // The waiting jobs end unrun; each still sends its finished signal.
    while (!m_waiting.empty()) {
        std::unique_ptr<Job> job = std::move(m_waiting.front());
        m_waiting.pop_front();
        mark(*job);
        finishUnrun(*job);
    }
    if (!isBusy()) {
        m_presenceTimer->stop();
    }
}

// The per-item vectors are sized to the item count up front, so the report handlers can index them
// by item. failure starts as NotAttempted, so an item no worker reports reads as stopped before
// this sound.
bool ModuleSyncService::startAdd(const QVector<AddItem>& items)
{
    if (m_paths.moduleDir.isEmpty())
        return false;
    auto job = std::make_unique<Job>();
    job->add = true;
    job->items = items;
    job->state.fill(Waiting, items.size());
    job->byteLength.fill(0, items.size());
    job->failure.fill(UsbUpdate::NotAttempted, items.size());
    job->failReason.resize(items.size());
    m_waiting.push_back(std::move(job));
    if (!m_current)
        startNext();
    return true;
}

// A delete job has no per-item state: progress is a plain count in done, and failures collect as
// paths in delFailed. The numbers serve pendingDeleteNumbers and the result.
bool ModuleSyncService::startDelete(const QVector<QString>& paths, const QVector<quint16>& numbers)
{
    if (m_paths.moduleDir.isEmpty())
        return false;
    auto job = std::make_unique<Job>();
    job->add = false;
    job->paths = paths;
    job->numbers = numbers;
    m_waiting.push_back(std::move(job));
    if (!m_current)
        startNext();
    return true;
}

// Collects the numbers of every delete job, running or waiting, so that new sounds are not given
// numbers whose files are still being removed.
QSet<quint16> ModuleSyncService::pendingDeleteNumbers() const
{
    QSet<quint16> pending;
    auto take = [&pending](const Job& job) {
        if (!job.add) {
            for (quint16 n : job.numbers)
                pending.insert(n);
        }
    };
    if (m_current)
        take(*m_current);
    for (const auto& job : m_waiting)
        take(*job);
    return pending;
}

// Counts the workers whose thread joinThreads has not yet cleared; zero when no job is current.
int ModuleSyncService::activeThreadCount() const
{
    int count = 0;
    if (m_current) {
        for (const Worker& w : m_current->workers)
            count += w.thread ? 1 : 0;
    }
    return count;
}

void ModuleSyncService::startNext()
{
    // finishCurrent itself calls startNext, so after a job that ends at once the loop condition
    // sees whatever job that nested call made current. The started signal goes out before the
    // presence check, so even a job that never runs sends both started and finished.
    while (!m_current && !m_waiting.empty()) {
        m_current = std::move(m_waiting.front());
        m_waiting.pop_front();
        Job& job = *m_current;
        if (job.add)
            emit addStarted(job.items.size());
        else
            emit deleteStarted(job.paths.size());
        // checkModulePresent marks this now-current job disconnected and ends the waiting ones
        // unrun, so only this job is left to finish here.
        if (!isModulePresent()) {
            // Nothing is started on a module that is gone.
            checkModulePresent();
            finishCurrent();
            continue;
        }
        if (job.add)
            startAddJob(job);
        else
            startDeleteJob(job);
        if (job.workers.empty())
            finishCurrent();  // an empty job ends at once
    }
    if (m_current && m_presenceTimer->interval() > 0)
        m_presenceTimer->start();
}

// Each worker is moved to a new thread and shares the job's stop flag. It is deleted through
// deleteLater when that thread finishes, while the thread object is deleted in joinThreads. Every
// report lambda captures the job's address and is dropped unless that job is still m_current, so
// late reports of a finished job touch nothing.
ModuleSyncService::Worker ModuleSyncService::makeWorker(Job& job, int firstItem)
{
    Worker w;
    w.firstItem = firstItem;
    w.worker = new UsbUpdate;
    w.thread = new QThread;
    w.worker->moveToThread(w.thread);
    w.worker->setStopFlag(job.stop);
    w.worker->setConverter(m_converter);
    w.worker->setTemporaryFolder(m_paths.sysPath);
    connect(w.thread, &QThread::finished, w.worker, &QObject::deleteLater);
    const Job* jobId = &job;
    connect(w.worker, &UsbUpdate::sendSoundWritten, this, [this, jobId](int t, int p, quint32 len) {
        if (m_current.get() == jobId)
            onSoundWritten(t, p, len);
    });
    connect(w.worker, &UsbUpdate::sendSoundFailReason, this, [this, jobId](int t, int p, const QString& r) {
        if (m_current.get() == jobId)
            onSoundFailReason(t, p, r);
    });
    connect(w.worker, &UsbUpdate::sendSoundFailed, this, [this, jobId](int t, int p, int f) {
        if (m_current.get() == jobId)
            onSoundFailed(t, p, f);
    });
    connect(w.worker, &UsbUpdate::sendDelProgress, this, [this, jobId](int) {
        if (m_current.get() == jobId)
            onDelProgress();
    });
    connect(w.worker, &UsbUpdate::sendDelFailed, this, [this, jobId](const QString& path) {
        if (m_current.get() == jobId)
            m_current->delFailed.append(path);
    });
    connect(w.worker, &UsbUpdate::sendJobFinished, this, [this, jobId](int t, bool) {
        if (m_current.get() == jobId)
            onJobFinished(t);
    });
    return w;
}

// Splits the items into consecutive shares, one worker per share. Worker w, whose threadId is w+1,
// gets items first to first+share-1 and reports positions within its share, which firstItem maps
// back to item indices. For example, shares {3,2} give worker 2 items 3 and 4, so position 1 from
// threadId 2 is item 4.
void ModuleSyncService::startAddJob(Job& job)
{
    // Leftovers of an interrupted run go before anything new is made.
    UsbUpdate::removeStaleTemporaries(m_paths.sysPath);
    const QVector<int> shares = ModuleRecords::addWorkerShares(job.items.size());
    m_lastShares = shares;
    int first = 0;
    for (int w = 0; w < shares.size(); ++w) {
        QVector<int> numbers;
        QVector<QString> sources, names;
        numbers.reserve(shares.at(w));
        sources.reserve(shares.at(w));
        names.reserve(shares.at(w));
        for (int i = first; i < first + shares.at(w); ++i) {
            numbers.append(job.items.at(i).number);
            sources.append(job.items.at(i).source);
            names.append(job.items.at(i).name);
        }
        Worker worker = makeWorker(job, first);
        // getSoundList is called directly before the thread starts. The conversion is queued, so
        // it runs on the worker's thread once its event loop is going.
        worker.worker->getSoundList(numbers, sources, names, m_paths.dataPath, m_paths.prmPath, w + 1);
        QMetaObject::invokeMethod(worker.worker, "generateStandardWave", Qt::QueuedConnection, Q_ARG(int, w + 1));
        job.workers.push_back(worker);
        worker.thread->start();
        first += shares.at(w);
    }
}

// The same consecutive split for deletion. Each worker gets its slice of the paths together with
// the module's full wave data and prm lists.
void ModuleSyncService::startDeleteJob(Job& job)
{
    const QVector<int> shares = ModuleRecords::deleteWorkerShares(job.paths.size());
    m_lastShares = shares;
    int first = 0;
    for (int w = 0; w < shares.size(); ++w) {
        const QVector<QString> part = job.paths.mid(first, shares.at(w));
        Worker worker = makeWorker(job, first);
        QMetaObject::invokeMethod(worker.worker, "singleDelWaveFile", Qt::QueuedConnection,
                                  Q_ARG(QVector<QString>, part), Q_ARG(QVector<QString>, m_paths.waveDataList),
                                  Q_ARG(QVector<QString>, m_paths.wavePrmList), Q_ARG(int, w + 1));
        job.workers.push_back(worker);
        worker.thread->start();
        first += shares.at(w);
    }
}

void ModuleSyncService::onSoundWritten(int threadId, int position, quint32 byteLength)
{
    Job& job = *m_current;
    // threadId is 1-based as given at creation. Reports from an unknown worker, for an item
    // outside the job, or for an item no longer Waiting are ignored, so done counts each item at
    // most once.
    if (threadId < 1 || threadId > int(job.workers.size()))
        return;
    const int item = job.workers.at(size_t(threadId - 1)).firstItem + position;
    if (item < 0 || item >= job.state.size() || job.state.at(item) != Waiting)
        return;
    job.state[item] = Written;
    job.byteLength[item] = byteLength;
    emit addProgress(++job.done, job.items.size());
}

void ModuleSyncService::onSoundFailed(int threadId, int position, int failure)
{
    Job& job = *m_current;
    if (threadId < 1 || threadId > int(job.workers.size()))
        return;
    const int item = job.workers.at(size_t(threadId - 1)).firstItem + position;
    if (item < 0 || item >= job.state.size() || job.state.at(item) != Waiting)
        return;
    job.state[item] = Failed;
    job.failure[item] = failure;
    emit addProgress(++job.done, job.items.size());
}

void ModuleSyncService::onSoundFailReason(int threadId, int position, const QString& reason)
{
    Job& job = *m_current;
    if (threadId < 1 || threadId > int(job.workers.size()))
        return;
    const int item = job.workers.at(size_t(threadId - 1)).firstItem + position;
    // The reason is kept only while the item is still Waiting, so it has to arrive before the
    // failed report for the same item.
    if (item >= 0 && item < job.failReason.size() && job.state.at(item) == Waiting)
        job.failReason[item] = reason;
}

void ModuleSyncService::onDelProgress()
{
    Job& job = *m_current;
    // Every delete report counts one step, with no check per path.
    ++job.done;
    emit deleteProgress(job.done, job.paths.size());
}

void ModuleSyncService::onJobFinished(int threadId)
{
    Job& job = *m_current;
    if (threadId < 1 || threadId > int(job.workers.size()))
        return;
    Worker& w = job.workers[size_t(threadId - 1)];
    // Quitting the thread lets its event loop end. The job finishes only after every one of its
    // workers has reported its end.
    w.finished = true;
    if (w.thread)
        w.thread->quit();
    for (const Worker& other : job.workers) {
        if (!other.finished)
            return;
    }
    finishCurrent();
}

// wait() blocks until the thread has stopped. Both pointers are then cleared, which brings
// activeThreadCount down to zero.
void ModuleSyncService::joinThreads(Job& job)
{
    for (Worker& w : job.workers) {
        if (!w.thread)
            continue;
        w.thread->quit();
        w.thread->wait();  // the worker is deleted as its thread finishes
        delete w.thread;
        w.thread = nullptr;
        w.worker = nullptr;
    }
}

// Goes through the items in queue order. A Written item becomes an AddedSound, with wav and prm
// paths built from its number under the data and prm folders. Every other item, whether failed or
// never reported, becomes a NotAdded with its failure code and any reason text.
ModuleSyncService::AddResult ModuleSyncService::addResult(const Job& job) const
{
    AddResult r;
    r.disconnected = job.disconnected;
    r.stopped = job.stopped;
    for (int i = 0; i < job.items.size(); ++i) {
        const AddItem& item = job.items.at(i);
        if (job.state.at(i) == Written) {
            AddedSound s;
            s.number = item.number;
            s.source = item.source;
            s.name = item.name;
            s.wavPath = QDir(m_paths.dataPath).filePath(ModuleLayout::soundWavRelativePath(item.number));
            s.prmPath = QDir(m_paths.prmPath).filePath(ModuleLayout::soundPrmRelativePath(item.number));
            s.byteLength = job.byteLength.at(i);
            r.added.append(s);
        } else {
            // A sound no worker reported counts as not added.
            NotAdded n;
            n.number = item.number;
            n.source = item.source;
            n.name = item.name;
            n.reason = UsbUpdate::Failure(job.failure.at(i));
            n.detail = job.failReason.value(i);
            r.notAdded.append(n);
        }
    }
    return r;
}

// A job that never ran reports its queued content with the disconnected or stopped mark. For
// deletes, failed stays empty and handled stays 0.
void ModuleSyncService::finishUnrun(Job& job)
{
    if (job.add) {
        emit addFinished(addResult(job));
    } else {
        DeleteResult r;
        r.paths = job.paths;
        r.numbers = job.numbers;
        r.disconnected = job.disconnected;
        r.stopped = job.stopped;
        emit deleteFinished(r);
    }
}

void ModuleSyncService::finishCurrent()
{
    // Moving the job out of m_current first makes its workers' lambdas ignore any reports still
    // queued from them, and lets startNext take the next job.
    std::unique_ptr<Job> job = std::move(m_current);
    joinThreads(*job);
    if (job->add) {
        const AddResult r = addResult(*job);
        // When some items never reported, progress is pushed to the full count, so a progress
        // display reaches its end before addFinished.
        if (job->done < job->items.size() && job->items.size() > 0)
            emit addProgress(job->items.size(), job->items.size());
        emit addFinished(r);
    } else {
        DeleteResult r;
        r.paths = job->paths;
        r.numbers = job->numbers;
        r.failed = job->delFailed;
        r.handled = job->done;
        r.disconnected = job->disconnected;
        r.stopped = job->stopped;
        emit deleteFinished(r);
    }
    job.reset();
    startNext();
    if (!isBusy()) {
        m_presenceTimer->stop();
        emit idle();
    }
}

void ModuleSyncService::waitForWorkers()
{
    // Returns at once when nothing runs. Otherwise BusyRun::wait handles events until idle is sent
    // or isBusy turns false.
    if (!isBusy())
        return;
    // Events but no user input are handled while the jobs run.
    if (BusyRun::wait(this, &ModuleSyncService::idle, [this] { return !isBusy(); }) == BusyRun::Done)
        return;
    // The application's quit was asked: no event loop runs any more.
    stopForQuit();
}

void ModuleSyncService::stopForQuit()
{
    // The running job stops after its current sound, the waiting ones end
    // unrun, and the workers' reports are handled as they come (the call
    // sleeps until one does). The module is still there: the results say
    // stopped, not disconnected, so that what it received is followed up.
    if (!isBusy())
        return;
    stopJobs(Why::Quit);
    // Each pass sleeps until an event arrives, so worker reports and thread endings are handled.
    // The loop ends once finishCurrent has cleared the last job.
    while (isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

QString ModuleSyncService::notAddedLine(const NotAdded& n)
{
    const auto mw = [](const char* text) { return QCoreApplication::translate("MainWindow1", text); };
    QString why;
    // None and NotAttempted both read as the add having stopped before the sound. The line is the
    // name, or the source when the name is empty, then " - " and the reason, with any detail in
    // parentheses. For example, "Kick" with WriteFailed and detail "No space" gives "Kick - " plus
    // the write-failure text plus " (No space)".
    switch (n.reason) {
    case UsbUpdate::NumberOutOfRange:
        why = mw("Its number is beyond the 9999 sounds of the 415 device.");
        break;
    case UsbUpdate::FolderFailed:
        why = mw("The folder for it could not be made on the 415 device.");
        break;
    case UsbUpdate::ProgramMissing:
        why = mw("Missing some files for the program!");
        break;
    case UsbUpdate::ConversionFailed:
        why = mw("The file could not be read or converted.");
        break;
    case UsbUpdate::InvalidWav:
        why = mw("The conversion gave no valid sound.");
        break;
    case UsbUpdate::WriteFailed:
        why = mw("It could not be written to the 415 device (is its disk full?).");
        break;
    case UsbUpdate::None:
    case UsbUpdate::NotAttempted:
        why = mw("The adding stopped before this sound.");
        break;
    }
    QString line = (n.name.isEmpty() ? n.source : n.name) + QStringLiteral(" - ") + why;
    if (!n.detail.isEmpty())
        line += QStringLiteral(" (") + n.detail + QLatin1Char(')');
    return line;
}

QString ModuleSyncService::notAddedText(const AddResult& result)
{
    QString text = QCoreApplication::translate("MainWindow1", "These sounds were not added to the 415 device:");
    // Lines are joined with CRLF. With 7 sounds not added and NOT_ADDED_SHOWN at 5, the first five
    // are listed and a last line says 2 more are in the details.
    const int shown = std::min(int(result.notAdded.size()), NOT_ADDED_SHOWN);
    for (int i = 0; i < shown; ++i) {
        text += QStringLiteral("\r\n");
        text += notAddedLine(result.notAdded.at(i));
    }
    if (result.notAdded.size() > shown) {
        text += QStringLiteral("\r\n");
        text += QCoreApplication::translate("MainWindow1", "%1 more sounds are listed in the details.")
                    .arg(result.notAdded.size() - shown);
    }
    return text;
}

QString ModuleSyncService::notAddedDetails(const AddResult& result)
{
    // Empty up to NOT_ADDED_SHOWN sounds, so details exist exactly when notAddedText has its
    // "more" line. They list every sound, the shown ones included, joined with plain newlines.
    if (result.notAdded.size() <= NOT_ADDED_SHOWN)
        return QString();
    QStringList lines;
    lines.reserve(result.notAdded.size());
    for (const NotAdded& n : result.notAdded)
        lines << notAddedLine(n);
    return lines.join(QLatin1Char('\n'));
}
