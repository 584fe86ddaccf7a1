// The save road without its dialogs: gathering the sounds of a BIN and of a
// kit INI (audio files through a small fake converter, sounds inside an
// opened BIN read where they lie), the checks before anything is written,
// and the write that replaces a file only by a complete new one. The full
// file system and the killed saver run as child processes of this test
// (started with --child-save).

#include "filekindscope.h"
#include "kitdefaults.h"
#include "kitfileregistry.h"
#include "kitfilesave.h"
#include "saverules.h"
#include "tests/model/fixtures.h"
#include "tests/support/fullvolume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using Fixtures::fileBytes;
using Fixtures::getU16;
using Fixtures::getU32;
using Fixtures::writeFile;
using KitFileSave::Failure;
using KitModel::READ_RVKD_FILE;
using KitModel::SOUND_INDEX;
using KitModel::SOUND_LIST_INFO;

namespace {

constexpr int CHILD_TIMEOUT_MS = 60000;
constexpr int HEADER = 44;  // what the fake converter puts before the source bytes

// The stored form the fake converter makes of a source file: a 44-byte
// header and the source bytes.
QByteArray converted(const QByteArray& source)
{
    return QByteArray("RIFF") + QByteArray(HEADER - 4, '\0') + source;
}

// A folder with the files of one save: a loaded BIN (five metronome sounds
// and three sounds of `length` bytes), two audio files and three metronome
// audio files.
struct Scenario {
    QString folder;
    QString loadedBin;
    QByteArray loadedBytes;
    QVector<READ_RVKD_FILE> opened;
    QVector<SOUND_LIST_INFO> rows;
    int conversions = 0;
    quint32 claimedExtra = 0;  // the fake converter reports this much more than it wrote

    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    QString gatherFolder() const { return path("gather"); }

    bool make(const QString& dir, quint32 length = 100)
    {
        folder = dir;
        QDir().mkpath(gatherFolder());
        loadedBin = path("loaded.bin");
        loadedBytes = Fixtures::binFile(Fixtures::binSounds(3, length));
        if (!writeFile(loadedBin, loadedBytes))
            return false;
        for (const char* name : {"kick.mp3", "snare.flac", "click1.wav", "click2.wav", "click3.wav"}) {
            if (!writeFile(path(name), QByteArray("audio of ") + name))
                return false;
        }
        return open();
    }

    bool open()
    {
        opened.clear();
        opened.resize(1);
        READ_RVKD_FILE& r = opened[0];
        auto image = std::make_unique<KitModel::KitImage>();
        if (!Fixtures::readAs(Fixtures::Kind::Bin, loadedBytes, r.info, *image).accepted)
            return false;
        r.file = loadedBin;
        r.flag = 0;
        r.waveCount = r.info.soundChunk.soundCount;
        r.fileTotalLength = quint64(loadedBytes.size());
        return KitFileRegistry::prepareRecord(r);
    }

    // The right-hand list: two audio files and a sound of the loaded BIN.
    void fill(KitDocumentData& doc)
    {
        doc = KitDocumentData();
        for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
            doc.kitAttrList.append(KitDefaults::kit(k));
            doc.kitIndexList.append(1);
        }
        rows.clear();
        rows.append({QStringLiteral("Kick"), path("kick.mp3")});
        rows.append({QStringLiteral("Snare"), path("snare.flac")});
        rows.append({QStringLiteral("Hat"), loadedBin + QStringLiteral(":U00001")});
        for (int r = 0; r < rows.size(); ++r) {
            SOUND_INDEX s;
            KitModel::str2CharArray(rows[r].name, s.wave_name, 16);
            s.file = rows[r].file;
            s.wave_No = quint16(r + 1);
            s.wave_lock = r == 2 ? 0 : 1;
            doc.waveLoadKitAttrList.append(s);
        }
        KitModel::soundKit& k0 = doc.kitAttrList[0];
        k0.kit_name = QStringLiteral("First");
        k0.kpadChunk[0].soundFile0 = rows[1].file;
        k0.kpadChunk[0].soundName0 = rows[1].name;
        k0.kpadChunk[0].soundFile1 = rows[0].file;
        k0.kpadChunk[0].soundName1 = rows[0].name;
        k0.kpadChunk[0].aWaveNo = 77;  // stale: the save gives the row
        k0.pedalChunk.hh_wave1_file = rows[2].file;
        k0.pedalChunk.hh_wave1_name = rows[2].name;
        KitModel::soundKit& k1 = doc.kitAttrList[1];
        k1.kpadChunk[17].soundFile0 = rows[2].file;
        k1.kpadChunk[17].soundName0 = rows[2].name;

        // Metronome: three audio files, two sounds of the loaded BIN.
        const QStringList clicks{path("click1.wav"), path("click2.wav"), path("click3.wav"),
                                 loadedBin + QStringLiteral(":U10003"), loadedBin + QStringLiteral(":U10004")};
        for (int q = 0; q < clicks.size(); ++q)
            doc.clickList.append({QStringLiteral("Click%1").arg(q + 1), clicks[q]});
        doc.clickFlag = true;
    }

