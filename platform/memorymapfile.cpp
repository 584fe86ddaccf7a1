// The POSIX side of MemoryMapFile (macOS and Linux).
#include "platform/memorymapfile.h"

#ifndef Q_OS_WIN

#include <QDebug>
#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MemoryMapFile::MemoryMapFile(const QString& path) : path(path)
{
}

MemoryMapFile::~MemoryMapFile()
{
    if (address)
        unmapFile();
    closeFile();
}

void MemoryMapFile::closeFile()
{
    if (fd != -1) {
        ::close(fd);
        fd = -1;
    }
}

bool MemoryMapFile::mapFile(bool readOnly)
{
    if (address || fd != -1)
        return false;  // one mapping per object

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
    writable = !readOnly;
    return true;
}

bool MemoryMapFile::unmapFile()
{
    if (!address)
        return true;
    if (::munmap(address, size_t(length)) != 0) {
        qDebug() << "Failed to unmap file from memory.";
        return false;
    }
    address = nullptr;
    return true;
}

bool MemoryMapFile::flush()
{
    if (!address)
        return false;
    if (::msync(address, size_t(length), MS_SYNC) != 0) {
        qDebug() << "Failed to write the mapped file back.";
        return false;
    }
    return true;
}

bool MemoryMapFile::modifyData(unsigned long offset, const char* data, unsigned long size)
{
    if (!address || !writable || !data || offset > length || length - offset < size)
        return false;
    std::memcpy(address + offset, data, size);
    return true;
}

#endif // !Q_OS_WIN
