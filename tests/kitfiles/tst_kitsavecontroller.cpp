// The save road on bare widgets: SAVE with the kit selection answered by a
// hook, "Export sound library", the global INI, and every message, title
// and button through the scripted dialog service.

#include "kitfiles/kitsavecontroller.h"
#include "platform/quitsignals.h"
#include "model/kitdefaults.h"
#include "model/kitfileregistry.h"
#include "platform/applicationquit.h"
#include "model/saverules.h"
#include "services/busyrun.h"
#include "services/privatetemp.h"
#include "tests/model/fixtures.h"
#include "tests/support/fullvolume.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QMap>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using KitModel::SOUND_LIST_INFO;

namespace {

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

#ifdef Q_OS_UNIX
// In `folder` (user 4321's, by default sticky and everyone may write to
// it), a link `name` of user 4322's to `to`; the text of the save's refusal
// of it.
QString plantSharedLink(const QString& folder, const QString& name, const QString& to, mode_t mode = 01777)
{
    if (!QDir().mkpath(folder) || ::chown(QFile::encodeName(folder).constData(), 4321, 4321) != 0
        || ::chmod(QFile::encodeName(folder).constData(), mode) != 0)
        return QString();
    const QString link = QDir(folder).canonicalPath() + QLatin1Char('/') + name;
    const QByteArray native = QFile::encodeName(link);
    if (::symlink(QFile::encodeName(to).constData(), native.constData()) != 0 || ::lchown(native.constData(), 4322, 4322) != 0)
        return QString();
    return QStringLiteral("%1 is a link that another user put in a folder that user may write to; it is not "
                          "followed.")
        .arg(QDir::toNativeSeparators(link));
}
#endif

QStringList files(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// `v` in `bytes` big-endian bytes.
QByteArray be(quint64 v, int bytes)
{
    QByteArray out;
    for (int k = bytes - 1; k >= 0; --k)
        out += char((v >> (8 * k)) & 0xFF);
    return out;
}

} // namespace

class TestKitSaveController : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<KitDocument> doc;
    std::unique_ptr<KitSaveController> save;
    QVector<SOUND_LIST_INFO> rows;
    QVector<int> chosen;      // the flags the kit selection answers with
    bool confirm = true;      // the kit selection is confirmed
    bool playing = false;     // a preview plays when Save is pressed
    QString loadedBin;
    QStringList loadedInis;
    QStringList reloaded;
    QVector<bool> enabledStates;
    int conversions = 0;

    QString path(const QString& name) const { return dir->filePath(name); }

private slots:
    void init();
    void cleanup();

    void cancelShowsTheTip();
    void exportSoundLibraryWritesTheBin();
    void overExistingBinOnlyTheNewFileRemains();
    void reloadOnlyTheLoadedBin_data();
    void reloadOnlyTheLoadedBin();
    void quitDuringTheWrite_data();
    void quitDuringTheWrite();
    void metronomeGuard();
    void playingPreviewStopsTheSave();
    void missingTargetAndGatherFailure();
    void kitInisOfTwoKitsWithOneName();
    void kitIniOverwriteQuestion();
    void kitIniToAHardLinkOfALoadedOne();
    void replacedKitInisReadAgainOnEveryEnd_data();
    void replacedKitInisReadAgainOnEveryEnd();
    void heldWorkBeforeTheReRead();
    void fullFileSystemShowsTheFailure_data();
    void fullFileSystemShowsTheFailure();
    void failedKitIniSave_data();
    void failedKitIniSave();
    void globalIni();
    void refusedWithoutTemporaryFolder_data();
    void refusedWithoutTemporaryFolder();
    void conversionsAtOnceAsOneAtATime_data();
    void conversionsAtOnceAsOneAtATime();
    void windowHandlesEventsWhileConverting_data();
    void windowHandlesEventsWhileConverting();
    void privateGatherFolder_data();
    void privateGatherFolder();
    void refusedBeforeConverting_data();
    void refusedBeforeConverting();
    void writeErrorReachesTheMessage_data();
    void writeErrorReachesTheMessage();

private:
    void useFakeConverter(const QStringList& fakes);
};

void TestKitSaveController::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QDir().mkpath(path("gather"));
    window = std::make_unique<QWidget>();
    doc = std::make_unique<KitDocument>();
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc->kitAttrList.append(KitDefaults::kit(k));
        doc->kitIndexList.append(1);
    }
    for (const char* name : {"kick.mp3", "snare.flac", "c1.wav", "c2.wav", "c3.wav", "c4.wav", "c5.wav"})
        QVERIFY(writeFile(path(name), QByteArray("audio ") + name));
    rows = {{QStringLiteral("Kick"), path("kick.mp3")}, {QStringLiteral("Snare"), path("snare.flac")}};
    doc->kitAttrList[0].kpadChunk[0].soundFile0 = rows[1].file;
    doc->kitAttrList[0].kpadChunk[0].soundName0 = rows[1].name;
    doc->kitAttrList[4].pedalChunk.hh_wave2_file = rows[0].file;
    doc->kitAttrList[4].pedalChunk.hh_wave2_name = rows[0].name;
    for (int q = 1; q <= 5; ++q)
        doc->clickList.append({QStringLiteral("Click%1").arg(q), path(QStringLiteral("c%1.wav").arg(q))});
    doc->clickFlag = true;

    chosen = QVector<int>(KitModel::KIT_MAX_COUNT, 0);
    confirm = true;
    playing = false;
    loadedBin.clear();
    loadedInis.clear();
    reloaded.clear();
    enabledStates.clear();
    conversions = 0;

    save = std::make_unique<KitSaveController>(doc.get(), window.get());
    save->setGatherFolder(path("gather"));
    save->setStartFolder(dir->path());
    KitSaveController::Hooks& h = save->hooks();
    h.setControlsEnabled = [this](bool on) { enabledStates.append(on); };
    h.chooseKits = [this](QVector<int>& flags) {
        flags = chosen;
        return confirm && chosen.contains(0);
    };
    h.stopPreview = [this] {
        const bool was = playing;
        playing = false;
        return was;
    };
    h.soundRows = [this] { return rows; };
    h.page = [] {
        KitSave::SavePage page;
        page.versionText = QStringLiteral("1.01");
        return page;
    };
    h.loadedBin = [this] { return loadedBin; };
    h.loadedKitInis = [this] { return loadedInis; };
    h.reloadBin = [this](const QString& p) { reloaded << p; };
    h.reloadKitInis = [this](const QStringList& p) { reloaded << p; };
    h.convert = [this](const QString& source, const QString& target) -> quint32 {
        ++conversions;
        const QByteArray data = QByteArray("RIFF") + QByteArray(40, '\0') + fileBytes(source);
        return fileBytes(source).isEmpty() || !writeFile(target, data) ? 0 : quint32(data.size());
    };
}

void TestKitSaveController::cleanup()
{
    save.reset();
    doc.reset();
    window.reset();
    dir.reset();
}

void TestKitSaveController::cancelShowsTheTip()
{
    ScriptedDialogs dialogs;
    confirm = false;
    save->save(false);
    QCOMPARE(dialogs.shown(), QStringList({"Tip|Failed to generate file."}));
    QCOMPARE(dialogs.messages[0].icon, DialogService::Icon::Information);
    QVERIFY(dialogs.fileRequests.isEmpty());
    QCOMPARE(enabledStates, QVector<bool>({false, true}));
    QVERIFY(!save->isSaveClose());
    QCOMPARE(doc->kitIndexList, QVector<int>(100, 1));  // the choice did not reach the document
}

