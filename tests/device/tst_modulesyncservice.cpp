// The sound jobs of USB device mode on a fixture module: adding sounds
// through the workers (with an in-process converter and with the fake
// ffmpeg program), deleting them with their records, the division between
// workers, failures that end an add, an unplug in the middle of an add, the
// threads after a job and after the service, and the in-place kit write.

#include "services/driveprovider.h"
#include "device/modulekitwrite.h"
#include "device/modulesyncservice.h"
#include "platform/applicationquit.h"
#include "device/usbupdate.h"
#include "model/kitbuilder.h"
#include "model/modulelayout.h"
#include "model/modulesync.h"
#include "model/percussionpadfile1.h"
#include "modulefixture.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <ctime>
#include <memory>

using Outcome = UsbUpdate::ConversionOutcome;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Empty bytes on any open failure, so a missing file compares equal to an empty QByteArray.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The kit file access with a mapping that drops the write (the bytes never
// reach the file, as on FAT through FUSE), and, when `dropPlain` is set, a
// positioned write that drops it too. Counts the calls of each way.
struct DroppingAccess : ModuleKitWrite::FileAccess {
    // A dropped write reports success without writing, so only writeKit's read-back can notice the
    // loss.
    bool dropMapped = true;
    bool dropPlain = false;
    int mapped = 0;
    int plain = 0;
    bool writeMapped(const QString& path, const QByteArray& record, QString* reason) override
    {
        ++mapped;
        // With dropMapped set, returns true without calling the base write; otherwise it counts
        // the call and writes through.
        return dropMapped || FileAccess::writeMapped(path, record, reason);
    }
    bool writePositioned(const QString& path, const QByteArray& record, QString* reason) override
    {
        ++plain;
        return dropPlain || FileAccess::writePositioned(path, record, reason);
    }
};

// Puts a file access in for the length of a scope.
struct AccessScope {
    explicit AccessScope(ModuleKitWrite::FileAccess* a) { ModuleKitWrite::setFileAccess(a); }
    // Resetting to nullptr in the destructor restores the default access even when a check fails
    // midway through the scope.
    ~AccessScope() { ModuleKitWrite::setFileAccess(nullptr); }
};

// What the in-process converter saw and does.
struct ConverterState {
    // Atomic because each worker thread calls the converter at the same time as others.
    QAtomicInt calls;
    QMutex mutex;
    // Filled under mutex. A QPointer turns null when its QThread is deleted, which
    // noThreadAfterService uses to prove that every worker thread is gone.
    QVector<QPointer<QThread>> threads;
    // Calls after the first `free` wait on the gate.
    int free = -1;
    // Starts with no permits, so a gated call blocks until the test releases permits.
    QSemaphore gate;
};

// A converter that writes a stored sound of `frames` frames; sources whose
// name holds "bad" fail, "short" give a 20-byte file, "noprog" behave as a
// missing program.
UsbUpdate::Converter fakeConverter(const std::shared_ptr<ConverterState>& state, int frames = 5)
{
    // The state is captured as a shared_ptr copy, so the converter and the test share one state
    // whatever thread runs the call.
    return [state, frames](const QString& source, const QString& target) {
        // fetchAndAddOrdered returns the old value, so calls number from 1. With free = 1, call 1
        // passes and calls 2 and later wait.
        const int call = state->calls.fetchAndAddOrdered(1) + 1;
        {
            QMutexLocker lock(&state->mutex);
            state->threads.append(QPointer<QThread>(QThread::currentThread()));
        }
        // free below 0, the default, means no call ever waits.
        if (state->free >= 0 && call > state->free)
            state->gate.acquire();
        // noprog is tested first, so a name holding both words acts as a missing program.
        if (source.contains(QLatin1String("noprog")))
            return Outcome{Outcome::ProgramMissing, QString()};
        if (source.contains(QLatin1String("bad")))
            return Outcome{Outcome::Failed, QStringLiteral("Invalid data found when processing input")};
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return Outcome{Outcome::Failed, QStringLiteral("cannot write")};
        // A good conversion always writes the same wavBytes(frames, 1). The tests compare the
        // module's files with these bytes.
        out.write(source.contains(QLatin1String("short")) ? QByteArray(20, 'x')
                                                           : ModuleFixture::wavBytes(frames, 1));
        return Outcome{Outcome::Ok, QStringLiteral("banner")};
    };
}

// Lists files with the service's temporary prefix in the SYS folder, hidden and system files
// included. Each job must leave this list empty.
QStringList temporaries(const QString& sysPath)
{
    return QDir(sysPath).entryList({UsbUpdate::temporaryPrefix() + QLatin1Char('*')},
                                   QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestModuleSyncService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addThreeSounds();
    void addSplitsBetweenTwoWorkers_data();
    void addSplitsBetweenTwoWorkers();
    void addEmptyQueueEnds();
    void addFailuresEndTheAdd();
    void addWithoutProgramEndsTheWorker();
    void addThroughFakeFfmpeg_data();
    void addThroughFakeFfmpeg();
    void staleTemporariesRemovedOnEntry();
    void unplugMidAdd();
    void deleteRemovesTwinsOnly();
    void deleteSplit_data();
    void deleteSplit();
    void pendingDeleteNumbersNotReused();
    void waitForWorkersLosesNoFile();
    void waitForWorkersEndsAtAQuit();
    void noThreadAfterService();
    void kitWrittenInPlace();
    void kitWriteNeverCreates();
    void kitWriteVerified_data();
    void kitWriteVerified();

private:
    bool makeModule(const QVector<int>& sounds);

    std::unique_ptr<QTemporaryDir> m_disk;
    ModuleFixture::Options m_options;
    ModuleLayout::ModulePaths m_paths;
    FakeDriveProvider m_drives;
};

// Makes a fresh disk with the given sounds in shuffled order and serves it as the only drive. It
// returns true only when scanModule accepts it, which also fills m_paths.
bool TestModuleSyncService::makeModule(const QVector<int>& sounds)
{
    m_disk = std::make_unique<QTemporaryDir>();
    m_options = ModuleFixture::Options();
    m_options.sounds = sounds;
    m_options.shuffle = true;
    QString error;
    if (!ModuleFixture::write(m_disk->path(), m_options, &error)) {
        qWarning() << error;
        return false;
    }
    // Clearing first drops the drive of an earlier disk, so only the new disk is served.
    m_drives.setDrives({});
    m_drives.addDrive(m_disk->path());
    return ModuleLayout::scanModule(m_disk->path(), &m_paths) == ModuleLayout::ModuleCheck::Ok;
}

void TestModuleSyncService::init()
{
    // Every test starts with a module holding only sound 1. Tests that need more sounds call
    // makeModule again, which replaces the disk.
    QVERIFY(makeModule({1}));
}

void TestModuleSyncService::cleanup()
{
    // Deleting the QTemporaryDir removes the disk before the next test.
    m_disk.reset();
}

void TestModuleSyncService::addThreeSounds()
{
    auto state = std::make_shared<ConverterState>();
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));

    KitModel::SOUND_INDEX one;
    one.wave_No = 1;
    QVector<quint16> numbers;
    // Number 1 is taken and nothing is pending deletion, so the three new numbers are the next
    // free ones: 2, 3 and 4.
    QVERIFY(ModuleSync::allocateNumbers(3, {one}, sync.pendingDeleteNumbers(), &numbers));
    QCOMPARE(numbers, (QVector<quint16>{2, 3, 4}));

    QVector<ModuleSyncService::AddItem> items;
    // The last name holds a non-ASCII letter; its record is compared with the name's Latin-1
    // bytes.
    const QStringList names = {QStringLiteral("Kick"), QStringLiteral("Snare"), QStringLiteral("Ride\u00e9")};
    for (int i = 0; i < 3; ++i)
        items.append({numbers.at(i), QStringLiteral("/src/%1.flac").arg(i), names.at(i)});

    QSignalSpy progress(&sync, &ModuleSyncService::addProgress);
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd(items));
    // The finish may already have been sent before wait is called, which the count check allows
    // for.
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(result.ok());
    QCOMPARE(result.added.size(), 3);
    // One progress signal per sound, the last carrying the count 3.
    QCOMPARE(progress.count(), 3);
    QCOMPARE(progress.last().at(0).toInt(), 3);

    const QByteArray wav = ModuleFixture::wavBytes(5, 1);
    for (int i = 0; i < 3; ++i) {
        const ModuleSyncService::AddedSound& s = result.added.at(i);
        QCOMPARE(int(s.number), i + 2);
        QCOMPARE(s.source, items.at(i).source);
        QCOMPARE(s.wavPath, ModuleFixture::wavPath(m_disk->path(), m_options, i + 2));
        QCOMPARE(s.prmPath, ModuleFixture::prmPath(m_disk->path(), m_options, i + 2));
        QCOMPARE(readAll(s.wavPath), wav);
        QCOMPARE(s.byteLength, quint32(wav.size()));
        const QByteArray prm = readAll(s.prmPath);
        // Each parameter file matches the fixture's encoding of the number, the name and the
        // stored WAV's byte length.
        QCOMPARE(prm, ModuleFixture::prmBytes(quint16(i + 2), names.at(i).toLatin1(), quint32(wav.size())));
    }
    QCOMPARE(sync.activeThreadCount(), 0);
    QVERIFY(!sync.isBusy());
    QVERIFY(temporaries(m_paths.sysPath).isEmpty());
    // The module still loads: nothing stray in the numbered folders.
    ModuleLayout::ModulePaths again;
    QCOMPARE(ModuleLayout::scanModule(m_disk->path(), &again), ModuleLayout::ModuleCheck::Ok);
}

