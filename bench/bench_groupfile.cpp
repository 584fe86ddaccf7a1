// Benchmark (not a test): reading the sound group file soundlist.xml.
//
//   build/bench/zqe_bench_groupfile [--mib N] [--sounds N] [--rounds N] [--dir PATH]
//
// Writes, untimed, a valid group file of about N MiB (default 50) with the
// program's own writer: --sounds sounds (default 100,000, the most a file may
// hold) in groups of 1,000, their paths made long enough to reach the size.
// A second file of the same size holds short entries, four times the sounds
// a file may hold. Each round then reads each file once per method, every
// read in a child process of its own (so that each peak is its own), in
// rotating order:
//   plain   the file read through in 1 MiB blocks (the baseline),
//   stream  the program's reader (soundfilexml::readSoundFileList),
//   dom     the earlier reader: the whole document parsed into a QDomDocument
//           and walked (kept here as it was),
//   window  the program's reader and the group tree model built from its
//           groups, as the window does at start-up.
// It prints, per file and method, the best and the median wall-clock time
// and CPU time (user and system, which the load of the machine disturbs
// less), the peak
// resident memory (VmHWM of the child) and what was read (groups,
// sounds, a checksum of the names and files, which must agree between the
// readers).

#include "sounds/soundfilexml.h"
#include "sounds/soundgroupmodel.h"
#include "model/soundnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using Group = soundfilexml::strSoundGroup;
using Sound = soundfilexml::strSoundItem;

namespace {

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The child's own peak: VmHWM of its memory map. (ru_maxrss would carry the
// parent's peak over the exec.)
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// --- the earlier reader, as it was ---------------------------------------------------

void domSound(const QDomElement& element, QString& name, QString& file)
{
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() == QLatin1String("name"))
            name = c.text();
        else if (c.tagName() == QLatin1String("file"))
            file = c.text();
    }
}

bool domRead(const QString& fileName, QVector<Group>& list)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file, false))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("groups"))
        return false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull() || child.tagName() != QLatin1String("group"))
            continue;
        Group g;
        g.name = child.attribute(QStringLiteral("name"));
        for (QDomElement c = child.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName().trimmed() != QLatin1String("sound"))
                continue;
            Sound s;
            domSound(c, s.name, s.file);
            if (s.name.trimmed().isEmpty())
                s.name = SoundNames::nameFromFile(s.file);
            g.soundList.append(s);
        }
        list.append(g);
    }
    return true;
}

// --- the child: one read ---------------------------------------------------------

int child(const QString& method, const QString& path)
{
    QElapsedTimer t;
    QVector<Group> groups;
    bool ok = true;
    qint64 bytes = 0;
    const double cpu0 = cpuMs();
    t.start();
    if (method == QLatin1String("plain")) {
        QFile f(path);
        ok = f.open(QIODevice::ReadOnly);
        std::vector<char> block(1 << 20);
        qint64 n = 0;
        while (ok && (n = f.read(block.data(), qint64(block.size()))) > 0)
            bytes += n;
        ok = ok && n == 0;
    } else if (method == QLatin1String("stream")) {
        ok = soundfilexml().readSoundFileList(path, groups).ok();
    } else if (method == QLatin1String("dom")) {
        ok = domRead(path, groups);
    } else if (method == QLatin1String("window")) {
        ok = soundfilexml().readSoundFileList(path, groups).ok();
        QStandardItemModel model;
        if (ok)
            SoundGroupModel::fill(&model, groups, QIcon(QStringLiteral(":/images/song16x16_2.png")));
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double cpu = cpuMs() - cpu0;
    int sounds = 0;
    uint sum = 0;
    for (const Group& g : groups) {
        sum = sum * 31 + qHash(g.name);
        for (const Sound& s : g.soundList) {
            ++sounds;
            sum = sum * 31 + qHash(s.name) + 7 * qHash(s.file);
        }
    }
    std::printf("%.3f %.3f %ld %d %d %d %u %lld\n", ms, cpu, peakKiB(), ok ? 1 : 0, groups.size(), sounds, sum,
                static_cast<long long>(bytes));
    return 0;
}

// --- the parent: files, rounds, table -------------------------------------------

struct Run {
    double ms = 0;
    double cpu = 0;
    long kib = 0;
    QString what;
};

bool runChild(const QString& self, const QString& method, const QString& path, Run* run)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, {QStringLiteral("--child"), method, path});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (f.size() != 8)
        return false;
    run->ms = f[0].toDouble();
    run->cpu = f[1].toDouble();
    run->kib = f[2].toLong();
    run->what = f[3] == QLatin1String("1") ? QStringLiteral("%1 groups, %2 sounds, sum %3").arg(f[4], f[5], f[6])
                                          : QStringLiteral("refused");
    if (method == QLatin1String("plain"))
        run->what = QStringLiteral("%1 bytes").arg(f[7]);
    return true;
}

