// The kit-file readers and writers open regular files only: a FIFO with no
// writer, a device or a folder is refused at once, with the step's own
// failure, and never waited on.
//
// Each call that would block on a FIFO runs on a thread of its own; should
// it still be waiting after a generous while, the test opens the FIFO's
// other end to let it go and fails (and CTest's time limit for this test
// stops a run that still hangs).

#include "filekindscope.h"
#include "fileplace.h"
#include "fixtures.h"
#include "kitfileregistry.h"
#include "kitfilewriter.h"
#include "kitmodel.h"
#include "kitsoundcopy.h"
#include "percussionpadfile1.h"
#include "regularfile.h"
#include "safefilereplace.h"
#include "waveformat.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Fixtures;

namespace {

constexpr auto WATCHDOG = std::chrono::seconds(20);

// True when `call` returned without anyone opening the FIFO's other end.
bool returnsWithoutWaiting(const QString& fifo, const std::function<void()>& call)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        call();
        done.set_value();
    });
    const bool returned = finished.wait_for(WATCHDOG) == std::future_status::ready;
    const QByteArray path = QFile::encodeName(fifo);
    // A reader waits for a writer and a writer for a reader: open and close
    // both ends until the call has been let go.
    for (int i = 0; !returned && i < 100 && finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
         ++i) {
        const int w = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (w >= 0)
            ::close(w);
        const int r = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        if (r >= 0)
            ::close(r);
    }
    worker.join();
    return returned;
}

QString makeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    return writeFile(path, content) ? path : QString();
}

QString makeFifo(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

void setEntry(P_SOUND_INDEX& e, const QByteArray& name, quint16 number, quint32 length, const QString& source,
              quint32 offset = 0)
{
    std::memset(e.wave_name, 0, sizeof e.wave_name);
    std::memcpy(e.wave_name, name.constData(), size_t(std::min(name.size(), 16)));
    e.wave_No = number;
    e.wave_length = length;
    e.fileName = source;
    e.fileOffset = offset;
}

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString regular, fifo, folder, linkToRegular, linkToFifo, dangling;

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void fifoAsBinSoundSource();
    void deviceAsBinSoundSource();
    void fifoAsKitIniSoundSource();
    void fifoAsKitFile();
    void fifoAsSaveTarget();
};

void TestRegularFile::initTestCase()
{
    // A writer let go by the watchdog must not end the run on a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
    QVERIFY(dir.isValid());
    regular = makeFile(dir, "sound.raw", sampleData(0, 64));
    fifo = makeFifo(dir, "fifo");
    folder = dir.filePath("folder");
    linkToRegular = dir.filePath("link-to-sound");
    linkToFifo = dir.filePath("link-to-fifo");
    dangling = dir.filePath("dangling");
    QVERIFY(!regular.isEmpty());
    QVERIFY(!fifo.isEmpty());
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::link(regular, linkToRegular));
    QVERIFY(QFile::link(fifo, linkToFifo));
    QVERIFY(QFile::link(dir.filePath("gone"), dangling));
}

void TestRegularFile::kinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("regularFile");
    // Opened by its name in the folder a walk found (never through a link there).
    QTest::addColumn<bool>("regularEntry");
    QTest::newRow("regular file") << regular << true << true;
    QTest::newRow("link to a regular file") << linkToRegular << true << false;
    QTest::newRow("missing") << dir.filePath("missing") << false << false;
    QTest::newRow("empty path") << QString() << false << false;
    QTest::newRow("folder") << folder << false << false;
    QTest::newRow("FIFO") << fifo << false << false;
    QTest::newRow("link to a FIFO") << linkToFifo << false << false;
    QTest::newRow("dangling link") << dangling << false << false;
    QTest::newRow("character device") << QStringLiteral("/dev/null") << false << false;
}

void TestRegularFile::kinds()
{
    QFETCH(QString, path);
    QFETCH(bool, regularFile);
    QFETCH(bool, regularEntry);
    QCOMPARE(RegularFile::isRegular(path), regularFile);
    bool opened = false;
    QVERIFY(returnsWithoutWaiting(fifo, [&] {
        QFile file(path);
        opened = RegularFile::openForReading(file, QIODevice::Unbuffered);
        if (opened && file.read(4).size() != 4)
            opened = false;
    }));
    QCOMPARE(opened, regularFile);

    // The entry of that name in the folder the path's walk ended in.
    const std::shared_ptr<const FilePlace> place = FilePlace::walk(path);
    QCOMPARE(place->found(), !path.isEmpty());
    opened = false;
    QVERIFY(returnsWithoutWaiting(fifo, [&] {
        QFile file;
        opened = RegularFile::openForReading(file, *place, QFileInfo(path).fileName(), QIODevice::Unbuffered);
        if (opened && file.read(4).size() != 4)
            opened = false;
    }));
    QCOMPARE(opened, regularEntry);
}

