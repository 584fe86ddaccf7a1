#pragma once
// The local sound library file soundlist.xml: the user's sound groups and
// their sounds, read at start-up, written shortly after each change of the
// groups (sounds/soundgroupautosave.h) and when the main window closes.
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

#include <memory>

class FilePlace;
class QIODevice;
class QXmlStreamReader;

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

    // Bounds of a file that is read; a file beyond any of them is refused
    // as a whole, before more of it is read. A real library lies far below
    // them (the 415 device holds 9,999 sounds; the file nests four levels).
    static constexpr int MAX_DEPTH = 256;
    static constexpr int MAX_GROUPS = 10000;
    static constexpr int MAX_SOUNDS = 100000;
    static constexpr qint64 MAX_FILE_BYTES = qint64(128) * 1024 * 1024;

    // Why a file could not be read.
    enum class ReadStatus {
        Ok,
        Missing,        // nothing at the path
        NotRegular,     // a folder, a FIFO, a device, a socket, a dangling link
        CannotOpen,     // a regular file that could not be opened
        TooLarge,       // more than MAX_FILE_BYTES
        Malformed,      // not well-formed XML (or ends early)
        NotGroups,      // the root element is not exactly "groups"
        TooDeep,        // elements nested deeper than MAX_DEPTH
        TooManyGroups,  // more than MAX_GROUPS groups
        TooManySounds,  // more than MAX_SOUNDS sounds in all
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Ok;
        // CannotOpen: the system's reason; Malformed: the XML reader's.
        QString reason;
        // Malformed: where the reader stopped.
        qint64 line = 0;
        qint64 column = 0;
        bool ok() const { return status == ReadStatus::Ok; }
    };

    // Appends the groups of fileName to soundGroupList. False, with nothing
    // appended, when the file cannot be read (see readSoundFileList).
    bool readSoundFileListXml(const QString& fileName, QVector<strSoundGroup>& soundGroupList);
    // The same with the reason. Only a regular file is opened (never
    // waiting on a FIFO or a device); it is read as a stream, in time and
    // memory linear in its size, within the bounds above.
    ReadResult readSoundFileList(const QString& fileName, QVector<strSoundGroup>& soundGroupList);
    // The same for the group file of the run, found by the one walk of its
    // path (model/fileplace.h): read in the folder that walk ended in, never
    // through a link put at its name since. A place that was not found
    // reads as CannotOpen, with the walk's reason.
    ReadResult readSoundFileList(const FilePlace& place, QVector<strSoundGroup>& soundGroupList);
    // Reads the groups from an open device; appends them only when the whole
    // document was read.
    ReadResult readSoundFileList(QIODevice* device, QVector<strSoundGroup>& soundGroupList);

    // Where a file that could not be read is kept: the first of
    // <fileName>.bak, <fileName>.1.bak, <fileName>.2.bak, ...
    // <fileName>.999.bak at which nothing exists yet, so that no copy kept
    // earlier is ever replaced. Empty when every one of them is taken.
    static QString asideFileName(const QString& fileName);
    // Renames fileName (whatever it is: a file, a FIFO, a folder, a link) to
    // asideFileName(fileName). False, with nothing changed, when no name is
    // free or the rename fails. The kept name goes to *asidePath.
    static bool keepAside(const QString& fileName, QString* asidePath);
    // The same in the folder of a place walked before (the group file of
    // the run): the names looked at and the rename made in that folder.
    // Empty, or false, for a place that was not found.
    static QString asideFileName(const FilePlace& place);
    static bool keepAside(const FilePlace& place, QString* asidePath);

    // Writes the groups to fileName, replacing the file only when the whole
    // text was written. False when it could not be written, with the
    // system's reason in *reason.
    bool writeSoundFileListXml(const QString& fileName, const QVector<strSoundGroup>& soundFileList,
                               QString* reason = nullptr);
    // The same with the document already made (toXml).
    static bool writeXml(const QString& fileName, const QByteArray& xml, QString* reason = nullptr);
    // The same in the folder of a place walked before (SafeFileReplace takes
    // no walk of its own then).
    static bool writeXml(const std::shared_ptr<const FilePlace>& place, const QByteArray& xml,
                         QString* reason = nullptr);

    // Whether a group name, sound name or file path is read back from the
    // file exactly as it was written. XML cannot hold control characters
    // (but tab, line feed and carriage return), U+FFFE, U+FFFF or a lone
    // surrogate: these are left out of the written text, so a name that
    // holds one is refused where it enters the groups.
    static bool keepsAsIs(const QString& text);

    // The document as writeSoundFileListXml writes it.
    static QByteArray toXml(const QVector<strSoundGroup>& soundFileList);

    // The first of the bounds above that the groups would pass once
    // written (TooManyGroups, TooManySounds, TooLarge), or Ok: the editor
    // never writes a file its reader refuses. The document is made only
    // when a quick upper bound of its size lies above MAX_FILE_BYTES.
    static ReadStatus limitPassed(const QVector<strSoundGroup>& groups);

    // The parse steps. Each starts with the reader on the start of its
    // element and returns after that element's end (or at the first
    // error: the reader's own, or a bound, noted in `progress`). Elements
    // and text they do not know are skipped; nesting is followed with a
    // counter, never by recursion.
    struct ReadProgress {
        int groups = 0;
        int sounds = 0;
        ReadStatus status = ReadStatus::Ok;
    };
    // The root: one group per "group" child element, appended in order.
    void parseGroupsMembers(QXmlStreamReader& reader, QVector<strSoundGroup>& soundGroupList,
                            ReadProgress& progress);
    // A group: its "name" attribute and one sound per "sound" child element.
    void parseGruopMembers(QXmlStreamReader& reader, strSoundGroup& groupTemp, ReadProgress& progress);
    // A sound: the text of its "name" and "file" child elements (the last of
    // each counts); the other six are not touched.
    void parseSoundMembers(QXmlStreamReader& reader, QString& soundIndex, QString& soundName, QString& soundFile,
                           QString& soundLock, QString& startCluster, QString& waveLength, QString& waveStart,
                           QString& waveEnd, ReadProgress& progress);

    void soundClear(strSoundItem& sound);
    void groupClear(strSoundGroup& group);

    // A text for diagnostics: "GroupName:", "SoundName:", "SoundFile:" lines.
    QString groupListToString(const QVector<strSoundGroup>& soundGroupList);
};

// Both hold QStrings and QVectors only, which move as plain bytes: a list
// that grows moves its entries instead of copying them.
Q_DECLARE_TYPEINFO(soundfilexml::strSoundItem, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(soundfilexml::strSoundGroup, Q_MOVABLE_TYPE);