    KitFileSave::Sources sources()
    {
        KitFileSave::Sources s;
        s.rows = rows;
        s.openedFiles = &opened;
        s.gatherFolder = gatherFolder();
        s.convert = [this](const QString& source, const QString& target) -> quint32 {
            ++conversions;
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly))
                return 0;
            const QByteArray out = converted(in.readAll());
            if (!writeFile(target, out))
                return 0;
            return quint32(out.size()) + claimedExtra;
        };
        return s;
    }
};

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

KitSave::SavePage versionPage()
{
    KitSave::SavePage page;
    page.versionText = QStringLiteral("1.01");  // the version the import reads
    return page;
}

// The child of the full-disk and the kill tests: saves the scenario's BIN
// over `target`, with a file-size limit when one is given, printing a line
// at each step. Exit code: the failure kind (0 = saved).
int childSave(int argc, char** argv)
{
    if (argc < 6)
        return 100;
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    const int generation = std::atoi(argv[4]);
    const long long limit = std::atoll(argv[5]);
    Scenario sc;
    sc.folder = folder;
    sc.loadedBin = sc.path("loaded.bin");
    sc.loadedBytes = fileBytes(sc.loadedBin);
    if (!sc.open())
        return 101;
    KitDocumentData doc;
    sc.fill(doc);
    doc.kitAttrList[0].kit_name = QStringLiteral("Gen%1").arg(generation);
    KitFileSave::Sources src = sc.sources();
    src.progress = [](int value) {
        std::printf("p%d\n", value);
        std::fflush(stdout);
    };
#ifdef Q_OS_UNIX
    if (limit > 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl;
        rl.rlim_cur = rl.rlim_max = rlim_t(limit);
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 102;
    }
#endif
    Failure f = KitFileSave::gatherBin(doc, src);
    if (f.ok()) {
        std::printf("w\n");
        std::fflush(stdout);
        f = KitFileSave::writeBin(doc, versionPage(), target);
    }
    std::printf("%s\n", f.ok() ? "saved" : qPrintable(KitFileSave::message(f).text));
    std::fflush(stdout);
    return int(f.kind);
}

} // namespace

class TestKitFileSave : public QObject
{
    Q_OBJECT

    QString program;
    QProcess* startChild(const QString& folder, const QString& target, int generation, qint64 limit);

private slots:
    void initTestCase() { program = QCoreApplication::applicationFilePath(); }

    void binRoundTrip();
    void binOverExistingFile();
    void binThroughAChainOfLinks();
    void layerWithoutListedSoundRefuses();
    void metronomeEntriesCompareWholePaths();
    void changedKitFileRefuses();
    void binSizeLimit();
    void kitIniGathersInOrderOfFirstUse();
    void planNamesTheConversionsInOrder();
    void kitIniSizeOfWhatIsWritten_data();
    void kitIniSizeOfWhatIsWritten();
    void globalIni();
    void fullFileSystemKeepsTheOldFile();
    void fullVolumeKeepsTheOldFile_data();
    void fullVolumeKeepsTheOldFile();
    void openFailuresSayWhy();
    void linkLoopSaysWhy();
    void killedSaverKeepsAFileIntact();
    void stoppedWriteKeepsTheOldFile_data();
    void stoppedWriteKeepsTheOldFile();
};

