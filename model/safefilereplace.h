#pragma once
// Safe replacement of a file, used by every save: the new content is written
// aside (a file of its own in the target's folder), every write is checked,
// the data is flushed and synced to the disk, and only then is the aside file
// renamed over the target in one step. A target is therefore either the old
// file or the complete new one, also when the disk fills up or the program
// dies half-way. The new file has the old one's permission bits, and its
// owner and group as far as the system allows it (a save as root over a
// user's file leaves it the user's). A failed save removes its partial aside file; the result
// says which step failed and the system's reason.
//
// On Linux the aside file has no name while it is written (O_TMPFILE): a
// killed save leaves nothing in the folder, and a failed one nothing to
// remove. Only the complete file is named: straight under the target's name
// when nothing is there, otherwise under a hidden temporary name that is
// renamed over the target at once (the one moment a kill can leave that
// name behind).
//
// Whether the file can be named at the commit is decided when it is opened,
// before anything is written: through /proc, or where /proc is missing, by
// the descriptor itself (which kernels before 6.10 allow only a privileged
// process). Where neither works the named way is taken.
//
// Elsewhere (macOS, Windows, a Linux file system that refuses O_TMPFILE,
// such as FAT through FUSE) the aside file is a hidden temporary of the
// editor's own that no one can take for a kit file:
// ".zqe-save-<process>-<random>.tmp". One that a killed save left behind
// (its process is gone and no one holds it open) is removed by the next
// save into that folder.
//
//   SafeFileReplace out(path);
//   if (!out.open() || !KitFileWriter::writeBin(cf, out.device()) ...)
//       out.cancel();          // or simply let `out` go
//   else if (!out.commit())
//       ... out.failedStep() ...

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

class FilePlace;

namespace ReplaceFileOps {
class Folder;
}

class SafeFileReplace
{
public:
    enum class Step {
        None,       // no failure
        OpenAside,  // the aside file could not be created (folder missing, not writable, name taken)
        Write,      // a write failed (disk full, file size limit, I/O error)
        Flush,      // the buffered data could not be written out
        Sync,       // the data could not be synced to the disk
        Replace,    // the aside file could not be renamed over the target
    };

    // Writes aside under the name of asidePath in the target's folder (which
    // an atomic rename needs; it must not exist yet) or, when empty, under a
    // fresh temporary name there (the usual way). A target that is a
    // symbolic link (or a chain of them) stays one: the file at the chain's
    // end is replaced, beside itself (a new file there when the last link
    // dangles), unless setLinkAtNameReplaced() says otherwise.
    //
    // open() walks the target's path once (RegularFileOps::walkTo), a
    // folder at a time from an opened folder, every link judged as it is
    // read: a chain the system would not follow (a loop, too many links)
    // fails open() with the system's reason; a link that is neither this
    // user's nor the superuser's, or another user's link in a shared sticky
    // folder, fails it with a reason that names the link. Every later step
    // is taken in the folder that walk ended in (the target's owner and mode
    // read from the file in it, the aside file made and named in it, the
    // final rename), so a folder or link swapped on the path meanwhile never
    // leads the save elsewhere nor splits it between two folders.
    explicit SafeFileReplace(const QString& target, const QString& asidePath = QString());
    // The same for a file whose path was walked once already, for the whole
    // run (FilePlace, model/fileplace.h): open() takes no walk of its own
    // and works in the folder that walk ended in. A place that was not found
    // fails open() with its failure (the refused link named).
    explicit SafeFileReplace(std::shared_ptr<const FilePlace> place);
    // Removes the aside file unless it was committed.
    ~SafeFileReplace();

    SafeFileReplace(const SafeFileReplace&) = delete;
    SafeFileReplace& operator=(const SafeFileReplace&) = delete;

    // Creates the aside file (unnamed where the system allows it, it can be
    // named at the commit, and no asidePath was given); never overwrites an
    // existing file. It has the target's permission bits from its creation
    // (the process's default for a new target), and the target's owner and
    // group where the system allows it (a save as root over a user's file).
    bool open();
    // The aside file to write to; valid between open() and commit()/cancel().
    QIODevice* device() { return &m_file; }

    // Flushes, syncs and closes the aside file and renames it over the
    // target. On failure the aside file is removed and the target is left as
    // it was. Bytes still in the write buffer (a document under its size,
    // 16 KiB, is nowhere else) reach the disk only here: a disk that is
    // full then fails the commit with the system's reason.
    bool commit();
    // Closes and removes the aside file; the target is left as it was.
    void cancel();

    // Whether commit() waits for the disk (on by default). A file that can be
    // made again at any time (a converted sound) may skip the wait, which
    // costs more than making such a file; it is still replaced in one step.
    void setSyncToDisk(bool sync) { m_sync = sync; }

    // A target the user may not write to (a read-only file) is replaced
    // like any other by default, as a save replaces it. A writer that asks
    // for it leaves such a file alone: open() fails with the system's
    // reason.
    void setKeepReadOnlyTarget(bool keep) { m_keepReadOnly = keep; }

