// The window's kit-file methods: the builder methods forward to the pure
// builds and give the same bytes and the same document as the builds with
// their changes applied; the global builder gives the metronome sound spin
// box its range; the in-place write of a module kit file.
#include "apptests.h"

#include "app/mainwindow1.h"
#include "kitfiles/kitsavecontroller.h"
#include "kitfiles/selectkitno.h"
#include "model/filekindscope.h"
#include "model/unsavededits.h"
#include "model/kitfilewriter.h"
#include "tests/model/documentfixture.h"
#include "tests/model/fixtures.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using Fixtures::fileBytes;
using Fixtures::getU16;
using Fixtures::getU32;
using Fixtures::getU8;
using Fixtures::writeFile;
using KitModel::moduleKitRecord;
using KitModel::soundKit;

namespace {

constexpr int PEDAL = 54;

int pad(int input)
{
    return 54 + 128 + 95 * input;
}

QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestKitFilesWindow : public QObject
{
    Q_OBJECT

    MainWindow1* w = nullptr;
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    void showPage(const Fixtures::RichPage& page);

private slots:
    void initTestCase();
    void cleanupTestCase();

    void richBin();
    void richKitIni();
    void richGlobalIni();
    void globalBuilderSetsTheSpinBoxRange();

    void saveSlotsReachTheSave();

    void moduleKitWrittenInPlace();
    void moduleKitRefused_data();
    void moduleKitRefused();
    void importThroughTheButton();
    void reloadAfterReplacingTheLoadedBin_data();
    void reloadAfterReplacingTheLoadedBin();
    void binSavedUnderATypedName_data();
    void binSavedUnderATypedName();
};

void TestKitFilesWindow::initTestCase()
{
    QVERIFY(dir.isValid());
    w = new MainWindow1;
}

void TestKitFilesWindow::cleanupTestCase()
{
    delete w;
    w = nullptr;
}

// SAVE, "Export sound library", the global INI and BACKUP on the window:
// the kit selection dialog answers, the messages and the controls.
void TestKitFilesWindow::saveSlotsReachTheSave()
{
    ScriptedDialogs dialogs;
    Ui_MainWindow1* ui = w->ui;
    QVERIFY(w->skn);

    // SAVE: the kit selection dialog, closed without Ok, answers false.
    QTimer::singleShot(0, w->skn, [this] { w->skn->reject(); });
    QVERIFY(QMetaObject::invokeMethod(w, "on_btnSave_clicked"));
    QCOMPARE(dialogs.shown(), QStringList({"Tip|Failed to generate file."}));
    QCOMPARE(w->skn->listModel()->item(0, 0)->rowCount(), 100);
    QVERIFY(ui->topWidget->isEnabled());
    QVERIFY(!w->isSaveClose);

    // "Export sound library": no selection dialog; without its five
    // metronome sounds the BIN is refused.
    w->clickList.clear();
    dialogs.messages.clear();
    dialogs.fileAnswers << QStringList{path("all.bin")};
    QVERIFY(QMetaObject::invokeMethod(w, "on_actionExport_All_triggered"));
    QCOMPARE(dialogs.shown(),
             QStringList({"Error|Please switch to the global configuration interface and import 5 metronome sounds."}));
    QVERIFY(!w->projectFlag);
    QVERIFY(ui->topWidget->isEnabled());
    QVERIFY(ui->actionExport_All->isEnabled());
    QVERIFY(!QFile::exists(path("all.bin")));

    // BACKUP.
    ui->rbtBack->setChecked(true);
    QVERIFY(QMetaObject::invokeMethod(w, "on_rbtBack_clicked"));
    QVERIFY(w->backFlag);
    ui->rbtBack->setChecked(false);
    QVERIFY(QMetaObject::invokeMethod(w, "on_rbtBack_clicked"));
    QVERIFY(!w->backFlag);

    // The global INI.
    dialogs.messages.clear();
    dialogs.fileAnswers << QStringList{path("Global.ini")};
    QVERIFY(QMetaObject::invokeMethod(w, "on_btnGlobal_clicked"));
    QCOMPARE(fileBytes(path("Global.ini")).size(), 843);
    QCOMPARE(ui->globalLineEdit->text(), path("Global.ini"));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("successfully saved."));
}