void TestKitSaveController::exportSoundLibraryWritesTheBin()
{
    ScriptedDialogs dialogs;
    const QString target = path("KIT_ALL.bin");
    dialogs.fileAnswers << QStringList{target};
    confirm = false;  // never asked
    save->save(true);

    QCOMPARE(dialogs.fileRequests.size(), 1);
    const DialogService::FileRequest& r = dialogs.fileRequests[0];
    QCOMPARE(r.kind, DialogService::FileKind::SaveFile);
    QCOMPARE(r.caption, QString("Output"));
    QCOMPARE(r.dir, dir->path() + QDir::separator() + "KIT_ALL");
    QCOMPARE(r.filter, QString("bin files(*.bin)"));
    QCOMPARE(dialogs.shown(),
             QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n" + target}));
    QCOMPARE(enabledStates, QVector<bool>({false, true}));
    QCOMPARE(conversions, 7);
    QVERIFY(files(path("gather")).isEmpty());  // the conversions went with the save
    const QByteArray bin = fileBytes(target);
    QCOMPARE(bin.mid(8, 4), QByteArray("INDE"));
    QCOMPARE(quint64(bin.size()), KitSave::binFixedSize(7) + 7 * 44 + QByteArray("audio c1.wav").size() * 5
                                      + QByteArray("audio kick.mp3").size() + QByteArray("audio snare.flac").size());
    // The layers keep the rows of their sounds.
    QCOMPARE(int(doc->kitAttrList[0].kpadChunk[0].aWaveNo), 1);
    QCOMPARE(int(doc->kitAttrList[4].pedalChunk.hh_wave2_no), 0);
    QVERIFY(save->progressDialog());
    QVERIFY(!save->progressDialog()->isVisible());
}

void TestKitSaveController::overExistingBinOnlyTheNewFileRemains()
{
    ScriptedDialogs dialogs;
    const QString target = path("kits.bin");
    QVERIFY(writeFile(target, "old"));
    QVERIFY(writeFile(path("kits000000000.bin"), "kept"));
    dialogs.fileAnswers << QStringList{target};
    save->save(false);  // all 100 kits ticked: a BIN
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("successfully saved."));
    QCOMPARE(fileBytes(path("kits000000000.bin")), QByteArray("kept"));
    QCOMPARE(fileBytes(target).mid(8, 4), QByteArray("INDE"));
    QCOMPARE(files(dir->path()).filter(".bin"), QStringList({"kits.bin", "kits000000000.bin"}));
    QVERIFY(save->isSaveClose());
    QCOMPARE(doc->kitIndexList, chosen);
}

// kits.bin (there or not), other.bin, link.bin -> kits.bin, and hard.bin, a
// hard link of kits.bin. The loaded BIN is read again, under its own path,
// when the file now under the target's name is the loaded one, judged after
// the write by the file and not by the path text. A hard link's other name
// keeps the old file, which is therefore not read again: the editor keeps
// the document it saved, and the next save over the loaded file writes the
// same bytes.
void TestKitSaveController::reloadOnlyTheLoadedBin_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("reload");
    QTest::newRow("replaces the loaded BIN") << true << "kits.bin" << "kits.bin" << true;
    // The loaded file had gone; the new one under its name is what was saved.
    QTest::newRow("new file with the loaded name") << false << "kits.bin" << "kits.bin" << true;
    QTest::newRow("another BIN is loaded") << true << "kits.bin" << "other.bin" << false;
    QTest::newRow("letter case differs") << true << "kits.bin" << "KITS.bin" << false;
#ifdef Q_OS_UNIX
    QTest::newRow("saved through a link to the loaded BIN") << true << "link.bin" << "kits.bin" << true;
    QTest::newRow("the loaded BIN is a link to the target") << true << "kits.bin" << "link.bin" << true;
    QTest::newRow("saved to a hard link of the loaded BIN") << true << "hard.bin" << "kits.bin" << false;
#endif
}

void TestKitSaveController::reloadOnlyTheLoadedBin()
{
    QFETCH(bool, exists);
    QFETCH(QString, target);
    QFETCH(QString, loaded);
    QFETCH(bool, reload);
    ScriptedDialogs dialogs;
    if (exists)
        QVERIFY(writeFile(path("kits.bin"), "old"));
    QVERIFY(writeFile(path("other.bin"), "other"));
#ifdef Q_OS_UNIX
    QCOMPARE(::symlink("kits.bin", QFile::encodeName(path("link.bin")).constData()), 0);
    if (exists)
        QCOMPARE(::link(QFile::encodeName(path("kits.bin")).constData(), QFile::encodeName(path("hard.bin")).constData()), 0);
#endif
    loadedBin = path(loaded);
    // The re-load runs once the save has ended, after its success message.
    int messages = 1;
    save->hooks().reloadBin = [&](const QString& p) {
        reloaded << p;
        QVERIFY(!BusyRun::active());
        QCOMPARE(dialogs.messages.size(), messages);
    };
    dialogs.fileAnswers << QStringList{path(target)};
    save->save(true);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("successfully saved."));
    QCoreApplication::processEvents();
    QCOMPARE(reloaded, reload ? QStringList{path(loaded)} : QStringList());
    const QByteArray saved = fileBytes(path(target));
    QCOMPARE(saved.mid(8, 4), QByteArray("INDE"));
    if (target == "hard.bin") {
        QCOMPARE(fileBytes(path("kits.bin")), QByteArray("old"));  // the rename parted the two names
        // The next save over the loaded file: the same document, the same
        // bytes; that file is now replaced and read again.
        messages = 2;
        dialogs.fileAnswers << QStringList{path("kits.bin")};
        save->save(true);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].title, QString("successfully saved."));
        QCoreApplication::processEvents();
        QCOMPARE(fileBytes(path("kits.bin")), saved);
        QCOMPARE(reloaded, QStringList{path("kits.bin")});
    } else {
        QCOMPARE(fileBytes(path("kits.bin")).mid(8, 4), QByteArray("INDE"));
    }
}

// The application's quit while a BIN or a kit INI is written (after a few
// of its blocks; the quit comes in an event pass, as a quit signal's does,
// and in the last row from a real SIGTERM through the program's handler):
// the write stops there, the old file stays byte for byte, no partial file
// and no converted sound is left, no box is shown, one line on the error
// output names the file, and the loaded file (the target) is not read again.
void TestKitSaveController::quitDuringTheWrite_data()
{
    QTest::addColumn<bool>("kitIni");
    QTest::addColumn<bool>("signal");
    QTest::newRow("BIN") << false << false;
    QTest::newRow("kit INI") << true << false;
#ifdef Q_OS_UNIX
    // Last: the signals keep their default action from then on.
    QTest::newRow("BIN, SIGTERM") << false << true;
#endif
}

void TestKitSaveController::quitDuringTheWrite()
{
    QFETCH(bool, kitIni);
    QFETCH(bool, signal);
#ifdef Q_OS_UNIX
    QString reason;
    if (signal)
        QVERIFY2(QuitSignals::install(&reason), qPrintable(reason));
#endif
    ScriptedDialogs dialogs;
    // 24 MiB of sound data on kit 1: the write takes 24 blocks or more.
    QVERIFY(writeFile(path("snare.flac"), QByteArray(24 * 1024 * 1024, 's')));
    const QString folder = path("out");
    QDir().mkpath(folder);
    const QString target = kitIni ? QDir(folder).filePath("One.INI") : QDir(folder).filePath("kits.bin");
    const QByteArray old = QByteArray("the old file ") + QByteArray(5000, 'o');
    QVERIFY(writeFile(target, old));
    doc->kitAttrList[0].kit_name = QStringLiteral("One");
    if (kitIni) {
        chosen = QVector<int>(100, 1);
        chosen[0] = 0;
        loadedInis = QStringList{target};
        dialogs.fileAnswers << QStringList{folder};
        dialogs.answers << QMessageBox::Yes;  // overwrite
    } else {
        loadedBin = target;
        dialogs.fileAnswers << QStringList{target};
    }
    const QStringList before = files(folder);
    int steps = 0;
    save->hooks().writeStep = [&] {
        if (++steps != 3) {
        } else if (signal) {
#ifdef Q_OS_UNIX
            ::kill(::getpid(), SIGTERM);
#endif
        } else {
            QTimer::singleShot(0, qApp, &ApplicationQuit::quit);
        }
        QThread::msleep(1);  // the blocks take their time, as on a slow disk
    };
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The quit stopped the save: %1 was not written.")
                                                      .arg(QDir::toNativeSeparators(target))));
    QTimer::singleShot(0, this, [&] {
        save->save(!kitIni);
        QCoreApplication::exit(0);
    });
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY2(steps >= 3 && steps < 20, qPrintable(QString::number(steps)));  // stopped well before the end
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(files(folder), before);
    QVERIFY(files(path("gather")).isEmpty());
    QCOMPARE(dialogs.messages.size(), kitIni ? 1 : 0);  // only the overwrite question
    QCOMPARE(enabledStates.last(), true);
    QVERIFY(!BusyRun::active());
    QCoreApplication::processEvents();
    QVERIFY(reloaded.isEmpty());
}