void TestModuleSyncService::addSplitsBetweenTwoWorkers_data()
{
    // first and second are the two workers' shares. One sound goes to the second worker alone, and
    // 7 split as 3 and 4, so the second takes the odd one.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("one sound") << 1 << 0 << 1;
    QTest::newRow("odd") << 7 << 3 << 4;
}

void TestModuleSyncService::addSplitsBetweenTwoWorkers()
{
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, second);
    auto state = std::make_shared<ConverterState>();
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));
    QVector<ModuleSyncService::AddItem> items;
    for (int i = 0; i < count; ++i)
        items.append({quint16(100 + i), QStringLiteral("/src/%1.wav").arg(i), QStringLiteral("S%1").arg(i)});
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd(items));
    // Shares are fixed when the job starts, so they are read before the job ends.
    QCOMPARE(sync.lastWorkerShares(), (QVector<int>{first, second}));
    QVERIFY(finished.wait(20000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(result.ok());
    QCOMPARE(result.added.size(), count);
    // 100 is 002/100, 101 is 002/001.
    QVERIFY(QFileInfo::exists(QDir(m_paths.dataPath).filePath(QStringLiteral("002/100.wav"))));
    QVERIFY(QFileInfo::exists(QDir(m_paths.prmPath).filePath(QStringLiteral("002/100.prm"))));
    if (count > 1)
        QVERIFY(QFileInfo::exists(QDir(m_paths.dataPath).filePath(QStringLiteral("002/001.wav"))));
}

void TestModuleSyncService::addEmptyQueueEnds()
{
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    // An empty add is accepted and finishes inside startAdd, so the count is 1 with no wait.
    QVERIFY(sync.startAdd({}));
    QCOMPARE(finished.count(), 1);
    QVERIFY(finished.at(0).at(0).value<ModuleSyncService::AddResult>().ok());
    QVERIFY(!sync.isBusy());
}

void TestModuleSyncService::addFailuresEndTheAdd()
{
    auto state = std::make_shared<ConverterState>();
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));
    // bad fails the conversion and short yields a 20-byte file. Both good sounds are still added,
    // and the result is not ok.
    const QVector<ModuleSyncService::AddItem> items = {
        {2, QStringLiteral("/src/good1.wav"), QStringLiteral("Good1")},
        {3, QStringLiteral("/src/bad.wav"), QStringLiteral("Broken")},
        {4, QStringLiteral("/src/short.wav"), QStringLiteral("Tiny")},
        {5, QStringLiteral("/src/good2.wav"), QStringLiteral("Good2")},
    };
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd(items));
    QVERIFY(finished.wait(20000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(!result.ok());
    QCOMPARE(result.added.size(), 2);
    QCOMPARE(result.notAdded.size(), 2);
    QCOMPARE(result.notAdded.at(0).name, QStringLiteral("Broken"));
    // A failed conversion and a file that fails the WAV check give different reasons, in item
    // order.
    QCOMPARE(result.notAdded.at(0).reason, UsbUpdate::ConversionFailed);
    QCOMPARE(result.notAdded.at(1).name, QStringLiteral("Tiny"));
    QCOMPARE(result.notAdded.at(1).reason, UsbUpdate::InvalidWav);
    // A failed sound leaves nothing under its number.
    for (int n : {3, 4}) {
        QVERIFY(!QFileInfo::exists(ModuleFixture::wavPath(m_disk->path(), m_options, n)));
        QVERIFY(!QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
    }
    QVERIFY(QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, 5)));
    // The text for the user starts with a fixed line and puts each failed name on a line of its
    // own.
    const QString text = ModuleSyncService::notAddedText(result);
    QVERIFY(text.startsWith(QStringLiteral("These sounds were not added to the 415 device:")));
    QVERIFY(text.contains(QStringLiteral("\r\nBroken")));
    QVERIFY(text.contains(QStringLiteral("\r\nTiny")));
    QVERIFY(temporaries(m_paths.sysPath).isEmpty());
}

