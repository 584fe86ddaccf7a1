// Start-up benchmark: the time from process start to the main window shown,
// for both editor programs and a bare Qt 5 main window started the same way.
//
// Each program is started as a child process on the offscreen platform with
// the start-up probe (zqe_bench_startprobe) preloaded; the time runs from the
// process start to the probe's marker line, which it writes when the first
// paint of the main window is over. Every round starts the three programs
// once each in rotating order (paired runs) after one untimed start of each;
// the figures are the best and the median of the rounds, and the ratio of
// each program to the bare window in the same round.
//
// The programs run in a fresh temporary folder (working folder and
// application-data folder), so no sound group file is read.
//
// Usage: zqe_bench_startup [--rounds N] [--lang C|zh_CN.UTF-8]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Program {
    const char* label;
    QString path;
    std::vector<double> ms;
    std::vector<double> ratio;
};

// Milliseconds from start to the marker, or a negative value on failure.
double startOnce(const QString& program, const QProcessEnvironment& env, const QString& folder)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, QStringList());
    if (!p.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains("ZQE-WINDOW-SHOWN")) {
        if (clock.elapsed() > 30000 || (p.state() == QProcess::NotRunning && p.bytesAvailable() == 0)) {
            p.kill();
            p.waitForFinished(5000);
            std::fprintf(stderr, "%s: no window within 30 s (%s)\n", qPrintable(program),
                p.readAllStandardError().left(400).constData());
            return -1;
        }
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return ms;
}

double best(std::vector<double> v)
{
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 15;
    QString lang = QStringLiteral("C");
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--lang") && i + 1 < argc)
            lang = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--lang C|zh_CN.UTF-8]\n", argv[0]);
            return 2;
        }
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZQE_BENCH_PROBE));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);

    std::vector<Program> programs = {
        {"bare Qt 5 main window", QStringLiteral(ZQE_BENCH_BARE), {}, {}},
        {"Zeltor_QMX_Editor", QStringLiteral(ZQE_BENCH_WIN), {}, {}},
        {"Zeltor_QMX_Editor_mac", QStringLiteral(ZQE_BENCH_MAC), {}, {}},
    };
    for (Program& p : programs) {
        if (startOnce(p.path, env, folder.path()) < 0)
            return 1;
    }
    for (int r = 0; r < rounds; ++r) {
        double round[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int i = (r + k) % 3;
            round[i] = startOnce(programs[i].path, env, folder.path());
            if (round[i] < 0)
                return 1;
        }
        for (int i = 0; i < 3; ++i) {
            programs[i].ms.push_back(round[i]);
            programs[i].ratio.push_back(round[i] / round[0]);
        }
    }

    std::printf("start-up to window shown, offscreen, LANG=%s, %d paired rounds\n", qPrintable(lang), rounds);
    std::printf("%-24s %10s %10s %14s %14s\n", "program", "best ms", "median ms", "ratio (median)", "ratio (best)");
    for (const Program& p : programs) {
        std::printf("%-24s %10.1f %10.1f %14.2f %14.2f\n", p.label, best(p.ms), median(p.ms), median(p.ratio),
            best(p.ms) / best(programs[0].ms));
    }
    return 0;
}
