// Benchmark of the module's sound jobs: adding N sounds to a module that
// holds N sounds (N - 1 when 2N would pass 9,999) and then deleting N / 5 of
// them, through ModuleSyncService
// and its two workers, with an in-process converter that writes a short
// stored sound at once (so the time is the editor's own work and the file
// system's). Two sizes are run, N and 2N, and the ratio of their times is
// shown; linear work gives about 2.
//
// Side by side, in the same run and on the same kind of module, the
// baseline: the same files written (temporary .wav and .prm, renamed into
// place) and removed by a plain loop on one thread, without workers, signals
// or bookkeeping.
//
// Wall time includes the file system's work, which dominates and varies
// with the machine's load; the user CPU time of all threads shows the
// program's own work.
//
// Then the same jobs through the window's write-through (ModuleWriteThrough
// on a document with the module's sound records, the queue of the sound
// list and every use of the new sounds in a kit; no widgets but its progress
// dialog): its time beside the service's shows what the window's
// bookkeeping adds (numbering, matching the results to the records,
// re-pointing the kits).
//
// Then 20 add/delete cycles of 200 sounds on one service, with the process's
// thread count and resident memory before and after.
//
// Each size runs --rounds times (default 4), the two sides in alternating
// order; the best time is shown.
//
// Usage: zqe_bench_modulesync [--sounds N] [--rounds R] (default 2500: sizes 2500 and 5000)

#include "services/driveprovider.h"
#include "device/modulesyncservice.h"
#include "device/modulewritethrough.h"
#include "model/kitdocument.h"
#include "model/modulesoundqueue.h"
#include "model/soundlistrules.h"
#include "device/usbupdate.h"
#include "model/modulelayout.h"
#include "model/modulerecords.h"
#include "modulefixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <time.h>

namespace {

const QByteArray& sampleWav()
{
    static const QByteArray wav = ModuleFixture::wavBytes(3, 1);
    return wav;
}

UsbUpdate::ConversionOutcome writeSample(const QString&, const QString& target)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(sampleWav()) != sampleWav().size())
        return {UsbUpdate::ConversionOutcome::Failed, QStringLiteral("write")};
    return {UsbUpdate::ConversionOutcome::Ok, QString()};
}

struct Module {
    std::unique_ptr<QTemporaryDir> disk;
    ModuleFixture::Options options;
    ModuleLayout::ModulePaths paths;
};

Module makeModule(int sounds)
{
    Module m;
    m.disk = std::make_unique<QTemporaryDir>();
    for (int n = 1; n <= sounds; ++n)
        m.options.sounds.append(n);
    m.options.kits = {1};
    QString error;
    if (!ModuleFixture::write(m.disk->path(), m.options, &error)
        || ModuleLayout::scanModule(m.disk->path(), &m.paths) != ModuleLayout::ModuleCheck::Ok) {
        std::fprintf(stderr, "fixture failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    return m;
}

// How many sounds are added to an n-sound module.
int addCount(int n)
{
    return std::min(n, ModuleLayout::WAVE_MAX_COUNT - n);
}

QVector<ModuleSyncService::AddItem> addItems(int first, int count)
{
    QVector<ModuleSyncService::AddItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append({quint16(first + i), QStringLiteral("/src/sound%1.wav").arg(i), QStringLiteral("S%1").arg(i)});
    return items;
}

QVector<QString> deletePaths(const Module& m, int count, int stride, QVector<quint16>* numbers)
{
    QVector<QString> paths;
    for (int i = 0; i < count; ++i) {
        const int n = 1 + i * stride;
        paths.append(ModuleFixture::wavPath(m.disk->path(), m.options, n));
        numbers->append(quint16(n));
    }
    return paths;
}

struct Times {
    double bookkeepingMs = 0;  // CPU time of the GUI thread during the add
    double addMs = 0;
    double deleteMs = 0;
    double addUserMs = 0;     // user CPU time of all threads: the program's own work
    double deleteUserMs = 0;
};

// CPU time of the calling thread so far, in milliseconds.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// User CPU time of the process so far (all threads), in milliseconds.
double userMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec) / 1e3;
}

