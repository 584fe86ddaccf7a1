// Start-up benchmark: the time from process start to the main window shown,
// for both editor programs and two baselines started the same way: a bare
// Qt 5 main window (bare_window.cpp), and per program its own form built by
// the generated header into a plain main window with the program's
// compiled-in resources and nothing else (bare_form.cpp). The ratio to the
// bare form is the program's own start-up work.
//
// Each program is started as a child process on the offscreen platform with
// the start-up probe (zqe_bench_startprobe) preloaded; the time runs from the
// process start to the probe's marker line, which it writes when the first
// paint of the main window is over. Every round starts all programs once
// each in rotating order (paired runs) after one untimed start of each; the
// figures are the best and the median of the rounds, and the medians of the
// per-round ratios of each program to the bare window and to its bare form.
//
// The programs run in a fresh temporary folder (working folder and
// application-data folder), so no sound group file is read.
//
// Usage: zqe_bench_startup [--rounds N] [--lang C|zh_CN.UTF-8]
//                          [--compare-win PATH] [--compare-mac PATH]
//                          [--dead-files N]
// --compare-win/--compare-mac time another build of a program (e.g. one
// before a change) in the same rounds, against the same bare form.
// --dead-files N gives the programs a temporary folder of their own (TMPDIR)
// that holds, before every start, the folder of a run that died with N files
// in it, in the names of this version (zqe-<id>-XXXXXX beside its unlocked
// zqe-<id>.lock) and of the version before (zqe-<pid>-<start mark>-XXXXXX,
// of a process id no process has); what a start removed is made again,
// untimed, before the next.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Program {
    QString label;
    QString path;
    int bareForm; // index of the program's bare form, or -1
    std::vector<double> ms;
    std::vector<double> ratio;     // to the bare window, per round
    std::vector<double> formRatio; // to the bare form, per round
};

// A start that removes a dead run's folder of 100,000 files before its
// window (the version before) took up to two minutes on a loaded machine.
constexpr int TIMEOUT_MS = 300000;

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
        if (clock.elapsed() > TIMEOUT_MS || (p.state() == QProcess::NotRunning && p.bytesAvailable() == 0)) {
            p.kill();
            p.waitForFinished(5000);
            std::fprintf(stderr, "%s: no window within %d s (%s)\n", qPrintable(program), TIMEOUT_MS / 1000,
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

// The dead run's folders in `tmp`, each with `files` files (see above).
bool makeDeadRun(const QString& tmp, int files)
{
    const QDir dir(tmp);
    const QString lock = dir.filePath(QStringLiteral("zqe-00000000000dead0.lock"));
    if (!QFileInfo::exists(lock) && !QFile(lock).open(QIODevice::WriteOnly))
        return false;
    for (const QString& name : {QStringLiteral("zqe-00000000000dead0-BENCH0"), QStringLiteral("zqe-2147483646-1-BENCH0")}) {
        if (!dir.mkpath(name))
            return false;
        const QDir folder(dir.filePath(name));
        if (int(folder.entryList(QDir::Files | QDir::NoDotAndDotDot).size()) >= files)
            continue;
        for (int i = 0; i < files; ++i) {
            const QString path = folder.filePath(QStringLiteral("%1.raw").arg(i, 6, 10, QLatin1Char('0')));
            if (!QFileInfo::exists(path) && !QFile(path).open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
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
    QString compareWin;
    QString compareMac;
    int deadFiles = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--lang") && i + 1 < argc)
            lang = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--compare-win") && i + 1 < argc)
            compareWin = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--compare-mac") && i + 1 < argc)
            compareMac = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--dead-files") && i + 1 < argc)
            deadFiles = std::max(0, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr,
                "usage: %s [--rounds N] [--lang C|zh_CN.UTF-8] [--compare-win PATH] [--compare-mac PATH]"
                " [--dead-files N]\n",
                argv[0]);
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
    const QString tmp = folder.path() + QStringLiteral("/tmp");
    if (deadFiles >= 0) {
        if (!QDir().mkpath(tmp))
            return 1;
        env.insert(QStringLiteral("TMPDIR"), tmp);
    }
    // Before every start: the dead run's folders whole again.
    const auto prepare = [&]() { return deadFiles < 0 || makeDeadRun(tmp, deadFiles); };

    std::vector<Program> programs = {
        {QStringLiteral("bare Qt 5 main window"), QStringLiteral(ZQE_BENCH_BARE), -1, {}, {}, {}},
        {QStringLiteral("bare form (Windows)"), QStringLiteral(ZQE_BENCH_BAREFORM_WIN), -1, {}, {}, {}},
        {QStringLiteral("Zeltor_QMX_Editor"), QStringLiteral(ZQE_BENCH_WIN), 1, {}, {}, {}},
        {QStringLiteral("bare form (macOS)"), QStringLiteral(ZQE_BENCH_BAREFORM_MAC), -1, {}, {}, {}},
        {QStringLiteral("Zeltor_QMX_Editor_mac"), QStringLiteral(ZQE_BENCH_MAC), 3, {}, {}, {}},
    };
    if (!compareWin.isEmpty())
        programs.push_back({QStringLiteral("compared (Windows)"), compareWin, 1, {}, {}, {}});
    if (!compareMac.isEmpty())
        programs.push_back({QStringLiteral("compared (macOS)"), compareMac, 3, {}, {}, {}});
    const int n = int(programs.size());

    for (Program& p : programs) {
        if (!prepare() || startOnce(p.path, env, folder.path()) < 0)
            return 1;
    }
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> round(size_t(n), 0.0);
        for (int k = 0; k < n; ++k) {
            const int i = (r + k) % n;
            if (!prepare())
                return 1;
            round[size_t(i)] = startOnce(programs[size_t(i)].path, env, folder.path());
            if (round[size_t(i)] < 0)
                return 1;
        }
        for (int i = 0; i < n; ++i) {
            Program& p = programs[size_t(i)];
            p.ms.push_back(round[size_t(i)]);
            p.ratio.push_back(round[size_t(i)] / round[0]);
            if (p.bareForm >= 0)
                p.formRatio.push_back(round[size_t(i)] / round[size_t(p.bareForm)]);
        }
    }

    std::printf("start-up to window shown, offscreen, LANG=%s, %d paired rounds\n", qPrintable(lang), rounds);
    if (!compareWin.isEmpty())
        std::printf("compared (Windows): %s\n", qPrintable(compareWin));
    if (!compareMac.isEmpty())
        std::printf("compared (macOS): %s\n", qPrintable(compareMac));
    if (deadFiles >= 0)
        std::printf("a dead run's folder of %d files in TMPDIR before every start\n", deadFiles);
    std::printf("%-24s %9s %9s %17s %17s\n", "program", "best ms", "median ms", "to bare window", "to bare form");
    std::printf("%-24s %9s %9s %17s %17s\n", "", "", "", "(median / best)", "(median / best)");
    for (const Program& p : programs) {
        std::printf("%-24s %9.1f %9.1f %8.2f / %6.2f", qPrintable(p.label), best(p.ms), median(p.ms),
            median(p.ratio), best(p.ms) / best(programs[0].ms));
        if (p.bareForm >= 0) {
            std::printf(" %8.2f / %6.2f\n", median(p.formRatio),
                best(p.ms) / best(programs[size_t(p.bareForm)].ms));
        } else {
            std::printf("\n");
        }
    }
    return 0;
}
