#pragma once
// One memory mapping of one whole existing file, for rewriting a file in
// place. The file is never created, extended or truncated: a write through
// the mapping may reach bytes 0 to size() - 1 only.
//
// The checks and the state are the same on every system
// (memorymapfile.cpp); the system calls differ: open/fstat/mmap/msync/munmap
// on POSIX systems (memorymapfile_posix.cpp), the file-mapping calls on
// Windows (win/memorymapfile_win.cpp). Failures are reported on the debug
// stream and by the results.

#include <QObject>
#include <QString>
#include <QtGlobal>

class MemoryMapFile : public QObject
{
    Q_OBJECT

public:
    explicit MemoryMapFile(const QString& path);
    ~MemoryMapFile() override;

    // Opens the file (read-only or read/write; never created) and maps all
    // of it, shared, so that writes reach the file. False when the file
    // cannot be opened, is not a regular file, is empty or cannot be mapped;
    // nothing is then held.
    bool mapFile(bool readOnly);
    // Gives up the mapping and keeps the file open. True when nothing is
    // mapped afterwards.
    bool unmapFile();
    // Writes the changed pages back to the file and waits until they are
    // there. False when nothing is mapped or the system reports a failure.
    bool flush();
    // Gives up the mapping and closes the file. False when the system
    // reports a failure of either (a write that only the close finds out);
    // the file is closed either way.
    bool close();
    // Copies size bytes to the mapping at offset; false (and nothing
    // written) when the range does not lie inside the mapping.
    bool modifyData(unsigned long offset, const char* data, unsigned long size);

    // The mapped bytes and their number (the file's size when it was
    // mapped); null and 0 while nothing is mapped.
    char* data() const { return address; }
    quint64 size() const { return address ? length : 0; }
    bool isMapped() const { return address != nullptr; }

private:
    // The system's side. openAndMap opens the file and maps all of it,
    // setting length and address (nothing held on failure); unmapView and
    // flushView work on the mapping that exists; closeFile closes the file
    // (false when the system reports a failure).
    bool isOpen() const;
    bool openAndMap(bool readOnly);
    bool unmapView();
    bool flushView();
    bool closeFile();

#ifdef Q_OS_WIN
    void* fileHandle = nullptr;
    void* mappingHandle = nullptr;
#else
    int fd = -1;
#endif
    char* address = nullptr;
    quint64 length = 0;
    QString path;
    bool writable = false;
};
