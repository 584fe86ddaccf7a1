// The part of MemoryMapFile that is the same on every system: the state,
// the checks and the copy into the mapping.
#include "platform/memorymapfile.h"

#include <QDebug>

#include <cstring>

MemoryMapFile::MemoryMapFile(const QString& path) : path(path)
{
}

MemoryMapFile::~MemoryMapFile()
{
    if (address)
        unmapFile();
    closeFile();
}

bool MemoryMapFile::mapFile(bool readOnly)
{
    // Refused while a mapping exists or the file is still open; close() comes first.
    if (address || isOpen())
        return false;  // one mapping per object
    if (!openAndMap(readOnly))
        return false;
    // Set only after success, so modifyData refuses writes to read-only mappings.
    writable = !readOnly;
    return true;
}

bool MemoryMapFile::unmapFile()
{
    // Nothing mapped counts as success, so close() and the destructor may call this.
    if (!address)
        return true;
    if (!unmapView()) {
        qDebug() << "Failed to unmap file from memory.";
        return false;
    }
    address = nullptr;
    return true;
}

bool MemoryMapFile::close()
{
    const bool unmapped = unmapFile();
    // Runs even when unmapping failed, so the file is still closed.
    const bool closed = closeFile();
    if (!closed)
        qDebug() << "Failed to close the mapped file.";
    return unmapped && closed;
}

bool MemoryMapFile::flush()
{
    if (!address)
        return false;
    if (!flushView()) {
        qDebug() << "Failed to write the mapped file back.";
        return false;
    }
    return true;
}

bool MemoryMapFile::modifyData(unsigned long offset, const char* data, unsigned long size)
{
    // Written as length - offset < size so the sum cannot overflow: length 100, offset 90, size 20
    // gives 10 < 20, refused.
    if (!address || !writable || !data || offset > length || length - offset < size)
        return false;
    std::memcpy(address + offset, data, size);
    return true;
}
