/*
 * Applies the sound-name rules and looks up names in two-level item models, where top-level rows
 * are groups and their child rows are sounds. Fallback names have the form "<prefix>~<5 digits>".
 * fallbackName probes from 1 on each call. FallbackNamer gathers the names in use from a model
 * once, then remembers the lowest number per prefix that may still be free, so later calls pick up
 * from there. The model look-ups compare trimmed cell text exactly.
 */
#include "soundnames.h"

#include "namerules.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>

namespace SoundNames {

namespace {

QString cellText(const QAbstractItemModel* model, const QModelIndex& index)
{
    return model->data(index, Qt::DisplayRole).toString();
}

QString fallbackPrefix(const QString& name, const QString& defaultPrefix, int len)
{
    // QString::left() of a negative count would keep the whole name.
    const QString prefix = name.left(qMax(0, len - 6));
    return NameRules::checkDisplayKitName(prefix) ? prefix : defaultPrefix;
}

QString fallbackCandidate(const QString& prefix, qint64 n)
{
    // The number is padded with zeros to five digits; 100000 and above come out longer.
    return prefix + QLatin1Char('~') + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

} // namespace

bool checkDisplayName(const QString& name)
{
    // Sound names and kit names follow the same rule.
    return NameRules::checkDisplayKitName(name);
}

QString fallbackName(const QString& name, const QString& defaultPrefix, int len,
                     const std::function<bool(const QString&)>& isTaken)
{
    const QString prefix = fallbackPrefix(name, defaultPrefix, len);
    // The models are finite, so some number is free.
    for (qint64 n = 1;; ++n) {
        const QString candidate = fallbackCandidate(prefix, n);
        // With no isTaken given, the first candidate, ending in 00001, is returned at once.
        if (!isTaken || !isTaken(candidate))
            return candidate;
    }
}

FallbackNamer FallbackNamer::fromModel(const QAbstractItemModel* model, int col)
{
    FallbackNamer namer;
    if (!model || col < 0)
        return namer;
    const int groups = model->rowCount();
    for (int g = 0; g < groups; ++g) {
        const QModelIndex parent = model->index(g, 0);
        // Groups that have fewer columns than col are skipped.
        if (col >= model->columnCount(parent))
            continue;
        const int rows = model->rowCount(parent);
        namer.m_taken.reserve(namer.m_taken.size() + rows);
        for (int r = 0; r < rows; ++r)
            namer.take(cellText(model, model->index(r, col, parent)));
    }
    return namer;
}

void FallbackNamer::take(const QString& name)
{
    // Names are stored trimmed, as the model look-ups compare them. isTaken does not trim its
    // argument.
    m_taken.insert(name.trimmed());
}

bool FallbackNamer::isTaken(const QString& name) const
{
    return m_taken.contains(name);
}

QString FallbackNamer::next(const QString& name, const QString& defaultPrefix, int len)
{
    const QString prefix = fallbackPrefix(name, defaultPrefix, len);
    // A new prefix starts at 0 in the hash and is raised to 1.
    qint64& n = m_lowestFree[prefix];
    if (n < 1)
        n = 1;
    // Every number below n gave a name in use, and names stay in use.
    while (m_taken.contains(fallbackCandidate(prefix, n)))
        ++n;
    // The name is not taken here, so two calls with no take() between them return the same name.
    return fallbackCandidate(prefix, n);
}

QString nameFromFile(const QString& fileName)
{
    // QFileInfo splits with the platform's separators without touching the
    // disk; completeBaseName() cuts before the last ".".
    return QFileInfo(QDir::fromNativeSeparators(fileName)).completeBaseName();
}

const QStringList& soundFileSuffixes()
{
    // Every kind the converter reads (audioconverter::inputFormatsFor):
    // AIFF and AIFF-C, Sony Wave64 and AAC in an MP4 file (M4A) too.
    static const QStringList suffixes{
        QStringLiteral("wav"), QStringLiteral("ape"), QStringLiteral("flac"),
        QStringLiteral("mp3"), QStringLiteral("wma"), QStringLiteral("aac"),
        QStringLiteral("aa3"), QStringLiteral("ac3"), QStringLiteral("ogg"),
        QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("aifc"),
        QStringLiteral("w64"), QStringLiteral("m4a"),
    };
    return suffixes;
}

bool isSoundFile(const QString& path)
{
    const QString name = QFileInfo(QDir::fromNativeSeparators(path)).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // The match ignores case, so "Kick.WAV" passes. A name with no "." fails.
    return soundFileSuffixes().contains(name.mid(dot + 1).toLower());
}

bool modelHasSound(const QAbstractItemModel* model, const QString& value, int col)
{
    if (!model || col < 0)
        return false;
    const int groups = model->rowCount();
    for (int g = 0; g < groups; ++g) {
        const QModelIndex parent = model->index(g, 0);
        if (col >= model->columnCount(parent))
            continue;
        const int rows = model->rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            // The scan goes through every group and row, one model read per cell.
            if (cellText(model, model->index(r, col, parent)).trimmed() == value)
                return true;
        }
    }
    return false;
}

int groupRow(const QAbstractItemModel* model, const QString& group)
{
    if (!model)
        return 0;
    const int groups = model->rowCount();
    for (int g = 0; g < groups; ++g) {
        if (cellText(model, model->index(g, 0)).trimmed() == group)
            return g;
    }
    // The count is returned when no top-level row matches.
    return groups;
}

} // namespace SoundNames