void TestRegularFile::fifoAsBinSoundSource()
{
    // The fifth metronome sound's source is a FIFO with no writer: the BIN
    // write fails at once with the sound-data failure ("Failed to write
    // sound data!"), not with a wait for ever.
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    {
        const FileKindScope kind(FileKind::Bin);
        c->initFileChunk();
    }
    image->attach(*c);
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    c->kitChunk.skit = percussionpadfile::str2int("SKIT");
    c->kitChunk.kit_count = KitModel::KIT_MAX_COUNT;
    c->wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    c->wn2Chunk.wave2 = percussionpadfile::str2int("WAV2");
    c->soundChunk.soundCount = 5;
    for (int q = 0; q < 5; ++q)
        setEntry(image->sound0[q], "Click", quint16(10000 + q), 8, q == 4 ? fifo : regular, quint32(8 * q));

    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    KitFileWriter::Status status = KitFileWriter::Status::Ok;
    QVERIFY(returnsWithoutWaiting(fifo, [&] { status = KitFileWriter::writeBin(*c, &buf); }));
    QCOMPARE(status, KitFileWriter::Status::SoundDataFailed);
    // The four sounds before it were copied.
    const quint32 data = image->sound0[0].wave_start;
    QCOMPARE(out.mid(int(data), 32), sampleData(0, 32));
    QCOMPARE(out.size(), int(data) + 32);
}

void TestRegularFile::deviceAsBinSoundSource()
{
    // A device is no sound source either, though it would deliver bytes.
    auto c = std::make_unique<percussionpadfile>();
    const FileKindScope kind(FileKind::Bin);
    c->initFileChunk();
    c->soundChunk.soundCount = 2;
    setEntry(c->sound[0], "Good", 0, 16, regular);
    setEntry(c->sound[1], "Zeros", 1, 16, QStringLiteral("/dev/zero"));
    QVERIFY(c->calculateChunkSize());
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QVERIFY(!c->writeSoundChunk(&buf));
    QCOMPARE(out.size(), 12 + 80 + 16);
}

void TestRegularFile::fifoAsKitIniSoundSource()
{
    // A kit INI's sound taken from an opened kit file that is now a FIFO.
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    {
        const FileKindScope kind(FileKind::KitIni);
        c->initFileChunk();
    }
    image->attach(*c);
    std::memcpy(c->indexChunk.reserved, "ZELTOR", 6);
    c->soundChunk.soundCount = 1;
    setEntry(image->sound0[0], "Taken", 1, 40, fifo + QStringLiteral("  :U00001"), 2100);

    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    KitFileWriter::Status status = KitFileWriter::Status::Ok;
    QVERIFY(returnsWithoutWaiting(fifo, [&] { status = KitFileWriter::writeKitIni(*c, 3, &buf); }));
    QCOMPARE(status, KitFileWriter::Status::SoundDataFailed);
}

void TestRegularFile::fifoAsKitFile()
{
    // An opened kit file replaced by a FIFO: copying one of its sounds,
    // checking it on disk and reading a sound's format all fail at once.
    KitModel::KitSoundCopyStatus copy = KitModel::KitSoundCopyStatus::Ok;
    QVERIFY(returnsWithoutWaiting(fifo, [&] {
        copy = KitModel::copyKitSoundToFile(fifo, 0, 0, dir.filePath("copied.wav"));
    }));
    QCOMPARE(copy, KitModel::KitSoundCopyStatus::SourceOpenFailed);
    QVERIFY(!QFileInfo::exists(dir.filePath("copied.wav")));

    KitFileRegistry::SourceCheck check = KitFileRegistry::SourceCheck::Ok;
    auto record = std::make_unique<KitModel::READ_RVKD_FILE>();
    record->file = fifo;
    QVERIFY(returnsWithoutWaiting(fifo, [&] { check = KitFileRegistry::verifyOnDisk(*record, 0); }));
    QCOMPARE(check, KitFileRegistry::SourceCheck::Missing);

    KitModel::WaveFormat format;
    QVERIFY(returnsWithoutWaiting(fifo, [&] { format = KitModel::readWaveFormat(fifo); }));
    QCOMPARE(format.status, KitModel::WaveFormat::OpenFailed);
}

void TestRegularFile::fifoAsSaveTarget()
{
    // A save never replaces a FIFO, device or folder: the open step fails
    // and the FIFO stays.
    auto c = std::make_unique<percussionpadfile>();
    KitFileWriter::Status status = KitFileWriter::Status::Ok;
    QVERIFY(returnsWithoutWaiting(fifo, [&] { status = KitFileWriter::writeGlobalIniFile(*c, fifo); }));
    QCOMPARE(status, KitFileWriter::Status::OpenFailed);
    QCOMPARE(KitFileWriter::writeGlobalIniFile(*c, folder), KitFileWriter::Status::OpenFailed);

    SafeFileReplace::Result result;
    QVERIFY(returnsWithoutWaiting(fifo, [&] {
        result = SafeFileReplace::write(fifo, [](QIODevice* out) { return out->write("x", 1) == 1; });
    }));
    QCOMPARE(result.failed, SafeFileReplace::Step::OpenAside);
    QCOMPARE(SafeFileReplace::write(QStringLiteral("/dev/null"), [](QIODevice*) { return true; }).failed,
             SafeFileReplace::Step::OpenAside);
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY2(!SafeFileReplace::isTemporaryName(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
