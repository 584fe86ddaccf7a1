// The audio converter against a fake ffmpeg that prints chosen error texts,
// writes chosen bytes and ends with a chosen status, so that every branch of
// the judging rule is reached; some tests use the real ffmpeg on a tone.
// Started with "--converter-child", the test program is instead a small
// editor stand-in that starts the fake through the real converter code (see
// converterChild below), so that a test can kill it.

#include "device/usbupdate.h"
#include "model/soundnames.h"
#include "services/audioconverter.h"
#include "services/privatetemp.h"
#include "sounds/conversionqueue.h"
#include "sounds/conversionreport.h"
#include "tests/model/fixtures.h"
#include "tests/support/fullvolume.h"
#include "tests/support/childprocess.h"
#include "tests/support/convertedlater.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

using Conversion::Outcome;

Q_DECLARE_METATYPE(Conversion::Outcome)

namespace {

const QString fakeFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);

const char* const fakeVariables[] = {"FAKE_FFMPEG_STDERR", "FAKE_FFMPEG_EXIT", "FAKE_FFMPEG_BYTES",
                                     "FAKE_FFMPEG_SIZE", "FAKE_FFMPEG_SLEEP_MS", "FAKE_FFMPEG_STDIN",
                                     "FAKE_FFMPEG_ARGS", "FAKE_FFMPEG_CRASH", "FAKE_FFMPEG_DRIP",
                                     "FAKE_FFMPEG_DRIP_TO", "FAKE_FFMPEG_PID", "FAKE_FFMPEG_MARK",
                                     "FAKE_FFMPEG_GATE", "FAKE_FFMPEG_GATE_FIRST"};

// Byte i of what the fake writes.
char fakeByte(qint64 i)
{
    return char((i * 31 + 7) & 0xFF);
}

QByteArray fakeBytes(qint64 count)
{
    QByteArray b(int(count), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        b[int(i)] = fakeByte(i);
    return b;
}

// True once the process `pid` is gone: no process has that number, or it
// has ended and waits only to be reaped by whoever inherited it. Waits at
// most `ms` milliseconds.
bool processEnds(qint64 pid, int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            // "pid (name) S ...": the state follows the name's last ')'.
            const QByteArray line = stat.readAll();
            const int close = line.lastIndexOf(')');
            if (close >= 0 && line.mid(close + 2, 1) == "Z")
                return true;
        }
        QThread::msleep(20);
    } while (!t.hasExpired(ms));
    return false;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 u32At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

quint16 u16At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

// A mono 16-bit PCM WAV file at 44,100 Hz holding a 440 Hz tone.
bool writeTone(const QString& path, int frames)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(std::lround(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0)));
        char s[2];
        qToLittleEndian<qint16>(v, s);
        data.append(s, 2);
    }
    QFile f(path);
    const QByteArray file = Fixtures::wavFile(44100, 1, 16, data);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A fake ffmpeg waiting at its gate is let go, and the thread that runs it
// waited for, however the test ends.
struct GateOpenedAtEnd {
    std::thread& run;
    QString gate;
    ~GateOpenedAtEnd()
    {
        writeText(gate, "go");
        if (run.joinable())
            run.join();
    }
};

// The process id in `file` (written by the fake), waiting at most `ms`
// milliseconds for the file to appear; 0 when it does not.
qint64 waitForPid(const QString& file, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(file) && !t.hasExpired(ms))
        QThread::msleep(10);
    return readAll(file).trimmed().toLongLong();
}

// The real ffmpeg writes `to` from `from`, with the extra arguments before
// the output (a codec or a format); false with its error output when it fails.
bool encodeWithFfmpeg(const QString& from, const QString& to, const QStringList& extra, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{"-hide_banner", "-loglevel", "error", "-i", from} + extra + QStringList{"-y", to});
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *error = QString::fromLocal8Bit(p.readAllStandardError());
    return ok && QFileInfo(to).size() > 0;
}

#ifdef Q_OS_LINUX
// Every setpgid of this process and of the processes it starts fails with
// EPERM from now on, as it would for a session leader.
bool refuseSetpgid()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_setpgid, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

// Every execve of the threads this one starts from now on (and of the
// processes they fork) waits for an answer on the descriptor returned,
// which never comes: a start of a program that never ends, as on a folder
// that does not answer. -1 when the system has no such filter.
int holdExecs()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execve, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execveat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}
#endif

// Exit codes of the converter child.
constexpr int ChildUsage = 2;
constexpr int ChildNoSeccomp = 77;

// The editor stand-in: `--converter-child MODE FAKEFOLDER INPUT OUTPUT`. The
// fake's behaviour comes from the environment.
//   single   one run on the main thread (as a save or a preview): it never
//            ends while the fake hangs
//   queue    one run on a thread of a conversion queue (as a save or export
//            of several sounds); the main thread waits in its event loop
//   refused  every setpgid fails; one run with a short stall limit; exit 0
//            when the run was stopped as hung
//   takes    a save's conversions: ZQE_TEST_JOBS runs of INPUT into files
//            of the folder OUTPUT, on a conversion queue, taken one by one
//            in order; prints "converting" right before the queue starts
//   quit     one run on a conversion queue's thread; the application quits
//            once the fake has written its process id (FAKE_FFMPEG_PID)
//   wave     closes its standard input, output and error, then makes one
//            WAV run on the main thread; ffmpeg's error output is written
//            into the file OUTPUT.mesg
//   held-raw, held-wave
//            every exec of ffmpeg is held for ever (holdExecs); one run (as
//            a save's, or a preview's WAV run) on a thread of its own with
//            a stop flag and a stall limit of ten seconds. Once ffmpeg's start
//            is held, the flag is set and the thread waited for; prints
//            "stopped in N ms" and "left K" (processes it started that are
//            not reaped); exit 0 when the run ended as stopped
int converterChild(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return ChildUsage;
    const QString mode = args.at(2);
    const QString input = args.at(4);
    const QString output = args.at(5);
    ConversionReport::Setup setup;
    setup.programFolder = args.at(3);
    setup.searchPath = false;
    if (mode == QLatin1String("single")) {
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        QString mesg;
        conv.audioConverterRun(input, output, mesg);
        return 0;
    }
    if (mode == QLatin1String("queue")) {
        ConversionQueue queue(setup);
        queue.start({Conversion::Job{input, output}});
        return app.exec();
    }
    if (mode == QLatin1String("takes")) {
        QVector<Conversion::Job> jobs;
        const int count = qEnvironmentVariableIntValue("ZQE_TEST_JOBS");
        for (int i = 0; i < count; ++i)
            jobs.append(Conversion::Job{input, QDir(output).filePath(QStringLiteral("%1.wav").arg(i))});
        ConversionQueue queue(setup);
        std::puts("converting");
        std::fflush(stdout);
        queue.start(jobs);
        for (const Conversion::Job& job : jobs)
            queue.take(job.source, job.target);
        return 0;
    }
    if (mode == QLatin1String("quit")) {
        ConversionQueue queue(setup);
        queue.start({Conversion::Job{input, output}});
        const QString pidFile = qEnvironmentVariable("FAKE_FFMPEG_PID");
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (QFileInfo::exists(pidFile))
                QCoreApplication::quit();
        });
        poll.start(10);
        return app.exec();
    }
    if (mode == QLatin1String("wave")) {
        // As a program started without them: the next descriptors made
        // take their numbers.
        ::close(0);
        ::close(1);
        ::close(2);
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        QString mesg;
        conv.audioConverterWaveRun(input, output, mesg);
        QFile f(output + QStringLiteral(".mesg"));
        const QByteArray bytes = mesg.toUtf8();
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && conv.lastRun().exitCode == 0 ? 0 : 1;
    }
    if (mode == QLatin1String("held-raw") || mode == QLatin1String("held-wave")) {
#ifdef Q_OS_LINUX
        const int held = holdExecs();
        if (held < 0)
            return ChildNoSeccomp;
        // Ten seconds: a start whose stop is not read ends only then.
        setup.stallLimitMs = 10000;
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        std::atomic<bool> stop{false};
        conv.setStopFlag(&stop);
        std::thread run([&] {
            QString mesg;
            if (mode == QLatin1String("held-wave"))
                conv.audioConverterWaveRun(input, output, mesg);
            else
                conv.audioConverterRun(input, output, mesg);
        });
        // Readable once an exec waits for its answer.
        pollfd waiting{held, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1) {
            std::puts("no exec held");
            std::fflush(stdout);
            std::_Exit(3);
        }
        QElapsedTimer t;
        t.start();
        stop = true;
        run.join();
        const qint64 ms = t.elapsed();
        int left = 0;
        while (::waitpid(-1, nullptr, WNOHANG) > 0)
            ++left;  // ended and not reaped
        if (::waitpid(-1, nullptr, WNOHANG) == 0)
            ++left;  // still running
        std::printf("stopped in %lld ms\nleft %d\n", ms, left);
        std::fflush(stdout);
        return conv.lastRun().timedOut ? 0 : 1;
#else
        return ChildNoSeccomp;
#endif
    }
    if (mode == QLatin1String("refused")) {
#ifdef Q_OS_LINUX
        if (!refuseSetpgid())
            return ChildNoSeccomp;
#endif
        setup.stallLimitMs = 300;
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        QString mesg;
        conv.audioConverterRun(input, output, mesg);
        return conv.lastRun().timedOut ? 0 : 1;
    }
    return ChildUsage;
}

} // namespace

class TestAudioConverter : public QObject {
    Q_OBJECT

    QTemporaryDir work;      // inputs and outputs
    QTemporaryDir rawFolder; // the system temporary folder while the tests run
    QByteArray savedTmp;
    QString input;

    QString path(const QString& name) const { return work.filePath(name); }

    // A converter that finds only the fake.
    static void useFake(audioconverter& conv)
    {
        conv.setProgramFolder(fakeFolder);
        conv.setSearchPathUsed(false);
    }

    static QStringList recordedArguments(const QString& file)
    {
        QStringList args;
        const QByteArray bytes = readAll(file);
        for (const QByteArray& a : bytes.split('\0'))
            args << QString::fromUtf8(a);
        if (!args.isEmpty())
            args.removeLast();  // after the last terminator
        return args;
    }

    // The editor stand-in, with a temporary folder of its own (a killed
    // one leaves its run's folder behind).
    void startEditor(QProcess& editor, const QString& mode, const QString& output, const QTemporaryDir& temp,
                     const QStringList& extraEnvironment = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        for (const QString& e : extraEnvironment)
            env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
        editor.setProcessEnvironment(env);
        editor.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--converter-child"), mode, fakeFolder, input, output});
    }

