/*
 * Builds a module's disk tree by writing the bytes directly, and wraps a FAT image mounted through
 * FUSE. write() first gathers every folder and file into Entry lists, with contents from wavBytes,
 * prmBytes, kitFileBytes and globalIniBytes. It then shuffles them with a seeded generator if
 * asked, orders folders by depth, and creates all folders before any file. wavPath and prmPath
 * rebuild the same paths from soundFolder and soundFile, so they match what write() made for the
 * same Options. FatVolume runs mkfs.vfat, fusefat and fusermount through run() and keeps track of
 * whether it has a mount to undo.
 */
#include "modulefixture.h"

#include "filekindscope.h"
#include "kitbuilder.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <random>

namespace ModuleFixture {

namespace {

// Stores v little-endian at byte offset at; the caller must have sized b so the field fits, as
// wavBytes and prmBytes do by allocating first.
void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian<quint16>(v, reinterpret_cast<uchar*>(b.data()) + at);
}

void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar*>(b.data()) + at);
}

// Pads to three digits with zeros, so 7 gives "007"; values of 1000 or more keep all their digits.
QString three(int v)
{
    return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
}

// Folder and file of sound n, written independently of the editor's rule.
QString soundFolder(int n)
{
    // Sounds go a hundred to a folder, counted from 1: 1 and 99 give "001", 100 and 199 give
    // "002", and 200 gives "003".
    return three(n / 100 + 1);
}

QString soundFile(int n)
{
    // A multiple of 100 becomes file "100", not "000". So 100 gives 002/100, 101 gives 002/001,
    // and 42 gives 001/042.
    return three(n % 100 == 0 ? 100 : n % 100);
}

struct Entry {
    QString path;     // relative to the disk root
    bool folder = false;
    QByteArray bytes;
};

// Counts separators, so "RM415" is 0 and "RM415/WAV_DATA/001" is 2; it is used only to order
// folders.
int depth(const QString& relative)
{
    return relative.count(QLatin1Char('/'));
}

// Runs a program with a time limit; its error output goes into *error.
bool run(const QString& program, const QStringList& args, QString* error, int msecs = 20000)
{
    QProcess p;
    // The channels are merged so that readAll() below holds both normal and error output for the
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(msecs)) {
        *error = program + QStringLiteral(": ") + p.errorString();
        return false;
    }
    if (!p.waitForFinished(msecs)) {
        // A process that passes the limit is killed and given a second to end before the failure
        // is reported.
        p.kill();
        p.waitForFinished(1000);
        *error = program + QStringLiteral(": no answer within the time limit");
        return false;
    }
    // A crash counts as a failure, just as a non-zero exit code does.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
        return false;
    }
    return true;
}

QString findTool(const QString& name)
{
    QString at = QStandardPaths::findExecutable(name);
    // Tools installed outside PATH are looked for in the sbin folders; an empty result means the
    // tool was not found.
    if (at.isEmpty())
        at = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return at;
}

} // namespace

QVector<int> Options::allKits()
{
    QVector<int> k;
    for (int i = 1; i <= 100; ++i)
        k << i;
    return k;
}

QString kitName(int kitNumber)
{
    return QStringLiteral("K") + three(kitNumber);
}

QString soundName(int soundNumber)
{
    return QStringLiteral("Sound%1").arg(soundNumber, 4, 10, QLatin1Char('0'));
}

QByteArray wavBytes(int frames, int seed)
{
    // Each frame is four bytes (two 16-bit channels). For example, 3 frames give 12 data bytes and
    // a 56-byte file whose RIFF size at offset 4 is 48, the file size less 8.
    const quint32 data = quint32(frames) * 4;
    QByteArray b(44 + int(data), '\0');
    std::memcpy(b.data(), "RIFF", 4);
    put32(b, 4, data + 36);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    put32(b, 16, 16);
    put16(b, 20, 1);
    put16(b, 22, 2);
    put32(b, 24, 48000);
    // Byte rate 48,000 × 4 and block align 4 follow from the 2 channels of 16 bits.
    put32(b, 28, 192000);
    put16(b, 32, 4);
    put16(b, 34, 16);
    std::memcpy(b.data() + 36, "data", 4);
    put32(b, 40, data);
    // The samples are a byte pattern shifted by seed, so the same seed always gives the same
    // bytes.
    for (quint32 i = 0; i < data; ++i)
        b[44 + int(i)] = char((i * 7 + quint32(seed) * 13) & 0xFF);
    return b;
}

