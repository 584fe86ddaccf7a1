#include "systempath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SystemPath {

namespace {

// Whether `part` (a leading part of an absolute path) is a root folder that
// keeps its slash: "" (before the first one) or a drive ("C:").
bool needsItsSlash(const QString& part)
{
    return part.isEmpty() || part.endsWith(QLatin1Char(':'));
}

} // namespace

QString resolved(const QString& path, Missing missing)
{
    if (path.isEmpty())
        return QString();
    QString given = QDir::fromNativeSeparators(path);
    if (QDir::isRelativePath(given))
        given = QDir::currentPath() + QLatin1Char('/') + given;  // by text: its ".." is the system's
    // canonicalFilePath() is the system's own resolution (realpath on POSIX
    // systems).
    const QString whole = QFileInfo(given).canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    if (missing == Missing::AsGiven)
        return given;
    for (int slash = given.lastIndexOf(QLatin1Char('/')); slash >= 0;
         slash = slash > 0 ? given.lastIndexOf(QLatin1Char('/'), slash - 1) : -1) {
        QString part = given.left(slash);
        if (needsItsSlash(part))
            part = given.left(slash + 1);
        const QString real = QFileInfo(part).canonicalFilePath();
        if (real.isEmpty())
            continue;
        QString rest = given.mid(part.size());
        if (real.endsWith(QLatin1Char('/')) && rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        else if (!real.endsWith(QLatin1Char('/')) && !rest.startsWith(QLatin1Char('/')))
            rest.prepend(QLatin1Char('/'));
        return real + rest;
    }
    return given;
}

bool namesItself(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    if (QFile::decodeName(QFile::encodeName(path)) != path)
        return false;  // a character the system's encoding cannot write
    if (!path.contains(QChar(QChar::ReplacementCharacter)))
        return true;
    // Bytes it could not decode came in as U+FFFD: the name, written back,
    // names no entry (not even a link that leads nowhere).
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
#endif
}

} // namespace SystemPath