void TestKitSaveController::metronomeGuard()
{
    ScriptedDialogs dialogs;
    doc->clickList.removeLast();
    dialogs.fileAnswers << QStringList{path("a.bin")};
    save->save(true);
    QCOMPARE(dialogs.shown(),
             QStringList({"Error|Please switch to the global configuration interface and import 5 metronome sounds."}));
    QCOMPARE(dialogs.messages[0].icon, DialogService::Icon::Warning);
    QVERIFY(!QFileInfo::exists(path("a.bin")));
    QCOMPARE(enabledStates.last(), true);

    // The kit INI road does not need them.
    chosen = QVector<int>(100, 1);
    chosen[4] = 0;
    dialogs.fileAnswers << QStringList{dir->path()};
    save->save(false);
    QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
    QVERIFY(QFileInfo::exists(path("New Kit.INI")) || !files(dir->path()).filter(".INI").isEmpty());
}

void TestKitSaveController::playingPreviewStopsTheSave()
{
    ScriptedDialogs dialogs;
    playing = true;
    dialogs.fileAnswers << QStringList{path("a.bin")} << QStringList{path("a.bin")};
    save->save(true);
    QCOMPARE(dialogs.shown(), QStringList({"Warning|Please stop playing the music before importing or saving the file."}));
    QVERIFY(!QFileInfo::exists(path("a.bin")));
    // Pressing Save again saves.
    save->save(true);
    QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
    QVERIFY(QFileInfo::exists(path("a.bin")));
}

void TestKitSaveController::missingTargetAndGatherFailure()
{
    ScriptedDialogs dialogs;
    save->save(true);  // the file dialog is cancelled
    QCOMPARE(dialogs.shown(), QStringList({"Error|The output file is not set."}));

    // A sound the gathering cannot read: its report, then the save's.
    dialogs.messages.clear();
    rows.append({QStringLiteral("Hat"), path("gone.bin:U00001")});
    dialogs.fileAnswers << QStringList{path("a.bin")};
    save->save(true);
    QCOMPARE(dialogs.shown(), QStringList({"Error|There is an error with the sound file path for Kit. 0",
                                           "Error|Error in obtaining sound, the saving is failed."}));
    QVERIFY(!QFileInfo::exists(path("a.bin")));

    // A layer whose sound is not in the list: the save refuses.
    dialogs.messages.clear();
    rows.removeLast();
    doc->kitAttrList[9].kpadChunk[2].soundFile1 = path("not listed.wav");
    dialogs.fileAnswers << QStringList{path("a.bin")};
    save->save(true);
    QCOMPARE(dialogs.shown(), QStringList({"Error|Error in obtaining sound, the saving is failed."}));
    QVERIFY(!QFileInfo::exists(path("a.bin")));
}