// The page values as the window shows them.
void TestKitFilesWindow::showPage(const Fixtures::RichPage& page)
{
    Ui_MainWindow1* ui = w->ui;
    const KitModel::GlobalPageTexts& g = page.global;
    ui->version->setText(page.versionText);
    ui->clickInterval->setText(g.clickInterval);
    ui->clickPan->setText(g.clickPan);
    ui->clickVolume->setText(g.clickVolume);
    ui->clickOutput->setText(g.clickOutput);
    ui->audioVolume->setText(g.audioVolume);
    ui->btAudioVolume->setText(g.btAudioVolume);
    ui->systanGain->setText(g.systanGain);
    ui->audioOutput->setText(g.audioOutput);
    ui->globalCH->setText(g.globalCH);
    ui->midiExtCtrl->setText(g.midiExtCtrl);
    ui->midiSync->setText(g.midiSync);
    ui->softThru->setText(g.softThru);
    ui->pcSwLabel->setText(g.pcSw);
    ui->ccSwLabel->setText(g.ccSw);
    ui->fxCtrl1CCLabel->setText(g.fxCtrl1CC);
    ui->fxCtrl2CCLabel->setText(g.fxCtrl2CC);
    ui->lcdContrast->setText(g.lcdContrast);
    ui->tempoIndicateLabel->setText(g.tempoIndicate);
    ui->ledTypeComboBox->setCurrentIndex(ui->ledTypeComboBox->findText(g.ledType));
    ui->ledLogoComboBox->setCurrentIndex(g.ledLogoIndex);
    ui->clickSoundNoSpinBox->setRange(1, 99);
    ui->clickSoundNoSpinBox->setValue(page.clickSoundNumber);
    w->backFlag = page.backup;
}

// The save sequence of a BIN on the window: the same bytes and the same
// document as the pure build with its changes applied (tests/model).
void TestKitFilesWindow::richBin()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    w->doc->assign(data);
    showPage(page);

    const FileKindScope kind(FileKind::Bin);
    w->cf.initFileChunk();
    w->waveKitOrder();
    w->setGlobalFileChunk();
    const KitModel::KitChunkReport report = w->setAllFileChunk();
    QVERIFY(report.tableBuilt);
    QCOMPARE(report.unresolved.size(), 63);
    QByteArray bin;
    QBuffer out(&bin);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeBin(w->cf, &out), KitFileWriter::Status::Ok);
    QCOMPARE(bin.size(), 202777);
    QCOMPARE(digest(bin), QStringLiteral("7e1b9e24ca5d372279910b0d8f50a81abc8cefc75c8fbecea9392a9d1a3a1c7b"));
    QCOMPARE(Fixtures::saveStateDigest(*w->doc, dir.path()),
             QByteArray("950a1715669db49622c99f8778144a6c57cc26af8d3a4e528506b92889517c87"));
    QCOMPARE(int(w->version), 0x0205);
    QVERIFY(!w->kitOrderList.isEmpty());
}

void TestKitFilesWindow::richKitIni()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    Fixtures::gatherKitIniSounds(data, 5);
    w->doc->assign(data);

    const FileKindScope kind(FileKind::KitIni);
    w->cf.initFileChunk();
    const KitModel::KitChunkReport report = w->setKitIniFileChunk(5);
    QVERIFY(report.tableBuilt);
    QCOMPARE(report.unresolved.size(), 1);
    QByteArray ini;
    QBuffer out(&ini);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeKitIni(w->cf, 5, &out), KitFileWriter::Status::Ok);
    QCOMPARE(ini.size(), 4055);
    QCOMPARE(digest(ini), QStringLiteral("5d6e260ef828ed8791c8d71a0fbb00ef00e68c32394ebe0c369e24585c95a66b"));
    QCOMPARE(Fixtures::saveStateDigest(*w->doc, dir.path()),
             QByteArray("5e88f633b090fa6e6286abb7c17a30e3b566b65a03faf618b30808cfce83ada4"));
}

