// The POSIX side of MemoryMapFile (macOS and Linux).
#include "platform/memorymapfile.h"

#ifndef Q_OS_WIN

#include <QDebug>
#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool MemoryMapFile::isOpen() const
{
    return fd != -1;
}

bool MemoryMapFile::closeFile()
{
    if (fd == -1)
        return true;
    // The descriptor is gone after close() whatever it returns; a failure
    // (EINTR included) is not retried, only reported.
    const bool closed = ::close(fd) == 0;
    fd = -1;
    return closed;
}

bool MemoryMapFile::openAndMap(bool readOnly)
{
    // The file system's own encoding of the name (decomposed UTF-8 on macOS).
    const QByteArray name = QFile::encodeName(path);
    fd = ::open(name.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd == -1) {
        qDebug() << "Failed to open file.";
        return false;
    }

    struct stat st;
    if (::fstat(fd, &st) != 0) {
        qDebug() << "Failed to get file size.";
        closeFile();
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
        qDebug() << "Failed to map file to memory.";
        closeFile();
        return false;
    }
    length = quint64(st.st_size);

    void* mapped = ::mmap(nullptr, size_t(length), readOnly ? PROT_READ : (PROT_READ | PROT_WRITE), MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        qDebug() << "Failed to map file to memory.";
        closeFile();
        return false;
    }
    address = static_cast<char*>(mapped);
    return true;
}

bool MemoryMapFile::unmapView()
{
    return ::munmap(address, size_t(length)) == 0;
}

bool MemoryMapFile::flushView()
{
    return ::msync(address, size_t(length), MS_SYNC) == 0;
}

#endif // !Q_OS_WIN