void TestKitSaveController::kitInisOfTwoKitsWithOneName()
{
    ScriptedDialogs dialogs;
    chosen = QVector<int>(100, 1);
    chosen[0] = chosen[4] = 0;
    doc->kitAttrList[0].kit_name = QStringLiteral("New Kit");
    doc->kitAttrList[4].kit_name = QStringLiteral("new kit");
    const QString folder = path("out");
    QDir().mkpath(folder);
    dialogs.fileAnswers << QStringList{folder};
    save->save(false);

    QCOMPARE(dialogs.fileRequests.size(), 1);
    QCOMPARE(dialogs.fileRequests[0].kind, DialogService::FileKind::Directory);
    QCOMPARE(dialogs.fileRequests[0].caption, QString("Output to specified directory"));
    QCOMPARE(dialogs.fileRequests[0].dir, QString("/"));
    QCOMPARE(dialogs.shown(),
             QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n" + folder}));
    QCOMPARE(files(folder), QStringList({"New Kit.INI", "new kit_005.INI"}));
    // Each file holds its own kit and its own sounds.
    const QByteArray first = fileBytes(QDir(folder).filePath("New Kit.INI"));
    const QByteArray fifth = fileBytes(QDir(folder).filePath("new kit_005.INI"));
    QVERIFY(first.contains("audio snare.flac") && !first.contains("audio kick.mp3"));
    QVERIFY(fifth.contains("audio kick.mp3") && !fifth.contains("audio snare.flac"));
    QCOMPARE(doc->kitIndexList, chosen);
}

void TestKitSaveController::kitIniOverwriteQuestion()
{
    ScriptedDialogs dialogs;
    chosen = QVector<int>(100, 1);
    chosen[0] = chosen[1] = chosen[2] = 0;
    doc->kitAttrList[0].kit_name = QStringLiteral("One");
    doc->kitAttrList[1].kit_name = QStringLiteral("Two");
    doc->kitAttrList[2].kit_name = QStringLiteral("Three");
    const QString folder = path("out");
    QDir().mkpath(folder);
    const QDir out(folder);
    for (const char* name : {"One.INI", "Two.INI", "Three.INI"})
        QVERIFY(writeFile(out.filePath(name), "old"));
    loadedInis = QStringList{out.filePath("One.INI"), out.filePath("Three.INI")};
    dialogs.fileAnswers << QStringList{folder};
    dialogs.answers << QMessageBox::Yes << QMessageBox::No << QMessageBox::Yes;
    save->save(false);

    QCOMPARE(dialogs.messages.size(), 4);
    const DialogService::Message& q = dialogs.messages[0];
    QCOMPARE(q.title, QString("Warning"));
    QCOMPARE(q.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(q.text, "The file already exists. Do you confirm to overwrite it?\r\nFile location: \r\n"
                         + QDir::toNativeSeparators(out.filePath("One.INI")));
    QCOMPARE(dialogs.messages[3].title, QString("successfully saved."));
    QVERIFY(fileBytes(out.filePath("One.INI")).size() > 2000);
    QCOMPARE(fileBytes(out.filePath("Two.INI")), QByteArray("old"));  // answered No: skipped
    QVERIFY(fileBytes(out.filePath("Three.INI")).size() > 2000);
    QCOMPARE(files(folder), QStringList({"One.INI", "Three.INI", "Two.INI"}));
    QVERIFY(reloaded.isEmpty());  // not inside the save
    QCoreApplication::processEvents();
    QCOMPARE(reloaded, loadedInis);
}

// A kit INI saved under a name that is a hard link of a loaded kit INI: the
// new file takes that name alone, the loaded one keeps its bytes and is not
// read again; saved over the loaded one's own path, it is.
void TestKitSaveController::kitIniToAHardLinkOfALoadedOne()
{
#ifndef Q_OS_UNIX
    QSKIP("hard links are made with link()");
#else
    ScriptedDialogs dialogs;
    chosen = QVector<int>(100, 1);
    chosen[0] = 0;
    doc->kitAttrList[0].kit_name = QStringLiteral("One");
    const QString loadedFolder = path("loaded");
    const QString out = path("out");
    QDir().mkpath(loadedFolder);
    QDir().mkpath(out);
    const QString loaded = QDir(loadedFolder).filePath("One.INI");
    const QString linked = QDir(out).filePath("One.INI");
    QVERIFY(writeFile(loaded, "old"));
    QCOMPARE(::link(QFile::encodeName(loaded).constData(), QFile::encodeName(linked).constData()), 0);
    loadedInis = QStringList{loaded};
    dialogs.fileAnswers << QStringList{out} << QStringList{loadedFolder};
    dialogs.answers << QMessageBox::Yes;  // overwrite out/One.INI
    save->save(false);
    QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
    QCoreApplication::processEvents();
    const QByteArray saved = fileBytes(linked);
    QVERIFY(saved.size() > 2000);
    QCOMPARE(fileBytes(loaded), QByteArray("old"));
    QVERIFY(reloaded.isEmpty());

    dialogs.answers << QMessageBox::Yes;  // overwrite loaded/One.INI
    save->save(false);
    QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
    QCoreApplication::processEvents();
    QCOMPARE(fileBytes(loaded), saved);
    QCOMPARE(reloaded, QStringList{loaded});
#endif
}

// Two loaded kit INI files, both replaced in turn; the save ends after the
// first (its second kit's sound fails, or the save is stopped there): the
// first is read again all the same, the second stays as it was. The
// conversions the save made leave the gathering folder, a file of the
// user's there stays.
void TestKitSaveController::replacedKitInisReadAgainOnEveryEnd_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("failed") << false
                            << QStringList({"Warning|The file already exists. Do you confirm to overwrite it?",
                                            "Warning|The file already exists. Do you confirm to overwrite it?",
                                            "Error|Obtain sound file error."});
    QTest::newRow("stopped") << true
                             << QStringList({"Warning|The file already exists. Do you confirm to overwrite it?",
                                             "Warning|The file already exists. Do you confirm to overwrite it?"});
}

void TestKitSaveController::replacedKitInisReadAgainOnEveryEnd()
{
    QFETCH(bool, stopped);
    QFETCH(QStringList, shown);
    ScriptedDialogs dialogs;
    chosen = QVector<int>(100, 1);
    chosen[0] = chosen[1] = 0;
    doc->kitAttrList[0].kit_name = QStringLiteral("One");
    doc->kitAttrList[1].kit_name = QStringLiteral("Two");
    doc->kitAttrList[1].kpadChunk[0].soundFile0 = path("second.wav");
    doc->kitAttrList[1].kpadChunk[0].soundName0 = QStringLiteral("Second");
    if (stopped)
        QVERIFY(writeFile(path("second.wav"), "audio second"));
    const QString folder = path("out");
    QDir().mkpath(folder);
    const QDir out(folder);
    for (const char* name : {"One.INI", "Two.INI"})
        QVERIFY(writeFile(out.filePath(name), "old"));
    QVERIFY(writeFile(QDir(path("gather")).filePath("mine.wav"), "the user's"));
    loadedInis = QStringList{out.filePath("One.INI"), out.filePath("Two.INI")};
    const KitFileSave::Converter convert = save->hooks().convert;
    save->hooks().convert = [&](const QString& source, const QString& target) -> quint32 {
        if (source == path("second.wav") && stopped) {
            ApplicationQuit::quit();  // a quit while the second kit gathers
            return 0;
        }
        return convert(source, target);
    };
    dialogs.fileAnswers << QStringList{folder};
    dialogs.answers << QMessageBox::Yes << QMessageBox::Yes;
    if (stopped) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("The quit stopped the save: %1 was not written.")
                                            .arg(QDir::toNativeSeparators(out.filePath("Two.INI")))));
    }
    // The save runs inside the application's loop, which a quit ends.
    QTimer::singleShot(0, this, [&] {
        save->save(false);
        QCoreApplication::exit(0);
    });
    QCOMPARE(QCoreApplication::exec(), 0);

    QStringList seen;
    for (const DialogService::Message& m : qAsConst(dialogs.messages))
        seen << m.title + QLatin1Char('|') + m.text.section(QStringLiteral("\r\n"), 0, 0);
    QCOMPARE(seen, shown);
    QVERIFY(fileBytes(out.filePath("One.INI")).size() > 2000);
    QCOMPARE(fileBytes(out.filePath("Two.INI")), QByteArray("old"));
    QCOMPARE(files(path("gather")), QStringList({"mine.wav"}));
    QVERIFY(!BusyRun::active());
    QCoreApplication::processEvents();
    QCOMPARE(reloaded, QStringList({out.filePath("One.INI")}));
}

// Work held for the save (module results that arrived while it ran, for
// the document as it was) is done before the save's re-read of the loaded
// file replaces the document.
void TestKitSaveController::heldWorkBeforeTheReRead()
{
    ScriptedDialogs dialogs;
    QStringList order;
    QVERIFY(writeFile(path("kits.bin"), "old"));
    loadedBin = path("kits.bin");
    save->hooks().reloadBin = [&](const QString&) { order << "re-read"; };
    const KitFileSave::Converter convert = save->hooks().convert;
    save->hooks().convert = [&](const QString& source, const QString& target) -> quint32 {
        if (source == path("kick.mp3"))
            BusyRun::later(window.get(), [&] { order << "held"; });
        return convert(source, target);
    };
    dialogs.fileAnswers << QStringList{path("kits.bin")};
    save->save(true);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("successfully saved."));
    QVERIFY(order.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(order, QStringList({"held", "re-read"}));
}

// Under a file-size limit (the kernel's "disk full" for this process) the
// BIN's write fails with its reason: the message, the old file kept, the
// program running. The program sets SIGXFSZ aside at its start, as the
// second row's child process does (the test itself leaves the signal be:
// without that, the child would be ended by it). ffmpeg gets the signal's
// default action back: one whose output passes the limit is ended by it,
// and the save says the file could not be written, with the same reason.
void TestKitSaveController::fullFileSystemShowsTheFailure_data()
{
    QTest::addColumn<bool>("child");
    QTest::addColumn<bool>("kitIni");
    QTest::addColumn<bool>("conversion");  // a sound's conversion passes the limit first
    QTest::newRow("this process") << false << false << false;
    QTest::newRow("a child process started as the program starts") << true << false << false;
    QTest::newRow("a kit INI, in a child process") << true << true << false;
    QTest::newRow("ffmpeg past the limit, in a child process") << true << false << true;
}