void TestKitFileSave::binRoundTrip()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);

    const Failure g = KitFileSave::gatherBin(doc, sc.sources());
    QVERIFY2(g.ok(), qPrintable(KitFileSave::message(g).text));
    QCOMPARE(sc.conversions, 5);  // three metronome files and two audio files
    QCOMPARE(doc.clickSetList.size(), 5);
    QCOMPARE(doc.waveAttrList.size(), 3);
    QCOMPARE(doc.waveAttrList[2].file, sc.rows[2].file);  // the list's text stays the sound's name

    const QString out = sc.path("All.bin");
    KitSave::DocumentChanges changes;
    const Failure w = KitFileSave::writeBin(doc, versionPage(), out, QString(), &changes);
    QVERIFY2(w.ok(), qPrintable(w.detail));
    QCOMPARE(entries(sc.folder), QStringList({"All.bin", "click1.wav", "click2.wav", "click3.wav", "kick.mp3",
                                              "loaded.bin", "snare.flac"}));

    // Sizes: the fixed part and the data of every sound.
    QVector<QByteArray> data;
    for (const char* name : {"click1.wav", "click2.wav", "click3.wav"})
        data << converted(QByteArray("audio of ") + name);
    data << Fixtures::sampleData(3, 100) << Fixtures::sampleData(4, 100);  // metronome 4 and 5 of the loaded BIN
    data << converted("audio of kick.mp3") << converted("audio of snare.flac") << Fixtures::sampleData(6, 100);
    quint64 expected = KitSave::binFixedSize(8);
    for (const QByteArray& d : qAsConst(data))
        expected += quint64(d.size());
    const QByteArray bin = fileBytes(out);
    QCOMPARE(quint64(bin.size()), expected);

    // Read back as the import reads it.
    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    const Fixtures::ReadResult rr = Fixtures::readAs(Fixtures::Kind::Bin, bin, *codec, *image);
    QVERIFY2(rr.accepted, qPrintable(rr.failedStep));
    QCOMPARE(int(codec->soundChunk.soundCount), 8);
    const quint16 numbers[8] = {10000, 10001, 10002, 10003, 10004, 0, 1, 2};
    for (int i = 0; i < 8; ++i) {
        const P_SOUND_INDEX& e = codec->sound[i];
        QCOMPARE(e.wave_No, numbers[i]);
        QCOMPARE(e.wave_length, quint32(data[i].size()));
        QCOMPARE(bin.mid(int(e.wave_start), data[i].size()), data[i]);
    }
    QCOMPARE(KitModel::charArray2String(codec->sound[7].wave_name, 16), QString("Hat"));
    QCOMPARE(int(codec->sound[7].wave_lock), 0);  // the lock of the listed sound
    QCOMPARE(int(codec->sound[5].wave_lock), 1);

    // Kits: the layers take the rows of their sounds.
    QCOMPARE(int(image->pad0[0][0].aWaveNo), 1);
    QCOMPARE(int(image->pad0[0][0].bWaveNo), 0);
    QCOMPARE(image->pad0[0][0].aWaveStart, codec->sound[6].wave_start);
    QCOMPARE(int(image->pedal0[0].hh_wave1_no), 2);
    QCOMPARE(int(image->pad0[1][17].aWaveNo), 2);
    QCOMPARE(int(image->pad0[0][1].aWaveNo), 0xFFFF);
    QCOMPARE(KitModel::charArray2String(image->base0[0].kit_name, 13), QString("First"));

    // Node lists: WAV1 in table order, WAV2 in order of use by the kits.
    const quint32 wav1 = getU32(bin, 24 + 8 * 3 + 4);
    const quint32 wav2 = getU32(bin, 24 + 8 * 4 + 4);
    QCOMPARE(bin.mid(int(wav1), 4), QByteArray("WAV1"));
    QCOMPARE(getU32(bin, int(wav1) + 4), quint32(8 + 4 * 5));
    const quint16 wav1Nodes[] = {0xFEFE, 0, 0, 1, 1, 2, 2, 3, 3, 0xFEFC};
    const quint16 wav2Nodes[] = {0xFEFE, 1, 1, 0, 0, 2, 2, 3, 3, 0xFEFC};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(getU16(bin, int(wav1) + 8 + 2 * i), wav1Nodes[i]);
        QCOMPARE(getU16(bin, int(wav2) + 8 + 2 * i), wav2Nodes[i]);
    }

    // The document keeps the saved wave numbers once the changes are applied.
    KitSave::applyChanges(doc, changes);
    QCOMPARE(int(doc.kitAttrList[0].kpadChunk[0].aWaveNo), 1);
}

void TestKitFileSave::binOverExistingFile()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    QVERIFY(KitFileSave::gatherBin(doc, sc.sources()).ok());

    const QString target = sc.path("kits.bin");
    QVERIFY(writeFile(target, "old file"));
    QVERIFY(writeFile(sc.path("kits000000000.bin"), "a numbered file of the user"));
    int counter = 0;
    const QString aside = KitSave::numberedName(target, "bin", &counter);
    QCOMPARE(QFileInfo(aside).fileName(), QString("kits000000001.bin"));
    QVERIFY(KitFileSave::writeBin(doc, versionPage(), target, aside).ok());

    QVERIFY(!QFileInfo::exists(aside));
    QCOMPARE(fileBytes(sc.path("kits000000000.bin")), QByteArray("a numbered file of the user"));
    QCOMPARE(fileBytes(target).mid(8, 4), QByteArray("INDE"));
    QCOMPARE(entries(sc.folder).filter(".bin"), QStringList({"kits.bin", "kits000000000.bin", "loaded.bin"}));
}

void TestKitFileSave::binThroughAChainOfLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are a POSIX matter here");
#else
    // top.bin -> links/mid.bin -> ../store/real.bin: the save writes
    // real.bin anew, beside itself, and every link stays as it was.
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    QVERIFY(KitFileSave::gatherBin(doc, sc.sources()).ok());
    const QString plain = sc.path("plain.bin");
    QVERIFY(KitFileSave::writeBin(doc, versionPage(), plain).ok());

    QVERIFY(QDir(sc.folder).mkpath("links") && QDir(sc.folder).mkpath("store"));
    const QString real = sc.path("store/real.bin");
    QVERIFY(writeFile(real, "old file"));
    QCOMPARE(::symlink("links/mid.bin", QFile::encodeName(sc.path("top.bin")).constData()), 0);
    QCOMPARE(::symlink("../store/real.bin", QFile::encodeName(sc.path("links/mid.bin")).constData()), 0);
    const QStringList store = entries(sc.path("store"));
    const QStringList links = QDir(sc.path("links")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Failure f = KitFileSave::writeBin(doc, versionPage(), sc.path("top.bin"));
    QVERIFY2(f.ok(), qPrintable(f.detail));
    QCOMPARE(QFileInfo(sc.path("top.bin")).symLinkTarget(), sc.path("links/mid.bin"));
    QCOMPARE(QFile::symLinkTarget(sc.path("links/mid.bin")), real);
    char text[64] = {};
    QCOMPARE(::readlink(QFile::encodeName(sc.path("top.bin")).constData(), text, sizeof text - 1), ssize_t(13));
    QCOMPARE(QByteArray(text), QByteArray("links/mid.bin"));
    QVERIFY(!QFileInfo(real).isSymLink());
    QCOMPARE(fileBytes(real), fileBytes(plain));
    QCOMPARE(entries(sc.path("store")), store);
    QCOMPARE(QDir(sc.path("links")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), links);
    QVERIFY(entries(sc.folder).filter(".zqe-save-").isEmpty());
#endif
}

