#include "soundfilexml.h"

#include "model/fileplace.h"
#include "model/regularfile.h"
#include "model/safefilereplace.h"
#include "model/soundnames.h"
#include "platform/files/replacefileops.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

const QString soundListName = QStringLiteral("soundlist.xml");

// XML 1.0 cannot hold most control characters, not even as references; a
// file written with one could never be read again, and the whole library
// would be lost. They are left out of the written text.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF)
            || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            out.append(c);
    }
    return out;
}

} // namespace

bool soundfilexml::keepsAsIs(const QString& text)
{
    return xmlSafe(text) == text;
}

QString soundfilexml::listFilePath(Location location)
{
    if (location == Location::WorkingFolder)
        return QDir::current().absoluteFilePath(soundListName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(soundListName);
}

namespace {

bool takenName(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

constexpr int MAX_ASIDE_NUMBER = 999;

} // namespace

namespace {

// The first of <base>.bak, <base>.1.bak, ... <base>.999.bak that is not
// `taken`; empty when all are.
template <typename Taken>
QString firstFreeAside(const QString& base, Taken taken)
{
    const QString first = base + QStringLiteral(".bak");
    if (!taken(first))
        return first;
    for (int n = 1; n <= MAX_ASIDE_NUMBER; ++n) {
        const QString name = base + QLatin1Char('.') + QString::number(n) + QStringLiteral(".bak");
        if (!taken(name))
            return name;
    }
    return QString();
}

// The free aside name in the folder of `place` (no folder: none).
QString freeAsideName(const FilePlace& place)
{
    if (!place.found())
        return QString();
    return firstFreeAside(place.name(),
                          [&place](const QString& name) { return !ReplaceFileOps::nothingAt(place.folder(), name); });
}

} // namespace

QString soundfilexml::asideFileName(const QString& fileName)
{
    return firstFreeAside(fileName, takenName);
}

QString soundfilexml::asideFileName(const FilePlace& place)
{
    const QString name = freeAsideName(place);
    return name.isEmpty() ? QString() : place.pathOf(name);
}

bool soundfilexml::keepAside(const FilePlace& place, QString* asidePath)
{
    const QString name = freeAsideName(place);
    QString error;
    // Whatever lies at the name (a file, a FIFO, a folder, a link) is
    // renamed in the folder itself, never followed.
    if (name.isEmpty() || !ReplaceFileOps::renameOver(place.folder(), place.name(), name, &error))
        return false;
    if (asidePath)
        *asidePath = place.pathOf(name);
    return true;
}

bool soundfilexml::keepAside(const QString& fileName, QString* asidePath)
{
    const QString aside = asideFileName(fileName);
    if (aside.isEmpty())
        return false;
    // A plain rename: QFile::rename falls back to copying the file when the
    // rename fails, and a copy of a FIFO would wait for a writer.
    if (std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(aside).constData()) != 0)
        return false;
    if (asidePath)
        *asidePath = aside;
    return true;
}

bool soundfilexml::readSoundFileListXml(const QString& fileName, QVector<strSoundGroup>& soundGroupList)
{
    return readSoundFileList(fileName, soundGroupList).ok();
}

soundfilexml::ReadResult soundfilexml::readSoundFileList(const QString& fileName,
                                                         QVector<strSoundGroup>& soundGroupList)
{
    ReadResult result;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || (!info.exists() && !info.isSymLink())) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (!RegularFile::isRegular(fileName)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    QFile file(fileName);
    errno = 0;
    if (!RegularFile::openForReading(file, QIODevice::Text)) {
        const int error = errno;
        // Swapped for something else since the check above?
        result.status = RegularFile::isRegular(fileName) ? ReadStatus::CannotOpen : ReadStatus::NotRegular;
        if (result.status == ReadStatus::CannotOpen)
            result.reason = error != 0 ? qt_error_string(error) : file.errorString();
        return result;
    }
    if (file.size() > MAX_FILE_BYTES) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    return readSoundFileList(&file, soundGroupList);
}

soundfilexml::ReadResult soundfilexml::readSoundFileList(const FilePlace& place,
                                                         QVector<strSoundGroup>& soundGroupList)
{
    ReadResult result;
    if (!place.found()) {
        result.status = ReadStatus::CannotOpen;
        result.reason = place.failure();
        return result;
    }
    const FileEntry::Kind kind = ReplaceFileOps::kindAt(place.folder(), place.name());
    if (kind != FileEntry::Kind::Regular) {
        result.status = kind == FileEntry::Kind::None ? ReadStatus::Missing : ReadStatus::NotRegular;
        return result;
    }
    QFile file;
    errno = 0;
    if (!RegularFile::openForReading(file, place, place.name(), QIODevice::Text)) {
        const int error = errno;
        // Swapped for something else since the look above?
        const FileEntry::Kind now = ReplaceFileOps::kindAt(place.folder(), place.name());
        result.status = now == FileEntry::Kind::Regular ? ReadStatus::CannotOpen
                        : now == FileEntry::Kind::None  ? ReadStatus::Missing
                                                        : ReadStatus::NotRegular;
        if (result.status == ReadStatus::CannotOpen)
            result.reason = error != 0 ? qt_error_string(error) : file.errorString();
        return result;
    }
    if (file.size() > MAX_FILE_BYTES) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    return readSoundFileList(&file, soundGroupList);
}

namespace {

using ReadStatus = soundfilexml::ReadStatus;

// Reads on from the start of an element, at nesting depth `depth` (the root
// being 1), up to and including its end, handing each token to `visit`
// before it is counted. False at an error or beyond the depth bound.
template <typename Visit>
bool walkElement(QXmlStreamReader& reader, int depth, soundfilexml::ReadProgress& progress, Visit visit)
{
    int open = 1;
    while (open > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        visit(token);
        if (token == QXmlStreamReader::StartElement) {
            if (++open > soundfilexml::MAX_DEPTH - depth + 1) {
                progress.status = ReadStatus::TooDeep;
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --open;
        }
    }
    return open == 0;
}

// Skips the element whose start the reader is on, at depth `depth`, up to
// its end. False at an error or beyond the depth bound.
bool skipElement(QXmlStreamReader& reader, int depth, soundfilexml::ReadProgress& progress)
{
    return walkElement(reader, depth, progress, [](QXmlStreamReader::TokenType) {});
}

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    }
    return true;
}

// The text of the element whose start the reader is on, at depth `depth`:
// its text and that of the elements inside it, in document order. As the
// document model of the earlier reader had it, a run of character data
// between two pieces of markup that is only white space (after references
// are replaced) counts for nothing; CDATA sections always count. Ends after
// the element's end; false at an error or beyond the depth bound.
bool elementText(QXmlStreamReader& reader, int depth, soundfilexml::ReadProgress& progress, QString* text)
{
    text->clear();
    QString run;
    auto endRun = [&]() {
        if (!isBlank(run))
            text->append(run);
        run.clear();
    };
    return walkElement(reader, depth, progress, [&](QXmlStreamReader::TokenType token) {
        if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
            run.append(reader.text());
            return;
        }
        endRun();
        if (token == QXmlStreamReader::Characters)
            text->append(reader.text());
    });
}

} // namespace