void TestKitSaveController::fullFileSystemShowsTheFailure()
{
#ifndef Q_OS_UNIX
    QSKIP("needs RLIMIT_FSIZE");
#else
    QFETCH(bool, child);
    QFETCH(bool, kitIni);
    QFETCH(bool, conversion);
    const bool inChild = qEnvironmentVariableIsSet("ZQE_TEST_FSIZE_CHILD");
    if (child && !inChild) {
        // The same row in a process of its own, which must pass and live.
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQE_TEST_FSIZE_CHILD"), QStringLiteral("1"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("fullFileSystemShowsTheFailure:") + QString::fromLatin1(QTest::currentDataTag())});
        QVERIFY(run.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("ended by signal %1\n%2")
                                                                          .arg(run.exitCode())
                                                                          .arg(said)));
        QVERIFY2(run.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("PASS   : TestKitSaveController::fullFileSystemShowsTheFailure(")),
                 qPrintable(said));
        return;
    }
    ScriptedDialogs dialogs;
    QString target = path("kits.bin");
    if (kitIni) {
        // Kit 1 alone, with a sound whose converted file fits under the
        // limit while the kit file that holds it does not.
        QVERIFY(QDir().mkpath(path("out")));
        target = path("out/New Kit.INI");
        chosen = QVector<int>(KitModel::KIT_MAX_COUNT, 1);
        chosen[0] = 0;
        QVERIFY(writeFile(rows[1].file, QByteArray(99000, 's')));
        dialogs.answers << QMessageBox::Yes;  // replace the old file
    }
    if (conversion)  // the fake ffmpeg writes 200 KB of kit 1's sound
        useFakeConverter({QStringLiteral("snare.flac"), QStringLiteral("FAKE_FFMPEG_BYTES=200000\n")});
    const QByteArray old(4000, 'o');
    QVERIFY(writeFile(target, old));
    const QStringList before = files(dir->path());
    dialogs.fileAnswers << QStringList{kitIni ? path("out") : target};

    // The kernel's "disk full" for this process: files end at 100 KB while
    // the BIN needs about 200 KB.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = SIG_DFL;
    if (child)
        QuitSignals::setFileSizeSignalAside();  // as the program's start does
    else
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    save->save(!kitIni);
    setrlimit(RLIMIT_FSIZE, &saved);
    if (!child)
        std::signal(SIGXFSZ, previousHandler);

    // A kit INI asks first whether to replace the old file (answered yes);
    // a failed conversion is followed by the save's own end.
    QVERIFY2(dialogs.messages.size() == (kitIni || conversion ? 2 : 1),
             qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
    const auto& failure = conversion ? dialogs.messages.first() : dialogs.messages.last();
    QCOMPARE(failure.title, QString("Error"));
    QVERIFY2(failure.text.contains("Failed to write"), qPrintable(failure.text));
    QVERIFY2(failure.text.contains(qt_error_string(EFBIG)), qPrintable(failure.text));
    if (conversion) {
        QCOMPARE(failure.text, QStringLiteral("Failed to write the file\r\nFile Location: ") + rows[1].file
                                   + QStringLiteral("\r\n") + qt_error_string(EFBIG));
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("Error in obtaining sound, the saving is failed."));
    }
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(files(dir->path()), before);
    QCOMPARE(enabledStates.last(), true);
#endif
}

void TestKitSaveController::failedKitIniSave_data()
{
    QTest::addColumn<QString>("sound");   // kit 1's first layer
    QTest::addColumn<QString>("folder");  // the answer of the folder dialog
    QTest::addColumn<QStringList>("shown");  // <dir> is the test's folder
    // New Kit.INI is another user's link in a folder of a third user's of
    // this mode (0: no such link).
    QTest::addColumn<int>("linkFolderMode");
    // The gathering's report, then the road's own message.
    QTest::newRow("sound unreadable") << "gone.bin:U00001" << "out"
                                      << QStringList({"Error|File error:<dir>/gone.bin", "Error|Obtain sound file error."})
                                      << 0;
    // No report of the gathering's own: the road's message alone.
    QTest::newRow("sound not listed") << "not listed.wav" << "out" << QStringList({"Error|Obtain sound file error."})
                                      << 0;
    // The file cannot be written: the writer's failure alone.
    QTest::newRow("folder gone") << "" << "gone"
                                 << QStringList({"Error|<dir>/gone/New Kit.INI open error.\r\nNo such file or directory"})
                                 << 0;
    // Refused with the link named, and never asked about first.
    QTest::newRow("another user's link in a shared sticky folder")
        << "" << "shared" << QStringList({"Error|<dir>/shared/New Kit.INI open error.\r\n<refusal>"}) << 01777;
    QTest::newRow("another user's link in a folder only its owner writes")
        << "" << "shared" << QStringList({"Error|<dir>/shared/New Kit.INI open error.\r\n<refusal>"}) << 0755;
}

void TestKitSaveController::failedKitIniSave()
{
    QFETCH(QString, sound);
    QFETCH(QString, folder);
    QFETCH(QStringList, shown);
    QFETCH(int, linkFolderMode);
    const bool sharedLink = linkFolderMode != 0;
    if (sharedLink) {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0)
            QSKIP("only root may give a link to another user");
        QVERIFY(writeFile(path("own.ini"), "the user's own file"));
        const QString refusal =
            plantSharedLink(path(folder), QStringLiteral("New Kit.INI"), path("own.ini"), mode_t(linkFolderMode));
        QVERIFY(!refusal.isEmpty());
        shown.replaceInStrings(QStringLiteral("<refusal>"), refusal);
#else
        QSKIP("symbolic links are a POSIX matter here");
#endif
    }
    ScriptedDialogs dialogs;
    chosen = QVector<int>(100, 1);
    chosen[0] = 0;
    if (!sound.isEmpty())
        doc->kitAttrList[0].kpadChunk[0].soundFile0 = path(sound);
    QDir().mkpath(path("out"));
    dialogs.fileAnswers << QStringList{path(folder)};
    save->save(false);

    shown.replaceInStrings(QStringLiteral("<dir>"), QDir::toNativeSeparators(dir->path()));
    QCOMPARE(dialogs.shown(), shown);
    QVERIFY(files(path("out")).isEmpty());
    QVERIFY(files(path("gather")).isEmpty());
    if (sharedLink)  // refused before anything began
        QVERIFY(!save->progressDialog() || !save->progressDialog()->isVisible());
    else
        QVERIFY(save->progressDialog() && !save->progressDialog()->isVisible());
    QCOMPARE(enabledStates, QVector<bool>({false, true}));
    if (sharedLink)
        QCOMPARE(fileBytes(path("own.ini")), QByteArray("the user's own file"));
}

