// The in-place write of one kit into its file on the module: the file holds
// one packed kit record at offset 0 and is rewritten through a memory
// mapping, leaving every byte after the record as it was.
#include "app/mainwindow1.h"

#include "platform/memorymapfile.h"

#include <QDebug>

#include <cstring>

bool MainWindow1::memoryMapExample(const QString& path, int kitNum)
{
    if (kitNum < 1 || kitNum > KIT_MAX_COUNT || kitNum > kitAttrList.size()) {
        qDebug() << "No kit" << kitNum << "to write";
        return false;
    }
    MemoryMapFile map(path);
    if (!map.mapFile(false)) {
        qDebug() << "Mapping failed";
        return false;
    }
    // The record must fit into the file as it is: the file is never extended.
    if (map.size() < quint64(percussionpadfile::KIT_RECORD_SIZE)) {
        qDebug() << "Module kit file shorter than one kit record:" << path;
        return false;
    }
    const bool written = updateKit(map.data(), kitNum);
    const bool flushed = written && map.flush();
    const bool unmapped = map.unmapFile();
    return written && flushed && unmapped;
}

bool MainWindow1::memoryMapExample(const char* path, int kitNum)
{
    if (!path)
        return false;
    return memoryMapExample(QString::fromUtf8(path), kitNum);
}

bool MainWindow1::updateKit(char* pBuf, int kitNum)
{
    if (!pBuf || kitNum < 1 || kitNum > KIT_MAX_COUNT || kitNum > kitAttrList.size())
        return false;
    const QByteArray record = KitModel::moduleKitRecord(kitAttrList.at(kitNum - 1), kitNum);
    if (record.size() != percussionpadfile::KIT_RECORD_SIZE)
        return false;
    std::memcpy(pBuf, record.constData(), size_t(record.size()));
    return true;
}
