// Benchmark (not a test): the conversions of one save and of one sound
// export with the real ffmpeg, as the editor runs them (several at once,
// taken in list order on the GUI thread), against two baselines in the
// same run:
//   - the same save or export converting one sound at a time, as the
//     editor did before (each ffmpeg run waited for on the GUI thread);
//   - the same ffmpeg commands alone, started directly N at a time
//     (N = the machine's cores), with nothing else around them.
//
//   build/bench/zqe_bench_convertsave [--sounds N] [--ms DURATION] [--rounds N]
//                                     [--long N] [--minutes M] [--long-rounds N] [--save-only 1]
//
// The save writes a BIN of all 100 kits whose N sounds and five metronome
// sounds are all audio files (short mono 44.1 kHz tones, so each needs a
// conversion); the export writes the N sounds into a folder. Each step runs
// --rounds times in rotating order; best and median are shown, with the
// machine's cores and its load average before and after (other programs
// may be running). The BIN save also runs with no bound on the temporary
// space of its conversions (as before that bound), beside the default one
// (--save-only 1: those two steps alone).
//
// Temporary space: the export of --long sounds of --minutes minutes each
// (mono 44.1 kHz in), with no bound on the samples made ahead (as before
// the bound), with the default budget and with a budget of 256 MiB. The
// temporary folder (TMPDIR, a folder of the benchmark's own) is sampled
// while the export runs; its peak and the time are shown. --long 0 skips it.

#include "kitfiles/kitsavecontroller.h"
#include "model/kitdefaults.h"
#include "services/audioconverter.h"
#include "sounds/conversionqueue.h"
#include "sounds/conversionreport.h"
#include "sounds/soundexport.h"
#include "tests/support/folderpeak.h"
#include "tests/support/scripteddialogs.h"
#include "tonefile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Options {
    int sounds = 200;
    int ms = 250;
    int rounds = 3;
    int longSounds = 16;
    int minutes = 5;
    int longRounds = 2;
    bool saveOnly = false;  // only the BIN save at once, with and without the bound
};

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The ffmpeg commands alone, `threads` at a time, each waited for on a
// thread of its own.
bool runDirectly(const QString& ffmpeg, const QVector<QStringList>& commands, int threads)
{
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::unique_ptr<QThread>> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back(QThread::create([&] {
            for (int i = next++; i < commands.size(); i = next++) {
                QProcess p;
                p.setStandardOutputFile(QProcess::nullDevice());
                p.start(ffmpeg, commands.at(i), QIODevice::ReadWrite);
                if (!p.waitForStarted(30000)) {
                    ok = false;
                    return;
                }
                p.closeWriteChannel();
                if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                    ok = false;
                p.readAllStandardError();
            }
        }));
        pool.back()->start();
    }
    for (auto& t : pool)
        t->wait();
    return ok;
}

struct Step {
    const char* name;
    std::function<bool()> run;
    std::vector<double> seconds;
};

