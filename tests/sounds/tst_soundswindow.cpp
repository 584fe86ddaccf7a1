// The main window's sound-library methods in each program: the sound group
// file read at start-up, written shortly after each change of the groups
// and when the window goes, the name and
// look-up forwarders, sound use in kits with the lists, and the reports of
// the converter's callers.

#include "app/mainwindow1.h"
#include "model/conversionresult.h"
#include "model/fileplace.h"
#include "services/audioconverter.h"
#include "sounds/conversionreport.h"
#include "sounds/soundgroupautosave.h"
#include "sounds/soundgroupfilelock.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundmessages.h"
#include "sounds/totaltreeview.h"
#include "tests/support/closeinloop.h"
#include "tests/support/convertedlater.h"
#include "tests/support/fullvolume.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QTranslator>
#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <memory>

namespace {

constexpr bool mac = ZQE_FLAVOUR_MAC;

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

// Everything the sound group file and its kept copies left in `folder`.
void removeGroupFiles(const QString& folder)
{
    QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("soundlist.xml*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

QStringList groupNames(QStandardItemModel* model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->item(r)->text();
    return out;
}

// A group file of one group "Many" of `count` sounds, as the program writes
// it: sound k is named "S<k>" and lies at "/s/<k>.wav".
QByteArray manySoundsFile(int count)
{
    QByteArray out("<groups>\n    <group name=\"Many\">\n");
    for (int k = 0; k < count; ++k) {
        const QByteArray n = QByteArray::number(k);
        out += "        <sound>\n            <name>S" + n + "</name>\n            <file>/s/" + n
            + ".wav</file>\n        </sound>\n";
    }
    return out + "    </group>\n</groups>\n";
}

// Sets a file's modification time `secondsAgo` before now, by name (the
// lock a test holds keeps its descriptor).
bool setAge(const QString& path, qint64 secondsAgo)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - secondsAgo;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A lock file as another editor's QLockFile leaves it: its process, its
// program and its machine, one a line.
QByteArray lockOf(qint64 pid, const QByteArray& host)
{
    return QByteArray::number(pid) + "\nZeltor QMX Editor\n" + host + "\n";
}

// The same, with the machine's unique id and boot id that QLockFile records
// after the host name.
QByteArray lockOf(qint64 pid, const QByteArray& host, const QByteArray& machineId)
{
    return lockOf(pid, host) + machineId + "\n0f0f0f0f-0000-4000-8000-000000000001\n";
}

// How far this process's clock runs ahead of the system's (and of the file
// system's, which stamps the files): see QDateTime::currentDateTime below.
qint64 clockAheadMs = 0;

// The lock of the group file is still the one `bytes` made: the same
// content, still there.
bool lockStays(const QString& path, const QByteArray& bytes)
{
    return QFileInfo::exists(path) && readAll(path) == bytes;
}

} // namespace

// This program's clock, moved ahead by clockAheadMs for the rows of a clock
// that differs from the one that stamps the files. Defined here, it stands
// for Qt's own in this test program (the file system's times and Qt's inner
// uses keep the system's clock).
QDateTime QDateTime::currentDateTime()
{
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + clockAheadMs);
}

namespace {

// Scripted dialogs that answer the close's question with Yes, and run
// `onWriteFailure` before each answer to the box of a failed write.
class CloseDialogs : public ScriptedDialogs {
public:
    std::function<void()> onWriteFailure;
    int message(const DialogService::Message& m) override
    {
        if (m.text == QStringLiteral("Quit?")) {
            messages << m;
            return QMessageBox::Yes;
        }
        if (onWriteFailure && m.text.startsWith(QStringLiteral("The sound group file cannot be written:")))
            onWriteFailure();
        return ScriptedDialogs::message(m);
    }
};

} // namespace

class TestSoundsWindow : public QObject {
    Q_OBJECT

    WindowFileSandbox sandbox;
    ScriptedDialogs* dialogs = nullptr;

    // Where this program keeps its sound group file.
    QString groupFile() const
    {
        return soundfilexml::listFilePath(mac ? soundfilexml::Location::AppData
                                              : soundfilexml::Location::WorkingFolder);
    }
    // Its lock, beside it.
    QString groupLock() const { return groupFile() + QStringLiteral(".lock"); }

private slots:
    void initTestCase() { QVERIFY(sandbox.isValid()); }

    void init()
    {
        dialogs = new ScriptedDialogs;
        QFile::remove(groupFile());
        QFile::remove(groupFile() + QStringLiteral(".bak"));
        removeGroupFiles(QFileInfo(groupFile()).path());
    }

    void cleanup()
    {
        delete dialogs;
        dialogs = nullptr;
        clockAheadMs = 0;
        SoundGroupFileLock::setRenewIntervalForTests(0);
    }

    void groupFileLocation()
    {
        QScopedPointer<MainWindow1> w(new MainWindow1);
        QCOMPARE(w->soundListFileName, groupFile());
        if (mac)
            QVERIFY(w->soundListFileName.startsWith(sandbox.dataHome() + QLatin1Char('/')));
        else
            QCOMPARE(w->soundListFileName, sandbox.path() + QStringLiteral("/soundlist.xml"));
    }

    // Read when the window is built, written back when it goes.
    void groupFileRoundTrip()
    {
        QVERIFY(writeFile(groupFile(),
                          "<groups>\n"
                          "    <group name=\"A\">\n"
                          "        <sound>\n"
                          "            <name>Kick</name>\n"
                          "            <file>/s/Kick.wav</file>\n"
                          "        </sound>\n"
                          "    </group>\n"
                          "    <group name=\"B\"/>\n"
                          "    <group name=\"C\">\n"
                          "        <sound>\n"
                          "            <name></name>\n"
                          "            <file>/s/Snare 2.wav</file>\n"
                          "        </sound>\n"
                          "    </group>\n"
                          "</groups>\n"));
        auto* w = new MainWindow1;
        QStandardItemModel* model = w->soundListItemModel;
        QCOMPARE(groupNames(model), (QStringList{"A", "B", "C"}));
        QCOMPARE(w->soundGroupList.size(), 3);
        QCOMPARE(model->item(2)->child(0, 0)->text(), QStringLiteral("Snare 2"));
        QCOMPARE(model->item(0)->child(0, 1)->text(), QStringLiteral("/s/Kick.wav"));
        QVERIFY(!model->item(0)->child(0, 0)->icon().isNull());
        QCOMPARE(w->leftGroupList, (QVector<QString>{"C", "B", "A"}));
        QCOMPARE(w->leftSoundList.value(0), QVector<QString>{"Snare 2"});

        model->item(1)->setText(QStringLiteral("  New   Group "));
        model->item(0)->child(0, 0)->setText(QStringLiteral("Kick 1"));
        w->updateSoundGroupList(model, w->soundGroupList);
        QCOMPARE(w->soundGroupList.value(1).name, QStringLiteral("New Group"));
        delete w;

        QCOMPARE(readAll(groupFile()),
                 QByteArray("<groups>\n"
                            "    <group name=\"A\">\n"
                            "        <sound>\n"
                            "            <name>Kick 1</name>\n"
                            "            <file>/s/Kick.wav</file>\n"
                            "        </sound>\n"
                            "    </group>\n"
                            "    <group name=\"New Group\"/>\n"
                            "    <group name=\"C\">\n"
                            "        <sound>\n"
                            "            <name>Snare 2</name>\n"
                            "            <file>/s/Snare 2.wav</file>\n"
                            "        </sound>\n"
                            "    </group>\n"
                            "</groups>\n"));
    }

    void noGroupFile()
    {
        QVERIFY(!QFile::exists(groupFile()));
        auto* w = new MainWindow1;
        // Without groups the panel starts with the group "Default".
        QCOMPARE(groupNames(w->soundListItemModel), QStringList{"Default"});
        QVERIFY(!w->soundListItemModel->item(0)->isEditable());
        QCOMPARE(w->leftGroupList, QVector<QString>{"Default"});
        delete w;
        QCOMPARE(readAll(groupFile()), QByteArray("<groups>\n    <group name=\"Default\"/>\n</groups>\n"));
    }

