// Benchmark (not a test): saving a BIN of 9,999 sounds and 1 GiB of sample
// data, none needing conversion (every sound lies in an opened BIN), over an
// existing file, against a plain copy of the same bytes that is also
// flushed, synced and renamed over an existing file, as the save does.
//
//   build/bench/zqe_bench_kitsave [--mib N] [--sounds N] [--rounds N] [--dir PATH]
//
// The source BIN is made first (untimed). Each round then times, in
// rotating order and each after a sync:
//   save   the editor's save: gathering (the checks of the opened BIN), the
//          build and the write aside, fsync, rename over the existing
//          target, with the stop the window's save asks between blocks (an
//          event pass at most every 5 ms, then the quit looked for);
//   bare   the same save without a stop;
//   copy   the source BIN copied through 1 MiB blocks of buffered stdio into
//          a file beside the target, fflush, fsync, rename over the target.
// It prints the best and the median of the rounds, their ratio and the
// peak resident memory.

#include "filekindscope.h"
#include "kitdefaults.h"
#include "kitfileregistry.h"
#include "kitfilesave.h"
#include "kitfilewriter.h"
#include "kitsave.h"
#include "saverules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// One file of count x length bytes of sample data, written in 1 MiB blocks.
bool writeData(const QString& path, int count, quint32 length)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char((i * 31 + 7) & 0xFF);
    qint64 left = qint64(count) * length;
    while (left > 0) {
        const qint64 n = std::min<qint64>(left, qint64(block.size()));
        if (f.write(block.data(), n) != n)
            return false;
        left -= n;
    }
    return true;
}

// The source BIN: five metronome sounds and `count` sounds, their data taken
// from one data file at consecutive offsets.
bool makeSourceBin(const QString& dataFile, const QString& bin, int count, quint32 length)
{
    KitDocumentData doc;
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(KitDefaults::kit(k));
        doc.kitIndexList.append(0);
    }
    quint32 offset = 0;
    for (int q = 0; q < 5; ++q) {
        const QString name = QStringLiteral("Click%1").arg(q + 1);
        doc.clickList.append({name, dataFile});
        doc.clickWaveList.append({name, dataFile, 0, offset, length});
        doc.clickSetList.append(KitSave::gatheredRecord(name, dataFile, 10000 + q, 1, 0, offset, length));
        offset += length;
    }
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Sound%1").arg(i);
        doc.waveList.append({name, dataFile, 0, offset, length});
        doc.waveAttrList.append(KitSave::gatheredRecord(name, QStringLiteral("s%1").arg(i), i, 1, 0, offset, length));
        offset += length;
    }
    doc.clickFlag = true;
    KitSave::SavePage page;
    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    return r.ok() && KitFileWriter::writeBinFile(r.image->cf, bin) == KitFileWriter::Status::Ok;
}