soundfilexml::ReadResult soundfilexml::readSoundFileList(QIODevice* device, QVector<strSoundGroup>& soundGroupList)
{
    ReadResult result;
    QVector<strSoundGroup> groups;
    ReadProgress progress;
    QXmlStreamReader reader(device);
    reader.setNamespaceProcessing(false);
    // The whole document is read, so that anything malformed after the root
    // refuses the file as before.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.qualifiedName() != QLatin1String("groups")) {
            result.status = ReadStatus::NotGroups;
            return result;
        }
        parseGroupsMembers(reader, groups, progress);
        if (progress.status != ReadStatus::Ok) {
            result.status = progress.status;
            return result;
        }
    }
    if (reader.hasError()) {
        result.status = ReadStatus::Malformed;
        result.reason = reader.errorString();
        result.line = reader.lineNumber();
        result.column = reader.columnNumber();
        return result;
    }
    soundGroupList += groups;
    return result;
}

void soundfilexml::parseGroupsMembers(QXmlStreamReader& reader, QVector<strSoundGroup>& soundGroupList,
                                      ReadProgress& progress)
{
    constexpr int depth = 1;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.qualifiedName() == QLatin1String("group")) {
                if (++progress.groups > MAX_GROUPS) {
                    progress.status = ReadStatus::TooManyGroups;
                    return;
                }
                strSoundGroup group;
                groupClear(group);
                parseGruopMembers(reader, group, progress);
                if (progress.status != ReadStatus::Ok)
                    return;
                soundGroupList.append(std::move(group));
            } else if (!skipElement(reader, depth + 1, progress)) {
                return;
            }
            break;
        case QXmlStreamReader::EndElement:
            return;
        default:
            break;
        }
    }
}

void soundfilexml::parseGruopMembers(QXmlStreamReader& reader, strSoundGroup& groupTemp, ReadProgress& progress)
{
    constexpr int depth = 2;
    groupTemp.name = reader.attributes().value(QStringLiteral("name")).toString();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.qualifiedName().trimmed() == QLatin1String("sound")) {
                if (++progress.sounds > MAX_SOUNDS) {
                    progress.status = ReadStatus::TooManySounds;
                    return;
                }
                strSoundItem sound;
                soundClear(sound);
                parseSoundMembers(reader, sound.index, sound.name, sound.file, sound.waveLock, sound.start_cluster,
                                  sound.wave_length, sound.wave_start, sound.wave_end, progress);
                if (progress.status != ReadStatus::Ok)
                    return;
                // A sound without a name is named after its file.
                if (sound.name.trimmed().isEmpty())
                    sound.name = SoundNames::nameFromFile(sound.file);
                groupTemp.soundList.append(std::move(sound));
            } else if (!skipElement(reader, depth + 1, progress)) {
                return;
            }
            break;
        case QXmlStreamReader::EndElement:
            return;
        default:
            break;
        }
    }
}

