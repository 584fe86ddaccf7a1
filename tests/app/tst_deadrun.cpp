// A run of the editor killed (SIGKILL) while its save converts sounds leaves
// its temporary folders behind; the next run removes them once its window
// is up, and leaves those of a run that still lives (it holds its lock)
// alone.
//
// Each run is a child process of this test executable, with a temporary
// folder of the test's own (TMPDIR):
//   --child-save <folder>   builds the main window, then saves a BIN whose
//                           sounds the fake ffmpeg converts, two of them
//                           for minutes; prints "ready" once the gathering
//                           folder holds every sound before them and both
//                           slow conversions run; its run's id first
//   --child-start [--group-never-answers]
//                           builds and shows the main window (where the
//                           user database never answers whether a group
//                           has others in it), prints each message the
//                           window shows at its start (its lines joined by
//                           "|"), waits for its removal of ended runs'
//                           folders, prints "started" (or "refused" where
//                           the window has no temporary folders), ends
//                           normally
//   --child-save-many <folder> <count>
//                           builds the main window, then saves a BIN of
//                           `count` sounds, each on a pad of its own, which
//                           the fake ffmpeg converts several at once;
//                           prints "converting" once the first ffmpeg runs
//
// A run killed during its save's conversions leaves no process behind:
// neither ffmpeg nor a copy of the program that never became ffmpeg.

#include "app/mainwindow1.h"
#include "app/startup.h"
#include "kitfiles/kitsavecontroller.h"
#include "model/kitdefaults.h"
#include "platform/tempfolderops.h"
#include "services/privatetemp.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/childprocess.h"

#include "fixtures.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int CHILD_TIMEOUT_MS = 60000;

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --- the children ----------------------------------------------------------------

int childSave(const QString& folder)
{
    ScriptedDialogs dialogs;
    say(qPrintable(PrivateTemp::runId()));
    std::unique_ptr<MainWindow1> w(new MainWindow1(nullptr));
    if (w->TempDirName.isEmpty())
        return 10;
    const QDir dir(folder);

    KitDocument doc;
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(KitDefaults::kit(k));
        doc.kitIndexList.append(1);
    }
    // Two sounds take minutes: the fake reports progress on its error
    // output (so it is never taken for hung) and marks a file while it runs.
    const QString slow = QStringLiteral("FAKE_FFMPEG_DRIP=3000:100\nFAKE_FFMPEG_DRIP_TO=stderr\nFAKE_FFMPEG_MARK=%1\n");
    QVector<KitModel::SOUND_LIST_INFO> rows;
    const QStringList names{"kick.mp3", "snare.flac", "tom.mp3"};
    for (int i = 0; i < names.size(); ++i) {
        const QString path = dir.filePath(names.at(i));
        if (!Fixtures::writeFile(path, "audio"))
            return 11;
        QString fake = QStringLiteral("FAKE_FFMPEG_BYTES=%1\n").arg(400 + 4 * i);
        if (i > 0)
            fake += slow.arg(dir.filePath(QStringLiteral("running%1").arg(i)));
        if (!Fixtures::writeFile(path + ".fake", fake.toUtf8()))
            return 11;
        rows.append({QFileInfo(path).completeBaseName(), path});
    }
    for (int q = 1; q <= 5; ++q) {
        const QString path = dir.filePath(QStringLiteral("c%1.wav").arg(q));
        if (!Fixtures::writeFile(path, "audio") || !Fixtures::writeFile(path + ".fake", QByteArray("FAKE_FFMPEG_BYTES=800\n")))
            return 11;
        doc.clickList.append({QStringLiteral("Click%1").arg(q), path});
    }
    doc.clickFlag = true;
    doc.kitAttrList[0].kpadChunk[0].soundFile0 = rows[1].file;
    doc.kitAttrList[0].kpadChunk[0].soundName0 = rows[1].name;
    doc.kitAttrList[0].kpadChunk[1].soundFile0 = rows[2].file;
    doc.kitAttrList[0].kpadChunk[1].soundName0 = rows[2].name;
    doc.kitAttrList[4].pedalChunk.hh_wave2_file = rows[0].file;
    doc.kitAttrList[4].pedalChunk.hh_wave2_name = rows[0].name;

    // The save gathers into the window's own gathering folder, with the
    // program's converter (several at once) and the fake ffmpeg.
    KitSaveController save(&doc, w.get());
    save.setGatherFolder(w->TempDirName);
    save.hooks().soundRows = [rows] { return rows; };
    ConversionReport::Setup setup;
    setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
    setup.searchPath = false;
    setup.concurrency = 3;
    save.setConverterSetup(setup);
    save.setParallelConversions(true);

    const QString gather = w->TempDirName;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFileInfo::exists(dir.filePath("running1")) && QFileInfo::exists(dir.filePath("running2"))
            && QDir(gather).entryList(QDir::Files).size() >= 6) {  // the five metronome sounds and the kick
            poll.stop();
            say("ready");
        }
    });
    poll.start();
    dialogs.fileAnswers << QStringList{dir.filePath("kits.bin")};
    save.save(true);
    say("saved");  // only after minutes: the test has ended this run long before
    return 0;
}