// The source BIN as the import leaves it in the registry of opened files.
bool openBin(const QString& bin, KitModel::READ_RVKD_FILE& r)
{
    const FileKindScope kind(FileKind::Bin);
    QFile f(bin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    auto image = std::make_unique<KitModel::KitImage>();
    r.info.initFileChunk();
    image->attach(r.info, false);
    if (!r.info.getChunkIndex(&f) || !r.info.readSounChunk(&f))
        return false;
    r.file = QDir::fromNativeSeparators(bin);
    r.flag = 0;
    r.waveCount = r.info.soundChunk.soundCount;
    r.fileTotalLength = quint64(f.size());
    return KitFileRegistry::prepareRecord(r);
}

bool plainCopy(const QString& from, const QString& target)
{
    const QString aside = target + QStringLiteral(".copy");
    std::FILE* in = std::fopen(QFile::encodeName(from).constData(), "rb");
    std::FILE* out = std::fopen(QFile::encodeName(aside).constData(), "wb");
    if (!in || !out)
        return false;
    std::vector<char> buf(1 << 20);
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n == 0)
            break;
        if (std::fwrite(buf.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    std::fclose(in);
    ok = ok && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    ok = std::fclose(out) == 0 && ok;
    return ok && std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(target).constData()) == 0;
}

double best(std::vector<double> v)
{
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int mib = 1024;
    int sounds = 9999;
    int rounds = 5;
    QString base;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mib"))
            mib = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--sounds"))
            sounds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--dir"))
            base = args[i + 1];
    }
    QTemporaryDir tmp(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/zqe_bench_kitsave-XXXXXX")
                                     : base + QStringLiteral("/zqe_bench_kitsave-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    const QDir dir(tmp.path());
    const int entries = sounds + 5;
    const quint32 length = quint32((quint64(mib) << 20) / quint64(entries));
    std::printf("%d sounds + 5 metronome sounds of %u bytes (%.1f MiB of sample data)\n", sounds, length,
                double(quint64(length) * quint64(entries)) / 1048576.0);

    const QString data = dir.filePath(QStringLiteral("data.raw"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    if (!writeData(data, entries, length) || !makeSourceBin(data, source, sounds, length)) {
        std::fprintf(stderr, "could not make the source BIN\n");
        return 1;
    }
    QFile::remove(data);
    QVector<KitModel::READ_RVKD_FILE> opened(1);
    if (!openBin(source, opened[0])) {
        std::fprintf(stderr, "could not open the source BIN\n");
        return 1;
    }

    KitDocumentData doc;
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(KitDefaults::kit(k));
        doc.kitIndexList.append(0);
    }
    KitFileSave::Sources src;
    src.openedFiles = &opened;
    src.gatherFolder = tmp.path();
    for (int q = 0; q < 5; ++q)
        doc.clickList.append({QStringLiteral("Click%1").arg(q + 1), SoundAddress::make(source, 10000 + q)});
    for (int i = 0; i < sounds; ++i)
        src.rows.append({QStringLiteral("Sound%1").arg(i), SoundAddress::make(source, i)});
    // Every kit uses sounds: 19 inputs and 5 hi-hat layers each.
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j) {
            doc.kitAttrList[k].kpadChunk[j].soundFile0 = src.rows[(k * 43 + j) % sounds].file;
            doc.kitAttrList[k].kpadChunk[j].soundFile1 = src.rows[(k * 43 + j + 19) % sounds].file;
        }
        doc.kitAttrList[k].pedalChunk.hh_wave1_file = src.rows[(k * 7) % sounds].file;
    }

    const QString saveTarget = dir.filePath(QStringLiteral("saved.bin"));
    const QString copyTarget = dir.filePath(QStringLiteral("copied.bin"));
    QFile::copy(source, saveTarget);
    QFile::copy(source, copyTarget);

    // The window's stop (kitfiles/kitsavecontroller.cpp) without the window:
    // the same event pass, at the same rate, and a flag for the quit.
    long long asks = 0;
    long long passes = 0;
    bool quit = false;
    const auto windowStop = [&]() -> KitFileWriter::Stop {
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        return [&, since] {
            ++asks;
            if (since->elapsed() >= 5) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                ++passes;
                since->restart();
            }
            return quit;
        };
    };

    std::vector<double> saveTimes, bareTimes, copyTimes, gatherTimes;
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < 3; ++step) {
            const int which = (round + step) % 3;  // 0 save, 1 bare save, 2 copy
            ::sync();
            QElapsedTimer t;
            t.start();
            if (which < 2) {
                KitDocumentData work = doc;
                KitFileSave::Failure f = KitFileSave::gatherBin(work, src);
                if (which == 0)
                    gatherTimes.push_back(t.nsecsElapsed() / 1e9);
                if (f.ok()) {
                    KitSave::SavePage page;
                    f = KitFileSave::writeBin(work, page, saveTarget, QString(), nullptr,
                                              which == 0 ? windowStop() : KitFileWriter::Stop());
                }
                if (!f.ok()) {
                    std::fprintf(stderr, "save failed: %d %s\n", int(f.kind), qPrintable(f.detail));
                    return 1;
                }
                (which == 0 ? saveTimes : bareTimes).push_back(t.nsecsElapsed() / 1e9);
            } else {
                if (!plainCopy(source, copyTarget)) {
                    std::fprintf(stderr, "copy failed\n");
                    return 1;
                }
                copyTimes.push_back(t.nsecsElapsed() / 1e9);
            }
        }
    }
    std::printf("  saved BIN                    %llu bytes\n",
                static_cast<unsigned long long>(QFileInfo(saveTarget).size()));
    std::printf("  save (gather, build, write)  best %.3f s  median %.3f s\n", best(saveTimes), median(saveTimes));
    std::printf("    of which gathering         best %.3f s  median %.3f s\n", best(gatherTimes), median(gatherTimes));
    std::printf("    stop asked %lld times, %lld event passes\n", asks, passes);
    std::printf("  the same save without a stop best %.3f s  median %.3f s\n", best(bareTimes), median(bareTimes));
    std::printf("  ratio save / save without    best %.2f  median %.2f\n", best(saveTimes) / best(bareTimes),
                median(saveTimes) / median(bareTimes));
    std::printf("  plain copy + fsync + rename  best %.3f s  median %.3f s\n", best(copyTimes), median(copyTimes));
    std::printf("  ratio save / copy            best %.2f  median %.2f\n", best(saveTimes) / best(copyTimes),
                median(saveTimes) / median(copyTimes));
    std::printf("  peak memory (ru_maxrss)      %.1f MiB\n", peakMiB());
    return 0;
}