    // A stand-in for ffmpeg: a shell script named ffmpeg in a folder of its
    // own, which the converter is then given as the only place to look.
    static bool writeScript(const QTemporaryDir& bin, const QByteArray& text)
    {
        QFile f(bin.filePath(QStringLiteral("ffmpeg")));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size()
               && f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    static void useScript(audioconverter& conv, const QTemporaryDir& bin)
    {
        conv.setProgramFolder(bin.path());
        conv.setSearchPathUsed(false);
    }

    // What is left beside this run's lock file, which stays for its life.
    QStringList leftInRawFolder() const
    {
        QStringList left = QDir(rawFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeOne(PrivateTemp::lockName(PrivateTemp::runId()));
        return left;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QVERIFY(rawFolder.isValid());
        QVERIFY2(QFileInfo(fakeFolder + QStringLiteral("/ffmpeg")).isExecutable(), qPrintable(fakeFolder));
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(rawFolder.path()));
        QCOMPARE(QDir::tempPath(), rawFolder.path());
        input = path(QStringLiteral("in.mp3"));
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not really mp3");
    }

    void cleanupTestCase()
    {
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }

    void init()
    {
        for (const char* v : fakeVariables)
            qunsetenv(v);
    }

    // Input and output are local files by the file protocol, and ffmpeg may
    // use no other protocol for either; the input may be read only as one of
    // the audio formats, named before the input. No banner, and each line
    // of the error output marked with its level.
    void argumentLists()
    {
        const QString formats = QStringLiteral("wav,aiff,w64,ape,flac,mp3,mov,asf,aac,oma,ac3,eac3,ogg");
        QCOMPARE(audioconverter::inputFormatList(), formats);
        QCOMPARE(audioconverter::rawArguments(QStringLiteral("/a/in.flac"), QStringLiteral("/t/Ab3De9z")),
                 (QStringList{"-hide_banner", "-loglevel", "level+info", "-protocol_whitelist", "file",
                              "-format_whitelist", formats, "-i", "file:/a/in.flac", "-fs", "4294967260", "-ar",
                              "48000", "-ac", "2", "-f", "s16le", "-protocol_whitelist", "file", "-y",
                              "file:/t/Ab3De9z"}));
        // Without a file named, the output is the file handed over as
        // descriptor 3, by the pipe protocol alone.
        QCOMPARE(audioconverter::rawArguments(QStringLiteral("/a/in.flac"), QString()).mid(17),
                 (QStringList{"-protocol_whitelist", "pipe", "-y", "pipe:3"}));
        QCOMPARE(audioconverter::waveArguments(QStringLiteral("/a/in.flac"), QString()).mid(15),
                 (QStringList{"-protocol_whitelist", "pipe", "-y", "pipe:3"}));
        // The raw output ends once past the largest sample data the stored
        // format holds.
        QCOMPARE(audioconverter::rawSizeLimit(), qint64(Q_UINT64_C(0xFFFFFFFF) - 36 + 1));
        QCOMPARE(audioconverter::waveArguments(QStringLiteral("/a/in.flac"), QStringLiteral("/p/out.wav")),
                 (QStringList{"-hide_banner", "-loglevel", "level+info", "-protocol_whitelist", "file",
                              "-format_whitelist", formats, "-i", "file:/a/in.flac", "-ar", "48000", "-ac", "2", "-f",
                              "wav", "-protocol_whitelist", "file", "-y", "file:/p/out.wav"}));
    }

    // Every suffix the program accepts is read by a format of the list, and
    // the real ffmpeg knows each of them as an input format.
    void inputFormatsOfTheAcceptedSuffixes()
    {
        const QStringList list = audioconverter::inputFormatList().split(QLatin1Char(','));
        for (const QString& suffix : SoundNames::soundFileSuffixes()) {
            const QStringList formats = audioconverter::inputFormatsFor(suffix);
            QVERIFY2(!formats.isEmpty(), qPrintable(suffix));
            for (const QString& f : formats)
                QVERIFY2(list.contains(f), qPrintable(suffix + QLatin1Char(' ') + f));
            QCOMPARE(audioconverter::inputFormatsFor(suffix.toUpper()), formats);
        }
        QVERIFY(audioconverter::inputFormatsFor(QStringLiteral("m3u8")).isEmpty());
        QVERIFY(audioconverter::inputFormatsFor(QStringLiteral("ffconcat")).isEmpty());

        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-demuxers")});
        QVERIFY(p.waitForFinished(30000));
        // " D  name   description", a name holding each format it reads.
        QStringList known;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields.at(0).contains('D'))
                known += QString::fromLatin1(fields.at(1)).split(QLatin1Char(','));
        }
        for (const QString& f : list)
            QVERIFY2(known.contains(f), qPrintable(f));
    }

    void localFileArguments_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("argument");
        const QString here = QDir::currentPath();
        QTest::newRow("absolute") << "/a/b c.wav" << "file:/a/b c.wav";
        QTest::newRow("relative") << "x.wav" << "file:" + here + "/x.wav";
        QTest::newRow("looks like a URL") << "http://127.0.0.1:8080/x.wav"
                                          << "file:" + here + "/http://127.0.0.1:8080/x.wav";
        QTest::newRow("\"..\" is left to the system") << "/a/link/../b.wav" << "file:/a/link/../b.wav";
        QTest::newRow("looks like an option") << "-y" << "file:" + here + "/-y";
        QTest::newRow("another protocol") << "pipe:0" << "file:" + here + "/pipe:0";
    }
    void localFileArguments()
    {
        QFETCH(QString, path);
        QFETCH(QString, argument);
        QCOMPARE(audioconverter::localFileArgument(path), argument);
    }

    // What ffmpeg is given, one argument each, also for names with blanks
    // and letters outside Latin-1; the raw file lies in a folder of its own
    // in the temporary folder and has a name of 7 letters and digits.
    void argumentsReachTheProgram()
    {
        const QString odd = path(QStringLiteral("Klänge 01 鼓 'x'.wav"));
        QVERIFY(QFile::copy(input, odd));
        const QString args = path(QStringLiteral("args"));
        qputenv("FAKE_FFMPEG_ARGS", QFile::encodeName(args));
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(odd, path(QStringLiteral("out.raw.wav")), mesg);
        const QString formats = audioconverter::inputFormatList();
        const QStringList raw = recordedArguments(args);
        const QStringList head{"-hide_banner", "-loglevel", "level+info"};
        const QString real = QFileInfo(odd).canonicalFilePath();  // the system's name of it
        // The output is the file handed over as descriptor 3.
        QCOMPARE(raw, head + (QStringList{"-protocol_whitelist", "file", "-format_whitelist", formats, "-i",
                                          "file:" + real, "-fs", "4294967260", "-ar", "48000", "-ac", "2", "-f",
                                          "s16le", "-protocol_whitelist", "pipe", "-y", "pipe:3"}));

        const QString wav = path(QStringLiteral("prev iew.wav"));
        conv.audioConverterWaveRun(odd, wav, mesg);
        QCOMPARE(recordedArguments(args),
                 head + (QStringList{"-protocol_whitelist", "file", "-format_whitelist", formats, "-i", "file:" + real,
                                     "-ar", "48000", "-ac", "2", "-f", "wav", "-protocol_whitelist", "pipe", "-y",
                                     "pipe:3"}));
    }

    void twoRunsUseTwoTemporaryFiles()
    {
        // The stand-in names the file it was handed.
        QTemporaryDir bin(work.filePath(QStringLiteral("two-XXXXXX")));
        QVERIFY(bin.isValid());
        QVERIFY(writeScript(bin, "#!/bin/sh\nreadlink /proc/self/fd/3 >&2\n"));
        audioconverter first;
        audioconverter second;
        useScript(first, bin);
        useScript(second, bin);
        QString firstRaw;
        QString secondRaw;
        first.audioConverterRun(input, path(QStringLiteral("a.wav")), firstRaw);
        second.audioConverterRun(input, path(QStringLiteral("b.wav")), secondRaw);
        QVERIFY2(firstRaw.startsWith(rawFolder.path() + QStringLiteral("/zqe-")), qPrintable(firstRaw));
        QVERIFY(firstRaw != secondRaw);
        QVERIFY2(leftInRawFolder().isEmpty(), qPrintable(leftInRawFolder().join(QLatin1Char(' '))));
    }

    // The run's folder renamed away while ffmpeg runs and a link to a
    // folder of the user's put at its name: nothing is written into that
    // folder nor removed from it, and the conversion is whole.
    void linkAtTheRunFolder_data()
    {
        QTest::addColumn<QByteArray>("gate");  // where the fake waits for the link
        QTest::newRow("before ffmpeg writes") << QByteArray("FAKE_FFMPEG_GATE_FIRST");
        QTest::newRow("after ffmpeg wrote") << QByteArray("FAKE_FFMPEG_GATE");
    }
    void linkAtTheRunFolder()
    {
        QFETCH(QByteArray, gate);
        QTemporaryDir victim(work.filePath(QStringLiteral("victim-XXXXXX")));
        QVERIFY(victim.isValid());
        QVERIFY(QDir(victim.path()).mkpath(QStringLiteral("sub")));
        QVERIFY(writeText(victim.filePath(QStringLiteral("keep.txt")), "the user's own"));
        QVERIFY(writeText(victim.filePath(QStringLiteral("sub/deep.txt")), "deeper"));
        const auto snapshot = [&] {
            QStringList all;
            QDirIterator it(victim.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString entry = it.next();
                all << entry + QLatin1Char('=') + QString::fromLatin1(readAll(entry).toHex());
            }
            all.sort();
            return all;
        };
        const QStringList before = snapshot();

        const QString mark = path(QStringLiteral("link-run.mark"));
        const QString open = path(QStringLiteral("link-run.gate"));
        QFile::remove(open);
        qputenv("FAKE_FFMPEG_BYTES", "4000");
        qputenv("FAKE_FFMPEG_MARK", QFile::encodeName(mark));
        qputenv(gate.constData(), QFile::encodeName(open));
        const QString out = path(QStringLiteral("linked.wav"));
        QFile::remove(out);
        audioconverter conv;
        useFake(conv);
        QString mesg;
        std::thread run([&] { conv.audioConverterRun(input, out, mesg); });
        const GateOpenedAtEnd release{run, open};

        // While the fake runs: its folder away, a link in its place.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mark), 20000);
        const QStringList folders = QDir(rawFolder.path()).entryList(
            {PrivateTemp::folderPrefix(PrivateTemp::runId()) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
        const QString name = folders.value(0);
        const QString runFolder = rawFolder.filePath(name);
        const QString away = path(QStringLiteral("away-") + name);
        const bool swapped = folders.size() == 1 && QFile::rename(runFolder, away)
                             && QFile::link(victim.path(), runFolder);
        QVERIFY(writeText(open, "go"));
        run.join();
        QVERIFY2(swapped, qPrintable(folders.join(QLatin1Char(' '))));

        QCOMPARE(snapshot(), before);
        QCOMPARE(QFileInfo(runFolder).symLinkTarget(), victim.path());  // left alone
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::Success);
        QCOMPARE(j.size, 4044u);
        QVERIFY(readAll(out).mid(44) == fakeBytes(4000));
        QVERIFY(QFile::remove(runFolder));
        QVERIFY(QDir(away).removeRecursively());
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // Export Sound: a link to a file elsewhere put at the exported name
    // while ffmpeg converts (a folder others may write to). The export's
    // file is made in the folder and renamed over the name: the link goes,
    // the file it led to stays as it was. A folder put there is refused.
    void linkAtTheExportedName_data()
    {
        QTest::addColumn<QString>("entry");  // what is put at the name
        QTest::newRow("a link to a file") << QStringLiteral("link");
        QTest::newRow("a link that leads nowhere") << QStringLiteral("dangling");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void linkAtTheExportedName()
    {
        QFETCH(QString, entry);
        QTemporaryDir victim(work.filePath(QStringLiteral("victim-XXXXXX")));
        QVERIFY(victim.isValid());
        const QString kept = victim.filePath(QStringLiteral("keep.wav"));
        QVERIFY(writeText(kept, "the user's own"));
        QTemporaryDir exportFolder(work.filePath(QStringLiteral("export-XXXXXX")));
        QVERIFY(exportFolder.isValid());
        QCOMPARE(::chmod(QFile::encodeName(exportFolder.path()).constData(), 0777), 0);
        const QString out = exportFolder.filePath(QStringLiteral("Kick.wav"));

        const QString mark = path(QStringLiteral("export-run.mark"));
        const QString open = path(QStringLiteral("export-run.gate"));
        QFile::remove(open);
        qputenv("FAKE_FFMPEG_BYTES", "4000");
        qputenv("FAKE_FFMPEG_MARK", QFile::encodeName(mark));
        qputenv("FAKE_FFMPEG_GATE", QFile::encodeName(open));
        audioconverter conv;
        useFake(conv);
        audioconverter::RawRun raw;
        std::thread run([&] {
            raw = conv.runToRaw(input);
            audioconverter::writePlainStored(raw, input, out);
        });
        const GateOpenedAtEnd release{run, open};

        // While ffmpeg converts: something at the exported name.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mark), 20000);
        bool put = false;
        if (entry == QLatin1String("link"))
            put = QFile::link(kept, out);
        else if (entry == QLatin1String("dangling"))
            put = QFile::link(victim.filePath(QStringLiteral("none.wav")), out);
        else
            put = QDir().mkdir(out);
        QVERIFY(writeText(open, "go"));
        run.join();
        QVERIFY(put);

        QCOMPARE(readAll(kept), QByteArray("the user's own"));
        QCOMPARE(QDir(victim.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("keep.wav")});
        QCOMPARE(QDir(exportFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Kick.wav")});
        if (entry == QLatin1String("folder")) {
            QVERIFY(!raw.status.outputWritten);
            QCOMPARE(raw.writeError, QStringLiteral("It is not a regular file."));
            QVERIFY(QFileInfo(out).isDir());
            QVERIFY(QDir().rmdir(out));
        } else {
            QVERIFY2(raw.status.outputWritten, qPrintable(raw.writeError));
            QVERIFY(!QFileInfo(out).isSymLink());
            QVERIFY(QFileInfo(out).isFile());
            QVERIFY(readAll(out).mid(44) == fakeBytes(4000));
        }
        QVERIFY(leftInRawFolder().isEmpty());
    }

    void judging_data()
    {
        QTest::addColumn<QByteArray>("errorText");  // "<unset>" for the fake's banner
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("crash");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<qint64>("outputSize");  // -1: no output file
        QTest::addColumn<QByteArray>("source");   // the input's bytes; empty: in.mp3 as made

        const QByteArray banner("<unset>");
        QTest::newRow("no error output: the program ran") << QByteArray("") << 0 << QByteArray("100") << false
                                                          << Outcome::Success << qint64(144) << QByteArray();
        QTest::newRow("invalid data") << QByteArray("in.mp3: Invalid data found when processing input\n") << 1
                                      << QByteArray("0") << false << Outcome::InvalidData << qint64(-1) << QByteArray();
        QTest::newRow("argument list, before option") << QByteArray("Error splitting the argument list: Option not found\n")
                                                      << 1 << QByteArray("0") << false
                                                      << Outcome::ArgumentListError << qint64(-1) << QByteArray();
        QTest::newRow("option before invalid argument") << QByteArray("Option not found\nInvalid argument\n") << 1
                                                        << QByteArray("0") << false << Outcome::OptionNotFound
                                                        << qint64(-1) << QByteArray();
        QTest::newRow("invalid argument") << QByteArray("x.wav: Invalid argument\n") << 1 << QByteArray("0") << false
                                          << Outcome::InvalidArgument << qint64(-1) << QByteArray();
        QTest::newRow("conversion failed") << QByteArray("Conversion failed!\n") << 1 << QByteArray("0") << false
                                           << Outcome::GeneralFailure << qint64(-1) << QByteArray();
        QTest::newRow("listed text with exit 0 and a whole output") << QByteArray("Invalid argument\n") << 0
                                                                    << QByteArray("400") << false
                                                                    << Outcome::Success << qint64(444) << QByteArray();
        QTest::newRow("damaged input with exit 0 and a whole output")
            << QByteArray("[error] in.wav: Invalid data found when processing input\n") << 0 << QByteArray("400")
            << false << Outcome::Success << qint64(444) << QByteArray();
        QTest::newRow("output cut off, exit 0: nothing written")
            << QByteArray("[error] Error writing trailer of file:/t/Ab3De9z: No space left on device\n") << 0
            << QByteArray("400") << false << Outcome::GeneralFailure << qint64(-1) << QByteArray();
        QTest::newRow("other case is not a listed text") << QByteArray("invalid data found when processing input\n")
                                                         << 0 << QByteArray("400") << false << Outcome::Success
                                                         << qint64(444) << QByteArray();
        QTest::newRow("no such file, exit 1: not a silent success")
            << QByteArray("/x/in.mp3: No such file or directory\n") << 1 << QByteArray("none") << false
            << Outcome::GeneralFailure << qint64(-1) << QByteArray();
        QTest::newRow("permission denied, exit 1") << QByteArray("/x/in.mp3: Permission denied\n") << 1
                                                   << QByteArray("none") << false << Outcome::GeneralFailure
                                                   << qint64(-1) << QByteArray();
        QTest::newRow("samples with exit 1") << banner << 1 << QByteArray("4000") << false << Outcome::GeneralFailure
                                             << qint64(-1) << QByteArray();
        QTest::newRow("crash") << banner << 0 << QByteArray("4000") << true << Outcome::Signalled
                               << qint64(-1) << QByteArray();
        QTest::newRow("no samples: 44-byte success") << banner << 0 << QByteArray("0") << false
                                                     << Outcome::Success << qint64(44) << QByteArray();
        QTest::newRow("raw file untouched: the header alone") << banner << 0 << QByteArray("none") << false
                                                              << Outcome::Success << qint64(44) << QByteArray();
        QTest::newRow("damaged input with exit 0 and no samples")
            << QByteArray("[error] in.wav: Invalid data found when processing input\n") << 0 << QByteArray("0")
            << false << Outcome::InvalidData << qint64(-1) << QByteArray();
        // A FLAC whose stream information gives 15 seconds of sound over
        // frames that are noise: ffmpeg exits 0 having written nothing.
        QTest::newRow("no samples from a FLAC that holds sound") << banner << 0 << QByteArray("0") << false
                                                                << Outcome::NoSound << qint64(-1)
                                                                << Fixtures::flacFile(44100, 15 * 44100, 300);
        QTest::newRow("no samples from a WAV that holds sound") << banner << 0 << QByteArray("0") << false
                                                               << Outcome::NoSound << qint64(-1)
                                                               << Fixtures::wavFile(48000, 2, 16, QByteArray(4000, 1));
        QTest::newRow("no samples from a WAV without sound: the header alone")
            << banner << 0 << QByteArray("0") << false << Outcome::Success << qint64(44)
            << Fixtures::wavFile(48000, 2, 16, QByteArray());
        // Sources cut short: their headers claim 3 seconds, the files end
        // before the first sample (ffmpeg says "Duration: N/A" of the WAV
        // and the Wave64 file).
        const QByteArray threeSeconds(3 * 44100 * 4, '\x21');
        QTest::newRow("no samples from a WAV claiming 3 s, cut after its header")
            << banner << 0 << QByteArray("0") << false << Outcome::NoSound << qint64(-1)
            << Fixtures::wavFile(44100, 2, 16, threeSeconds).left(44);
        QTest::newRow("no samples from an AIFF claiming 3 s, cut before its samples")
            << banner << 0 << QByteArray("0") << false << Outcome::NoSound << qint64(-1)
            << Fixtures::aiffFile(false, 44100, 2, 16, threeSeconds).left(54);
        QTest::newRow("no samples from a Wave64 claiming 3 s, cut before its samples")
            << banner << 0 << QByteArray("0") << false << Outcome::NoSound << qint64(-1)
            << Fixtures::wave64File(44100, 2, 16, threeSeconds).left(104);
        // Too short for ffmpeg's resampler, which writes nothing of it.
        QTest::newRow("no samples from a WAV of 16 frames: the header alone")
            << banner << 0 << QByteArray("0") << false << Outcome::Success << qint64(44)
            << Fixtures::wavFile(44100, 2, 16, QByteArray(16 * 4, '\x21'));
        QTest::newRow("samples") << banner << 0 << QByteArray("4000") << false << Outcome::Success << qint64(4044)
                                 << QByteArray();
    }

    void judging()
    {
        QFETCH(QByteArray, errorText);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, crash);
        QFETCH(Outcome, outcome);
        QFETCH(qint64, outputSize);
        QFETCH(QByteArray, source);
        const QString input = source.isEmpty() ? this->input : path(QStringLiteral("judged.source"));
        if (!source.isEmpty())
            QVERIFY(writeText(input, source));

        if (errorText != "<unset>")
            qputenv("FAKE_FFMPEG_STDERR", errorText);
        qputenv("FAKE_FFMPEG_EXIT", QByteArray::number(exitCode));
        qputenv("FAKE_FFMPEG_BYTES", bytes);
        if (crash)
            qputenv("FAKE_FFMPEG_CRASH", "1");

        const QString out = path(QStringLiteral("judged.wav"));
        QFile::remove(out);
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        QCOMPARE(mesg, errorText == "<unset>" ? QStringLiteral("ffmpeg version fake Copyright (c) the tests\n")
                                              : QString::fromUtf8(errorText));
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, outcome);
        QCOMPARE(QFileInfo(out).exists() ? QFileInfo(out).size() : qint64(-1), outputSize);
        QCOMPARE(j.size, outcome == Outcome::Success ? quint32(outputSize) : 0u);
        QVERIFY(leftInRawFolder().isEmpty());

        // The sound export says the same: a file only on success, otherwise
        // the failure.
        ConversionReport::Setup setup;
        setup.programFolder = fakeFolder;
        setup.searchPath = false;
        const QString exported = path(QStringLiteral("judged.exported.wav"));
        QFile::remove(exported);
        const SoundExporter::Conversion c = ConversionReport::exportConverter(setup)(input, exported);
        QCOMPARE(c.status == SoundExporter::Conversion::Ok, outcome == Outcome::Success);
        QCOMPARE(QFileInfo(exported).exists() ? QFileInfo(exported).size() : qint64(-1), outputSize);
        if (outcome == Outcome::InvalidData && errorText.startsWith("[error]"))  // ffmpeg's error line
            QVERIFY2(c.errorOutput.contains(QLatin1String("Invalid data found when processing input")),
                     qPrintable(c.errorOutput));
        if (outcome == Outcome::NoSound)
            QCOMPARE(c.errorOutput, QStringLiteral("File Location: ") + input
                                        + QStringLiteral("\r\nNo sound came out of the file: ffmpeg ended without "
                                                         "writing any samples, though the file holds sound."));
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // One second of audio: 192,000 bytes of samples behind the header.
    void oneSecondHeaderBytes()
    {
        qputenv("FAKE_FFMPEG_BYTES", "192000");
        const QString out = path(QStringLiteral("second.wav"));
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::Success);
        QCOMPARE(j.size, 192044u);
        const QByteArray b = readAll(out);
        QCOMPARE(b.size(), 192044);
        const QByteArray expected = QByteArray::fromHex("52494646"   // RIFF
                                                        "24ee0200"   // 192036
                                                        "57415645666d7420"  // WAVEfmt
                                                        "10000000"   // 16
                                                        "0100"       // PCM
                                                        "0200"       // 2 channels
                                                        "80bb0000"   // 48000
                                                        "00ee0200"   // 192000 bytes a second
                                                        "0400"       // block alignment
                                                        "1000"       // 16 bits
                                                        "64617461"   // data
                                                        "00ee0200"); // 192000
        QCOMPARE(b.left(44).toHex(), expected.toHex());
        QVERIFY(b.mid(44) == fakeBytes(192000));
    }

    void lengthFields_data()
    {
        QTest::addColumn<qint64>("samples");
        for (qint64 n : {qint64(1), qint64(4), qint64(409599), qint64(409600), qint64(409601), qint64(1000003)})
            QTest::addRow("%lld bytes", n) << n;
    }

    void lengthFields()
    {
        QFETCH(qint64, samples);
        qputenv("FAKE_FFMPEG_BYTES", QByteArray::number(samples));
        const QString out = path(QStringLiteral("len.wav"));
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        const QByteArray b = readAll(out);
        QCOMPARE(qint64(b.size()), samples + 44);
        QCOMPARE(qint64(u32At(b, 4)), qint64(b.size()) - 8);
        QCOMPARE(qint64(u32At(b, 40)), qint64(b.size()) - 44);
        QVERIFY(b.mid(44) == fakeBytes(samples));
    }

    // A failed run leaves an existing output as it was.
    void failedRunKeepsTheOldOutput()
    {
        const QString out = path(QStringLiteral("kept.wav"));
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old sound");
        }
        qputenv("FAKE_FFMPEG_STDERR", "in.mp3: Permission denied\n");
        qputenv("FAKE_FFMPEG_EXIT", "1");
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::GeneralFailure);
        QCOMPARE(readAll(out), QByteArray("old sound"));
    }

    // ffmpeg that shows no sign of work for the stall limit (its output
    // stops growing, its error output stays silent) is stopped; the run
    // fails.
    void stalledProgramIsStopped()
    {
        qputenv("FAKE_FFMPEG_SLEEP_MS", "60000");
        qputenv("FAKE_FFMPEG_BYTES", "4000");
        const QString out = path(QStringLiteral("late.wav"));
        audioconverter conv;
        useFake(conv);
        conv.setStallLimit(300);
        QCOMPARE(conv.stallLimit(), 300);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        QVERIFY(conv.lastRun().timedOut);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::Stalled);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(leftInRawFolder().isEmpty());

        conv.audioConverterWaveRun(input, out, mesg);
        QVERIFY(conv.lastRun().timedOut);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::Stalled);
    }

    // A conversion that takes far longer than the stall limit is never cut
    // short while ffmpeg keeps working: its output file grows or it reports
    // progress on its error output, a little at a time.
    void workingProgramIsNeverStopped_data()
    {
        QTest::addColumn<QByteArray>("dripTo");
        QTest::addColumn<bool>("waveRun");
        QTest::newRow("output grows") << QByteArray("file") << false;
        QTest::newRow("progress on the error output") << QByteArray("stderr") << false;
        QTest::newRow("own WAV, output grows") << QByteArray("file") << true;
    }

    void workingProgramIsNeverStopped()
    {
        QFETCH(QByteArray, dripTo);
        QFETCH(bool, waveRun);
        // 20 signs of work, one every tenth of the stall limit: the whole
        // run lasts about twice the limit.
        qputenv("FAKE_FFMPEG_DRIP", "20:100");
        qputenv("FAKE_FFMPEG_DRIP_TO", dripTo);
        qputenv("FAKE_FFMPEG_BYTES", "4000");
        const QString out = path(QStringLiteral("slow.wav"));
        QFile::remove(out);
        audioconverter conv;
        useFake(conv);
        conv.setStallLimit(1000);
        QString mesg;
        if (waveRun)
            conv.audioConverterWaveRun(input, out, mesg);
        else
            conv.audioConverterRun(input, out, mesg);
        QVERIFY(!conv.lastRun().timedOut);
        QCOMPARE(conv.lastRun().exitCode, 0);
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::Success);
        QCOMPARE(readAll(out), waveRun ? fakeBytes(4000) : readAll(out).left(44) + fakeBytes(4000));
        QCOMPARE(j.size, waveRun ? 4000u : 4044u);
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // The program reads its input to the end before it works: the run ends
    // only because the converter closes the input channel.
    void inputChannelIsClosed()
    {
        qputenv("FAKE_FFMPEG_STDIN", "1");
        qputenv("FAKE_FFMPEG_BYTES", "16");
        const QString out = path(QStringLiteral("stdin.wav"));
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        QVERIFY(!conv.lastRun().timedOut);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::Success);
    }

    void programMissing()
    {
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        const QString out = path(QStringLiteral("missing.wav"));
        audioconverter conv;
        conv.setProgramFolder(empty.path());
        conv.setSearchPathUsed(false);
        QVERIFY(conv.programPath().isEmpty());
        QString mesg = QStringLiteral("left over");
        conv.audioConverterRun(input, out, mesg);
        QVERIFY(mesg.isEmpty());
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::ProgramMissing);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY2(leftInRawFolder().isEmpty(), qPrintable(leftInRawFolder().join(QLatin1Char(' '))));
    }

    void programLookup()
    {
        audioconverter conv;
        QCOMPARE(conv.programFolder(), QCoreApplication::applicationDirPath());

        // Beside the program first, even when the search path has one.
        const QByteArray savedPath = qgetenv("PATH");
        QTemporaryDir other(work.filePath(QStringLiteral("other-XXXXXX")));
        QVERIFY(QFile::copy(fakeFolder + QStringLiteral("/ffmpeg"), other.filePath(QStringLiteral("ffmpeg"))));
        qputenv("PATH", QFile::encodeName(other.path()));
        conv.setProgramFolder(fakeFolder);
        QCOMPARE(QFileInfo(conv.programPath()).absolutePath(), QFileInfo(fakeFolder).absoluteFilePath());

        // Then on the search path.
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        conv.setProgramFolder(empty.path());
        QCOMPARE(QFileInfo(conv.programPath()).absolutePath(), QFileInfo(other.path()).absoluteFilePath());
        conv.setSearchPathUsed(false);
        QVERIFY(conv.programPath().isEmpty());
        qputenv("PATH", savedPath);
    }

    // Raw data that the header's 32-bit lengths cannot describe is refused,
    // not written with wrapped lengths (the fake makes a sparse file).
    void rawDataOf4GiBIsRefused()
    {
        qputenv("FAKE_FFMPEG_SIZE", QByteArray::number(qulonglong(StoredSound::MaxDataLength + 1)));
        const QString out = path(QStringLiteral("huge.wav"));
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, out, mesg);
        QVERIFY(!conv.lastRun().outputWritten);
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::TooLarge);
        // The message says so, for a kit file as for the export.
        const QString tooLong = QStringLiteral("The sound is too long: a sound file holds less than 4 GiB of samples.");
        QCOMPARE(Conversion::report(Conversion::Caller::RawFile, j, input, mesg).text,
                 QStringLiteral("Wrong data in file\uFF1A\r\nFile Location: ") + input + QStringLiteral("\r\n")
                     + tooLong);
        QCOMPARE(Conversion::reason(j, mesg), tooLong);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(leftInRawFolder().isEmpty());
        QCOMPARE(QDir(work.path()).entryList({QStringLiteral(".zqe-save-*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The output is put in place whole, with the permissions an ordinary
    // new file gets (or the replaced file's), and nothing else is left.
    void outputFileIsPutInPlace()
    {
        qputenv("FAKE_FFMPEG_BYTES", "64");
        const QString fresh = path(QStringLiteral("fresh.wav"));
        const QString plain = path(QStringLiteral("plain.bin"));
        {
            QFile f(plain);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterRun(input, fresh, mesg);
        QVERIFY(conv.judgeLastRun(mesg, fresh).ok());
        QCOMPARE(QFileInfo(fresh).permissions(), QFileInfo(plain).permissions());

        QVERIFY(QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        conv.audioConverterRun(input, fresh, mesg);
        QCOMPARE(QFileInfo(fresh).size(), qint64(108));
        QCOMPARE(QFileInfo(fresh).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QDir(work.path()).entryList({QStringLiteral(".zqe-save-*.tmp")}, QDir::Files | QDir::Hidden), QStringList());

        // An output folder that does not exist.
        const QString nowhere = path(QStringLiteral("no folder/x.wav"));
        conv.audioConverterRun(input, nowhere, mesg);
        QVERIFY(!conv.lastRun().outputWritten);
        QCOMPARE(conv.judgeLastRun(mesg, nowhere).outcome, Outcome::GeneralFailure);
    }

    // A short converted sound into a folder on a full disk (the export's
    // write): all of it is in the write buffer until the commit's flush,
    // which fails. The file that was there stays, the system's reason comes
    // back, nothing else is left; with room again the write goes through.
    void smallOutputOnAFullDisk()
    {
        FullVolume volume;
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        qputenv("FAKE_FFMPEG_BYTES", "64");
        const QString out = volume.filePath(QStringLiteral("Kick.wav"));
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old sound") == 9);
        }
        QVERIFY(volume.fill());
        audioconverter conv;
        useFake(conv);
        audioconverter::RawRun run = conv.runToRaw(input);
        QVERIFY(run.samplesReady);
        audioconverter::writePlainStored(run, input, out);
        QVERIFY(!run.status.outputWritten);
        QCOMPARE(run.writeError, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(readAll(out), QByteArray("old sound"));
        QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Kick.wav"});

        QVERIFY(volume.release());
        run = conv.runToRaw(input);
        audioconverter::writePlainStored(run, input, out);
        QVERIFY(run.status.outputWritten);
        QCOMPARE(QFileInfo(out).size(), qint64(108));
    }

    // The WAV mode leaves the output to ffmpeg.
    void waveRunIsJudgedLikeTheOthers()
    {
        qputenv("FAKE_FFMPEG_BYTES", "300");
        const QString out = path(QStringLiteral("preview.wav"));
        audioconverter conv;
        useFake(conv);
        QString mesg;
        conv.audioConverterWaveRun(input, out, mesg);
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::Success);
        QCOMPARE(j.size, 300u);
        QVERIFY(readAll(out) == fakeBytes(300));

        qputenv("FAKE_FFMPEG_EXIT", "1");
        conv.audioConverterWaveRun(input, out, mesg);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::GeneralFailure);
    }

    void randomNames()
    {
        const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9]*$"));
        for (int length : {0, 1, 7, 64}) {
            const QString s = audioconverter::randomQString(length);
            QCOMPARE(s.size(), length);
            QVERIFY(alphabet.match(s).hasMatch());
        }
        QVERIFY(audioconverter::randomQString(7) != audioconverter::randomQString(7));
    }

    // A stop ends ffmpeg and whatever it started: a stand-in that starts a
    // child and then waits for ever is stopped as a stalled run and by the
    // stop flag; afterwards neither process is left. So does any end of a
    // run: a stand-in that ends at once leaves no child behind.
    void stopEndsWhatTheProgramStarted_data()
    {
        QTest::addColumn<bool>("byFlag");
        QTest::addColumn<bool>("endsItself");  // the stand-in ends at once, leaving its child running
        QTest::newRow("stalled") << false << false;
        QTest::newRow("stop flag") << true << false;
        QTest::newRow("ends by itself") << false << true;
    }
    void stopEndsWhatTheProgramStarted()
    {
        QFETCH(bool, byFlag);
        QFETCH(bool, endsItself);
        QTemporaryDir bin(work.filePath(QStringLiteral("hang-XXXXXX")));
        QVERIFY(bin.isValid());
        const QString pids = bin.filePath(QStringLiteral("pids"));
        const QString script = bin.filePath(QStringLiteral("ffmpeg"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n"
                    "sleep 300 &\n"
                    "child=$!\n"
                    "echo \"$$ $child\" > \"" + QFile::encodeName(pids) + ".part\"\n"
                    "mv \"" + QFile::encodeName(pids) + ".part\" \"" + QFile::encodeName(pids) + "\"\n"
                    + QByteArray(endsItself ? "exit 0\n" : "wait\n"));
            f.close();
            QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
        audioconverter conv;
        conv.setProgramFolder(bin.path());
        conv.setSearchPathUsed(false);
        conv.setStallLimit(byFlag ? 60000 : 500);
        std::atomic<bool> stop{false};
        conv.setStopFlag(&stop);
        // The flag is set once the stand-in has started its child.
        std::thread stopper([&] {
            if (!byFlag)
                return;
            QElapsedTimer t;
            t.start();
            while (!QFileInfo::exists(pids) && !t.hasExpired(20000))
                QThread::msleep(10);
            stop = true;
        });
        QString mesg;
        conv.audioConverterRun(input, path(QStringLiteral("hung.wav")), mesg);
        stopper.join();
        QCOMPARE(conv.lastRun().timedOut, !endsItself);
        // One that ends well without a sample gives the header alone.
        QCOMPARE(conv.judgeLastRun(mesg, path(QStringLiteral("hung.wav"))).ok(), endsItself);

        const QList<QByteArray> numbers = readAll(pids).trimmed().split(' ');
        QCOMPARE(numbers.size(), 2);
        const qint64 parent = numbers.at(0).toLongLong();
        const qint64 child = numbers.at(1).toLongLong();
        QVERIFY(parent > 0 && child > 0);
        const bool parentGone = processEnds(parent, 5000);
        const bool childGone = processEnds(child, 5000);
        if (!childGone)
            ::kill(pid_t(child), SIGKILL);  // leave nothing behind a failed test
        QVERIFY(parentGone);
        QVERIFY(childGone);
    }

    // ffmpeg reads a sound only as a local file: a path that looks like a
    // URL, or a local playlist that names one, makes no connection, and the
    // run fails as for any file that cannot be read.
    void urlsAreNeverOpened_data()
    {
        QTest::addColumn<bool>("playlist");
        QTest::newRow("path like a URL") << false;
        QTest::newRow("playlist naming a URL") << true;
    }
    void urlsAreNeverOpened()
    {
        QFETCH(bool, playlist);
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString url = QStringLiteral("http://127.0.0.1:%1/x.wav").arg(server.serverPort());
        QString source = url;
        if (playlist) {
            source = path(QStringLiteral("list.m3u8"));
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + url.toUtf8() + "\n#EXT-X-ENDLIST\n");
        }
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        audioconverter conv;
        conv.setProgramFolder(empty.path());
        // A connection that was made would wait for an answer: the limit
        // ends such a run.
        conv.setStallLimit(5000);
        const QString out = path(QStringLiteral("url.wav"));
        QFile::remove(out);
        QString mesg;
        conv.audioConverterRun(source, out, mesg);
        const Conversion::Outcome raw = conv.judgeLastRun(mesg, out).outcome;
        const QString preview = path(QStringLiteral("url.preview.wav"));
        conv.audioConverterWaveRun(source, preview, mesg);
        const Conversion::Outcome wave = conv.judgeLastRun(mesg, preview).outcome;
        QVERIFY(!server.waitForNewConnection(300));
        QVERIFY(!server.hasPendingConnections());
        QVERIFY(!conv.lastRun().timedOut);
        if (playlist) {
            QVERIFY(raw != Outcome::Success && raw != Outcome::ProgramMissing);
            QVERIFY(wave != Outcome::Success && wave != Outcome::ProgramMissing);
        } else {
            QCOMPARE(raw, Outcome::GeneralFailure);
            QCOMPARE(wave, Outcome::GeneralFailure);
            QVERIFY2(mesg.contains(QLatin1String("No such file or directory")), qPrintable(mesg));
        }
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // ffmpeg ends with the program: the editor alone is killed (SIGKILL,
    // which it cannot handle) while ffmpeg hangs, started on the main
    // thread or on a conversion queue's; ffmpeg is gone within a second.
    void endsWithTheProgram_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("run on the main thread") << QStringLiteral("single");
        QTest::newRow("run on a conversion queue's thread") << QStringLiteral("queue");
    }
    void endsWithTheProgram()
    {
#ifndef Q_OS_LINUX
        QSKIP("only Linux signals a child at its parent's death");
#endif
        QFETCH(QString, mode);
        const QString pidFile = path(QStringLiteral("fake-%1.pid").arg(mode));
        qputenv("FAKE_FFMPEG_PID", QFile::encodeName(pidFile));
        qputenv("FAKE_FFMPEG_SLEEP_MS", "600000");
        QTemporaryDir temp(work.filePath(QStringLiteral("temp-XXXXXX")));
        QVERIFY(temp.isValid());
        QProcess editor;
        startEditor(editor, mode, path(QStringLiteral("ends-%1.wav").arg(mode)), temp);
        QVERIFY(editor.waitForStarted(10000));
        const qint64 fake = waitForPid(pidFile, 20000);
        QVERIFY2(fake > 0, qPrintable(QString::fromLocal8Bit(editor.readAllStandardError())));
        QCOMPARE(::kill(pid_t(fake), 0), 0);
        QCOMPARE(editor.state(), QProcess::Running);

        editor.kill();  // SIGKILL to the editor alone
        QVERIFY(editor.waitForFinished(5000));
        const bool gone = processEnds(fake, 1000);
        if (!gone)
            ::kill(pid_t(fake), SIGKILL);  // leave nothing behind a failed test
        QVERIFY(gone);
    }

    // A start of ffmpeg that never ends (its exec held: a program on a
    // folder that does not answer) is stopped as a run is: the stop is
    // read between short waits, and ffmpeg killed and reaped, well within
    // half a second, for a save's run and a preview's alike.
    void stopDuringAHeldStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("a save's run") << QStringLiteral("held-raw");
        QTest::newRow("a preview's run") << QStringLiteral("held-wave");
    }
    void stopDuringAHeldStart()
    {
#ifndef Q_OS_LINUX
        QSKIP("an exec is held through a Linux seccomp filter");
#endif
        QFETCH(QString, mode);
        QTemporaryDir temp(work.filePath(QStringLiteral("temp-XXXXXX")));
        QVERIFY(temp.isValid());
        QProcess editor;
        startEditor(editor, mode, path(QStringLiteral("held.wav")), temp);
        QVERIFY(editor.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(editor.readAllStandardOutput())
                             + QString::fromLocal8Bit(editor.readAllStandardError());
        if (editor.exitStatus() == QProcess::NormalExit && editor.exitCode() == ChildNoSeccomp)
            QSKIP("seccomp's user notification is not available here");
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QVERIFY2(editor.exitCode() == 0, qPrintable(said));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("stopped in (\\d+) ms\nleft (\\d+)")).match(said);
        QVERIFY2(m.hasMatch(), qPrintable(said));
        QVERIFY2(m.captured(1).toInt() < 500, qPrintable(said));
        QCOMPARE(m.captured(2).toInt(), 0);
    }

    // A child that cannot get a group of its own (every setpgid refused, as
    // for a session leader) is logged with the system's reason; a stop then
    // ends the program alone, not the editor's group: the editor lives on.
    void refusedGroupIsLogged()
    {
#ifndef Q_OS_LINUX
        QSKIP("setpgid is refused through a Linux seccomp filter");
#endif
        const QString pidFile = path(QStringLiteral("fake-refused.pid"));
        qputenv("FAKE_FFMPEG_PID", QFile::encodeName(pidFile));
        qputenv("FAKE_FFMPEG_SLEEP_MS", "600000");
        QTemporaryDir temp(work.filePath(QStringLiteral("temp-XXXXXX")));
        QVERIFY(temp.isValid());
        QProcess editor;
        startEditor(editor, QStringLiteral("refused"), path(QStringLiteral("refused.wav")), temp);
        QVERIFY(editor.waitForFinished(30000));
        const QString log = QString::fromLocal8Bit(editor.readAllStandardError());
        if (editor.exitStatus() == QProcess::NormalExit && editor.exitCode() == ChildNoSeccomp)
            QSKIP("seccomp filters are not available here");
        const qint64 fake = readAll(pidFile).trimmed().toLongLong();
        QVERIFY2(fake > 0, qPrintable(log));
        const bool gone = processEnds(fake, 1000);
        if (!gone)
            ::kill(pid_t(fake), SIGKILL);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);  // the run was stopped as hung
        QVERIFY2(log.contains(QStringLiteral("(setpgid: %1)").arg(qt_error_string(EPERM))), qPrintable(log));
        QVERIFY(gone);
    }

    // The input is named by the file the system resolves its path to: a
    // ".." after a linked folder is that folder's parent, never the name
    // before it folded away; links are followed; a path that resolves to
    // nothing is passed as given (ffmpeg then says why).
    void inputFileArguments_data()
    {
        QTest::addColumn<QString>("given");     // under the test's folder
        QTest::addColumn<QString>("resolved");  // under its real path; empty: as given

        QTest::newRow("\"..\" after a linked folder") << "linkdir/../music/Kick.wav" << "deep/music/Kick.wav";
        QTest::newRow("plain") << "music/Kick.wav" << "music/Kick.wav";
        QTest::newRow("blanks and letters outside Latin-1") << "deep/music/Klänge 01 鼓.wav"
                                                            << "deep/music/Klänge 01 鼓.wav";
        QTest::newRow("a link to the file") << "music/Alias.wav" << "deep/music/Kick.wav";
        QTest::newRow("a hard link is its own name") << "music/Hard.wav" << "music/Hard.wav";
        QTest::newRow("a dangling link") << "music/Dangling.wav" << QString();
        QTest::newRow("missing behind a linked folder") << "linkdir/../music/None.wav" << QString();
        QTest::newRow("a loop of links") << "music/Loop.wav" << QString();
    }
    void inputFileArguments()
    {
        QFETCH(QString, given);
        QFETCH(QString, resolved);
        QTemporaryDir folder(work.filePath(QStringLiteral("resolve-XXXXXX")));
        QVERIFY(folder.isValid());
        const QDir d(folder.path());
        QVERIFY(d.mkpath(QStringLiteral("deep/sub")) && d.mkpath(QStringLiteral("deep/music"))
                && d.mkpath(QStringLiteral("music")));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("deep/sub")), d.filePath(QStringLiteral("linkdir"))));
        QVERIFY(writeText(d.filePath(QStringLiteral("deep/music/Kick.wav")), "the file the program looks at"));
        QVERIFY(writeText(d.filePath(QStringLiteral("deep/music/Klänge 01 鼓.wav")), "odd"));
        QVERIFY(writeText(d.filePath(QStringLiteral("music/Kick.wav")), "a decoy at the cleaned text"));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("deep/music/Kick.wav")), d.filePath(QStringLiteral("music/Alias.wav"))));
        QCOMPARE(::link(QFile::encodeName(d.filePath(QStringLiteral("music/Kick.wav"))).constData(),
                        QFile::encodeName(d.filePath(QStringLiteral("music/Hard.wav"))).constData()),
                 0);
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gone.wav")), d.filePath(QStringLiteral("music/Dangling.wav"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("music/Loop.wav")), d.filePath(QStringLiteral("music/Loop.wav"))));

        const QString path = folder.path() + QLatin1Char('/') + given;
        const QString real = QFileInfo(folder.path()).canonicalFilePath();
        QCOMPARE(audioconverter::inputFileArgument(path),
                 QStringLiteral("file:") + (resolved.isEmpty() ? path : real + QLatin1Char('/') + resolved));
    }

    // ffmpeg converts the file the program looked at: a sound named as
    // "linkdir/../music/Kick.wav", with linkdir a link to deep/sub, is
    // deep/music/Kick.wav for the system, while music/Kick.wav (the path's
    // text cleaned) is another sound. Every run reads the first: a kit
    // file's, the export's (alone and ahead in a queue), the preview's and
    // the module's.
    void theCheckedFileIsConverted()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir folder(work.filePath(QStringLiteral("checked-XXXXXX")));
        QVERIFY(folder.isValid());
        const QDir d(folder.path());
        QVERIFY(d.mkpath(QStringLiteral("deep/sub")) && d.mkpath(QStringLiteral("deep/music"))
                && d.mkpath(QStringLiteral("music")) && d.mkpath(QStringLiteral("out")));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("deep/sub")), d.filePath(QStringLiteral("linkdir"))));
        // Stored as they are (48 kHz, 16-bit stereo), so their samples come
        // out unchanged.
        QByteArray real(4 * 2400, Qt::Uninitialized);
        QByteArray decoy(4 * 2400, Qt::Uninitialized);
        for (int i = 0; i < real.size(); ++i) {
            real[i] = char((i * 7 + 3) & 0xFF);
            decoy[i] = char((i * 13 + 101) & 0xFF);
        }
        QVERIFY(writeText(d.filePath(QStringLiteral("deep/music/Kick.wav")), Fixtures::wavFile(48000, 2, 16, real)));
        QVERIFY(writeText(d.filePath(QStringLiteral("music/Kick.wav")), Fixtures::wavFile(48000, 2, 16, decoy)));
        const QString sound = folder.path() + QStringLiteral("/linkdir/../music/Kick.wav");
        QVERIFY(QFileInfo(sound).isFile());

        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        ConversionReport::Setup setup;
        setup.programFolder = empty.path();  // ffmpeg from the search path

        // A kit file's sound.
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        const QString kit = d.filePath(QStringLiteral("out/kit.wav"));
        QString mesg;
        conv.audioConverterRun(sound, kit, mesg);
        QVERIFY2(conv.judgeLastRun(mesg, kit).ok(), qPrintable(mesg));
        QVERIFY(readAll(kit).mid(44) == real);

        // The export's, one at a time and ahead in a queue.
        const QString exported = d.filePath(QStringLiteral("out/export.wav"));
        const SoundExporter::Conversion one = ConversionReport::exportConverter(setup)(sound, exported);
        QVERIFY2(one.status == SoundExporter::Conversion::Ok, qPrintable(one.errorOutput));
        QVERIFY(readAll(exported).mid(44) == real);
        const QString queued = d.filePath(QStringLiteral("out/queued.wav"));
        {
            ConversionQueue queue(setup);
            queue.start({Conversion::Job{sound, queued}});
            QString queueMesg;
            QVERIFY2(queue.take(sound, queued, &queueMesg).ok(), qPrintable(queueMesg));
        }
        QVERIFY(readAll(queued).mid(44) == real);

        // The preview's WAV: its samples end the file.
        const QString preview = d.filePath(QStringLiteral("out/preview.wav"));
        QVERIFY(convertedLater(ConversionReport::previewConverter(nullptr, setup), sound, preview) > 0);
        QVERIFY(readAll(preview).endsWith(real));

        // The module's.
        const QString module = d.filePath(QStringLiteral("out/module.wav"));
        const UsbUpdate::ConversionOutcome added = UsbUpdate::ffmpegConverter(empty.path())(sound, module);
        QCOMPARE(added.kind, UsbUpdate::ConversionOutcome::Ok);
        QVERIFY(readAll(module).mid(44) == real);

        // The decoy was not touched; nothing is left in the temporary folder.
        QVERIFY(readAll(d.filePath(QStringLiteral("music/Kick.wav"))).mid(44) == decoy);
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // A temporary folder too small for the samples (a 64 KiB tmpfs over it):
    // ffmpeg cuts its output off (this ffmpeg even with exit code 0), the
    // run fails, the old output stays, and the message says why in a line
    // or two.
    void fullTemporaryFolderSaysWhy()
    {
#ifndef Q_OS_LINUX
        QSKIP("the test mounts a tmpfs");
#else
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        const QString tone = path(QStringLiteral("full tone.wav"));
        QVERIFY(writeTone(tone, 44100));  // one second: 192,000 bytes of samples
        const QString out = path(QStringLiteral("full.wav"));
        QVERIFY(writeText(out, "the old output"));
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        audioconverter conv;
        conv.setProgramFolder(empty.path());
        QString mesg;
        {
            const QByteArray target = QFile::encodeName(rawFolder.path());
            if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP(qPrintable(QStringLiteral("no tmpfs here: %1").arg(qt_error_string(errno))));
            struct Unmount {
                QByteArray at;
                ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
            } unmount{target};
            conv.audioConverterRun(tone, out, mesg);
        }
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::GeneralFailure);
        QCOMPARE(readAll(out), QByteArray("the old output"));
        QVERIFY2(Conversion::reason(j, mesg).contains(QLatin1String("No space left on device")), qPrintable(mesg));
        for (Conversion::Caller caller : {Conversion::Caller::RawFile, Conversion::Caller::Export}) {
            const QString text = Conversion::report(caller, j, tone, mesg).text;
            QVERIFY2(text.startsWith(QStringLiteral("Wrong data in file\uFF1A\r\nFile Location: ") + tone),
                     qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("No space left on device")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("configuration:")) && !text.contains(QLatin1String("[info]")),
                     qPrintable(text));
            QVERIFY2(text.split(QStringLiteral("\r\n")).size() <= 4, qPrintable(text));
        }
        QVERIFY(leftInRawFolder().isEmpty());