Times runService(int n)
{
    Module m = makeModule(n);
    FakeDriveProvider drives;
    drives.addDrive(m.disk->path());
    ModuleSyncService sync(&drives);
    sync.setModule(m.paths);
    sync.setConverter(writeSample);

    Times t;
    QElapsedTimer timer;
    double cpu = userMs();
    const double gui = threadCpuMs();
    timer.start();
    sync.startAdd(addItems(n + 1, addCount(n)));
    sync.waitForWorkers();
    t.addMs = double(timer.nsecsElapsed()) / 1e6;
    t.addUserMs = userMs() - cpu;
    t.bookkeepingMs = threadCpuMs() - gui;

    QVector<quint16> numbers;
    const QVector<QString> paths = deletePaths(m, n / 5, 5, &numbers);
    cpu = userMs();
    timer.restart();
    sync.startDelete(paths, numbers);
    sync.waitForWorkers();
    t.deleteMs = double(timer.nsecsElapsed()) / 1e6;
    t.deleteUserMs = userMs() - cpu;
    return t;
}

// The window's path: the queued sounds' records in the document, the
// write-through numbering, the workers, the results taken back.
Times runWriteThrough(int n)
{
    Module m = makeModule(n);
    FakeDriveProvider drives;
    drives.addDrive(m.disk->path());
    KitDocument doc;
    ModuleSoundQueue queue;
    queue.isUDiskFlag = false;
    ModuleWritePages pages;
    ModuleWriteThrough wt(doc, queue, pages, nullptr, &drives);
    wt.setModule(m.paths);
    wt.sync()->setConverter(writeSample);
    wt.sync()->setPresenceInterval(0);

    for (int s = 1; s <= n; ++s) {
        doc.waveLoadKitAttrList.append(SoundListRules::newRecord(
            QStringLiteral("S%1").arg(s), QDir::toNativeSeparators(ModuleFixture::wavPath(m.disk->path(), m.options, s)),
            quint16(s)));
    }
    const QVector<ModuleSyncService::AddItem> items = addItems(n + 1, addCount(n));
    for (const ModuleSyncService::AddItem& item : items) {
        doc.waveLoadKitAttrList.append(SoundListRules::newRecord(item.name, item.source, item.number));
        queue.addUsbWaveList.append(item.source);
        queue.addUsbWaveNumList.append(item.number);
    }
    if (doc.kitAttrList.size() < KitModel::KIT_MAX_COUNT)
        doc.kitAttrList.resize(KitModel::KIT_MAX_COUNT);
    for (int p = 0; p < KitModel::PAD_NUM_MAX && p < items.size(); ++p)
        doc.kitAttrList[0].kpadChunk[p].soundFile0 = items.at(p).source;

    // The GUI thread's own work: its CPU time over the whole add (the
    // numbering, the job's start, the workers' reports and the results
    // taken back), which the workers' file work does not count in.
    Times t;
    QElapsedTimer timer;
    double cpu = userMs();
    const double gui = threadCpuMs();
    timer.start();
    wt.addUsbWave();
    wt.waitForWorkers();
    t.addMs = double(timer.nsecsElapsed()) / 1e6;
    t.addUserMs = userMs() - cpu;
    t.bookkeepingMs = threadCpuMs() - gui;

    QVector<quint16> numbers;
    const QVector<QString> paths = deletePaths(m, n / 5, 5, &numbers);
    for (const QString& p : paths)
        queue.delUsbWaveList.append(QDir::toNativeSeparators(p));
    queue.delUsbWaveNumList = numbers;
    cpu = userMs();
    timer.restart();
    wt.deleteUsbWave();
    wt.waitForWorkers();
    t.deleteMs = double(timer.nsecsElapsed()) / 1e6;
    t.deleteUserMs = userMs() - cpu;
    return t;
}

