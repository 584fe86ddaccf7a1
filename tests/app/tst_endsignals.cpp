// The sound groups outlive the end of the editor, however it ends: changed
// groups are in the group file a couple of seconds later, so a run killed
// with SIGKILL keeps them; SIGTERM, SIGINT and SIGHUP end the run through
// its normal quit (the group file written, the temporary folders removed,
// exit code 0), without the close's question. The next start shows the
// groups and their sounds.
//
// Two signals at once (a session's end sends SIGTERM and then SIGHUP) end
// it the same way. In USB device mode a signal gives the module what the
// window's close gives it (its change and order lists; an add on its way
// ends after its sound at hand and the kits that use what arrived are
// written again), without the question.
//
// The runs are child processes of this test executable, each with a
// temporary folder (TMPDIR) and home of the test's own:
//   --child-groups [hold]
//                    starts as the program does (quit signals, the window,
//                    the event loop and the window's end), changes the
//                    groups, prints "changed" and runs until it is ended;
//                    "hold": once the quit is asked it prints "quitting"
//                    and goes on only after a line on its standard input
//   --child-read     builds the window and prints its groups: "G <name>"
//                    for a group, "S <name>|<file>" for each of its sounds,
//                    then "end"
//   --child-device DISK idle|adding
//                    starts as the program does in USB device mode on the
//                    module at DISK (an in-process converter stands in for
//                    ffmpeg; "adding": kit 5 uses Kick.wav, and Kick has
//                    reached the module while slow sounds still convert),
//                    prints "ready" and runs until it is ended
//   --child-preview FILE
//                    starts as the program does and previews FILE through a
//                    fake ffmpeg (its ".fake" file says how it behaves);
//                    prints "converting" once ffmpeg runs and "alive" when
//                    the window has served its events while it runs, then
//                    runs until it is ended
//   --child-editor N an editor run by lines on its standard input: shown, it
//                    prints "ready writes" or "ready read-only" and each
//                    message shown so far; "add" presses NEW and names the
//                    group N; "quit" ends it through its normal quit. After
//                    each line it prints "groups <names>", "messages <count>".
//   --child-qtlock LOCK
//                    holds LOCK with Qt's QLockFile, as an older editor held
//                    its group file's lock, prints "locked" and lets go of
//                    it at a line on its standard input
// and the program itself, ended by each of the signals.
//
// Two editors on one group file: the first holds it and writes; the second
// shows the groups read-only, says so once and changes nothing; either
// quitting first, the file keeps the first one's change. A lock left by a
// killed editor is taken over by the next, an older one's (Qt's lock file)
// too; an older editor that runs keeps its lock. An editor whose lock another
// machine's editor has taken writes nothing more, says so and leaves that
// lock in place when it quits.

#include "app/mainwindow1.h"
#include "app/startup.h"
#include "device/modulesyncservice.h"
#include "platform/applicationquit.h"
#include "device/modulewritethrough.h"
#include "device/usbupdate.h"
#include "modulefixture.h"
#include "services/driveprovider.h"
#include "platform/quitsignals.h"
#include "sounds/conversionreport.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/soundgroupfilelock.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/childprocess.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

constexpr int CHILD_TIMEOUT_MS = 60000;

void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --- the children ----------------------------------------------------------------

// The program's quit signals; false, after saying why, when they cannot be had.
bool installQuitSignals()
{
    QString reason;
    if (QuitSignals::install(&reason))
        return true;
    say(QStringLiteral("no signals: ") + reason);
    return false;
}

// hold: the quit waits, once asked, for a line on the standard input
// (after saying "quitting"): a slow end, during which a test sends more.
int childGroups(bool hold)
{
    if (!installQuitSignals())
        return 10;
    if (hold) {
        QObject::connect(ApplicationQuit::instance(), &ApplicationQuit::quitAsked, [] {
            say(QStringLiteral("quitting"));
            char line[64];
            if (!std::fgets(line, sizeof line, stdin))
                say(QStringLiteral("no line"));
        });
    }
    ScriptedDialogs dialogs;
    // Any question the window would ask (the close's "Quit?") is refused:
    // a run that waited for one would not end.
    auto* w = new MainWindow1(nullptr);
    w->show();
    dialogs.textAnswers << QStringLiteral("Drums") << QStringLiteral("Keys");
    w->soundGroups->createGroup();
    w->soundGroups->addFiles(QStringLiteral("Drums"), {QStringLiteral("/s/Kick.wav"), QStringLiteral("/s/Snare.wav")});
    w->soundGroups->createGroup();
    w->soundGroups->addFiles(QStringLiteral("Keys"), {QStringLiteral("/s/Piano.wav")});
    // Row 1 is "Drums" (the newest group is the top row).
    w->soundListItemModel->item(1)->child(0, 0)->setText(QStringLiteral("Kick 1"));
    say(QStringLiteral("changed"));
    const int code = Startup::runWindow(w);
    if (!dialogs.messages.isEmpty())
        return 20;
    return code;
}

int childRead()
{
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow1> w(new MainWindow1(nullptr));
    const QStandardItemModel* model = w->soundListItemModel;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QStandardItem* group = model->item(g);
        say(QStringLiteral("G ") + group->text());
        for (int s = 0; s < group->rowCount(); ++s)
            say(QStringLiteral("S ") + group->child(s, 0)->text() + QLatin1Char('|') + group->child(s, 1)->text());
    }
    say(QStringLiteral("end"));
    return 0;
}

