// The IMPORT road on scripted dialogs: confirmation, the start folder on a
// removable drive, the checks of one dialog pass, the messages, and the
// staging document that a failed import never swaps in.
#include "fixtures.h"
#include "tests/support/scripteddialogs.h"

#include "services/driveprovider.h"
#include "kitfiles/kitimport.h"
#include "model/kitdocument.h"
#include "model/soundaddress.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace Fixtures;

namespace {

// Size in bytes of one entry of the fixture's sound table; markWaves steps through the entries
// with it.
constexpr int TABLE_ENTRY = 40;

// Reads a 16-bit sound count 8 bytes into the table at soun. For each 40-byte entry, starting 12
// bytes in, it takes the data length at +28 and the data offset at +32, and stamps RIFF over the
// first four data bytes when the length is at least 4. For example, entry 2 sits at soun + 12 + 80
// = soun + 92. The damaged case that writes RIFX relies on this stamp.
void markWaves(QByteArray& file, quint32 soun)
{
    const int n = getU16(file, int(soun) + 8);
    for (int i = 0; i < n; ++i) {
        const int entry = int(soun) + 12 + TABLE_ENTRY * i;
        if (getU32(file, entry + 28) >= 4)
            file.replace(int(getU32(file, entry + 32)), 4, "RIFF");
    }
}

QByteArray waveBin(int sounds)
{
    // The table offset comes from binLayout of the same sound list, so it matches where binFile
    // placed the table.
    const QVector<FixtureSound> list = binSounds(sounds, 16);
    QByteArray b = binFile(list);
    markWaves(b, binLayout(list).soun);
    return b;
}

// Builds a kit INI for the given kit number with `sounds` entries, each listed as 16. Its sound
// table is taken to start at 32 + 12 + kitRecordSize(false), and that is where markWaves stamps
// the data.
QByteArray waveKitIni(int kitNumber, int sounds = 2)
{
    QByteArray b = kitIniFile(kitNumber, QVector<quint32>(sounds, 16));
    markWaves(b, quint32(32 + 12 + kitRecordSize(false)));
    return b;
}

// Records what the import asks of the window.
class Pages : public KitImportPages {
public:
    // Names of the page calls in the order the import makes them, so tests can compare whole
    // sequences; the metronome and kit calls carry their number.
    QStringList calls;
    int shownKit = 0;
    // Starts false, so offline() reports true and the import goes ahead unless a test sets this.
    bool online = false;

    bool offline() const override { return !online; }
    void checkConnection() override { calls << "checkConnection"; }
    void uncheckLoadButton() override { calls << "uncheck"; }
    void commitShownKit() override { calls << "commit"; }
    void showSoundRows() override { calls << "soundRows"; }
    void showMetronomeRows(int n) override { calls << QString("metronome %1").arg(n); }
    void keepNameOrder() override { calls << "nameOrder"; }
    void reapplyListOrder() override { calls << "reapplyOrder"; }
    void showKits(int kitNumber) override
    {
        shownKit = kitNumber;
        calls << QString("kits %1").arg(kitNumber);
    }
    void keepKitOrder() override { calls << "kitOrder"; }
    void showGlobal(const GlobalLoad::Texts&) override { calls << "global"; }
    void showKitChains() override { calls << "chains"; }
    void refreshSoundNames() override { calls << "names"; }
};

// The confirmation every pass shows first, in the form ScriptedDialogs::shown() reports it: the
// title, a bar, then the text.
const QString Confirm = QStringLiteral(
    "Warning|*Note*\r\nImporting a new file will delete the corresponding loaded file.\r\nAre you sure to continue?");

} // namespace

class TestKitImport : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves every test in the object. Files written by earlier tests stay
    // until the object is destroyed, so the tests use distinct names or subfolders.
    QTemporaryDir dir;
    // Creates any missing subfolder of name (as in "order/k7.ini") and ends the whole run with
    // qFatal if the bytes cannot be written.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // import is declared after doc and pages, so both exist when it is built from them. The fake
    // drive provider is set in the constructor, so no test looks at real drives.
    struct Rig {
        KitDocument doc;
        Pages pages;
        FakeDriveProvider drives;
        KitImportController import{doc, pages, nullptr};
        Rig() { import.setDriveProvider(&drives); }
    };

    // The document after importing `files` in one pass.
    void importPass(Rig& rig, const QStringList& files)
    {
        // Answers Yes to the confirmation and offers the files once; any later file dialog finds
        // no scripted answer.
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        dialogs.fileAnswers << files;
        rig.import.importFiles();
        // Saved into lastShown and lastRequests before dialogs goes out of scope, because the
        // tests check them after the pass.
        lastShown = dialogs.shown();
        lastRequests = dialogs.fileRequests;
    }
    QStringList lastShown;
    QList<DialogService::FileRequest> lastRequests;

    // Kit names in list order, used to compare a document before and after a pass.
    static QStringList kitNames(const KitDocumentData& d)
    {
        QStringList names;
        for (const auto& k : d.kitAttrList)
            names << k.kit_name;
        return names;
    }