    // A symbolic link at the target's own name is followed by default (the
    // file it leads to is replaced). A writer that asks for it (an export,
    // whose name is its own) never follows it: the new file is made in the
    // target's folder and renamed over the name, which replaces the link
    // itself. A folder, FIFO or device at the name fails open() either way.
    // Set before open().
    void setLinkAtNameReplaced(bool replaced) { m_replaceLink = replaced; }

    // Stale temporaries are looked for at every open() by default. A writer
    // of many files into one folder (converted sounds) looks once per folder
    // and run, which is what a killed earlier run can have left.
    void setCleanOncePerFolder(bool once) { m_cleanOnce = once; }

    // Marks a failure of the caller's own writing (a writer that returned
    // false) and cancels.
    void fail(Step step = Step::Write, const QString& reason = QString());

    Step failedStep() const { return m_failed; }
    // The reason of the first failure: the system's (QFileDevice's text, or
    // strerror), for the user after the message of the failed step.
    QString errorString() const { return m_error; }
    // The aside file's own error while it is open (a write that failed: the
    // disk is full, the file too large); empty when there is none. A write
    // that failed while the buffer was written out only in part has no
    // reason of its own: the rest is tried once more, which gives the
    // system's.
    QString deviceError();
    // The target: as given, or after open() the file at the end of the
    // chain of links it named.
    QString target() const { return m_target; }
    // After a failed open(): the link the walk of the path did not follow
    // (see open()); empty when it failed for another reason.
    QString refusedLink() const { return m_refusedLink; }
    // The aside file's name; empty while it has none (written unnamed).
    QString asidePath() const { return m_aside; }
    // The aside file is written without a name (O_TMPFILE).
    bool isUnnamed() const { return m_unnamed; }

    // Whether aside files may be written unnamed where the system allows it
    // (on by default). Off, every save takes the named way of the systems
    // without O_TMPFILE; for the tests of that way.
    static void setUnnamedAllowed(bool allowed);
    enum class UnnamedWay {
        Used,        // where the system allows it (the default)
        Refused,     // never: the named way (setUnnamedAllowed(false))
        Unnameable,  // as on a system where an unnamed file cannot be named
                     // (no /proc, no linking by descriptor); for the tests
        WithoutProc, // as on a system without /proc: named by its descriptor
                     // where the system allows it; for the tests
    };
    static void setUnnamedWay(UnnamedWay way);
    bool isCommitted() const { return m_committed; }

    struct Result {
        Step failed = Step::None;
        QString error;
        bool ok() const { return failed == Step::None; }
    };

    // The whole sequence: open, write (false = a write failed), commit.
    static Result write(const QString& target, const std::function<bool(QIODevice*)>& writer,
                        const QString& asidePath = QString());
    // The whole sequence for a document made in memory (the group file, an
    // order list): target becomes `bytes`, or stays as it was; a read-only
    // target is left alone (setKeepReadOnlyTarget). Every write, the flush
    // of the buffered bytes, the sync and the close count.
    static Result writeBytes(const QString& target, const QByteArray& bytes);
    // The same in the folder of a place walked before (the group file).
    static Result writeBytes(std::shared_ptr<const FilePlace> place, const QByteArray& bytes);

    static const char* stepName(Step step);

    // After open(): whether the target's folder refuses to let this user
    // replace the file there: a sticky folder that, like the file, is
    // another user's (the final rename would fail). The system's reason in
    // *error.
    bool stickyRefuses(QString* error) const;
    // Whether fileName (no folder) has the form of the temporaries.
    static bool isTemporaryName(const QString& fileName);
    // Removes the temporaries in `folder` whose save has ended without
    // removing them (a killed process); the number removed. A temporary
    // that is still being written is left alone.
    static int removeStaleTemporaries(const QString& folder);

private:
    // Opens `out`, lets writer write (false = a write failed) and commits.
    static Result writeThrough(SafeFileReplace& out, const std::function<bool(QIODevice*)>& writer);
    static Result writeBytesThrough(SafeFileReplace& out, const QByteArray& bytes);
    static int removeStaleIn(const ReplaceFileOps::Folder& folder);
    void setFailure(Step step, const QString& error);
    void removeAside();
    bool flushAside();
    // Gives the complete unnamed file its name (the target's when nothing is
    // there, a fresh temporary one otherwise).
    bool nameUnnamed(QString* error);

    QString m_target;
    std::shared_ptr<const FilePlace> m_place;  // walked before: open() takes no walk of its own
    QString m_aside;      // the aside file's path, for the user's messages
    QString m_asideName;  // its name in the target's folder
    QString m_name;       // the target's name in its folder
    std::unique_ptr<ReplaceFileOps::Folder> m_folder;  // the target's folder, open from open()
    QFile m_file;
    Step m_failed = Step::None;
    QString m_error;
    bool m_opened = false;
    bool m_committed = false;
    bool m_sync = true;
    bool m_cleanOnce = false;
    bool m_keepReadOnly = false;
    bool m_replaceLink = false;   // a link at the target's name is replaced, never followed
    QString m_refusedLink;        // the link open()'s walk did not follow
    bool m_unnamed = false;       // written without a name so far
    bool m_namedAtTarget = false; // named straight under the target's name (nothing was there)
};