void TestKitFileSave::layerWithoutListedSoundRefuses()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    // Kit 7 uses a sound that the right-hand list does not hold.
    doc.kitAttrList[6].pedalChunk.hh_wave3_file = sc.path("gone.wav");
    const Failure f = KitFileSave::gatherBin(doc, sc.sources());
    QCOMPARE(f.kind, Failure::SoundNotListed);
    QCOMPARE(f.number, 7);
    QCOMPARE(f.name, sc.path("gone.wav"));
    QCOMPARE(sc.conversions, 0);  // refused before anything was converted

    // A row beyond 9,999 is not carried either.
    sc.fill(doc);
    QVector<SOUND_LIST_INFO> rows;
    for (int r = 0; r < 10000; ++r)
        rows.append({QStringLiteral("S%1").arg(r), sc.path("kick.mp3")});
    rows.append({QStringLiteral("Late"), sc.path("late.wav")});
    sc.rows = rows;
    doc.kitAttrList[0].kpadChunk[3].soundFile0 = sc.path("late.wav");
    QCOMPARE(KitFileSave::gatherBin(doc, sc.sources()).kind, Failure::SoundNotListed);
}

void TestKitFileSave::metronomeEntriesCompareWholePaths()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    QVERIFY(writeFile(sc.path("click1.wav.orig"), "audio of click1.wav.orig"));
    KitDocumentData doc;
    sc.fill(doc);
    // An entry whose file contains a later one, and two entries of one file.
    doc.clickList[0].file = sc.path("click1.wav.orig");
    doc.clickList[1].file = sc.path("click1.wav");
    doc.clickList[2].file = sc.path("click1.wav");
    QVERIFY(KitFileSave::gatherBin(doc, sc.sources()).ok());
    QCOMPARE(doc.clickSetList.size(), 5);
    const QString out = sc.path("All.bin");
    QVERIFY(KitFileSave::writeBin(doc, versionPage(), out).ok());
    const QByteArray bin = fileBytes(out);
    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    QVERIFY(Fixtures::readAs(Fixtures::Kind::Bin, bin, *codec, *image).accepted);
    for (int q = 0; q < 5; ++q)
        QCOMPARE(int(codec->sound[q].wave_No), 10000 + q);
    const P_SOUND_INDEX& first = codec->sound[0];
    const P_SOUND_INDEX& third = codec->sound[2];
    QCOMPARE(bin.mid(int(first.wave_start), int(first.wave_length)), converted("audio of click1.wav.orig"));
    QCOMPARE(bin.mid(int(third.wave_start), int(third.wave_length)), converted("audio of click1.wav"));

    // Four metronome sounds: the guard refuses.
    doc.clickList.removeLast();
    const Failure f = KitFileSave::gatherBin(doc, sc.sources());
    QCOMPARE(f.kind, Failure::MetronomeCount);
    QCOMPARE(KitFileSave::message(f).text, QString("The number of Click sound must be 5."));
}

void TestKitFileSave::changedKitFileRefuses()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    QVERIFY(writeFile(sc.loadedBin, sc.loadedBytes + "more"));
    Failure f = KitFileSave::gatherBin(doc, sc.sources());
    QCOMPARE(f.kind, Failure::KitFileModified);
    QCOMPARE(KitFileSave::message(f).text,
             "The file has been modified. Export failed.\r\nPlease check path:" + sc.loadedBin);

    // Same size, but the name of the sound's table entry changed on disk.
    QByteArray renamed = sc.loadedBytes;
    const Fixtures::BinLayout layout = Fixtures::binLayout(Fixtures::binSounds(3, 100));
    renamed[int(layout.soun) + 12 + 40 * 6] = 'X';
    QVERIFY(writeFile(sc.loadedBin, renamed));
    f = KitFileSave::gatherBin(doc, sc.sources());
    QCOMPARE(f.kind, Failure::SoundMissing);
    QCOMPARE(KitFileSave::message(f).text, "Hat does not exist.\r\nPlease check path:" + sc.loadedBin);

    // The kit file is no longer open.
    QVERIFY(writeFile(sc.loadedBin, sc.loadedBytes));
    sc.opened.clear();
    f = KitFileSave::gatherBin(doc, sc.sources());
    QCOMPARE(f.kind, Failure::MetronomeNotOpen);
    QCOMPARE(KitFileSave::message(f).text, QString("File error!\r\nError:0011"));
    doc.clickList[3].file = sc.path("click1.wav");
    doc.clickList[4].file = sc.path("click2.wav");
    f = KitFileSave::gatherBin(doc, sc.sources());
    QCOMPARE(f.kind, Failure::KitFileNotOpen);
    QCOMPARE(KitFileSave::message(f).text, QString("There is an error with the sound file path for Kit. 0"));
    QCOMPARE(KitFileSave::kitNumberOfKitFile("/d/KI012.ini"), 12);
    QCOMPARE(KitFileSave::kitNumberOfKitFile("/d/KIT_ALL.bin"), 0);
}

