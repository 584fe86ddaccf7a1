// The drive provider: which mounted volumes count as removable drives
// (sysfs on a made-up tree, the /media rule), whether a path is still on a
// drive, the fake provider, and the system's provider on a real FAT volume
// mounted under /media where FUSE works.

#include "services/driveprovider.h"
#include "modulefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestDriveProvider : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_sys;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // A made-up sysfs: a USB stick sdb with partition sdb1, a fixed disk
        // sda with sda2, an SD card reader mmcblk0 with mmcblk0p1.
        m_sys = m_tmp.filePath(QStringLiteral("sys"));
        // A USB stick is a disk whose removable flag reads "1"; its partition sdb1 is only a
        // subfolder and has no flag file of its own.
        QVERIFY(writeFile(m_sys + "/block/sdb/removable", "1\n"));
        QVERIFY(QDir().mkpath(m_sys + "/block/sdb/sdb1"));
        QVERIFY(writeFile(m_sys + "/block/sda/removable", "0\n"));
        QVERIFY(QDir().mkpath(m_sys + "/block/sda/sda2"));
        QVERIFY(writeFile(m_sys + "/block/mmcblk0/removable", "1\n"));
        QVERIFY(QDir().mkpath(m_sys + "/block/mmcblk0/mmcblk0p1"));
        // A disk whose flag is a FIFO without a writer: read, it would wait
        // for ever.
        QVERIFY(QDir().mkpath(m_sys + "/block/sdc/sdc1"));
        // The FIFO takes the place of the flag file; mkfifo returns 0 when made. The sdc rows
        // expect false, so the lookup must return without waiting for a writer that never comes.
        QCOMPARE(::mkfifo(QFile::encodeName(m_sys + "/block/sdc/removable").constData(), 0600), 0);
    }

    void removableBlockDevice_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("removable");
        QTest::newRow("removable disk") << "/dev/sdb" << true;
        // sdb1 has no flag of its own, so its answer has to come from the disk folder that holds
        // it.
        QTest::newRow("its partition") << "/dev/sdb1" << true;
        QTest::newRow("card partition") << "/dev/mmcblk0p1" << true;
        QTest::newRow("fixed disk") << "/dev/sda" << false;
        QTest::newRow("fixed partition") << "/dev/sda2" << false;
        // No folder for sdz exists in the made-up tree, so an unknown device counts as not
        // removable rather than failing.
        QTest::newRow("unknown device") << "/dev/sdz1" << false;
        QTest::newRow("flag is a FIFO") << "/dev/sdc" << false;
        QTest::newRow("partition, flag is a FIFO") << "/dev/sdc1" << false;
        // Names without a /dev/ path, such as file system types or an empty string, are never
        // removable.
        QTest::newRow("not a device") << "tmpfs" << false;
        QTest::newRow("fuse") << "fusefat" << false;
        QTest::newRow("empty") << "" << false;
    }

    void removableBlockDevice()
    {
        QFETCH(QString, device);
        QFETCH(bool, removable);
        QCOMPARE(SystemDriveProvider::isRemovableBlockDevice(m_sys, device), removable);
    }

    void mediaMount_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("media");
        // A mount counts only below /media or /run/media. The prefix must match whole path parts
        // from the start, so /home/media/x and /mediafiles/x fail, and /media itself is no drive.
        QTest::newRow("/media/user/DISK") << "/media/user/DISK" << true;
        QTest::newRow("/run/media/user/DISK") << "/run/media/user/DISK" << true;
        QTest::newRow("/media itself") << "/media" << false;
        QTest::newRow("/mnt/disk") << "/mnt/disk" << false;
        QTest::newRow("/home/media/x") << "/home/media/x" << false;
        QTest::newRow("/mediafiles") << "/mediafiles/x" << false;
    }

    void mediaMount()
    {
        QFETCH(QString, path);
        QFETCH(bool, media);
        QCOMPARE(SystemDriveProvider::isMediaMount(path), media);
    }

    void onDrive_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("on");
        QTest::newRow("below") << "/media/u/DISK/RM415/KIT" << "/media/u/DISK" << true;
        QTest::newRow("the root") << "/media/u/DISK" << "/media/u/DISK" << true;
        // A trailing slash on the root is ignored. The "a longer name" row shows the match stops
        // at a part boundary, and "other case" shows it is case-sensitive.
        QTest::newRow("root with slash") << "/media/u/DISK/RM415" << "/media/u/DISK/" << true;
        QTest::newRow("a longer name") << "/media/u/DISK2/RM415" << "/media/u/DISK" << false;
        QTest::newRow("other case") << "/media/u/disk/RM415" << "/media/u/DISK" << false;
        // Drive-letter roots such as E:/ follow the same prefix rule.
        QTest::newRow("drive root") << "E:/RM415/KIT" << "E:/" << true;
        QTest::newRow("other drive") << "F:/RM415" << "E:/" << false;
        QTest::newRow("empty path") << "" << "E:/" << false;
        QTest::newRow("empty root") << "/x" << "" << false;
    }

    void onDrive()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(bool, on);
        QCOMPARE(DriveProvider::isOnDrive(path, root), on);
    }

    void fakeProvider()
    {
        const QString disk = m_tmp.filePath(QStringLiteral("fake/DISK"));
        QVERIFY(QDir().mkpath(disk + "/RM415/KIT"));
        FakeDriveProvider drives;
        QVERIFY(drives.removableDrives().isEmpty());
        drives.addDrive(disk);
        // The display name is the last part of the root, so a root ending in DISK gives "DISK".
        QCOMPARE(drives.removableDrives(), (QVector<DriveProvider::Drive>{{disk, QStringLiteral("DISK")}}));
        QVERIFY(drives.isPresent(disk + "/RM415/KIT"));
        QVERIFY(drives.isPresent(disk));
        // isPresent needs the path to exist as well as to lie on a drive, so SYS, which was never
        // made, fails.
        QVERIFY(!drives.isPresent(disk + "/RM415/SYS"));  // not there
        // m_tmp exists but lies on no added drive.
        QVERIFY(!drives.isPresent(m_tmp.path()));         // not on a drive
        drives.removeDrive(disk);
        // After removeDrive, even a path that still exists is not present.
        QVERIFY(!drives.isPresent(disk + "/RM415/KIT"));
    }

    // The system's provider lists only mounts that exist, never the root file system.
    void systemProviderLists()
    {
        SystemDriveProvider system;
        for (const DriveProvider::Drive& d : system.removableDrives()) {
            QVERIFY2(QFileInfo(d.rootPath).isDir(), qPrintable(d.rootPath));
            QVERIFY(d.rootPath != QLatin1String("/"));
            QVERIFY(!d.displayName.isEmpty());
        }
        QVERIFY(!system.isPresent(QStringLiteral("/")));
        // The test binary's own folder is never on a removable drive as the system provider sees
        // it.
        QVERIFY(!system.isPresent(QCoreApplication::applicationDirPath()));
    }

    // A FAT volume mounted under /media is a removable drive until it is
    // unmounted, as a module that is unplugged.
    void systemProviderOnFatVolume()
    {
        QString why;
        if (!ModuleFixture::FatVolume::available(&why))
            QSKIP(qPrintable(QStringLiteral("no FAT volume here: ") + why));
        // The process id in the name keeps runs that happen at the same time from sharing a mount
        // point.
        const QString mountPoint = QStringLiteral("/media/zqe-test-%1").arg(QCoreApplication::applicationPid());
        if (!QDir().mkpath(mountPoint))
            QSKIP("cannot make a mount point under /media (not root)");
        // This guard is declared before fat, so it is destroyed after it. rmdir removes the mount
        // point on every way out of the test, including QSKIP and failed checks, and only if the
        // folder is empty.
        struct RemoveMountPoint {
            QString path;
            ~RemoveMountPoint() { QDir().rmdir(path); }
        } cleanup{mountPoint};

        ModuleFixture::FatVolume fat;
        if (!fat.create(m_tmp.filePath(QStringLiteral("disk.img")), mountPoint, 8, QString(), &why))
            QSKIP(qPrintable(QStringLiteral("FUSE mount not possible here: ") + why));
        ModuleFixture::Options o;
        // The module tree written here is what puts RM415/KIT below the mount point for the
        // isPresent check.
        o.kits = {1};
        QString error;
        QVERIFY2(ModuleFixture::write(mountPoint, o, &error), qPrintable(error));

        SystemDriveProvider system;
        bool listed = false;
        // Once a drive matches the mount point, listed stays true.
        for (const DriveProvider::Drive& d : system.removableDrives())
            listed = listed || d.rootPath == mountPoint;
        QVERIFY2(listed, "the FAT volume under /media is not listed");
        QVERIFY(system.isPresent(mountPoint + "/RM415/KIT"));

        // After unmounting, the mount point folder still exists until the guard removes it. So
        // both checks below show that an unmounted volume is neither listed nor present, the way a
        // module behaves once it is unplugged.
        QVERIFY(fat.unmount());
        for (const DriveProvider::Drive& d : system.removableDrives())
            QVERIFY(d.rootPath != mountPoint);
        QVERIFY(!system.isPresent(mountPoint + "/RM415/KIT"));
    }
};

// The main function this makes runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDriveProvider)
#include "tst_driveprovider.moc"