Times runBaseline(int n)
{
    Module m = makeModule(n);
    Times t;
    QElapsedTimer timer;
    double cpu = userMs();
    timer.start();
    for (const ModuleSyncService::AddItem& item : addItems(n + 1, addCount(n))) {
        ModuleLayout::SoundLocation loc;
        ModuleLayout::soundLocation(item.number, &loc);
        const QString dataFolder = QDir(m.paths.dataPath).filePath(loc.folder);
        const QString prmFolder = QDir(m.paths.prmPath).filePath(loc.folder);
        QDir().mkpath(dataFolder);
        QDir().mkpath(prmFolder);
        const QString tmpWav = QDir(m.paths.sysPath).filePath(QStringLiteral(".tmp.wav"));
        const QString tmpPrm = QDir(m.paths.sysPath).filePath(QStringLiteral(".tmp.prm"));
        writeSample(item.source, tmpWav);
        QFile prm(tmpPrm);
        prm.open(QIODevice::WriteOnly);
        prm.write(ModuleRecords::buildPrmRecordLatin1(item.number, item.name, sampleWav().size()));
        prm.close();
        QFile::rename(tmpWav, QDir(dataFolder).filePath(loc.file + QStringLiteral(".wav")));
        QFile::rename(tmpPrm, QDir(prmFolder).filePath(loc.file + QStringLiteral(".prm")));
    }
    t.addMs = double(timer.nsecsElapsed()) / 1e6;
    t.addUserMs = userMs() - cpu;

    QVector<quint16> numbers;
    const QVector<QString> paths = deletePaths(m, n / 5, 5, &numbers);
    cpu = userMs();
    timer.restart();
    for (const QString& p : paths) {
        QFile::remove(p);
        QString prm = p;
        prm.replace(m.paths.dataPath, m.paths.prmPath);
        prm.chop(4);
        QFile::remove(prm + QStringLiteral(".prm"));
    }
    t.deleteMs = double(timer.nsecsElapsed()) / 1e6;
    t.deleteUserMs = userMs() - cpu;
    return t;
}