void TestKitSaveController::globalIni()
{
    ScriptedDialogs dialogs;
    QStringList lineEdit;
    save->hooks().globalSaved = [&](const QString& p) { lineEdit << p; };
    const QString target = path("Global.ini");
    dialogs.fileAnswers << QStringList{target};
    save->saveGlobal();
    QCOMPARE(dialogs.fileRequests[0].caption, QString("Output"));
    QCOMPARE(dialogs.fileRequests[0].dir, dir->path() + QDir::separator() + "Global");
    QCOMPARE(dialogs.fileRequests[0].filter, QString("ini files(*.ini)"));
    QCOMPARE(fileBytes(target).size(), 843);
    QCOMPARE(lineEdit, QStringList({QString(), target}));
    QCOMPARE(save->globalPath(), target);
    QCOMPARE(dialogs.shown(),
             QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n" + target}));
    QVERIFY(enabledStates.isEmpty());  // the global INI leaves the save controls alone

    // Cancelled: nothing.
    dialogs.messages.clear();
    save->saveGlobal();
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TestKitSaveController)
#include "tst_kitsavecontroller.moc"

// ---- conversions of the program's own converter, with the fake ffmpeg -----------------------

namespace {

const QString slow = QStringLiteral("FAKE_FFMPEG_SLEEP_MS=300\n");
// In a list of fakes, after a FLAC's name: the file is made a FLAC of 15
// seconds by its stream information, whose frames are damaged.
const QString damagedFlac = QStringLiteral("<damaged FLAC>");

QString fails(const char* fault)
{
    return QStringLiteral("FAKE_FFMPEG_EXIT=1\nFAKE_FFMPEG_STDERR=%1\\n\n").arg(QLatin1String(fault));
}

// What one save leaves: its messages, the file, the gathered sounds and
// what is left in the target's folder and in the temporary folder.
struct SaveOutcome {
    QStringList shown;
    QByteArray file;
    QMap<QString, QByteArray> gathered;
    QStringList targetFolder;
    QStringList temporary;
};

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Six rows and five metronome sounds, all converted by the fake ffmpeg
// (each writes a number of bytes of its own); `fakes` gives, file name
// then lines, what a sound's fake does besides.
void TestKitSaveController::useFakeConverter(const QStringList& fakes)
{
    rows = {{QStringLiteral("Kick"), path("kick.mp3")}, {QStringLiteral("Snare"), path("snare.flac")}};
    for (int i = 2; i < 6; ++i) {
        const QString name = QStringLiteral("s%1.mp3").arg(i);
        QVERIFY(writeFile(path(name), "audio"));
        rows.append({QStringLiteral("S%1").arg(i), path(name)});
    }
    QStringList names;
    for (const SOUND_LIST_INFO& r : qAsConst(rows))
        names << QFileInfo(r.file).fileName();
    for (const SOUND_LIST_INFO& c : qAsConst(doc->clickList))
        names << QFileInfo(c.file).fileName();
    for (int k = 0; k < names.size(); ++k) {
        QString lines;
        for (int f = 0; f + 1 < fakes.size(); f += 2) {
            if (fakes.at(f) != names.at(k))
                continue;
            if (fakes.at(f + 1) == damagedFlac)
                QVERIFY(writeFile(path(names.at(k)), Fixtures::flacFile(44100, 15 * 44100, 300)));
            else
                lines += fakes.at(f + 1);
        }
        lines += QStringLiteral("FAKE_FFMPEG_BYTES=%1\n").arg(400 + 4 * k);
        QVERIFY(writeFile(path(names.at(k) + ".fake"), lines.toUtf8()));
    }
    save->hooks().convert = nullptr;
    ConversionReport::Setup setup;
    setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
    setup.searchPath = false;
    save->setConverterSetup(setup);
}

// Without a temporary folder to convert in (TMPDIR names a missing folder,
// or a file), a save whose sounds need converting refuses before the first
// conversion, in one message with the reason the window gives at its start;
// nothing is written.
void TestKitSaveController::refusedWithoutTemporaryFolder_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<bool>("kitInis");
    QTest::newRow("missing, BIN, several at once") << true << true << false;
    QTest::newRow("missing, BIN, one at a time") << true << false << false;
    QTest::newRow("a file, BIN, several at once") << false << true << false;
    QTest::newRow("missing, kit INIs") << true << true << true;
}

void TestKitSaveController::refusedWithoutTemporaryFolder()
{
    QFETCH(bool, missing);
    QFETCH(bool, parallel);
    QFETCH(bool, kitInis);
    useFakeConverter({});
    save->setParallelConversions(parallel);
    const QString named = path("gone");
    if (!missing)
        QVERIFY(writeFile(named, "a file"));
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(named));
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    });
    QVERIFY(QDir().mkpath(path("out")));
    const QStringList before = files(path("out"));
    ScriptedDialogs dialogs;
    if (kitInis) {
        chosen = QVector<int>(100, 1);
        chosen[0] = chosen[4] = 0;
        dialogs.fileAnswers << QStringList{path("out")};
        save->save(false);
    } else {
        dialogs.fileAnswers << QStringList{QDir(path("out")).filePath("KIT_ALL.bin")};
        confirm = false;
        save->save(true);
    }
    QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|Failed to create temporary directory!\n")
                                          + qt_error_string(missing ? ENOENT : ENOTDIR)
                                          + QStringLiteral("\nTemporary folder (TMPDIR): ") + named});
    QCOMPARE(files(path("out")), before);
    QVERIFY(files(path("gather")).isEmpty());
    QCOMPARE(enabledStates.last(), true);
}

// The conversions of a save run several at once and end in any order, yet
// the save shows the same messages, writes the same bytes and leaves the
// same files as when they run one at a time: the first failure in the
// list decides, and nothing is left of the conversions after it.
void TestKitSaveController::conversionsAtOnceAsOneAtATime_data()
{
    QTest::addColumn<QStringList>("fakes");
    QTest::addColumn<int>("address");       // row that names a kit file not open, -1 none
    QTest::addColumn<QString>("firstShown");  // how the first message begins ("@": the test's folder)

    const QString saved = QStringLiteral("successfully saved.|");
    const QString wrong = QStringLiteral("Error|Wrong data in file\uFF1A\r\nFile Location: ");
    QTest::newRow("all converted, the first slowest") << QStringList{"kick.mp3", slow} << -1 << saved;
    QTest::newRow("every other one slow")
        << QStringList{"kick.mp3", slow, "s2.mp3", slow, "s4.mp3", slow, "c2.wav", slow} << -1 << saved;
    QTest::newRow("a failure after a slow success")
        << QStringList{"kick.mp3", slow, "s3.mp3", fails("Invalid data found when processing input")} << -1
        << wrong + "@s3.mp3";
    QTest::newRow("the first failure in the list, though a later one ends first")
        << QStringList{"snare.flac", slow + fails("Invalid argument"), "s4.mp3", fails("Option not found")} << -1
        << wrong + "@snare.flac" + "\r\nInvalid argument.";
    QTest::newRow("a metronome sound fails while the rows convert")
        << QStringList{"c3.wav", slow + fails("Option not found"), "kick.mp3", fails("Invalid argument")} << -1
        << wrong + "@c3.wav" + "\r\nOption not found.";
    QTest::newRow("a crash") << QStringList{"s3.mp3", QStringLiteral("FAKE_FFMPEG_CRASH=1\n"), "s5.mp3", slow}
                             << -1 << QStringLiteral("Error|Wrong data in file\uFF1A\r\n");
    QTest::newRow("a kit file not open before a slow failure")
        << QStringList{"s4.mp3", slow + fails("Invalid argument")} << 2
        << QStringLiteral("Error|There is an error with the sound file path for Kit. 0");
    QTest::newRow("a slow failure before a kit file not open")
        << QStringList{"snare.flac", slow + fails("Invalid argument")} << 4 << wrong + "@snare.flac";
    QTest::newRow("a failure stops a hung sound after it")
        << QStringList{"kick.mp3", fails("Invalid argument"), "s5.mp3", QStringLiteral("FAKE_FFMPEG_SLEEP_MS=60000\n")}
        << -1 << wrong + "@kick.mp3";
    // snare.flac holds 15 seconds by its stream information over damaged
    // frames; ffmpeg exits 0 having written nothing: no silent sound saved.
    QTest::newRow("no sound out of a FLAC that holds some")
        << QStringList{"kick.mp3", slow, "snare.flac", QStringLiteral("FAKE_FFMPEG_BYTES=0\n"), "snare.flac",
                       damagedFlac}
        << -1
        << wrong + "@snare.flac\r\nNo sound came out of the file: ffmpeg ended without writing any samples, though "
                   "the file holds sound.";
}

void TestKitSaveController::conversionsAtOnceAsOneAtATime()
{
    QFETCH(QStringList, fakes);
    QFETCH(int, address);
    QFETCH(QString, firstShown);
    firstShown.replace(QLatin1Char('@'), dir->path() + QLatin1Char('/'));
    useFakeConverter(fakes);
    if (address >= 0)
        rows[address].file = path("gone.bin:U00001");

    ScriptedDialogs dialogs;
    const QString tmp = path("tmp");
    const QString out = path("out");
    const QString target = QDir(out).filePath("kits.bin");
    QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(out));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const KitDocumentData before = *doc;

    auto runSave = [&](bool parallel) {
        static_cast<KitDocumentData&>(*doc) = before;
        QDir(path("gather")).removeRecursively();
        QDir().mkpath(path("gather"));
        QFile::remove(target);
        dialogs.messages.clear();
        dialogs.fileAnswers << QStringList{target};
        save->setParallelConversions(parallel);
        save->save(true);
        SaveOutcome o;
        o.shown = dialogs.shown();
        o.file = fileBytes(target);
        for (const QString& f : files(path("gather")))
            o.gathered.insert(f, fileBytes(QDir(path("gather")).filePath(f)));
        o.targetFolder = everything(out);
        o.temporary = everything(tmp);
        // This run's lock file stays there for the run's life.
        o.temporary.removeAll(PrivateTemp::lockName(PrivateTemp::runId()));
        return o;
    };
    const SaveOutcome one = runSave(false);
    const SaveOutcome many = runSave(true);
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    QVERIFY2(!many.shown.isEmpty() && many.shown.first().startsWith(firstShown),
             qPrintable(many.shown.join(QLatin1String(" / "))));
    QCOMPARE(many.shown, one.shown);
    QCOMPARE(many.file, one.file);
    QCOMPARE(many.gathered, one.gathered);
    QCOMPARE(many.targetFolder, one.targetFolder);
    const bool saved = firstShown.startsWith(QLatin1String("successfully"));
    QCOMPARE(many.targetFolder, saved ? QStringList{"kits.bin"} : QStringList());
    QVERIFY(saved ? many.file.mid(8, 4) == "INDE" : many.file.isEmpty());
    // The converter's temporary files and the converted sounds are gone,
    // after success and failure.
    QVERIFY(many.gathered.isEmpty());
    QVERIFY(one.gathered.isEmpty());
    QCOMPARE(many.temporary, QStringList());
    QCOMPARE(one.temporary, QStringList());
    QCOMPARE(enabledStates.last(), true);
}

