/*
 * Decides which paths lie on removable drives. The base class compares cleaned paths by prefix
 * against the drives that a subclass lists. The system provider gathers those drives per platform,
 * on Linux from sysfs under a settable root and from media mount folders, while the fake provider
 * keeps a plain list that tests edit. isPresent() asks removableDrives() anew on each call, so a
 * drive taken out stops counting at once.
 */
#include "driveprovider.h"

#include "model/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool DriveProvider::isOnDrive(const QString& path, const QString& root)
{
    // An empty path or root matches nothing, so an unset root never claims every path.
    if (path.isEmpty() || root.isEmpty())
        return false;
    // Both sides are cleaned and given '/' separators, so "E:\kits\" and "E:/kits" compare equal;
    // case is kept.
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString r = QDir::cleanPath(QDir::fromNativeSeparators(root));
    if (p == r)
        return true;
    // A drive root such as "E:/" or "/" already ends in a separator.
    const QString prefix = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
    return p.startsWith(prefix);
}

bool DriveProvider::isPresent(const QString& path) const
{
    // A path that no longer exists is not present, even when it lies under a listed drive.
    if (!QFileInfo::exists(path))
        return false;
    for (const Drive& d : removableDrives()) {
        if (isOnDrive(path, d.rootPath))
            return true;
    }
    return false;
}

// --- the system's drives ----------------------------------------------------------

SystemDriveProvider::SystemDriveProvider(const QString& sysRoot) : m_sysRoot(sysRoot) {}

namespace {

bool readsOne(const QString& file)
{
    QFile f(file);
    if (!RegularFile::openForReading(f))
        return false;
    // At most 8 bytes are read, and the trailing newline is trimmed. Any content other than "1",
    // or a file that cannot be opened, gives false.
    return f.read(8).trimmed() == "1";
}

} // namespace

bool SystemDriveProvider::isRemovableBlockDevice(const QString& sysRoot, const QString& device)
{
    // Only names under /dev count; any other device name is never removable.
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // /dev/disk/by-label/NAME and the like are links to the device node.
    const QString node = QFileInfo(device).isSymLink() ? QFileInfo(device).canonicalFilePath() : device;
    const QString name = QFileInfo(node).fileName();
    if (name.isEmpty())
        return false;
    const QDir block(QDir(sysRoot).filePath(QStringLiteral("block")));
    // A whole disk: /sys/block/<name>/removable.
    const QString whole = block.filePath(name + QStringLiteral("/removable"));
    if (QFileInfo::exists(whole))
        return readsOne(whole);
    // A partition: /sys/block/<disk>/<name>; the disk answers for it.
    const QStringList disks = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Each disk folder is searched for a subfolder named after the partition, and the first disk
    // found answers. For example, /sys/block/sdb/sdb1 leads to reading /sys/block/sdb/removable.
    for (const QString& disk : disks) {
        if (QFileInfo(block.filePath(disk + QLatin1Char('/') + name)).isDir())
            return readsOne(block.filePath(disk + QStringLiteral("/removable")));
    }
    return false;
}

bool SystemDriveProvider::isMediaMount(const QString& mountPath)
{
    const QString p = QDir::cleanPath(mountPath);
    // After cleanPath, "/media" alone does not match; only paths below it do.
    return p.startsWith(QLatin1String("/media/")) || p.startsWith(QLatin1String("/run/media/"));
}

QVector<DriveProvider::Drive> SystemDriveProvider::removableDrives() const
{
    QVector<Drive> drives;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    (void)m_sysRoot;  // sysfs is Linux's
#endif
#if defined(Q_OS_WIN)
    for (const QFileInfo& fi : QDir::drives()) {
        const QString root = fi.absoluteFilePath();  // "E:/"
        // GetDriveTypeW takes the root with native separators, "E:\".
        if (GetDriveTypeW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(root).utf16())) == DRIVE_REMOVABLE)
            drives.append({root, QStorageInfo(root).displayName()});
    }
#elif defined(Q_OS_MACOS)
    const QDir volumes(QStringLiteral("/Volumes"));
    for (const QString& name : volumes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        drives.append({volumes.filePath(name), name});
#else
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Invalid volumes, volumes that are not ready and the root file system are never listed.
        if (!v.isValid() || !v.isReady() || v.isRoot())
            continue;
        const QString root = v.rootPath();
        // Either test alone is enough to list the volume.
        if (isRemovableBlockDevice(m_sysRoot, QString::fromLocal8Bit(v.device())) || isMediaMount(root))
            drives.append({root, v.name().isEmpty() ? root : v.name()});
    }
#endif
    return drives;
}

// --- a list of folders for tests --------------------------------------------------

void FakeDriveProvider::addDrive(const QString& rootPath, const QString& displayName)
{
    // Without a display name, the folder's own name is used: "/tmp/drive1" is named "drive1".
    m_drives.append({rootPath, displayName.isEmpty() ? QFileInfo(rootPath).fileName() : displayName});
}

void FakeDriveProvider::removeDrive(const QString& rootPath)
{
    // The walk goes backwards so that a removal does not skip the next entry; every entry with
    // that root is removed, duplicates included.
    for (int i = m_drives.size() - 1; i >= 0; --i) {
        if (m_drives.at(i).rootPath == rootPath)
            m_drives.remove(i);
    }
}