int childDevice(const QString& disk, bool adding)
{
    if (!installQuitSignals())
        return 10;
    ScriptedDialogs dialogs;
    FakeDriveProvider drives;
    drives.addDrive(disk);
    auto* w = new MainWindow1(nullptr);
    w->setModuleDriveProvider(&drives);
    // A sound whose name holds "slow" takes a second and a half.
    w->moduleWrite->sync()->setConverter([](const QString& source, const QString& target) {
        if (source.contains(QLatin1String("slow")))
            QThread::msleep(1500);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(ModuleFixture::wavBytes(5, 1)) < 0 || !out.flush())
            return UsbUpdate::ConversionOutcome{UsbUpdate::ConversionOutcome::Failed, out.errorString()};
        return UsbUpdate::ConversionOutcome{UsbUpdate::ConversionOutcome::Ok, QString()};
    });
    w->recvFilePath(disk);
    if (w->isUDiskFlag || !w->moduleWrite->hasModule()) {
        say(QStringLiteral("not in USB device mode"));
        return 13;
    }
    dialogs.messages.clear();  // the entry's own
    w->show();
    if (adding) {
        const QString kick = QStringLiteral("/s/Kick.wav");
        w->kitAttrList[4].kpadChunk[0].soundFile0 = kick;  // kit 5, not shown
        QSignalSpy progress(w->moduleWrite->sync(), &ModuleSyncService::addProgress);
        QStringList files{kick};
        for (int i = 1; i <= 8; ++i)
            files << QStringLiteral("/s/slow%1.wav").arg(i);
        w->soundListPage->addFiles(files);
        QElapsedTimer bound;
        bound.start();
        while (progress.isEmpty() && bound.elapsed() < CHILD_TIMEOUT_MS)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (progress.isEmpty() || !w->moduleWrite->sync()->isBusy()) {
            say(QStringLiteral("the add is not on its way"));
            return 14;
        }
    }
    say(QStringLiteral("ready"));
    const int code = Startup::runWindow(w, [w] { w->endAtQuit(); });
    for (const DialogService::Message& m : dialogs.messages)
        say(QStringLiteral("shown: ") + m.title + QLatin1Char('|') + m.text);
    return dialogs.messages.isEmpty() ? code : 20;
}

// closeItself: once ffmpeg runs, the window gets the window system's close.
int childPreview(const QString& file, bool closeItself)
{
    if (!installQuitSignals())
        return 10;
    ScriptedDialogs dialogs;
    auto* w = new MainWindow1(nullptr);
    ConversionReport::Setup setup;
    setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
    setup.searchPath = false;
    w->previewSource->setConverter(ConversionReport::previewConverter(w, setup));
    w->show();
    // The fake ffmpeg's mark file exists while it runs.
    const QString mark = file + QStringLiteral(".running");
    QTimer watch;
    watch.setInterval(20);
    bool converting = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!QFileInfo::exists(mark) || !w->preview->isConverting())
            return;
        if (!converting) {
            converting = true;
            say(QStringLiteral("converting"));
            return;
        }
        // A later tick while ffmpeg still runs: the window serves its events.
        watch.stop();
        say(QStringLiteral("alive"));
        if (closeItself)
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(w->windowHandle());
    });
    watch.start();
    w->preview->setPlayFileNameNew2(file);
    QTimer::singleShot(0, w->preview, &PreviewController::on_playBtn2_clicked);
    const int code = Startup::runWindow(w);
    for (const DialogService::Message& m : dialogs.messages)
        say(QStringLiteral("shown: ") + m.title + QLatin1Char('|') + m.text);
    return dialogs.messages.isEmpty() ? code : 20;
}

// The window's messages so far, on one line each.
void sayMessages(const ScriptedDialogs& dialogs, int from)
{
    for (int i = from; i < dialogs.messages.size(); ++i)
        say(QStringLiteral("message ") + dialogs.messages.at(i).text.split(QLatin1Char('\n')).join(QLatin1Char('|')));
}

void sayState(MainWindow1* w, const ScriptedDialogs& dialogs)
{
    QStringList names;
    for (int g = 0; g < w->soundListItemModel->rowCount(); ++g)
        names << w->soundListItemModel->item(g)->text();
    say(QStringLiteral("groups ") + names.join(QLatin1Char(',')));
    say(QStringLiteral("messages %1").arg(dialogs.messages.size()));
}

int childEditor(const QString& name)
{
    ScriptedDialogs dialogs;
    auto* w = new MainWindow1(nullptr);
    w->show();
    // The message of a read-only start comes right after the show.
    QTest::qWait(200);
    say(w->soundListAutosave ? QStringLiteral("ready writes") : QStringLiteral("ready read-only"));
    sayMessages(dialogs, 0);
    sayState(w, dialogs);
    // Each message is said once, also one shown between two lines.
    int said = dialogs.messages.size();
    QSocketNotifier input(0, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&]() {
        char buffer[256];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "add") {
                dialogs.textAnswers << name;
                // The button as the user presses it: nothing when it is off.
                QTest::mouseClick(w->ui->addWaveGroup, Qt::LeftButton);
            } else if (line == "quit") {
                QCoreApplication::quit();
                return;
            }
            sayMessages(dialogs, said);
            said = dialogs.messages.size();
            sayState(w, dialogs);
        }
    });
    return Startup::runWindow(w);
}

// An older editor's hold on its group file: Qt's QLockFile on `lock`.
int childQtLock(const QString& lock)
{
    QLockFile held(lock);
    held.setStaleLockTime(0);
    if (!held.tryLock(0)) {
        say(QStringLiteral("not locked"));
        return 1;
    }
    say(QStringLiteral("locked"));
    char line[64];
    (void)std::fgets(line, sizeof line, stdin);
    return 0;
}

// --- the test's side ---------------------------------------------------------------

// The folders in `folder` (top level).
QStringList foldersIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

