// Benchmark of opening a BIN: 100 kits, 9,999 sounds and 5 metronome sounds
// with about 1 GiB of sample data, written with the codec into a temporary
// folder (removed at the end).
//
// Reported, best and median of the rounds:
//   - import: IMPORT in the main window (confirmation and file dialog
//     answered at once), from the button until kit 1 is shown (goal: at
//     most 300 ms);
//   - load: the loader alone into a staging document, then the swap;
//   - baseline: the codec reading the chunk index, global, kit and sound
//     table chunks (the least any load reads), and a plain read of the
//     whole file (what a load that read the sample data would cost);
//   - bytes read by each (from /proc/self/io: rchar), to show that the
//     sample data are not read;
//   - resident memory after the rounds and its peak (goal: under 150 MB).
//
// Usage: zqe_bench_kitimport [--mib N] [--rounds N] [--dir PATH]

#include "app/mainwindow1.h"
#include "kitfiles/kitimport.h"
#include "model/filekindscope.h"
#include "model/kitdocument.h"
#include "model/kitfileload.h"
#include "model/kitmodel.h"
#include "model/percussionpadfile1.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int CLICKS = 5;
constexpr int HEADER = 44;

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

qint64 bytesRead()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// One source WAV: a 44-byte header, then data beginning with "RIFF" (so that
// each sound's data in the BIN begins so), `length` bytes of it.
bool writeSource(const QString& path, quint32 length)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray data(int(length), '\0');
    quint32 x = 0x12345678u;
    for (int i = 0; i < data.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    std::memcpy(data.data(), "RIFF", 4);
    return f.write(QByteArray(HEADER, 'H')) == HEADER && f.write(data) == data.size();
}

// The BIN: table entries all taking their data from the one source file.
bool writeBin(const QString& path, const QString& source, int sounds, quint32 length)
{
    const FileKindScope kind(FileKind::Bin);
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    c->initFileChunk();
    image->attach(*c);
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    c->kitChunk.skit = percussionpadfile::str2int("SKIT");
    c->kitChunk.kit_count = KitModel::KIT_MAX_COUNT;
    c->wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    c->wn2Chunk.wave2 = percussionpadfile::str2int("WAV2");
    const int count = sounds + CLICKS;
    c->soundChunk.soundCount = quint16(count);
    for (int i = 0; i < count; ++i) {
        P_SOUND_INDEX& e = image->sound0[i];
        const bool click = i < CLICKS;
        KitModel::str2CharArray(click ? QString("Click%1").arg(i + 1) : QString("Sound %1").arg(i - CLICKS),
                                e.wave_name, 16);
        e.wave_No = click ? quint16(10000 + i) : quint16(i - CLICKS);
        e.wave_length = length;
        e.fileName = source;
        e.fileOffset = HEADER;
    }
    auto chain = [&](WAVE_NODE* nodes, bool reverse) {
        auto at = [&](int k) { return quint16(reverse ? sounds - 1 - k : k); };
        const quint16 end = quint16(sounds);
        nodes[0] = {0xFEFE, at(0)};
        for (int k = 1; k < sounds; ++k)
            nodes[k] = {at(k - 1), at(k)};
        nodes[sounds] = {at(sounds - 1), end};
        nodes[sounds + 1] = {end, 0xFEFC};
    };
    chain(c->wn1Chunk.wn1, false);
    chain(c->wn2Chunk.wn2, true);
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        KitModel::str2CharArray(QString("Kit %1").arg(k + 1), image->base0[k].kit_name, 13);
        image->base0[k].kit_no = quint8(k);
        for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j) {
            P_KIT_PAD_SETTING& p = image->pad0[k][j];
            p.padNo = quint8(j);
            p.aWaveNo = quint16((k * 97 + j * 13) % sounds);
            p.bWaveNo = quint16((k * 31 + j * 7 + 5000) % sounds);
        }
        image->pedal0[k].hh_wave1_no = quint16((k * 11) % sounds);
        image->pedal0[k].hh_wave2_no = 0xFFFF;
        image->pedal0[k].hh_wave3_no = 0xFFFF;
        image->pedal0[k].hh_wave4_no = 0xFFFF;
        image->pedal0[k].hh_wave5_no = 0xFFFF;
    }
    if (!c->calculateChunkSize())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const bool ok = c->writeIdentityChunk(&f) && c->writeIndexChunk(&f) && c->writeGlobalChunk(&f)
                    && c->writeSkitChunk(&f) && c->writeSkitChunkKit(&f) && c->writeWaveNodeChunk(&f, 0)
                    && c->writeWaveNodeChunk(&f, 1) && c->writeSoundChunk(&f);
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