int childSaveMany(const QString& folder, int count)
{
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow1> w(new MainWindow1(nullptr));
    if (w->TempDirName.isEmpty())
        return 10;
    const QDir dir(folder);
    KitDocument doc;
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(KitDefaults::kit(k));
        doc.kitIndexList.append(1);
    }
    QVector<KitModel::SOUND_LIST_INFO> rows;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("sound%1.mp3").arg(i));
        if (!Fixtures::writeFile(path, "audio"))
            return 11;
        rows.append({QFileInfo(path).completeBaseName(), path});
        auto& pad = doc.kitAttrList[i / KitModel::PAD_NUM_MAX].kpadChunk[i % KitModel::PAD_NUM_MAX];
        pad.soundFile0 = path;
        pad.soundName0 = rows.last().name;
    }
    for (int q = 1; q <= 5; ++q) {
        const QString path = dir.filePath(QStringLiteral("c%1.wav").arg(q));
        if (!Fixtures::writeFile(path, "audio"))
            return 11;
        doc.clickList.append({QStringLiteral("Click%1").arg(q), path});
    }
    doc.clickFlag = true;
    KitSaveController save(&doc, w.get());
    save.setGatherFolder(w->TempDirName);
    save.hooks().soundRows = [rows] { return rows; };
    ConversionReport::Setup setup;
    setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
    setup.searchPath = false;
    save.setConverterSetup(setup);
    save.setParallelConversions(true);
    dialogs.fileAnswers << QStringList{dir.filePath("kits.bin")};
    // Each ffmpeg writes its process id into the same file (FAKE_FFMPEG_PID):
    // the first one's start is the conversions' start.
    const QString started = dir.filePath("ffmpeg.pid");
    qputenv("FAKE_FFMPEG_PID", QFile::encodeName(started));
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFileInfo::exists(started)) {
            poll.stop();
            say("converting");
        }
    });
    poll.start();
    save.save(true);
    say("saved");
    return 0;
}