    // A file that cannot be read is not overwritten: it is kept aside.
    void unreadableGroupFileIsKeptAside()
    {
        const QByteArray damaged("<groups><group name=\"Mine\"><sound><name>x</name>");
        QVERIFY(writeFile(groupFile(), damaged));
        auto* w = new MainWindow1;
        QCOMPARE(groupNames(w->soundListItemModel), QStringList{"Default"});
        w->soundListItemModel->appendRow(new QStandardItem(QStringLiteral("Fresh")));
        delete w;
        QCOMPARE(readAll(groupFile() + QStringLiteral(".bak")), damaged);
        QCOMPARE(readAll(groupFile()),
                 QByteArray("<groups>\n    <group name=\"Default\"/>\n    <group name=\"Fresh\"/>\n</groups>\n"));
    }

    // A group file that cannot be read never keeps the window from
    // starting: it starts with "Default", and once shown it says, once,
    // which file it was, why, and where the file goes; when the window
    // closes the file is kept aside and a fresh one written.
    void unreadableGroupFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nested 50,000 levels") << "deep" << "Its elements are nested deeper than 256 levels.";
        QTest::newRow("FIFO") << "fifo" << "It is not a regular file.";
        QTest::newRow("malformed") << "malformed" << "It is not well-formed XML (line 1, column 39): ";
        QTest::newRow("too many sounds") << "many" << "It holds more than 100000 sounds.";
        QTest::newRow("folder") << "folder" << "It is not a regular file.";
        // The user's own link is followed: the file it leads to is read,
        // locked, kept aside and written in its own folder.
        QTest::newRow("the user's own link to a malformed file")
            << "own link" << "It is not well-formed XML (line 1, column 39): ";
        // Another user's link is not (the superuser's start in a folder of
        // that user's): nothing is read or written through it, nothing is
        // made beside what it leads to, and the groups are read-only.
        QTest::newRow("another user's link to a file of the superuser's")
            << "foreign link" << "%1 is a link that another user put in a folder that user may write to; it is not "
                                 "followed.";
    }

    void unreadableGroupFileIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = groupFile();
        const QByteArray path = QFile::encodeName(file);
        const bool linked = kind.endsWith(QLatin1String(" link"));
        const bool foreign = kind == QLatin1String("foreign link");
        if (foreign && ::geteuid() != 0)
            QSKIP("another user's link is made by the superuser");
        // The folder a link leads to: the superuser's alone (0700).
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = linked ? elsewhere.filePath(QStringLiteral("real.xml")) : file;
        const QByteArray secret("root:x:0:0:root:/root:/bin/sh\n");
        const QByteArray malformed("<groups><group name=\"A\"><sound></group></groups>");
        if (linked) {
            QVERIFY(writeFile(target, foreign ? secret : malformed));
            QVERIFY(QFile::link(target, file));
            if (foreign) {
                QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
                QCOMPARE(::lchown(path.constData(), 4321, 4321), 0);
                reason = reason.arg(QDir::toNativeSeparators(file));
            }
        } else if (kind == QLatin1String("deep"))
            QVERIFY(writeFile(file, "<groups>" + repeated("<a>", 50000) + repeated("</a>", 50000) + "</groups>"));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (kind == QLatin1String("malformed"))
            QVERIFY(writeFile(file, malformed));
        else if (kind == QLatin1String("many"))
            QVERIFY(writeFile(file, "<groups><group name=\"A\">" + repeated("<sound/>", soundfilexml::MAX_SOUNDS + 1)
                                        + "</group></groups>"));
        else
            QVERIFY(QDir().mkpath(file));
        // Kept aside beside the file the name leads to.
        const QString aside = target + QStringLiteral(".bak");