private slots:
    void cancelledConfirmationChangesNothing()
    {
        Rig rig;
        ScriptedDialogs dialogs;
        // Answering No stops at once: there is no file dialog and no call to the window.
        dialogs.answers << QMessageBox::No;
        rig.import.importFiles();
        QCOMPARE(dialogs.shown(), QStringList{Confirm});
        QCOMPARE(dialogs.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(dialogs.fileRequests.isEmpty());
        QVERIFY(rig.pages.calls.isEmpty());
    }

    void usbDeviceModeRefuses()
    {
        Rig rig;
        // An online window makes the import check the connection, clear the load button and refuse
        // before any file dialog opens.
        rig.pages.online = true;
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        rig.import.importFiles();
        QCOMPARE(rig.pages.calls, (QStringList{"checkConnection", "uncheck"}));
        QCOMPARE(dialogs.shown().last(), QString("Warning|In USB device mode, import files are not supported."));
        QVERIFY(dialogs.fileRequests.isEmpty());

        // The macOS program imports in either mode, offering BIN files only.
        rig.import.setUsbModeRefused(false);
        rig.pages.calls.clear();
        ScriptedDialogs second;
        second.answers << QMessageBox::Yes;
        // After setUsbModeRefused(false), the same online rig reaches the file dialog, which
        // offers BIN files only.
        rig.import.importFiles();
        QCOMPARE(second.fileRequests.size(), 1);
        QCOMPARE(second.fileRequests[0].caption, QString("Select a sound library file to open."));
        QCOMPARE(second.fileRequests[0].filter, QString("Bin file(*.BIN)"));
    }

    void startFolderOnRemovableDrive()
    {
        Rig rig;
        const QString first = QDir(dir.path()).filePath("driveA");
        const QString second = QDir(dir.path()).filePath("driveB");
        // driveNone gets no SAVE folder while driveA and driveB both get one, and the dialog still
        // starts in driveB's SAVE.
        QVERIFY(QDir().mkpath(first + "/SAVE/sub"));
        QVERIFY(QDir().mkpath(second + "/SAVE"));
        rig.drives.addDrive(QDir(dir.path()).filePath("driveNone"));
        rig.drives.addDrive(first);
        rig.drives.addDrive(second);
        // An empty file answer gives the folder-format warning and leaves the window untouched.
        importPass(rig, {});
        QCOMPARE(lastShown, (QStringList{Confirm, "Warning|The format of forder is error."}));
        QCOMPARE(lastRequests.size(), 1);
        QCOMPARE(lastRequests[0].dir, QDir(second).filePath("SAVE"));
        QCOMPARE(lastRequests[0].caption,
                 QString("Select one or more files to open, please note only one binary file can be selected."));
        QCOMPARE(lastRequests[0].filter, QString("Text files(*.INI);; Bin file(*.BIN)"));
        QVERIFY(rig.pages.calls.isEmpty());

        Rig bare;
        // With no drives registered, the dialog gets an empty start folder.
        importPass(bare, {});
        QCOMPARE(lastRequests[0].dir, QString());
    }

    void binImport()
    {
        Rig rig;
        QByteArray bytes = waveBin(3);
        // Kit 2 gets a name that is repaired.
        const int at = int(BinLayout().skit) + 12 + kitRecordSize(false);
        // Kit 2's record follows kit 1's at skit + 12 + one record size. The 13 replaced bytes are
        // ten bytes of name text and three NULs.
        bytes.replace(at, 13, QByteArray("Bad name!!").append(QByteArray(3, '\0')));
        const QString bin = write("import.BIN", bytes);
        QSignalSpy loaded(&rig.import, &KitImportController::loaded);
        importPass(rig, {bin});
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(lastShown,
                 (QStringList{Confirm, "Warning|Kit 2 is automatically renamed, as it exceeds 10 characters or "
                                       "contains special symbol."}));
        // The page calls of a successful BIN import, in this order.
        QCOMPARE(rig.pages.calls,
                 (QStringList{"commit", "soundRows", "metronome 5", "nameOrder", "kits 1", "kitOrder", "global",
                              "chains", "names"}));
        // After a BIN import all 100 kits are present, the repaired name has lost its "!!", and
        // the BIN is the one recorded kit file.
        QCOMPARE(rig.doc.kitAttrList.size(), 100);
        QCOMPARE(rig.doc.kitAttrList[1].kit_name, QString("Bad name"));
        QCOMPARE(rig.doc.waveLoadKitAttrList.size(), 3);
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
        QCOMPARE(rig.doc.binFilePath, bin);
        QCOMPARE(rig.import.kitMaxList(), QVector<int>{2});
    }

    // A damaged BIN after a good one: the previous document stays whole.
    void failedBinLeavesDocument_data()
    {
        // Each row damages a fresh two-sound BIN in one way; a %1 in the message stands for the
        // bad file's path.
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut") << 0 << QString("Error|%1:File data error!");
        QTest::newRow("no RIFF") << 1
                                 << QString("Error|Sound data format error, import failed.\r\nFile location: %1");
        QTest::newRow("foreign brand") << 2
                                       << QString("Error|Please import file which is generated by Zeltor QMX Editor.");
    }

    void failedBinLeavesDocument()
    {
        QFETCH(int, damage);
        QFETCH(QString, message);
        Rig rig;
        importPass(rig, {write("good.BIN", waveBin(4))});
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
        // Snapshot of the kit names, the sounds and kit 4's pads, taken before the bad import so
        // the document can be compared afterwards.
        const QStringList names = kitNames(rig.doc);
        const auto sounds = rig.doc.waveLoadKitAttrList;
        const auto pads = rig.doc.kitPadList[3];
        rig.pages.calls.clear();

        QByteArray bad = waveBin(2);
        // Damage 0 cuts the file to 20000 bytes. Damage 1 writes RIFX at dataStart + 5 * 16 =
        // dataStart + 80. Damage 2 overwrites the six bytes from offset 18 with OTHERS.
        if (damage == 0)
            bad.truncate(20000);
        else if (damage == 1)
            bad.replace(int(binLayout(binSounds(2, 16)).dataStart + 5 * 16), 4, "RIFX");
        else
            bad.replace(18, 6, "OTHERS");
        const QString path = write("bad.BIN", bad);
        importPass(rig, {path});
        QCOMPARE(lastShown.last(), message.contains("%1") ? message.arg(path) : message);
        // Every part of the snapshot is unchanged and the sound rows were never redrawn, so
        // nothing of the failed pass reached the document.
        QCOMPARE(kitNames(rig.doc), names);
        QCOMPARE(rig.doc.waveLoadKitAttrList.size(), sounds.size());
        QCOMPARE(rig.doc.waveLoadKitAttrList[2].file, sounds[2].file);
        QCOMPARE(rig.doc.kitPadList[3].size(), pads.size());
        QCOMPARE(rig.doc.kitPadList[3][0].soundFile0, pads[0].soundFile0);
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
        QVERIFY(!rig.pages.calls.contains("soundRows"));

        // A kit INI import afterwards still finds 100 kits.
        importPass(rig, {write("after.ini", waveKitIni(5))});
        // A later kit INI for kit 5 still lands at index 4 of a 100-kit list, which shows the kit
        // list was left whole.
        QCOMPARE(rig.doc.kitAttrList.size(), 100);
        QCOMPARE(rig.doc.kitAttrList[4].kit_name, QString("IniKit"));
    }

    void twoBinsChosen()
    {
        Rig rig;
        const QString a = write("two_a.BIN", waveBin(1));
        const QString b = write("two_b.BIN", waveBin(1));
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        // The second dialog round has no scripted answer and is cancelled, so nothing is loaded.
        dialogs.fileAnswers << QStringList{a, b};  // then the dialog again, cancelled
        rig.import.importFiles();
        QCOMPARE(dialogs.shown(), (QStringList{Confirm, "Warning|Only one binary file can be selected."}));
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QVERIFY(rig.doc.rvkdFile.isEmpty());
    }

    // A BIN with kit INIs: the kit INIs are imported, the BIN is not.
    void binWithKitInisImportsTheInis()
    {
        Rig rig;
        const QString bin = write("mixed.BIN", waveBin(1));
        const QString ini = write("mixed.ini", waveKitIni(3));
        importPass(rig, {bin, ini});
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
        QCOMPARE(rig.doc.rvkdFile[0].file, ini);
        QVERIFY(rig.doc.binFilePath.isEmpty());
    }

    // Only this pass's files are imported: never the earlier BIN again.
    void passWithoutImportableFile()
    {
        Rig rig;
        importPass(rig, {write("earlier.BIN", waveBin(2))});
        // An edit made after the first pass; it survives only if the second pass never swaps in a
        // document.
        rig.doc.kitAttrList[0].kit_name = QStringLiteral("Edited");
        rig.pages.calls.clear();
        QSignalSpy loaded(&rig.import, &KitImportController::loaded);
        importPass(rig, {write("settings.ini", globalIniFile())});
        // A global INI alone over a loaded BIN emits no loaded signal and shows nothing after the
        // confirmation.
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(rig.doc.kitAttrList[0].kit_name, QString("Edited"));
        QCOMPARE(lastShown, QStringList{Confirm});
    }

    void kitInisInKitNumberOrder()
    {
        Rig rig;
        const QString k7 = write("order/k7.ini", waveKitIni(7));
        const QString k2 = write("order/k2.ini", waveKitIni(2));
        const QString k12 = write("order/k12.ini", waveKitIni(12));
        importPass(rig, {k7, k2, k12});
        QCOMPARE(rig.doc.rvkdFile.size(), 3);
        // rvkdFile is sorted by kit number, while recordKitFileList and recordKitIndexList keep
        // the order of the file answer (7, 2, 12); the lowest kit, 2, is the one shown.
        QCOMPARE(rig.doc.rvkdFile[0].file, k2);
        QCOMPARE(rig.doc.rvkdFile[1].file, k7);
        QCOMPARE(rig.doc.rvkdFile[2].file, k12);
        QCOMPARE(rig.pages.shownKit, 2);
        QCOMPARE(rig.doc.recordKitFileList, (QVector<QString>{k7, k2, k12}));
        QCOMPARE(rig.doc.recordKitIndexList, (QVector<int>{7, 2, 12}));
        // Sounds numbered on from 1 in load order.
        QCOMPARE(rig.doc.waveLoadKitAttrList.size(), 6);
        // Three files of two sounds each give six sounds, numbered 1 to 6; the first comes from
        // k2, the first file loaded.
        QCOMPARE(rig.doc.waveLoadKitAttrList[0].file, SoundAddress::make(k2, 0));
        QCOMPARE(int(rig.doc.waveLoadKitAttrList[5].wave_No), 6);
        // Kit 12 lives at index 11 of the zero-based list.
        QCOMPARE(rig.doc.kitAttrList[11].kit_name, QString("IniKit"));
    }

    void storedKitZeroFillsSlotOne()
    {
        Rig rig;
        // A stored kit number 0 is placed in the first slot and is recorded and shown as kit 1.
        importPass(rig, {write("zero.ini", waveKitIni(0))});
        QCOMPARE(rig.doc.kitAttrList[0].kit_name, QString("IniKit"));
        QCOMPARE(rig.doc.recordKitIndexList, QVector<int>{1});
        QCOMPARE(rig.pages.shownKit, 1);
    }

    void outdatedKitIni()
    {
        Rig rig;
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        // Kit number 255 yields the outdated-version tip. The file dialog then opens a second
        // time, and no kit is loaded.
        dialogs.fileAnswers << QStringList{write("outdated.ini", waveKitIni(255))};
        rig.import.importFiles();
        QCOMPARE(dialogs.shown(),
                 (QStringList{Confirm,
                              "Tip|The imported kit file version is outdated. Please import new version file."}));
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QVERIFY(rig.doc.kitAttrList.isEmpty());
    }

    void kitAboveHundredRefused()
    {
        Rig rig;
        importPass(rig, {write("good2.BIN", waveBin(1))});
        const QStringList names = kitNames(rig.doc);
        const QString path = write("k101.ini", waveKitIni(101));
        // Kit 101 is above the 100 kits, so the import reports a data error naming the file and
        // keeps the BIN's kits.
        importPass(rig, {path});
        QCOMPARE(lastShown.last(), QString("Error|%1:File data error!").arg(path));
        QCOMPARE(kitNames(rig.doc), names);
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
    }

    void reimportSameKitIni()
    {
        Rig rig;
        const QString path = write("same.ini", waveKitIni(9, 3));
        importPass(rig, {path});
        QCOMPARE(rig.doc.waveLoadKitAttrList.size(), 3);
        rig.pages.calls.clear();
        // Importing the same path a second time adds no second copy of its three sounds or of its
        // file record, and it reapplies the list order. Kit 9's first pad still points at sound 0
        // of that path.
        importPass(rig, {path});
        QCOMPARE(rig.doc.waveLoadKitAttrList.size(), 3);
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
        QCOMPARE(rig.doc.recordKitFileList, QVector<QString>{path});
        QVERIFY(rig.pages.calls.contains("reapplyOrder"));
        QCOMPARE(rig.doc.kitAttrList[8].kpadChunk[0].soundFile0, SoundAddress::make(path, 0));
    }

    void globalIniWithKitInis()
    {
        Rig rig;
        const QString glob = write("gl/Global.ini", globalIniFile());
        const QString kit = write("gl/kit.ini", waveKitIni(4));
        importPass(rig, {glob, kit});
        QCOMPARE(rig.doc.globalSize, 843);
        QVERIFY(rig.pages.calls.contains("global"));
        QCOMPARE(rig.doc.rvkdFile.size(), 1);

        // A global INI alone: the settings and nothing else.
        Rig alone;
        importPass(alone, {glob});
        // A global INI alone triggers only commit, global and chains on the window and loads no
        // kit file.
        QCOMPARE(alone.pages.calls, (QStringList{"commit", "global", "chains"}));
        QVERIFY(alone.doc.rvkdFile.isEmpty());
    }

    // A kit INI of the pass refused: the kits stay as they were, the global
    // INI chosen with it is applied all the same (and said to be refused
    // when it is the one that fails).
    void globalIniAppliedWhenKitIniRefused_data()
    {
        QTest::addColumn<QString>("kitFile");
        QTest::addColumn<QByteArray>("kitBytes");
        QTest::addColumn<QString>("message");  // %1: the kit INI's path
        // The foreign case overwrites the six bytes from offset 10 of a kit INI, where the BIN
        // case uses offset 18.
        QByteArray foreign = waveKitIni(5);
        foreign.replace(10, 6, "OTHERS");
        QTest::newRow("kit number above 100") << "rk/k101.ini" << waveKitIni(101)
                                              << "Error|%1:File data error!";
        QTest::newRow("not made by this editor")
            << "rk/foreign.ini" << foreign << "Error|Please import file which is generated by Zeltor QMX Editor.";
        // Only the first 60 bytes are kept, too few to read the kit record.
        QTest::newRow("kit record unreadable") << "rk/short.ini" << waveKitIni(5).left(60)
                                               << "Error|%1:File data error!";
    }

    void globalIniAppliedWhenKitIniRefused()
    {
        QFETCH(QString, kitFile);
        QFETCH(QByteArray, kitBytes);
        QFETCH(QString, message);
        const QString glob = write("rk/Global.ini", globalIniFile());
        Rig reference;
        // A fresh rig fed the global INI alone gives the settings the mixed pass is expected to
        // end with.
        importPass(reference, {glob});

        Rig rig;
        importPass(rig, {write("rk/start.BIN", waveBin(1))});
        // The names and the BIN's differing record level are checked before the mixed pass;
        // without that difference, the later equality would not show that the global INI was
        // applied.
        const QStringList names = kitNames(rig.doc);
        // The BIN's global settings differ from the global INI's.
        QVERIFY(rig.doc.curRecLevel != reference.doc.curRecLevel);
        rig.pages.calls.clear();
        QSignalSpy loaded(&rig.import, &KitImportController::loaded);
        const QString kit = write(kitFile, kitBytes);
        importPass(rig, {glob, kit});

        QCOMPARE(lastShown.last(), message.contains(QLatin1String("%1")) ? message.arg(kit) : message);
        QCOMPARE(kitNames(rig.doc), names);
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
        QVERIFY(rig.doc.recordKitFileList.isEmpty());
        // The global settings are the global INI's.
        QCOMPARE(rig.doc.curRecLevel, reference.doc.curRecLevel);
        QCOMPARE(rig.doc.curEditEffect, reference.doc.curEditEffect);
        QCOMPARE(int(rig.doc.meffChunk1[5].param1), int(reference.doc.meffChunk1[5].param1));
        QCOMPARE(rig.doc.padTrigList1.size(), reference.doc.padTrigList1.size());
        // Twenty bytes of one kit chain entry are compared raw.
        QCOMPARE(std::memcmp(rig.doc.kitChainList[3].curKitChain[3], reference.doc.kitChainList[3].curKitChain[3], 20),
                 0);
        QVERIFY(rig.pages.calls.contains("global"));
        QVERIFY(rig.pages.calls.contains("chains"));
        QVERIFY(!rig.pages.calls.contains(QString("kits 5")));
        // loaded fires once even though the kit INI was refused, and kit 5 is never shown.
        QCOMPARE(loaded.count(), 1);
    }

    // A global INI that cannot be read is said so; nothing of the pass is
    // loaded.
    void refusedGlobalIniIsReported()
    {
        Rig rig;
        importPass(rig, {write("rg/start.BIN", waveBin(1))});
        const quint8 level = rig.doc.curRecLevel;
        const QStringList names = kitNames(rig.doc);
        // The global INI is cut to its first 100 bytes. The error names the global INI, not the
        // kit INI, and neither the settings nor the kits change.
        const QString glob = write("rg/Global.ini", globalIniFile().left(100));
        importPass(rig, {glob, write("rg/k4.ini", waveKitIni(4))});
        QCOMPARE(lastShown.last(), QString("Error|%1:File data error!").arg(glob));
        QCOMPARE(rig.doc.curRecLevel, level);
        QCOMPARE(kitNames(rig.doc), names);
    }

    void sizeLimit()
    {
        // A sparse file: exactly 4 GiB passes the size check, one byte more
        // does not.
        Rig rig;
        QByteArray bytes = waveBin(1);
        const QString path = write("huge.BIN", bytes);
        QFile file(path);
        // resize makes a sparse file of exactly 2^32 = 4294967296 bytes; where the file system
        // cannot do this, the test is skipped.
        if (!file.resize(qint64(1) << 32))
            QSKIP("no sparse 4 GiB file here");
        importPass(rig, {path});
        // At the limit, only the size error is ruled out; the assertion looks for that one text.
        QVERIFY(!lastShown.contains("Error|The file size exceeds 4GB, import failed."));
        QVERIFY(file.resize((qint64(1) << 32) + 1));
        Rig second;
        // One byte more, 4294967297 bytes, is refused with the size error, and nothing is loaded.
        importPass(second, {path});
        QCOMPARE(lastShown.last(), QString("Error|The file size exceeds 4GB, import failed."));
        QVERIFY(second.doc.rvkdFile.isEmpty());

        // A kit INI above 4 GiB: the same text with a trailing blank.
        const QString ini = write("huge.ini", waveKitIni(3));
        QFile iniFile(ini);
        QVERIFY(iniFile.resize((qint64(1) << 32) + 1));
        // The second rig is reused, and the kit INI's refusal text differs from the BIN's by a
        // trailing space.
        importPass(second, {ini});
        QCOMPARE(lastShown.last(), QString("Error|The file size exceeds 4GB, import failed. "));
        // Both files are removed at once instead of being left for the temporary folder, since
        // each has over 4 GiB of apparent size.
        QFile::remove(path);
        QFile::remove(ini);
    }

    void soundLibraryFromMenu()
    {
        Rig rig;
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        // The menu route asks for a BIN with its own caption and a start folder of one space.
        rig.import.importSoundLibrary();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].caption, QString("Select file."));
        QCOMPARE(dialogs.fileRequests[0].filter, QString("Bin file(*.BIN)"));
        QCOMPARE(dialogs.fileRequests[0].dir, QString(" "));
        // No file answer is scripted, so the dialog returns nothing and a Yes-only warning
        // follows.
        QCOMPARE(dialogs.shown().last(), QString("Warning|No file data is selected!"));
        QCOMPARE(dialogs.messages.last().buttons, QMessageBox::Yes);

        ScriptedDialogs second;
        second.answers << QMessageBox::Yes;
        // With a file chosen, the same call records one kit file.
        second.fileAnswers << QStringList{write("menu.BIN", waveBin(2))};
        rig.import.importSoundLibrary();
        QCOMPARE(rig.doc.rvkdFile.size(), 1);
    }
};

QTEST_MAIN(TestKitImport)
#include "tst_kitimport.moc"
