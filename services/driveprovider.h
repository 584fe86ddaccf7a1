#pragma once
// Where the computer's removable drives are: the Select Disk window lists
// them, the kit-file dialogs start in one of them, and online mode asks
// whether the module's drive is still there.
//
// SystemDriveProvider asks the system: on Linux the mounted volumes
// (QStorageInfo) whose block device is removable in sysfs or that are
// mounted under /media or /run/media; on Windows the drive roots of the
// removable drive type; on macOS the volumes in /Volumes.
// FakeDriveProvider serves a list of folders for tests.

#include <QString>
#include <QVector>

class DriveProvider
{
public:
    struct Drive {
        QString rootPath;     // the mount path or drive root, as the system gives it
        QString displayName;  // the volume label, or the root when it has none

        bool operator==(const Drive& o) const { return rootPath == o.rootPath && displayName == o.displayName; }
    };

    virtual ~DriveProvider() = default;

    // The removable drives, in the system's order.
    virtual QVector<Drive> removableDrives() const = 0;

    // True when `path` exists and lies on one of the removable drives (the
    // drive's root itself or anything below it).
    virtual bool isPresent(const QString& path) const;

    // True when `path` is `root` or lies below it; the comparison is exact
    // (a drive's mount path is never matched without case).
    static bool isOnDrive(const QString& path, const QString& root);
};

class SystemDriveProvider final : public DriveProvider
{
public:
    // sysRoot is where sysfs is mounted (tests point it at a made-up tree).
    explicit SystemDriveProvider(const QString& sysRoot = QStringLiteral("/sys"));
    QVector<Drive> removableDrives() const override;

    // Linux: whether sysfs marks the block device of `device` ("/dev/sdb1",
    // "/dev/mmcblk0p1", a /dev/disk/by-* link) as removable; a partition
    // answers for its disk.
    static bool isRemovableBlockDevice(const QString& sysRoot, const QString& device);
    // Linux: whether a volume mounted at `mountPath` was mounted for a user
    // as a removable medium (under /media or /run/media).
    static bool isMediaMount(const QString& mountPath);

private:
    QString m_sysRoot;
};

class FakeDriveProvider final : public DriveProvider
{
public:
    FakeDriveProvider() = default;
    explicit FakeDriveProvider(const QVector<Drive>& drives) : m_drives(drives) {}

    QVector<Drive> removableDrives() const override { return m_drives; }

    void setDrives(const QVector<Drive>& drives) { m_drives = drives; }
    // A drive named after its folder's name.
    void addDrive(const QString& rootPath, const QString& displayName = QString());
    // Takes the drive out, as when it is unplugged.
    void removeDrive(const QString& rootPath);

private:
    QVector<Drive> m_drives;
};
