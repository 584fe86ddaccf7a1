#include "soundfilexml.h"

#include "model/soundnames.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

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

QString soundfilexml::listFilePath(Location location)
{
    if (location == Location::WorkingFolder)
        return QDir::current().absoluteFilePath(soundListName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(soundListName);
}

bool soundfilexml::readSoundFileListXml(const QString& fileName, QVector<strSoundGroup>& soundGroupList)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file, false))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("groups"))
        return false;
    parseGroupsMembers(root, soundGroupList);
    return true;
}

void soundfilexml::parseGroupsMembers(const QDomElement& element, QVector<strSoundGroup>& soundGroupList)
{
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull() || child.tagName() != QLatin1String("group"))
            continue;
        strSoundGroup group;
        groupClear(group);
        parseGruopMembers(child, group);
        soundGroupList.append(group);
    }
}

void soundfilexml::parseGruopMembers(const QDomElement& element, strSoundGroup& groupTemp)
{
    groupTemp.name = element.attribute(QStringLiteral("name"));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName().trimmed() != QLatin1String("sound"))
            continue;
        strSoundItem sound;
        soundClear(sound);
        parseSoundMembers(child, sound.index, sound.name, sound.file, sound.waveLock, sound.start_cluster,
                          sound.wave_length, sound.wave_start, sound.wave_end);
        // A sound without a name is named after its file.
        if (sound.name.trimmed().isEmpty())
            sound.name = SoundNames::nameFromFile(sound.file);
        groupTemp.soundList.append(sound);
    }
}

void soundfilexml::parseSoundMembers(const QDomElement& element, QString& soundIndex, QString& soundName,
                                     QString& soundFile, QString& soundLock, QString& startCluster,
                                     QString& waveLength, QString& waveStart, QString& waveEnd)
{
    Q_UNUSED(soundIndex)
    Q_UNUSED(soundLock)
    Q_UNUSED(startCluster)
    Q_UNUSED(waveLength)
    Q_UNUSED(waveStart)
    Q_UNUSED(waveEnd)
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("name"))
            soundName = child.text();
        else if (child.tagName() == QLatin1String("file"))
            soundFile = child.text();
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

bool soundfilexml::writeSoundFileListXml(const QString& fileName, const QVector<strSoundGroup>& soundFileList)
{
    const QByteArray bytes = toXml(soundFileList);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
