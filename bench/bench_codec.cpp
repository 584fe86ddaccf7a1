// Benchmark of the kit-file codec on a full BIN.
//
// Writes 9,999 sound files plus 5 metronome sounds (about 1 GiB of sample
// data by default) into a temporary folder, builds a BIN from them, and
// reports:
//   - the time of a real save of the BIN (the file writer into a file
//     written aside, flushed, synced to the disk and renamed over the
//     existing BIN) against plain buffered copies of the same bytes that do
//     the same: written aside, flushed, synced and renamed over an existing
//     file,
//   - the time to read back index, global, kit and sound-table chunks (and
//     how many bytes that read),
//   - the time of calculateChunkSize on the full table,
//   - the peak resident memory, which must not depend on the sample data.
//
// Usage: zqe_bench_codec [--mib N] [--sounds N] [--rounds N] [--dir PATH]

#include "filekindscope.h"
#include "kitfilewriter.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"
#include "safefilereplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int CLICKS = 5;
constexpr int HEADER = 44;  // sources carry a WAV header before the data

// Reads through to a file and counts the bytes delivered.
class CountingDevice : public QIODevice
{
public:
    explicit CountingDevice(QFile* file) : m_file(file) {}
    bool open(OpenMode mode) override { return QIODevice::open(mode) && seek(0); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file->seek(pos); }
    qint64 size() const override { return m_file->size(); }
    bool isSequential() const override { return false; }
    qint64 bytesDelivered() const { return m_count; }

protected:
    qint64 readData(char* data, qint64 len) override
    {
        const qint64 got = m_file->read(data, len);
        if (got > 0)
            m_count += got;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile* m_file;
    qint64 m_count = 0;
};

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // KiB on Linux
}

bool writeSources(const QString& dir, int count, quint32 length)
{
    std::vector<char> block(1 << 20);
    quint32 x = 0x12345678u;
    for (auto& c : block) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    const QByteArray header(HEADER, 'H');
    for (int i = 0; i < count; ++i) {
        QFile f(dir + QString("/src%1.wav").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(header) != HEADER)
            return false;
        quint32 left = length;
        const size_t shift = size_t(i * 4099) % (block.size() / 2);
        while (left > 0) {
            const quint32 n = std::min<quint32>(left, quint32(block.size() / 2));
            if (f.write(block.data() + shift, n) != qint64(n))
                return false;
            left -= n;
        }
    }
    return true;
}

