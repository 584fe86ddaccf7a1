#pragma once
// Module disks for tests: writes the folder tree of a connected module
// (RM415 with KIT, SYS, WAV_DATA, WAV_PRM) into a folder, byte by byte and
// independently of the editor's own writers, and, where FUSE works, a real
// FAT volume to hold it.
//
//   QTemporaryDir disk;
//   ModuleFixture::Options o;
//   o.sounds = {1, 2, 100, 101};
//   o.shuffle = true;
//   QString error;
//   QVERIFY2(ModuleFixture::write(disk.path(), o, &error), qPrintable(error));
//
// A FAT volume lists a folder's entries in the order they were created, as
// the module's own disk does; with `shuffle` the fixture creates the entries
// of every folder in a random (seeded) order, so code that relies on name
// order fails on it. Other file systems list in an order of their own.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace ModuleFixture {

struct Options {
    // Spellings of the module's folders (case variants for tests).
    QString moduleDir = QStringLiteral("RM415");
    QString kitDir = QStringLiteral("KIT");
    QString sysDir = QStringLiteral("SYS");
    QString dataDir = QStringLiteral("WAV_DATA");
    QString prmDir = QStringLiteral("WAV_PRM");
    QString clickDir = QStringLiteral("CLICK");  // empty: no CLICK folder

    // Kit files k001.ini .. k100.ini written for these kit numbers.
    QVector<int> kits = allKits();
    // Sounds written as NNN/NNN.wav with their NNN/NNN.prm.
    QVector<int> sounds;
    // Sample frames of each sound (4 bytes a frame).
    int framesPerSound = 3;
    // Files in SYS/CLICK ("click1.wav" ...).
    int clickSounds = 5;
    bool globalIni = true;

    // Random creation order of every folder's entries.
    bool shuffle = false;
    quint32 seed = 1;

    static QVector<int> allKits();
};

// The name a fixture gives kit k ("K007") and sound n ("Sound0042").
QString kitName(int kitNumber);
QString soundName(int soundNumber);

// A stored sound: the canonical 44-byte header (PCM, 2 channels, 48,000 Hz,
// 16 bits) and `frames` frames of samples derived from `seed`.
QByteArray wavBytes(int frames, int seed);
// The 64-byte parameter record of sound n for a .wav of wavSize bytes.
QByteArray prmBytes(quint16 soundNumber, const QByteArray& name, quint32 wavSize, quint8 lock = 1);
// A module kit file of kit k: one packed kit record (KIT_RECORD_SIZE bytes)
// named kitName(k), without sounds.
QByteArray kitFileBytes(int kitNumber);
// SYS/global.ini: the global chunk with the codec's defaults.
QByteArray globalIniBytes();

// Writes the module into diskRoot (which must exist). Returns false with a
// reason when a folder or file could not be made.
bool write(const QString& diskRoot, const Options& options, QString* error);

// Paths of sound n below a disk written with `options`.
QString wavPath(const QString& diskRoot, const Options& options, int soundNumber);
QString prmPath(const QString& diskRoot, const Options& options, int soundNumber);

// A FAT volume in an image file, mounted through FUSE (mkfs.vfat from
// dosfstools, fusefat). Unmounted when the object goes.
class FatVolume
{
public:
    FatVolume() = default;
    ~FatVolume();
    FatVolume(const FatVolume&) = delete;
    FatVolume& operator=(const FatVolume&) = delete;

    // Whether the tools and /dev/fuse are there; why not in *why.
    static bool available(QString* why);

    // Makes an image of sizeMiB, with a volume label unless `label` is empty,
    // and mounts it read-write on mountPoint (created when missing). fusefat
    // shows a label as a file of the root, so a module disk has none.
    bool create(const QString& imagePath, const QString& mountPoint, int sizeMiB, const QString& label,
                QString* error);
    bool unmount();
    QString mountPoint() const { return m_mountPoint; }
    bool isMounted() const { return m_mounted; }

private:
    QString m_mountPoint;
    bool m_mounted = false;
};

} // namespace ModuleFixture
