#pragma once
// A small file system of the test's own (tmpfs) that the test can fill up:
// a write of a few bytes then goes into the file's buffer without a fault
// and fails only when the buffer is written out (the flush, the close), as
// on a full disk. Mounting needs the right to mount (root on Linux); where
// it is refused isMounted() is false and why() says why, for QSKIP. The
// file system goes (lazily, so also with a file still open) with the
// object, on every path out of the test.
//
//   FullVolume volume(256 * 1024);
//   if (!volume.isMounted())
//       QSKIP(qPrintable(volume.why()));
//   ... write the old file ...
//   QVERIFY(volume.fill());
//   ... the save fails: the old file stays ...
//   volume.release();           // room again: the next save succeeds

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

class FullVolume {
public:
    explicit FullVolume(qint64 bytes = 256 * 1024)
    {
#ifdef Q_OS_LINUX
        if (!m_base.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        m_root = QDir(m_base.path()).filePath(QStringLiteral("volume"));
        m_path = QDir(m_root).filePath(QStringLiteral("files"));
        m_blocks = bytes / 4096 + 16;
        if (!QDir().mkpath(m_root)) {
            m_why = QStringLiteral("cannot make the mount point");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        if (::mount("tmpfs", QFile::encodeName(m_root).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
            != 0) {
            m_why = QStringLiteral("tmpfs cannot be mounted here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
        if (!QDir().mkpath(m_path)) {
            m_why = QStringLiteral("cannot make a folder on the tmpfs");
            unmount();
        }
#else
        Q_UNUSED(bytes)
        m_why = QStringLiteral("a tmpfs needs Linux");
#endif
    }
    ~FullVolume() { unmount(); }
    FullVolume(const FullVolume&) = delete;
    FullVolume& operator=(const FullVolume&) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // A folder on the file system for the test's files; the filling is
    // outside it.
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

    // Fills what is left with a file of its own until a write fails for want
    // of room; true when it did. A file made afterwards gets no byte.
    bool fill()
    {
#ifdef Q_OS_LINUX
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                              0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        bool full = false;
        for (qint64 i = 0; i < m_blocks; ++i) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
        ::close(fd);
        return full;
#else
        return false;
#endif
    }
    // Removes the filling: there is room again.
    bool release() { return QFile::remove(fillerPath()); }

    // Mounts the file system again read-only (or read-write again).
    bool remount(bool readOnly)
    {
#ifdef Q_OS_LINUX
        return m_mounted
               && ::mount("tmpfs", QFile::encodeName(m_root).constData(), "tmpfs",
                          MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), nullptr)
                      == 0;
#else
        Q_UNUSED(readOnly)
        return false;
#endif
    }

    bool unmount()
    {
#ifdef Q_OS_LINUX
        if (m_mounted && ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH) != 0)
            return false;
#endif
        m_mounted = false;
        return true;
    }

private:
    QString fillerPath() const { return QDir(m_root).filePath(QStringLiteral("filler")); }

    QTemporaryDir m_base;
    QString m_root;
    QString m_path;
    qint64 m_blocks = 0;
    QString m_why;
    bool m_mounted = false;
};
