// The module's storage layout: numbering, kit file names, the case-blind
// look-up of the module's own names, and the checks of a module disk, on
// generated module trees (and on a real FAT volume where FUSE works).

#include "modulefixture.h"
#include "modulelayout.h"
#include "percussionpadfile1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ModuleLayout;

namespace {

// True only when the file opened and every byte was written; the default single byte leaves a
// non-empty file.
bool touch(const QString& path, const QByteArray& bytes = QByteArray("x"))
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Just the file names, so results compare without the temporary folder's path.
QStringList names(const QFileInfoList& list)
{
    QStringList out;
    for (const QFileInfo& fi : list)
        out << fi.fileName();
    return out;
}

QStringList fileNames(const QVector<QString>& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

} // namespace

class TestModuleLayout : public QObject
{
    Q_OBJECT

private:
    // A module disk in a temporary folder, written with `o`.
    bool makeDisk(QTemporaryDir& disk, const ModuleFixture::Options& o)
    {
        // An invalid temporary folder or a failed write both fail the setup; the fixture's error
        // text is printed to tell which.
        QString error;
        if (!disk.isValid() || !ModuleFixture::write(disk.path(), o, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

    QString modulePath(const QTemporaryDir& disk, const QString& relative = QString())
    {
        // Expected paths use the fixture's default upper-case spellings, RM415 and its folders.
        const QString module = QDir(disk.path()).filePath(QStringLiteral("RM415"));
        return relative.isEmpty() ? module : QDir(module).filePath(relative);
    }

private slots:
    // --- numbering -------------------------------------------------------------------

    void soundLocation_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // The rows encode folder = n / 100 + 1 and file = n % 100 with 100 in place of 0: 250
        // gives folder 003, file 050, and 100 gives folder 002, file 100.
        QTest::newRow("1") << 1 << "001" << "001";
        QTest::newRow("9") << 9 << "001" << "009";
        QTest::newRow("10") << 10 << "001" << "010";
        QTest::newRow("99") << 99 << "001" << "099";
        // Folder 001 holds only files 001 to 099, since a file 100 there would stand for sound 0;
        // each later folder holds 100 files, 001 to 100.
        QTest::newRow("100 opens folder 002") << 100 << "002" << "100";
        QTest::newRow("101") << 101 << "002" << "001";
        QTest::newRow("199") << 199 << "002" << "099";
        QTest::newRow("200") << 200 << "003" << "100";
        QTest::newRow("999") << 999 << "010" << "099";
        QTest::newRow("9900") << 9900 << "100" << "100";
        QTest::newRow("9999") << 9999 << "100" << "099";
    }

    // Each number must map to one folder and file, both relative paths must be built from that
    // pair, and soundNumber must turn the pair back into n.
    void soundLocation()
    {
        QFETCH(int, n);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        SoundLocation at;
        QVERIFY(ModuleLayout::soundLocation(n, &at));
        QCOMPARE(at.folder, folder);
        QCOMPARE(at.file, file);
        QCOMPARE(soundWavRelativePath(n), folder + '/' + file + ".wav");
        QCOMPARE(soundPrmRelativePath(n), folder + '/' + file + ".prm");
        QCOMPARE(soundNumber(folder, file), n);
    }

    void soundNumbersOutsideRangeAreRefused_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("0") << 0;
        // 10000 would need folder 101, past the last folder, 100.
        QTest::newRow("10000 has no folder") << 10000;
        QTest::newRow("65535") << 65535;
        QTest::newRow("-1") << -1;
    }

    void soundNumbersOutsideRangeAreRefused()
    {
        QFETCH(int, n);
        // Starting from "keep" shows that a refused number leaves the output untouched.
        SoundLocation at{QStringLiteral("keep"), QStringLiteral("keep")};
        QVERIFY(!ModuleLayout::soundLocation(n, &at));
        QCOMPARE(at.folder, QStringLiteral("keep"));
        QVERIFY(soundWavRelativePath(n).isEmpty());
        QVERIFY(soundPrmRelativePath(n).isEmpty());
    }

    // Every number has one place and every place gives its number back;
    // folder 001 never holds a file 100.
    void numberingIsOneToOne()
    {
        QSet<QString> places;
        // 99 places in folder 001 and 100 in each of folders 002 to 100 give 99 + 9900 = 9999,
        // matched by the final count.
        for (int n = 1; n <= 9999; ++n) {
            SoundLocation at;
            QVERIFY(ModuleLayout::soundLocation(n, &at));
            QVERIFY2(!(at.folder == QLatin1String("001") && at.file == QLatin1String("100")), qPrintable(QString::number(n)));
            const QString place = at.folder + '/' + at.file;
            // A place met twice would mean two numbers share one file.
            QVERIFY(!places.contains(place));
            places.insert(place);
            QCOMPARE(soundNumber(at.folder, at.file), n);
        }
        QCOMPARE(places.size(), 9999);
    }

    void soundNumberOfBadNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // 001/100 would be sound 0, which does not exist.
        QTest::newRow("001/100 is no sound") << "001" << "100";
        QTest::newRow("folder 000") << "000" << "001";
        QTest::newRow("folder 101") << "101" << "001";
        QTest::newRow("file 000") << "002" << "000";
        // Folder and file must be exactly three digits; a sign or a blank that a lenient number
        // parse would accept is refused as well.
        QTest::newRow("two digits") << "01" << "001";
        QTest::newRow("four digits") << "0001" << "001";
        QTest::newRow("sign") << "+01" << "001";
        QTest::newRow("blank") << " 01" << "001";
        QTest::newRow("letters") << "abc" << "001";
    }