void TestKitFilesWindow::richGlobalIni()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    w->doc->assign(data);
    showPage(Fixtures::richGlobalIniPage());

    const FileKindScope kind(FileKind::GlobalIni);
    w->cf.initFileChunk();
    w->setGlobalFileChunk();
    QByteArray g;
    QBuffer out(&g);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeGlobalIni(w->cf, &out), KitFileWriter::Status::Ok);
    QCOMPARE(g.size(), 843);
    QCOMPARE(digest(g), QStringLiteral("bdfea51454fc65af0fa4afe03c991fafae312a9644b65019d3ca7167897bd40b"));
    QCOMPARE(Fixtures::saveStateDigest(*w->doc, dir.path()),
             QByteArray("e89d1ae455a7f4d2954e6faf0f8d6b3c86d120cff3c4638790d72ffcc44a3829"));
}

void TestKitFilesWindow::globalBuilderSetsTheSpinBoxRange()
{
    KitDocumentData data;
    Fixtures::RichPage page;
    QVERIFY(Fixtures::richDocument(dir.path(), data, page));
    w->doc->assign(data);
    showPage(page);
    w->ui->clickSoundNoSpinBox->setValue(40);
    QSignalSpy global(w->doc, &KitDocument::globalChanged);

    const FileKindScope kind(FileKind::GlobalIni);
    w->cf.initFileChunk();
    w->setGlobalFileChunk();
    QCOMPARE(w->ui->clickSoundNoSpinBox->minimum(), 1);
    QCOMPARE(w->ui->clickSoundNoSpinBox->maximum(), 5);
    QCOMPARE(w->ui->clickSoundNoSpinBox->value(), 5);
    QCOMPARE(int(w->cf.new_globalChunk.click.click_no), 4);
    QCOMPARE(int(w->clckChunk.clickSoundNo), 4);
    QCOMPARE(int(w->midiChunk.global_ch), 9);  // "10" on the page
    QCOMPARE(global.count(), 1);
}

// ---------------------------------------------------------------------------
// Module kit file
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Module kit file
// ---------------------------------------------------------------------------

void TestKitFilesWindow::moduleKitWrittenInPlace()
{
    w->kitAttrList.fill(soundKit(), KitModel::KIT_MAX_COUNT);
    const QByteArray big(70000, 'b');
    QVERIFY(writeFile(path("big.wav"), big));
    soundKit& kit = w->kitAttrList[6];
    kit.kit_name = "A Long Kit Name";
    kit.kit_no = 2;
    kit.effect1_no = 4;
    kit.kpadChunk[0].soundFile0 = path("big.wav");
    kit.kpadChunk[0].aWaveNo = 12;
    kit.kpadChunk[18].soundFile1 = path("big.wav");
    kit.kpadChunk[18].bWaveNo = 3;
    kit.pedalChunk.hh_wave2_no = 0xFFFF;

    // A module kit file with bytes after the record.
    QByteArray original = Fixtures::sampleData(7, 2100);
    const QString file = path("k007.ini");
    QVERIFY(writeFile(file, original));
    QVERIFY(w->memoryMapExample(file, 7));
    const QByteArray now = fileBytes(file);
    QCOMPARE(now.size(), 2100);
    QCOMPARE(now.mid(1987), original.mid(1987));
    QCOMPARE(now.left(1987), moduleKitRecord(kit, 7));
    QCOMPARE(now.left(13), QByteArray("A Long Kit\0\0\0", 13));
    QCOMPARE(int(getU8(now, 13)), 7);
    QCOMPARE(int(getU8(now, 24)), 4);
    QCOMPARE(int(getU16(now, pad(0))), 12);
    QCOMPARE(getU32(now, pad(0) + 8), 70000u);
    QCOMPARE(getU32(now, pad(0) + 16), 70000u);
    QCOMPARE(int(getU16(now, pad(18) + 2)), 0);
    QCOMPARE(getU32(now, pad(18) + 29), 70000u);
    QCOMPARE(int(getU16(now, PEDAL + 2)), 0);

    // The 8-bit path form gives the same result.
    QVERIFY(writeFile(file, original));
    QVERIFY(w->memoryMapExample(file.toUtf8().constData(), 7));
    QCOMPARE(fileBytes(file), now);

    // Exactly one record long.
    const QString exact = path("k001.ini");
    QVERIFY(writeFile(exact, QByteArray(1987, '\x11')));
    QVERIFY(w->memoryMapExample(exact, 1));
    QCOMPARE(fileBytes(exact), moduleKitRecord(w->kitAttrList[0], 1));
}