void TestKitFileSave::binSizeLimit()
{
    // 5 metronome sounds and 3 sounds; sizes chosen so that the file is
    // exactly 4 GiB, then one byte more. Nothing is written in either case
    // before the check.
    QTemporaryDir dir;
    KitDocumentData doc;
    const quint64 fixed = KitSave::binFixedSize(8);
    const quint64 rest = KitSave::FILE_SIZE_LIMIT - fixed;
    for (int q = 0; q < 5; ++q)
        doc.clickWaveList.append({QStringLiteral("C"), QStringLiteral("c"), 0, 0, quint32(rest / 8)});
    for (int i = 0; i < 3; ++i)
        doc.waveList.append({QStringLiteral("S"), QStringLiteral("s"), 0, 0, quint32(rest / 8)});
    doc.waveList[2].size += quint32(rest % 8);
    QCOMPARE(KitFileSave::gatheredBinSize(doc), KitSave::FILE_SIZE_LIMIT);
    doc.waveList[2].size += 1;
    const QString out = dir.filePath("big.bin");
    const Failure f = KitFileSave::writeBin(doc, versionPage(), out);
    QCOMPARE(f.kind, Failure::SizeLimit);
    QCOMPARE(KitFileSave::message(f).text, QString("The file size exceeds 4GB, save failed."));
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestKitFileSave::kitIniGathersInOrderOfFirstUse()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    KitModel::soundKit& k = doc.kitAttrList[0];
    k.kpadChunk[1].soundFile0 = sc.rows[1].file;  // Snare again: listed once
    QVERIFY(KitFileSave::gatherKitIni(doc, 0, sc.sources()).ok());
    QCOMPARE(doc.waveAttrList.size(), 3);
    QCOMPARE(doc.waveAttrList[0].file, sc.rows[1].file);
    QCOMPARE(int(doc.waveAttrList[0].wave_No), 1);
    QCOMPARE(doc.waveAttrList[1].file, sc.rows[0].file);
    QCOMPARE(doc.waveAttrList[2].file, sc.rows[2].file);
    QCOMPARE(sc.conversions, 2);

    const QString out = sc.path("First.INI");
    QVERIFY(KitFileSave::writeKitIni(doc, 0, out).ok());
    const QByteArray ini = fileBytes(out);
    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    const Fixtures::ReadResult rr = Fixtures::readAs(Fixtures::Kind::KitIni, ini, *codec, *image);
    QVERIFY2(rr.accepted, qPrintable(rr.failedStep));
    QCOMPARE(int(codec->soundChunk.soundCount), 3);
    QCOMPARE(quint64(ini.size()), KitSave::kitIniFixedSize(3) + quint64(converted("audio of kick.mp3").size())
                                      + quint64(converted("audio of snare.flac").size()) + 100);
    const P_SOUND_INDEX& hat = codec->sound[2];
    QCOMPARE(ini.mid(int(hat.wave_start), int(hat.wave_length)), Fixtures::sampleData(6, 100));

    // A kit file deleted from the disk: named before any other check.
    QFile::remove(sc.loadedBin);
    const Failure f = KitFileSave::gatherKitIni(doc, 0, sc.sources());
    QCOMPARE(f.kind, Failure::KitFileMissing);
    QCOMPARE(KitFileSave::message(f).text, "File error:" + sc.loadedBin);
}

// Before the first conversion, the gathering names every conversion it will
// ask for, in the order it asks (so they can be made ahead, at once).
void TestKitFileSave::planNamesTheConversionsInOrder()
{
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    QVector<Conversion::Job> planned;
    QVector<Conversion::Job> asked;
    KitFileSave::Sources s = sc.sources();
    const KitFileSave::Converter convert = s.convert;
    s.plan = [&](const QVector<Conversion::Job>& jobs) {
        QVERIFY(asked.isEmpty());
        planned += jobs;
    };
    s.convert = [&](const QString& source, const QString& target) {
        asked.append({source, target});
        return convert(source, target);
    };
    auto same = [](const QVector<Conversion::Job>& a, const QVector<Conversion::Job>& b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (a[i].source != b[i].source || a[i].target != b[i].target)
                return false;
        }
        return true;
    };

    QVERIFY(KitFileSave::gatherBin(doc, s).ok());
    QCOMPARE(planned.size(), 5);  // three metronome files and two audio files
    QVERIFY(same(planned, asked));
    QCOMPARE(planned.first().target, QDir(sc.gatherFolder()).filePath("10000"));

    planned.clear();
    asked.clear();
    QVERIFY(KitFileSave::gatherKitIni(doc, 0, s).ok());
    QCOMPARE(planned.size(), 2);
    QVERIFY(same(planned, asked));
    QCOMPARE(planned.first().source, sc.rows[1].file);
}

