// Benchmark (not a test): choosing the file names of a sound export beside
// the files of the user's sound groups.
//
//   build/bench/zqe_bench_exportnames [--groups N] [--sounds N] [--rounds N] [--dir PATH]
//
// Makes, untimed, a library of --groups files (default 100,000) in folders
// of 1,000, each "Sound <n>.wav" of a few bytes, and two export folders that
// hold the files of an earlier export of --sounds sounds (default 200,
// named like the first of the library's files, but files of their own); in
// the second, the last of them is a hard link to a library file instead.
// Each round then names the --sounds sounds of an export into each folder
// (KitModel::ExportFolder and KitModel::ExportNames, as SoundExporter::run
// does before it writes) in rotating order:
//   none     without the group files (as before they were spared),
//   byname   the group files given as sparedByName (the program),
//   all      the group files given as `spared`, an identity read for each
//            (the way the sound list's sources are spared).
// It prints, per method, the best and the median wall-clock time and how
// many names went to "~1" (all three must agree on the names, except that
// "none" spares no group file).

#include "soundexportnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

struct Options {
    int groups = 100000;
    int sounds = 200;
    int rounds = 7;
    QString dir;
};

bool writeSmall(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("RIFF") == 4;
}

// The names the export gives the sounds, and the time it took.
QStringList nameExport(const QString& folder, const QStringList& sounds, const QStringList& spared,
                       const QStringList& byName, double* ms)
{
    QElapsedTimer t;
    t.start();
    const KitModel::ExportFolder there(folder, spared, byName);
    KitModel::ExportNames namer([&there](const QString& name) { return there.exists(name); },
                                [&there](const QString& name) { return there.spared(name); });
    QStringList names;
    for (const QString& sound : sounds)
        names << namer.convertedName(KitModel::exportBaseName(sound));
    *ms = double(t.nsecsElapsed()) / 1e6;
    return names;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--groups"))
            o.groups = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--sounds"))
            o.sounds = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--rounds"))
            o.rounds = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--dir"))
            o.dir = args.at(i + 1);
    }
    QTemporaryDir temp(o.dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/zqe-bench-exportnames-XXXXXX")
                                       : o.dir + QStringLiteral("/zqe-bench-exportnames-XXXXXX"));
    if (!temp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QDir root(temp.path());
    QStringList groupFiles;
    groupFiles.reserve(o.groups);
    for (int n = 0; n < o.groups; ++n) {
        const QString folder = QStringLiteral("library/%1").arg(n / 1000, 3, 10, QLatin1Char('0'));
        if (n % 1000 == 0 && !root.mkpath(folder))
            return 1;
        const QString file = root.filePath(folder + QStringLiteral("/Sound %1.wav").arg(n));
        if (!writeSmall(file))
            return 1;
        groupFiles << file;
    }
    QStringList sounds;
    for (int n = 0; n < o.sounds; ++n)
        sounds << QStringLiteral("Sound %1").arg(n);
    const QString folders[] = {root.filePath(QStringLiteral("export")), root.filePath(QStringLiteral("export-hard"))};
    for (const QString& out : folders) {
        if (!QDir().mkpath(out))
            return 1;
        for (int n = 0; n < o.sounds; ++n) {
            if (!writeSmall(out + QStringLiteral("/Sound %1.wav").arg(n)))
                return 1;
        }
    }
    // One file of the second folder is a library file under another name.
    const QString hard = folders[1] + QStringLiteral("/Sound %1.wav").arg(o.sounds - 1);
    QFile::remove(hard);
    if (::link(QFile::encodeName(groupFiles.last()).constData(), QFile::encodeName(hard).constData()) != 0)
        return 1;

    std::printf("%d group files, %d sounds named into a folder holding %d of their names, %d rounds\n", o.groups,
                o.sounds, o.sounds, o.rounds);
    const char* methods[] = {"none", "byname", "all"};
    const char* what[] = {"no hard link in the folder", "one of its files a hard link to a group file"};
    for (int f = 0; f < 2; ++f) {
        std::vector<double> times[3];
        QStringList names[3];
        for (int r = 0; r < o.rounds; ++r) {
            for (int k = 0; k < 3; ++k) {
                const int m = (k + r) % 3;
                double ms = 0;
                if (m == 0)
                    names[m] = nameExport(folders[f], sounds, {}, {}, &ms);
                else if (m == 1)
                    names[m] = nameExport(folders[f], sounds, {}, groupFiles, &ms);
                else
                    names[m] = nameExport(folders[f], sounds, groupFiles, {}, &ms);
                times[m].push_back(ms);
            }
        }
        std::printf("%s:\n", what[f]);
        for (int m = 0; m < 3; ++m) {
            const int moved = int(names[m].filter(QStringLiteral("~1.wav")).size());
            std::printf("  %-7s best %9.2f ms  median %9.2f ms  names sent to ~1: %d\n", methods[m],
                        *std::min_element(times[m].begin(), times[m].end()), median(times[m]), moved);
        }
        if (names[1] != names[2]) {
            std::fprintf(stderr, "byname and all disagree\n");
            return 1;
        }
    }
    return 0;
}