void TestKitFilesWindow::moduleKitRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");      // -1: no file, -2: a folder
    QTest::addColumn<int>("kitNum");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("one byte short") << "short.ini" << 1986 << 1 << false;
    QTest::newRow("empty") << "empty.ini" << 0 << 1 << false;
    QTest::newRow("missing") << "missing.ini" << -1 << 1 << false;
    QTest::newRow("kit 0") << "kit0.ini" << 2000 << 0 << false;
    QTest::newRow("kit 101") << "kit101.ini" << 2000 << 101 << false;
    QTest::newRow("not writable") << "locked.ini" << 2000 << 1 << true;
    QTest::newRow("a folder") << "k002.ini" << -2 << 1 << false;
}

void TestKitFilesWindow::moduleKitRefused()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, kitNum);
    QFETCH(bool, readOnly);
#ifndef Q_OS_WIN
    if (readOnly && ::geteuid() == 0)
        QSKIP("the superuser writes to read-only files");
#endif
    w->kitAttrList.fill(soundKit(), KitModel::KIT_MAX_COUNT);
    const QString file = path(name);
    const QByteArray original = size >= 0 ? Fixtures::sampleData(3, quint32(size)) : QByteArray();
    if (size >= 0)
        QVERIFY(writeFile(file, original));
    if (size == -2)
        QVERIFY(QDir(dir.path()).mkdir(name));
    if (readOnly)
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));

    QVERIFY(!w->memoryMapExample(file, kitNum));
    if (size >= 0)
        QCOMPARE(fileBytes(file), original);
    else if (size == -1)
        QVERIFY(!QFile::exists(file));
    else
        QVERIFY(QFileInfo(file).isDir());
    if (readOnly)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A BIN saved under a name typed without a suffix is written with ".bin",
// which IMPORT then takes; a suffix typed in capitals stays as typed.
void TestKitFilesWindow::binSavedUnderATypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("without a suffix") << "KIT_ALL" << "KIT_ALL.bin";
    QTest::newRow("suffix in capitals") << "KIT_ALL.BIN" << "KIT_ALL.BIN";
}

void TestKitFilesWindow::binSavedUnderATypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QVector<Fixtures::FixtureSound> sounds = Fixtures::binSounds(3, 16);
    QByteArray bin = Fixtures::binFile(sounds);
    const Fixtures::BinLayout layout = Fixtures::binLayout(sounds);
    for (int i = 0; i < sounds.size(); ++i)
        bin.replace(int(Fixtures::getU32(bin, int(layout.soun) + 12 + 40 * i + 32)), 4, "RIFF");
    const QString folder = path(QStringLiteral("typed_") + QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(folder));
    const QString fixture = folder + QStringLiteral("_fixture.bin");
    QVERIFY(writeFile(fixture, bin));
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{fixture};
        w->ui->btnLoadFile->click();
        dialogs.messages.clear();
        dialogs.fileAnswers << QStringList{folder + QLatin1Char('/') + typed};
        QVERIFY(QMetaObject::invokeMethod(w, "on_actionExport_All_triggered"));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown().join('#'), QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n"
                                                          + QDir::toNativeSeparators(folder + QLatin1Char('/') + written)}).join('#'));
        QVERIFY(QFile::remove(fixture));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{folder + QLatin1Char('/') + written};
        w->ui->btnLoadFile->click();
        QCOMPARE(dialogs.messages.size(), 1);
    }
    QCOMPARE(w->rvkdFile.size(), 1);
    QCOMPARE(w->rvkdFile.at(0).file, folder + QLatin1Char('/') + written);
    QCOMPARE(w->waveLoadKitAttrList.size(), 3);
    QCOMPARE(w->kitAttrList.at(0).kit_name, QString("Kit1"));
}

ZQE_APP_TEST(TestKitFilesWindow);

#include "tst_kitfileswindow.moc"