double best(const Step& s)
{
    return *std::min_element(s.seconds.begin(), s.seconds.end());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sounds"))
            o.sounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--ms"))
            o.ms = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rounds"))
            o.rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--long"))
            o.longSounds = qMax(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--minutes"))
            o.minutes = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--long-rounds"))
            o.longRounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--save-only"))
            o.saveOnly = args[i + 1].toInt() != 0;
    }
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "needs ffmpeg on the search path\n");
        return 1;
    }
    const int cores = ConversionQueue::idealConcurrency();
    const QString loadBefore = loadAverage();

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The conversions' temporary folder is the benchmark's own, so that
    // what it holds can be measured.
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    if (!QDir().mkpath(tmp))
        return 1;
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const int frames = 44100 * o.ms / 1000;
    QVector<KitModel::SOUND_LIST_INFO> rows;
    for (int i = 0; i < o.sounds; ++i) {
        const QString in = dir.filePath(QStringLiteral("tone %1.wav").arg(i, 3, 10, QLatin1Char('0')));
        if (!writeTone(in, frames, 200.0 + 5.0 * i))
            return 1;
        rows.append({QStringLiteral("Tone %1").arg(i), in});
    }
    KitDocument doc;
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(KitDefaults::kit(k));
        doc.kitIndexList.append(0);
    }
    for (int q = 0; q < 5; ++q) {
        const QString in = dir.filePath(QStringLiteral("click %1.wav").arg(q));
        if (!writeTone(in, frames / 4, 1000.0 + 100.0 * q))
            return 1;
        doc.clickList.append({QStringLiteral("Click%1").arg(q + 1), in});
    }
    doc.clickFlag = true;
    const KitDocumentData pristine = doc;

    // Where each step writes: a new folder per step and round.
    QString work;
    auto newWork = [&](int round, size_t step) {
        work = dir.filePath(QStringLiteral("out-%1-%2").arg(round).arg(step));
        return QDir().mkpath(work) && QDir().mkpath(QDir(work).filePath(QStringLiteral("gather")));
    };

    QWidget window;
    ConversionReport::Setup unbounded;
    unbounded.tempBudget = -1;
    auto binSave = [&](bool parallel, const ConversionReport::Setup& setup = ConversionReport::Setup()) {
        return [&, parallel, setup]() {
            static_cast<KitDocumentData&>(doc) = pristine;
            ScriptedDialogs dialogs;
            KitSaveController save(&doc, &window);
            save.setGatherFolder(QDir(work).filePath(QStringLiteral("gather")));
            save.setParallelConversions(parallel);
            save.setConverterSetup(setup);
            save.hooks().soundRows = [&rows] { return rows; };
            save.hooks().page = [] {
                KitSave::SavePage page;
                page.versionText = QStringLiteral("1.01");
                return page;
            };
            dialogs.fileAnswers << QStringList{QDir(work).filePath(QStringLiteral("kits.bin"))};
            save.save(true);
            const bool ok = dialogs.messages.size() == 1
                && dialogs.messages.first().title == QLatin1String("successfully saved.");
            if (!ok)
                std::fprintf(stderr, "save: %s\n", qPrintable(dialogs.shown().join(QLatin1String(" / "))));
            return ok;
        };
    };
    auto soundExport = [&](bool parallel, const QVector<KitModel::SOUND_LIST_INFO>* list = nullptr,
                           const ConversionReport::Setup& setup = ConversionReport::Setup()) {
        if (!list)
            list = &rows;
        return [&, parallel, list, setup]() {
            const QVector<KitModel::SOUND_LIST_INFO>& rows = *list;
            ScriptedDialogs dialogs;
            dialogs.fileAnswers << QStringList{work};
            QVector<SoundExporter::Row> exportRows;
            for (const KitModel::SOUND_LIST_INFO& r : qAsConst(rows))
                exportRows.append({r.name, r.file, false});
            SoundExporter exporter(&window);
            ConversionQueue queue(setup);
            if (parallel) {
                exporter.setPlan([&queue](const QVector<Conversion::Job>& jobs) { queue.start(jobs); });
                exporter.setConverter(ConversionReport::exportConverter(queue));
            } else {
                exporter.setConverter(ConversionReport::exportConverter());
            }
            const SoundExporter::Result r = exporter.run(exportRows, {});
            const bool ok = r.names.size() == rows.size() && dialogs.messages.isEmpty();
            if (!ok)
                std::fprintf(stderr, "export: %s\n", qPrintable(dialogs.shown().join(QLatin1String(" / "))));
            return ok;
        };
    };
    // The commands of the save (metronome sounds first) and of the export.
    auto direct = [&](bool withMetronome) {
        return [&, withMetronome]() {
            QVector<QStringList> commands;
            if (withMetronome) {
                for (int q = 0; q < doc.clickList.size(); ++q)
                    commands.append(audioconverter::rawArguments(
                        doc.clickList.at(q).file, QDir(work).filePath(QStringLiteral("c%1.raw").arg(q))));
            }
            for (int i = 0; i < rows.size(); ++i)
                commands.append(audioconverter::rawArguments(rows.at(i).file,
                                                             QDir(work).filePath(QStringLiteral("%1.raw").arg(i))));
            return runDirectly(ffmpeg, commands, cores);
        };
    };

    std::vector<Step> steps{
        {"BIN save, at once", binSave(true), {}},
        {"BIN save, one at a time", binSave(false), {}},
        {"BIN's ffmpeg runs alone", direct(true), {}},
        {"export, at once", soundExport(true), {}},
        {"export, one at a time", soundExport(false), {}},
        {"export's ffmpeg runs alone", direct(false), {}},
        {"BIN save, at once, no bound", binSave(true, unbounded), {}},
    };
    if (o.saveOnly)
        steps = {steps[0], steps[6]};
    for (int round = 0; round < o.rounds; ++round) {
        for (size_t k = 0; k < steps.size(); ++k) {
            const size_t index = (k + size_t(round)) % steps.size();
            Step& s = steps[index];
            if (!newWork(round, index))
                return 1;
            QElapsedTimer t;
            t.start();
            if (!s.run()) {
                std::fprintf(stderr, "%s failed\n", s.name);
                return 1;
            }
            s.seconds.push_back(double(t.nsecsElapsed()) / 1e9);
            QDir(work).removeRecursively();
        }
    }

    std::printf("%d sounds of %d ms (mono 44.1 kHz in) and 5 metronome sounds for the BIN, %d rounds, %d cores "
                "(QThread::idealThreadCount), load average %s before, %s after\n\n",
                o.sounds, o.ms, o.rounds, cores, qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("%-28s %10s %10s\n", "step", "best s", "median s");
    for (const Step& s : steps)
        std::printf("%-28s %10.3f %10.3f\n", s.name, best(s), median(s.seconds));
    {
        const Step& bounded = steps.front();
        const Step& free = steps.back();
        std::printf("\n%s: %.2fx the save with no bound on its temporary space (median %.2fx; goal at most 1)\n",
                    bounded.name, best(bounded) / best(free), median(bounded.seconds) / median(free.seconds));
    }
    for (size_t base = 0; !o.saveOnly && base + 2 < 6; base += 3) {
        const Step& many = steps[base];
        const Step& one = steps[base + 1];
        const Step& alone = steps[base + 2];
        std::printf("\n%s: %.2fx the ffmpeg runs alone (median %.2fx; goal at most 1.2), "
                    "%.2fx faster than one at a time (median %.2fx; goal at least 4 on 8 cores)\n",
                    many.name, best(many) / best(alone), median(many.seconds) / median(alone.seconds),
                    best(one) / best(many), median(one.seconds) / median(many.seconds));
    }

    if (o.longSounds == 0)
        return 0;
    // Temporary space of an export of long sounds.
    QVector<KitModel::SOUND_LIST_INFO> longRows;
    const int longFrames = 44100 * 60 * o.minutes;
    for (int i = 0; i < o.longSounds; ++i) {
        const QString in = dir.filePath(QStringLiteral("long %1.wav").arg(i, 2, 10, QLatin1Char('0')));
        if (!writeTone(in, longFrames, 300.0 + 20.0 * i))
            return 1;
        longRows.append({QStringLiteral("Long %1").arg(i), in});
    }
    ConversionReport::Setup small;
    small.tempBudget = qint64(256) << 20;
    struct SpaceStep {
        const char* name;
        std::function<bool()> run;
        std::vector<double> seconds;
        std::vector<double> peakMiB;
    };
    std::vector<SpaceStep> space{
        {"no bound (as before)", soundExport(true, &longRows, unbounded), {}, {}},
        {"default budget", soundExport(true, &longRows), {}, {}},
        {"budget of 256 MiB", soundExport(true, &longRows, small), {}, {}},
    };
    const QString longLoad = loadAverage();
    for (int round = 0; round < o.longRounds; ++round) {
        for (size_t k = 0; k < space.size(); ++k) {
            const size_t index = (k + size_t(round)) % space.size();
            SpaceStep& s = space[index];
            if (!newWork(100 + round, index))
                return 1;
            FolderPeak peak(tmp, std::chrono::milliseconds(2));
            QElapsedTimer t;
            t.start();
            if (!s.run()) {
                std::fprintf(stderr, "%s failed\n", s.name);
                return 1;
            }
            s.seconds.push_back(double(t.nsecsElapsed()) / 1e9);
            s.peakMiB.push_back(double(peak.finish()) / double(1 << 20));
            QDir(work).removeRecursively();
        }
    }
    std::printf("\nexport of %d sounds of %d minutes (mono 44.1 kHz in; %.1f MiB of samples each), %d rounds, "
                "default budget %.0f MiB, load average %s before, %s after\n\n",
                o.longSounds, o.minutes, double(longFrames) * 48000.0 / 44100.0 * 4.0 / double(1 << 20), o.longRounds,
                double(ConversionQueue::defaultTempBudget()) / double(1 << 20), qPrintable(longLoad),
                qPrintable(loadAverage()));
    std::printf("%-24s %14s %14s %10s %10s\n", "budget", "peak MiB max", "peak MiB min", "best s", "median s");
    for (const SpaceStep& s : space) {
        std::printf("%-24s %14.1f %14.1f %10.3f %10.3f\n", s.name,
                    *std::max_element(s.peakMiB.begin(), s.peakMiB.end()),
                    *std::min_element(s.peakMiB.begin(), s.peakMiB.end()),
                    *std::min_element(s.seconds.begin(), s.seconds.end()), median(s.seconds));
    }
    return 0;
}