        auto* w = new MainWindow1;
        QCOMPARE(groupNames(w->soundListItemModel), QStringList{"Default"});
        QCOMPARE(w->soundListReadOnly(), foreign);
        // Locked beside the file the user's link leads to; nothing beside
        // another user's link or what it leads to.
        QCOMPARE(QFileInfo::exists(target + QStringLiteral(".lock")), !foreign);
        if (linked)
            QVERIFY(!QFileInfo::exists(file + QStringLiteral(".lock")));
        // Nothing is shown before the window is.
        QCoreApplication::processEvents();
        QVERIFY(dialogs->messages.isEmpty());
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 1);
        const DialogService::Message& m = dialogs->messages.first();
        QCOMPARE(m.title, QStringLiteral("Warning"));
        QCOMPARE(m.parent, static_cast<QWidget*>(w));
        const QStringList lines = m.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), foreign ? 5 : 6);
        QCOMPARE(lines[0], QStringLiteral("The sound group file cannot be read:"));
        QCOMPARE(lines[1], QDir::toNativeSeparators(file));
        QVERIFY2(lines[2].startsWith(reason), qPrintable(lines[2]));
        QCOMPARE(lines[3], QString());
        if (foreign) {
            QCOMPARE(lines[2], reason);
            QCOMPARE(lines[4], QStringLiteral("The editor starts without its groups and shows them read-only: "
                                              "nothing is read or written through the link. To use the file, "
                                              "remove the link, then start this editor again."));
        } else {
            QCOMPARE(lines[4], QStringLiteral("The editor starts without its groups. When the groups are first "
                                              "changed or the editor closes, the file is kept aside as:"));
            QCOMPARE(lines[5], QDir::toNativeSeparators(aside));
        }
        // Once only.
        w->hide();
        w->show();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs->messages.size(), 1);
        delete w;

        if (foreign) {
            // Nothing written at the close; the link, what it leads to and
            // both folders as they were.
            QCOMPARE(QFileInfo(file).symLinkTarget(), target);
            QCOMPARE(readAll(target), secret);
            QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot),
                     QStringList{"real.xml"});
            QCOMPARE(QDir(QFileInfo(file).path()).entryList({QStringLiteral("soundlist.xml*")},
                                                            QDir::AllEntries | QDir::Hidden | QDir::System),
                     QStringList{"soundlist.xml"});
            return;
        }
        if (linked)
            QCOMPARE(QFileInfo(file).symLinkTarget(), target);
        const QFileInfo kept(aside);
        QVERIFY(kept.exists());
        if (kind == QLatin1String("fifo"))
            QVERIFY(!kept.isFile() && !kept.isDir());
        else
            QCOMPARE(kept.isDir(), kind == QLatin1String("folder"));
        QCOMPARE(readAll(target), QByteArray("<groups>\n    <group name=\"Default\"/>\n</groups>\n"));
    }

    // A file that reads is not reported, and neither is a missing one.
    void readableGroupFileIsNotReported()
    {
        auto* w = new MainWindow1;
        w->show();
        QCoreApplication::processEvents();
        delete w;
        QVERIFY(QFileInfo(groupFile()).isFile());
        w = new MainWindow1;
        w->show();
        QCoreApplication::processEvents();
        delete w;
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(!QFileInfo::exists(groupFile() + QStringLiteral(".bak")));
    }

    // A second unreadable file is kept beside the first copy, never over it.
    void keptAsideTwice()
    {
        const QString file = groupFile();
        const QByteArray first("<groups><group name=\"First\">");
        const QByteArray second("<groups><group name=\"Second\"></groups>");
        QVERIFY(writeFile(file, first));
        auto* w = new MainWindow1;
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages[0].text.endsWith(QDir::toNativeSeparators(file + QStringLiteral(".bak"))));
        delete w;
        QCOMPARE(readAll(file + QStringLiteral(".bak")), first);

        QVERIFY(writeFile(file, second));
        w = new MainWindow1;
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 2);
        QVERIFY(dialogs->messages[1].text.endsWith(QDir::toNativeSeparators(file + QStringLiteral(".1.bak"))));
        delete w;
        QCOMPARE(readAll(file + QStringLiteral(".bak")), first);
        QCOMPARE(readAll(file + QStringLiteral(".1.bak")), second);
        QCOMPARE(readAll(file), QByteArray("<groups>\n    <group name=\"Default\"/>\n</groups>\n"));
    }

    // Each change of the groups is written while the window lives, a burst
    // of them once: a killed program keeps them.
    void groupChangesWrittenWhileTheWindowLives()
    {
        auto* w = new MainWindow1;
        SoundGroupAutosave* autosave = w->soundListAutosave;
        QVERIFY(autosave);
        QVERIFY(!QFile::exists(groupFile()));
        dialogs->textAnswers << QStringLiteral("Drums");
        w->soundGroups->createGroup();
        w->soundGroups->addFiles(QStringLiteral("Drums"), {QStringLiteral("/s/Kick.wav"), QStringLiteral("/s/Snare.wav")});
        w->soundListItemModel->item(0)->child(0, 0)->setText(QStringLiteral("Kick 1"));
        const QByteArray drums("<groups>\n"
                               "    <group name=\"Drums\">\n"
                               "        <sound>\n"
                               "            <name>Kick 1</name>\n"
                               "            <file>/s/Kick.wav</file>\n"
                               "        </sound>\n"
                               "        <sound>\n"
                               "            <name>Snare</name>\n"
                               "            <file>/s/Snare.wav</file>\n"
                               "        </sound>\n"
                               "    </group>\n"
                               "    <group name=\"Default\"/>\n"
                               "</groups>\n");
        QTRY_COMPARE(readAll(groupFile()), drums);
        // The write's answer comes back to the window's thread after it.
        QTRY_COMPARE(autosave->attempts(), 1);
        QTRY_VERIFY(!autosave->pending());

        // The next change is written too.
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/Clap.wav")});
        QTRY_COMPARE(autosave->attempts(), 2);
        QVERIFY(readAll(groupFile()).contains("<name>Clap</name>"));
        QVERIFY(dialogs->messages.isEmpty());
        delete w;
        QVERIFY(readAll(groupFile()).contains("<name>Clap</name>"));
    }

    // A file that could not be read is kept aside at the first change,
    // before the first write, and only once.
    void unreadableGroupFileKeptAsideAtFirstChange()
    {
        const QByteArray damaged("<groups><group name=\"Mine\"><sound><name>x</name>");
        QVERIFY(writeFile(groupFile(), damaged));
        auto* w = new MainWindow1;
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/Kick.wav")});
        QTRY_COMPARE(w->soundListAutosave->attempts(), 1);
        QCOMPARE(readAll(groupFile() + QStringLiteral(".bak")), damaged);
        QVERIFY(readAll(groupFile()).contains("<file>/s/Kick.wav</file>"));
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/Snare.wav")});
        QTRY_COMPARE(w->soundListAutosave->attempts(), 2);
        delete w;
        QCOMPARE(readAll(groupFile() + QStringLiteral(".bak")), damaged);
        QVERIFY(!QFileInfo::exists(groupFile() + QStringLiteral(".1.bak")));
        QVERIFY(readAll(groupFile()).contains("<file>/s/Snare.wav</file>"));
    }

    // A file that could not be read and finds no free name to be kept
    // under is never written over, by the autosave or at the end, and
    // nothing more is said than the report at the start.
    void unreadableGroupFileWithoutFreeNameStays()
    {
        const QByteArray damaged("<groups><group name=\"Mine\">");
        QVERIFY(writeFile(groupFile(), damaged));
        QVERIFY(writeFile(groupFile() + QStringLiteral(".bak"), "kept"));
        for (int n = 1; n <= 999; ++n)
            QVERIFY(writeFile(groupFile() + QStringLiteral(".%1.bak").arg(n), "kept"));
        auto* w = new MainWindow1;
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages[0].text.contains(QStringLiteral("The file is left as it is")));
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/Kick.wav")});
        QTRY_COMPARE(w->soundListAutosave->attempts(), 1);
        QCOMPARE(readAll(groupFile()), damaged);
        QCOMPARE(dialogs->messages.size(), 1);
        delete w;
        QCOMPARE(readAll(groupFile()), damaged);
        QCOMPARE(readAll(groupFile() + QStringLiteral(".bak")), QByteArray("kept"));
    }

    // A write that fails says so once, with the file and the system's
    // reason; the next failures are quiet until a write succeeds again.
    void failedAutosaveReportedOnce()
    {
        auto* w = new MainWindow1;
        w->show();
        SoundGroupAutosave* autosave = w->soundListAutosave;
        // A folder under the file's name cannot be replaced.
        QVERIFY(QDir().mkpath(groupFile()));
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/A.wav")});
        QTRY_COMPARE(autosave->attempts(), 1);
        QCOMPARE(dialogs->messages.size(), 1);
        const DialogService::Message m = dialogs->messages.first();
        QCOMPARE(m.title, QStringLiteral("Warning"));
        QCOMPARE(m.parent, static_cast<QWidget*>(w));
        const QStringList lines = m.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("The sound group file cannot be written:"));
        QCOMPARE(lines[1], QDir::toNativeSeparators(groupFile()));
        QVERIFY(!lines[2].isEmpty());
        QCOMPARE(lines[4],
                 QStringLiteral("It is written again at the next change of the groups and when the editor closes."));

        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/B.wav")});
        QTRY_COMPARE(autosave->attempts(), 2);
        QCOMPARE(dialogs->messages.size(), 1);

        QVERIFY(QDir().rmdir(groupFile()));
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/C.wav")});
        QTRY_COMPARE(autosave->attempts(), 3);
        QVERIFY(readAll(groupFile()).contains("<file>/s/C.wav</file>"));
        QCOMPARE(dialogs->messages.size(), 1);

        QVERIFY(QFile::remove(groupFile()) && QDir().mkpath(groupFile()));
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/D.wav")});
        QTRY_COMPARE(autosave->attempts(), 4);
        QCOMPARE(dialogs->messages.size(), 2);
        QVERIFY(QDir().rmdir(groupFile()));
        delete w;
        QVERIFY(readAll(groupFile()).contains("<file>/s/D.wav</file>"));
    }

    // Another running editor holds the group file: this one shows the
    // groups as the file has them, says once (when shown) that they are
    // read-only here and why, refuses every change of them and writes
    // nothing, at no time. Once the other editor has gone, the next start
    // holds the file and writes again.
    void groupFileHeldByAnotherEditor()
    {
        const QByteArray file("<groups>\n"
                              "    <group name=\"Mine\">\n"
                              "        <sound>\n"
                              "            <name>Kick</name>\n"
                              "            <file>/s/Kick.wav</file>\n"
                              "        </sound>\n"
                              "    </group>\n"
                              "</groups>\n");
        QVERIFY(writeFile(groupFile(), file));
        auto other = std::make_unique<QLockFile>(groupLock());
        QVERIFY(other->tryLock(0));
        const QByteArray otherLock = readAll(groupLock());
        QVERIFY(otherLock.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));

        auto* w = new MainWindow1;
        QVERIFY(w->soundListReadOnly());
        QVERIFY(!w->soundListAutosave);
        QCOMPARE(groupNames(w->soundListItemModel), QStringList{"Mine"});
        QVERIFY(dialogs->messages.isEmpty());
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 1);
        const DialogService::Message m = dialogs->messages.first();
        QCOMPARE(m.title, QStringLiteral("Warning"));
        QCOMPARE(m.parent, static_cast<QWidget*>(w));
        QCOMPARE(m.text, QStringLiteral("The sound group file is in use by another editor:\n")
                             + QDir::toNativeSeparators(groupFile())
                             + QStringLiteral("\n\nIts lock file is held by an editor on the computer %1:\n")
                                   .arg(SoundGroupFileLock::thisHost())
                             + QDir::toNativeSeparators(groupLock())
                             + QStringLiteral("\n\nThe groups are shown here read-only: changes to them cannot be "
                                              "made in this editor. To change them, close the other editor, then "
                                              "start this one again.\n\nTake the lock over? Only do so when no "
                                              "editor on %1 uses the file any more: else each editor writes over "
                                              "the other's groups.")
                                   .arg(SoundGroupFileLock::thisHost()));

        // NEW, ADD and DEL are off; the controller refuses what reaches it,
        // asking nothing; no name is edited in place.
        QVERIFY(!w->ui->addWaveGroup->isEnabled());
        QVERIFY(!w->ui->addWaveFile->isEnabled());
        QVERIFY(!w->ui->delWaveGroup->isEnabled());
        QCOMPARE(w->ui->waveGroupTreeView->editTriggers(), QAbstractItemView::NoEditTriggers);
        dialogs->textAnswers << QStringLiteral("Beta");
        w->ui->addWaveGroup->click();
        w->soundGroups->createGroup();
        w->soundGroups->addFiles(QStringLiteral("Mine"), {QStringLiteral("/s/Snare.wav")});
        w->soundGroups->addFilesToRow(0, {QStringLiteral("/s/Snare.wav")});
        w->ui->waveGroupTreeView->selectAll();
        w->soundGroups->deleteSelected();
        QCOMPARE(dialogs->textAnswers.size(), 1);
        QCOMPARE(groupNames(w->soundListItemModel), QStringList{"Mine"});
        QCOMPARE(w->soundListItemModel->item(0)->rowCount(), 1);
        // Said once.
        w->hide();
        w->show();
        QTest::qWait(SoundGroupAutosave::DELAY_MS + 100);
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(readAll(groupFile()), file);
        delete w;
        QCOMPARE(readAll(groupFile()), file);
        QVERIFY(!QFileInfo::exists(groupFile() + QStringLiteral(".bak")));
        // The other editor's lock file stays as it made it.
        QVERIFY(lockStays(groupLock(), otherLock));

        // The other editor goes: the next start holds the file.
        other.reset();
        w = new MainWindow1;
        QVERIFY(!w->soundListReadOnly());
        QVERIFY(w->soundListAutosave);
        QVERIFY(w->ui->addWaveGroup->isEnabled());
        w->show();
        w->soundGroups->addFiles(QStringLiteral("Mine"), {QStringLiteral("/s/Snare.wav")});
        QTRY_COMPARE(w->soundListAutosave->attempts(), 1);
        QVERIFY(readAll(groupFile()).contains("<file>/s/Snare.wav</file>"));
        // Held while it runs, free when it has gone.
        QLockFile probe(groupLock());
        QVERIFY(!probe.tryLock(0));
        delete w;
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(probe.tryLock(0));
    }

    // An unreadable group file that another editor holds is left as it is
    // by this one: the report says so, and nothing is kept aside.
    void unreadableGroupFileHeldByAnotherEditor()
    {
        const QByteArray damaged("<groups><group name=\"Mine\"><sound><name>x</name>");
        QVERIFY(writeFile(groupFile(), damaged));
        QLockFile other(groupLock());
        QVERIFY(other.tryLock(0));
        auto* w = new MainWindow1;
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 2);
        QStringList texts{dialogs->messages[0].text, dialogs->messages[1].text};
        texts.sort();
        QVERIFY(texts[0].startsWith(QStringLiteral("The sound group file cannot be read:")));
        QVERIFY(texts[0].contains(QStringLiteral("The file is left as it is")));
        QVERIFY(texts[1].startsWith(QStringLiteral("The sound group file is in use by another editor:")));
        delete w;
        QCOMPARE(readAll(groupFile()), damaged);
        QVERIFY(!QFileInfo::exists(groupFile() + QStringLiteral(".bak")));
    }

    // A library at the most sounds the file may hold: two more are refused
    // at once with the bound named, nothing is written over, and the next
    // start reads every sound.
    void mostSoundsPlusTwo()
    {
        const QByteArray file = manySoundsFile(soundfilexml::MAX_SOUNDS);
        QVERIFY(writeFile(groupFile(), file));
        auto* w = new MainWindow1;
        QCOMPARE(w->soundListItemModel->item(0)->rowCount(), soundfilexml::MAX_SOUNDS);
        w->soundGroups->addFiles(QStringLiteral("Many"), {QStringLiteral("/n/One.wav"), QStringLiteral("/n/Two.wav")});
        QCOMPARE(dialogs->shown(),
                 QStringList{QStringLiteral("Warning|The sound group file holds at most 100000 sounds: the change is "
                                            "not made.")});
        QCOMPARE(w->soundListItemModel->item(0)->rowCount(), soundfilexml::MAX_SOUNDS);
        QVERIFY(!w->soundListAutosave->pending());
        delete w;
        QCOMPARE(readAll(groupFile()), file);
        w = new MainWindow1;
        QCOMPARE(groupNames(w->soundListItemModel), QStringList{"Many"});
        QCOMPARE(w->soundListItemModel->item(0)->rowCount(), soundfilexml::MAX_SOUNDS);
        QCOMPARE(dialogs->messages.size(), 1);
        delete w;
    }

    // The writer keeps what it needs itself: a file that could not be read
    // is kept aside before the first write only, and a document larger
    // than the reader takes is not written.
    void writerOfTheGroupFile()
    {
        const QString path = groupFile();
        const QByteArray damaged("<groups><group");
        QVERIFY(writeFile(path, damaged));
        SoundGroupAutosave::Writer write = MainWindow1::soundListWriter(FilePlace::walk(path), true);
        QString reason;
        QCOMPARE(write("<groups/>\n", &reason), SoundGroupAutosave::Result::Written);
        QCOMPARE(readAll(path + QStringLiteral(".bak")), damaged);
        QCOMPARE(write("<groups>\n    <group name=\"A\"/>\n</groups>\n", &reason), SoundGroupAutosave::Result::Written);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".1.bak")));
        QCOMPARE(readAll(path), QByteArray("<groups>\n    <group name=\"A\"/>\n</groups>\n"));

        QByteArray huge(int(soundfilexml::MAX_FILE_BYTES + 1), ' ');
        QCOMPARE(write(huge, &reason), SoundGroupAutosave::Result::Failed);
        QCOMPARE(reason, QStringLiteral("The groups would take more than 128 MB."));
        QCOMPARE(readAll(path), QByteArray("<groups>\n    <group name=\"A\"/>\n</groups>\n"));
    }

    // The close writes the groups before the window goes. On a full disk the
    // user sees why and tries again (once there is room, the file is
    // written) or quits without the changes (the old file stays whole).
    void closeOnFullDisk_data()
    {
        QTest::addColumn<QStringList>("answers");  // to the boxes of the failed write, in order
        QTest::addColumn<bool>("written");
        QTest::newRow("try again once there is room") << QStringList{"free", "retry"} << true;
        QTest::newRow("try again while full, then quit") << QStringList{"retry", "quit"} << false;
        QTest::newRow("quit without the changes") << QStringList{"quit"} << false;
    }

    void closeOnFullDisk()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, written);
        FullVolume volume(256 * 1024);
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        // The group file lies on the small volume for this program.
        if (mac)
            qputenv("XDG_DATA_HOME", QFile::encodeName(volume.path()));
        else
            QDir::setCurrent(volume.path());
        struct Back {
            const WindowFileSandbox& box;
            ~Back()
            {
                qputenv("XDG_DATA_HOME", QFile::encodeName(box.dataHome()));
                QDir::setCurrent(box.path());
            }
        } back{sandbox};
        const QString path = groupFile();
        QVERIFY(path.startsWith(volume.path()));
        const QByteArray old("<groups>\n    <group name=\"Old\"/>\n</groups>\n");
        QVERIFY(writeFile(path, old));

        delete dialogs;
        auto* close = new CloseDialogs;
        dialogs = close;
        QPointer<MainWindow1> w = new MainWindow1;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(volume.fill());
        // The autosave's write fails first, and says so.
        w->soundGroups->addFiles(QStringLiteral("Old"), {QStringLiteral("/s/New.wav")});
        QTRY_COMPARE(w->soundListAutosave->attempts(), 1);
        QCOMPARE(close->messages.size(), 1);
        close->messages.clear();

        QStringList left = answers;
        close->onWriteFailure = [&]() {
            while (left.value(0) == QLatin1String("free")) {
                left.removeFirst();
                QVERIFY(volume.release());
            }
            close->answers << (left.value(0) == QLatin1String("retry") ? QMessageBox::Retry : QMessageBox::Discard);
            left.removeFirst();
        };
        bool timedOut = false;
        QCOMPARE(CloseInLoop::run(w, &timedOut, 30000), 0);
        QVERIFY(!timedOut);
        QVERIFY(left.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);

        // One box per failed write (after the question, when there is
        // one): the file, the system's reason and the choice.
        if (close->messages.value(0).text == QStringLiteral("Quit?"))
            close->messages.removeFirst();
        const int failures = answers.size() - answers.count(QStringLiteral("free"));
        QCOMPARE(close->messages.size(), failures);
        for (const DialogService::Message& m : qAsConst(close->messages)) {
            QCOMPARE(m.title, QStringLiteral("Warning"));
            QVERIFY2(m.text.startsWith(QStringLiteral("The sound group file cannot be written:\n")
                                       + QDir::toNativeSeparators(path) + QLatin1Char('\n')),
                     qPrintable(m.text));
            QVERIFY2(m.text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(m.text));
            QVERIFY(m.text.endsWith(
                QStringLiteral("\n\nTry again, or quit without the changes of the groups since they were last written?")));
            QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Retry | QMessageBox::Discard));
            QCOMPARE(m.defaultButton, QMessageBox::Retry);
        }
        if (written)
            QVERIFY(readAll(path).contains("<file>/s/New.wav</file>"));
        else
            QCOMPARE(readAll(path), old);
    }

    // A lock of another machine: taken over when it has not been renewed
    // for several periods (its editor is gone); else the groups are
    // read-only, and the report names the lock file and the machine and
    // offers to take the lock over. The lock of a running editor of this
    // machine is never taken over by its age. Another machine is told by
    // the machine id its lock records (two computers may bear one name); a
    // lock file that records nothing is left behind once a short while old.
    // The age is the file system's: a clock of this machine's that runs
    // ahead does not age a lock.
    void lockOfAnotherEditor_data()
    {
        QTest::addColumn<QString>("holder");  // "host": a faked lock of another machine; "here": a real lock;
                                              // "twin": another machine of this one's name; "empty": no content
        QTest::addColumn<qint64>("age");      // seconds since the lock file was last renewed
        QTest::addColumn<qint64>("ahead");    // seconds this program's clock runs ahead of the file system's
        QTest::addColumn<int>("answer");      // to the offer to take the lock over
        QTest::addColumn<bool>("held");
        const qint64 stale = SoundGroupFileLock::STALE_MS / 1000;
        const qint64 grace = SoundGroupFileLock::GRACE_MS / 1000;
        const int no = QMessageBox::No;
        QTest::newRow("another machine, not renewed") << "host" << stale + 60 << 0LL << no << true;
        QTest::newRow("another machine, renewed") << "host" << stale - 60 << 0LL << no << false;
        // A clock ahead of this one's: renewed as far as this machine can tell.
        QTest::newRow("another machine, renewed ahead of this clock") << "host" << -(stale + 60) << 0LL << no << false;
        QTest::newRow("another machine, renewed, this clock ahead") << "host" << qint64(0) << stale + 60 << no << false;
        QTest::newRow("another machine, renewed, taken over")
            << "host" << qint64(0) << 0LL << int(QMessageBox::Yes) << true;
        QTest::newRow("another machine of this name, not renewed") << "twin" << stale + 60 << 0LL << no << true;
        QTest::newRow("another machine of this name, renewed") << "twin" << stale - 60 << 0LL << no << false;
        QTest::newRow("no content, old") << "empty" << grace + 60 << 0LL << no << true;
        QTest::newRow("no content, new") << "empty" << qint64(0) << 0LL << no << false;
        QTest::newRow("this machine, running, old") << "here" << 24 * 3600LL << 0LL << no << false;
    }

    void lockOfAnotherEditor()
    {
        QFETCH(QString, holder);
        QFETCH(qint64, age);
        QFETCH(qint64, ahead);
        QFETCH(int, answer);
        QFETCH(bool, held);
        const QString lockPath = groupLock();
        const QByteArray otherMachine("0123456789abcdef0123456789abcdef");
        if (holder == QLatin1String("twin") && QSysInfo::machineUniqueId().isEmpty())
            QSKIP("This machine records no unique id.");
        QVERIFY(QSysInfo::machineUniqueId() != otherMachine);
        std::unique_ptr<QLockFile> here;
        QByteArray theirLock;
        QString host = QStringLiteral("elsewhere.example");
        if (holder == QLatin1String("host")) {
            theirLock = lockOf(4242, "elsewhere.example");
        } else if (holder == QLatin1String("twin")) {
            theirLock = lockOf(4242, SoundGroupFileLock::thisHost().toUtf8(), otherMachine);
            host = SoundGroupFileLock::thisHost() + QStringLiteral(" (another computer of the same name)");
        } else if (holder == QLatin1String("empty")) {
            host = QStringLiteral("(not recorded)");
        }
        if (holder == QLatin1String("here")) {
            here = std::make_unique<QLockFile>(lockPath);
            QVERIFY(here->tryLock(0));
            theirLock = readAll(lockPath);
            host = SoundGroupFileLock::thisHost();
        } else {
            QVERIFY(writeFile(lockPath, theirLock));
        }
        QVERIFY(setAge(lockPath, age));
        clockAheadMs = ahead * 1000;

        dialogs->answers << answer;
        auto* w = new MainWindow1;
        const bool offered = w->soundListReadOnly();
        // The other editor writes its groups while this one starts: a
        // take-over reads them again.
        const QByteArray theirs("<groups>\n    <group name=\"Theirs\"/>\n</groups>\n");
        QVERIFY(writeFile(groupFile(), theirs));
        QCOMPARE(offered, !held || answer == QMessageBox::Yes);
        w->show();
        if (offered) {
            QTRY_COMPARE(dialogs->messages.size(), 1);
            const DialogService::Message& m = dialogs->messages.first();
            QCOMPARE(m.text,
                     QStringLiteral("The sound group file is in use by another editor:\n")
                         + QDir::toNativeSeparators(groupFile())
                         + QStringLiteral("\n\nIts lock file is held by an editor on the computer %1:\n").arg(host)
                         + QDir::toNativeSeparators(lockPath)
                         + QStringLiteral("\n\nThe groups are shown here read-only: changes to them cannot be made "
                                          "in this editor. To change them, close the other editor, then start this "
                                          "one again.\n\nTake the lock over? Only do so when no editor on %1 uses "
                                          "the file any more: else each editor writes over the other's groups.")
                               .arg(host));
            QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
            QCOMPARE(m.defaultButton, QMessageBox::No);
        }
        QCOMPARE(w->soundListReadOnly(), !held);
        QCOMPARE(bool(w->soundListAutosave), held);
        QCOMPARE(w->ui->addWaveGroup->isEnabled(), held);
        QCOMPARE(w->soundGroups->readOnly(), !held);
        QCOMPARE(groupNames(w->soundListItemModel),
                 offered && held ? QStringList{"Theirs"} : QStringList{"Default"});
        if (held) {
            // A writing editor: its changes reach the file, and the lock is its own.
            const QString group = groupNames(w->soundListItemModel).first();
            w->soundGroups->addFiles(group, {QStringLiteral("/s/Snare.wav")});
            QTRY_COMPARE(w->soundListAutosave->attempts(), 1);
            QVERIFY(readAll(groupFile()).contains("<file>/s/Snare.wav</file>"));
            QVERIFY(readAll(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            // The record an older editor's lock file (Qt's QLockFile) has of this process.
            {
                QLockFile older(QFileInfo(lockPath).path() + QStringLiteral("/older.lock"));
                QVERIFY(older.tryLock(0));
                QCOMPARE(readAll(lockPath), readAll(QFileInfo(lockPath).path() + QStringLiteral("/older.lock")));
            }
            // Renewed while it runs.
            QVERIFY(setAge(lockPath, 3600));
            QVERIFY(w->soundListLock->renew());
            QVERIFY(qAbs(QFileInfo(lockPath).lastModified().secsTo(QDateTime::currentDateTime())) < 600);
        } else {
            QCOMPARE(readAll(groupFile()), theirs);
            QVERIFY(lockStays(lockPath, theirLock));
        }
        delete w;
        if (held)
            QVERIFY(!QFileInfo::exists(lockPath));
        else
            QVERIFY(lockStays(lockPath, theirLock));
        QFile::remove(lockPath);
    }

    // The holder renews its lock while it runs, and checks at each renewal
    // and before each write of the groups that the lock file is still the
    // one it made. Once it is not (another editor's now, or gone), nothing
    // more is written, the groups are read-only and the user is told once,
    // with the holder as the file now records it; the close writes nothing
    // and leaves the lock file as it is.
    void displacedHolder_data()
    {
        QTest::addColumn<QString>("displace");  // "none", "replaced", "rewritten" (in place), "removed", "fifo"
        QTest::addColumn<QString>("finder");    // what finds it: "renewal", "write" or "close"
        QTest::newRow("kept, renewed") << "none" << "renewal";
        QTest::newRow("replaced, found before a write") << "replaced" << "write";
        QTest::newRow("replaced, found by the renewal") << "replaced" << "renewal";
        QTest::newRow("replaced, found at the close") << "replaced" << "close";
        QTest::newRow("rewritten in place, found before a write") << "rewritten" << "write";
        QTest::newRow("removed, found by the renewal") << "removed" << "renewal";
        // Its record is never read by a blocking open.
        QTest::newRow("replaced by a FIFO, found by the renewal") << "fifo" << "renewal";
    }

    void displacedHolder()
    {
        QFETCH(QString, displace);
        QFETCH(QString, finder);
        const QString lockPath = groupLock();
        if (finder == QLatin1String("renewal"))
            SoundGroupFileLock::setRenewIntervalForTests(50);
        auto* w = new MainWindow1;
        w->show();
        QVERIFY(!w->soundListReadOnly());
        w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/A.wav")});
        QTRY_COMPARE(w->soundListAutosave->attempts(), 1);
        const QByteArray written = readAll(groupFile());
        QVERIFY(written.contains("<file>/s/A.wav</file>"));
        const QByteArray mine = readAll(lockPath);
        QVERIFY(mine.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));

        if (displace == QLatin1String("none")) {
            QVERIFY(setAge(lockPath, 3600));
            QTRY_VERIFY_WITH_TIMEOUT(
                qAbs(QFileInfo(lockPath).lastModified().secsTo(QDateTime::currentDateTime())) < 600, 10000);
            QVERIFY(lockStays(lockPath, mine));
            w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/B.wav")});
            QTRY_COMPARE(w->soundListAutosave->attempts(), 2);
            QVERIFY(readAll(groupFile()).contains("<file>/s/B.wav</file>"));
            delete w;
            QVERIFY(dialogs->messages.isEmpty());
            QVERIFY(!QFileInfo::exists(lockPath));
            return;
        }

        const QByteArray theirs = lockOf(4343, "elsewhere.example");
        if (displace == QLatin1String("replaced")) {
            QVERIFY(QFile::remove(lockPath));
            QVERIFY(writeFile(lockPath, theirs));
        } else if (displace == QLatin1String("rewritten")) {
            QFile in(lockPath);
            QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(in.write(theirs), qint64(theirs.size()));
            in.close();
        } else {
            QVERIFY(QFile::remove(lockPath));
        }
        const bool fifo = displace == QLatin1String("fifo");
        if (fifo)
            QVERIFY(::mkfifo(QFile::encodeName(lockPath).constData(), 0644) == 0);
        const bool there = displace != QLatin1String("removed") && !fifo;
        // Renewed no more: the other editor's time stays.
        if (there)
            QVERIFY(setAge(lockPath, 3600));

        if (finder == QLatin1String("close")) {
            // A change the autosave has not written yet: the close's write
            // finds the lock gone.
            w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/B.wav")});
            QVERIFY(w->soundListAutosave->pending());
            delete w;
            QCOMPARE(readAll(groupFile()), written);
            QVERIFY(lockStays(lockPath, theirs));
            QFile::remove(lockPath);
            return;
        }
        if (finder == QLatin1String("write"))
            w->soundGroups->addFiles(QStringLiteral("Default"), {QStringLiteral("/s/B.wav")});
        QTRY_COMPARE(dialogs->messages.size(), 1);
        const DialogService::Message m = dialogs->messages.first();
        QCOMPARE(m.title, QStringLiteral("Warning"));
        QCOMPARE(m.parent, static_cast<QWidget*>(w));
        // A FIFO there is no lock of another editor's: it is named as what it is.
        const QString now =
            fifo ? QStringLiteral("Something other than a lock file lies there now (a link, a folder, a FIFO, a "
                                  "socket or a device).")
                 : QStringLiteral("It is now held by an editor on the computer %1.")
                       .arg(there ? QStringLiteral("elsewhere.example") : QStringLiteral("(not recorded)"));
        QCOMPARE(m.text, QStringLiteral("The lock of the sound group file is no longer this editor's:\n")
                             + QDir::toNativeSeparators(lockPath) + QStringLiteral("\n\n") + now
                             + QStringLiteral("\n\nThe groups are shown here read-only from now on: changes not "
                                              "yet written to the file are not saved. To change them, close this "
                                              "editor, then start it again once no other editor uses the file."));
        QVERIFY(w->soundListReadOnly());
        QVERIFY(!w->soundListAutosave);
        QVERIFY(w->soundGroups->readOnly());
        QVERIFY(!w->ui->addWaveGroup->isEnabled());
        QVERIFY(!w->ui->addWaveFile->isEnabled());
        QVERIFY(!w->ui->delWaveGroup->isEnabled());
        QCOMPARE(readAll(groupFile()), written);
        if (there) {
            QVERIFY(lockStays(lockPath, theirs));
            QVERIFY(QFileInfo(lockPath).lastModified().secsTo(QDateTime::currentDateTime()) > 3000);
        }
        delete w;
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(readAll(groupFile()), written);
        if (there)
            QVERIFY(lockStays(lockPath, theirs));
        else if (fifo)
            QVERIFY(QFileInfo(lockPath).exists() && !QFileInfo(lockPath).isFile());
        else
            QVERIFY(!QFileInfo::exists(lockPath));
        QFile::remove(lockPath);
    }

    // The take-over refused: a running editor of this machine keeps its
    // lock locked; the user is told, and the groups stay read-only.
    void takeOverRefused()
    {
        QLockFile other(groupLock());
        QVERIFY(other.tryLock(0));
        const QByteArray otherLock = readAll(groupLock());
        dialogs->answers << QMessageBox::Yes;
        auto* w = new MainWindow1;
        w->show();
        QTRY_COMPARE(dialogs->messages.size(), 2);
        QCOMPARE(dialogs->messages[1].text, QStringLiteral("The lock could not be taken over:\n")
                                                + QDir::toNativeSeparators(groupLock()));
        QVERIFY(w->soundListReadOnly());
        QVERIFY(!w->soundListAutosave);
        QVERIFY(lockStays(groupLock(), otherLock));
        delete w;
        QVERIFY(lockStays(groupLock(), otherLock));
    }

    // Whatever another process puts at the lock's name, at any moment,
    // never holds the start, a renewal or a take-over: while a thread swaps
    // a FIFO, a lock file of another machine's and nothing at all in at the
    // name without end, the lock is taken, renewed and taken over again and
    // again. A watchdog fails a run that waits: it opens every FIFO put
    // there for writing, which lets a reader waiting on one go on.
    void nothingAtTheLockHoldsIt()
    {
        const QString lock = groupLock();
        const QString folder = QFileInfo(lock).path();
        // Each FIFO under a second name, for the watchdog (on the lock's
        // file system, where it is linked to the lock's name).
        QTemporaryDir kept(folder + QStringLiteral("/fifos-XXXXXX"));
        QVERIFY(kept.isValid());
        constexpr int FIFOS = 4;
        for (int k = 0; k < FIFOS; ++k)
            QCOMPARE(::mkfifo(QFile::encodeName(kept.filePath(QString::number(k))).constData(), 0666), 0);
        const QByteArray theirs = lockOf(4242, "elsewhere.example");

        std::atomic<bool> done{false};
        std::atomic<long> swaps{0};
        std::thread swapper([&]() {
            const QByteArray at = QFile::encodeName(lock);
            const QByteArray aside = QFile::encodeName(folder + QStringLiteral("/.swap"));
            for (long n = 0; !done; ++n) {
                switch (n % 3) {
                case 0:
                    (void)::link(QFile::encodeName(kept.filePath(QString::number(int(n / 3 % FIFOS)))).constData(),
                                 aside.constData());
                    break;
                case 1:
                    (void)writeFile(QFile::decodeName(aside), theirs);
                    break;
                default:
                    (void)::unlink(at.constData());
                    continue;
                }
                (void)::rename(aside.constData(), at.constData());
                ++swaps;
            }
        });
        std::mutex mutex;
        std::condition_variable finished;
        std::atomic<bool> waited{false};
        std::thread watchdog([&]() {
            std::unique_lock<std::mutex> hold(mutex);
            if (finished.wait_for(hold, std::chrono::seconds(60), [&]() { return done.load(); }))
                return;
            waited = true;
            hold.unlock();
            while (!done) {
                for (int k = 0; k < FIFOS; ++k) {
                    const int fd = ::open(QFile::encodeName(kept.filePath(QString::number(k))).constData(),
                                          O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::yield();
            }
        });

        // Each kind of start many times over, renewals and take-overs among them.
        const std::shared_ptr<const FilePlace> place = FilePlace::walk(groupFile());
        int held = 0;
        int inUse = 0;
        int notAFile = 0;
        int other = 0;
        for (int n = 0; !waited && (n < 3000 || held < 50 || inUse < 50 || notAFile < 50); ++n) {
            SoundGroupFileLock taken(place);
            switch (taken.state()) {
            case SoundGroupFileLock::State::Held:
                ++held;
                (void)taken.renew();
                break;
            case SoundGroupFileLock::State::InUse:
                ++inUse;
                if (taken.takeOver())
                    (void)taken.renew();
                break;
            case SoundGroupFileLock::State::NotAFile:
                ++notAFile;
                break;
            default:
                ++other;  // no lock could be made at all
                break;
            }
        }
        {
            std::lock_guard<std::mutex> hold(mutex);
            done = true;
        }
        finished.notify_all();
        swapper.join();
        watchdog.join();
        QFile::remove(lock);
        QFile::remove(folder + QStringLiteral("/.swap"));
        QVERIFY2(!waited, qPrintable(QStringLiteral("a start, renewal or take-over waited on what lay at the "
                                                    "lock's name (%1 held, %2 in use, %3 not a file)")
                                         .arg(held)
                                         .arg(inUse)
                                         .arg(notAFile)));
        QCOMPARE(other, 0);
        QVERIFY(swaps > 0);
    }

    void nameForwarders()
    {
        QScopedPointer<MainWindow1> w(new MainWindow1);
        QStandardItemModel model;
        auto* group = new QStandardItem(QStringLiteral("Drums"));
        model.appendRow(group);
        group->setChild(0, 0, new QStandardItem(QStringLiteral("SOUND~00001")));
        group->setChild(0, 1, new QStandardItem(QStringLiteral("SOUND~00002")));
        QVERIFY(w->checkDisplayName(QStringLiteral("Kick-01")));
        QVERIFY(!w->checkDisplayName(QStringLiteral("Kick-")));
        QCOMPARE(w->getDisplayName(QStringLiteral("Snare (Room)"), &model, QStringLiteral("SOUND"), 16),
                 QStringLiteral("SOUND~00002"));
        QCOMPARE(w->getDisplayName2(QStringLiteral("Snare (Room)"), &model, QStringLiteral("SOUND"), 16),
                 QStringLiteral("SOUND~00001"));
        QVERIFY(w->findItemFromModel(QStringLiteral("SOUND~00002"), &model, 1));
        QCOMPARE(w->getGroupIndexFromModel(QStringLiteral("Drums"), &model), 0);
        QCOMPARE(w->getGroupIndexFromModel(QStringLiteral("Keys"), &model), 1);
        QCOMPARE(w->getNameFromFile(QStringLiteral("/s/Kick 01.wav")), QStringLiteral("Kick 01"));
        QVERIFY(w->isSoundFile(QStringLiteral("/s/Kick.WAV")));
    }

    void replaceNameToPadSetting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("soundListName");
        QTest::addColumn<QString>("pickListName");
        QTest::addColumn<QString>("hiHatName");
        QTest::newRow("from the groups panel") << 0 << "Tom Low" << "Tom Low" << "Tom Low";
        QTest::newRow("from the sound list") << 1 << "Tom" << "Tom Low" << "Tom Low";
        QTest::newRow("other kind: pads only") << 2 << "Tom" << "Tom" << "Tom";
    }

    void replaceNameToPadSetting()
    {
        QFETCH(int, type);
        QFETCH(QString, soundListName);
        QFETCH(QString, pickListName);
        QFETCH(QString, hiHatName);
        const QString file = QStringLiteral("/snd/Tom.wav");
        QScopedPointer<MainWindow1> w(new MainWindow1);
        w->kitAttrList.resize(KIT_MAX_COUNT);
        w->kitAttrList[6].kpadChunk[2].soundFile1 = file;
        w->kitAttrList[1].pedalChunk.hh_wave1_file = file;
        w->kitAttrList[1].pedalChunk.hh_wave1_name = QStringLiteral("Tom");
        w->currentKitNum = 6;

        w->totalListItemModel = new QStandardItemModel(w.data());
        w->hhSoundItemModel = new QStandardItemModel(w.data());
        auto* total = new QStandardItem(QStringLiteral("total"));
        w->hhGroup = new QStandardItem(QStringLiteral("waveList"));
        w->totalListItemModel->appendRow(total);
        w->hhSoundItemModel->appendRow(w->hhGroup);
        const QStringList files{QStringLiteral("/snd/Kick.wav"), file};
        for (int r = 0; r < files.size(); ++r) {
            const QString name = QFileInfo(files[r]).completeBaseName();
            total->setChild(r, 0, new QStandardItem(QString::number(r + 1)));
            total->setChild(r, 1, new QStandardItem(name));
            total->setChild(r, 2, new QStandardItem(files[r]));
            w->hhGroup->setChild(r, 0, new QStandardItem(name));
            w->hhGroup->setChild(r, 1, new QStandardItem(files[r]));
        }

        QSignalSpy kitChanged(w->doc, &KitDocument::kitChanged);
        QVERIFY(w->replaceNameToPadSetting(quint8(type), QStringLiteral(" /snd/Tom.wav "), QStringLiteral(" Tom Low ")));
        QList<int> changedKits;
        for (const QList<QVariant>& args : kitChanged)
            changedKits << args.at(0).toInt();
        QCOMPARE(changedKits, type == 2 ? QList<int>{6} : (QList<int>{1, 6}));
        QCOMPARE(w->kitAttrList[6].kpadChunk[2].soundName1, QStringLiteral("Tom Low"));
        QCOMPARE(w->kitAttrList[1].pedalChunk.hh_wave1_name, hiHatName);
        QCOMPARE(total->child(1, 1)->text(), soundListName);
        QCOMPARE(w->hhGroup->child(1, 0)->text(), pickListName);
        QCOMPARE(total->child(0, 1)->text(), QStringLiteral("Kick"));

        // A sound that nothing uses changes nothing.
        QVERIFY(!w->replaceNameToPadSetting(quint8(type), QStringLiteral("/snd/None.wav"), QStringLiteral("X")));
        // A pad of another kit alone does not ask for a redraw.
        w->currentKitNum = EMPTY_KIT_NUM;
        QCOMPARE(w->replaceNameToPadSetting(2, file, QStringLiteral("Y")), false);
        QCOMPARE(w->kitAttrList[6].kpadChunk[2].soundName1, QStringLiteral("Y"));
    }

    void getSoundFileList()
    {
        QScopedPointer<MainWindow1> w(new MainWindow1);
        w->kitAttrList.resize(KIT_MAX_COUNT);
        w->kitAttrList[9].kpadChunk[0].soundFile0 = QStringLiteral("/s/b.wav");
        w->kitAttrList[0].pedalChunk.hh_wave2_file = QStringLiteral("/s/a.wav");
        for (const char* f : {"/s/a.wav", "/s/b.wav", "/s/c.wav"}) {
            MainWindow1::SOUND_INDEX s;
            s.file = QString::fromLatin1(f);
            w->waveLoadKitAttrList << s;
        }
        QCOMPARE(w->getSoundFileList(), (QVector<QString>{"/s/b.wav", "/s/a.wav"}));
    }

    void conversionReports()
    {
        Conversion::Judgement j;
        j.outcome = Conversion::Outcome::OptionNotFound;
        QVERIFY(!ConversionReport::show(nullptr, Conversion::Caller::RawFile, j, QStringLiteral("/in/a.mp3"),
                                        QStringLiteral("Option not found")));
        QCOMPARE(dialogs->shown(),
                 QStringList{QStringLiteral("Error|Wrong data in file\uFF1A\r\nFile Location: /in/a.mp3\r\nOption not found.")});
        QCOMPARE(dialogs->messages[0].icon, DialogService::Icon::Information);

        // The sync workers only write to the debug stream.
        QVERIFY(!ConversionReport::show(nullptr, Conversion::Caller::Worker, j, QString(), QStringLiteral("e")));
        QCOMPARE(dialogs->messages.size(), 1);

        j.outcome = Conversion::Outcome::Success;
        QVERIFY(ConversionReport::show(nullptr, Conversion::Caller::Export, j, QString(), QString()));
        QCOMPARE(dialogs->messages.size(), 1);
    }

    void convertToStored()
    {
        const QString in = sandbox.path() + QStringLiteral("/in.wav");
        const QString out = sandbox.path() + QStringLiteral("/out.wav");
        QVERIFY(writeFile(in, "x"));
        audioconverter conv;
        conv.setProgramFolder(QStringLiteral(ZQE_FAKE_FFMPEG_DIR));
        conv.setSearchPathUsed(false);
        qputenv("FAKE_FFMPEG_BYTES", "400");
        QCOMPARE(ConversionReport::convertToStored(nullptr, Conversion::Caller::Export, conv, in, out), 444u);
        QVERIFY(dialogs->messages.isEmpty());

        // The message holds ffmpeg's error lines, not its notes.
        qputenv("FAKE_FFMPEG_STDERR", "[info] Input #0\n[error] in.wav: Permission denied\n");
        qputenv("FAKE_FFMPEG_EXIT", "1");
        QCOMPARE(ConversionReport::convertToStored(nullptr, Conversion::Caller::Export, conv, in, out), 0u);
        QCOMPARE(dialogs->shown(), QStringList{QStringLiteral("Error|Wrong data in file\uFF1A\r\nFile Location: ") + in
                                               + QStringLiteral("\r\nin.wav: Permission denied")});
        qunsetenv("FAKE_FFMPEG_BYTES");
        qunsetenv("FAKE_FFMPEG_STDERR");
        qunsetenv("FAKE_FFMPEG_EXIT");
    }

    // The converters handed to the preview source and the sound export.
    void convertersOfPreviewAndExport()
    {
        const QString in = sandbox.path() + QStringLiteral("/in2.wav");
        const QString out = sandbox.path() + QStringLiteral("/out2.wav");
        QVERIFY(writeFile(in, "x"));
        ConversionReport::Setup setup;
        setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
        setup.searchPath = false;
        const SoundPreviewSource::Converter later = ConversionReport::previewConverter(nullptr, setup);
        const auto preview = [&later](const QString& from, const QString& to) { return convertedLater(later, from, to); };
        const SoundExporter::Converter exporter = ConversionReport::exportConverter(setup);

        qputenv("FAKE_FFMPEG_BYTES", "300");
        QCOMPARE(preview(in, out), qint64(300));  // ffmpeg's own WAV
        SoundExporter::Conversion c = exporter(in, out);
        QCOMPARE(c.status, SoundExporter::Conversion::Ok);
        QCOMPARE(QFileInfo(out).size(), qint64(344));  // header and samples
        QVERIFY(dialogs->messages.isEmpty());

        qputenv("FAKE_FFMPEG_STDERR", "[error] in2.wav: Invalid data found when processing input\n");
        qputenv("FAKE_FFMPEG_EXIT", "1");
        QCOMPARE(preview(in, out), qint64(0));
        QCOMPARE(dialogs->shown(),
                 QStringList{QStringLiteral("Error|Wrong data in file\uFF1A\r\nFile Location: ") + in
                             + QStringLiteral("\r\nInvalid data found when processing input.")});
        c = exporter(in, out);
        QCOMPARE(c.status, SoundExporter::Conversion::Failed);
        QCOMPARE(c.errorOutput, QStringLiteral("File Location: ") + in
                                    + QStringLiteral("\r\nin2.wav: Invalid data found when processing input"));

        // A program that ran and said nothing failed; only one that is not
        // there is missing.
        qputenv("FAKE_FFMPEG_STDERR", "");
        QCOMPARE(exporter(in, out).status, SoundExporter::Conversion::Failed);
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        setup.programFolder = empty.path();
        QCOMPARE(ConversionReport::exportConverter(setup)(in, out).status, SoundExporter::Conversion::ProgramMissing);
        qunsetenv("FAKE_FFMPEG_BYTES");
        qunsetenv("FAKE_FFMPEG_STDERR");
        qunsetenv("FAKE_FFMPEG_EXIT");
    }

    // The window's buttons, cells and menu items reach the sound list and
    // the groups panel: add, rename (carried to a pad), delete, a new group.
    void soundPanelsThroughTheWindow()
    {
        QScopedPointer<MainWindow1> w(new MainWindow1);
        const QString kick = QDir::toNativeSeparators(QStringLiteral("/s/Kick.wav"));
        const QString snare = QDir::toNativeSeparators(QStringLiteral("/s/Snare.wav"));
        dialogs->fileAnswers << QStringList{QStringLiteral("/s/Kick.wav"), QStringLiteral("/s/Snare.wav")};
        w->ui->tbtAddWave->click();
        QStandardItemModel* list = w->totalListItemModel;
        QVERIFY(list);
        QCOMPARE(w->ui->totalWaveTreeView->model(), list);
        QStandardItem* top = list->item(0);
        QCOMPARE(top->rowCount(), 2);
        QCOMPARE(top->child(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(top->child(1, 2)->text(), snare);
        QCOMPARE(w->waveLoadKitAttrList.size(), 2);
        QCOMPARE(w->soundList, (QVector<QString>{"Kick", "Snare"}));

        w->kitAttrList[0].kpadChunk[0].soundFile0 = kick;
        w->kitAttrList[0].kpadChunk[0].soundName0 = QStringLiteral("Kick");
        w->kitAttrList[1].pedalChunk.hh_wave3_file = kick;
        // The kit editor's pick list mirrors the rows.
        QCOMPARE(w->ui->soundListTreeView->model(), w->hhSoundItemModel);
        QCOMPARE(w->hhGroup->rowCount(), 2);
        QCOMPARE(w->hhGroup->child(1, 0)->text(), QStringLiteral("Snare"));
        QCOMPARE(w->hhGroup->child(1, 1)->text(), snare);
        top->child(0, 1)->setText(QStringLiteral("Big Kick"));
        QCOMPARE(w->kitAttrList[0].kpadChunk[0].soundName0, QStringLiteral("Big Kick"));
        QCOMPARE(w->kitAttrList[1].pedalChunk.hh_wave3_name, QStringLiteral("Big Kick"));
        QCOMPARE(w->hhGroup->child(0, 0)->text(), QStringLiteral("Big Kick"));
        QCOMPARE(w->hhGroup->child(1, 0)->text(), QStringLiteral("Snare"));
        // A pick-list name is checked as a sound name.
        w->hhGroup->child(1, 0)->setText(QString());
        QCOMPARE(dialogs->shown(), QStringList{"Error|Sound name can't be blank!"});
        QCOMPARE(w->hhGroup->child(1, 0)->text(), QStringLiteral("SOUND~00001"));
        dialogs->messages.clear();

        // In use on kit 1: the menu's Delete Sound refuses.
        w->ui->totalWaveTreeView->selectionModel()->select(
            top->child(0, 0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        TotalTreeView::right_del_sound()->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages.at(0).text.startsWith(QStringLiteral("Big Kick exists in Kit 1")));
        QCOMPARE(top->rowCount(), 2);
        w->ui->totalWaveTreeView->selectionModel()->clearSelection();
        w->ui->totalWaveTreeView->selectionModel()->select(
            top->child(1, 0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->ui->tbtDel->click();
        QCOMPARE(top->rowCount(), 1);
        QCOMPARE(w->waveLoadKitAttrList.size(), 1);
        QCOMPARE(w->hhGroup->rowCount(), 1);

        dialogs->textAnswers << QStringLiteral("Mine");
        w->ui->addWaveGroup->click();
        QCOMPARE(groupNames(w->soundListItemModel), (QStringList{"Mine", "Default"}));
        QCOMPARE(w->leftGroupList, (QVector<QString>{"Default", "Mine"}));
    }

    void chineseMessages()
    {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/cn.qm")));
        QCoreApplication::installTranslator(&chinese);
        Conversion::Judgement j;
        j.outcome = Conversion::Outcome::InvalidData;
        const Conversion::Report r =
            Conversion::report(Conversion::Caller::RawFile, j, QStringLiteral("/a.mp3"), QString());
        j.outcome = Conversion::Outcome::ProgramMissing;
        const Conversion::Report missing = Conversion::report(Conversion::Caller::Export, j, QString(), QString());
        const QString locked = SoundMessages::deleteLocked();
        QCoreApplication::removeTranslator(&chinese);
        QCOMPARE(locked, mac ? QStringLiteral("不支持删除已锁定的音色！") : QStringLiteral("不支持删除已锁定的音色!"));
        QCOMPARE(r.title, QStringLiteral("错误"));
        QCOMPARE(r.text, mac ? QStringLiteral("文件数据错误:\r\n文件位置：/a.mp3\r\nInvalid data found when processing input.")
                             : QStringLiteral("文件数据错误:\r\n文件位置: /a.mp3\r\nInvalid data found when processing input."));
        QCOMPARE(missing.text, mac ? QStringLiteral("程序缺少部分文件！") : QStringLiteral("程序缺少部分文件!"));
    }
};

QTEST_MAIN(TestSoundsWindow)
#include "tst_soundswindow.moc"