    void soundNumberOfBadNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        // Every bad pair gives -1 rather than a number.
        QCOMPARE(soundNumber(folder, file), -1);
    }

    // --- kit files ---------------------------------------------------------------------

    void kitFileNames_data()
    {
        QTest::addColumn<int>("kit");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "k001.ini";
        QTest::newRow("5") << 5 << "k005.ini";
        QTest::newRow("42") << 42 << "k042.ini";
        QTest::newRow("100") << 100 << "k100.ini";
        // Only kits 1 to 100 have a file, named "k" plus three digits plus ".ini"; other numbers
        // give an empty name.
        QTest::newRow("0 has no file") << 0 << "";
        QTest::newRow("101 has no file") << 101 << "";
    }

    void kitFileNames()
    {
        QFETCH(int, kit);
        QFETCH(QString, name);
        QCOMPARE(kitFileName(kit), name);
        // Each valid name must turn back into its kit number.
        if (!name.isEmpty())
            QCOMPARE(ModuleLayout::kitNumberFromFileName(name), kit);
    }

    void kitNumberFromFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kit");
        QTest::newRow("k001.ini") << "k001.ini" << 1;
        QTest::newRow("k100.ini") << "k100.ini" << 100;
        // Upper case is accepted, but the digits must be exactly three and within 1 to 100, with
        // nothing before "k" or after ".ini".
        QTest::newRow("upper case") << "K007.INI" << 7;
        QTest::newRow("k000.ini") << "k000.ini" << -1;
        QTest::newRow("k101.ini") << "k101.ini" << -1;
        QTest::newRow("readme.ini") << "readme.ini" << -1;
        QTest::newRow("k1.ini") << "k1.ini" << -1;
        QTest::newRow("k0001.ini") << "k0001.ini" << -1;
        QTest::newRow("k001.ini.bak") << "k001.ini.bak" << -1;
        QTest::newRow("x001.ini") << "x001.ini" << -1;
        QTest::newRow("k-01.ini") << "k-01.ini" << -1;
        QTest::newRow("k 01.ini") << "k 01.ini" << -1;
        QTest::newRow("k001.txt") << "k001.txt" << -1;
    }

    void kitNumberFromFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, kit);
        QCOMPARE(ModuleLayout::kitNumberFromFileName(name), kit);
    }

    // --- the module folder's four names --------------------------------------------------

    void judgeFourName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("ok");
        QTest::newRow("exact") << QStringList{"KIT", "SYS", "WAV_DATA", "WAV_PRM"} << true;
        // Case and order are ignored; the four names must each appear once, with nothing else.
        QTest::newRow("any case and order") << QStringList{"wav_prm", "Sys", "kit", "WAV_data"} << true;
        QTest::newRow("three") << QStringList{"KIT", "SYS", "WAV_DATA"} << false;
        QTest::newRow("another name") << QStringList{"KIT", "SYS", "WAV_DATA", "backup"} << false;
        // Two spellings of KIT count as the same name twice, leaving SYS missing.
        QTest::newRow("one twice") << QStringList{"KIT", "kit", "WAV_DATA", "WAV_PRM"} << false;
        QTest::newRow("five") << QStringList{"KIT", "SYS", "WAV_DATA", "WAV_PRM", "x"} << false;
    }

    void judgeFourName()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, ok);
        QCOMPARE(ModuleLayout::judgeFourName(names), ok);
    }

    // --- case-blind look-up of the module's own names --------------------------------------

    void resolveMatchesOnlyTheModulesNames()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // A mount path with capitals, as /media/<user>/<DISK> may have.
        const QString disk = QDir(tmp.path()).filePath(QStringLiteral("User/MyDisk"));
        // The module tree on disk is spelled in lower case, while the request below uses upper
        // case.
        QVERIFY(QDir().mkpath(disk + "/rm415/wav_data/002"));
        QVERIFY(touch(disk + "/rm415/wav_data/002/100.wav"));

        // Each upper-case step of the request is matched to the disk's lower-case name below the
        // mount path.
        const QString found = resolveCaseInsensitive(disk, QStringLiteral("RM415/WAV_DATA/002/100.wav"));
        QCOMPARE(found, disk + "/rm415/wav_data/002/100.wav");
        // An existing spelling is returned as it is.
        QCOMPARE(resolveCaseInsensitive(disk, QStringLiteral("rm415/wav_data/002/100.wav")), found);
        // The mount path is never changed: a different case of it does not exist.
        QVERIFY(resolveCaseInsensitive(QDir(tmp.path()).filePath(QStringLiteral("user/mydisk")),
                                       QStringLiteral("RM415/WAV_DATA/002/100.wav"))
                    .isEmpty());
        // Nothing there, or a step out of the module: no path at all.
        QVERIFY(resolveCaseInsensitive(disk, QStringLiteral("RM415/WAV_DATA/002/101.wav")).isEmpty());
        // A ".." step is refused even though this one leads back into the module.
        QVERIFY(resolveCaseInsensitive(disk, QStringLiteral("RM415/../RM415/WAV_DATA")).isEmpty());
    }

    // --- checks of the disk ----------------------------------------------------------------

    void fullModulePasses()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        // Sounds 1, 2 and 99 fall in folder 001, 100 and 101 in folder 002, and 250 in folder 003,
        // so three numbered folders are expected.
        o.sounds = {1, 2, 99, 100, 101, 250};
        // With shuffle set, the checks below must hold whatever order the entries come in.
        o.shuffle = true;
        QVERIFY(makeDisk(disk, o));

        ModulePaths p;
        // The scan returns Ok and fills every path of p.
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        QCOMPARE(p.moduleDir, modulePath(disk));
        QCOMPARE(p.kitPath, modulePath(disk, "KIT"));
        QCOMPARE(p.sysPath, modulePath(disk, "SYS"));
        QCOMPARE(p.dataPath, modulePath(disk, "WAV_DATA"));
        QCOMPARE(p.prmPath, modulePath(disk, "WAV_PRM"));
        QCOMPARE(p.sysClickPath, modulePath(disk, "SYS/CLICK"));
        QCOMPARE(p.globalIniFile, modulePath(disk, "SYS/global.ini"));
        // No list1.ini was written, so its path stays empty.
        QVERIFY(p.list1IniFile.isEmpty());
        QVERIFY(p.ignoredKitFiles.isEmpty());

        // Every kit file at its number, whatever the listing order.
        QCOMPARE(p.kitFiles.size(), 100);
        // No kits were named in the options and the scan finds all 100, sorted so index k - 1
        // holds kit k.
        for (int k = 1; k <= 100; ++k) {
            QCOMPARE(p.kitFiles[k - 1].number, k);
            QCOMPARE(p.kitFiles[k - 1].path, modulePath(disk, "KIT/" + kitFileName(k)));
            // Each kit file holds exactly one kit record.
            QCOMPARE(QFileInfo(p.kitFiles[k - 1].path).size(), qint64(percussionpadfile::KIT_RECORD_SIZE));
        }
        QCOMPARE(fileNames(p.waveDataList), (QStringList{"001", "002", "003"}));
        QCOMPARE(fileNames(p.wavePrmList), (QStringList{"001", "002", "003"}));
        QCOMPARE(p.soundFolders.size(), 3);
        QCOMPARE(p.soundFolders[2].number, 3);
        // Each sound folder pairs its WAV_DATA and WAV_PRM paths under one number.
        QCOMPARE(p.soundFolders[2].dataPath, modulePath(disk, "WAV_DATA/003"));
        QCOMPARE(p.soundFolders[2].prmPath, modulePath(disk, "WAV_PRM/003"));
        // Nothing but the module lies on the disk.
        QVERIFY(ModuleLayout::holdsOnlyModule(disk.path()));
    }

    // A module folder with kit, Sys, WAV_data and wav_prm passes; the paths
    // carry the disk's spellings.
    void caseVariantsPass()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.moduleDir = QStringLiteral("rm415");
        o.kitDir = QStringLiteral("kit");
        o.sysDir = QStringLiteral("Sys");
        o.dataDir = QStringLiteral("WAV_data");
        o.prmDir = QStringLiteral("wav_prm");
        o.clickDir = QStringLiteral("Click");
        o.sounds = {7};
        QVERIFY(makeDisk(disk, o));
        // The fixture wrote global.ini; renaming it shows that SYS files are also found without
        // regard to case.
        QVERIFY(QFile::rename(QDir(disk.path()).filePath("rm415/Sys/global.ini"),
                              QDir(disk.path()).filePath("rm415/Sys/GLOBAL.INI")));

        ModulePaths p;
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        const QDir root(disk.path());
        QCOMPARE(p.moduleDir, root.filePath("rm415"));
        QCOMPARE(p.kitPath, root.filePath("rm415/kit"));
        QCOMPARE(p.sysPath, root.filePath("rm415/Sys"));
        QCOMPARE(p.dataPath, root.filePath("rm415/WAV_data"));
        QCOMPARE(p.prmPath, root.filePath("rm415/wav_prm"));
        QCOMPARE(p.sysClickPath, root.filePath("rm415/Sys/Click"));
        // The path keeps the disk's spelling, GLOBAL.INI.
        QCOMPARE(p.globalIniFile, root.filePath("rm415/Sys/GLOBAL.INI"));
        QVERIFY(ModuleLayout::holdsOnlyModule(disk.path()));
    }

    void failedChecks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("offending");
        QTest::newRow("root holds a file") << "rootFile" << int(ModuleCheck::RootHoldsFile) << "notes.txt";
        // Faults of a whole folder name no offending path, so an empty file name is expected.
        QTest::newRow("no module folder") << "noModule" << int(ModuleCheck::NoModuleFolder) << "";
        QTest::newRow("no KIT") << "noKit" << int(ModuleCheck::FoldersMissing) << "";
        // A file named KIT does not stand for the folder.
        QTest::newRow("KIT is a file") << "kitIsFile" << int(ModuleCheck::FoldersMissing) << "";
        QTest::newRow("no CLICK") << "noClick" << int(ModuleCheck::NoClick) << "";
        QTest::newRow("CLICK is a file") << "clickIsFile" << int(ModuleCheck::NoClick) << "";
        QTest::newRow("stray file in a WAV_PRM folder") << "strayPrm" << int(ModuleCheck::BadPrmFolder) << "notes.txt";
        // Inside WAV_PRM folders only the lower-case ".prm" suffix passes, although folder names
        // elsewhere are matched without case.
        QTest::newRow("upper-case .PRM") << "upperPrm" << int(ModuleCheck::BadPrmFolder) << "005.PRM";
        QTest::newRow("folder in a WAV_PRM folder") << "prmSubfolder" << int(ModuleCheck::BadPrmFolder) << "old";
    }

    void failedChecks()
    {
        QFETCH(QString, fault);
        QFETCH(int, check);
        QFETCH(QString, offending);
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.sounds = {1, 5};
        o.kits = {1, 2};
        // CLICK is left out through the options; every other fault is made after the fixture has
        // written a sound disk.
        if (fault == QLatin1String("noClick"))
            o.clickDir.clear();
        QVERIFY(makeDisk(disk, o));
        const QDir root(disk.path());
        if (fault == QLatin1String("rootFile")) {
            QVERIFY(touch(root.filePath("notes.txt")));
        } else if (fault == QLatin1String("noModule")) {
            QVERIFY(QDir(root.filePath("RM415")).removeRecursively());
            // The root then holds a folder, but not the module folder.
            QVERIFY(root.mkdir("Music"));
        } else if (fault == QLatin1String("noKit")) {
            QVERIFY(QDir(root.filePath("RM415/KIT")).removeRecursively());
        } else if (fault == QLatin1String("kitIsFile")) {
            QVERIFY(QDir(root.filePath("RM415/KIT")).removeRecursively());
            QVERIFY(touch(root.filePath("RM415/KIT")));
        } else if (fault == QLatin1String("clickIsFile")) {
            QVERIFY(QDir(root.filePath("RM415/SYS/CLICK")).removeRecursively());
            QVERIFY(touch(root.filePath("RM415/SYS/CLICK")));
        } else if (fault == QLatin1String("strayPrm")) {
            QVERIFY(touch(root.filePath("RM415/WAV_PRM/001/notes.txt")));
        } else if (fault == QLatin1String("upperPrm")) {
            // Sounds 1 and 5 put 001.prm and 005.prm in folder 001; renaming one is the only
            // change.
            QVERIFY(QFile::rename(root.filePath("RM415/WAV_PRM/001/005.prm"), root.filePath("RM415/WAV_PRM/001/005.PRM")));
        } else if (fault == QLatin1String("prmSubfolder")) {
            QVERIFY(root.mkpath("RM415/WAV_PRM/001/old"));
        }

        ModulePaths p;
        // The result is compared as an int, the type of the table's column.
        QCOMPARE(int(scanModule(disk.path(), &p)), check);
        // The offending path is compared by its last name only, since it lies under a temporary
        // folder.
        QCOMPARE(QFileInfo(p.offendingPath).fileName(), offending);
    }

    // Hidden entries (a computer's own traces) and system folders take no part.
    void hiddenAndSystemEntriesAreSkipped()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.sounds = {1};
        o.kits = {1};
        QVERIFY(makeDisk(disk, o));
        const QDir root(disk.path());
        // A dot file at the root and a system folder do not count as a root file, and the two dot
        // files among the .prm files do not make that folder bad.
        QVERIFY(touch(root.filePath(".hidden-root-file")));
        QVERIFY(root.mkdir("System Volume Information"));
        QVERIFY(touch(root.filePath("System Volume Information/IndexerVolumeGuid")));
        QVERIFY(touch(root.filePath("RM415/WAV_PRM/001/._001.prm")));
        QVERIFY(touch(root.filePath("RM415/WAV_PRM/001/.DS_Store")));

        ModulePaths p;
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        QVERIFY(ModuleLayout::holdsOnlyModule(disk.path()));
        // moduleEntries applies the same skip, listing only 001.prm.
        QCOMPARE(names(moduleEntries(root.filePath("RM415/WAV_PRM/001"))), QStringList{"001.prm"});
    }

    // Numbered folders are taken by their names, not by their listing
    // position; other folders of WAV_DATA are left out.
    void soundFoldersByName()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.sounds = {250, 150, 1};  // folders 003, 002, 001 made in that order
        o.kits = {1};
        QVERIFY(makeDisk(disk, o));
        const QDir root(disk.path());
        QVERIFY(root.mkpath("RM415/WAV_DATA/backup"));
        // "0005" has four digits and "101" is past the last folder, so both are left out along
        // with "backup".
        QVERIFY(root.mkpath("RM415/WAV_DATA/0005"));
        QVERIFY(root.mkpath("RM415/WAV_DATA/101"));
        QVERIFY(root.mkpath("RM415/WAV_DATA/005"));  // no WAV_PRM twin

        ModulePaths p;
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        // Folder 005 is taken even without a WAV_PRM twin, and the lists come in number order
        // although the folders were made 003, 002, 001.
        QCOMPARE(fileNames(p.waveDataList), (QStringList{"001", "002", "003", "005"}));
        QCOMPARE(fileNames(p.wavePrmList), (QStringList{"001", "002", "003"}));
        QCOMPARE(p.soundFolders.size(), 4);
        QCOMPARE(p.soundFolders[3].number, 5);
        // The missing twin leaves prmPath empty rather than failing the scan.
        QVERIFY(p.soundFolders[3].prmPath.isEmpty());

        // A module whose first folder is 002 still has that folder.
        QVERIFY(QDir(root.filePath("RM415/WAV_DATA/001")).removeRecursively());
        QVERIFY(QDir(root.filePath("RM415/WAV_PRM/001")).removeRecursively());
        // With folder 001 gone from both trees the lists start at the lowest folder present.
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        QCOMPARE(fileNames(p.waveDataList).first(), QStringLiteral("002"));
        QCOMPARE(fileNames(p.wavePrmList).first(), QStringLiteral("002"));
    }

    // Only kit files named k001 .. k100 take a slot; SYS files are taken by
    // their own names.
    void kitAndSysFilesByName()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {3, 1, 2};
        QVERIFY(makeDisk(disk, o));
        const QDir root(disk.path());
        for (const char* n : {"readme.ini", "k000.ini", "k101.ini", "notes.txt"})
            QVERIFY(touch(root.filePath(QStringLiteral("RM415/KIT/") + QLatin1String(n))));
        // K007.INI is taken as kit 7 without regard to case.
        QVERIFY(touch(root.filePath("RM415/KIT/K007.INI")));
        QVERIFY(root.mkpath("RM415/KIT/k004.ini"));  // a folder is no kit file
        QVERIFY(touch(root.filePath("RM415/SYS/old_global.ini")));
        QVERIFY(touch(root.filePath("RM415/SYS/list1.ini")));
        QVERIFY(touch(root.filePath("RM415/SYS/LIST2.INI")));

        ModulePaths p;
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        QVector<int> numbers;
        for (const KitFile& k : p.kitFiles)
            numbers << k.number;
        // Numbers come as 1, 2, 3, 7 though the kits were written 3, 1, 2; the folder named
        // k004.ini takes no slot.
        QCOMPARE(numbers, (QVector<int>{1, 2, 3, 7}));
        QStringList ignored;
        for (const QString& f : p.ignoredKitFiles)
            ignored << QFileInfo(f).fileName();
        ignored.sort();
        // Only .ini files without a valid kit number are listed as ignored; notes.txt and the
        // folder k004.ini are not.
        QCOMPARE(ignored, (QStringList{"k000.ini", "k101.ini", "readme.ini"}));
        // old_global.ini does not take the place of global.ini, and list1.ini and LIST2.INI are
        // found in either case.
        QCOMPARE(p.globalIniFile, root.filePath("RM415/SYS/global.ini"));
        QCOMPARE(p.list1IniFile, root.filePath("RM415/SYS/list1.ini"));
        QCOMPARE(p.list2IniFile, root.filePath("RM415/SYS/LIST2.INI"));
    }

    // A second scan replaces the lists instead of adding to them.
    void secondScanDoesNotDuplicate()
    {
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.sounds = {1};
        QVERIFY(makeDisk(disk, o));
        ModulePaths p;
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        // The second scan fills the same ModulePaths.
        QCOMPARE(scanModule(disk.path(), &p), ModuleCheck::Ok);
        // Still 100 kits and one sound folder, not twice as many.
        QCOMPARE(p.kitFiles.size(), 100);
        QCOMPARE(p.waveDataList.size(), 1);
    }

    void driveContent_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("content");
        // Only a root holding the module folder, with that folder holding exactly its four
        // entries, is ModuleOnly.
        QTest::newRow("module alone") << "" << int(DriveContent::ModuleOnly);
        QTest::newRow("a file beside it") << "file" << int(DriveContent::Other);
        QTest::newRow("a folder beside it") << "folder" << int(DriveContent::Other);
        QTest::newRow("fifth entry in the module folder") << "fifth" << int(DriveContent::Other);
        // Exactly four entries that are not the four expected folders, by name or by kind, give
        // OtherFourEntries; a fifth entry gives Other instead.
        QTest::newRow("four with another name") << "backup" << int(DriveContent::OtherFourEntries);
        QTest::newRow("a file among the four") << "fileAmongFour" << int(DriveContent::OtherFourEntries);
        // With the module folder removed the root is empty, and that counts as Other.
        QTest::newRow("empty drive") << "empty" << int(DriveContent::Other);
    }

    void driveContent()
    {
        QFETCH(QString, extra);
        QFETCH(int, content);
        QTemporaryDir disk;
        ModuleFixture::Options o;
        o.kits = {1};
        QVERIFY(makeDisk(disk, o));
        QDir root(disk.path());
        if (extra == QLatin1String("file"))
            QVERIFY(touch(root.filePath("photo.jpg")));
        else if (extra == QLatin1String("folder"))
            QVERIFY(root.mkdir("Music"));
        else if (extra == QLatin1String("fifth"))
            QVERIFY(root.mkdir("RM415/SAVE"));
        else if (extra == QLatin1String("backup"))
            QVERIFY(root.rename("RM415/WAV_PRM", "RM415/backup"));
        else if (extra == QLatin1String("fileAmongFour")) {
            QVERIFY(QDir(root.filePath("RM415/WAV_PRM")).removeRecursively());
            QVERIFY(touch(root.filePath("RM415/WAV_PRM")));
        } else if (extra == QLatin1String("empty")) {
            QVERIFY(QDir(root.filePath("RM415")).removeRecursively());
        }
        QCOMPARE(int(ModuleLayout::driveContent(disk.path())), content);
        // holdsOnlyModule must agree with driveContent, true exactly for ModuleOnly.
        QCOMPARE(ModuleLayout::holdsOnlyModule(disk.path()), content == int(DriveContent::ModuleOnly));
    }

    // On a FAT volume (listing in creation order, names matched without
    // case by the file system itself) the shuffled module scans the same.
    void scanOnFatVolume()
    {
        QString why;
        // Without a FAT volume or a FUSE mount the test is skipped, not failed.
        if (!ModuleFixture::FatVolume::available(&why))
            QSKIP(qPrintable(QStringLiteral("no FAT volume here: ") + why));
        QTemporaryDir work;
        QVERIFY(work.isValid());
        ModuleFixture::FatVolume fat;
        if (!fat.create(work.filePath("disk.img"), work.filePath("mnt"), 8, QString(), &why))
            QSKIP(qPrintable(QStringLiteral("FUSE mount not possible here: ") + why));

        ModuleFixture::Options o;
        o.sounds = {1, 2, 3, 100, 101};
        o.shuffle = true;
        o.seed = 7;
        QString error;
        // The same fixture is written onto the mounted volume.
        QVERIFY2(ModuleFixture::write(fat.mountPoint(), o, &error), qPrintable(error));

        // The kit folder lists in creation order, not in name order.
        const QStringList listed = names(moduleEntries(QDir(fat.mountPoint()).filePath("RM415/KIT")));
        QCOMPARE(listed.size(), 100);
        QStringList sorted = listed;
        sorted.sort(Qt::CaseInsensitive);
        // The listing must differ from name order, or the numbers below would not show that the
        // scan sorts by number.
        QVERIFY(listed != sorted);

        ModulePaths p;
        const ModuleCheck c = scanModule(fat.mountPoint(), &p);
        // On failure the message gives the check's number and the offending path.
        QVERIFY2(c == ModuleCheck::Ok, qPrintable(QStringLiteral("check %1 at %2").arg(int(c)).arg(p.offendingPath)));
        QCOMPARE(p.kitFiles.size(), 100);
        for (int k = 1; k <= 100; ++k)
            QCOMPARE(p.kitFiles[k - 1].number, k);
        QCOMPARE(fileNames(p.waveDataList), (QStringList{"001", "002"}));
        // A lower-case request still finds the upper-case module tree on this volume.
        QCOMPARE(resolveCaseInsensitive(fat.mountPoint(), QStringLiteral("rm415/wav_data/002/100.wav")).isEmpty(), false);
        // The unmount itself must succeed.
        QVERIFY(fat.unmount());
    }
};

QTEST_GUILESS_MAIN(TestModuleLayout)
#include "tst_modulelayout.moc"
