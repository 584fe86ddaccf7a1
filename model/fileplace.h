#pragma once
// Where a file the program keeps for its whole run lies (the sound group
// file): its path walked once, as a save walks it (RegularFileOps::walkTo: a
// folder at a time from an opened folder, every link judged as it is read, a
// link at the end followed), and the folder that walk ended in held open
// with the file's name in it. Every later step on the file (the lock beside
// it, its reads, its writes through SafeFileReplace, keeping it aside) is
// taken in that folder, never by the path again: a link or folder put on the
// path meanwhile cannot lead any of them elsewhere, nor split them between
// two folders.
//
// A walk that meets a link it does not follow (another user's) finds no
// place: nothing is then locked, read or written through that link.
//
//     const std::shared_ptr<const FilePlace> place = FilePlace::walk(path);
//     if (!place->found())
//         ... place->failure() names the refused link, or gives the reason ...

#include <QString>

#include <memory>

namespace ReplaceFileOps {
class Folder;
}

class FilePlace final
{
public:
    // Walks `path` once. The place never changes once made, and may be
    // shared by threads (a writer's thread writes in its folder).
    static std::shared_ptr<const FilePlace> walk(const QString& path);

    ~FilePlace();
    FilePlace(const FilePlace&) = delete;
    FilePlace& operator=(const FilePlace&) = delete;

    // The walk reached the file's folder.
    bool found() const;
    // The link the walk did not follow (its path); empty when none did stop it.
    QString refusedLink() const { return m_refusedLink; }
    bool refused() const { return !m_refusedLink.isEmpty(); }
    // Why no place was found, for the user after the program's own text:
    // the refused link named (refusalOf()), or the system's reason.
    QString failure() const { return m_failure; }

    // The file's path as the walk reached it (the end of the links it
    // followed), for the names the user sees.
    QString path() const { return m_path; }
    // The file's name in its folder.
    QString name() const { return m_name; }
    // The folder the walk ended in, open (when found()).
    const ReplaceFileOps::Folder& folder() const { return *m_folder; }
    // The path of the entry `name` in that folder, for the names the user sees.
    QString pathOf(const QString& name) const;

    // The text that names a link the walk does not follow: the same for the
    // saves and for the files kept for the run.
    static QString refusalOf(const QString& link);

private:
    FilePlace();

    std::unique_ptr<ReplaceFileOps::Folder> m_folder;
    QString m_path;
    QString m_name;
    QString m_refusedLink;
    QString m_failure;
};
