// The save road on bare widgets: SAVE with the kit selection answered by a
// hook, "Export sound library", the global INI, and every message, title
// and button through the scripted dialog service.

#include "kitfiles/kitsavecontroller.h"
#include "model/kitdefaults.h"
#include "model/kitfileregistry.h"
#include "model/saverules.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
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

QStringList files(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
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
    void metronomeGuard();
    void playingPreviewStopsTheSave();
    void missingTargetAndGatherFailure();
    void kitInisOfTwoKitsWithOneName();
    void kitIniOverwriteQuestion();
    void fullFileSystemShowsTheFailure();
    void globalIni();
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

void TestKitSaveController::reloadOnlyTheLoadedBin_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("reload");
    QTest::newRow("replaces the loaded BIN") << true << "kits.bin" << true;
    QTest::newRow("new file with the loaded name") << false << "kits.bin" << false;
    QTest::newRow("another BIN is loaded") << true << "other.bin" << false;
    QTest::newRow("letter case differs") << true << "KITS.bin" << false;
}

void TestKitSaveController::reloadOnlyTheLoadedBin()
{
    QFETCH(bool, exists);
    QFETCH(QString, loaded);
    QFETCH(bool, reload);
    ScriptedDialogs dialogs;
    const QString target = path("kits.bin");
    if (exists)
        QVERIFY(writeFile(target, "old"));
    loadedBin = path(loaded);
    // The re-load runs before the success message.
    save->hooks().reloadBin = [&](const QString& p) {
        reloaded << p;
        QVERIFY(dialogs.messages.isEmpty());
    };
    dialogs.fileAnswers << QStringList{target};
    save->save(true);
    QCOMPARE(reloaded, reload ? QStringList{target} : QStringList());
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
    QCOMPARE(reloaded, loadedInis);
}

void TestKitSaveController::fullFileSystemShowsTheFailure()
{
#ifndef Q_OS_UNIX
    QSKIP("needs RLIMIT_FSIZE");
#else
    ScriptedDialogs dialogs;
    const QString target = path("kits.bin");
    const QByteArray old(4000, 'o');
    QVERIFY(writeFile(target, old));
    const QStringList before = files(dir->path());
    dialogs.fileAnswers << QStringList{target};

    // The kernel's "disk full" for this process: files end at 100 KB while
    // the BIN needs about 200 KB.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    save->save(true);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("Error"));
    QVERIFY2(dialogs.messages[0].text.contains("Failed to write"), qPrintable(dialogs.messages[0].text));
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(files(dir->path()), before);
    QCOMPARE(enabledStates.last(), true);
#endif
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
