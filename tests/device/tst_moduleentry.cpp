// The entry into USB device mode on generated module disks: the disk is
// checked before anything changes, a module whose entries are listed in
// random order enters with every kit in its own slot, and every failed
// entry shows its messages and leaves the previous document and the
// offline mode.

#include "device/devicedetector.h"
#include "device/moduleentry.h"
#include "model/kitdefaults.h"
#include "model/kitdocument.h"
#include "modulefixture.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Logs each page call by name, in order, so tests can check both that a step ran and where it
// fell. offlineMode starts true, the state before any entry.
struct RecordingPages final : ModuleEntryPages {
    bool offlineMode = true;
    QStringList calls;
    int shownKit = 0;
    // Stays -1 until showMetronomeRows is called, so a call with 0 can be told apart from no call.
    int metronomeSounds = -1;

    void setOffline(bool offline) override
    {
        offlineMode = offline;
        calls << (offline ? QStringLiteral("offline") : QStringLiteral("online"));
    }
    bool offline() const override { return offlineMode; }
    void commitShownKit() override { calls << QStringLiteral("commit"); }
    void showSoundRows() override { calls << QStringLiteral("sounds"); }
    void showMetronomeRows(int n) override
    {
        metronomeSounds = n;
        calls << QStringLiteral("metronome");
    }
    void showKits(int kitNumber) override
    {
        shownKit = kitNumber;
        calls << QStringLiteral("kits");
    }
    void showGlobal(const GlobalLoad::Texts&) override { calls << QStringLiteral("global"); }
    void showKitChains() override { calls << QStringLiteral("chains"); }
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written; an existing file is truncated
    // first.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Metronome sounds must be larger than 4,096 bytes.
constexpr int METRONOME_FRAMES = 1100;

QString modulePath(const QTemporaryDir& disk, const QString& relative)
{
    // Joins a path below the disk's RM415 folder, which the fixture writes as the module folder.
    return QDir(disk.path()).filePath(QStringLiteral("RM415/") + relative);
}

// A document the user has been editing: kits named "Mine", one sound.
void fillUserDocument(KitDocument& doc)
{
    // Replaces the kits with the 100 defaults renamed Mine1 to Mine100, one sound and a BIN path.
    // A failed entry must leave all three as they are, and a good entry must replace them.
    doc.kitAttrList.clear();
    for (int k = 0; k < 100; ++k) {
        KitModel::soundKit kit = KitDefaults::kit(k);
        kit.kit_name = QStringLiteral("Mine%1").arg(k + 1);
        doc.kitAttrList.append(kit);
    }
    KitModel::SOUND_INDEX s;
    s.file = QStringLiteral("/home/user/snare.wav");
    s.wave_No = 1;
    doc.waveLoadKitAttrList = {s};
    doc.binFilePath = QStringLiteral("/home/user/set.bin");
}

} // namespace

class TestModuleEntry : public QObject
{
    Q_OBJECT

private slots:
    void defaultEntryAndCancelStayOffline_data()
    {
        // An empty text is what Cancel sends and the default entry's text is what Ok on it sends;
        // neither may touch the document.
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << QString();
        QTest::newRow("default entry") << DeviceDetector::defaultEntryText();
    }

    void defaultEntryAndCancelStayOffline()
    {
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        KitDocument doc;
        fillUserDocument(doc);
        RecordingPages pages;
        ModuleEntryController entry(doc, pages, nullptr);
        // recvFilePath returns false when nothing was entered.
        QVERIFY(!entry.recvFilePath(text));
        QVERIFY(!entry.online());
        QVERIFY(pages.offlineMode);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(doc.kitAttrList.at(0).kit_name, QStringLiteral("Mine1"));
        // No progress dialog is made when no disk is read.
        QVERIFY(!entry.progressDialog());
    }