QByteArray prmBytes(quint16 soundNumber, const QByteArray& name, quint32 wavSize, quint8 lock)
{
    QByteArray b(64, '\0');
    put16(b, 0, soundNumber);
    // Up to 20 bytes of the name are copied; the rest stays zero because the buffer starts zeroed.
    std::memcpy(b.data() + 2, name.constData(), size_t(qMin(name.size(), 20)));
    // The 44-byte header is 11 four-byte units, so a 56-byte .wav gives 14 - 11 = 3, its frame
    // count. The same value is stored at two offsets.
    const quint32 frames = wavSize / 4 - 11;
    put32(b, 26, frames);
    put32(b, 34, frames);
    put32(b, 38, wavSize);
    b[42] = char(lock);
    return b;
}

QByteArray kitFileBytes(int kitNumber)
{
    KitModel::soundKit kit;
    // Kit numbers are 1-based here while kit_no is 0-based, so kit 7 is stored as 6.
    kit.kit_no = quint8(kitNumber - 1);
    kit.kit_volume = 100;
    kit.kit_tempo = 120;
    kit.kit_name = kitName(kitNumber);
    // The callback handed to moduleKitRecord answers 0 for any string.
    return KitModel::moduleKitRecord(kit, kitNumber, [](const QString&) { return quint32(0); });
}

QByteArray globalIniBytes()
{
    // FileKind::GlobalIni stays in effect for the lifetime of kind, which covers the codec's work
    // below.
    const FileKindScope kind(FileKind::GlobalIni);
    percussionpadfile codec;
    codec.initFileChunk();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    codec.writeGlobalChunk(&buffer);
    return buffer.data();
}

bool write(const QString& diskRoot, const Options& o, QString* error)
{
    if (!QFileInfo(diskRoot).isDir()) {
        *error = QStringLiteral("no disk root ") + diskRoot;
        return false;
    }
    const QString mod = o.moduleDir;
    const QString kit = mod + QLatin1Char('/') + o.kitDir;
    const QString sys = mod + QLatin1Char('/') + o.sysDir;
    const QString data = mod + QLatin1Char('/') + o.dataDir;
    const QString prm = mod + QLatin1Char('/') + o.prmDir;

    // Everything is gathered before the disk is touched, so the shuffle and sort can reorder the
    // whole set.
    QVector<Entry> folders{{mod, true, {}}, {kit, true, {}}, {sys, true, {}}, {data, true, {}}, {prm, true, {}}};
    QVector<Entry> files;
    for (int k : o.kits)
        files.append({kit + QStringLiteral("/k") + three(k) + QStringLiteral(".ini"), false, kitFileBytes(k)});
    if (o.globalIni)
        files.append({sys + QStringLiteral("/global.ini"), false, globalIniBytes()});
    if (!o.clickDir.isEmpty()) {
        const QString click = sys + QLatin1Char('/') + o.clickDir;
        folders.append({click, true, {}});
        // Click sounds are seeded 10001, 10002 and so on, which keeps them apart from sounds
        // numbered below 10000.
        for (int i = 1; i <= o.clickSounds; ++i)
            files.append({click + QStringLiteral("/click%1.wav").arg(i), false, wavBytes(o.framesPerSound, 10000 + i)});
    }
    QVector<int> made;
    // Each sound's data and parameter subfolders are listed once, on the first sound that falls in
    // them; p is the same number that soundFolder formats.
    for (int n : o.sounds) {
        const int p = n / 100 + 1;
        if (!made.contains(p)) {
            made << p;
            folders.append({data + QLatin1Char('/') + three(p), true, {}});
            folders.append({prm + QLatin1Char('/') + three(p), true, {}});
        }
        const QByteArray wav = wavBytes(o.framesPerSound, n);
        const QString rel = QLatin1Char('/') + soundFolder(n) + QLatin1Char('/') + soundFile(n);
        files.append({data + rel + QStringLiteral(".wav"), false, wav});
        // The .prm records the size of the .wav just made, so the pair stays consistent.
        files.append({prm + rel + QStringLiteral(".prm"), false,
                      prmBytes(quint16(n), soundName(n).toLatin1(), quint32(wav.size()))});
    }

    // Folders before what they hold; within that, in random order if asked.
    std::mt19937 rng(o.seed);
    if (o.shuffle) {
        // Both lists draw from one generator in a fixed order, so a given seed always gives the
        // same layout.
        std::shuffle(folders.begin(), folders.end(), rng);
        std::shuffle(files.begin(), files.end(), rng);
    }
    // The stable sort keeps the shuffled order among folders of equal depth. Making parents first
    // keeps mkpath from creating a parent early, as a side effect of a child, in an order the
    // shuffle did not pick.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const Entry& a, const Entry& b) { return depth(a.path) < depth(b.path); });

    QDir root(diskRoot);
    for (const Entry& f : folders) {
        if (!root.mkpath(f.path)) {
            *error = QStringLiteral("cannot make ") + root.filePath(f.path);
            return false;
        }
    }
    for (const Entry& f : files) {
        QFile out(root.filePath(f.path));
        // A short write or a failed flush counts as a failure, so a full volume is reported here
        // and not lost at close.
        if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size() || !out.flush()) {
            *error = QStringLiteral("cannot write ") + out.fileName() + QStringLiteral(": ") + out.errorString();
            return false;
        }
        out.close();
    }
    return true;
}