#ifdef Q_OS_UNIX
// A local socket bound at `path` (it stays there once closed).
bool bindSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct sockaddr_un address {};
    if (native.size() >= int(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const struct sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
#endif

} // namespace

class TestEndSignals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(base.isValid()); }
    void groupsOutliveTheRun_data();
    void groupsOutliveTheRun();
    void programQuitsOnSignal_data();
    void programQuitsOnSignal();
    void deviceModeEndsOnSignal_data();
    void deviceModeEndsOnSignal();
    void previewConversionEndsOnSignal_data();
    void previewConversionEndsOnSignal();
    void twoEditorsOnOneGroupFile_data();
    void twoEditorsOnOneGroupFile();
    void lockOfAnEarlierEditor_data();
    void lockOfAnEarlierEditor();
    void aDisplacedEditorStopsWriting();
    void notAFileAtTheLock_data();
    void notAFileAtTheLock();

private:
    // A process of `program` with its own TMPDIR, data and runtime folders
    // under `home`, which is its working folder.
    std::unique_ptr<QProcess> startIn(const QString& home, const QString& program, const QStringList& arguments);

    QTemporaryDir base;
    int runs = 0;
};

std::unique_ptr<QProcess> TestEndSignals::startIn(const QString& home, const QString& program,
                                                  const QStringList& arguments)
{
    QDir().mkpath(QDir(home).filePath("tmp"));
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), QDir(home).filePath("tmp"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath("data"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's runtime folder would otherwise be made in the temporary folder.
    const QString runtime = QDir(home).filePath("run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(home);  // the sound group file of the Windows program
    p->start(program, arguments);
    return p;
}

void TestEndSignals::groupsOutliveTheRun_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("then");  // a second signal after the first (0: none)
    // -1: the second right after the first; else the run holds its quit and
    // the second comes this long after the first, while it quits.
    QTest::addColumn<int>("apartMs");
#ifdef Q_OS_UNIX
    // Killed a couple of seconds after the changes: the autosave has them.
    QTest::newRow("SIGKILL 2 s later") << int(SIGKILL) << 2000 << 0 << -1;
    // Ended at once: the normal end writes them.
    QTest::newRow("SIGTERM at once") << int(SIGTERM) << 0 << 0 << -1;
    QTest::newRow("SIGINT at once") << int(SIGINT) << 0 << 0 << -1;
    QTest::newRow("SIGHUP at once") << int(SIGHUP) << 0 << 0 << -1;
    QTest::newRow("SIGTERM 2 s later") << int(SIGTERM) << 2000 << 0 << -1;
    // A session's end.
    QTest::newRow("SIGTERM then SIGHUP at once") << int(SIGTERM) << 0 << int(SIGHUP) << -1;
    QTest::newRow("SIGHUP then SIGTERM at once") << int(SIGHUP) << 0 << int(SIGTERM) << -1;
    // One event delivered twice (`timeout` signals its child and then its
    // group) during the quit, the changes still to be written.
    QTest::newRow("SIGTERM twice 50 ms apart during the quit") << int(SIGTERM) << 0 << int(SIGTERM) << 50;
#endif
}

void TestEndSignals::groupsOutliveTheRun()
{
#ifndef Q_OS_UNIX
    QSKIP("ends runs with POSIX signals");
#else
    QFETCH(int, signal);
    QFETCH(int, waitMs);
    QFETCH(int, then);
    QFETCH(int, apartMs);
    const QString home = QDir(base.path()).filePath(QStringLiteral("run%1").arg(++runs));
    const QString self = QCoreApplication::applicationFilePath();

    QStringList arguments{"--child-groups"};
    if (apartMs >= 0)
        arguments << QStringLiteral("hold");
    std::unique_ptr<QProcess> run = startIn(home, self, arguments);
    const ChildProcess::KillAtEnd endRun{run.get(), CHILD_TIMEOUT_MS};
    QVERIFY(run->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList said;
    QVERIFY2(ChildProcess::waitForLine(run.get(), "changed", CHILD_TIMEOUT_MS, &said), qPrintable(said.join('\n')));
    QVERIFY(!foldersIn(QDir(home).filePath("tmp")).isEmpty());
    if (waitMs > 0)
        QTest::qWait(waitMs);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QCOMPARE(::kill(pid_t(run->processId()), signal), 0);
    if (apartMs >= 0) {
        QVERIFY2(ChildProcess::waitForLine(run.get(), "quitting", CHILD_TIMEOUT_MS, &said), qPrintable(said.join('\n')));
        if (sinceFirst.elapsed() < apartMs)
            QTest::qWait(int(apartMs - sinceFirst.elapsed()));
        QCOMPARE(::kill(pid_t(run->processId()), then), 0);
        run->write("go on\n");
    } else if (then != 0) {
        QCOMPARE(::kill(pid_t(run->processId()), then), 0);
    }
    QVERIFY(run->waitForFinished(CHILD_TIMEOUT_MS));
    if (signal == SIGKILL) {
        QCOMPARE(run->exitStatus(), QProcess::CrashExit);
    } else {
        // The normal end: the window's end ran (no question), the temporary
        // folders are gone.
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 0);
        QCOMPARE(foldersIn(QDir(home).filePath("tmp")), QStringList());
    }

    // The next start has the groups and their sounds.
    std::unique_ptr<QProcess> next = startIn(home, self, {"--child-read"});
    const ChildProcess::KillAtEnd endNext{next.get(), CHILD_TIMEOUT_MS};
    QVERIFY(next->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList groups;
    QVERIFY(ChildProcess::waitForLine(next.get(), "end", CHILD_TIMEOUT_MS, &groups));
    QVERIFY(next->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(next->exitCode(), 0);
    QCOMPARE(groups, (QStringList{"G Keys", "S Piano|/s/Piano.wav", "G Drums", "S Kick 1|/s/Kick.wav",
                                  "S Snare|/s/Snare.wav", "G Default"}));
#endif
}

void TestEndSignals::programQuitsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("then");  // a second signal right after the first (0: none)
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM") << int(SIGTERM) << 0;
    QTest::newRow("SIGINT") << int(SIGINT) << 0;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 0;
    QTest::newRow("SIGTERM then SIGHUP at once") << int(SIGTERM) << int(SIGHUP);
    QTest::newRow("SIGHUP then SIGTERM at once") << int(SIGHUP) << int(SIGTERM);
    // One event delivered twice.
    QTest::newRow("SIGTERM twice at once") << int(SIGTERM) << int(SIGTERM);
#endif
}

// The program itself: a signal ends it through its normal quit, which
// writes the group file (here in the program's own layout, from a file
// that was written differently) and removes its temporary folders.
void TestEndSignals::programQuitsOnSignal()
{
#ifndef Q_OS_UNIX
    QSKIP("ends runs with POSIX signals");
#else
    QFETCH(int, signal);
    QFETCH(int, then);
    const QString program = QStringLiteral(ZQE_PROGRAM);
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    const QString home = QDir(base.path()).filePath(QStringLiteral("program%1").arg(++runs));
    QVERIFY(QDir().mkpath(home));
    QString groupFile = QDir(home).filePath("soundlist.xml");
    if (ZQE_FLAVOUR_MAC) {
        const QString folder = QDir(home).filePath("data/" + QFileInfo(program).fileName());
        QVERIFY(QDir().mkpath(folder));
        groupFile = QDir(folder).filePath("soundlist.xml");
    }
    QVERIFY(writeFile(groupFile, "<groups><group name=\"Kept\"><sound><name>K</name>"
                                 "<file>/s/K.wav</file></sound></group></groups>"));

    std::unique_ptr<QProcess> run = startIn(home, program, {});
    const ChildProcess::KillAtEnd endRun{run.get(), CHILD_TIMEOUT_MS};
    QVERIFY(run->waitForStarted(CHILD_TIMEOUT_MS));
    // The window makes its temporary folders after the handlers are in.
    const QString tmp = QDir(home).filePath("tmp");
    QElapsedTimer bound;
    bound.start();
    while (foldersIn(tmp).isEmpty() && run->state() == QProcess::Running && bound.elapsed() < CHILD_TIMEOUT_MS)
        QTest::qWait(50);
    QVERIFY2(!foldersIn(tmp).isEmpty(), "the program made no temporary folder");
    QCOMPARE(::kill(pid_t(run->processId()), signal), 0);
    if (then != 0)
        QCOMPARE(::kill(pid_t(run->processId()), then), 0);
    QVERIFY(run->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(run->exitStatus(), QProcess::NormalExit);
    QCOMPARE(run->exitCode(), 0);
    QCOMPARE(foldersIn(tmp), QStringList());
    QCOMPARE(readAll(groupFile), QByteArray("<groups>\n"
                                            "    <group name=\"Kept\">\n"
                                            "        <sound>\n"
                                            "            <name>K</name>\n"
                                            "            <file>/s/K.wav</file>\n"
                                            "        </sound>\n"
                                            "    </group>\n"
                                            "</groups>\n"));
#endif
}

void TestEndSignals::deviceModeEndsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("then");  // a second signal right after the first (0: none)
    QTest::addColumn<bool>("adding");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM") << int(SIGTERM) << 0 << false;
    QTest::newRow("SIGTERM then SIGHUP at once") << int(SIGTERM) << int(SIGHUP) << false;
    QTest::newRow("SIGINT during an add") << int(SIGINT) << 0 << true;
    QTest::newRow("SIGHUP then SIGTERM at once during an add") << int(SIGHUP) << int(SIGTERM) << true;
#endif
}

void TestEndSignals::deviceModeEndsOnSignal()
{
#ifndef Q_OS_UNIX
    QSKIP("ends runs with POSIX signals");
#else
    QFETCH(int, signal);
    QFETCH(int, then);
    QFETCH(bool, adding);
    const QString home = QDir(base.path()).filePath(QStringLiteral("device%1").arg(++runs));
    const QString disk = QDir(home).filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    ModuleFixture::Options options;
    options.sounds = {1};
    QString error;
    QVERIFY2(ModuleFixture::write(disk, options, &error), qPrintable(error));
    const QDir sys(QDir(disk).filePath("RM415/SYS"));
    const QString k005 = QDir(disk).filePath("RM415/KIT/k005.ini");
    const QByteArray kitBefore = readAll(k005);
    QVERIFY(!kitBefore.isEmpty());

    std::unique_ptr<QProcess> run = startIn(home, QCoreApplication::applicationFilePath(),
                                            {"--child-device", disk, adding ? "adding" : "idle"});
    const ChildProcess::KillAtEnd endRun{run.get(), CHILD_TIMEOUT_MS};
    QVERIFY(run->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList said;
    QVERIFY2(ChildProcess::waitForLine(run.get(), "ready", CHILD_TIMEOUT_MS, &said), qPrintable(said.join('\n')));
    QCOMPARE(::kill(pid_t(run->processId()), signal), 0);
    if (then != 0)
        QCOMPARE(::kill(pid_t(run->processId()), then), 0);
    QVERIFY(run->waitForFinished(CHILD_TIMEOUT_MS));
    QVERIFY2(run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0,
             qPrintable(QString::fromUtf8(run->readAllStandardOutput())));
    QCOMPARE(foldersIn(QDir(home).filePath("tmp")), QStringList());

    // The change and order lists, as the close writes them.
    QVERIFY(!readAll(sys.filePath("list1.ini")).isEmpty());
    if (adding) {
        // Kick arrived as sound 2 and stays; the slow sounds at hand end,
        // the rest never start. Kit 5 points at Kick's module file now.
        const QByteArray added = readAll(sys.filePath("add.bin"));
        QVERIFY(!added.isEmpty() && added.size() % 2 == 0);
        QCOMPARE(added.left(2), QByteArray("\x02\x00", 2));
        QVERIFY2(added.size() < 2 * 9, "the add was not stopped");
        for (int i = 0; i < added.size(); i += 2) {
            const int number = quint8(added.at(i)) | (quint8(added.at(i + 1)) << 8);
            QVERIFY(QFileInfo::exists(ModuleFixture::wavPath(disk, options, number)));
        }
        const QByteArray kitAfter = readAll(k005);
        QCOMPARE(kitAfter.size(), kitBefore.size());
        QVERIFY(kitAfter != kitBefore);
    } else {
        QVERIFY(!QFileInfo::exists(sys.filePath("add.bin")));
        QCOMPARE(readAll(k005), kitBefore);
    }
#endif
}

void TestEndSignals::previewConversionEndsOnSignal_data()
{
    QTest::addColumn<QByteArray>("ffmpeg");  // the fake's settings for the previewed file
    QTest::addColumn<int>("signal");  // 0: the window system's close instead
#ifdef Q_OS_UNIX
    // It neither writes nor ends: within the stall limit (a minute) the
    // quit is served long before the converter would give up on it.
    const QByteArray hung = "FAKE_FFMPEG_BYTES=none\nFAKE_FFMPEG_SLEEP_MS=600000\n";
    // It writes a little every 20 ms, without end: never taken for stalled.
    const QByteArray writing = "FAKE_FFMPEG_DRIP=100000000:20\n";
    QTest::newRow("hung ffmpeg, SIGTERM") << hung << int(SIGTERM);
    QTest::newRow("ffmpeg writing without end, SIGTERM") << writing << int(SIGTERM);
    QTest::newRow("ffmpeg writing without end, SIGINT") << writing << int(SIGINT);
    // The close button of the window as the window system brings it (no
    // edits: no question).
    QTest::newRow("hung ffmpeg, the window system's close") << hung << 0;
#endif
}

// A preview converts off the window's thread: the window serves its events
// while ffmpeg runs, and a quit signal ends the run at once: ffmpeg ended,
// no message, exit code 0, no temporary folder left.
void TestEndSignals::previewConversionEndsOnSignal()
{
#ifndef Q_OS_UNIX
    QSKIP("ends runs with POSIX signals");
#else
    QFETCH(QByteArray, ffmpeg);
    QFETCH(int, signal);
    const QString home = QDir(base.path()).filePath(QStringLiteral("preview%1").arg(++runs));
    QVERIFY(QDir().mkpath(home));
    const QString file = QDir(home).filePath("Kick.mp3");
    QVERIFY(writeFile(file, "audio"));
    QVERIFY(writeFile(file + ".fake", ffmpeg + "FAKE_FFMPEG_MARK=" + QFile::encodeName(file) + ".running\n"));
    // Every process of the run (ffmpeg included) carries the home folder.
    const QByteArray marked = "ZQE_TEST_PREVIEW_RUN=" + QFile::encodeName(home);
    qputenv("ZQE_TEST_PREVIEW_RUN", QFile::encodeName(home));
    QStringList arguments{"--child-preview", file};
    if (signal == 0)
        arguments << QStringLiteral("close");
    std::unique_ptr<QProcess> run = startIn(home, QCoreApplication::applicationFilePath(), arguments);
    qunsetenv("ZQE_TEST_PREVIEW_RUN");
    const ChildProcess::KillAtEnd endRun{run.get(), CHILD_TIMEOUT_MS};
    QVERIFY(run->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList said;
    QVERIFY2(ChildProcess::waitForLine(run.get(), "converting", CHILD_TIMEOUT_MS, &said), qPrintable(said.join('\n')));
    QVERIFY2(ChildProcess::waitForLine(run.get(), "alive", CHILD_TIMEOUT_MS, &said), qPrintable(said.join('\n')));
    QCOMPARE(ChildProcess::processesMarked(marked).size(), 2);  // the run and its ffmpeg

    if (signal != 0)
        QCOMPARE(::kill(pid_t(run->processId()), signal), 0);
    QVERIFY(run->waitForFinished(CHILD_TIMEOUT_MS));
    QVERIFY2(run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0,
             qPrintable(QString::fromUtf8(run->readAllStandardOutput())));
    QCOMPARE(foldersIn(QDir(home).filePath("tmp")), QStringList());
    const QList<qint64> left = ChildProcess::processesMarked(marked);
    QVERIFY2(left.isEmpty(), qPrintable(ChildProcess::describeProcesses(left)));
#endif
}

namespace {

// The lines up to "messages <n>" (the end of a state).
QStringList readState(QProcess* p, int timeoutMs)
{
    QStringList lines;
    while (true) {
        while (!p->canReadLine()) {
            if (!p->waitForReadyRead(timeoutMs))
                return lines << QStringLiteral("(no answer)");
        }
        const QString line = QString::fromUtf8(p->readLine().trimmed());
        lines << line;
        if (line.startsWith(QLatin1String("messages ")))
            return lines;
    }
}

QStringList groupsRead(const QStringList& lines)
{
    QStringList groups;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("G ")))
            groups << line.mid(2);
    }
    return groups;
}

} // namespace

void TestEndSignals::twoEditorsOnOneGroupFile_data()
{
    QTest::addColumn<bool>("firstQuitsFirst");
    QTest::newRow("the first quits first") << true;
    QTest::newRow("the second quits first") << false;
}

void TestEndSignals::twoEditorsOnOneGroupFile()
{
    QFETCH(bool, firstQuitsFirst);
    const QString home = QDir(base.path()).filePath(QStringLiteral("shared%1").arg(++runs));
    const QString self = QCoreApplication::applicationFilePath();

    std::unique_ptr<QProcess> first = startIn(home, self, {"--child-editor", "Alpha"});
    const ChildProcess::KillAtEnd endFirst{first.get(), CHILD_TIMEOUT_MS};
    QVERIFY(first->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList said = readState(first.get(), CHILD_TIMEOUT_MS);
    QCOMPARE(said, (QStringList{"ready writes", "groups Default", "messages 0"}));

    std::unique_ptr<QProcess> second = startIn(home, self, {"--child-editor", "Beta"});
    const ChildProcess::KillAtEnd endSecond{second.get(), CHILD_TIMEOUT_MS};
    QVERIFY(second->waitForStarted(CHILD_TIMEOUT_MS));
    said = readState(second.get(), CHILD_TIMEOUT_MS);
    QCOMPARE(said.size(), 4);
    QCOMPARE(said[0], QStringLiteral("ready read-only"));
    QVERIFY2(said[1].startsWith(QStringLiteral("message The sound group file is in use by another editor:|")),
             qPrintable(said[1]));
    QVERIFY2(said[1].contains(QStringLiteral("||Its lock file is held by an editor on the computer %1:|")
                                  .arg(SoundGroupFileLock::thisHost())),
             qPrintable(said[1]));
    QVERIFY2(said[1].contains(QStringLiteral("/soundlist.xml.lock||The groups are shown here read-only: changes to "
                                               "them cannot be made in this editor. To change them, close the other "
                                               "editor, then start this one again.||Take the lock over?")),
             qPrintable(said[1]));
    QCOMPARE(said.mid(2), (QStringList{"groups Default", "messages 1"}));

    // Each adds a group: the first does; the second's NEW is off, and
    // nothing more is said.
    first->write("add\n");
    QCOMPARE(readState(first.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Alpha,Default", "messages 0"}));
    second->write("add\n");
    QCOMPARE(readState(second.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Default", "messages 1"}));

    QProcess* order[2] = {first.get(), second.get()};
    if (!firstQuitsFirst)
        std::swap(order[0], order[1]);
    for (QProcess* p : order) {
        p->write("quit\n");
        QVERIFY(p->waitForFinished(CHILD_TIMEOUT_MS));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    std::unique_ptr<QProcess> next = startIn(home, self, {"--child-read"});
    const ChildProcess::KillAtEnd endNext{next.get(), CHILD_TIMEOUT_MS};
    QVERIFY(next->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList lines;
    QVERIFY(ChildProcess::waitForLine(next.get(), "end", CHILD_TIMEOUT_MS, &lines));
    QVERIFY(next->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(groupsRead(lines), (QStringList{"Alpha", "Default"}));
}

void TestEndSignals::lockOfAnEarlierEditor_data()
{
    QTest::addColumn<bool>("older");   // the lock is Qt's QLockFile's, as an older editor made it
    QTest::addColumn<bool>("killed");  // else it still runs
    QTest::newRow("an editor, killed") << false << true;
    QTest::newRow("an older editor (Qt's lock file), killed") << true << true;
    QTest::newRow("an older editor (Qt's lock file), running") << true << false;
}

// A lock left by an editor that was killed is taken over at the next start,
// also one an older editor made with Qt's QLockFile: its record is read as
// this editor's own. An older editor that still runs keeps its lock: the
// groups are read-only, and its lock stays as it made it.
void TestEndSignals::lockOfAnEarlierEditor()
{
#ifndef Q_OS_UNIX
    QSKIP("kills the editor with a POSIX signal");
#else
    QFETCH(bool, older);
    QFETCH(bool, killed);
    const QString home = QDir(base.path()).filePath(QStringLiteral("earlier%1").arg(++runs));
    const QString self = QCoreApplication::applicationFilePath();
    std::unique_ptr<QProcess> first = startIn(home, self, {"--child-editor", "Alpha"});
    const ChildProcess::KillAtEnd endFirst{first.get(), CHILD_TIMEOUT_MS};
    QVERIFY(first->waitForStarted(CHILD_TIMEOUT_MS));
    QCOMPARE(readState(first.get(), CHILD_TIMEOUT_MS).value(0), QStringLiteral("ready writes"));
    QDirIterator locks(home, {QStringLiteral("soundlist.xml.lock")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    QVERIFY(locks.hasNext());
    const QString lock = locks.next();
    std::unique_ptr<QProcess> holder;
    if (older) {
        // This editor goes; an older one holds the lock in its place.
        first->write("quit\n");
        QVERIFY(first->waitForFinished(CHILD_TIMEOUT_MS));
        QVERIFY(!QFileInfo::exists(lock));
        holder = std::make_unique<QProcess>();
        holder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder->start(self, {"--child-qtlock", lock});
        QVERIFY(holder->waitForStarted(CHILD_TIMEOUT_MS));
        QStringList said;
        QVERIFY2(ChildProcess::waitForLine(holder.get(), "locked", CHILD_TIMEOUT_MS, &said),
                 qPrintable(said.join('\n')));
    }
    const ChildProcess::KillAtEnd endHolder{holder.get(), CHILD_TIMEOUT_MS};
    QProcess* earlier = older ? holder.get() : first.get();
    const QByteArray theirs = readAll(lock);
    QVERIFY(theirs.startsWith(QByteArray::number(earlier->processId()) + '\n'));
    if (killed) {
        QCOMPARE(::kill(pid_t(earlier->processId()), SIGKILL), 0);
        QVERIFY(earlier->waitForFinished(CHILD_TIMEOUT_MS));
        QVERIFY(QFileInfo::exists(lock));
    }

    std::unique_ptr<QProcess> next = startIn(home, self, {"--child-editor", "Beta"});
    const ChildProcess::KillAtEnd endNext{next.get(), CHILD_TIMEOUT_MS};
    QVERIFY(next->waitForStarted(CHILD_TIMEOUT_MS));
    if (killed) {
        QCOMPARE(readState(next.get(), CHILD_TIMEOUT_MS),
                 (QStringList{"ready writes", "groups Default", "messages 0"}));
        next->write("add\n");
        QCOMPARE(readState(next.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Beta,Default", "messages 0"}));
    } else {
        const QStringList said = readState(next.get(), CHILD_TIMEOUT_MS);
        QCOMPARE(said.size(), 4);
        QCOMPARE(said[0], QStringLiteral("ready read-only"));
        QVERIFY2(said[1].startsWith(QStringLiteral("message The sound group file is in use by another editor:|")),
                 qPrintable(said[1]));
        QVERIFY2(said[1].contains(QStringLiteral("||Its lock file is held by an editor on the computer %1:|%2||")
                                      .arg(SoundGroupFileLock::thisHost(), lock)),
                 qPrintable(said[1]));
        QCOMPARE(said.mid(2), (QStringList{"groups Default", "messages 1"}));
        next->write("add\n");
        QCOMPARE(readState(next.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Default", "messages 1"}));
    }
    next->write("quit\n");
    QVERIFY(next->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(next->exitCode(), 0);
    if (!killed) {
        // The older editor's lock stays as it made it, until it goes itself.
        QCOMPARE(readAll(lock), theirs);
        holder->write("quit\n");
        QVERIFY(holder->waitForFinished(CHILD_TIMEOUT_MS));
        QCOMPARE(holder->exitCode(), 0);
    }
    QVERIFY(!QFileInfo::exists(lock));

    std::unique_ptr<QProcess> read = startIn(home, self, {"--child-read"});
    const ChildProcess::KillAtEnd endRead{read.get(), CHILD_TIMEOUT_MS};
    QVERIFY(read->waitForStarted(CHILD_TIMEOUT_MS));
    QStringList lines;
    QVERIFY(ChildProcess::waitForLine(read.get(), "end", CHILD_TIMEOUT_MS, &lines));
    QVERIFY(read->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(groupsRead(lines), killed ? (QStringList{"Beta", "Default"}) : QStringList{"Default"});
#endif
}

void TestEndSignals::aDisplacedEditorStopsWriting()
{
    const QString home = QDir(base.path()).filePath(QStringLiteral("displaced%1").arg(++runs));
    const QString self = QCoreApplication::applicationFilePath();
    std::unique_ptr<QProcess> editor = startIn(home, self, {"--child-editor", "Alpha"});
    const ChildProcess::KillAtEnd endEditor{editor.get(), CHILD_TIMEOUT_MS};
    QVERIFY(editor->waitForStarted(CHILD_TIMEOUT_MS));
    QCOMPARE(readState(editor.get(), CHILD_TIMEOUT_MS), (QStringList{"ready writes", "groups Default", "messages 0"}));
    QDirIterator locks(home, {QStringLiteral("soundlist.xml.lock")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    QVERIFY(locks.hasNext());
    const QString lock = locks.next();
    const QString groupFile = lock.chopped(5);

    // An editor of another machine, whose locks do not reach this one,
    // has taken the lock over.
    const QByteArray theirs("4242\nZeltor QMX Editor\nelsewhere.example\n");
    QVERIFY(QFile::remove(lock));
    QVERIFY(writeFile(lock, theirs));
    editor->write("add\n");
    QStringList said = readState(editor.get(), CHILD_TIMEOUT_MS);
    QCOMPARE(said, (QStringList{"groups Alpha,Default", "messages 0"}));
    // The change's write finds the lock gone: said once.
    auto told = [&]() {
        if (!said.contains(QStringLiteral("messages 1"))) {
            editor->write("state\n");
            said += readState(editor.get(), CHILD_TIMEOUT_MS);
        }
        return said.contains(QStringLiteral("messages 1"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(told(), CHILD_TIMEOUT_MS);
    const QStringList messages = said.filter(QRegularExpression(QStringLiteral("^message ")));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("message The lock of the sound group file is no longer this "
                                                   "editor's:|")),
             qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(QStringLiteral("||It is now held by an editor on the computer elsewhere.example.||")),
             qPrintable(messages[0]));
    // NEW is off from then on.
    editor->write("add\n");
    QCOMPARE(readState(editor.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Alpha,Default", "messages 1"}));

    editor->write("quit\n");
    QVERIFY(editor->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor->exitCode(), 0);
    // The other editor's lock stays, and its groups are not written over.
    QCOMPARE(readAll(lock), theirs);
    QVERIFY(!readAll(groupFile).contains("Alpha"));
}

void TestEndSignals::notAFileAtTheLock_data()
{
    QTest::addColumn<QString>("entry");  // what lies at the lock's path
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("a link to a FIFO") << QStringLiteral("link to fifo");
    QTest::newRow("a link to a file") << QStringLiteral("link to file");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a socket") << QStringLiteral("socket");
}

// Anyone who may write to the group file's folder (the Windows program's
// start folder) may put a FIFO, a socket, a link or a folder at the lock's
// path. The editor never opens it: the window starts at once, the groups
// read-only, with one message naming the entry, and the entry stays as it
// was.
void TestEndSignals::notAFileAtTheLock()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs and links are made here on POSIX systems only");
#else
    QFETCH(QString, entry);
    const QString home = QDir(base.path()).filePath(QStringLiteral("strange%1").arg(++runs));
    const QString self = QCoreApplication::applicationFilePath();
    // A first run shows where the lock lies, and leaves a group file.
    std::unique_ptr<QProcess> first = startIn(home, self, {"--child-editor", "Alpha"});
    const ChildProcess::KillAtEnd endFirst{first.get(), CHILD_TIMEOUT_MS};
    QVERIFY(first->waitForStarted(CHILD_TIMEOUT_MS));
    QCOMPARE(readState(first.get(), CHILD_TIMEOUT_MS).value(0), QStringLiteral("ready writes"));
    QDirIterator locks(home, {QStringLiteral("soundlist.xml.lock")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    QVERIFY(locks.hasNext());
    const QString lock = locks.next();
    first->write("add\n");
    QCOMPARE(readState(first.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Alpha,Default", "messages 0"}));
    first->write("quit\n");
    QVERIFY(first->waitForFinished(CHILD_TIMEOUT_MS));
    QVERIFY(!QFileInfo::exists(lock));
    const QString groupFile = lock.chopped(5);
    const QByteArray groups = readAll(groupFile);
    QVERIFY(groups.contains("Alpha"));

    const QString fifo = QDir(home).filePath(QStringLiteral("fifo"));
    const QString file = QDir(home).filePath(QStringLiteral("file"));
    QVERIFY(::mkfifo(QFile::encodeName(entry == QLatin1String("fifo") ? lock : fifo).constData(), 0666) == 0);
    QVERIFY(writeFile(file, "4242\nZeltor QMX Editor\nelsewhere.example\n"));
    if (entry == QLatin1String("link to fifo"))
        QVERIFY(QFile::link(fifo, lock));
    else if (entry == QLatin1String("link to file"))
        QVERIFY(QFile::link(file, lock));
    else if (entry == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(lock));
    else if (entry == QLatin1String("socket"))
        QVERIFY(bindSocket(lock));

    QElapsedTimer started;
    started.start();
    std::unique_ptr<QProcess> run = startIn(home, self, {"--child-editor", "Beta"});
    const ChildProcess::KillAtEnd endRun{run.get(), CHILD_TIMEOUT_MS};
    QVERIFY(run->waitForStarted(CHILD_TIMEOUT_MS));
    // A generous bound: it takes well under a second.
    const QStringList said = readState(run.get(), 10000);
    QVERIFY2(said.size() == 4, qPrintable(said.join('\n') + QStringLiteral("\nafter %1 ms").arg(started.elapsed())));
    QCOMPARE(said[0], QStringLiteral("ready read-only"));
    QCOMPARE(said[1], QStringLiteral("message The lock of the sound group file cannot be taken: something other than "
                                     "a file lies in its place (a link, a folder, a FIFO, a socket or a device):|")
                          + lock
                          + QStringLiteral("||The groups are shown here read-only: changes to them cannot be made "
                                           "in this editor. To change them, remove what lies there, then start this "
                                           "editor again."));
    QCOMPARE(said.mid(2), (QStringList{"groups Alpha,Default", "messages 1"}));
    // NEW is off, and nothing more is said.
    run->write("add\n");
    QCOMPARE(readState(run.get(), CHILD_TIMEOUT_MS), (QStringList{"groups Alpha,Default", "messages 1"}));
    run->write("quit\n");
    QVERIFY(run->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(run->exitStatus(), QProcess::NormalExit);
    QCOMPARE(run->exitCode(), 0);

    // Left as it was; the groups were not written.
    QCOMPARE(readAll(groupFile), groups);
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &st), 0);
    if (entry == QLatin1String("fifo"))
        QVERIFY(S_ISFIFO(st.st_mode));
    else if (entry == QLatin1String("socket"))
        QVERIFY(S_ISSOCK(st.st_mode));
    else if (entry == QLatin1String("folder"))
        QVERIFY(S_ISDIR(st.st_mode));
    else
        QCOMPARE(QFileInfo(lock).symLinkTarget(), entry == QLatin1String("link to fifo") ? fifo : file);
    QCOMPARE(readAll(file), QByteArray("4242\nZeltor QMX Editor\nelsewhere.example\n"));
#endif
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-groups") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childGroups(argc > 2 && std::strcmp(argv[2], "hold") == 0);
    }
    if (argc > 2 && std::strcmp(argv[1], "--child-editor") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childEditor(QString::fromLocal8Bit(argv[2]));
    }
    if (argc > 2 && std::strcmp(argv[1], "--child-preview") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childPreview(QString::fromLocal8Bit(argv[2]), argc > 3 && std::strcmp(argv[3], "close") == 0);
    }
    if (argc > 2 && std::strcmp(argv[1], "--child-qtlock") == 0) {
        QCoreApplication app(argc, argv);
        return childQtLock(QString::fromLocal8Bit(argv[2]));
    }
    if (argc > 1 && std::strcmp(argv[1], "--child-read") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childRead();
    }
    if (argc > 3 && std::strcmp(argv[1], "--child-device") == 0) {
        QApplication app(argc, argv);
        Startup::registerSignalTypes();
        return childDevice(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "adding") == 0);
    }
    QApplication app(argc, argv);
    TestEndSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endsignals.moc"
