#pragma once
// The program's own folders in the system's temporary folder (the window's
// gathering and preview folders, the converter's raw samples) carry a token
// of the run that made them, random per run (a process id alone is not
// unique across PID namespaces or hosts sharing the folder):
//
//     zqe-<id>-XXXXXX      the run's folders
//     zqe-<id>.lock        beside them: the lock the run holds for its life
//
// The run makes its lock file and takes the lock before it makes its first
// folder there (folderTemplate() does both). A run that died (a crash,
// kill -9, a power cut) cannot remove its folders; a later run does, after
// its window is first painted, on a thread of its own (DeadFolderSweep):
// for every lock file of this user whose lock it can take, it removes that
// run's folders while holding the lock, then the lock file last. It works
// only in a temporary folder this run took for its own folders (it holds
// its lock there): never in one the start refused. A folder
// without its lock file is never removed, nor is anything of another name
// (the names must match whole) or another user. A link is never followed and
// no permission is changed (platform/tempfolderops.h). A run whose folders
// cannot be removed is tried at MAX_TRIES starts, then left alone: its lock
// file goes, and with it what marked the folders as the program's.
//
// Folders of the earlier form zqe-<pid>-<start mark>-XXXXXX are left alone.
//
//     QTemporaryDir folder(PrivateTemp::folderTemplate());

#include "platform/tempfolderops.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;
class QWidget;

class PrivateTemp
{
public:
    static constexpr int MAX_TRIES = 3;

    // This run's token: 16 lower-case hex digits, random.
    static QString runId();

    // The system's temporary folder (QDir::tempPath()), named even where Qt
    // gives none because the folder named does not exist (TMPDIR naming a
    // missing folder): folders are then made there and fail, never in the
    // working folder. Always an absolute path.
    static QString tempFolder();
    // The environment variable that names it ("TMPDIR"; "TMP" on Windows).
    static QString tempFolderVariable();

    // Whether this run can keep files in the temporary folder now: a folder
    // of its own is made there, a byte written into it and both removed.
    // When not, *message is the text the window shows at its start when it
    // cannot make its folders ("Failed to create temporary directory!", the
    // system's reason, the folder named), for a save, an export or a
    // preview to refuse with before anything is converted.
    static bool usable(QString* message = nullptr);
    // That text, with the system's reason.
    static QString failureText(const QString& reason);
    // Whether another user may replace this run's folders in `tempFolder`
    // (tempFolder() when empty), or the folder itself
    // (TempFolderOps::openToOthers): it, or a folder on the way to it,
    // belongs to neither this user nor the superuser, or lacks the sticky
    // bit while someone besides this user may write to it (through its
    // mode or its access list; a group that is this user's alone does not
    // count); or a link on the way is another user's. Such a folder is
    // refused as a missing one is, with *message (failureText with the
    // reason, naming the folder or link that lets others in where it is
    // not the temporary folder itself).
    static bool openToOthers(QString* message = nullptr, const QString& tempFolder = QString());

    // The QTemporaryDir template of this run's folders in `tempFolder`
    // (tempFolder() when empty), once this run holds its lock there.
    static QString folderTemplate(const QString& tempFolder = QString());
    // Whether this run holds its lock in `tempFolder` (tempFolder() when
    // empty): it took the folder for its own folders. The program takes
    // the lock only through PrivateFolder, once the folder has been judged
    // closed to others (openToOthers()), so a folder the start refused as
    // open to others, or where not even the lock could be made, is never
    // one.
    static bool holdsLockIn(const QString& tempFolder = QString());
    // "zqe-<id>-" and "zqe-<id>.lock".
    static QString folderPrefix(const QString& id);
    static QString lockName(const QString& id);

    // Whether `name` (no folder) is, whole, a folder name (a lock file name)
    // of the program's form; the run's id goes to *id.
    static bool parseName(const QString& name, QString* id = nullptr);
    static bool parseLockName(const QString& name, QString* id = nullptr);

