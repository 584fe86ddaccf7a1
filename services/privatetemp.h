#pragma once
// The program's own folders in the system's temporary folder (the window's
// gathering and preview folders, the converter's raw samples) carry the
// process that made them in their names:
//
//     zqe-<process id>-<start mark>-XXXXXX
//
// (the start mark, see platform/processinfo.h, tells the process from a
// later one given the same id; 0 where the system keeps none). A run that
// died (a crash, kill -9, a power cut) cannot remove its folders; a later
// run does, at its start: removeDeadFolders() removes the folders of this
// form, of this user, whose process is gone, and nothing else. A link is
// never followed, neither the entry itself nor anything inside it.
//
//     QTemporaryDir folder(PrivateTemp::folderTemplate());

#include <QString>
#include <QtGlobal>

class PrivateTemp
{
public:
    // The process a folder name names.
    struct Owner {
        qint64 pid = 0;
        QString startMark;  // "0": none was known
    };

    // The QTemporaryDir template of this process's folders in `tempFolder`
    // (the system's temporary folder, QDir::tempPath(), when empty).
    static QString folderTemplate(const QString& tempFolder = QString());
    // The name of a folder of `owner` up to the random part:
    // "zqe-<pid>-<mark>-".
    static QString namePrefix(const Owner& owner);
    // This process as folder names carry it.
    static Owner currentOwner();

    // Whether `name` (no folder) has the form of the program's folders; the
    // owner it names goes to *owner.
    static bool parseName(const QString& name, Owner* owner = nullptr);
    // Whether the process that made a folder still runs: this process, or a
    // process of that id whose start mark (when both are known) is the
    // recorded one. A doubtful answer is yes.
    static bool ownerAlive(const Owner& owner);

    // Removes, in `tempFolder` (the system's temporary folder when empty),
    // every folder of the program's form that belongs to this user and whose
    // process is gone, with its whole content (links inside are removed, not
    // followed). Entries that are links, files or of other names are left
    // alone. The number of folders removed.
    static int removeDeadFolders(const QString& tempFolder = QString());
};