void TestKitFileSave::kitIniSizeOfWhatIsWritten_data()
{
    QTest::addColumn<qint64>("over");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exactly 4 GiB") << qint64(0) << true;
    QTest::newRow("one byte more") << qint64(1) << false;
}

// The converted size counts, not the size of the source file.
void TestKitFileSave::kitIniSizeOfWhatIsWritten()
{
    QFETCH(qint64, over);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    KitModel::soundKit& k = doc.kitAttrList[2];
    k.kpadChunk[0].soundFile0 = sc.rows[0].file;  // one audio file of 17 bytes
    const quint64 written = quint64(converted("audio of kick.mp3").size());
    sc.claimedExtra = quint32(KitSave::FILE_SIZE_LIMIT - KitSave::kitIniFixedSize(1) - written + quint64(over));
    const Failure f = KitFileSave::gatherKitIni(doc, 2, sc.sources());
    QCOMPARE(f.ok(), accepted);
    if (!accepted)
        QCOMPARE(f.kind, Failure::SizeLimit);
}

void TestKitFileSave::globalIni()
{
    QTemporaryDir dir;
    KitDocumentData doc;
    const QString out = dir.filePath("Global.ini");
    QVERIFY(writeFile(out, "old"));
    QVERIFY(KitFileSave::writeGlobalIni(doc, versionPage(), out).ok());
    const QByteArray bytes = fileBytes(out);
    QCOMPARE(bytes.size(), 843);
    QCOMPARE(bytes.left(4), QByteArray("GLOB"));
    QCOMPARE(getU32(bytes, 4), 843u);
    QCOMPARE(entries(dir.path()), QStringList({"Global.ini"}));

    // A folder that cannot be written: the box names the target.
    const Failure f = KitFileSave::writeGlobalIni(doc, versionPage(), dir.filePath("missing/Global.ini"));
    QCOMPARE(f.kind, Failure::OpenFailed);
    const KitFileSave::Message m = KitFileSave::message(f);
    QVERIFY(m.yesButton);
    // The system's reason is the second line.
    QCOMPARE(m.text, QDir::toNativeSeparators(dir.filePath("missing/Global.ini"))
                         + ":Fail to open file!\r\nNo such file or directory");
}

QProcess* TestKitFileSave::startChild(const QString& folder, const QString& target, int generation, qint64 limit)
{
    auto* p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, {QStringLiteral("--child-save"), folder, target, QString::number(generation),
                       QString::number(limit)});
    return p;
}

void TestKitFileSave::fullFileSystemKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs RLIMIT_FSIZE");
#else
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path(), 200000));  // a loaded BIN of 1.6 MB
    const QString target = sc.path("kits.bin");
    const QByteArray old = QByteArray("the only good copy ") + QByteArray(1000, 'x');
    QVERIFY(writeFile(target, old));
    const QStringList before = entries(sc.folder);

    // The new BIN carries 600 KB of sound data; the limit stops it half-way.
    QProcess* child = startChild(sc.folder, target, 1, 300000);
    QVERIFY(child->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    const int kind = child->exitCode();
    const QString output = QString::fromLocal8Bit(child->readAllStandardOutput());
    QVERIFY2(kind == Failure::SoundDataFailed || kind == Failure::WriteFailed, qPrintable(output));
    QVERIFY2(!output.contains("saved"), qPrintable(output));
    QVERIFY(output.contains("Failed to write sound data!") || output.contains("Failed to write the file"));
    // The system's reason follows the message.
    QVERIFY2(output.contains("File too large"), qPrintable(output));
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(entries(sc.folder), before);  // no partial file left
    delete child;
#endif
}

// Each kind of kit file saved over an older one on a full disk (a small
// tmpfs): a kit INI or the Global INI is all in the write buffer until the
// commit's flush, a BIN fails at a write. The old bytes stay, nothing else is
// left, the message says the system's reason once; with room again the same
// save goes through.
void TestKitFileSave::fullVolumeKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("BIN") << "bin";
    QTest::newRow("kit INI") << "kit";
    QTest::newRow("Global INI") << "global";
}