void soundfilexml::parseSoundMembers(QXmlStreamReader& reader, QString& soundIndex, QString& soundName,
                                     QString& soundFile, QString& soundLock, QString& startCluster,
                                     QString& waveLength, QString& waveStart, QString& waveEnd,
                                     ReadProgress& progress)
{
    Q_UNUSED(soundIndex)
    Q_UNUSED(soundLock)
    Q_UNUSED(startCluster)
    Q_UNUSED(waveLength)
    Q_UNUSED(waveStart)
    Q_UNUSED(waveEnd)
    constexpr int depth = 3;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString* field = nullptr;
            if (reader.qualifiedName() == QLatin1String("name"))
                field = &soundName;
            else if (reader.qualifiedName() == QLatin1String("file"))
                field = &soundFile;
            QString text;
            if (field ? !elementText(reader, depth + 1, progress, &text) : !skipElement(reader, depth + 1, progress))
                return;
            if (field)
                *field = text;
            break;
        }
        case QXmlStreamReader::EndElement:
            return;
        default:
            break;
        }
    }
}

QByteArray soundfilexml::toXml(const QVector<strSoundGroup>& soundFileList)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("groups"));
    doc.appendChild(root);
    for (const strSoundGroup& group : soundFileList) {
        QDomElement g = doc.createElement(QStringLiteral("group"));
        g.setAttribute(QStringLiteral("name"), xmlSafe(group.name));
        for (const strSoundItem& sound : group.soundList) {
            QDomElement s = doc.createElement(QStringLiteral("sound"));
            QDomElement name = doc.createElement(QStringLiteral("name"));
            name.appendChild(doc.createTextNode(xmlSafe(sound.name)));
            QDomElement file = doc.createElement(QStringLiteral("file"));
            file.appendChild(doc.createTextNode(xmlSafe(sound.file)));
            s.appendChild(name);
            s.appendChild(file);
            g.appendChild(s);
        }
        root.appendChild(g);
    }
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(false);
    doc.save(stream, 4);
    stream.flush();
    return bytes;
}

soundfilexml::ReadStatus soundfilexml::limitPassed(const QVector<strSoundGroup>& groups)
{
    if (groups.size() > MAX_GROUPS)
        return ReadStatus::TooManyGroups;
    qint64 sounds = 0;
    // Each UTF-16 unit takes at most six bytes once written ("&quot;"; a
    // character of UTF-8 at most three); the markup and indentation of an
    // element lie well below the allowance per element.
    constexpr qint64 perUnit = 6;
    constexpr qint64 perGroup = 64;
    constexpr qint64 perSound = 128;
    qint64 bound = perGroup;
    for (const strSoundGroup& group : groups) {
        sounds += group.soundList.size();
        bound += perGroup + perUnit * group.name.size();
        for (const strSoundItem& sound : group.soundList)
            bound += perSound + perUnit * (sound.name.size() + sound.file.size());
    }
    if (sounds > MAX_SOUNDS)
        return ReadStatus::TooManySounds;
    if (bound > MAX_FILE_BYTES && toXml(groups).size() > MAX_FILE_BYTES)
        return ReadStatus::TooLarge;
    return ReadStatus::Ok;
}

bool soundfilexml::writeSoundFileListXml(const QString& fileName, const QVector<strSoundGroup>& soundFileList,
                                         QString* reason)
{
    return writeXml(fileName, toXml(soundFileList), reason);
}

bool soundfilexml::writeXml(const QString& fileName, const QByteArray& xml, QString* reason)
{
    // The document is under the write buffer's size more often than not: its
    // bytes reach the disk only at the flush, which therefore counts as much
    // as every write (a full disk leaves the old file as it was).
    const SafeFileReplace::Result r = SafeFileReplace::writeBytes(fileName, xml);
    if (!r.ok() && reason)
        *reason = r.error;
    return r.ok();
}

bool soundfilexml::writeXml(const std::shared_ptr<const FilePlace>& place, const QByteArray& xml, QString* reason)
{
    const SafeFileReplace::Result r = SafeFileReplace::writeBytes(place, xml);
    if (!r.ok() && reason)
        *reason = r.error;
    return r.ok();
}

void soundfilexml::soundClear(strSoundItem& sound)
{
    sound.name.clear();
    sound.file.clear();
}

void soundfilexml::groupClear(strSoundGroup& group)
{
    group.name.clear();
    group.soundList.clear();
}

QString soundfilexml::groupListToString(const QVector<strSoundGroup>& soundGroupList)
{
    QString out;
    for (const strSoundGroup& group : soundGroupList) {
        out += QStringLiteral("GroupName:") + group.name + QLatin1Char('\n');
        for (const strSoundItem& sound : group.soundList) {
            out += QStringLiteral("SoundName:") + sound.name + QLatin1Char('\n');
            out += QStringLiteral("SoundFile:") + sound.file + QLatin1Char('\n');
        }
    }
    return out;
}
