// Benchmark of the audio converter: many short sounds, one ffmpeg process
// per sound, as adding sounds to the module or gathering them for a kit file
// does.
//
// Writes N short WAV files (mono, 16-bit, 44,100 Hz tones) into a temporary
// folder and measures, each side by side with its baseline in one run:
//   1. audioConverterRun with the real ffmpeg (sounds per second), against
//      the same ffmpeg command started bare through QProcess (no header, no
//      copy, no judging): the difference is the editor's share;
//   2. audioConverterRun with the fake ffmpeg of the tests, which writes as
//      many raw bytes as ffmpeg would and ends at once: the editor's own cost
//      per sound, process start included (goal: under 5 ms), against the
//      fake started bare through QProcess and through posix_spawn (the cost
//      of starting a process at all, with and without QProcess).
// Each step runs --rounds times in rotating order; best and median are shown.
//
// Usage: zqe_bench_convert [--sounds N] [--ms DURATION] [--rounds N] [--fake DIR]

#include "services/audioconverter.h"
#include "tonefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <functional>
#include <vector>

namespace {

struct Options {
    int sounds = 200;
    int ms = 250;
    int rounds = 5;
    QString fake = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
};

// Runs program with arguments and waits; false when it did not end well.
bool bareRun(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments, QIODevice::ReadWrite);
    if (!p.waitForStarted(30000))
        return false;
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return false;
    p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The same through posix_spawn, the cheapest way to start a program here.
bool spawnRun(const QString& program, const QStringList& arguments)
{
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : arguments)
        bytes << QFile::encodeName(a);
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Step {
    const char* name;
    std::function<bool()> run;
    std::vector<double> seconds;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sounds"))
            o.sounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--ms"))
            o.ms = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rounds"))
            o.rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--fake"))
            o.fake = args[i + 1];
    }

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString fake = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"), {o.fake});
    if (ffmpeg.isEmpty() || fake.isEmpty()) {
        std::fprintf(stderr, "needs ffmpeg on the search path and the fake in %s\n", qPrintable(o.fake));
        return 1;
    }

    QTemporaryDir dir;
    QTemporaryDir noProgram;  // the converter's own folder holds no ffmpeg
    if (!dir.isValid() || !noProgram.isValid())
        return 1;
    const int frames = 44100 * o.ms / 1000;
    QStringList inputs;
    for (int i = 0; i < o.sounds; ++i) {
        const QString in = dir.filePath(QStringLiteral("tone %1.wav").arg(i, 3, 10, QLatin1Char('0')));
        if (!writeTone(in, frames, 200.0 + 5.0 * i))
            return 1;
        inputs << in;
    }
    // Each sound is converted into a file of its own, in a new folder per
    // step, as the editor gathers sounds for a kit file or the module.
    QString outFolder;
    auto output = [&](int i, const char* suffix) -> QString {
        return outFolder + QStringLiteral("/%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(QLatin1String(suffix));
    };
    // What ffmpeg writes for one input: 48,000 frames a second, 4 bytes each.
    const QByteArray rawBytes = QByteArray::number(qint64(std::ceil(48000.0 * o.ms / 1000.0)) * 4);

    auto converter = [&](bool useFake) {
        return [&, useFake]() {
            audioconverter conv;
            conv.setProgramFolder(useFake ? o.fake : noProgram.path());
            conv.setSearchPathUsed(!useFake);
            if (useFake)
                qputenv("FAKE_FFMPEG_BYTES", rawBytes);
            for (int i = 0; i < inputs.size(); ++i) {
                const QString out = output(i, "wav");
                QString mesg;
                conv.audioConverterRun(inputs[i], out, mesg);
                if (!conv.judgeLastRun(mesg, out).ok()) {
                    std::fprintf(stderr, "%s -> %s:\n%s\n", qPrintable(inputs[i]), qPrintable(out),
                                 qPrintable(mesg.right(400)));
                    return false;
                }
            }
            return true;
        };
    };
    auto bare = [&](const QString& program, bool useFake, bool spawn = false) {
        return [&, program, useFake, spawn]() {
            if (useFake)
                qputenv("FAKE_FFMPEG_BYTES", rawBytes);
            for (int i = 0; i < inputs.size(); ++i) {
                const QStringList a = audioconverter::rawArguments(inputs[i], output(i, "raw"));
                if (!(spawn ? spawnRun(program, a) : bareRun(program, a)))
                    return false;
            }
            return true;
        };
    };

    std::vector<Step> steps{
        {"converter, real ffmpeg", converter(false), {}},
        {"ffmpeg alone (baseline)", bare(ffmpeg, false), {}},
        {"converter, fake ffmpeg", converter(true), {}},
        {"fake alone (baseline)", bare(fake, true), {}},
        {"fake by posix_spawn", bare(fake, true, true), {}},
    };
    for (int round = 0; round < o.rounds; ++round) {
        for (size_t k = 0; k < steps.size(); ++k) {
            Step& s = steps[(k + size_t(round)) % steps.size()];
            outFolder = dir.filePath(QStringLiteral("out-%1-%2").arg(round).arg(k));
            if (!QDir().mkpath(outFolder))
                return 1;
            QElapsedTimer t;
            t.start();
            if (!s.run()) {
                std::fprintf(stderr, "%s failed\n", s.name);
                return 1;
            }
            s.seconds.push_back(double(t.nsecsElapsed()) / 1e9);
            QDir(outFolder).removeRecursively();
        }
    }

    std::printf("%d sounds of %d ms (mono 44.1 kHz in, %s raw bytes out each), %d rounds\n\n", o.sounds, o.ms,
                rawBytes.constData(), o.rounds);
    std::printf("%-26s %10s %10s %14s %14s\n", "step", "best s", "median s", "ms/sound best", "sounds/s best");
    for (const Step& s : steps) {
        const double best = *std::min_element(s.seconds.begin(), s.seconds.end());
        std::printf("%-26s %10.3f %10.3f %14.2f %14.1f\n", s.name, best, median(s.seconds),
                    1000.0 * best / o.sounds, o.sounds / best);
    }
    auto perSound = [&](int i, bool useMedian) {
        const double v = useMedian ? median(steps[size_t(i)].seconds)
                                   : *std::min_element(steps[size_t(i)].seconds.begin(), steps[size_t(i)].seconds.end());
        return 1000.0 * v / o.sounds;
    };
    std::printf("\neditor's share with the real ffmpeg: %.2f ms a sound (median %.2f)\n", perSound(0, false) - perSound(1, false),
                perSound(0, true) - perSound(1, true));
    std::printf("editor's own cost with the fake, process start included: %.2f ms a sound (median %.2f; goal < 5)\n",
                perSound(2, false), perSound(2, true));
    std::printf("of which beyond starting the process: %.2f ms a sound (median %.2f)\n",
                perSound(2, false) - perSound(3, false), perSound(2, true) - perSound(3, true));
    std::printf("starting the fake through QProcess rather than posix_spawn: %.2f ms a sound (median %.2f)\n",
                perSound(3, false) - perSound(4, false), perSound(3, true) - perSound(4, true));
    return 0;
}