// A valid file as the program writes it: `sounds` sounds in groups of 1,000,
// each path padded so that the file comes to about `bytes` bytes.
bool writeLibrary(const QString& path, int sounds, qint64 bytes)
{
    const int perSound = int(bytes / std::max(1, sounds));
    const int padding = std::max(0, perSound - 120);
    const QString folder = QStringLiteral("/home/drummer/Samples/") + QString(padding, QLatin1Char('x')).replace(
        QRegularExpression(QStringLiteral("x{40}")), QStringLiteral("Pack of long sample folder names here/"));
    QVector<Group> groups;
    for (int i = 0; i < sounds; ++i) {
        if (i % 1000 == 0) {
            groups.append(Group());
            groups.last().name = QStringLiteral("Group %1").arg(i / 1000 + 1);
        }
        Sound s;
        s.name = QStringLiteral("Snare %1").arg(i + 1, 6, 10, QLatin1Char('0'));
        s.file = folder + s.name + QStringLiteral(".wav");
        groups.last().soundList.append(s);
    }
    return soundfilexml().writeSoundFileListXml(path, groups);
}

// A file of about `bytes` bytes of short entries, written directly.
bool writeShortEntries(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out("<groups>\n    <group name=\"Many\">\n");
    int i = 0;
    while (out.size() < bytes - 32) {
        out += "        <sound>\n            <name>S";
        out += QByteArray::number(++i);
        out += "</name>\n            <file>/s/";
        out += QByteArray::number(i);
        out += ".wav</file>\n        </sound>\n";
    }
    out += "    </group>\n</groups>\n";
    return f.write(out) == out.size();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        // The window's model needs the GUI types (icons) but no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    int mib = 50;
    int sounds = soundfilexml::MAX_SOUNDS;
    int rounds = 5;
    QString dirPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--mib"))
            mib = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--sounds"))
            sounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dirPath = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir tmp(dirPath.isEmpty() ? QDir::tempPath() + QStringLiteral("/zqe_bench_groupfile-XXXXXX")
                                        : dirPath + QStringLiteral("/zqe_bench_groupfile-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    const qint64 bytes = qint64(mib) * 1024 * 1024;
    const QString valid = tmp.filePath(QStringLiteral("soundlist.xml"));
    const QString many = tmp.filePath(QStringLiteral("many.xml"));
    if (!writeLibrary(valid, sounds, bytes) || !writeShortEntries(many, bytes)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList methods{QStringLiteral("plain"), QStringLiteral("stream"), QStringLiteral("dom"),
                              QStringLiteral("window")};
    for (const QString& file : {valid, many}) {
        std::printf("%s: %.1f MiB\n", qPrintable(QFileInfo(file).fileName()),
                    double(QFileInfo(file).size()) / (1024.0 * 1024.0));
        std::vector<std::vector<double>> times(size_t(methods.size()));
        std::vector<std::vector<double>> cpus(size_t(methods.size()));
        std::vector<long> peaks(size_t(methods.size()), 0);
        QStringList what(methods);
        for (int r = 0; r < rounds; ++r) {
            for (int k = 0; k < methods.size(); ++k) {
                const int m = (k + r) % methods.size();
                Run run;
                if (!runChild(self, methods[m], file, &run)) {
                    std::fprintf(stderr, "%s failed\n", qPrintable(methods[m]));
                    return 1;
                }
                times[size_t(m)].push_back(run.ms);
                cpus[size_t(m)].push_back(run.cpu);
                peaks[size_t(m)] = std::max(peaks[size_t(m)], run.kib);
                what[m] = run.what;
            }
        }
        for (int m = 0; m < methods.size(); ++m) {
            const auto& v = times[size_t(m)];
            const auto& c = cpus[size_t(m)];
            std::printf("  %-7s wall best %9.1f / median %9.1f ms  CPU best %9.1f / median %9.1f ms  "
                        "peak %8.1f MiB  %s\n",
                        qPrintable(methods[m]), *std::min_element(v.begin(), v.end()), median(v),
                        *std::min_element(c.begin(), c.end()), median(c), double(peaks[size_t(m)]) / 1024.0,
                        qPrintable(what[m]));
        }
    }
    return 0;
}
