// Conversions made several at once and taken in the caller's order, with
// the fake ffmpeg (a sound's own ".fake" file makes it slow or failing):
// the queue alone against one run at a time, and the sound export through
// it against the export converting one sound at a time.

#include "services/privatetemp.h"
#include "sounds/conversionqueue.h"
#include "sounds/soundexport.h"
#include "tests/model/fixtures.h"
#include "tests/support/folderpeak.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString slow = QStringLiteral("FAKE_FFMPEG_SLEEP_MS=300\n");

QString fails(const char* fault)
{
    return QStringLiteral("FAKE_FFMPEG_EXIT=1\nFAKE_FFMPEG_STDERR=%1\\n\n").arg(QLatin1String(fault));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> m;
    for (const QString& f : everything(folder))
        m.insert(f, fileBytes(QDir(folder).filePath(f)));
    return m;
}

using Fixtures::wavFile;
using Fixtures::le;
using Fixtures::pcmFormat;

// 16-bit stereo samples that no two seeds share.
QByteArray stereoPattern(int frames, int seed)
{
    QByteArray d;
    for (int i = 0; i < frames * 2; ++i) {
        char v[2];
        qToLittleEndian<qint16>(qint16((i * 7919 + seed * 104729) % 60000 - 30000), v);
        d.append(v, 2);
    }
    return d;
}

// A 1 kHz tone, 24-bit mono at `rate`.
QByteArray tone24(int frames, int rate)
{
    QByteArray d;
    for (int i = 0; i < frames; ++i) {
        const qint32 v = qint32(std::lround(3000000.0 * std::sin(2.0 * M_PI * 1000.0 * i / rate)));
        char b[4];
        qToLittleEndian<qint32>(v, b);
        d.append(b, 3);
    }
    return d;
}

quint32 u32At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint16 u16At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// The stored format's header: 16-bit stereo PCM at 48 kHz, the lengths
// matching the file.
bool storedHeader(const QByteArray& b, QString* why)
{
    const auto fail = [why](const QString& text) {
        *why = text;
        return false;
    };
    if (b.size() < 44)
        return fail(QStringLiteral("%1 bytes").arg(b.size()));
    if (b.left(4) != "RIFF" || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data")
        return fail(QStringLiteral("chunk names"));
    if (u32At(b, 4) != quint32(b.size() - 8) || u32At(b, 40) != quint32(b.size() - 44))
        return fail(QStringLiteral("lengths"));
    if (u32At(b, 16) != 16 || u16At(b, 20) != 1 || u16At(b, 22) != 2 || u32At(b, 24) != 48000
        || u32At(b, 28) != 192000 || u16At(b, 32) != 4 || u16At(b, 34) != 16)
        return fail(QStringLiteral("format"));
    return true;
}

ConversionReport::Setup fakeSetup()
{
    ConversionReport::Setup setup;
    setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
    setup.searchPath = false;
    return setup;
}

// The export's converter: the runs made ahead by `queue`, several at once,
// or each made when the export asks for it.
void setExportConverter(SoundExporter& exporter, ConversionQueue& queue, const ConversionReport::Setup& setup,
                        bool parallel)
{
    if (parallel) {
        exporter.setPlan([&queue](const QVector<Conversion::Job>& jobs) { queue.start(jobs); });
        exporter.setConverter(ConversionReport::exportConverter(queue));
    } else {
        exporter.setConverter(ConversionReport::exportConverter(setup));
    }
}


} // namespace

class TestConversionQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QByteArray savedTmp;

    QString path(const QString& name) const { return dir->filePath(name); }
    QString tmp() const { return path(QStringLiteral("tmp")); }
    // What is left there beside this run's lock file, which stays for its life.
    QStringList leftInTmp() const
    {
        QStringList left = everything(tmp());
        left.removeAll(PrivateTemp::lockName(PrivateTemp::runId()));
        return left;
    }

    // Sounds s0.mp3 ... s<n-1>.mp3, each writing bytes of its own count;
    // `fakes` gives, index then lines, what a sound's fake does besides.
    QStringList sounds(int n, const QStringList& fakes)
    {
        QStringList list;
        for (int k = 0; k < n; ++k) {
            const QString name = path(QStringLiteral("s%1.mp3").arg(k));
            writeFile(name, "audio");
            QString lines;
            for (int f = 0; f + 1 < fakes.size(); f += 2) {
                if (fakes.at(f).toInt() == k)
                    lines += fakes.at(f + 1);
            }
            lines += QStringLiteral("FAKE_FFMPEG_BYTES=%1\n").arg(400 + 4 * k);
            writeFile(name + QStringLiteral(".fake"), lines.toUtf8());
            list << name;
        }
        return list;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(QDir().mkpath(tmp()));
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp()));
    }

    void cleanup()
    {
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
        dir.reset();
    }

    void atLeastTwoAtOnce()
    {
        QVERIFY(ConversionQueue::idealConcurrency() >= 2);
        QCOMPARE(ConversionQueue().concurrency(), ConversionQueue::idealConcurrency());
        ConversionReport::Setup three;
        three.concurrency = 3;
        QCOMPARE(ConversionQueue(three).concurrency(), 3);
    }

    // Whatever order the runs end in, each taken result (the target's
    // bytes, the judgement, the error output) is that of one run alone.
    void resultsAsOneAtATime_data()
    {
        QTest::addColumn<QStringList>("fakes");
        QTest::newRow("all well") << QStringList();
        QTest::newRow("the first slowest") << QStringList{"0", slow};
        QTest::newRow("slow and failing ones")
            << QStringList{"0", slow + fails("Invalid argument"), "2", fails("Option not found"), "3", slow,
                           "5", QStringLiteral("FAKE_FFMPEG_CRASH=1\n")};
    }

    void resultsAsOneAtATime()
    {
        QFETCH(QStringList, fakes);
        const QStringList in = sounds(6, fakes);
        QDir().mkpath(path("one"));
        QDir().mkpath(path("many"));
        auto target = [&](const char* folder, int k) {
            return QDir(path(QLatin1String(folder))).filePath(QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')));
        };

        QVector<Conversion::Outcome> oneOutcomes;
        QStringList oneOutput;
        for (int k = 0; k < in.size(); ++k) {
            audioconverter conv;
            ConversionReport::apply(conv, fakeSetup());
            QString mesg;
            conv.audioConverterRun(in.at(k), target("one", k), mesg);
            oneOutcomes << conv.judgeLastRun(mesg, target("one", k)).outcome;
            oneOutput << mesg;
        }

        ConversionQueue queue(fakeSetup());
        QVector<Conversion::Job> jobs;
        for (int k = 0; k < in.size(); ++k)
            jobs.append({in.at(k), target("many", k)});
        queue.start(jobs);
        for (int k = 0; k < in.size(); ++k) {
            QString mesg;
            const Conversion::Judgement j = queue.take(in.at(k), target("many", k), &mesg);
            QCOMPARE(j.outcome, oneOutcomes.at(k));
            QCOMPARE(mesg, oneOutput.at(k));
            QCOMPARE(j.size, quint32(QFileInfo(target("many", k)).size()) * quint32(j.ok()));
        }
        QCOMPARE(contents(path("many")), contents(path("one")));
        QCOMPARE(leftInTmp(), QStringList());
    }

    // A run taken that was not queued is made then; one queued and never
    // taken leaves nothing (its target is never written), and stopping
    // does not wait for a hung one.
    void untakenRunsLeaveNothing()
    {
        const QStringList in = sounds(4, {"3", QStringLiteral("FAKE_FFMPEG_SLEEP_MS=60000\n")});
        ConversionQueue queue(fakeSetup());
        queue.start({{in.at(0), path("t0")}, {in.at(1), path("t1")}, {in.at(2), path("t2")}, {in.at(3), path("t3")}});
        QVERIFY(queue.take(in.at(1), path("other"), nullptr).ok());
        QVERIFY(queue.take(in.at(0), path("t0"), nullptr).ok());
        queue.stop();
        QVERIFY(QFileInfo::exists(path("other")) && QFileInfo::exists(path("t0")));
        QVERIFY(!QFileInfo::exists(path("t1")) && !QFileInfo::exists(path("t2")) && !QFileInfo::exists(path("t3")));
        QCOMPARE(leftInTmp(), QStringList());
        // The queue can be used again.
        QVERIFY(queue.take(in.at(2), path("t2"), nullptr).ok());
        QCOMPARE(QFileInfo(path("t2")).size(), qint64(44 + 408));
    }

    // The export through the queue shows the same messages in the same
    // order, lists the same names and leaves the same files as the export
    // converting one sound at a time; of two sounds of one name the later
    // one lands as "~1" beside the earlier one.
    void exportAsOneAtATime_data()
    {
        QTest::addColumn<QStringList>("fakes");
        QTest::addColumn<QStringList>("names");  // the names listed
        QTest::addColumn<int>("failures");       // "Wrong data in file" boxes
        QTest::newRow("all well, the first slowest")
            << QStringList{"0", slow} << QStringList{"A.wav", "B.wav", "C.wav", "D.wav", "A~1.wav"} << 0;
        QTest::newRow("failures, one slow, one fast")
            << QStringList{"1", slow + fails("Invalid argument"), "3", fails("Option not found")}
            << QStringList{"A.wav", "C.wav", "A~1.wav"} << 2;
        QTest::newRow("the later of two equal names fails slowly")
            << QStringList{"4", slow + fails("Invalid argument")} << QStringList{"A.wav", "B.wav", "C.wav", "D.wav"}
            << 1;
        QTest::newRow("a crash after a slow success") << QStringList{"0", slow, "2", QStringLiteral("FAKE_FFMPEG_CRASH=1\n")}
                                                     << QStringList{"A.wav", "B.wav", "D.wav", "A~1.wav"} << 1;
    }

    void exportAsOneAtATime()
    {
        QFETCH(QStringList, fakes);
        QFETCH(QStringList, names);
        QFETCH(int, failures);
        const QStringList in = sounds(5, fakes);
        const QVector<SoundExporter::Row> rows{{QStringLiteral("A"), in.at(0), false},
                                               {QStringLiteral("B"), in.at(1), false},
                                               {QStringLiteral("group"), QString(), true},
                                               {QStringLiteral("C"), in.at(2), false},
                                               {QStringLiteral("D"), in.at(3), false},
                                               {QStringLiteral("A"), in.at(4), false}};
        struct Outcome {
            QStringList shown;
            QStringList names;
            QMap<QString, QByteArray> folder;
        };
        auto runExport = [&](const char* name, bool parallel) {
            const QString folder = path(QLatin1String(name));
            QDir().mkpath(folder);
            writeFile(QDir(folder).filePath("A.wav"), "an older A");
            ScriptedDialogs dialogs;
            dialogs.fileAnswers << QStringList{folder};
            SoundExporter exporter;
            ConversionQueue queue(fakeSetup());
            setExportConverter(exporter, queue, fakeSetup(), parallel);
            const SoundExporter::Result r = exporter.run(rows, {});
            Outcome o;
            for (QString s : dialogs.shown())
                o.shown << s.replace(folder, QStringLiteral("<folder>"));
            o.names = r.names;
            o.folder = contents(folder);
            return o;
        };
        const Outcome one = runExport("one", false);
        const Outcome many = runExport("many", true);
        QCOMPARE(many.shown, one.shown);
        QCOMPARE(many.shown.filter(QStringLiteral("Wrong data in file")).size(), failures);
        QCOMPARE(many.names, one.names);
        QCOMPARE(many.names, names);
        QCOMPARE(many.folder, one.folder);
        QCOMPARE(leftInTmp(), QStringList());
    }

    // The samples made ahead and not yet written into their targets stay
    // under the budget of temporary space set for the queue, measured by
    // sampling the temporary folder while it works (real ffmpeg, WAV
    // sources whose length the header tells). One run always goes, also
    // for sounds each larger than the budget. Every target has its own
    // sound's samples, in the order taken.
    void tempSpaceStaysUnderTheBudget_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("budgetEighths");  // the budget, in eighths of one sound's samples
        QTest::newRow("room for three sounds") << 10 << 24;
        QTest::newRow("room for one sound and a half") << 6 << 12;
        QTest::newRow("each sound larger than the budget") << 4 << 3;
    }
    void tempSpaceStaysUnderTheBudget()
    {
        QFETCH(int, count);
        QFETCH(int, budgetEighths);
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        const int frames = 48000;  // a second
        const qint64 rawSize = qint64(frames) * 4;
        QStringList in;
        QVector<QByteArray> samples;
        QVector<Conversion::Job> jobs;
        QVERIFY(QDir().mkpath(path("out")));
        for (int k = 0; k < count; ++k) {
            samples << stereoPattern(frames, k);
            in << path(QStringLiteral("s%1.wav").arg(k));
            QVERIFY(writeFile(in.last(), wavFile(48000, 2, 16, samples.last())));
            jobs.append({in.last(), path(QStringLiteral("out/%1.wav").arg(k))});
            // The samples, from the header's data chunk.
            QCOMPARE(ConversionQueue::expectedRawSize(in.last()), rawSize);
        }
        ConversionReport::Setup setup;
        setup.tempBudget = rawSize * budgetEighths / 8;
        setup.concurrency = 4;
        ConversionQueue queue(setup);
        // What the queue holds at each of its decisions.
        QVector<qint64> held;
        connect(&queue, &ConversionQueue::heldMeasured, this, [&held](qint64 bytes) { held << bytes; });
        FolderPeak peak(tmp(), std::chrono::microseconds(500));
        queue.start(jobs);
        for (int k = 0; k < count; ++k) {
            const Conversion::Judgement j = queue.take(jobs.at(k).source, jobs.at(k).target, nullptr);
            QVERIFY2(j.ok(), qPrintable(QString::number(k)));
            // Written when taken, before the next one is.
            QVERIFY(QFileInfo::exists(jobs.at(k).target));
            if (k + 1 < count)
                QVERIFY(!QFileInfo::exists(jobs.at(k + 1).target));
        }
        const qint64 most = peak.finish();
        // One run alone may pass the budget.
        const qint64 bound = qMax(setup.tempBudget, rawSize);
        QVERIFY2(most <= bound, qPrintable(QStringLiteral("%1 > %2").arg(most).arg(bound)));
        QVERIFY(held.size() >= count);  // at least each start
        for (int k = 0; k < held.size(); ++k)
            QVERIFY2(held.at(k) <= bound, qPrintable(QStringLiteral("%1: %2 > %3").arg(k).arg(held.at(k)).arg(bound)));
        QCOMPARE(*std::max_element(held.cbegin(), held.cend()), qMax(rawSize, setup.tempBudget / rawSize * rawSize));
        for (int k = 0; k < count; ++k) {
            const QByteArray out = fileBytes(jobs.at(k).target);
            QString why;
            QVERIFY2(storedHeader(out, &why), qPrintable(why));
            QVERIFY(out.mid(44) == samples.at(k));
        }
        QCOMPARE(leftInTmp(), QStringList());
    }

    // The budget takes an uncompressed sound at the size of its samples in
    // the stored format (48 kHz, stereo, 16 bits for its duration), read
    // from its header wherever its chunks lie: AIFF, AIFF-C, Wave64, and a
    // WAV whose format chunk lies past its first 4 KiB.
    void budgetSizeFromTheHeader_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<qint64>("least");  // what the save counts before converting
        const QByteArray second = stereoPattern(48000, 1);  // a second at 48 kHz
        QByteArray mono24(96000 * 3, '\x11');               // a second at 96 kHz
        QTest::newRow("AIFF") << Fixtures::aiffFile(false, 48000, 2, 16, second) << qint64(192000) << qint64(192000);
        QTest::newRow("AIFF, 96 kHz mono 24-bit") << Fixtures::aiffFile(false, 96000, 1, 24, mono24) << qint64(192000)
                                                << qint64(192000);
        QTest::newRow("AIFF-C") << Fixtures::aiffFile(true, 48000, 2, 16, second) << qint64(192000) << qint64(192000);
        QTest::newRow("Wave64") << Fixtures::wave64File(48000, 2, 16, second) << qint64(192000) << qint64(192000);
        QTest::newRow("WAV, format after 5 KB") << Fixtures::waveFileAfter(5000, 48000, 2, 16, second) << qint64(192000)
                                                << qint64(192000);
        QTest::newRow("WAV, 44.1 kHz half a second") << Fixtures::waveFileAfter(10, 44100, 2, 16, stereoPattern(22050, 2))
                                                     << qint64(96000) << qint64(96000);
        QTest::newRow("WAV, data ending in half a frame") << wavFile(48000, 2, 16, second + QByteArray(2, '\1'))
                                                          << qint64(192000) << qint64(192000);
        // A chunk size past the file's end: the samples are what is there.
        QByteArray claimsMore = wavFile(48000, 2, 16, second);
        claimsMore.replace(40, 4, le(0xFFFFFF00u, 4));
        QTest::newRow("WAV, data claims more than the file") << claimsMore << qint64(192000) << qint64(192000);
        // Its format past more chunks than the walk looks at: taken as a
        // compressed file by the budget, and as nothing sure by the save.
        QByteArray many = QByteArray("WAVE");
        for (int k = 0; k < 2000; ++k)
            many += QByteArray("junk") + le(0, 4);
        many += QByteArray("fmt ") + le(16, 4) + pcmFormat(48000, 2, 16) + "data" + le(quint64(second.size()), 4)
                + second;
        many = QByteArray("RIFF") + le(quint64(many.size()), 4) + many;
        QTest::newRow("WAV of more chunks than are walked") << many << qint64(many.size()) * 12 << qint64(0);
        // An AIFF whose common chunk claims 0xFFFFFFFF frames (about 16 GiB
        // in the stored format) over a sound chunk of 100 frames.
        QByteArray claiming = Fixtures::aiffFile(false, 48000, 2, 16, QByteArray(400, '\x21'));
        claiming.replace(22, 4, QByteArray(4, '\xFF'));
        QTest::newRow("AIFF claiming more frames than it holds") << claiming << qint64(400) << qint64(400);
        // A sound whose header gives no length (an APE file's first bytes):
        // the budget's common bit rate; the save counts nothing sure.
        const QByteArray ape = QByteArray("MAC ") + le(3990, 2) + QByteArray(4090, '\x5A');
        QTest::newRow("APE") << ape << qint64(ape.size()) * 12 << qint64(0);
        // A FLAC stream of 16 bits stereo at 44.1 kHz whose information
        // gives 441,000 samples (ten seconds) or the most 36 bits can say,
        // over 90 bytes of frames: its 132 bytes hold at most 14 frames of
        // 65,535 samples. The save counts nothing sure of it: its frames
        // may hold far fewer samples (damaged, cut off).
        auto flac = [](quint64 samples) -> QByteArray {
            QByteArray info = QByteArray::fromHex("10001000") + QByteArray(6, '\0');  // block and frame sizes
            const quint64 packed = (quint64(44100) << 44) | (quint64(1) << 41) | (quint64(15) << 36) | samples;
            for (int k = 7; k >= 0; --k)
                info += char((packed >> (8 * k)) & 0xFF);
            info += QByteArray(16, '\0');  // the samples' check sum
            return QByteArray("fLaC") + QByteArray::fromHex("80000022") + info + QByteArray(90, '\x33');
        };
        QTest::newRow("FLAC") << flac(441000) << qint64(1920000) << qint64(0);
        const qint64 mostHeld = qint64(14) * 65535 * 48000 * 4 / 44100;
        QTest::newRow("FLAC claiming more samples than its bytes hold")
            << flac((quint64(1) << 36) - 1) << mostHeld << qint64(0);
    }
    void budgetSizeFromTheHeader()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, expected);
        QFETCH(qint64, least);
        const QString name = path(QStringLiteral("header.wav"));
        QVERIFY(writeFile(name, file));
        QCOMPARE(ConversionQueue::expectedRawSize(name), expected);
        QCOMPARE(ConversionQueue::leastRawSize(name), least);
    }

    // Samples that grow past their expected size (a compressed sound is
    // taken at a common bit rate): the latest runs are stopped once the
    // budget is passed, and made again when there is room; every result is
    // still that of one run alone, in order. The runs wait, their samples
    // written, until the queue has stopped one for room.
    void runsPastTheirSizeAreMadeAgain()
    {
        const QString gate = path(QStringLiteral("gate"));
        QStringList fakes;
        for (int k = 0; k < 8; ++k)
            fakes << QString::number(k) << QStringLiteral("FAKE_FFMPEG_GATE=%1\n").arg(gate);
        const QStringList in = sounds(8, fakes);
        QDir().mkpath(path("one"));
        QDir().mkpath(path("many"));
        QVERIFY(writeFile(gate, QByteArray()));
        for (int k = 0; k < in.size(); ++k) {
            audioconverter conv;
            ConversionReport::apply(conv, fakeSetup());
            QString mesg;
            conv.audioConverterRun(in.at(k), path(QStringLiteral("one/%1").arg(k)), mesg);
            QVERIFY(conv.judgeLastRun(mesg, path(QStringLiteral("one/%1").arg(k))).ok());
        }
        QVERIFY(QFile::remove(gate));
        ConversionReport::Setup setup = fakeSetup();
        setup.concurrency = 4;
        setup.tempBudget = 1000;  // two sounds and a half; each is expected at 60 bytes
        QCOMPARE(ConversionQueue::expectedRawSize(in.at(0)), qint64(60));
        ConversionQueue queue(setup);
        int stopped = 0;
        connect(&queue, &ConversionQueue::stoppedForRoom, this, [&] {
            if (stopped++ == 0)
                QVERIFY(writeFile(gate, QByteArray()));
        });
        QVector<Conversion::Job> jobs;
        for (int k = 0; k < in.size(); ++k)
            jobs.append({in.at(k), path(QStringLiteral("many/%1").arg(k))});
        queue.start(jobs);
        for (int k = 0; k < in.size(); ++k) {
            QString mesg;
            const Conversion::Judgement j = queue.take(jobs.at(k).source, jobs.at(k).target, &mesg);
            QVERIFY2(j.ok(), qPrintable(QStringLiteral("%1: %2").arg(k).arg(mesg)));
        }
        QVERIFY(stopped > 0);
        QCOMPARE(contents(path("many")), contents(path("one")));
        QCOMPARE(leftInTmp(), QStringList());
    }

    // Without a temporary folder to convert in (missing, or a file in its
    // place) the export refuses at once, in one message with the reason the
    // window gives at its start, before its folder is asked for.
    void exportRefusedWithoutTemporaryFolder_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("parallel");
        QTest::newRow("missing, several at once") << true << true;
        QTest::newRow("missing, one at a time") << true << false;
        QTest::newRow("a file, several at once") << false << true;
    }
    void exportRefusedWithoutTemporaryFolder()
    {
        QFETCH(bool, missing);
        QFETCH(bool, parallel);
        const QStringList in = sounds(3, {});
        const QString named = path(QStringLiteral("gone"));
        if (!missing)
            QVERIFY(writeFile(named, "a file"));
        qputenv("TMPDIR", QFile::encodeName(named));
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{path(QStringLiteral("out"))};
        SoundExporter exporter;
        ConversionQueue queue(fakeSetup());
        setExportConverter(exporter, queue, fakeSetup(), parallel);
        const SoundExporter::Result r = exporter.run(
            {{QStringLiteral("A"), in.at(0), false}, {QStringLiteral("B"), in.at(1), false}, {QStringLiteral("C"), in.at(2), false}},
            {});
        QVERIFY(r.names.isEmpty());
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.at(0).title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.at(0).text,
                 QStringLiteral("Failed to create temporary directory!\n") + qt_error_string(missing ? ENOENT : ENOTDIR)
                     + QStringLiteral("\nTemporary folder (TMPDIR): ") + named);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("out"))));
    }

    // Exported into the folder that holds the sounds' own files, with two
    // sources of one name (music/Kick.wav, other/Kick.wav): no file the
    // export was not asked to write is written over, and every sound lands
    // in a file of its own with its own samples. Spared under a sound's
    // name: the source of a sound of the list that is not exported
    // (music/Hat.wav), a hard link to an exported sound's source
    // (music/Tom.wav), a metronome sound's source (music/Click.wav), a link
    // to a file elsewhere (music/Clap.wav), a link that leads nowhere
    // (music/Ride.wav), a folder (music/Crash.wav), a file a sound of the
    // user's groups points at (music/Perc.wav, a 96 kHz 24-bit original) and
    // a hard link of another name to one (music/Shaker.wav); two names that
    // differ only in their Unicode form are one name. A file there that is
    // no source (music/Snare.wav) is replaced as before. Also with the
    // folder chosen through a link to it.
    void exportBesideTheSources_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("parallel");
        QTest::newRow("the folder, several at once") << false << true;
        QTest::newRow("a link to the folder, several at once") << true << true;
        QTest::newRow("the folder, one at a time") << false << false;
    }
    void exportBesideTheSources()
    {
        QFETCH(bool, throughLink);
        QFETCH(bool, parallel);
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        const QDir root(dir->path());
        QVERIFY(root.mkpath(QStringLiteral("music")) && root.mkpath(QStringLiteral("other"))
                && root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("outside"))
                && root.mkpath(QStringLiteral("music/Crash.wav")));
        const QString music = root.filePath(QStringLiteral("music"));
        const QString other = root.filePath(QStringLiteral("other"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        const QString nfc = QStringLiteral("Caf\u00e9");
        const QString nfd = QStringLiteral("Cafe\u0301");
        // Stored as they are (48 kHz, 16-bit stereo): their samples come out
        // unchanged. Each sound's samples are its own.
        const QStringList plain{"Snare", "Hat", "Tom",   "Click", "Clap",  "Ride",
                                "Crash", "Cafe1", "Cafe2", "Perc",  "Shaker"};
        QMap<QString, QByteArray> samples;  // source -> samples
        samples.insert(music + QStringLiteral("/Kick.wav"), stereoPattern(4800, 1));
        for (int k = 0; k < plain.size(); ++k)
            samples.insert(other + QLatin1Char('/') + plain.at(k) + QStringLiteral(".wav"), stereoPattern(1200 + 240 * k, 10 + k));
        QMap<QString, QByteArray> files;  // every file that must stay as it is
        for (auto it = samples.cbegin(); it != samples.cend(); ++it)
            files.insert(it.key(), wavFile(48000, 2, 16, it.value()));
        files.insert(other + QStringLiteral("/Kick.wav"), wavFile(44100, 1, 24, tone24(4410, 44100)));
        files.insert(music + QStringLiteral("/Hat.wav"), "the source of a sound not exported");
        files.insert(music + QStringLiteral("/Click.wav"), "a metronome sound");
        files.insert(outside + QStringLiteral("/clap.wav"), "a file elsewhere");
        files.insert(music + QStringLiteral("/Perc.wav"), wavFile(96000, 2, 24, tone24(19200, 96000)));
        files.insert(outside + QStringLiteral("/shaker original.wav"), "a group's sound, hard-linked as Shaker");
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(writeFile(it.key(), it.value()));
        QVERIFY(writeFile(music + QStringLiteral("/Snare.wav"), "an older snare"));
        QCOMPARE(::link(QFile::encodeName(other + QStringLiteral("/Tom.wav")).constData(),
                        QFile::encodeName(music + QStringLiteral("/Tom.wav")).constData()),
                 0);
        QCOMPARE(::link(QFile::encodeName(outside + QStringLiteral("/shaker original.wav")).constData(),
                        QFile::encodeName(music + QStringLiteral("/Shaker.wav")).constData()),
                 0);
        QVERIFY(QFile::link(outside + QStringLiteral("/clap.wav"), music + QStringLiteral("/Clap.wav")));
        QVERIFY(QFile::link(outside + QStringLiteral("/ride.wav"), music + QStringLiteral("/Ride.wav")));
        QString folder = music;
        if (throughLink) {
            folder = root.filePath(QStringLiteral("music-link"));
            QVERIFY(QFile::link(music, folder));
        }

        ConversionReport::Setup setup;
        setup.programFolder = root.filePath(QStringLiteral("bin"));  // empty: ffmpeg from the search path
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{folder};
        SoundExporter exporter;
        exporter.setSparedFiles({music + QStringLiteral("/Click.wav")});
        // The groups' files: among others, one named through a linked
        // folder and ".." (deep/sub/.. is deep, whatever the text says), and
        // one elsewhere that a file of the folder is a hard link to.
        QVERIFY(root.mkpath(QStringLiteral("deep/sub")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("deep/sub")), root.filePath(QStringLiteral("deeplink"))));
        QStringList groupFiles{root.filePath(QStringLiteral("deeplink/../../music/Perc.wav")),
                               outside + QStringLiteral("/shaker original.wav")};
        for (int n = 0; n < 1000; ++n)
            groupFiles << root.filePath(QStringLiteral("library/%1/Perc.wav").arg(n));
        exporter.setGroupFiles(groupFiles);
        ConversionQueue queue(setup);
        setExportConverter(exporter, queue, setup, parallel);
        struct Sound {
            QString name;
            QString source;
            QString written;
        };
        const QVector<Sound> sounds{{"Kick", music + "/Kick.wav", "Kick~1.wav"},
                                    {"Kick", other + "/Kick.wav", "Kick~2.wav"},
                                    {"Snare", other + "/Snare.wav", "Snare.wav"},
                                    {"Hat", other + "/Hat.wav", "Hat~1.wav"},
                                    {"Tom", other + "/Tom.wav", "Tom~1.wav"},
                                    {"Click", other + "/Click.wav", "Click~1.wav"},
                                    {"Clap", other + "/Clap.wav", "Clap~1.wav"},
                                    {"Ride", other + "/Ride.wav", "Ride~1.wav"},
                                    {"Crash", other + "/Crash.wav", "Crash~1.wav"},
                                    {nfc, other + "/Cafe1.wav", nfc + ".wav"},
                                    {nfd, other + "/Cafe2.wav", nfd + "~1.wav"},
                                    {"Perc", other + "/Perc.wav", "Perc~1.wav"},
                                    {"Shaker", other + "/Shaker.wav", "Shaker~1.wav"}};
        QVector<SoundExporter::Row> rows;
        QStringList expected;
        for (const Sound& sound : sounds) {
            rows.append({sound.name, sound.source, false});
            expected << sound.written;
        }
        // The whole sound list: the exported sounds and one more.
        QVector<KitModel::SOUND_INDEX> list(1);
        list[0].file = music + QStringLiteral("/Hat.wav");
        list[0].wave_lock = 1;
        const SoundExporter::Result r = exporter.run(rows, list);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(r.names, expected);

        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY2(fileBytes(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(QFileInfo(music + QStringLiteral("/Clap.wav")).isSymLink());
        QVERIFY(QFileInfo(music + QStringLiteral("/Ride.wav")).isSymLink());
        QVERIFY(QFileInfo(music + QStringLiteral("/Crash.wav")).isDir());
        QCOMPARE(everything(outside), (QStringList{"clap.wav", "shaker original.wav"}));
        QStringList inMusic = expected;
        inMusic << "Kick.wav" << "Hat.wav" << "Tom.wav" << "Click.wav" << "Clap.wav" << "Ride.wav" << "Crash.wav"
                << "Perc.wav" << "Shaker.wav";
        inMusic.removeDuplicates();
        QStringList listed = everything(music);
        inMusic.sort();
        listed.sort();
        QCOMPARE(listed, inMusic);
        QCOMPARE(everything(other), (QStringList{"Cafe1.wav", "Cafe2.wav", "Clap.wav", "Click.wav", "Crash.wav",
                                                 "Hat.wav", "Kick.wav", "Perc.wav", "Ride.wav", "Shaker.wav",
                                                 "Snare.wav", "Tom.wav"}));

        // Every sound in a file of its own, with its own samples.
        QString why;
        for (const Sound& sound : sounds) {
            if (!samples.contains(sound.source))
                continue;
            const QByteArray written = fileBytes(music + QLatin1Char('/') + sound.written);
            QVERIFY2(storedHeader(written, &why), qPrintable(sound.written + QStringLiteral(": ") + why));
            QVERIFY2(written.mid(44) == samples.value(sound.source), qPrintable(sound.written));
        }
        // The 24-bit mono tone at 44.1 kHz: a tenth of a second at 48 kHz,
        // the same on both channels, 1 kHz (about 200 zero crossings).
        const QByteArray second = fileBytes(music + QStringLiteral("/Kick~2.wav"));
        QVERIFY2(storedHeader(second, &why), qPrintable(why));
        const int frames = (second.size() - 44) / 4;
        QVERIFY2(qAbs(frames - 4800) <= 64, qPrintable(QString::number(frames)));
        int crossings = 0;
        for (int f = 0; f < frames; ++f) {
            const qint16 left = qint16(u16At(second, 44 + 4 * f));
            QCOMPARE(qint16(u16At(second, 46 + 4 * f)), left);
            if (f > 0 && (qint16(u16At(second, 40 + 4 * f)) < 0) != (left < 0))
                ++crossings;
        }
        QVERIFY2(crossings >= 180 && crossings <= 220, qPrintable(QString::number(crossings)));
        QCOMPARE(leftInTmp(), QStringList());
    }

    // A converted sound whose file cannot be written says why, with the
    // system's reason (here the file size limit, "File too large"), not
    // "Wrong data in file"; the file it would replace stays, and the other
    // sounds are written.
    void exportWriteFailureSaysWhy_data()
    {
        QTest::addColumn<bool>("parallel");
        QTest::newRow("several at once") << true;
        QTest::newRow("one at a time") << false;
    }
    void exportWriteFailureSaysWhy()
    {
        QFETCH(bool, parallel);
        // s0 converts to 44 + 400 bytes, which the limit refuses; its raw
        // samples (400 bytes) and the small s1 pass.
        const QStringList in = sounds(2, {"1", QStringLiteral("FAKE_FFMPEG_BYTES=100\n")});
        const QString out = path(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(writeFile(out + QStringLiteral("/A.wav"), "an older A"));
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{out};
        SoundExporter exporter;
        ConversionQueue queue(fakeSetup());
        setExportConverter(exporter, queue, fakeSetup(), parallel);
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 420;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const SoundExporter::Result r =
            exporter.run({{QStringLiteral("A"), in.at(0), false}, {QStringLiteral("B"), in.at(1), false}}, {});
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|") + QDir::toNativeSeparators(out + QStringLiteral("/A.wav"))
                                              + QStringLiteral(":Failed to write the file\r\n")
                                              + QString::fromLocal8Bit(std::strerror(EFBIG))});
        QCOMPARE(r.names, QStringList{"B.wav"});
        QCOMPARE(fileBytes(out + QStringLiteral("/A.wav")), QByteArray("an older A"));
        QCOMPARE(QFileInfo(out + QStringLiteral("/B.wav")).size(), qint64(44 + 100));
        QCOMPARE(everything(out), (QStringList{"A.wav", "B.wav"}));
        QCOMPARE(leftInTmp(), QStringList());
    }
};

QTEST_MAIN(TestConversionQueue)
#include "tst_conversionqueue.moc"