void TestModuleSyncService::addWithoutProgramEndsTheWorker()
{
    auto state = std::make_shared<ConverterState>();
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));
    // Worker 1 gets the first two, worker 2 the last two.
    const QVector<ModuleSyncService::AddItem> items = {
        {2, QStringLiteral("/src/a.wav"), QStringLiteral("A")},
        {3, QStringLiteral("/src/b.wav"), QStringLiteral("B")},
        {4, QStringLiteral("/src/noprog.wav"), QStringLiteral("C")},
        {5, QStringLiteral("/src/d.wav"), QStringLiteral("D")},
    };
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd(items));
    QVERIFY(finished.wait(20000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QCOMPARE(result.added.size(), 2);
    QCOMPARE(result.notAdded.size(), 2);
    QCOMPARE(result.notAdded.at(0).reason, UsbUpdate::ProgramMissing);
    QCOMPARE(result.notAdded.at(1).name, QStringLiteral("D"));
    QCOMPARE(result.notAdded.at(1).reason, UsbUpdate::NotAttempted);
    // All worker threads have ended by the time the finish is seen.
    QCOMPARE(sync.activeThreadCount(), 0);
}

// Through the fake ffmpeg program. A temporary folder that saves,
// exports and previews refuse (one of the user's that others may write to
// without the sticky bit) fails each sound as a conversion that failed,
// with the refusal's text, and ffmpeg is never started.
void TestModuleSyncService::addThroughFakeFfmpeg_data()
{
    QTest::addColumn<bool>("openTemp");
    // A folder open to all others with no sticky bit must be refused; the owner-only folder must
    // be used.
    QTest::newRow("a usable temporary folder") << false;
    QTest::newRow("a temporary folder of the user's open to all") << true;
}

void TestModuleSyncService::addThroughFakeFfmpeg()
{
#ifndef ZQE_FAKE_FFMPEG_DIR
    // The fake program's folder is a build setting; without it the test is skipped.
    QSKIP("no fake ffmpeg");
#else
    QFETCH(bool, openTemp);
    QTemporaryDir src;
    const QString args = src.filePath(QStringLiteral("args"));
    // Both variables are read by the fake program. The args file is written only when the program
    // runs, so its absence proves it never started.
    qputenv("FAKE_FFMPEG_BYTES", "400");
    qputenv("FAKE_FFMPEG_ARGS", QFile::encodeName(args));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = src.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    // 0x7777 gives read, write and execute to owner, user, group and others, with no sticky bit;
    // 0x7700 keeps the folder to its owner.
    QVERIFY(QFile::setPermissions(tmp, openTemp ? QFileDevice::Permissions(0x7777) : QFileDevice::Permissions(0x7700)));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    // Restores the environment when the test leaves by any path, a failed check included; a TMPDIR
    // that was unset is unset again.
    const auto restore = qScopeGuard([&] {
        qunsetenv("FAKE_FFMPEG_BYTES");
        qunsetenv("FAKE_FFMPEG_ARGS");
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    });
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(UsbUpdate::ffmpegConverter(QStringLiteral(ZQE_FAKE_FFMPEG_DIR)));
    const QString source = src.filePath(QStringLiteral("tone.mp3"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not really mp3");
    f.close();
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd({{2, source, QStringLiteral("Tone")}}));
    QVERIFY(finished.wait(30000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    if (openTemp) {
        QVERIFY(!result.ok());
        QCOMPARE(result.added.size(), 0);
        QCOMPARE(result.notAdded.size(), 1);
        QCOMPARE(result.notAdded.at(0).reason, UsbUpdate::ConversionFailed);
        // The reason shown joins three parts with semicolons, and ends with the refused folder's
        // native path.
        QCOMPARE(result.notAdded.at(0).detail,
                 QStringLiteral("Failed to create temporary directory!; Other users may replace what lies in this "
                                "folder: others may write to it and it lacks the sticky bit.; Temporary folder "
                                "(TMPDIR): ")
                     + QDir::toNativeSeparators(tmp));
        QVERIFY(!QFileInfo::exists(args));
        QVERIFY(!QFileInfo::exists(ModuleFixture::wavPath(m_disk->path(), m_options, 2)));
        QVERIFY(!QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, 2)));
        QVERIFY(temporaries(m_paths.sysPath).isEmpty());
        // Nothing was made in the refused folder.
        QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    QVERIFY(result.ok());
    QVERIFY(QFileInfo::exists(args));
    const QByteArray prm = readAll(ModuleFixture::prmPath(m_disk->path(), m_options, 2));
    // 400 bytes from the fake program give a stored file of 444 bytes, which the record's length
    // must match.
    QCOMPARE(prm, ModuleFixture::prmBytes(2, QByteArrayLiteral("Tone"), 444));
    QCOMPARE(QFileInfo(ModuleFixture::wavPath(m_disk->path(), m_options, 2)).size(), 444);
    QVERIFY(temporaries(m_paths.sysPath).isEmpty());
#endif
}

void TestModuleSyncService::staleTemporariesRemovedOnEntry()
{
    // Two leftovers of an earlier run, one with an extra suffix. Both match the prefix pattern,
    // and both must be gone after one add.
    const QString stale = QDir(m_paths.sysPath).filePath(UsbUpdate::temporaryPrefix() + QStringLiteral("1-7.wav"));
    const QString staleAside = stale + QStringLiteral(".a1b2c3");
    for (const QString& p : {stale, staleAside}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    auto state = std::make_shared<ConverterState>();
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd({{2, QStringLiteral("/src/a.wav"), QStringLiteral("A")}}));
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(finished.at(0).at(0).value<ModuleSyncService::AddResult>().ok());
    QVERIFY(temporaries(m_paths.sysPath).isEmpty());
    // The module's own SYS files stay.
    QVERIFY(QFileInfo::exists(m_paths.globalIniFile));
}

void TestModuleSyncService::unplugMidAdd()
{
    auto state = std::make_shared<ConverterState>();
    state->free = 1;  // the first conversion passes, the others wait
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setPresenceInterval(0);
    sync.setConverter(fakeConverter(state));
    QVector<ModuleSyncService::AddItem> items;
    for (int i = 0; i < 6; ++i)
        items.append({quint16(2 + i), QStringLiteral("/src/%1.wav").arg(i), QStringLiteral("S%1").arg(i)});

    QSignalSpy progress(&sync, &ModuleSyncService::addProgress);
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QSignalSpy disconnected(&sync, &ModuleSyncService::moduleDisconnected);
    QVERIFY(sync.startAdd(items));
    // Waits for the first sound's progress; the other conversions then block at the gate.
    QVERIFY(progress.wait(20000));

    m_drives.removeDrive(m_disk->path());
    // checkModulePresent sees the drive gone and sends moduleDisconnected once; a second check
    // sends nothing more.
    QVERIFY(!sync.checkModulePresent());
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(!sync.checkModulePresent());
    QCOMPARE(disconnected.count(), 1);  // said once

    // 100 permits exceed the six calls, so no worker stays blocked at the gate.
    state->gate.release(100);
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(result.disconnected);
    QVERIFY(!result.ok());
    // Every item is either added or not added; none is lost from the result.
    QCOMPARE(result.added.size() + result.notAdded.size(), 6);
    QVERIFY(result.notAdded.size() >= 2);  // each worker stops after its current sound
    for (const auto& n : result.notAdded) {
        // A sound that was not added leaves neither its WAV nor its parameter file.
        QVERIFY(!QFileInfo::exists(ModuleFixture::wavPath(m_disk->path(), m_options, n.number)));
        QVERIFY(!QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n.number)));
    }
    QCOMPARE(sync.activeThreadCount(), 0);
    QVERIFY(!sync.isBusy());
    sync.waitForWorkers();  // nothing to wait for
    QVERIFY(temporaries(m_paths.sysPath).isEmpty());

    // A job started on a module that is gone ends at once, unrun.
    QSignalSpy finished2(&sync, &ModuleSyncService::addFinished);
    // startAdd still returns true, but the job finishes before it returns, with its one item not
    // added.
    QVERIFY(sync.startAdd({{9, QStringLiteral("/src/x.wav"), QStringLiteral("X")}}));
    QCOMPARE(finished2.count(), 1);
    QCOMPARE(finished2.at(0).at(0).value<ModuleSyncService::AddResult>().notAdded.size(), 1);
}

void TestModuleSyncService::deleteRemovesTwinsOnly()
{
    // A module with sounds in two numbered folders, so deletes can be checked against sounds that
    // must stay.
    QVERIFY(makeModule({1, 2, 100, 101}));
    // A file beside the sound in its folder, and a .wav outside the numbered folders.
    const QString neighbour = QDir(m_paths.dataPath).filePath(QStringLiteral("002/notes.txt"));
    const QString outside = QDir(m_paths.sysPath).filePath(QStringLiteral("001.wav"));
    for (const QString& p : {neighbour, outside}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    // Paths pair with numbers by position: two module sounds, one path not on the module, and a
    // WAV outside the numbered folders. Sound 1 stays although 1 is in the list, as its paired
    // path is that outside file.
    const QVector<QString> paths = {
        QDir::toNativeSeparators(ModuleFixture::wavPath(m_disk->path(), m_options, 100)),
        QDir::toNativeSeparators(ModuleFixture::wavPath(m_disk->path(), m_options, 2)),
        QDir(m_paths.dataPath).filePath(QStringLiteral("003/005.wav")),  // not on the module
        outside,
    };
    QSignalSpy progress(&sync, &ModuleSyncService::deleteProgress);
    QSignalSpy finished(&sync, &ModuleSyncService::deleteFinished);
    QVERIFY(sync.startDelete(paths, {100, 2, 205, 1}));
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::DeleteResult>();
    QVERIFY(result.ok());
    // handled counts every pair, deleted or skipped, and one progress signal is sent per pair.
    QCOMPARE(result.handled, 4);
    QCOMPARE(progress.count(), 4);
    for (int n : {2, 100}) {
        QVERIFY(!QFileInfo::exists(ModuleFixture::wavPath(m_disk->path(), m_options, n)));
        QVERIFY(!QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
    }
    for (int n : {1, 101}) {
        QVERIFY(QFileInfo::exists(ModuleFixture::wavPath(m_disk->path(), m_options, n)));
        QVERIFY(QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
    }
    QVERIFY(QFileInfo::exists(neighbour));
    QVERIFY(QFileInfo::exists(outside));
    // Four deletes take a single worker.
    QCOMPARE(sync.lastWorkerShares(), QVector<int>{4});
    QCOMPARE(sync.activeThreadCount(), 0);
}

void TestModuleSyncService::deleteSplit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<int>>("shares");
    // Up to 100 deletes use one worker; 101 deletes split as 50 and 51.
    QTest::newRow("100: one worker") << 100 << QVector<int>{100};
    QTest::newRow("101: two workers") << 101 << QVector<int>{50, 51};
}

void TestModuleSyncService::deleteSplit()
{
    QFETCH(int, count);
    QFETCH(QVector<int>, shares);
    QVector<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers.append(n);
    QVERIFY(makeModule(numbers));
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    QVector<QString> paths;
    QVector<quint16> nums;
    for (int n : numbers) {
        paths.append(ModuleFixture::wavPath(m_disk->path(), m_options, n));
        nums.append(quint16(n));
    }
    QSignalSpy finished(&sync, &ModuleSyncService::deleteFinished);
    QVERIFY(sync.startDelete(paths, nums));
    QCOMPARE(sync.lastWorkerShares(), shares);
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    const auto result = finished.at(0).at(0).value<ModuleSyncService::DeleteResult>();
    QVERIFY(result.ok());
    QCOMPARE(result.handled, count);
    for (int n : numbers)
        QVERIFY(!QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
}

void TestModuleSyncService::pendingDeleteNumbersNotReused()
{
    QVERIFY(makeModule({1, 2, 3}));
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    QSignalSpy finished(&sync, &ModuleSyncService::deleteFinished);
    QVERIFY(sync.startDelete({ModuleFixture::wavPath(m_disk->path(), m_options, 3)}, {3}));
    // Sound 3 has left the table but its files are still being removed.
    QVector<KitModel::SOUND_INDEX> table(2);
    table[0].wave_No = 1;
    table[1].wave_No = 2;
    // The pending check is only possible while the delete still runs; if it already ended, only
    // the empty set at the end is checked.
    if (finished.isEmpty()) {
        QCOMPARE(sync.pendingDeleteNumbers(), QSet<quint16>{3});
        QVector<quint16> numbers;
        QVERIFY(ModuleSync::allocateNumbers(1, table, sync.pendingDeleteNumbers(), &numbers));
        // Pending number 3 is skipped, so the next free number after 1 and 2 is 4.
        QCOMPARE(numbers, QVector<quint16>{4});
        QVERIFY(finished.wait(20000));
    }
    QVERIFY(sync.pendingDeleteNumbers().isEmpty());
}

void TestModuleSyncService::waitForWorkersLosesNoFile()
{
    auto state = std::make_shared<ConverterState>();
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));
    QVector<ModuleSyncService::AddItem> items;
    for (int i = 0; i < 8; ++i)
        items.append({quint16(2 + i), QStringLiteral("/src/%1.wav").arg(i), QStringLiteral("S%1").arg(i)});
    QSignalSpy finished(&sync, &ModuleSyncService::addFinished);
    QVERIFY(sync.startAdd(items));
    // An add and a delete now run together; waitForWorkers must block until both are done.
    QVERIFY(sync.startDelete({ModuleFixture::wavPath(m_disk->path(), m_options, 1)}, {1}));
    QVERIFY(sync.isBusy());
    sync.waitForWorkers();
    QVERIFY(!sync.isBusy());
    // The add's finish is sent during the wait, before waitForWorkers returns.
    QCOMPARE(finished.count(), 1);
    QVERIFY(finished.at(0).at(0).value<ModuleSyncService::AddResult>().ok());
    for (int n = 2; n < 10; ++n)
        QVERIFY(QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
    QVERIFY(!QFileInfo::exists(ModuleFixture::prmPath(m_disk->path(), m_options, 1)));
    QCOMPARE(sync.activeThreadCount(), 0);
}

// The application's quit while the window waits for the workers (every
// event loop returns at once from then on): the running job stops after
// its current sounds, the waiting one ends unrun, both marked stopped, not
// disconnected (the module is still there), and the wait returns at once,
// without going round.
void TestModuleSyncService::waitForWorkersEndsAtAQuit()
{
    auto state = std::make_shared<ConverterState>();
    state->free = 2;  // then each conversion waits for the gate
    ModuleSyncService sync(&m_drives);
    sync.setModule(m_paths);
    sync.setConverter(fakeConverter(state));
    QVector<ModuleSyncService::AddItem> items;
    for (int i = 0; i < 8; ++i)
        items.append({quint16(2 + i), QStringLiteral("/src/%1.wav").arg(i), QStringLiteral("S%1").arg(i)});
    QSignalSpy added(&sync, &ModuleSyncService::addFinished);
    QSignalSpy deleted(&sync, &ModuleSyncService::deleteFinished);
    QVERIFY(sync.startAdd(items));
    QVERIFY(sync.startDelete({ModuleFixture::wavPath(m_disk->path(), m_options, 1)}, {1}));

    // CPU time of this thread alone, in milliseconds. A wait that loops adds CPU time, while a
    // blocked wait adds almost none.
    auto threadCpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    };
    QElapsedTimer clock;
    qint64 quitAt = -1;
    qint64 returnedAt = -1;
    // Runs inside the event loop that exec starts below; returnedAt marks when the wait came back.
    QTimer::singleShot(0, this, [&] {
        sync.waitForWorkers();
        returnedAt = clock.elapsed();
    });
    QTimer::singleShot(300, this, [&] {
        // Spins until three conversions have started: two pass freely and the third waits at the
        // gate.
        QTRY_VERIFY(state->calls.loadAcquire() >= 3);  // a worker waits in its conversion
        quitAt = clock.elapsed();
        ApplicationQuit::quit();
    });
    // The conversions at hand end once the quit has reached the jobs: the
    // waiting delete job is ended unrun after the running one is told to
    // stop. Released earlier, the workers could convert every sound before
    // the stop reaches them.
    connect(&sync, &ModuleSyncService::deleteFinished, this, [&] { state->gate.release(100); });
    bool timedOut = false;
    // Ends the loop with code 99 after 30 seconds, so a hang fails the test instead of blocking
    // the run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(30000);
    const qint64 cpuBefore = threadCpuMs();
    clock.start();
    // Exit code 0 means the loop ended through ApplicationQuit::quit, not through the watchdog's
    // 99.
    QCOMPARE(QCoreApplication::exec(), 0);
    const qint64 cpu = threadCpuMs() - cpuBefore;
    QVERIFY(!timedOut);

    QVERIFY(quitAt > 0);
    QVERIFY(returnedAt >= quitAt);
    // Liveness bounds: a wait that went round would spin until the limit.
    QVERIFY2(returnedAt - quitAt < 3000, qPrintable(QString::number(returnedAt - quitAt)));
    QVERIFY2(cpu < 1500, qPrintable(QString::number(cpu)));
    QVERIFY(!sync.isBusy());
    QCOMPARE(sync.activeThreadCount(), 0);
    QCOMPARE(added.count(), 1);
    const auto addResult = added.at(0).at(0).value<ModuleSyncService::AddResult>();
    // The quit stopped the add before all eight sounds, and it is marked stopped, not
    // disconnected.
    QVERIFY(addResult.added.size() < items.size());
    QVERIFY(addResult.stopped);
    QVERIFY(!addResult.disconnected);
    QCOMPARE(deleted.count(), 1);
    const auto deleteResult = deleted.at(0).at(0).value<ModuleSyncService::DeleteResult>();
    // The waiting delete ended unrun, so the file of sound 1 was never removed.
    QCOMPARE(deleteResult.handled, 0);
    QVERIFY(deleteResult.stopped);
    QVERIFY(!deleteResult.disconnected);
    // Every sound written is complete.
    for (const ModuleSyncService::AddedSound& s : added.at(0).at(0).value<ModuleSyncService::AddResult>().added)
        QVERIFY(QFileInfo::exists(s.prmPath));
}

void TestModuleSyncService::noThreadAfterService()
{
    auto state = std::make_shared<ConverterState>();
    state->free = 2;
    {
        ModuleSyncService sync(&m_drives);
        sync.setModule(m_paths);
        sync.setConverter(fakeConverter(state));
        QVector<ModuleSyncService::AddItem> items;
        for (int i = 0; i < 6; ++i)
            items.append({quint16(2 + i), QStringLiteral("/src/%1.wav").arg(i), QStringLiteral("S%1").arg(i)});
        QVERIFY(sync.startAdd(items));
        // With free = 2, a third started call means a worker waits at the gate while both threads
        // are active.
        QTRY_VERIFY_WITH_TIMEOUT(state->calls.loadAcquire() >= 3, 20000);
        QCOMPARE(sync.activeThreadCount(), 2);
        // The service goes while a worker waits in its conversion: it stops
        // the job after the current sound and waits for the threads.
        state->gate.release(100);
    }
    // The service is gone here, so every worker thread it ran must have been deleted.
    QMutexLocker lock(&state->mutex);
    QVERIFY(!state->threads.isEmpty());
    for (const QPointer<QThread>& t : state->threads)
        QVERIFY(t.isNull());
    // No more than six conversions ran, one per item; none started after the service was gone.
    QVERIFY(state->calls.loadAcquire() < 6 + 1);
    QVERIFY(temporaries(m_paths.sysPath).isEmpty());
}

void TestModuleSyncService::kitWrittenInPlace()
{
    // A longer file than one record: the bytes after it must stay.
    const QString k12 = ModuleSync::kitFilePath(m_paths.kitPath, 12);
    // 33 extra bytes after the record must come through the write unchanged.
    const QByteArray tail(33, '\x5A');
    {
        QFile f(k12);
        QVERIFY(f.open(QIODevice::Append));
        f.write(tail);
    }
    const QByteArray before12 = readAll(k12);
    const QByteArray before11 = readAll(ModuleSync::kitFilePath(m_paths.kitPath, 11));
    const QByteArray before13 = readAll(ModuleSync::kitFilePath(m_paths.kitPath, 13));
    // The file now holds one full record followed by the tail.
    QCOMPARE(before12.size(), percussionpadfile::KIT_RECORD_SIZE + tail.size());

    KitModel::soundKit kit;
    kit.kit_name = QStringLiteral("Edited");
    const QString sound1 = QDir::toNativeSeparators(ModuleFixture::wavPath(m_disk->path(), m_options, 1));
    kit.kpadChunk[0].soundFile0 = sound1;
    kit.kpadChunk[0].aWaveNo = 77;  // stale number, refreshed from the list
    const QVector<ModuleSync::SoundRow> rows = {{1, QStringLiteral("Sound0001"), sound1}};
    QVector<KitModel::SOUND_LIST_INFO> used;
    // The pad's wave number is taken from rows by its file path and written back into kit; used
    // receives the sounds the kit refers to.
    QVERIFY(ModuleKitWrite::refreshAndWriteKit(m_paths.kitPath, 12, kit, rows, &used));
    QCOMPARE(int(kit.kpadChunk[0].aWaveNo), 1);
    QCOMPARE(used.size(), 1);

    const QByteArray after = readAll(k12);
    QCOMPARE(after.size(), before12.size());
    // Only the first KIT_RECORD_SIZE bytes change: they match the record built for kit 12, while
    // the tail and the files of kits 11 and 13 stay the same.
    QCOMPARE(after.left(percussionpadfile::KIT_RECORD_SIZE), KitModel::moduleKitRecord(kit, 12));
    QCOMPARE(after.mid(percussionpadfile::KIT_RECORD_SIZE), tail);
    QVERIFY(after != before12);
    QCOMPARE(readAll(ModuleSync::kitFilePath(m_paths.kitPath, 11)), before11);
    QCOMPARE(readAll(ModuleSync::kitFilePath(m_paths.kitPath, 13)), before13);

    // Writing the same kit again changes no byte.
    QVERIFY(ModuleKitWrite::writeKit(m_paths.kitPath, 12, kit));
    QCOMPARE(readAll(k12), after);
}

void TestModuleSyncService::kitWriteNeverCreates()
{
    const QString k50 = ModuleSync::kitFilePath(m_paths.kitPath, 50);
    QVERIFY(QFile::remove(k50));
    KitModel::soundKit kit;
    ModuleKitWrite::Outcome outcome;
    // A missing kit file is reported as Missing with its path and a reason, and the write never
    // creates the file.
    QVERIFY(!ModuleKitWrite::writeKit(m_paths.kitPath, 50, kit, &outcome));
    QCOMPARE(outcome.status, ModuleKitWrite::Outcome::Missing);
    QCOMPARE(outcome.path, k50);
    QVERIFY(!outcome.reason.isEmpty());
    QVERIFY(!QFileInfo::exists(k50));
    // Kit numbers 0 and 101 are refused.
    QVERIFY(!ModuleKitWrite::writeKit(m_paths.kitPath, 101, kit));
    QVERIFY(!ModuleKitWrite::writeKit(m_paths.kitPath, 0, kit));

    // A file shorter than one record is left as it is.
    const QString k51 = ModuleSync::kitFilePath(m_paths.kitPath, 51);
    // A 100-byte file is shorter than one record, so it is left untouched and reported as Short.
    QVERIFY(QFile::resize(k51, 100));
    const QByteArray before = readAll(k51);
    QVERIFY(!ModuleKitWrite::writeKit(m_paths.kitPath, 51, kit, &outcome));
    QCOMPARE(outcome.status, ModuleKitWrite::Outcome::Short);
    QCOMPARE(outcome.reason, QStringLiteral("The file is shorter than one kit record."));
    QCOMPARE(readAll(k51), before);
}

void TestModuleSyncService::kitWriteVerified_data()
{
    QTest::addColumn<bool>("dropMapped");
    QTest::addColumn<bool>("dropPlain");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("plainWrites");
    // The mapped write is always tried first. The positioned write is tried only when read-back
    // shows the mapped one did not land, and NotLanded follows when neither lands.
    QTest::newRow("the mapping lands") << false << false << int(ModuleKitWrite::Outcome::Written) << 0;
    QTest::newRow("the mapping drops it, the positioned write lands")
        << true << false << int(ModuleKitWrite::Outcome::WrittenPlain) << 1;
    QTest::newRow("neither lands") << true << true << int(ModuleKitWrite::Outcome::NotLanded) << 1;
}

void TestModuleSyncService::kitWriteVerified()
{
    QFETCH(bool, dropMapped);
    QFETCH(bool, dropPlain);
    QFETCH(int, status);
    QFETCH(int, plainWrites);
    const QString k12 = ModuleSync::kitFilePath(m_paths.kitPath, 12);
    const QByteArray tail(7, '\x5A');
    {
        QFile f(k12);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write(tail), qint64(tail.size()));
    }
    const QByteArray before = readAll(k12);
    KitModel::soundKit kit;
    kit.kit_name = QStringLiteral("Verified");
    kit.kit_volume = 42;
    const QByteArray record = KitModel::moduleKitRecord(kit, 12);
    // The new record must differ from the file's current bytes, or a dropped write could not be
    // seen.
    QVERIFY(before.left(record.size()) != record);

    DroppingAccess access;
    access.dropMapped = dropMapped;
    access.dropPlain = dropPlain;
    AccessScope scope(&access);
    ModuleKitWrite::Outcome outcome;
    const bool ok = ModuleKitWrite::writeKit(m_paths.kitPath, 12, kit, &outcome);
    QCOMPARE(int(outcome.status), status);
    QCOMPARE(ok, outcome.ok());
    QCOMPARE(outcome.path, k12);
    QCOMPARE(access.mapped, 1);  // the mapping is always the first way
    QCOMPARE(access.plain, plainWrites);
    const QByteArray after = readAll(k12);
    // The file never changes size, and the tail after the record stays.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.right(tail.size()), tail);
    if (ok) {
        QCOMPARE(after.left(record.size()), record);
    } else {
        // A failed write leaves the file as it was and gives the read-back reason.
        QCOMPARE(after, before);
        QCOMPARE(outcome.reason, QStringLiteral("The data read back differs from the data written."));
    }
}

// The test runs on QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestModuleSyncService)
#include "tst_modulesyncservice.moc"