    // Removes, in `tempFolder` (tempFolder() when empty), the folders of
    // every run of this user that has ended (its lock can be taken), with
    // their content, then their lock files. Stops before the next entry
    // once *stop is true. The number of folders removed.
    static int removeDeadFolders(const QString& tempFolder = QString(), const std::atomic_bool* stop = nullptr);
};

// A folder of this run in the temporary folder that lives as long as its
// owner (the window's gathering and preview folders), with the subfolder
// its owner writes into where it has one, known by its identity (device, file number, owner) from its creation.
// A cleaner of the temporary folder may remove it while the program runs,
// and where others may write to the temporary folder another user may put
// something in its place: ensure() makes it again where it has gone (with
// its run's lock, see folderTemplate()), and intact() says, before each
// write into it or removal from it, whether it is still the one made. It is
// removed with its owner, never through a link and only while it is the
// one made.
//
//     PrivateFolder preview(QStringLiteral("PLAY"));
//     if (!preview.make(&message)) ...
//     if (!preview.ensure(&message)) ...   // before a preview
//     if (preview.intact()) write into preview.subPath() ...
class PrivateFolder
{
public:
    explicit PrivateFolder(const QString& subfolder = QString());
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Makes a new folder of this run (and its subfolder): the one maker of
    // the program's folders in the temporary folder (the converter's run
    // folders too). False, with the text the window shows when it cannot
    // (PrivateTemp::failureText), when it cannot be made or the temporary
    // folder is open to others.
    bool make(QString* message = nullptr);
    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // The subfolder's path (the folder's when it has none).
    QString subPath() const;

    // Writes a new file `name` holding `bytes` into the folder while it is
    // the one made (platform/tempfolderops.h); false with the system's
    // reason, or replacedText() where something else lies at its name.
    bool writeNewFile(const QString& name, const QByteArray& bytes, QString* error) const;

    // Makes the new file `name` in the folder while it is the one made, and
    // keeps it open in *file (TempFolderOps::OpenFile::makeIn); false with
    // the system's reason.
    bool makeFile(const QString& name, TempFolderOps::OpenFile* file, QString* error) const;

    // The folder and its subfolder are still those made.
    bool intact() const;
    // intact(), or made again: under its own name where it has gone, under
    // a new name (path() changes) where something else lies there now.
    // False with the message when it cannot be made again.
    bool ensure(QString* message = nullptr);
    // The reason a write into a folder that is no longer the one made is
    // refused, for the message after failureText's first line.
    static QString replacedText();

private:
    bool makeAt(const QString& path, QString* error);
    void remove();

    QString m_sub;
    QString m_path;
    TempFolderOps::FolderMark m_mark;     // the folder's, as made
    TempFolderOps::FolderMark m_subMark;  // the subfolder's
};

// PrivateTemp::removeDeadFolders() on a thread of its own, in a temporary
// folder where this run holds its lock (PrivateTemp::holdsLockIn(), asked
// once as the sweep starts); in any other the sweep ends at once, having
// removed nothing. Destroying the sweep stops it at the next entry and
// waits for its thread.
class DeadFolderSweep : public QObject
{
    Q_OBJECT

public:
    explicit DeadFolderSweep(QObject* parent = nullptr, const QString& tempFolder = QString());
    ~DeadFolderSweep() override;

    void start();
    // Waits for the end of the sweep (true when it has ended).
    bool wait(unsigned long ms);
    int removed() const;

    // A sweep of the system's temporary folder, a child of `window`, started
    // once the window's first paint is over (an offscreen or hidden window
    // that is never painted starts none).
    static void startAfterFirstPaint(QWidget* window);

signals:
    // Once the sweep's thread has ended (also where it removed nothing, or
    // was not to work at all).
    void finished(int removed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_tempFolder;
    QThread* m_thread = nullptr;
    std::atomic_bool m_stop{false};
    std::atomic_int m_removed{0};
};
