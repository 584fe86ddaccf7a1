#include "regularfile.h"

#include <QFileInfo>

#include "fileplace.h"
#include "platform/files/regularfileops.h"

namespace RegularFile {

bool openForReading(QFile& file, const FilePlace& place, const QString& name, QIODevice::OpenMode extra)
{
    return place.found() && RegularFileOps::openForReadingIn(file, place.folder(), name, extra);
}

bool isRegular(const QString& path)
{
    // QFileInfo::isFile() holds for a regular file only (after following
    // links); FIFOs, devices and sockets are entries of another kind.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

#ifdef Q_OS_WIN

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    return isRegular(file.fileName()) && file.open(QIODevice::ReadOnly | extra);
}

#else

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    return !file.isOpen() && isRegular(file.fileName()) && RegularFileOps::openForReading(file, extra);
}

#endif

} // namespace RegularFile