    void shuffledModuleEnters()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        // Sound numbers are unsorted, gapped and reach 9999, and the fixture writes them shuffled
        // with seed 99. The entry must therefore list them sorted: 1, 100, 101, 300, 9999.
        o.sounds = {300, 1, 9999, 100, 101};
        o.framesPerSound = METRONOME_FRAMES;
        o.shuffle = true;
        o.seed = 99;
        QString error;
        QVERIFY(disk.isValid());
        QVERIFY2(ModuleFixture::write(disk.path(), o, &error), qPrintable(error));

        ScriptedDialogs dialogs;
        KitDocument doc;
        fillUserDocument(doc);
        RecordingPages pages;
        ModuleEntryController entry(doc, pages, nullptr);
        QSignalSpy entered(&entry, &ModuleEntryController::entered);
        QVERIFY(entry.recvFilePath(disk.path()));
        // On failure the message shows every dialog text, one per line.
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(entered.count(), 1);
        QVERIFY(entry.online());
        QVERIFY(!pages.offlineMode);
        QCOMPARE(pages.shownKit, 1);
        QCOMPARE(pages.metronomeSounds, 5);
        // The shown kit is committed before anything else. The pages go online before the kits are
        // shown, so the kit page is filled in device mode.
        QCOMPARE(pages.calls.first(), QStringLiteral("commit"));
        QVERIFY(pages.calls.indexOf(QStringLiteral("online")) < pages.calls.indexOf(QStringLiteral("kits")));

        QCOMPARE(doc.kitAttrList.size(), 100);
        for (int k = 0; k < 100; ++k)
            QCOMPARE(doc.kitAttrList.at(k).kit_name, ModuleFixture::kitName(k + 1));
        QCOMPARE(doc.waveLoadKitAttrList.size(), 5);
        const QVector<int> numbers{1, 100, 101, 300, 9999};
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(int(doc.waveLoadKitAttrList.at(i).wave_No), numbers.at(i));
        QCOMPARE(doc.clickList.size(), 5);
        QCOMPARE(doc.clickSetList.size(), 5);
        // After entry the BIN path is empty, so the document no longer names the user's file.
        QVERIFY(doc.binFilePath.isEmpty());
        QCOMPARE(entry.paths().kitFiles.size(), 100);
        QVERIFY(entry.progressDialog());
        // A read makes the progress dialog, but it is hidden once the entry ends.
        QVERIFY(!entry.progressDialog()->isVisible());