struct Run {
    std::vector<double> ms;
    qint64 read = 0;
};

// Runs `step` `rounds` times; the bytes read are those of the last round.
bool measure(int rounds, Run& run, const std::function<bool()>& step)
{
    for (int r = 0; r < rounds; ++r) {
        const qint64 before = bytesRead();
        QElapsedTimer t;
        t.start();
        if (!step())
            return false;
        run.ms.push_back(t.nsecsElapsed() / 1e6);
        run.read = bytesRead() - before;
    }
    return true;
}

void report(const char* what, Run run)
{
    std::sort(run.ms.begin(), run.ms.end());
    std::printf("  %-34s best %8.1f ms  median %8.1f ms  read %10.2f MiB\n", what, run.ms.front(),
                run.ms[run.ms.size() / 2], double(run.read) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    double mib = 1024;
    int rounds = 5;
    QString base = QDir::tempPath();
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--mib")
            mib = args[i + 1].toDouble();
        else if (args[i] == "--rounds")
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--dir")
            base = args[i + 1];
    }
    const int sounds = KitModel::WAVE_MAX_COUNT;
    const quint32 length = quint32(mib * 1024 * 1024 / (sounds + CLICKS)) & ~3u;

    QTemporaryDir tmp(base + "/zqe-bench-import-XXXXXX");
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString dir = tmp.path();
    const QString source = dir + "/source.wav";
    const QString bin = dir + "/KIT_ALL.BIN";
    QElapsedTimer t;
    t.start();
    if (!writeSource(source, length) || !writeBin(bin, source, sounds, length)) {
        std::fprintf(stderr, "cannot write the BIN into %s\n", qPrintable(dir));
        return 1;
    }
    std::printf("BIN of 100 kits, %d sounds + %d metronome sounds, %.1f MiB (written in %.1f s)\n", sounds, CLICKS,
                double(QFileInfo(bin).size()) / (1024.0 * 1024.0), t.nsecsElapsed() / 1e9);

    // The window's files (the sound group file) stay in the folder.
    QDir::setCurrent(dir);
    const double beforeWindow = residentMiB();
    auto window = std::make_unique<MainWindow1>();
    const double withWindow = residentMiB();

    Run import, load, chunks, whole;
    bool ok = measure(rounds, import, [&]() {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{bin};
        window->kitImport->importFiles();
        return dialogs.messages.size() == 1 && window->rvkdFile.size() == 1
               && window->waveLoadKitAttrList.size() == sounds;
    });
    const double afterImport = residentMiB();

    KitDocument doc;
    ok = ok && measure(rounds, load, [&]() {
        KitDocumentData staging = doc.data();
        if (KitFileLoad::loadBin(bin, staging).status != KitFileLoad::LoadStatus::Ok)
            return false;
        doc.swap(staging);
        return true;
    });
    ok = ok && measure(rounds, chunks, [&]() {
        QFile f(bin);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const FileKindScope kind(FileKind::Bin);
        auto c = std::make_unique<percussionpadfile>();
        auto image = std::make_unique<KitModel::KitImage>();
        c->initFileChunk();
        image->attach(*c, false);
        return c->getChunkIndex(&f) && c->readGlobalChunk(&f) && c->readSkitChunk(&f) && c->readSounChunk(&f);
    });
    ok = ok && measure(std::min(rounds, 2), whole, [&]() {
        QFile f(bin);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray block(1 << 20, Qt::Uninitialized);
        while (f.read(block.data(), block.size()) > 0) {
        }
        return true;
    });
    if (!ok) {
        std::fprintf(stderr, "a step failed\n");
        return 1;
    }

    report("import in the window (to kit 1)", import);
    report("load into staging + swap", load);
    report("baseline: codec chunks only", chunks);
    report("baseline: whole file read", whole);
    std::printf("  memory: before window %.1f MiB, with window %.1f MiB, after imports %.1f MiB, "
                "after all %.1f MiB, peak %.1f MiB\n",
                beforeWindow, withWindow, afterImport, residentMiB(), peakMiB());
    window.reset();
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