// While the sounds of a save are converted, the GUI thread handles its
// events: a timer fires while a conversion runs (the fake marks a file for
// as long as it runs). The kit INI road converts the same way.
void TestKitSaveController::windowHandlesEventsWhileConverting_data()
{
    QTest::addColumn<bool>("bin");
    QTest::newRow("BIN") << true;
    QTest::newRow("kit INI") << false;
}

void TestKitSaveController::windowHandlesEventsWhileConverting()
{
    QFETCH(bool, bin);
    const QString mark = path("running");
    useFakeConverter({"snare.flac", slow + QStringLiteral("FAKE_FFMPEG_MARK=") + mark + "\n"});
    ScriptedDialogs dialogs;
    bool sawRunning = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (QFileInfo::exists(mark))
            sawRunning = true;
    });
    timer.start();
    if (bin) {
        dialogs.fileAnswers << QStringList{path("kits.bin")};
        save->save(true);
    } else {
        chosen = QVector<int>(100, 1);
        chosen[0] = 0;  // kit 1 uses the snare
        QDir().mkpath(path("out"));
        dialogs.fileAnswers << QStringList{path("out")};
        save->save(false);
    }
    timer.stop();
    QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
    QVERIFY(!QFileInfo::exists(mark));
    QVERIFY2(sawRunning, qPrintable(QString::number(ticks)));
}

// The window's gathering folder is one of the program's own in the
// temporary folder. A cleaner of temporary folders may remove it (with the
// run's lock file) while the window is open; another user may put a link to
// a folder of the user's in its place. The next save makes it again (under
// a new name where something else lies there) and writes the BIN; nothing
// is written or removed through the link. Where it cannot be made again
// (the temporary folder itself is gone) the message names that folder.
void TestKitSaveController::privateGatherFolder_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("kitInis");
    QTest::newRow("removed with the lock file") << QStringLiteral("removed") << false;
    QTest::newRow("a link in its place") << QStringLiteral("link") << false;
    QTest::newRow("the temporary folder gone") << QStringLiteral("gone") << false;
    QTest::newRow("removed, kit INIs") << QStringLiteral("removed") << true;
    QTest::newRow("a link in its place, kit INIs") << QStringLiteral("link") << true;
}

void TestKitSaveController::privateGatherFolder()
{
    QFETCH(QString, fault);
    QFETCH(bool, kitInis);
    useFakeConverter({});
    const QString tmp = path("tmp");
    QVERIFY(QDir().mkpath(tmp));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const auto restore = qScopeGuard([&] {
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    });
    PrivateFolder gather;  // as the window's: the save gathers into the folder itself
    QVERIFY(gather.make());
    save->setPrivateGatherFolder(&gather);
    const QString made = gather.path();
    const QString lock = QDir(tmp).filePath(PrivateTemp::lockName(PrivateTemp::runId()));
    QVERIFY(QFileInfo::exists(lock));

    // A folder of the user's holding files under the gathered sounds' names.
    const QString mine = path("mine");
    QVERIFY(QDir().mkpath(mine));
    QStringList names;
    for (int n : {0, 1, 2, 3, 4, 5, 10000, 10001, 10002, 10003, 10004}) {
        names << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        QVERIFY(writeFile(QDir(mine).filePath(names.last()), "the user's"));
    }

    QVERIFY(QDir(made).removeRecursively());
    if (fault == QLatin1String("removed"))
        QVERIFY(QFile::remove(lock));
    else if (fault == QLatin1String("link"))
        QVERIFY(QFile::link(mine, made));
    else
        QVERIFY(QDir(tmp).removeRecursively());

    ScriptedDialogs dialogs;
    QString target = path("kits.bin");
    if (kitInis) {
        target = path("out");
        QVERIFY(QDir().mkpath(target));
        chosen = QVector<int>(100, 1);
        chosen[0] = chosen[4] = 0;
    } else {
        confirm = false;
    }
    dialogs.fileAnswers << QStringList{target};
    save->save(!kitInis);

    QCOMPARE(files(mine), names);
    for (const QString& name : qAsConst(names))
        QCOMPARE(fileBytes(QDir(mine).filePath(name)), QByteArray("the user's"));
    if (fault == QLatin1String("gone")) {
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|Failed to create temporary directory!\n")
                                              + qt_error_string(ENOENT)
                                              + QStringLiteral("\nTemporary folder (TMPDIR): ") + tmp});
        QVERIFY(!QFileInfo::exists(target));
    } else {
        QCOMPARE(dialogs.shown(),
                 QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n" + target}));
        if (kitInis)
            QCOMPARE(files(target).size(), 2);
        else
            QCOMPARE(fileBytes(target).mid(8, 4), QByteArray("INDE"));
        QVERIFY(gather.intact());
        QVERIFY(files(gather.path()).isEmpty());  // the conversions went with the save
        if (fault == QLatin1String("removed")) {
            QCOMPARE(gather.path(), made);
            QVERIFY(QFileInfo::exists(lock));  // the run's lock made again
        } else {
            QVERIFY(gather.path() != made);
            QVERIFY(QFileInfo(made).isSymLink());  // left alone
        }
    }
    QCOMPARE(enabledStates.last(), true);
}

// A BIN that will surely pass 4 GiB (the sizes the sounds' headers give),
// and a target folder that cannot take the file (a read-only file system),
// are refused before anything is converted: ffmpeg is never started. Sounds
// of no such header, that only the temporary space's estimate (128 kbit/s)
// puts past 4 GiB, are not refused before they are converted.
void TestKitSaveController::refusedBeforeConverting_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sounds past 4 GiB") << 0;
    QTest::newRow("a read-only target folder") << 1;
    QTest::newRow("compressed sounds past 4 GiB only by the estimate") << 2;
    QTest::newRow("lossless sounds past 4 GiB only by their file size") << 3;
    QTest::newRow("an AIFF claiming more frames than it holds") << 4;
    QTest::newRow("kit INIs into a read-only target folder") << 5;
    QTest::newRow("another user's link in a shared sticky folder") << 6;
    // Its stream information claims ten hours (6.9 GB in the stored format)
    // over 200 KB of frames: no sure size, converted (and saved here).
    QTest::newRow("a FLAC claiming hours") << 7;
}