// Fills the codec's image for a BIN of `count` table entries (the first 5
// metronome sounds) whose data lies in the source files.
void buildImage(percussionpadfile& c, KitModel::KitImage& image, const QString& dir, int count, quint32 length)
{
    const FileKindScope kind(FileKind::Bin);
    c.initFileChunk();
    image.attach(c);
    std::memcpy(c.indexChunk.reserved, "ZELTOR", 6);
    c.kitChunk.skit = percussionpadfile::str2int("SKIT");
    c.kitChunk.kit_count = KitModel::KIT_MAX_COUNT;
    c.wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    c.wn2Chunk.wave2 = percussionpadfile::str2int("WAV2");
    c.soundChunk.soundCount = quint16(count);

    const int sounds = count - CLICKS;
    for (int i = 0; i < count; ++i) {
        P_SOUND_INDEX& e = image.sound0[i];
        const bool click = i < CLICKS;
        KitModel::str2CharArray(click ? QString("Click%1").arg(i + 1) : QString("Sound %1").arg(i - CLICKS),
                                e.wave_name, 16);
        e.wave_No = click ? quint16(10000 + i) : quint16(i - CLICKS);
        e.wave_length = length;
        e.fileName = dir + QString("/src%1.wav").arg(i, 5, 10, QLatin1Char('0'));
        e.fileOffset = HEADER;
    }
    // WAV1 in table order, WAV2 in reverse order.
    auto chain = [&](WAVE_NODE* nodes, bool reverse) {
        if (sounds == 0) {
            nodes[0] = {0xFEFE, 0xFFFF};
            nodes[1] = {0, 0xFEFC};
            return;
        }
        auto at = [&](int k) { return quint16(reverse ? sounds - 1 - k : k); };
        const quint16 e = quint16(sounds);
        nodes[0] = {0xFEFE, at(0)};
        for (int k = 1; k < sounds; ++k)
            nodes[k] = {at(k - 1), at(k)};
        nodes[sounds] = {at(sounds - 1), e};
        nodes[sounds + 1] = {e, 0xFEFC};
    };
    chain(c.wn1Chunk.wn1, false);
    chain(c.wn2Chunk.wn2, true);

    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        KitModel::str2CharArray(QString("Kit %1").arg(k + 1), image.base0[k].kit_name, 13);
        image.base0[k].kit_no = quint8(k);
        for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j) {
            P_KIT_PAD_SETTING& p = image.pad0[k][j];
            p.padNo = quint8(j);
            p.aWaveNo = sounds ? quint16((k * 97 + j * 13) % sounds) : 0xFFFF;
            p.bWaveNo = sounds ? quint16((k * 31 + j * 7 + 5000) % sounds) : 0xFFFF;
        }
        image.pedal0[k].hh_wave1_no = sounds ? quint16((k * 11) % sounds) : 0xFFFF;
        image.pedal0[k].hh_wave2_no = 0xFFFF;
        image.pedal0[k].hh_wave3_no = 0xFFFF;
        image.pedal0[k].hh_wave4_no = 0xFFFF;
        image.pedal0[k].hh_wave5_no = 0xFFFF;
    }
}

// The real save: the file writer into a file aside, flushed, synced and
// renamed over the existing BIN.
bool saveBin(percussionpadfile& c, const QString& path)
{
    SafeFileReplace out(path);
    if (!out.open())
        return false;
    if (KitFileWriter::writeBin(c, out.device()) != KitFileWriter::Status::Ok) {
        out.cancel();
        return false;
    }
    return out.commit();
}