// IMPORT in the window: the loaded BIN reaches the kit page and the global
// page; a damaged BIN afterwards leaves both as they were.
void TestKitFilesWindow::importThroughTheButton()
{
    const QVector<Fixtures::FixtureSound> sounds = Fixtures::binSounds(3, 16);
    QByteArray bin = Fixtures::binFile(sounds);
    const Fixtures::BinLayout layout = Fixtures::binLayout(sounds);
    for (int i = 0; i < sounds.size(); ++i)
        bin.replace(int(Fixtures::getU32(bin, int(layout.soun) + 12 + 40 * i + 32)), 4, "RIFF");
    const QString file = path("window_import.BIN");
    QVERIFY(writeFile(file, bin));
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{file};
        w->ui->btnLoadFile->click();
        QCOMPARE(dialogs.messages.size(), 1);
    }
    QCOMPARE(w->rvkdFile.size(), 1);
    QCOMPARE(w->kitAttrList.at(0).kit_name, QString("Kit1"));
    QCOMPARE(w->ui->kitNameLineEdit->text(), QString("Kit1"));
    QCOMPARE(w->ui->version->text(), QString("1.01"));
    QCOMPARE(w->waveLoadKitAttrList.size(), 3);

    w->ui->version->setText(QStringLiteral("kept"));
    const QString damaged = path("window_damaged.BIN");
    QVERIFY(writeFile(damaged, bin.left(30000)));
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{damaged};
        w->ui->btnLoadFile->click();
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages.last().text, damaged + QStringLiteral(":File data error!"));
    }
    QCOMPARE(w->rvkdFile.size(), 1);
    QCOMPARE(w->rvkdFile.at(0).file, file);
    QCOMPARE(w->ui->kitNameLineEdit->text(), QString("Kit1"));
    QCOMPARE(w->ui->version->text(), QString("kept"));
}

// Saving over the loaded BIN (by its path, or through a link to it)
// replaces it by a complete new file and reads it again once the save has
// ended: the registry describes the new file, so a second save (to a new
// file) takes the sounds from it without a word and writes the same bytes.
// Saving to a hard link of the loaded BIN replaces only that name: the
// loaded file keeps its old bytes and is not read again, the editor keeps
// the document it saved, and the next save over the loaded file writes the
// same bytes.
void TestKitFilesWindow::reloadAfterReplacingTheLoadedBin_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("by its own path") << "path";
#ifndef Q_OS_WIN
    QTest::newRow("through a link to it") << "link";
    QTest::newRow("to a hard link of it") << "hard";
#endif
}

void TestKitFilesWindow::reloadAfterReplacingTheLoadedBin()
{
    QFETCH(QString, way);
    const bool throughLink = way == "link";
    const bool hardLink = way == "hard";
    const QVector<Fixtures::FixtureSound> sounds = Fixtures::binSounds(3, 16);
    QByteArray bin = Fixtures::binFile(sounds);
    const Fixtures::BinLayout layout = Fixtures::binLayout(sounds);
    for (int i = 0; i < sounds.size(); ++i)
        bin.replace(int(Fixtures::getU32(bin, int(layout.soun) + 12 + 40 * i + 32)), 4, "RIFF");
    const QString stem = QStringLiteral("window_") + way;
    const QString file = path(stem + ".bin");
    // The file as the editor writes it (the fixture's filler bytes, which
    // a save writes in its own form, settle first).
    QVERIFY(writeFile(path(stem + "_fixture.bin"), bin));
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{path(stem + "_fixture.bin")};
        w->ui->btnLoadFile->click();
        dialogs.fileAnswers << QStringList{file};
        QVERIFY(QMetaObject::invokeMethod(w, "on_actionExport_All_triggered"));
        QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
        QVERIFY(QFile::remove(path(stem + "_fixture.bin")));
    }
    QString target = file;
#ifndef Q_OS_WIN
    if (throughLink) {
        target = path("link_to_" + stem + ".bin");
        QCOMPARE(::symlink(QFile::encodeName(stem + ".bin").constData(), QFile::encodeName(target).constData()), 0);
    } else if (hardLink) {
        target = path("hard_link_to_" + stem + ".bin");
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()), 0);
    }
