#include "soundexportnames.h"

#include <QDir>
#include <QFileInfo>

namespace KitModel {

namespace {

constexpr int BASE_NAME_MAX = 200;

bool unsafe(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    switch (c.unicode()) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

} // namespace

QString exportBaseName(const QString& soundName)
{
    QString base = soundName.left(BASE_NAME_MAX);
    for (QChar& c : base) {
        if (unsafe(c))
            c = QLatin1Char('_');
    }
    base = base.trimmed();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("SOUND");
    return base;
}

QString freeExportFileName(const QString& base, const std::function<bool(const QString&)>& exists)
{
    const QString plain = base + QLatin1String(".wav");
    if (!exists(plain))
        return plain;
    for (int n = 1; n <= EXPORT_NAME_NUMBERS; ++n) {
        const QString name = base + QLatin1Char('~') + QString::number(n) + QLatin1String(".wav");
        if (!exists(name))
            return name;
    }
    return QString();
}

QString freeExportFileName(const QString& folder, const QString& base)
{
    const QDir dir(folder);
    return freeExportFileName(base, [&](const QString& name) { return QFileInfo::exists(dir.filePath(name)); });
}

QString convertedExportFileName(const QString& base)
{
    return base + QLatin1String(".wav");
}

ExportNames::ExportNames(Test exists, Test isSource)
    : m_exists(std::move(exists)), m_isSource(std::move(isSource))
{
}

bool ExportNames::given(const QString& fileName) const
{
    return m_given.contains(fileName.toCaseFolded());
}

QString ExportNames::take(const QString& fileName)
{
    if (!fileName.isEmpty())
        m_given.insert(fileName.toCaseFolded());
    return fileName;
}

QString ExportNames::kitSoundName(const QString& base)
{
    return take(freeExportFileName(base, [this](const QString& name) {
        return given(name) || m_exists(name) || m_isSource(name);
    }));
}

QString ExportNames::convertedName(const QString& base)
{
    const QString plain = convertedExportFileName(base);
    if (!given(plain) && !m_isSource(plain))
        return take(plain);
    return kitSoundName(base);
}

ExportNames::Test sourceFileTest(const QString& folder, const QStringList& sources)
{
    QSet<QString> canonical;
    for (const QString& source : sources) {
        const QString path = QFileInfo(source).canonicalFilePath();
        if (!path.isEmpty())
            canonical.insert(path.toCaseFolded());
    }
    const QDir dir(folder);
    return [dir, canonical](const QString& fileName) {
        if (canonical.isEmpty())
            return false;
        // Empty for a name that is not there (nor the end of a link that
        // leads nowhere): no source.
        const QString path = QFileInfo(dir.filePath(fileName)).canonicalFilePath();
        return !path.isEmpty() && canonical.contains(path.toCaseFolded());
    };
}

bool staysInFolder(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    const QDir dir(folder);
    const QFileInfo target(dir.filePath(fileName));
    return QDir::cleanPath(target.absolutePath()) == QDir::cleanPath(dir.absolutePath());
}

} // namespace KitModel
