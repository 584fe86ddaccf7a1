#include "services/privatetemp.h"

#include "platform/processinfo.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QLatin1String PREFIX("zqe-");

const QRegularExpression& namePattern()
{
    // QTemporaryDir fills its six placeholders with letters and digits.
    static const QRegularExpression re(QStringLiteral("^zqe-([1-9]\\d{0,18})-(\\d{1,24})-[A-Za-z0-9]{6}$"));
    return re;
}

QString tempFolderOr(const QString& folder)
{
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

PrivateTemp::Owner PrivateTemp::currentOwner()
{
    // Read once: the mark of a running process never changes.
    static const Owner self = [] {
        Owner o;
        o.pid = ProcessInfo::currentId();
        o.startMark = ProcessInfo::startMark(o.pid);
        if (o.startMark.isEmpty())
            o.startMark = QStringLiteral("0");
        return o;
    }();
    return self;
}

QString PrivateTemp::namePrefix(const Owner& owner)
{
    return PREFIX + QString::number(owner.pid) + QLatin1Char('-') + owner.startMark + QLatin1Char('-');
}

QString PrivateTemp::folderTemplate(const QString& tempFolder)
{
    return QDir(tempFolderOr(tempFolder)).filePath(namePrefix(currentOwner()) + QStringLiteral("XXXXXX"));
}

bool PrivateTemp::parseName(const QString& name, Owner* owner)
{
    const QRegularExpressionMatch m = namePattern().match(name);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const qint64 pid = m.captured(1).toLongLong(&ok);
    if (!ok)
        return false;
    if (owner) {
        owner->pid = pid;
        owner->startMark = m.captured(2);
    }
    return true;
}

bool PrivateTemp::ownerAlive(const Owner& owner)
{
    const Owner self = currentOwner();
    const QLatin1String unknown("0");
    if (owner.pid == self.pid)  // this process's own, unless an earlier one of its id made it
        return owner.startMark == self.startMark || owner.startMark == unknown || self.startMark == unknown;
    if (!ProcessInfo::exists(owner.pid))
        return false;
    if (owner.startMark == unknown)
        return true;
    // The id may have been given to a later process: the start tells.
    const QString now = ProcessInfo::startMark(owner.pid);
    return now.isEmpty() || now == owner.startMark;
}

int PrivateTemp::removeDeadFolders(const QString& tempFolder)
{
    const QDir dir(tempFolderOr(tempFolder));
    // Links are not even listed; what is listed is checked again below.
    const QStringList names = dir.entryList({PREFIX + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString& name : names) {
        Owner owner;
        if (!parseName(name, &owner))
            continue;
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isDir() || !ProcessInfo::ownedByCurrentUser(path) || ownerAlive(owner))
            continue;
        // removeRecursively removes a link inside as a file: what it points
        // to is never entered.
        if (QDir(path).removeRecursively())
            ++removed;
        else
            qDebug() << "Cannot remove the temporary folder of an ended run" << path;
    }
    return removed;
}