        // Once online, a second choice changes nothing.
        QVERIFY(!entry.recvFilePath(disk.path()));
        QCOMPARE(entered.count(), 1);
    }

    void failedEntryKeepsTheDocument_data()
    {
        // fault names one change to an otherwise valid disk with sounds 1, 204 and 205. Faults in
        // the layout end with the not-the-pad error. Faults found while reading end with Import
        // failed, or with a single warning for global.ini and kit files.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("messages");
        const QString notPad = QStringLiteral("Error|The current disk is not the sampler pad.");
        QTest::newRow("root holds a file") << "rootFile" << QStringList{notPad};
        QTest::newRow("no module folder") << "noModule" << QStringList{notPad};
        QTest::newRow("stray file in a WAV_PRM folder")
            << "strayPrm" << QStringList{QStringLiteral("Warning|Wave prm file is error."), notPad};
        QTest::newRow("no CLICK folder")
            << "noClick" << QStringList{QStringLiteral("Warning|Metronome sounds were not found."), notPad};
        QTest::newRow("KIT missing")
            << "noKit" << QStringList{QStringLiteral("Warning|The target file was not found."), notPad};
        QTest::newRow("no sound") << "noSound" << QStringList{notPad};
        QTest::newRow("parameter file missing")
            << "noPrm"
            << QStringList{QStringLiteral("Error|The sound of number 204 in the wave list is incorrect."),
                           QStringLiteral("Error|Import failed.")};
        QTest::newRow("sound number 10000")
            << "number10000"
            << QStringList{QStringLiteral("Error|The number of sound can not exceed 9999."),
                           QStringLiteral("Error|Import failed.")};
        QTest::newRow("short parameter file")
            << "shortPrm"
            << QStringList{QStringLiteral("Warning|Read wave prm file failed, import failed.\r\n%PRM205%"),
                           QStringLiteral("Error|Import failed.")};
        QTest::newRow("no global.ini")
            << "noGlobal" << QStringList{QStringLiteral("Warning|Fail to read file, import failed.")};
        QTest::newRow("short kit file")
            << "shortKit" << QStringList{QStringLiteral("Warning|Fail to read kit file, import failed.")};
    }

    void failedEntryKeepsTheDocument()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, messages);
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        ModuleFixture::Options o;
        o.sounds = {1, 204, 205};
        o.framesPerSound = METRONOME_FRAMES;
        // These faults change the fixture's options before it is written; those after the write
        // damage a written disk.
        if (fault == QLatin1String("noClick"))
            o.clickDir.clear();
        if (fault == QLatin1String("noKit"))
            o.kitDir = QStringLiteral("KITS");
        if (fault == QLatin1String("noSound"))
            o.sounds.clear();
        if (fault == QLatin1String("noGlobal"))
            o.globalIni = false;
        QString error;
        if (fault != QLatin1String("noModule"))
            QVERIFY2(ModuleFixture::write(disk.path(), o, &error), qPrintable(error));
        else
            QVERIFY(QDir(disk.path()).mkpath(QStringLiteral("DCIM")));
        if (fault == QLatin1String("rootFile"))
            QVERIFY(writeFile(QDir(disk.path()).filePath(QStringLiteral("notes.txt")), "x"));
        if (fault == QLatin1String("strayPrm"))
            QVERIFY(writeFile(modulePath(disk, QStringLiteral("WAV_PRM/001/readme.txt")), "x"));
        if (fault == QLatin1String("noPrm"))
            QVERIFY(QFile::remove(ModuleFixture::prmPath(disk.path(), o, 204)));
        if (fault == QLatin1String("number10000"))
            QVERIFY(writeFile(ModuleFixture::prmPath(disk.path(), o, 205),
                              ModuleFixture::prmBytes(10000, "Big", 56)));
        if (fault == QLatin1String("shortPrm"))
            QVERIFY(writeFile(ModuleFixture::prmPath(disk.path(), o, 205), QByteArray(20, 'p')));
        // The bad parameter file is named in its message.
        for (QString& m : messages)
            m.replace(QStringLiteral("%PRM205%"), QDir::toNativeSeparators(ModuleFixture::prmPath(disk.path(), o, 205)));
        if (fault == QLatin1String("shortKit"))
            QVERIFY(writeFile(modulePath(disk, QStringLiteral("KIT/k050.ini")), QByteArray(64, '\0')));

        ScriptedDialogs dialogs;
        KitDocument doc;
        fillUserDocument(doc);
        // A copy taken before entry; each kit name is compared with it afterwards.
        const KitDocumentData before = doc.data();
        RecordingPages pages;
        ModuleEntryController entry(doc, pages, nullptr);
        QVERIFY(!entry.recvFilePath(disk.path()));
        QCOMPARE(dialogs.shown(), messages);
        QVERIFY(!entry.online());
        QVERIFY(pages.offlineMode);
        // Neither "online" nor "kits" appears in the calls, so the pages never show a half-read
        // module.
        QVERIFY(!pages.calls.contains(QStringLiteral("online")));
        QVERIFY(!pages.calls.contains(QStringLiteral("kits")));
        QCOMPARE(doc.kitAttrList.size(), 100);
        for (int k = 0; k < 100; ++k)
            QCOMPARE(doc.kitAttrList.at(k).kit_name, before.kitAttrList.at(k).kit_name);
        QCOMPARE(doc.waveLoadKitAttrList.size(), 1);
        QCOMPARE(doc.waveLoadKitAttrList.at(0).file, QStringLiteral("/home/user/snare.wav"));
        QCOMPARE(doc.binFilePath, QStringLiteral("/home/user/set.bin"));
        // Some faults fail before any progress dialog exists; when one exists it must be hidden.
        if (entry.progressDialog())
            QVERIFY(!entry.progressDialog()->isVisible());
    }
};

QTEST_MAIN(TestModuleEntry)
#include "tst_moduleentry.moc"