long statusField(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    // The write-through's progress dialog needs a screen of some kind.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&args](const char* name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int n = option("--sounds", 2500);
    const int rounds = std::max(1, option("--rounds", 4));

    std::printf("module sound jobs: add N to an N-sound module, delete N/5 (in-process converter)\n");
    std::printf("%8s %12s %12s %14s %14s\n", "N", "add ms", "delete ms", "base add ms", "base del ms");
    Times s[2];
    Times b[2];
    for (int k = 0; k < 2; ++k) {
        const int size = n * (k + 1);
        for (int r = 0; r < rounds; ++r) {
            // Alternating order, so that neither side always meets the
            // write-back of the other's files.
            Times base, service;
            if (r % 2 == 0) {
                base = runBaseline(size);
                service = runService(size);
            } else {
                service = runService(size);
                base = runBaseline(size);
            }
            if (r == 0 || base.addMs < b[k].addMs)
                b[k].addMs = base.addMs;
            if (r == 0 || base.deleteMs < b[k].deleteMs)
                b[k].deleteMs = base.deleteMs;
            if (r == 0 || service.addMs < s[k].addMs)
                s[k].addMs = service.addMs;
            if (r == 0 || service.deleteMs < s[k].deleteMs)
                s[k].deleteMs = service.deleteMs;
            if (r == 0 || service.addUserMs < s[k].addUserMs)
                s[k].addUserMs = service.addUserMs;
            if (r == 0 || service.deleteUserMs < s[k].deleteUserMs)
                s[k].deleteUserMs = service.deleteUserMs;
            if (r == 0 || service.bookkeepingMs < s[k].bookkeepingMs)
                s[k].bookkeepingMs = service.bookkeepingMs;
            if (r == 0 || base.addUserMs < b[k].addUserMs)
                b[k].addUserMs = base.addUserMs;
            if (r == 0 || base.deleteUserMs < b[k].deleteUserMs)
                b[k].deleteUserMs = base.deleteUserMs;
        }
        std::printf("%8d %12.1f %12.1f %14.1f %14.1f\n", size, s[k].addMs, s[k].deleteMs, b[k].addMs, b[k].deleteMs);
    }
    std::printf("ratio 2N/N: add %.2f, delete %.2f (baseline add %.2f, delete %.2f)\n", s[1].addMs / s[0].addMs,
                s[1].deleteMs / s[0].deleteMs, b[1].addMs / b[0].addMs, b[1].deleteMs / b[0].deleteMs);
    std::printf("user CPU ms (the program's own work), N and 2N: add %.1f / %.1f (ratio %.2f), delete %.1f / %.1f "
                "(ratio %.2f); baseline add %.1f / %.1f, delete %.1f / %.1f\n",
                s[0].addUserMs, s[1].addUserMs, s[1].addUserMs / std::max(0.1, s[0].addUserMs), s[0].deleteUserMs,
                s[1].deleteUserMs, s[1].deleteUserMs / std::max(0.1, s[0].deleteUserMs), b[0].addUserMs,
                b[1].addUserMs, b[0].deleteUserMs, b[1].deleteUserMs);

    std::printf("through the window's write-through, N and 2N (best of %d):\n", rounds);
    Times wt[2];
    for (int k = 0; k < 2; ++k) {
        const int size = n * (k + 1);
        for (int r = 0; r < rounds; ++r) {
            const Times t = runWriteThrough(size);
            if (r == 0 || t.addMs < wt[k].addMs)
                wt[k].addMs = t.addMs;
            if (r == 0 || t.deleteMs < wt[k].deleteMs)
                wt[k].deleteMs = t.deleteMs;
            if (r == 0 || t.addUserMs < wt[k].addUserMs)
                wt[k].addUserMs = t.addUserMs;
            if (r == 0 || t.deleteUserMs < wt[k].deleteUserMs)
                wt[k].deleteUserMs = t.deleteUserMs;
            if (r == 0 || t.bookkeepingMs < wt[k].bookkeepingMs)
                wt[k].bookkeepingMs = t.bookkeepingMs;
        }
        std::printf("%8d add %10.1f ms (service %.1f), delete %8.1f ms (service %.1f); user CPU add %.1f, delete %.1f; "
                    "GUI thread CPU of the add %.1f ms (service %.1f)\n",
                    size, wt[k].addMs, s[k].addMs, wt[k].deleteMs, s[k].deleteMs, wt[k].addUserMs,
                    wt[k].deleteUserMs, wt[k].bookkeepingMs, s[k].bookkeepingMs);
    }
    std::printf("ratio 2N/N through the write-through: add %.2f, delete %.2f; user CPU add %.2f; GUI thread CPU %.2f (service %.2f)\n",
                wt[1].addMs / wt[0].addMs, wt[1].deleteMs / wt[0].deleteMs,
                wt[1].addUserMs / std::max(0.1, wt[0].addUserMs),
                wt[1].bookkeepingMs / std::max(0.001, wt[0].bookkeepingMs),
                s[1].bookkeepingMs / std::max(0.001, s[0].bookkeepingMs));

    // Cycles on one service: no thread and no memory may be left behind.
    Module m = makeModule(10);
    FakeDriveProvider drives;
    drives.addDrive(m.disk->path());
    ModuleSyncService sync(&drives);
    sync.setModule(m.paths);
    sync.setConverter(writeSample);
    const int cycleSounds = 200;
    long threads0 = 0, rss0 = 0;
    for (int c = 0; c < 21; ++c) {
        sync.startAdd(addItems(11, cycleSounds));
        sync.waitForWorkers();
        QVector<QString> paths;
        QVector<quint16> numbers;
        for (int i = 0; i < cycleSounds; ++i) {
            paths.append(ModuleFixture::wavPath(m.disk->path(), m.options, 11 + i));
            numbers.append(quint16(11 + i));
        }
        sync.startDelete(paths, numbers);
        sync.waitForWorkers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c == 0) {  // the first cycle warms up
            threads0 = statusField("Threads:");
            rss0 = statusField("VmRSS:");
        }
    }
    // A finished QThread's system thread is detached and may still be on its
    // way out when wait() returns: give the count a moment to settle.
    long threads1 = statusField("Threads:");
    for (int i = 0; i < 50 && threads1 > threads0; ++i) {
        QThread::msleep(10);
        threads1 = statusField("Threads:");
    }
    std::printf("20 cycles of %d sounds: threads %ld -> %ld, resident memory %ld kB -> %ld kB\n", cycleSounds,
                threads0, threads1, rss0, statusField("VmRSS:"));
    return 0;
}
