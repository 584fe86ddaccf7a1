#include "regularfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include "platform/files/regularfileops.h"

namespace RegularFile {

bool isRegular(const QString& path)
{
    // QFileInfo::isFile() holds for a regular file only (after following
    // links); FIFOs, devices and sockets are entries of another kind.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool mayReplace(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.isFile();  // a dangling link or a link to something else: no
    return !info.exists() || info.isFile();
}

#ifdef Q_OS_WIN

namespace {

// The reparse points the system follows in one path.
constexpr int MAX_LINKS = 63;

} // namespace

QString followLinks(const QString& path, QString* failure)
{
    failure->clear();
    QString current = path;
    QSet<QString> seen;
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        if (seen.contains(info.absoluteFilePath()))
            break;
        seen.insert(info.absoluteFilePath());
        current = info.symLinkTarget();
    }
    *failure = QCoreApplication::translate("MainWindow1", "The file's links lead round in a circle.");
    return path;
}

bool linkNotFollowed(const QString&, QString*)
{
    return false;
}

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    return isRegular(file.fileName()) && file.open(QIODevice::ReadOnly | extra);
}

#else

QString followLinks(const QString& path, QString* failure)
{
    return RegularFileOps::followLinks(path, failure);
}

bool linkNotFollowed(const QString& path, QString* link)
{
    return RegularFileOps::linkNotFollowed(path, link);
}

bool openForReading(QFile& file, QIODevice::OpenMode extra)
{
    return !file.isOpen() && isRegular(file.fileName()) && RegularFileOps::openForReading(file, extra);
}

#endif

} // namespace RegularFile
