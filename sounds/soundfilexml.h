#pragma once
// The local sound library file soundlist.xml: the user's sound groups and
// their sounds, read at start-up and written when the main window closes.
//
//   <groups>
//       <group name="Drums">
//           <sound>
//               <name>Kick 01</name>
//               <file>/home/me/Kick 01.wav</file>
//           </sound>
//       </group>
//       <group name="Empty"/>
//   </groups>
//
// No XML declaration, UTF-8 without byte-order mark, "\n" line ends, four
// spaces of indentation per level.

#include <QString>
#include <QVector>

class QDomElement;

class soundfilexml {
public:
    // One sound of a group. Only name and file are stored in the file.
    struct strSoundItem {
        QString index;
        QString name;
        QString file;
        QString waveLock;
        QString start_cluster;
        QString wave_length;
        QString wave_start;
        QString wave_end;
    };

    struct strSoundGroup {
        QString name;
        QVector<strSoundItem> soundList;
    };

    // Where the file lives: in the working folder for the Windows flavour,
    // in the application-data folder (created when missing) for the macOS
    // flavour.
    enum class Location { WorkingFolder, AppData };
    static QString listFilePath(Location location);

    // Appends the groups of fileName to soundGroupList. False, with nothing
    // appended, when the file cannot be opened or parsed or its root element
    // is not exactly "groups".
    bool readSoundFileListXml(const QString& fileName, QVector<strSoundGroup>& soundGroupList);
    // Writes the groups to fileName, replacing the file only when the whole
    // text was written. False when it could not be written.
    bool writeSoundFileListXml(const QString& fileName, const QVector<strSoundGroup>& soundFileList);

    // The document as writeSoundFileListXml writes it.
    static QByteArray toXml(const QVector<strSoundGroup>& soundFileList);

    void parseGroupsMembers(const QDomElement& element, QVector<strSoundGroup>& soundGroupList);
    void parseGruopMembers(const QDomElement& element, strSoundGroup& groupTemp);
    void parseSoundMembers(const QDomElement& element, QString& soundIndex, QString& soundName, QString& soundFile,
                           QString& soundLock, QString& startCluster, QString& waveLength, QString& waveStart,
                           QString& waveEnd);

    void soundClear(strSoundItem& sound);
    void groupClear(strSoundGroup& group);

    // A text for diagnostics: "GroupName:", "SoundName:", "SoundFile:" lines.
    QString groupListToString(const QVector<strSoundGroup>& soundGroupList);
};