void TestKitFileSave::fullVolumeKeepsTheOldFile()
{
    QFETCH(QString, kind);
    FullVolume volume(1024 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(volume.why()));
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    const bool bin = kind == QLatin1String("bin");
    if (kind != QLatin1String("global")) {
        const Failure g = bin ? KitFileSave::gatherBin(doc, sc.sources()) : KitFileSave::gatherKitIni(doc, 0, sc.sources());
        QVERIFY2(g.ok(), qPrintable(KitFileSave::message(g).text));
    }
    const QString target = volume.filePath(bin ? "kits.bin" : kind == QLatin1String("kit") ? "KIT001.ini" : "Global.ini");
    const QByteArray old = QByteArray("the only good copy ") + QByteArray(1000, 'x');
    QVERIFY(writeFile(target, old));
    auto save = [&]() {
        if (bin)
            return KitFileSave::writeBin(doc, versionPage(), target);
        if (kind == QLatin1String("kit"))
            return KitFileSave::writeKitIni(doc, 0, target);
        return KitFileSave::writeGlobalIni(doc, versionPage(), target);
    };

    QVERIFY(volume.fill());
    const Failure f = save();
    QVERIFY2(f.kind == Failure::WriteFailed || f.kind == Failure::SoundDataFailed, qPrintable(f.detail));
    const QString text = KitFileSave::message(f).text;
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QVERIFY2(text.endsWith(QStringLiteral("\r\n") + reason), qPrintable(text));
    QCOMPARE(text.count(reason), 1);
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(entries(volume.path()), QStringList{QFileInfo(target).fileName()});

    QVERIFY(volume.release());
    const Failure again = save();
    QVERIFY2(again.ok(), qPrintable(again.detail));
    QVERIFY(fileBytes(target) != old);
    QCOMPARE(entries(volume.path()), QStringList{QFileInfo(target).fileName()});
}

void TestKitFileSave::openFailuresSayWhy()
{
#ifndef Q_OS_UNIX
    QSKIP("makes a FIFO");
#else
    // A FIFO in the target's place is never opened; the box says why.
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    const QString fifo = sc.path("Global.ini");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Failure f = KitFileSave::writeGlobalIni(doc, versionPage(), fifo);
    QCOMPARE(f.kind, Failure::OpenFailed);
    const KitFileSave::Message m = KitFileSave::message(f);
    QCOMPARE(m.text, QDir::toNativeSeparators(fifo) + QStringLiteral(":Fail to open file!\r\nIt is not a regular file."));
    QVERIFY(m.yesButton);
    // A kit INI keeps its own message, with the reason after it.
    QVERIFY(KitFileSave::gatherKitIni(doc, 0, sc.sources()).ok());
    f = KitFileSave::writeKitIni(doc, 0, fifo);
    QCOMPARE(f.kind, Failure::OpenFailed);
    QCOMPARE(KitFileSave::message(f).text,
             QDir::toNativeSeparators(fifo) + QStringLiteral(" open error.\r\nIt is not a regular file."));
#endif
}

