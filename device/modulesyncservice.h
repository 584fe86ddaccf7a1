#pragma once
// Runs the sound jobs of USB device mode for the window: adding sounds to
// the module and deleting them, each job split between UsbUpdate workers
// on threads of their own, with progress and one result per job.
//
//   ModuleSyncService sync(&drives);
//   sync.setModule(paths);                       // from ModuleLayout::scanModule
//   connect(&sync, &ModuleSyncService::addFinished, ...);
//   connect(&sync, &ModuleSyncService::moduleDisconnected, ...);
//   sync.startAdd(items);                        // numbers from ModuleSync::allocateNumbers
//   ...
//   sync.waitForWorkers();                       // before the window closes
//
// Jobs run one after another in the order they were started; every started
// job ends with its finished signal, also when a worker stops early, the
// module disappears or the job is empty. While a job runs the module's
// presence is checked through the drive provider; when it is gone the
// running job is stopped after the current sound, the waiting jobs end
// unrun, and moduleDisconnected is sent once.

#include "device/usbupdate.h"
#include "model/modulelayout.h"

#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <memory>

class DriveProvider;
class QThread;
class QTimer;

class ModuleSyncService final : public QObject
{
    Q_OBJECT

public:
    // One sound to add: its module number, source file and name.
    struct AddItem {
        quint16 number = 0;
        QString source;
        QString name;
    };
    struct AddedSound {
        quint16 number = 0;
        QString source;
        QString name;
        QString wavPath;  // on the module, "/" separators
        QString prmPath;
        quint32 byteLength = 0;
    };
    struct NotAdded {
        quint16 number = 0;
        QString source;
        QString name;
        UsbUpdate::Failure reason = UsbUpdate::NotAttempted;
        QString detail;  // the system's reason (a file's error, the converter's last line), may be empty
    };
    struct AddResult {
        QVector<AddedSound> added;   // in queue order
        QVector<NotAdded> notAdded;  // in queue order
        bool disconnected = false;   // the module disappeared before the job ended
        bool stopped = false;        // the application's quit ended the job early
        bool ok() const { return notAdded.isEmpty() && !disconnected; }
    };
    struct DeleteResult {
        QVector<QString> paths;      // the queued paths
        QVector<quint16> numbers;    // their numbers
        QStringList failed;          // files that could not be removed
        int handled = 0;             // paths the workers went through
        bool disconnected = false;
        bool stopped = false;        // the application's quit ended the job early
        bool ok() const { return failed.isEmpty() && handled == paths.size() && !disconnected; }
    };

    explicit ModuleSyncService(const DriveProvider* drives, QObject* parent = nullptr);
    // Stops the running job after its current sound and waits for its threads.
    ~ModuleSyncService() override;

    // The module the jobs work on (set on entering USB device mode).
    void setModule(const ModuleLayout::ModulePaths& paths);
    // The drives the presence check asks (the one given at construction
    // until replaced; tests hand in a fake one).
    void setDriveProvider(const DriveProvider* drives) { m_drives = drives; }
    const ModuleLayout::ModulePaths& module() const { return m_paths; }
    // The converter handed to the adding workers (ffmpeg by default).
    void setConverter(const UsbUpdate::Converter& converter) { m_converter = converter; }
    // How often the module's presence is checked while a job runs, in
    // milliseconds; 0 switches the timer off (checkModulePresent() remains).
    void setPresenceInterval(int milliseconds);

    // Queues a job; it starts at once when no other job runs. False (and no
    // job, no signal) when no module is set.
    bool startAdd(const QVector<AddItem>& items);
    bool startDelete(const QVector<QString>& paths, const QVector<quint16>& numbers);

    bool isBusy() const { return m_current != nullptr || !m_waiting.empty(); }
    // Numbers of the queued and running deletes: a new sound never takes one.
    QSet<quint16> pendingDeleteNumbers() const;
    // Threads of the running job that have not been waited for.
    int activeThreadCount() const;
    bool isModulePresent() const;
    // How the latest started job was divided between its workers.
    QVector<int> lastWorkerShares() const { return m_lastShares; }

    // Handles events (no user input) until every job has ended and its
    // threads are gone. After the application's quit it stops the jobs as
    // abort() does, but marks them stopped, not disconnected (the module is
    // still there: what it received is followed up), and waits for their
    // workers without an event loop.
    void waitForWorkers();
    // What waitForWorkers() does after the quit, at once: for a quit that
    // came when no wait was on (the program ends its USB device mode after
    // its event loop has returned).
    void stopForQuit();
    // The module has gone: stops the running job after its current sound
    // and ends the waiting ones, all marked disconnected.
    void abort();

    // The message naming the sounds an add did not write, each with why
    // (context MainWindow1): the first NOT_ADDED_SHOWN of them, and a line
    // pointing to the details when there are more.
    static QString notAddedText(const AddResult& result);
    // Every sound with why, for the box's details; empty when the text
    // shows them all.
    static QString notAddedDetails(const AddResult& result);
    // One line of them: the name (or source) and why it was not added.
    static QString notAddedLine(const NotAdded& sound);
    static constexpr int NOT_ADDED_SHOWN = 5;

public slots:
    // True when the module is there; otherwise stops the jobs and sends
    // moduleDisconnected (once).
    bool checkModulePresent();

signals:
    void addStarted(int total);
    void addProgress(int done, int total);
    void addFinished(const ModuleSyncService::AddResult& result);
    void deleteStarted(int total);
    void deleteProgress(int done, int total);
    void deleteFinished(const ModuleSyncService::DeleteResult& result);
    void moduleDisconnected();
    // Every job has ended.
    void idle();

private:
    struct Worker {
        UsbUpdate* worker = nullptr;
        QThread* thread = nullptr;
        int firstItem = 0;
        bool finished = false;
    };
    struct Job {
        bool add = true;
        QVector<AddItem> items;
        QVector<QString> paths;
        QVector<quint16> numbers;
        // Per item: 0 waiting, 1 written, 2 failed.
        QVector<quint8> state;
        QVector<quint32> byteLength;
        QVector<int> failure;
        QVector<QString> failReason;
        QStringList delFailed;
        int done = 0;
        std::vector<Worker> workers;
        std::shared_ptr<QAtomicInt> stop = std::make_shared<QAtomicInt>(0);
        bool disconnected = false;
        bool stopped = false;
    };

    // Stops the running job after its current sound and ends the waiting
    // ones; each is marked as why.
    enum class Why { Disconnected, Quit };
    void stopJobs(Why why);
    void startNext();
    void startAddJob(Job& job);
    void startDeleteJob(Job& job);
    Worker makeWorker(Job& job, int firstItem);
    void onSoundWritten(int threadId, int position, quint32 byteLength);
    void onSoundFailed(int threadId, int position, int failure);
    void onSoundFailReason(int threadId, int position, const QString& reason);
    void onDelProgress();
    void onJobFinished(int threadId);
    void finishCurrent();
    void finishUnrun(Job& job);
    void joinThreads(Job& job);
    AddResult addResult(const Job& job) const;

    const DriveProvider* m_drives;
    ModuleLayout::ModulePaths m_paths;
    UsbUpdate::Converter m_converter;
    std::unique_ptr<Job> m_current;
    std::deque<std::unique_ptr<Job>> m_waiting;
    QTimer* m_presenceTimer;
    bool m_disconnectSent = false;
    QVector<int> m_lastShares;
};

Q_DECLARE_METATYPE(ModuleSyncService::AddResult)
Q_DECLARE_METATYPE(ModuleSyncService::DeleteResult)