#endif
    }

    // No process of the program outlives it: the editor is killed (SIGKILL)
    // at many moments of a save's conversions, several started at once on
    // a conversion queue's threads, from before the first start to the
    // last. Afterwards nothing it started or forked lives on, neither
    // ffmpeg nor a copy of the editor that never became ffmpeg; the
    // processes are known by a mark in their environment.
    void killedAtManyMoments_data()
    {
        QTest::addColumn<QByteArray>("sleepMs");  // how long each ffmpeg works
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("kills");
        QTest::addColumn<int>("stepUs");          // one kill this much later than the one before
        QTest::newRow("ffmpeg ends at once") << QByteArray("0") << 400 << 12 << 7000;
        QTest::newRow("ffmpeg works 20 ms") << QByteArray("20") << 200 << 12 << 20000;
    }
    void killedAtManyMoments()
    {
#ifndef Q_OS_LINUX
        QSKIP("only Linux signals a child at its parent's death");
#endif
        QFETCH(QByteArray, sleepMs);
        QFETCH(int, jobs);
        QFETCH(int, kills);
        QFETCH(int, stepUs);
        qputenv("FAKE_FFMPEG_SLEEP_MS", sleepMs);
        qputenv("FAKE_FFMPEG_BYTES", "64");
        int during = 0;  // kills that came while conversions were left
        for (int k = 0; k < kills; ++k) {
            QTemporaryDir temp(work.filePath(QStringLiteral("temp-XXXXXX")));
            QTemporaryDir out(work.filePath(QStringLiteral("out-XXXXXX")));
            QVERIFY(temp.isValid() && out.isValid());
            const QByteArray mark = "ZQE_TEST_KILLED_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
            QProcess editor;
            const ChildProcess::KillAtEnd end{&editor, 10000};
            startEditor(editor, QStringLiteral("takes"), out.path(), temp,
                        {QString::fromLatin1(mark), QStringLiteral("ZQE_TEST_JOBS=%1").arg(jobs)});
            QVERIFY(editor.waitForStarted(10000));
            QVERIFY2(ChildProcess::waitForLine(&editor, "converting", 30000),
                     qPrintable(QString::fromLocal8Bit(editor.readAllStandardError())));
            QThread::usleep(ulong(k) * ulong(stepUs));
            ::kill(pid_t(editor.processId()), SIGKILL);
            QVERIFY(editor.waitForFinished(10000));
            const int written = QDir(out.path()).entryList(QDir::Files).size();
            if (editor.exitStatus() == QProcess::CrashExit && written < jobs)
                ++during;

            const QList<qint64> left = ChildProcess::processesMarkedAfter(mark, 3000);
            const QString described = ChildProcess::describeProcesses(left);
            for (qint64 pid : left)
                ::kill(pid_t(pid), SIGKILL);  // leave nothing behind a failed test
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("killed %1 us after the start, %2 of %3 written; left:\n%4")
                                                    .arg(k * stepUs).arg(written).arg(jobs).arg(described)));
        }
        // The kills fell inside the conversions.
        QVERIFY2(during >= kills - 2, qPrintable(QString::number(during)));
    }

    // A quit of the application during a conversion on a queue's thread
    // stops ffmpeg and waits for it: the program ends normally, and
    // nothing it started is left.
    void quitDuringAConversion()
    {
        const QString pidFile = path(QStringLiteral("fake-quit.pid"));
        qputenv("FAKE_FFMPEG_PID", QFile::encodeName(pidFile));
        qputenv("FAKE_FFMPEG_SLEEP_MS", "600000");
        QTemporaryDir temp(work.filePath(QStringLiteral("temp-XXXXXX")));
        QVERIFY(temp.isValid());
        const QByteArray mark = "ZQE_TEST_QUIT_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        const QString out = path(QStringLiteral("quit.wav"));
        QProcess editor;
        const ChildProcess::KillAtEnd end{&editor, 10000};
        startEditor(editor, QStringLiteral("quit"), out, temp, {QString::fromLatin1(mark)});
        QVERIFY(editor.waitForFinished(60000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        const qint64 fake = readAll(pidFile).trimmed().toLongLong();
        QVERIFY(fake > 0);
        QVERIFY(processEnds(fake, 0));  // ended before the editor did
        QVERIFY(ChildProcess::processesMarked(mark).isEmpty());
        QVERIFY(!QFileInfo::exists(out));
    }

    // ffmpeg inherits no descriptor of the program's but its three pipes
    // (an empty input, its output and its error output), also one the
    // program opened without close-on-exec, on the main thread and on a
    // conversion queue's. The stand-in lists its descriptors on the error
    // output, which the run hands back.
    void descriptorsStayWithTheProgram_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("run on the main thread") << QStringLiteral("main");
        QTest::newRow("run on a conversion queue's thread") << QStringLiteral("queue");
        // Its pipes are then made where the standard descriptors belong.
        QTest::newRow("editor without standard descriptors") << QStringLiteral("closed");
    }
    void descriptorsStayWithTheProgram()
    {
        QFETCH(QString, where);
        QTemporaryDir bin(work.filePath(QStringLiteral("fds-XXXXXX")));
        QVERIFY(bin.isValid());
        // ls lists the descriptors it was given and the one it reads them by.
        QVERIFY(writeScript(bin, "#!/bin/sh\nexec ls -ln /proc/self/fd >&2\n"));
        const QString kept = path(QStringLiteral("kept-open.txt"));
        QVERIFY(writeText(kept, "the program's own"));
        const int fd = ::open(QFile::encodeName(kept).constData(), O_RDONLY);  // no O_CLOEXEC
        QVERIFY(fd > 2);
        QVERIFY((::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0);
        QString mesg;
        if (where == QLatin1String("closed")) {
            QTemporaryDir temp(work.filePath(QStringLiteral("temp-XXXXXX")));
            QVERIFY(temp.isValid());
            const QString out = path(QStringLiteral("fds-closed.wav"));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TMPDIR"), temp.path());
            QProcess editor;
            editor.setProcessEnvironment(env);
            editor.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--converter-child"), QStringLiteral("wave"), bin.path(), input, out});
            QVERIFY(editor.waitForFinished(30000));
            QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
            QCOMPARE(editor.exitCode(), 0);
            mesg = QString::fromUtf8(readAll(out + QStringLiteral(".mesg")));
        } else if (where == QLatin1String("queue")) {
            ConversionReport::Setup setup;
            setup.programFolder = bin.path();
            setup.searchPath = false;
            ConversionQueue queue(setup);
            queue.start({Conversion::Job{input, path(QStringLiteral("fds.wav"))}});
            queue.take(input, path(QStringLiteral("fds.wav")), &mesg);
        } else {
            audioconverter conv;
            useScript(conv, bin);
            conv.audioConverterWaveRun(input, path(QStringLiteral("fds.wav")), mesg);
            QCOMPARE(conv.lastRun().exitCode, 0);
        }
        ::close(fd);

        const QRegularExpression entry(QStringLiteral("\\s(\\d+) -> (.*)$"));
        QMap<int, QString> open;
        for (const QString& line : mesg.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = entry.match(line);
            if (m.hasMatch())
                open.insert(m.captured(1).toInt(), m.captured(2));
        }
        QVERIFY2(open.contains(0) && open.contains(1) && open.contains(2), qPrintable(mesg));
        QVERIFY2(open.value(0).startsWith(QLatin1String("pipe:")), qPrintable(mesg));
        QVERIFY2(open.value(2).startsWith(QLatin1String("pipe:")), qPrintable(mesg));
        QVERIFY2(!mesg.contains(kept), qPrintable(mesg));
        // Descriptor 3 is the output handed over: the preview's WAV, or the
        // raw samples' file in a folder of the run's own.
        const QString handed = where == QLatin1String("queue")
            ? QRegularExpression::escape(rawFolder.path()) + QStringLiteral("/zqe-[0-9a-f]{16}-[A-Za-z0-9]{6}/[A-Za-z0-9]{7}")
            : QRegularExpression::escape(path(where == QLatin1String("closed") ? QStringLiteral("fds-closed.wav")
                                                                                : QStringLiteral("fds.wav")));
        QVERIFY2(QRegularExpression(QStringLiteral("\\A") + handed + QStringLiteral("\\z")).match(open.value(3)).hasMatch(),
                 qPrintable(mesg));
        const QRegularExpression listing(QStringLiteral("^/proc/\\d+/fd$"));
        for (auto it = open.cbegin(); it != open.cend(); ++it) {
            if (it.key() > 3)
                QVERIFY2(listing.match(it.value()).hasMatch(), qPrintable(mesg));
        }
    }

    // A program that writes much on both its outputs never blocks on them:
    // the run reads them while it waits, and keeps the whole error output.
    void muchOutputNeverBlocks()
    {
        QTemporaryDir bin(work.filePath(QStringLiteral("loud-XXXXXX")));
        QVERIFY(bin.isValid());
        QVERIFY(writeScript(bin, "#!/bin/sh\n"
                                 "head -c 20000000 /dev/zero\n"
                                 "head -c 20000000 /dev/zero | tr '\\000' e >&2\n"
                                 "exit 3\n"));
        audioconverter conv;
        useScript(conv, bin);
        QString mesg;
        conv.audioConverterWaveRun(input, path(QStringLiteral("loud.wav")), mesg);
        QVERIFY(!conv.lastRun().timedOut);
        QVERIFY(!conv.lastRun().crashed);
        QCOMPARE(conv.lastRun().exitCode, 3);
        QCOMPARE(mesg.size(), 20000000);
        QCOMPARE(mesg.count(QLatin1Char('e')), 20000000);
    }

    // A program that is there but cannot be executed (its interpreter is
    // missing, it may not be executed, it is no program for this system)
    // fails to start; the message names the file and the system's reason,
    // never a missing program; nothing is written.
    void programThatCannotBeExecuted_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("error");
        QTest::newRow("interpreter missing") << QByteArray("#!/nonexistent/zqe-interpreter\n") << true << ENOENT;
        QTest::newRow("no permission to execute") << QByteArray("#!/bin/sh\nexit 0\n") << false << EACCES;
        QByteArray garbage;
        for (int i = 0; i < 64; ++i)
            garbage.append(char(0x80 + i));
        QTest::newRow("garbage bytes") << garbage << true << ENOEXEC;
    }
    void programThatCannotBeExecuted()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(int, error);
        QTemporaryDir bin(work.filePath(QStringLiteral("broken-XXXXXX")));
        QVERIFY(bin.isValid());
        {
            QFile f(bin.filePath(QStringLiteral("ffmpeg")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), qint64(content.size()));
            QVERIFY(f.setPermissions(executable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        audioconverter conv;
        useScript(conv, bin);
        QVERIFY(!conv.programPath().isEmpty());
        const QString reason = QStringLiteral("execve: ") + qt_error_string(error);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("ffmpeg did not start: .*")
                                                            + QRegularExpression::escape(reason)));
        const QString out = path(QStringLiteral("broken.wav"));
        QString mesg = QStringLiteral("left over");
        conv.audioConverterRun(input, out, mesg);
        QVERIFY(mesg.isEmpty());
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::NotExecutable);
        QCOMPARE(Conversion::report(Conversion::Caller::RawFile, j, input, mesg).text,
                 QStringLiteral("Wrong data in file\uFF1A\r\nFile Location: ") + input
                     + QStringLiteral("\r\nffmpeg could not be executed: ") + reason);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // What happened to ffmpeg is said after the file: how long it stalled,
    // the signal that ended it, that it ended without output; only a
    // program that is not there is a missing one. Ended for writing past the
    // file-size limit (ffmpeg gets SIGXFSZ's default action back while the
    // program sets it aside), the file could not be written, with the
    // system's reason: the save's and the preview's message and the
    // export's say so as the program's own writes do, never "Wrong data".
    void eachEndSaysWhatHappened_data()
    {
        QTest::addColumn<QByteArrayList>("environment");  // NAME=VALUE; FILE_SIZE_LIMIT=N: the run's
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("said");  // after the file; empty: the whole text is the missing program's
        QTest::addColumn<bool>("written");  // a failed write: "Failed to write the file" for "Wrong data in file："
        QTest::newRow("stalled") << QByteArrayList{"FAKE_FFMPEG_SLEEP_MS=60000", "FAKE_FFMPEG_BYTES=400"} << true
                                 << QStringLiteral("ffmpeg showed no sign of work for 0.3 seconds and was stopped.")
                                 << false;
        QTest::newRow("crashed") << QByteArrayList{"FAKE_FFMPEG_CRASH=1", "FAKE_FFMPEG_BYTES=400"} << true
                                 << QStringLiteral("ffmpeg was ended by signal %1.").arg(SIGABRT) << false;
        // A WAV always has its header: the WAV run without it wrote nothing.
        QTest::newRow("no output, exit 0")
            << QByteArrayList{"FAKE_FFMPEG_STDERR=", "FAKE_FFMPEG_BYTES=none", "WAVE_RUN=1"} << true
            << QStringLiteral("ffmpeg ended without writing any output.") << false;
        QTest::newRow("not there") << QByteArrayList{} << false << QString() << false;
        QTest::newRow("past the file-size limit")
            << QByteArrayList{"FAKE_FFMPEG_BYTES=400000", "FILE_SIZE_LIMIT=100000"} << true
            << qt_error_string(EFBIG) << true;
        QTest::newRow("past the file-size limit, the preview's WAV")
            << QByteArrayList{"FAKE_FFMPEG_BYTES=400000", "FILE_SIZE_LIMIT=100000", "WAVE_RUN=1"} << true
            << qt_error_string(EFBIG) << true;
    }
    void eachEndSaysWhatHappened()
    {
        QFETCH(QByteArrayList, environment);
        QFETCH(bool, found);
        QFETCH(QString, said);
        QFETCH(bool, written);
        qint64 limit = 0;
        for (const QByteArray& e : environment) {
            const QByteArray name = e.left(e.indexOf('='));
            if (name == "FILE_SIZE_LIMIT")
                limit = e.mid(e.indexOf('=') + 1).toLongLong();
            else
                qputenv(name.constData(), e.mid(e.indexOf('=') + 1));
        }
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        audioconverter conv;
        useFake(conv);
        if (!found)
            conv.setProgramFolder(empty.path());
        conv.setStallLimit(300);
        const QString out = path(QStringLiteral("said.wav"));
        const QString exported = path(QStringLiteral("said.exported.wav"));
        QString mesg;
        SoundExporter::Conversion c;
        {
            // Under the limit, as the program runs: SIGXFSZ set aside (the
            // program's own writes fail with EFBIG), the limit handed on to
            // ffmpeg.
            struct rlimit old {};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto oldSignal = std::signal(SIGXFSZ, limit > 0 ? SIG_IGN : SIG_DFL);
            struct rlimit small = old;
            if (limit > 0)
                small.rlim_cur = rlim_t(limit);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            const auto restore = qScopeGuard([&] {
                ::setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, oldSignal);
            });
            if (environment.contains("WAVE_RUN=1"))
                conv.audioConverterWaveRun(input, out, mesg);
            else
                conv.audioConverterRun(input, out, mesg);
            if (written) {
                ConversionReport::Setup setup;
                setup.programFolder = fakeFolder;
                setup.searchPath = false;
                c = ConversionReport::exportConverter(setup)(input, exported);
            }
        }
        const Conversion::Report r = Conversion::report(Conversion::Caller::RawFile, conv.judgeLastRun(mesg, out),
                                                        input, mesg);
        const QString heading =
            written ? QStringLiteral("Failed to write the file") : QStringLiteral("Wrong data in file\uFF1A");
        QCOMPARE(r.text, said.isEmpty() ? QStringLiteral("Missing some files for the program!")
                                        : heading + QStringLiteral("\r\nFile Location: ") + input
                                              + QStringLiteral("\r\n") + said);
        QVERIFY(!QFileInfo::exists(out));
        if (written) {
            // The export's message: the file's name, "Failed to write the
            // file" and this reason.
            QCOMPARE(int(c.status), int(SoundExporter::Conversion::WriteFailed));
            QCOMPARE(c.errorOutput, said);
            QVERIFY(!QFileInfo::exists(exported));
        }
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // The real ffmpeg reads a sound file only as audio: the accepted types
    // convert, also under another suffix, while a list that names other
    // files (an ffconcat list, an HLS list), whatever its name, fails with
    // ffmpeg's reason before it opens them, so nothing of theirs reaches the
    // output. The same for the preview's own WAV.
    void onlyAudioIsRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");  // ffmpeg's output options for the tone; empty: `text`
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("converts");

        const QStringList none;
        const QByteArray ffconcat("ffconcat version 1.0\nfile 'secret.wav'\n");
        const QByteArray hls("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nsecret.mp3\n#EXT-X-ENDLIST\n");
        QTest::newRow("wav") << "in.wav" << QStringList{"-c:a", "pcm_s16le"} << QByteArray() << true;
        QTest::newRow("mp3") << "in.mp3" << QStringList{"-c:a", "libmp3lame"} << QByteArray() << true;
        QTest::newRow("flac") << "in.flac" << QStringList{"-c:a", "flac"} << QByteArray() << true;
        QTest::newRow("ogg") << "in.ogg" << QStringList{"-c:a", "libvorbis"} << QByteArray() << true;
        QTest::newRow("wma") << "in.wma" << QStringList{"-c:a", "wmav2", "-f", "asf"} << QByteArray() << true;
        QTest::newRow("aac") << "in.aac" << QStringList{"-c:a", "aac", "-f", "adts"} << QByteArray() << true;
        QTest::newRow("ac3") << "in.ac3" << QStringList{"-c:a", "ac3"} << QByteArray() << true;
        QTest::newRow("mp3 named .wav") << "mp3.wav" << QStringList{"-c:a", "libmp3lame", "-f", "mp3"} << QByteArray()
                                        << true;
        // Real audio under the suffix users keep it under.
        QTest::newRow("AIFF named .wav") << "aiff.wav" << QStringList{"-c:a", "pcm_s16be", "-f", "aiff"}
                                         << QByteArray() << true;
        QTest::newRow("Wave64 named .wav") << "w64.wav" << QStringList{"-c:a", "pcm_s16le", "-f", "w64"}
                                           << QByteArray() << true;
        QTest::newRow("M4A named .aac") << "m4a.aac" << QStringList{"-c:a", "aac", "-f", "ipod"} << QByteArray()
                                        << true;
        QTest::newRow("M4A named .mp3") << "m4a.mp3" << QStringList{"-c:a", "aac", "-f", "ipod"} << QByteArray()
                                        << true;
        QTest::newRow("MP4 audio named .aac") << "mp4.aac" << QStringList{"-c:a", "aac", "-f", "mp4"} << QByteArray()
                                              << true;
        // Lists of other files, under every accepted suffix.
        QTest::newRow("HLS list") << "list.m3u8" << none << hls << false;
        for (const QString& suffix : SoundNames::soundFileSuffixes()) {
            QTest::addRow("ffconcat list named .%s", qPrintable(suffix))
                << "concat." + suffix << none << ffconcat << false;
            QTest::addRow("HLS list named .%s", qPrintable(suffix)) << "hls." + suffix << none << hls << false;
        }
    }
    void onlyAudioIsRead()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        QFETCH(QByteArray, text);
        QFETCH(bool, converts);
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");

        // Half a second of tone, and the files a list names beside it.
        QTemporaryDir folder(work.filePath(QStringLiteral("audio-XXXXXX")));
        QVERIFY(folder.isValid());
        const QString tone = folder.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeTone(tone, 22050));
        QString error;
        const QString source = folder.filePath(name);
        if (encode.isEmpty()) {
            QVERIFY(QFile::copy(tone, folder.filePath(QStringLiteral("secret.wav"))));
            QVERIFY2(encodeWithFfmpeg(tone, folder.filePath(QStringLiteral("secret.mp3")), {"-c:a", "libmp3lame"},
                                      &error),
                     qPrintable(error));
            QVERIFY(writeText(source, text));
        } else {
            QVERIFY2(encodeWithFfmpeg(tone, source, encode, &error), qPrintable(error));
        }

        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        audioconverter conv;
        conv.setProgramFolder(empty.path());
        const QString out = folder.filePath(QStringLiteral("out.stored"));
        QString mesg;
        conv.audioConverterRun(source, out, mesg);
        const Conversion::Judgement stored = conv.judgeLastRun(mesg, out);
        const QString preview = folder.filePath(QStringLiteral("out.preview.wav"));
        QString previewMesg;
        conv.audioConverterWaveRun(source, preview, previewMesg);
        const Conversion::Judgement wave = conv.judgeLastRun(previewMesg, preview);
        QVERIFY(leftInRawFolder().isEmpty());

        if (converts) {
            QVERIFY2(stored.ok(), qPrintable(mesg));
            QVERIFY2(wave.ok(), qPrintable(previewMesg));
            // About half a second at 48,000 frames of 4 bytes (encoders
            // add a little).
            const qint64 samples = QFileInfo(out).size() - 44;
            QVERIFY2(samples >= 4 * 21000 && samples <= 4 * 27000, qPrintable(QString::number(samples)));
            return;
        }
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(!QFileInfo::exists(preview));
        QCOMPARE(stored.outcome, Outcome::InvalidArgument);
        QCOMPARE(wave.outcome, Outcome::InvalidArgument);
        for (const QString& m : {mesg, previewMesg}) {
            QVERIFY2(m.contains(QLatin1String("Format not on whitelist")), qPrintable(m));
            QVERIFY2(m.contains(QLatin1String("Invalid argument")), qPrintable(m));
        }
        // The message says why in a line or two, without ffmpeg's banner.
        for (Conversion::Caller caller : {Conversion::Caller::RawFile, Conversion::Caller::Export}) {
            const QString text = Conversion::report(caller, stored, source, mesg).text;
            QVERIFY2(text.contains(QLatin1String("Format not on whitelist")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("configuration:")) && !text.contains(QLatin1String("built with"))
                         && !text.contains(QLatin1String("[error]")),
                     qPrintable(text));
            QVERIFY2(text.split(QStringLiteral("\r\n")).size() <= 4, qPrintable(text));
            QVERIFY2(text.size() < 400 + 2 * source.size(), qPrintable(text));
        }
    }

    // The real ffmpeg turns half a second of a mono 44.1 kHz tone into the
    // stored format.
    // A WAV whose data ends in half a frame (a recording cut off): ffmpeg
    // converts it whole, says the input is damaged and ends with exit code
    // 0. The save and the export take the sound, without a message.
    void damagedEndStillConverts()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        QByteArray samples;
        for (int i = 0; i < 4800 * 2; ++i) {
            char v[2];
            qToLittleEndian<qint16>(qint16((i * 7919) % 60000 - 30000), v);
            samples.append(v, 2);
        }
        const QByteArray file = Fixtures::wavFile(48000, 2, 16, samples + QByteArray("\x05\x06", 2));
        QCOMPARE(file.size(), 44 + 19202);
        QCOMPARE(u32At(file, 40), 19202u);  // the data: 4,800 frames and half of one
        QCOMPARE(u16At(file, 32), quint16(4));
        const QString in = path(QStringLiteral("cut off.wav"));
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(file), qint64(file.size()));
        }
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        ConversionReport::Setup setup;
        setup.programFolder = empty.path();

        // The save's conversion: no message, the whole sound stored.
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        const QString out = path(QStringLiteral("cut off.stored.wav"));
        QString mesg;
        conv.audioConverterRun(in, out, mesg);
        QVERIFY2(mesg.contains(QLatin1String("Invalid data found when processing input")), qPrintable(mesg));
        QCOMPARE(conv.lastRun().exitCode, 0);
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QCOMPARE(j.outcome, Outcome::Success);
        QCOMPARE(j.size, 44u + 19200u);
        QVERIFY(!Conversion::report(Conversion::Caller::RawFile, j, in, mesg).box);
        QCOMPARE(readAll(out).mid(44), samples);

        // The export's.
        const QString exported = path(QStringLiteral("cut off.exported.wav"));
        const SoundExporter::Conversion c = ConversionReport::exportConverter(setup)(in, exported);
        QVERIFY2(c.status == SoundExporter::Conversion::Ok, qPrintable(c.errorOutput));
        QCOMPARE(readAll(exported), readAll(out));
        QVERIFY(leftInRawFolder().isEmpty());
    }

    // The real ffmpeg writes nothing of a source cut short before its first
    // sample, nor of one too short for its resampler: the first fails as no
    // sound came out in the save, the export and the preview, by what its
    // header claims; the second gives the header alone, as a source without
    // samples does.
    void realFfmpegOnCutAndTinySources_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("samples");  // below 0: no sound came out; 0: the header alone; above: some
        const QByteArray threeSeconds(3 * 44100 * 4, '\x21');
        const auto frames = [](int count) {
            QByteArray b;
            for (int i = 0; i < count * 2; ++i) {
                char v[2];
                qToLittleEndian<qint16>(qint16((i * 7919) % 20000 - 10000), v);
                b.append(v, 2);
            }
            return b;
        };
        QTest::newRow("WAV claiming 3 s, cut after its header")
            << Fixtures::wavFile(44100, 2, 16, threeSeconds).left(44) << "wav" << -1;
        QTest::newRow("AIFF claiming 3 s, cut before its samples")
            << Fixtures::aiffFile(false, 44100, 2, 16, threeSeconds).left(54) << "aif" << -1;
        QTest::newRow("Wave64 claiming 3 s, cut before its samples")
            << Fixtures::wave64File(44100, 2, 16, threeSeconds).left(104) << "w64" << -1;
        QTest::newRow("WAV of 16 frames at 44.1 kHz") << Fixtures::wavFile(44100, 2, 16, frames(16)) << "wav" << 0;
        QTest::newRow("WAV of 32 frames at 96 kHz") << Fixtures::wavFile(96000, 2, 16, frames(32)) << "wav" << 0;
        QTest::newRow("Wave64 of 16 frames at 44.1 kHz") << Fixtures::wave64File(44100, 2, 16, frames(16)) << "w64"
                                                         << 0;
        QTest::newRow("WAV of 100 frames at 44.1 kHz") << Fixtures::wavFile(44100, 2, 16, frames(100)) << "wav" << 1;
    }
    void realFfmpegOnCutAndTinySources()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        QFETCH(QByteArray, source);
        QFETCH(QString, suffix);
        QFETCH(int, samples);
        const QString in = path(QStringLiteral("short.") + suffix);
        QVERIFY(writeText(in, source));
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        ConversionReport::Setup setup;
        setup.programFolder = empty.path();
        const Outcome outcome = samples < 0 ? Outcome::NoSound : Outcome::Success;

        // The save's conversion (a BIN's sounds and its metronome clicks).
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        const QString out = path(QStringLiteral("short.stored.wav"));
        QFile::remove(out);
        QString mesg;
        conv.audioConverterRun(in, out, mesg);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, outcome);
        const QByteArray stored = readAll(out);
        QVERIFY2(samples < 0 ? !QFileInfo::exists(out) : samples == 0 ? stored.size() == 44 : stored.size() > 44,
                 qPrintable(QString::number(stored.size())));

        // The export's.
        const QString exported = path(QStringLiteral("short.exported.wav"));
        QFile::remove(exported);
        const SoundExporter::Conversion c = ConversionReport::exportConverter(setup)(in, exported);
        QCOMPARE(c.status == SoundExporter::Conversion::Ok, samples >= 0);
        QCOMPARE(readAll(exported), stored);

        // The preview's WAV, written by ffmpeg.
        const QString preview = path(QStringLiteral("short.preview.wav"));
        QFile::remove(preview);
        conv.audioConverterWaveRun(in, preview, mesg);
        QCOMPARE(conv.judgeLastRun(mesg, preview).outcome, outcome);
        QCOMPARE(QFileInfo::exists(preview), samples >= 0);
        QVERIFY(leftInRawFolder().isEmpty());
    }

    void realFfmpegConvertsATone()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        const QString tone = path(QStringLiteral("tone 440.wav"));
        QVERIFY(writeTone(tone, 22050));
        QTemporaryDir empty(work.filePath(QStringLiteral("empty-XXXXXX")));
        audioconverter conv;
        conv.setProgramFolder(empty.path());
        const QString out = path(QStringLiteral("tone.stored.wav"));
        QString mesg;
        conv.audioConverterRun(tone, out, mesg);
        const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
        QVERIFY2(j.ok(), qPrintable(mesg));
        const QByteArray b = readAll(out);
        QCOMPARE(qint64(j.size), qint64(b.size()));
        QCOMPARE(b.left(4), QByteArray("RIFF"));
        QCOMPARE(u32At(b, 4), quint32(b.size() - 8));
        QCOMPARE(u16At(b, 22), quint16(2));
        QCOMPARE(u32At(b, 24), 48000u);
        QCOMPARE(u32At(b, 40), quint32(b.size() - 44));
        const int frames = (b.size() - 44) / 4;
        QVERIFY2(qAbs(frames - 24000) <= 64, qPrintable(QString::number(frames)));
        // Both channels carry the tone.
        int loud = 0;
        for (int f = 0; f < frames; ++f) {
            const qint16 l = qint16(u16At(b, 44 + 4 * f));
            const qint16 r = qint16(u16At(b, 46 + 4 * f));
            QCOMPARE(l, r);
            if (qAbs(int(l)) > 6000)
                ++loud;
        }
        QVERIFY(loud > frames / 4);
        QVERIFY(leftInRawFolder().isEmpty());

        const QString preview = path(QStringLiteral("tone.preview.wav"));
        conv.audioConverterWaveRun(tone, preview, mesg);
        QVERIFY2(conv.judgeLastRun(mesg, preview).ok(), qPrintable(mesg));
        const QByteArray w = readAll(preview);
        QCOMPARE(w.left(4), QByteArray("RIFF"));
        QCOMPARE(u16At(w, 22), quint16(2));
        QCOMPARE(u32At(w, 24), 48000u);
        // Byte for byte what ffmpeg writes into a file it opens itself (its
        // lengths written once it has ended), over an older, longer file.
        QString error;
        const QString own = path(QStringLiteral("tone.own.wav"));
        QVERIFY2(encodeWithFfmpeg(tone, own, {"-ar", "48000", "-ac", "2", "-f", "wav"}, &error), qPrintable(error));
        QCOMPARE(w.toHex(), readAll(own).toHex());
        QVERIFY(writeText(preview, QByteArray(w.size() + 4096, 'x')));
        conv.audioConverterWaveRun(tone, preview, mesg);
        QVERIFY2(conv.judgeLastRun(mesg, preview).ok(), qPrintable(mesg));
        QCOMPARE(readAll(preview).toHex(), w.toHex());

        // A file that is no audio.
        const QString text = path(QStringLiteral("notes.txt"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is plain text and no audio at all\n");
        }
        conv.audioConverterRun(text, out, mesg);
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::InvalidData);

        // A file that is not there: ffmpeg says so and ends with an error;
        // the old output stays and the run is no success.
        conv.audioConverterRun(path(QStringLiteral("gone.wav")), out, mesg);
        QVERIFY(mesg.contains(QLatin1String("No such file or directory")));
        QCOMPARE(conv.judgeLastRun(mesg, out).outcome, Outcome::GeneralFailure);
        QCOMPARE(readAll(out).size(), b.size());
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--converter-child") == 0)
        return converterChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestAudioConverter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_audioconverter.moc"
