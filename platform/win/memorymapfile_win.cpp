// The Windows side of MemoryMapFile: the Win32 file-mapping calls.
#include "platform/memorymapfile.h"

#ifdef Q_OS_WIN

#include <QDebug>
#include <QDir>

#include <windows.h>

bool MemoryMapFile::isOpen() const
{
    return fileHandle != nullptr;
}

// The mapping is closed before the file it maps, and both are attempted even when the first close
// fails. Each handle is nulled, so a second call does nothing and returns true.
bool MemoryMapFile::closeFile()
{
    bool closed = true;
    if (mappingHandle) {
        closed = CloseHandle(static_cast<HANDLE>(mappingHandle)) != 0;
        mappingHandle = nullptr;
    }
    if (fileHandle) {
        closed = CloseHandle(static_cast<HANDLE>(fileHandle)) != 0 && closed;
        fileHandle = nullptr;
    }
    return closed;
}

// Every failure after the file opens goes through closeFile(), so a false return leaves isOpen()
// false with no handle held.
bool MemoryMapFile::openAndMap(bool readOnly)
{
    const QString native = QDir::toNativeSeparators(path);
    // No sharing while the file is mapped for writing: nobody else may open
    // it until the kit is written.
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()),
                              readOnly ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE),
                              readOnly ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        qDebug() << "Failed to open file.";
        return false;
    }
    fileHandle = file;

    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(file, &fileSize)) {
        qDebug() << "Failed to get file size.";
        closeFile();
        return false;
    }
    // An empty file is refused here, as Windows cannot map a zero-length file.
    if (fileSize.QuadPart <= 0) {
        qDebug() << "Failed to map file to memory.";
        closeFile();
        return false;
    }
    length = quint64(fileSize.QuadPart);

    // Sizes 0 and 0 make the mapping cover the whole file at its current length.
    HANDLE mapping = CreateFileMappingW(file, nullptr, readOnly ? PAGE_READONLY : PAGE_READWRITE, 0, 0, nullptr);
    if (!mapping) {
        qDebug() << "Failed to create file mapping.";
        closeFile();
        return false;
    }
    mappingHandle = mapping;

    void* view = MapViewOfFile(mapping, readOnly ? FILE_MAP_READ : FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        qDebug() << "Failed to map view of file.";
        closeFile();
        return false;
    }
    address = static_cast<char*>(view);
    return true;
}

bool MemoryMapFile::unmapView()
{
    // Only the view goes here; the handles stay open until closeFile().
    return UnmapViewOfFile(address) != 0;
}

bool MemoryMapFile::flushView()
{
    // A size of 0 flushes the whole view. For a writable file, FlushFileBuffers then pushes the
    // written pages through to the disk; a read-only one skips it.
    return FlushViewOfFile(address, 0) && (!writable || FlushFileBuffers(static_cast<HANDLE>(fileHandle)));
}

#endif // Q_OS_WIN