#endif
    const QByteArray loadedBytes = fileBytes(file);
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << QStringList{file};
        w->ui->btnLoadFile->click();
    }
    QCOMPARE(w->rvkdFile.size(), 1);
    QCOMPARE(w->rvkdFile.at(0).file, file);
    QCOMPARE(w->clickList.size(), 5);
    QCOMPARE(w->waveLoadKitAttrList.size(), 3);
    w->kitAttrList[0].kit_name = QStringLiteral("Saved");
    // A new sound (an audio file, converted by a stand-in converter) on a
    // pad of kit 2: the saved file is laid out anew.
    const QString added = path("added_" + stem + ".wav");
    QVERIFY(writeFile(added, QByteArray(1000, 'a')));
    KitModel::SOUND_INDEX row;
    w->str2CharArray(QStringLiteral("Added"), row.wave_name, sizeof row.wave_name);
    row.file = added;
    w->waveLoadKitAttrList.append(row);
    w->kitAttrList[1].kpadChunk[0].soundFile0 = added;
    w->kitAttrList[1].kpadChunk[0].soundName0 = QStringLiteral("Added");
    const KitFileSave::Converter converter = w->kitSave->hooks().convert;
    w->kitSave->hooks().convert = [](const QString& source, const QString& target) -> quint32 {
        const QByteArray data = QByteArray("RIFF") + QByteArray(40, '\0') + fileBytes(source);
        return writeFile(target, data) ? quint32(data.size()) : 0;
    };
    const quint64 before = w->rvkdFile.at(0).fileTotalLength;
    QVERIFY(!w->unsavedEdits->any());  // a BIN was loaded
    w->doc->notifyKitChanged(0);
    QVERIFY(w->unsavedEdits->any());

    {
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{target};
        QVERIFY(QMetaObject::invokeMethod(w, "on_actionExport_All_triggered"));
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.messages.last().title, QString("successfully saved."));
        QCoreApplication::processEvents();  // the re-read, once the save has ended
        QCOMPARE(dialogs.shown().size(), 1);
    }
    QVERIFY(!w->unsavedEdits->any());  // the whole document was saved
    QCOMPARE(QDir(dir.path()).entryList({stem + "*"}), QStringList({stem + ".bin"}));
    QCOMPARE(QFileInfo(target).isSymLink(), throughLink);
    const QByteArray saved = fileBytes(target);
    QCOMPARE(w->rvkdFile.size(), 1);
    QCOMPARE(w->rvkdFile.at(0).file, file);
    QVERIFY(before > 0);
    QCOMPARE(w->kitAttrList.at(0).kit_name, QString("Saved"));
    QCOMPARE(w->waveLoadKitAttrList.size(), 4);
    QVERIFY(saved.contains("Saved"));
    QVERIFY(saved.contains(QByteArray(1000, 'a')));
    if (hardLink) {
        // The loaded file was not replaced: it is as it was, and the
        // editor still describes it (nothing was read again).
        QCOMPARE(fileBytes(file), loadedBytes);
        QCOMPARE(w->rvkdFile.at(0).fileTotalLength, before);
        // The next save over the loaded file writes the document shown,
        // which is the one saved, and reads the file again.
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{file};
        QVERIFY(QMetaObject::invokeMethod(w, "on_actionExport_All_triggered"));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown(),
                 QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n" + file}));
        QCOMPARE(digest(fileBytes(file)), digest(saved));
        QCOMPARE(w->kitAttrList.at(0).kit_name, QString("Saved"));
        QCOMPARE(w->waveLoadKitAttrList.size(), 4);
    } else {
        QCOMPARE(fileBytes(file), saved);
    }
    QCOMPARE(w->rvkdFile.at(0).fileTotalLength, quint64(fileBytes(file).size()));

    // The next save, to a new file: no failure, the same file.
    const QString again = path(stem + "_again.bin");
    {
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{again};
        QVERIFY(QMetaObject::invokeMethod(w, "on_actionExport_All_triggered"));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown(),
                 QStringList({"successfully saved.|The file has been generated:\r\nFile location:\r\n" + again}));
    }
    QCOMPARE(digest(fileBytes(again)), digest(saved));
    QFile::remove(again);
    if (hardLink)
        QFile::remove(target);
    w->kitSave->hooks().convert = converter;
}