int childStart(bool groupNeverAnswers)
{
    if (groupNeverAnswers) {
        // A user database that hangs: the answer waits on a promise never
        // kept, nor destroyed while the run lives.
        static auto* const gate = new std::promise<bool>;
        const std::shared_future<bool> never = gate->get_future().share();
        TempFolderOps::setGroupLookupForTests([never](quint64) { return never.get(); });
    }
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow1> w(new MainWindow1(nullptr));
    for (const QString& shown : dialogs.shown())
        say(qPrintable(QString(shown).replace(QLatin1Char('\n'), QLatin1Char('|'))));
    auto* sweep = w->findChild<DeadFolderSweep*>();
    if (!sweep) {
        say("no removal");
        return 0;
    }
    QEventLoop loop;
    bool ended = false;
    QObject::connect(sweep, &DeadFolderSweep::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(CHILD_TIMEOUT_MS, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
    // The sweep's own end, not only its signal.
    if (!ended || !sweep->wait(CHILD_TIMEOUT_MS))
        say("no removal");
    else
        say(w->TempDirName.isEmpty() ? "refused" : "started");
    return 0;
}

} // namespace

class TestDeadRun : public QObject
{
    Q_OBJECT

private slots:
    void killedRunIsClearedByTheNextLiveOneStays();

    void refusedFolderIsLeftAlone_data();
    void refusedFolderIsLeftAlone();

    void killedSaveLeavesNoProcess_data();
    void killedSaveLeavesNoProcess();

private:
    QProcess* startChild(const QStringList& arguments, const QString& tmp, const QString& home,
                         const QStringList& extraEnvironment = {});
};

QProcess* TestDeadRun::startChild(const QStringList& arguments, const QString& tmp, const QString& home,
                                  const QStringList& extraEnvironment)
{
    QDir().mkpath(home);
    auto* p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath("data"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's runtime folder would otherwise be made in the temporary folder.
    const QString runtime = QDir(home).filePath("run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    for (const QString& e : extraEnvironment)
        env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(home);  // the sound group file of the Windows program
    p->start(QCoreApplication::applicationFilePath(), arguments);
    return p;
}

namespace {

// The run's id, the first line of a --child-save run.
QString runIdOf(QProcess* p)
{
    while (!p->canReadLine()) {
        if (!p->waitForReadyRead(CHILD_TIMEOUT_MS))
            return QString();
    }
    return QString::fromLatin1(p->readLine().trimmed());
}

// The entries of `tmp` (top level) that the run of this id made: its
// folders and its lock file.
QStringList foldersOf(const QString& tmp, const QString& id)
{
    QStringList out;
    for (const QString& name : QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QString nameId;
        if ((PrivateTemp::parseName(name, &nameId) || PrivateTemp::parseLockName(name, &nameId)) && nameId == id)
            out << name;
    }
    return out;
}

} // namespace

void TestDeadRun::killedRunIsClearedByTheNextLiveOneStays()
{
#ifndef Q_OS_UNIX
    QSKIP("kills with SIGKILL");
#else
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir b(base.path());
    QVERIFY(b.mkpath("tmp") && b.mkpath("live") && b.mkpath("dead"));
    const QString tmp = b.filePath("tmp");

    // A run that lives on, half-way through its save.
    std::unique_ptr<QProcess> live(startChild({"--child-save", b.filePath("live")}, tmp, b.filePath("home-live")));
    const ChildProcess::KillAtEnd endLive{live.get(), CHILD_TIMEOUT_MS};
    QVERIFY(live->waitForStarted(CHILD_TIMEOUT_MS));
    const QString liveId = runIdOf(live.get());
    QVERIFY(PrivateTemp::parseLockName(PrivateTemp::lockName(liveId)));
    QVERIFY2(ChildProcess::waitForLine(live.get(), "ready", CHILD_TIMEOUT_MS), "the live run did not reach its conversions");

    // A run killed half-way through its save.
    std::unique_ptr<QProcess> dead(startChild({"--child-save", b.filePath("dead")}, tmp, b.filePath("home-dead")));
    const ChildProcess::KillAtEnd endDead{dead.get(), CHILD_TIMEOUT_MS};
    QVERIFY(dead->waitForStarted(CHILD_TIMEOUT_MS));
    const QString deadId = runIdOf(dead.get());
    QVERIFY(PrivateTemp::parseLockName(PrivateTemp::lockName(deadId)));
    QVERIFY2(ChildProcess::waitForLine(dead.get(), "ready", CHILD_TIMEOUT_MS), "the killed run did not reach its conversions");
    const qint64 deadPid = dead->processId();
    const qint64 livePid = live->processId();

    // What each has in the temporary folder: its lock file, the two window
    // folders (one with the gathered sounds) and the converter's folders.
    const QStringList deadFolders = foldersOf(tmp, deadId);
    const QStringList liveFolders = foldersOf(tmp, liveId);
    QVERIFY2(deadFolders.size() >= 5, qPrintable(deadFolders.join(' ')));
    QVERIFY2(liveFolders.size() >= 5, qPrintable(liveFolders.join(' ')));
    QVERIFY(deadFolders.contains(PrivateTemp::lockName(deadId)));
    QVERIFY(liveFolders.contains(PrivateTemp::lockName(liveId)));
    int gathered = 0;
    for (const QString& f : deadFolders)
        gathered += QDir(QDir(tmp).filePath(f)).entryList(QDir::Files).size();
    QVERIFY(gathered > 0);

    ::kill(pid_t(deadPid), SIGKILL);
    QVERIFY(dead->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(dead->exitStatus(), QProcess::CrashExit);
    QCOMPARE(foldersOf(tmp, deadId), deadFolders);  // nothing removes them but a later run

    QStringList liveTree;
    for (const QString& f : liveFolders) {
        liveTree << f;
        for (const QString& e : Fixtures::fileTree(QDir(tmp).filePath(f)))
            liveTree << f + QLatin1Char('/') + e;
    }
    liveTree.sort();

    // The next run, from its start to its normal end.
    std::unique_ptr<QProcess> next(startChild({"--child-start"}, tmp, b.filePath("home-next")));
    const ChildProcess::KillAtEnd endNext{next.get(), CHILD_TIMEOUT_MS};
    QVERIFY(next->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(ChildProcess::waitForLine(next.get(), "started", CHILD_TIMEOUT_MS));
    QVERIFY(next->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(next->exitStatus(), QProcess::NormalExit);
    QCOMPARE(next->exitCode(), 0);

    // Nothing of the killed run; everything of the live one, and nothing else.
    QCOMPARE(foldersOf(tmp, deadId), QStringList());
    QCOMPARE(Fixtures::fileTree(tmp), liveTree);

    ::kill(pid_t(livePid), SIGKILL);
    QVERIFY(live->waitForFinished(CHILD_TIMEOUT_MS));
#endif
}

// A run that died in a temporary folder the next run's start refuses (one
// others may write to, another user's, one whose group's answer never
// comes) is left as it was once that run's sweep has ended: the sweep works
// only where the start took the folder. The start goes on without the
// group's answer, and says why it refused the folder. From a folder of the
// user's alone the dead run goes.
void TestDeadRun::refusedFolderIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");  // the start's reason; empty: the folder is taken
    QTest::newRow("this user's alone") << QStringLiteral("private") << QString();
    QTest::newRow("this user's, open to all, not sticky")
        << QStringLiteral("open")
        << QStringLiteral("Other users may replace what lies in this folder: others may write to it and it lacks the "
                          "sticky bit.");
    QTest::newRow("another user's, sticky")
        << QStringLiteral("theirs")
        << QStringLiteral("Other users may replace what lies in this folder: it belongs to another user.");
    QTest::newRow("this user's, open to its group, whose answer never comes")
        << QStringLiteral("silent group")
        << QStringLiteral("Other users may replace what lies in this folder: others may write to it and it lacks the "
                          "sticky bit.");
}

void TestDeadRun::refusedFolderIsLeftAlone()
{
#ifndef Q_OS_UNIX
    QSKIP("the folders are refused by their POSIX owner and mode");
#else
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir b(base.path());
    QVERIFY(b.mkpath("tmp"));
    const QString tmp = b.filePath("tmp");
    const QByteArray native = QFile::encodeName(tmp);
    const mode_t mode = kind == QLatin1String("open")           ? 0777
                        : kind == QLatin1String("theirs")       ? 01777
                        : kind == QLatin1String("silent group") ? 0770
                                                                : 0700;
    QVERIFY(::chmod(native.constData(), mode) == 0);
    if (kind == QLatin1String("theirs") && ::chown(native.constData(), 4321, 4321) != 0)
        QSKIP("the folder cannot be given to another user here");
    if (kind == QLatin1String("silent group"))
        QVERIFY(::chown(native.constData(), ::geteuid(), ::getegid()) == 0);

    // A run that died there: its lock file, free, and its folder.
    const QString deadId = QStringLiteral("00000000000000d1");
    const QString dead = PrivateTemp::folderPrefix(deadId) + QStringLiteral("AAAAAA");
    QVERIFY(Fixtures::writeFile(QDir(tmp).filePath(PrivateTemp::lockName(deadId)), QByteArray()));
    QVERIFY(QDir(tmp).mkpath(dead + QStringLiteral("/play")));
    QVERIFY(Fixtures::writeFile(QDir(tmp).filePath(dead + QStringLiteral("/play/play.wav")), "preview"));
    const QStringList before = Fixtures::fileTree(tmp);

    QStringList arguments{QStringLiteral("--child-start")};
    if (kind == QLatin1String("silent group"))
        arguments << QStringLiteral("--group-never-answers");
    std::unique_ptr<QProcess> next(startChild(arguments, tmp, b.filePath("home")));
    const ChildProcess::KillAtEnd endNext{next.get(), CHILD_TIMEOUT_MS};
    QVERIFY(next->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList said;
    QVERIFY2(ChildProcess::waitForLine(next.get(), why.isEmpty() ? "started" : "refused", CHILD_TIMEOUT_MS, &said),
             qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY(next->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(next->exitStatus(), QProcess::NormalExit);
    QCOMPARE(next->exitCode(), 0);

    if (why.isEmpty()) {
        // Swept: nothing of the dead run, nor of the run that ended normally.
        QCOMPARE(Fixtures::fileTree(tmp), QStringList());
    } else {
        QVERIFY2(said.contains(QStringLiteral("Error|Failed to create temporary directory!|") + why
                               + QStringLiteral("|Temporary folder (TMPDIR): ") + tmp),
                 qPrintable(said.join(QLatin1Char('\n'))));
        QCOMPARE(Fixtures::fileTree(tmp), before);
    }
#endif
}

// A run is killed (SIGKILL) at many moments of its save's conversions, from
// the first ffmpeg's start to the last ones; afterwards no process it
// started or forked is left, known by a mark in their environment.
void TestDeadRun::killedSaveLeavesNoProcess_data()
{
    QTest::addColumn<QByteArray>("sleepMs");  // how long each ffmpeg works
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("kills");
    QTest::addColumn<int>("stepMs");          // one kill this much later than the one before
    QTest::newRow("ffmpeg ends at once") << QByteArray("0") << 76 << 10 << 15;
    QTest::newRow("ffmpeg works 30 ms") << QByteArray("30") << 76 << 10 << 40;
}

void TestDeadRun::killedSaveLeavesNoProcess()
{
#ifndef Q_OS_LINUX
    QSKIP("only Linux signals a child at its parent's death");
#else
    QFETCH(QByteArray, sleepMs);
    QFETCH(int, sounds);
    QFETCH(int, kills);
    QFETCH(int, stepMs);
    int during = 0;  // kills that came before the save's end
    for (int k = 0; k < kills; ++k) {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QDir b(base.path());
        QVERIFY(b.mkpath("tmp") && b.mkpath("sounds"));
        const QByteArray mark = "ZQE_TEST_KILLED_SAVE=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        std::unique_ptr<QProcess> run(startChild({"--child-save-many", b.filePath("sounds"), QString::number(sounds)},
                                                 b.filePath("tmp"), b.filePath("home"),
                                                 {QString::fromLatin1(mark), QStringLiteral("FAKE_FFMPEG_BYTES=400"),
                                                  QStringLiteral("FAKE_FFMPEG_SLEEP_MS=") + QString::fromLatin1(sleepMs)}));
        const ChildProcess::KillAtEnd end{run.get(), CHILD_TIMEOUT_MS};
        QVERIFY(run->waitForStarted(CHILD_TIMEOUT_MS));
        QVERIFY2(ChildProcess::waitForLine(run.get(), "converting", CHILD_TIMEOUT_MS), "the run did not reach its save");
        QThread::msleep(ulong(k * stepMs));
        ::kill(pid_t(run->processId()), SIGKILL);
        QVERIFY(run->waitForFinished(CHILD_TIMEOUT_MS));
        if (run->exitStatus() == QProcess::CrashExit && !QFileInfo::exists(b.filePath("sounds/kits.bin")))
            ++during;

        const QList<qint64> left = ChildProcess::processesMarkedAfter(mark, 3000);
        const QString described = ChildProcess::describeProcesses(left);
        for (qint64 pid : left)
            ::kill(pid_t(pid), SIGKILL);  // leave nothing behind a failed test
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("killed %1 ms after the save's start; left:\n%2")
                                                .arg(k * stepMs).arg(described)));
    }
    // The kills fell inside the save.
    QVERIFY2(during >= kills - 2, qPrintable(QString::number(during)));
#endif
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child-save") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childSave(QString::fromLocal8Bit(argv[2]));
    }
    if (argc > 3 && std::strcmp(argv[1], "--child-save-many") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childSaveMany(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    if (argc > 1 && std::strcmp(argv[1], "--child-start") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childStart(argc > 2 && std::strcmp(argv[2], "--group-never-answers") == 0);
    }
    QApplication app(argc, argv);
    TestDeadRun test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deadrun.moc"