QString wavPath(const QString& diskRoot, const Options& o, int n)
{
    // Must build the same path as write(). For example, sound 101 with the default Options gives
    // RM415/WAV_DATA/002/001.wav.
    return QDir(diskRoot).filePath(o.moduleDir + QLatin1Char('/') + o.dataDir + QLatin1Char('/') + soundFolder(n)
                                   + QLatin1Char('/') + soundFile(n) + QStringLiteral(".wav"));
}

QString prmPath(const QString& diskRoot, const Options& o, int n)
{
    return QDir(diskRoot).filePath(o.moduleDir + QLatin1Char('/') + o.prmDir + QLatin1Char('/') + soundFolder(n)
                                   + QLatin1Char('/') + soundFile(n) + QStringLiteral(".prm"));
}

// --- FAT volume ------------------------------------------------------------------

FatVolume::~FatVolume()
{
    unmount();
}

bool FatVolume::available(QString* why)
{
    // Every tool must be found; the first missing one is named in *why.
    for (const char* tool : {"mkfs.vfat", "fusefat", "fusermount"}) {
        if (findTool(QLatin1String(tool)).isEmpty()) {
            *why = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return false;
        }
    }
    QFile fuse(QStringLiteral("/dev/fuse"));
    // Opening the device read-write checks that this process can actually use FUSE, not only that
    // the device exists.
    if (!fuse.open(QIODevice::ReadWrite)) {
        *why = QStringLiteral("/dev/fuse cannot be opened: ") + fuse.errorString();
        return false;
    }
    return true;
}

bool FatVolume::create(const QString& imagePath, const QString& mountPoint, int sizeMiB, const QString& label,
                       QString* error)
{
    // Any earlier mount of this object is undone first. If that unmount fails, the new image is
    // still made.
    unmount();
    QFile image(imagePath);
    // The size is sizeMiB shifted left by 20, so 64 gives 67,108,864 bytes.
    if (!image.open(QIODevice::WriteOnly | QIODevice::Truncate) || !image.resize(qint64(sizeMiB) << 20)) {
        *error = QStringLiteral("cannot make the image ") + imagePath;
        return false;
    }
    image.close();
    // fusefat lists a volume label as a file of the root, which the kernel's
    // own FAT driver does not; a label is only written when asked for.
    QStringList args;
    if (!label.isEmpty())
        args << QStringLiteral("-n") << label;
    args << imagePath;
    if (!run(findTool(QStringLiteral("mkfs.vfat")), args, error))
        return false;
    if (!QDir().mkpath(mountPoint)) {
        *error = QStringLiteral("cannot make the mount point ") + mountPoint;
        return false;
    }
    if (!run(findTool(QStringLiteral("fusefat")), {QStringLiteral("-o"), QStringLiteral("rw+"), imagePath, mountPoint},
             error))
        return false;
    // The mount point and flag are set only after fusefat succeeds, so a failed create leaves the
    // object unmounted.
    m_mountPoint = mountPoint;
    m_mounted = true;
    return true;
}

bool FatVolume::unmount()
{
    // Unmounting with nothing mounted succeeds, which makes repeated calls and the destructor's
    // call harmless.
    if (!m_mounted)
        return true;
    QString error;
    if (!run(findTool(QStringLiteral("fusermount")), {QStringLiteral("-u"), m_mountPoint}, &error)) {
        // After a failure the object stays marked mounted, so a later call, including the
        // destructor's, tries again.
        qWarning("%s", qPrintable(error));
        return false;
    }
    m_mounted = false;
    return true;
}

} // namespace ModuleFixture