// What the baselines do to finish, as the real save does: flush, sync to
// the disk, rename the file aside over the target and sync the folder.
bool finishAside(std::FILE* aside, const QString& asidePath, const QString& target)
{
    bool ok = std::fflush(aside) == 0 && ::fsync(fileno(aside)) == 0;
    ok = std::fclose(aside) == 0 && ok;
    if (!ok || std::rename(QFile::encodeName(asidePath).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(asidePath);
        return false;
    }
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

QString asideOf(const QString& target)
{
    return target + QStringLiteral(".part");
}

// Plain buffered copy (stdio, one block of the codec's size) of `length`
// bytes from `in` at `offset` to `out`.
bool copyStream(std::FILE* in, long offset, qint64 length, std::FILE* out, std::vector<char>& buf)
{
    if (std::fseek(in, offset, SEEK_SET) != 0)
        return false;
    while (length != 0) {
        const size_t want = length < 0 ? buf.size() : size_t(std::min<qint64>(length, qint64(buf.size())));
        const size_t n = std::fread(buf.data(), 1, want, in);
        if (n == 0)
            return length < 0;
        if (std::fwrite(buf.data(), 1, n, out) != n)
            return false;
        if (length > 0)
            length -= qint64(n);
    }
    return true;
}

// The sample data of every source file, one after the other, into a file
// aside that then replaces `to`.
bool concatenateSources(const KitModel::KitImage& image, int count, const QString& to)
{
    const QString aside = asideOf(to);
    std::FILE* out = std::fopen(QFile::encodeName(aside).constData(), "wb");
    if (!out)
        return false;
    std::vector<char> buf(size_t(percussionpadfile::COPY_BLOCK_SIZE));
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        const P_SOUND_INDEX& e = image.sound0[i];
        std::FILE* in = std::fopen(QFile::encodeName(e.fileName).constData(), "rb");
        ok = in && copyStream(in, long(e.fileOffset), e.wave_length, out, buf);
        if (in)
            std::fclose(in);
    }
    if (!ok) {
        std::fclose(out);
        QFile::remove(aside);
        return false;
    }
    return finishAside(out, aside, to);
}

// One file into a file aside that then replaces `to`.
bool copyFile(const QString& from, const QString& to)
{
    const QString aside = asideOf(to);
    std::FILE* in = std::fopen(QFile::encodeName(from).constData(), "rb");
    std::FILE* out = std::fopen(QFile::encodeName(aside).constData(), "wb");
    std::vector<char> buf(size_t(percussionpadfile::COPY_BLOCK_SIZE));
    const bool ok = in && out && copyStream(in, 0, -1, out, buf);
    if (in)
        std::fclose(in);
    if (!ok) {
        if (out)
            std::fclose(out);
        QFile::remove(aside);
        return false;
    }
    return finishAside(out, aside, to);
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
    double mib = 1024;
    int sounds = KitModel::WAVE_MAX_COUNT;
    int rounds = 5;
    QString base = QDir::tempPath();
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--mib")
            mib = args[i + 1].toDouble();
        else if (args[i] == "--sounds")
            sounds = args[i + 1].toInt();
        else if (args[i] == "--rounds")
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--dir")
            base = args[i + 1];
    }
    sounds = std::clamp(sounds, 0, KitModel::WAVE_MAX_COUNT);
    const int count = sounds + CLICKS;
    const quint32 length = quint32(mib * 1024 * 1024 / count) & ~3u;

    QTemporaryDir tmp(base + "/zqe-bench-XXXXXX");
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString dir = tmp.path();
    std::printf("BIN of %d sounds + %d metronome sounds, %u bytes each: %.1f MiB of sample data\n",
                sounds, CLICKS, length, double(length) * count / (1024.0 * 1024.0));
    std::printf("folder: %s\n", qPrintable(dir));

    QElapsedTimer t;
    t.start();
    if (!writeSources(dir, count, length)) {
        std::fprintf(stderr, "cannot write the source files\n");
        return 1;
    }
    std::printf("  source files written         %9.2f s\n", t.nsecsElapsed() / 1e9);

    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    buildImage(*codec, *image, dir, count, length);

    // Layout on the full table.
    double layoutMs = 1e9;
    for (int r = 0; r < 10; ++r) {
        t.restart();
        if (!codec->calculateChunkSize()) {
            std::fprintf(stderr, "the layout does not fit 32-bit addresses\n");
            return 1;
        }
        layoutMs = std::min(layoutMs, t.nsecsElapsed() / 1e6);
    }

    // The real save of the BIN against plain buffered copies of the same
    // bytes: the sample data of the source files concatenated, and the
    // finished BIN copied as one file. Every step writes aside, flushes,
    // syncs to the disk and renames over an existing file of the same size,
    // as a save over an earlier one does. Each timed step starts with no
    // dirty pages waiting (sync, untimed) and the order rotates, so that no
    // step pays for another's writeback.
    const QString binPath = dir + "/out.bin";
    const QString concatPath = dir + "/concat.bin";
    const QString copyPath = dir + "/copy.bin";
    std::vector<double> binT, concatT, copyT;
    auto timed = [&](std::vector<double>& into, const std::function<bool()>& run) {
        ::sync();
        t.restart();
        const bool ok = run();
        into.push_back(t.nsecsElapsed() / 1e9);
        return ok;
    };
    auto stepBin = [&]() { return timed(binT, [&] { return saveBin(*codec, binPath); }); };
    auto stepConcat = [&]() { return timed(concatT, [&] { return concatenateSources(*image, count, concatPath); }); };
    auto stepCopy = [&]() { return timed(copyT, [&] { return copyFile(binPath, copyPath); }); };
    // The files each step replaces.
    if (!stepBin() || !stepConcat() || !stepCopy()) {
        std::fprintf(stderr, "writing the BIN or a copy failed\n");
        return 1;
    }
    binT.clear();
    concatT.clear();
    copyT.clear();
    for (int r = 0; r < rounds; ++r) {
        bool ok;
        switch (r % 3) {
        case 0:
            ok = stepBin() && stepConcat() && stepCopy();
            break;
        case 1:
            ok = stepConcat() && stepCopy() && stepBin();
            break;
        default:
            ok = stepCopy() && stepBin() && stepConcat();
            break;
        }
        if (!ok) {
            std::fprintf(stderr, "writing the BIN or a copy failed\n");
            return 1;
        }
    }
    const qint64 binSize = QFileInfo(binPath).size();
    const double binMiB = binSize / (1024.0 * 1024.0);
    std::printf("  BIN size                     %9.1f MiB\n", binMiB);
    std::printf("  %d rounds, best and median:\n", rounds);
    std::printf("  each step: written aside, flushed, synced, renamed over an existing file\n");
    std::printf("  BIN save (file writer)       %9.2f s  %6.2f s  %6.0f MiB/s\n", best(binT), median(binT),
                binMiB / best(binT));
    std::printf("  copy of the sources (stdio)  %9.2f s  %6.2f s  %6.0f MiB/s\n", best(concatT), median(concatT),
                binMiB / best(concatT));
    std::printf("  copy of the BIN file (stdio) %9.2f s  %6.2f s  %6.0f MiB/s\n", best(copyT), median(copyT),
                binMiB / best(copyT));
    std::printf("  ratio BIN / sources copy     %9.2f  %6.2f     (goal <= 1.25)\n", best(binT) / best(concatT),
                median(binT) / median(concatT));
    std::printf("  ratio BIN / BIN file copy    %9.2f  %6.2f\n", best(binT) / best(copyT),
                median(binT) / median(copyT));

    // Read back what the import reads before it lists the sounds.
    QFile file(binPath);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    double readMs = 1e9;
    qint64 delivered = 0;
    int readCount = 0;
    for (int r = 0; r < 5; ++r) {
        auto reader = std::make_unique<percussionpadfile>();
        auto target = std::make_unique<KitModel::KitImage>();
        CountingDevice dev(&file);
        dev.open(QIODevice::ReadOnly);
        t.restart();
        const FileKindScope kind(FileKind::Bin);
        reader->initFileChunk();
        target->attach(*reader, false);
        const bool ok = reader->judgeFileType(&dev) == 257 && reader->readIndex(&dev, 0)
                        && reader->getChunkIndex(&dev) && reader->readGlobalChunk(&dev)
                        && reader->readSkitChunk(&dev) && reader->readSounChunk(&dev);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!ok) {
            std::fprintf(stderr, "reading the BIN back failed\n");
            return 1;
        }
        readMs = std::min(readMs, ms);
        delivered = dev.bytesDelivered();
        readCount = reader->soundChunk.soundCount;
        // The data of the last sound sits where its table entry says.
        const P_SOUND_INDEX& last = reader->sound[count - 1];
        QFile src(image->sound0[count - 1].fileName);
        if (r == 0 && src.open(QIODevice::ReadOnly) && src.seek(HEADER) && file.seek(last.wave_start)) {
            const qint64 n = std::min<qint64>(last.wave_length, 4096);
            if (src.read(n) != file.read(n)) {
                std::fprintf(stderr, "sample data of the last sound differs\n");
                return 1;
            }
        }
    }
    std::printf("  read index/global/kits/table %9.2f ms, %d entries, %lld bytes read (goal < 50 ms)\n", readMs,
                readCount, static_cast<long long>(delivered));
    std::printf("  calculateChunkSize (full)    %9.3f ms\n", layoutMs);
    std::printf("  peak memory (ru_maxrss)      %9.1f MiB\n", peakMiB());
    file.close();
    return 0;
}