void TestKitFileSave::linkLoopSaysWhy()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are a POSIX matter here");
#else
    // Links that lead round in a circle: the save's failure box names the
    // path and the system's reason; nothing is written.
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path()));
    KitDocumentData doc;
    sc.fill(doc);
    QVERIFY(KitFileSave::gatherBin(doc, sc.sources()).ok());
    const QString top = sc.path("top.bin");
    QCOMPARE(::symlink("mid.bin", QFile::encodeName(top).constData()), 0);
    QCOMPARE(::symlink("top.bin", QFile::encodeName(sc.path("mid.bin")).constData()), 0);
    const QStringList before = QDir(sc.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const Failure f = KitFileSave::writeBin(doc, versionPage(), top);
    QCOMPARE(f.kind, Failure::OpenFailed);
    QCOMPARE(KitFileSave::message(f).text,
             QDir::toNativeSeparators(top) + QStringLiteral(":Fail to open file!\r\n")
                 + QString::fromLocal8Bit(std::strerror(ELOOP)));
    QCOMPARE(QDir(sc.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
#endif
}

void TestKitFileSave::killedSaverKeepsAFileIntact()
{
#ifndef Q_OS_UNIX
    QSKIP("kills with SIGKILL");
#else
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path(), 1000000));  // 8 MB of sounds in the loaded BIN, 3 MB of them saved
    const QString target = sc.path("kits.bin");
    QByteArray current = "generation 0";
    QVERIFY(writeFile(target, current));

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    int keptOld = 0;
    int tookNew = 0;
    for (int round = 1; round <= 20; ++round) {
        // What a complete save of this generation gives.
        QProcess* full = startChild(sc.folder, sc.path(QStringLiteral("expected%1.bin").arg(round)), round, 0);
        QVERIFY(full->waitForFinished(CHILD_TIMEOUT_MS));
        QCOMPARE(full->exitCode(), 0);
        delete full;
        const QByteArray next = fileBytes(sc.path(QStringLiteral("expected%1.bin").arg(round)));
        QFile::remove(sc.path(QStringLiteral("expected%1.bin").arg(round)));
        QVERIFY(next.size() > 3000000);

        // Lines: p10, p60, three rows, p100, w, the result.
        const int killAfter = 1 + int(rng.bounded(7));
        const int pause = int(rng.bounded(40));
        const QString where = QStringLiteral("seed %1, round %2, kill after line %3 and %4 ms")
                                  .arg(seed).arg(round).arg(killAfter).arg(pause);
        QProcess* child = startChild(sc.folder, target, round, 0);
        QVERIFY2(child->waitForStarted(CHILD_TIMEOUT_MS), qPrintable(where));
        int seen = 0;
        while (seen < killAfter && child->state() == QProcess::Running) {
            if (!child->canReadLine() && !child->waitForReadyRead(CHILD_TIMEOUT_MS))
                break;
            while (seen < killAfter && child->canReadLine()) {
                child->readLine();
                ++seen;
            }
        }
        QThread::msleep(ulong(pause));
        child->kill();
        QVERIFY2(child->waitForFinished(CHILD_TIMEOUT_MS), qPrintable(where));

        const QByteArray now = fileBytes(target);
        QVERIFY2(now == current || now == next,
                 qPrintable(where + QStringLiteral(": the target is neither the old nor the new file (%1 bytes)")
                                        .arg(now.size())));
        if (now == next) {
            ++tookNew;
            current = next;
        } else {
            ++keptOld;
        }
        // Only the hidden temporary of a killed save may be left beside it,
        // never a name a kit file could have; the next save removes it.
        int temporaries = 0;
        for (const QString& name : entries(sc.folder)) {
            if (SafeFileReplace::isTemporaryName(name))
                ++temporaries;
            else
                QVERIFY2(!name.startsWith("kits") || name == "kits.bin", qPrintable(name));
        }
        QVERIFY2(temporaries <= 1, qPrintable(where));
        delete child;
    }
    qInfo("killed 20 saves: %d left the old file, %d had replaced it", keptOld, tookNew);
    // A save that runs to its end leaves nothing of the killed ones.
    QProcess* last = startChild(sc.folder, target, 21, 0);
    QVERIFY(last->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(last->exitCode(), 0);
    delete last;
    for (const QString& name : entries(sc.folder))
        QVERIFY2(!SafeFileReplace::isTemporaryName(name) && (!name.startsWith("kits") || name == "kits.bin"),
                 qPrintable(name));
#endif
}

// The stop answers true after a few asks (the chunks before the sound data,
// then a block or two of it): the write ends there as Stopped, without a
// box, the old file stays byte for byte and nothing is left in the folder.
// Asked once more than that, the write would have gone on: it stops at once.
void TestKitFileSave::stoppedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("kitIni");
    QTest::addColumn<int>("stopAt");
    QTest::newRow("BIN, between the chunks") << false << 1;
    QTest::newRow("BIN, in the sound data") << false << 4;
    QTest::newRow("kit INI, before the sound data") << true << 1;
    QTest::newRow("kit INI, in the sound data") << true << 3;
}

void TestKitFileSave::stoppedWriteKeepsTheOldFile()
{
    QFETCH(bool, kitIni);
    QFETCH(int, stopAt);
    QTemporaryDir dir;
    Scenario sc;
    QVERIFY(sc.make(dir.path(), 3 * 1024 * 1024));  // the loaded BIN's sounds: 3 MiB each
    KitDocumentData doc;
    sc.fill(doc);
    Failure f = kitIni ? KitFileSave::gatherKitIni(doc, 1, sc.sources()) : KitFileSave::gatherBin(doc, sc.sources());
    QVERIFY2(f.ok(), qPrintable(f.detail));
    const QString target = sc.path(kitIni ? "Kit2.INI" : "kits.bin");
    const QByteArray old = QByteArray("the only good copy ") + QByteArray(1000, 'x');
    QVERIFY(writeFile(target, old));
    const QStringList before = entries(sc.folder);
    int asks = 0;
    const KitFileWriter::Stop stop = [&] { return ++asks >= stopAt; };
    KitSave::DocumentChanges changes;
    changes.cutSoundSources = -1;
    f = kitIni ? KitFileSave::writeKitIni(doc, 1, target, QString(), &changes, stop)
               : KitFileSave::writeBin(doc, versionPage(), target, QString(), &changes, stop);
    QCOMPARE(int(f.kind), int(Failure::Stopped));
    QCOMPARE(asks, stopAt);
    QCOMPARE(KitFileSave::message(f).box, KitFileSave::Message::NoBox);
    QCOMPARE(changes.cutSoundSources, -1);  // nothing for the document
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(entries(sc.folder), before);

    // Never answering true, the same write goes through.
    asks = 0;
    f = kitIni ? KitFileSave::writeKitIni(doc, 1, target, QString(), nullptr, [&] { return ++asks < 0; })
               : KitFileSave::writeBin(doc, versionPage(), target, QString(), nullptr, [&] { return ++asks < 0; });
    QVERIFY2(f.ok(), qPrintable(f.detail));
    QVERIFY(asks > stopAt);
    QVERIFY(fileBytes(target).size() > 3 * 1024 * 1024);
    QCOMPARE(entries(sc.folder), before);
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-save") == 0)
        return childSave(argc, argv);
    QCoreApplication app(argc, argv);
    TestKitFileSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kitfilesave.moc"