void TestKitSaveController::refusedBeforeConverting()
{
    QFETCH(int, kind);
    const bool large = kind == 0;
    // Sounds that pass 4 GiB by no sure measure: the save converts them.
    const bool converts = kind == 2 || kind == 3 || kind == 4 || kind == 7;
    useFakeConverter({});
    if (kind == 2 || kind == 3) {
        // Two sparse files without a header that tells their length: of
        // 200 MB, 2.4 GB each at the estimate's 128 kbit/s; of 2.5 GB (a
        // lossless sound at a high rate may take more than its samples).
        for (int i = 2; i < 4; ++i) {
            QFile sound(path(QStringLiteral("long%1.%2").arg(i).arg(kind == 2 ? "mp3" : "ape")));
            const QByteArray head = kind == 2 ? QByteArray("ID3") : QByteArray("MAC ");
            QVERIFY(sound.open(QIODevice::WriteOnly) && sound.write(head) == head.size()
                    && sound.resize(kind == 2 ? 200000000LL : 2500000000LL));
            QVERIFY(QFile::copy(rows[i].file + QStringLiteral(".fake"), sound.fileName() + QStringLiteral(".fake")));
            rows[i].file = sound.fileName();
        }
    } else if (kind == 7) {
        const QString hours = path("hours.flac");
        QVERIFY(writeFile(hours, Fixtures::flacFile(44100, quint64(10) * 3600 * 44100, 200000)));
        QVERIFY(QFile::copy(rows[2].file + QStringLiteral(".fake"), hours + QStringLiteral(".fake")));
        rows[2].file = hours;
    } else if (kind == 4) {
        // An AIFF of 100 frames whose common chunk claims 0xFFFFFFFF
        // (about 16 GiB in the stored format).
        QByteArray aiff = QByteArray("FORM") + be(4 + 26 + 16 + 400, 4) + "AIFF" + "COMM" + be(18, 4) + be(2, 2)
                          + be(0xFFFFFFFFu, 4) + be(16, 2) + QByteArray::fromHex("400EBB80000000000000") + "SSND"
                          + be(8 + 400, 4) + be(0, 4) + be(0, 4) + QByteArray(400, '\x21');
        const QString claiming = path("claiming.aiff");
        QVERIFY(writeFile(claiming, aiff));
        QVERIFY(QFile::copy(rows[2].file + QStringLiteral(".fake"), claiming + QStringLiteral(".fake")));
        rows[2].file = claiming;
    }
    // Each start of the fake leaves its arguments in a file of its sound's.
    const QString starts = path("starts");
    QVERIFY(QDir().mkpath(starts));
    QStringList inputs;
    for (const SOUND_LIST_INFO& r : qAsConst(rows))
        inputs << r.file;
    for (const SOUND_LIST_INFO& c : qAsConst(doc->clickList))
        inputs << c.file;
    for (const QString& in : qAsConst(inputs)) {
        QFile fake(in + QStringLiteral(".fake"));
        QVERIFY(fake.open(QIODevice::Append));
        QVERIFY(fake.write(QStringLiteral("FAKE_FFMPEG_ARGS=%1\n")
                               .arg(QDir(starts).filePath(QFileInfo(in).fileName()))
                               .toUtf8())
                > 0);
    }

    ScriptedDialogs dialogs;
    QString target = path("kits.bin");
    QString expected;
    FullVolume volume(256 * 1024);
    if (large) {
        // Two WAV files of 2.5 GB each by their headers (sparse: no data
        // written): PCM, 48 kHz, 16 bits, stereo.
        for (int i = 2; i < 4; ++i) {
            QByteArray head("RIFF\xff\xff\xff\xffWAVEfmt ", 16);
            const char fmt[] = {16, 0, 0, 0, 1, 0, 2, 0, char(0x80), char(0xBB), 0, 0, 0, char(0xEE), 2, 0, 4, 0, 16, 0};
            head.append(fmt, sizeof fmt);
            head.append("data\xff\xff\xff\xff", 8);
            QCOMPARE(head.size(), 44);
            QFile wav(path(QStringLiteral("long%1.wav").arg(i)));
            QVERIFY(wav.open(QIODevice::WriteOnly) && wav.write(head) == head.size() && wav.resize(2500000000LL));
            rows[i].file = wav.fileName();
        }
        expected = QStringLiteral("Error|The file size exceeds 4GB, save failed.");
    } else if (kind == 1 || kind == 5) {
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        QVERIFY(volume.remount(true));
        target = volume.filePath(QStringLiteral("kits.bin"));
        expected = target + QStringLiteral(":Fail to open file!\r\n") + qt_error_string(EROFS);
    } else if (kind == 6) {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0)
            QSKIP("only root may give a link to another user");
        QVERIFY(writeFile(path("own.bin"), "the user's own file"));
        target = path("shared/kits.bin");
        const QString refusal = plantSharedLink(path("shared"), QStringLiteral("kits.bin"), path("own.bin"));
        QVERIFY(!refusal.isEmpty());
        expected = QDir::toNativeSeparators(target) + QStringLiteral(":Fail to open file!\r\n") + refusal;
#else
        QSKIP("symbolic links are a POSIX matter here");
#endif
    }
    if (kind == 5) {
        // Kit 1, which uses the snare, into the volume's folder.
        chosen = QVector<int>(100, 1);
        chosen[0] = 0;
        dialogs.fileAnswers << QStringList{volume.filePath(QString())};
        save->save(false);
        target = volume.filePath(QStringLiteral("New Kit.INI"));  // kit 1 by its name
        expected = QStringLiteral(" open error.\r\n") + qt_error_string(EROFS);
    } else {
        dialogs.fileAnswers << QStringList{target};
        confirm = false;
        save->save(true);
    }

    const QStringList shown = dialogs.shown();
    if (converts) {
        QVERIFY2(!shown.join(QLatin1Char('\n')).contains(QStringLiteral("exceeds 4GB")),
                 qPrintable(shown.join(QLatin1String(" / "))));
        QVERIFY(!files(starts).isEmpty());
        if (kind == 7) {
            QVERIFY2(shown.size() == 1 && shown.first().startsWith(QStringLiteral("successfully saved.|")),
                     qPrintable(shown.join(QLatin1String(" / "))));
            QCOMPARE(fileBytes(target).mid(8, 4), QByteArray("INDE"));
        }
        return;
    }
    QVERIFY2(!shown.isEmpty() && shown.first().contains(expected), qPrintable(shown.join(QLatin1String(" / "))));
    QCOMPARE(files(starts), QStringList());
    if (kind == 6) {
        QCOMPARE(fileBytes(path("own.bin")), QByteArray("the user's own file"));
        QVERIFY(QFileInfo(target).isSymLink());
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    if (kind == 5) {
        QVERIFY2(shown.first().startsWith(QStringLiteral("Error|") + volume.filePath(QString())),
                 qPrintable(shown.first()));
        QCOMPARE(files(volume.filePath(QString())), QStringList());
    }
    QVERIFY(files(path("gather")).isEmpty());
    QCOMPARE(enabledStates.last(), true);
}

// ffmpeg did its part but the converted sound could not be written into the
// gathering folder (gone): the message says why, never "Wrong data in
// file：" alone.
void TestKitSaveController::writeErrorReachesTheMessage_data()
{
    QTest::addColumn<bool>("parallel");
    QTest::newRow("several at once") << true;
    QTest::newRow("one at a time") << false;
}

void TestKitSaveController::writeErrorReachesTheMessage()
{
    QFETCH(bool, parallel);
    useFakeConverter({});
    save->setParallelConversions(parallel);
    save->setGatherFolder(path("gone"));
    ScriptedDialogs dialogs;
    const QString target = path("kits.bin");
    dialogs.fileAnswers << QStringList{target};
    confirm = false;
    save->save(true);
    const QStringList shown = dialogs.shown();
    QVERIFY2(!shown.isEmpty()
                 && shown.first().startsWith(QStringLiteral("Error|Wrong data in file\uFF1A\r\nFile Location: ")
                                             + path("c1.wav") + QStringLiteral("\r\n"))
                 && shown.first().contains(qt_error_string(ENOENT)),
             qPrintable(shown.join(QLatin1String(" / "))));
    QVERIFY(!QFileInfo::exists(target));
}
