// Benchmark of the module's sound jobs: adding N sounds to a module that
// holds N sounds and then deleting N / 5 of them, through ModuleSyncService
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
// Then 20 add/delete cycles of 200 sounds on one service, with the process's
// thread count and resident memory before and after.
//
// Usage: zqe_bench_modulesync [--sounds N] (default 2500: sizes 2500 and 5000)

#include "device/driveprovider.h"
#include "device/modulesyncservice.h"
#include "device/usbupdate.h"
#include "model/modulelayout.h"
#include "model/modulerecords.h"
#include "modulefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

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
    double addMs = 0;
    double deleteMs = 0;
};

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
    timer.start();
    sync.startAdd(addItems(n + 1, n));
    sync.waitForWorkers();
    t.addMs = double(timer.nsecsElapsed()) / 1e6;

    QVector<quint16> numbers;
    const QVector<QString> paths = deletePaths(m, n / 5, 5, &numbers);
    timer.restart();
    sync.startDelete(paths, numbers);
    sync.waitForWorkers();
    t.deleteMs = double(timer.nsecsElapsed()) / 1e6;
    return t;
}

Times runBaseline(int n)
{
    Module m = makeModule(n);
    Times t;
    QElapsedTimer timer;
    timer.start();
    for (const ModuleSyncService::AddItem& item : addItems(n + 1, n)) {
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

    QVector<quint16> numbers;
    const QVector<QString> paths = deletePaths(m, n / 5, 5, &numbers);
    timer.restart();
    for (const QString& p : paths) {
        QFile::remove(p);
        QString prm = p;
        prm.replace(m.paths.dataPath, m.paths.prmPath);
        prm.chop(4);
        QFile::remove(prm + QStringLiteral(".prm"));
    }
    t.deleteMs = double(timer.nsecsElapsed()) / 1e6;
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
    QCoreApplication app(argc, argv);
    int n = 2500;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--sounds"));
    if (at >= 0 && at + 1 < args.size())
        n = args.at(at + 1).toInt();

    std::printf("module sound jobs: add N to an N-sound module, delete N/5 (in-process converter)\n");
    std::printf("%8s %12s %12s %14s %14s\n", "N", "add ms", "delete ms", "base add ms", "base del ms");
    Times s[2];
    Times b[2];
    for (int k = 0; k < 2; ++k) {
        const int size = n * (k + 1);
        b[k] = runBaseline(size);
        s[k] = runService(size);
        std::printf("%8d %12.1f %12.1f %14.1f %14.1f\n", size, s[k].addMs, s[k].deleteMs, b[k].addMs, b[k].deleteMs);
    }
    std::printf("ratio 2N/N: add %.2f, delete %.2f (baseline add %.2f, delete %.2f)\n", s[1].addMs / s[0].addMs,
                s[1].deleteMs / s[0].deleteMs, b[1].addMs / b[0].addMs, b[1].deleteMs / b[0].deleteMs);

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
    std::printf("20 cycles of %d sounds: threads %ld -> %ld, resident memory %ld kB -> %ld kB\n", cycleSounds,
                threads0, statusField("Threads:"), rss0, statusField("VmRSS:"));
    return 0;
}
