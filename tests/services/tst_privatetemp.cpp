// The names of the program's own temporary folders and of the lock a run
// holds for its life beside them, and the removal of the folders of runs
// that ended: of this user's folders of the program's form alone, whole
// names only, only when their run's lock can be taken, never following a
// link nor changing a permission, and a run whose folders cannot be removed
// tried a bounded number of times.
//
// The runs are children of this test executable:
//   --child-hold <tmp>          makes a folder of its own in <tmp>, prints
//                               its path, then waits until its standard
//                               input closes
//   --child-sweep <tmp> <uid>   removes the folders of ended runs in <tmp>
//                               as user <uid> and prints the count

#include "platform/tempfolderops.h"
#include "services/privatetemp.h"

#include "fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX) && defined(__x86_64__)
#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <vector>
#endif

namespace {

constexpr int CHILD_TIMEOUT_MS = 30000;

// Ids of runs that are not running: lock files made by the test, unlocked.
const QString DEAD_ID = QStringLiteral("00000000000000d1");
const QString DEAD_ID2 = QStringLiteral("00000000000000d2");

int childHold(const QString& tmp)
{
    QTemporaryDir folder(PrivateTemp::folderTemplate(tmp));
    if (!folder.isValid())
        return 10;
    folder.setAutoRemove(false);
    if (!QDir(folder.path()).mkpath(QStringLiteral("play"))
        || !Fixtures::writeFile(QDir(folder.path()).filePath(QStringLiteral("play/play.wav")), "preview"))
        return 11;
    std::printf("%s\n", qPrintable(folder.path()));
    std::fflush(stdout);
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
    return 0;
}

// Asks whether the temporary folder (TMPDIR) is usable and prints the
// answer: "usable", or the message.
int childUsable()
{
    QString message;
    const bool usable = PrivateTemp::usable(&message);
    std::printf("%s\n", usable ? "usable" : qPrintable(message));
    std::fflush(stdout);
    return 0;
}

int childSweep(const QString& tmp, unsigned uid)
{
#ifdef Q_OS_UNIX
    if (::geteuid() != uid && (::setgid(uid) != 0 || ::setuid(uid) != 0))
        return 12;
#else
    Q_UNUSED(uid)
#endif
    std::printf("%d\n", PrivateTemp::removeDeadFolders(tmp));
    return 0;
}

// A run that has ended, as it leaves its temporary folder: its lock file
// (nobody holds it) and its folders.
bool makeDeadRun(const QDir& tmp, const QString& id)
{
    return Fixtures::writeFile(tmp.filePath(PrivateTemp::lockName(id)), QByteArray());
}

#ifdef Q_OS_UNIX
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
}

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Gives the folder `path` an access list (POSIX ACL) with an entry for the
// user `uid` that may read, write and search, the mask `mask`, written as the
// extended attribute's bytes. False with the reason where the file system
// keeps none.
bool setAccessList(const QString& path, unsigned uid, quint16 mask, QString* why)
{
#if defined(Q_OS_LINUX)
    QByteArray bytes;
    auto put = [&bytes](quint16 tag, quint16 p, quint32 id) {
        char entry[8];
        qToLittleEndian<quint16>(tag, entry);
        qToLittleEndian<quint16>(p, entry + 2);
        qToLittleEndian<quint32>(id, entry + 4);
        bytes.append(entry, 8);
    };
    char header[4];
    qToLittleEndian<quint32>(2, header);
    bytes.append(header, 4);
    put(0x01, 07, 0xffffffffu);  // the owner
    put(0x02, 07, uid);          // the user named
    put(0x04, 0, 0xffffffffu);   // the owning group
    put(0x10, mask, 0xffffffffu);  // the mask
    put(0x20, 0, 0xffffffffu);   // others
    if (::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", bytes.constData(),
                   size_t(bytes.size()), 0)
        == 0)
        return true;
    *why = QStringLiteral("the file system keeps no access list here: ") + qt_error_string(errno);
    return false;
#else
    Q_UNUSED(path) Q_UNUSED(uid) Q_UNUSED(mask)
    *why = QStringLiteral("access lists are written here on Linux only");
    return false;
#endif
}

// Hands the tree to `uid` (the test as root runs the removal as another
// user, for whom permissions count).
bool chownTree(const QString& path, unsigned uid)
{
    if (::lchown(QFile::encodeName(path).constData(), uid, uid) != 0)
        return false;
    for (const QString& e : Fixtures::fileTree(path)) {
        if (::lchown(QFile::encodeName(QDir(path).filePath(e)).constData(), uid, uid) != 0)
            return false;
    }
    return true;
}

// The primary group of "nobody", a user other than this one; -1 when there
// is none.
gid_t groupOfAnotherUser()
{
    const struct passwd* p = ::getpwnam("nobody");
    return p && p->pw_uid != ::geteuid() && p->pw_gid != ::getegid() ? p->pw_gid : gid_t(-1);
}

// Whether no user but this one is in the group: neither listed as its
// member nor having it as primary group (the test's own look, through the
// group file and the user file).
bool groupIsTheUsersAlone(gid_t gid)
{
    const struct passwd* self = ::getpwuid(::geteuid());
    if (!self)
        return false;
    const QByteArray name = self->pw_name;
    if (const struct group* g = ::getgrgid(gid)) {
        for (char** m = g->gr_mem; m && *m; ++m) {
            if (name != *m)
                return false;
        }
    }
    bool other = false;
    ::setpwent();
    while (const struct passwd* p = ::getpwent())
        other = other || (p->pw_gid == gid && p->pw_uid != ::geteuid());
    ::endpwent();
    return !other;
}

// A stand-in for the user database whose answer to "is this group the
// user's alone" comes only when the test gives it (or never: it is let go
// at the end, so that the thread asking it ends). It counts the questions.
class HeldGroupAnswer
{
public:
    HeldGroupAnswer()
    {
        TempFolderOps::setGroupLookupForTests([answer = m_gate.get_future().share(), asked = m_asked](quint64) {
            ++*asked;
            return answer.get();
        });
    }
    ~HeldGroupAnswer()
    {
        TempFolderOps::setGroupLookupForTests(nullptr);
        give(false);
    }
    HeldGroupAnswer(const HeldGroupAnswer&) = delete;
    HeldGroupAnswer& operator=(const HeldGroupAnswer&) = delete;

    void give(bool alone)
    {
        if (!m_given)
            m_gate.set_value(alone);
        m_given = true;
    }
    int asked() const { return m_asked->load(); }

private:
    std::promise<bool> m_gate;
    std::shared_ptr<std::atomic_int> m_asked = std::make_shared<std::atomic_int>(0);
    bool m_given = false;
};

#if defined(Q_OS_LINUX) && defined(__x86_64__)
// Runs this test executable as `arguments` under ptrace and, once it has
// made a folder named "zqe-..." in `tmp`, right before it first opens that
// folder or anything in it, moves the folder away (to its name and
// ".moved") and puts a link to `target` at its name: what another user may
// do in a temporary folder open to all.
// Returns the child's standard output; *planted says whether the link was
// put; *why says why the run could not be made.
QByteArray runWithLinkPlanted(const QStringList& arguments, const QString& tmp, const QString& target, bool* planted,
                              QString* why)
{
    *planted = false;
    int out[2];
    if (::pipe(out) != 0) {
        *why = QStringLiteral("pipe");
        return {};
    }
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    QVector<QByteArray> args{self};
    for (const QString& a : arguments)
        args << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(77);
        ::execv(argv[0], argv.data());
        ::_exit(78);
    }
    ::close(out[1]);
    const QByteArray folder = QFile::encodeName(QDir(tmp).absolutePath());
    int status = 0;
    bool first = true;
    bool inCall = false;
    QByteArray made;  // the folder the child made
    while (::waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        int signal = 0;
        if (first) {
            // The stop at the exec.
            first = false;
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
        } else if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            inCall = !inCall;
            user_regs_struct regs {};
            if (!*planted && ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) == 0) {
                const bool mkdir = regs.orig_rax == SYS_mkdir || regs.orig_rax == SYS_mkdirat;
                const bool open = regs.orig_rax == SYS_open || regs.orig_rax == SYS_openat;
                const quint64 at = regs.orig_rax == SYS_mkdir || regs.orig_rax == SYS_open ? regs.rdi : regs.rsi;
                // The path named, read from the child's memory.
                QByteArray named;
                char buf[4096] = {};
                iovec local{buf, sizeof buf - 1};
                iovec remote{reinterpret_cast<void*>(at), sizeof buf - 1};
                if ((mkdir || open) && ::process_vm_readv(pid, &local, 1, &remote, 1, 0) > 0)
                    named = QFile::encodeName(QDir::cleanPath(QFile::decodeName(buf)));
                if (mkdir && !inCall && regs.rax == 0 && made.isEmpty()) {
                    const QFileInfo info(QFile::decodeName(named));
                    if (QFile::encodeName(info.absolutePath()) == folder
                        && info.fileName().startsWith(QLatin1String("zqe-")))
                        made = named;
                } else if (open && inCall && !made.isEmpty() && (named == made || named.startsWith(made + '/'))) {
                    // Before the child's first open of the folder, or of
                    // anything in it.
                    *planted = ::rename(made.constData(), QByteArray(made + ".moved").constData()) == 0
                               && ::symlink(QFile::encodeName(target).constData(), made.constData()) == 0;
                }
            }
        } else {
            signal = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(quintptr(signal)));
    }
    QByteArray output;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(out[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, int(n));
    ::close(out[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        *why = QStringLiteral("ptrace is refused here");
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        *why = QStringLiteral("the child ended with status %1").arg(status);
    return output;
}
#endif

// Runs a system command; true when it ended well.
bool runs(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    return p.waitForFinished(CHILD_TIMEOUT_MS) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
#endif

} // namespace

class TestPrivateTemp : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void templateNamesThisRunBesideItsLock();
    void liveRunKeptKilledRunRemoved();
    void removesOnlyFoldersOfEndedRuns();
    void linksOutAreNotFollowed();
    void unremovableFolderTriedBoundedTimes();
    void mountPointsAreLeftAlone_data();
    void mountPointsAreLeftAlone();
    void hardLinkedLockIsNeverWritten();
    void failureGivesTheSystemsReason_data();
    void failureGivesTheSystemsReason();
    void usableSaysWhyNot_data();
    void usableSaysWhyNot();
    void probeFolderIsNeverFollowed();
    void manyFoldersOfEndedRunsAllGo();
    void sweepStopsAndRunsOnItsThread();
    void fileOpenedForWriting_data();
    void fileOpenedForWriting();
};

void TestPrivateTemp::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("lock");
    const QString id = QStringLiteral("0123456789abcdef");
    QTest::newRow("a folder") << "zqe-0123456789abcdef-aZ09xY" << true << false;
    QTest::newRow("a lock") << "zqe-0123456789abcdef.lock" << false << true;
    QTest::newRow("a folder, a newline after it") << "zqe-0123456789abcdef-aZ09xY\n" << false << false;
    QTest::newRow("a lock, a newline after it") << "zqe-0123456789abcdef.lock\n" << false << false;
    QTest::newRow("a newline before it") << "\nzqe-0123456789abcdef-aZ09xY" << false << false;
    QTest::newRow("the earlier form") << "zqe-4242-123456-aZ09xY" << false << false;
    QTest::newRow("upper-case id") << "zqe-0123456789ABCDEF-aZ09xY" << false << false;
    QTest::newRow("id too short") << "zqe-0123456789abcde-aZ09xY" << false << false;
    QTest::newRow("id too long") << "zqe-0123456789abcdef0-aZ09xY" << false << false;
    QTest::newRow("Qt's default name") << "Zeltor_QMX_Editor-abcdef" << false << false;
    QTest::newRow("five placeholders") << "zqe-0123456789abcdef-abcde" << false << false;
    QTest::newRow("seven placeholders") << "zqe-0123456789abcdef-abcdefg" << false << false;
    QTest::newRow("a dot in the random part") << "zqe-0123456789abcdef-abc.ef" << false << false;
    QTest::newRow("something after it") << "zqe-0123456789abcdef-abcdef.old" << false << false;
    QTest::newRow("a lock, something after it") << "zqe-0123456789abcdef.lock.old" << false << false;
    QTest::newRow("the save's temporary") << ".zqe-save-12-abcdef.tmp" << false << false;
}

void TestPrivateTemp::names()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, lock);
    QString id;
    QCOMPARE(PrivateTemp::parseName(name, &id), folder);
    if (folder)
        QCOMPARE(PrivateTemp::folderPrefix(id) + name.right(6), name);
    QCOMPARE(PrivateTemp::parseLockName(name, &id), lock);
    if (lock)
        QCOMPARE(PrivateTemp::lockName(id), name);
}

void TestPrivateTemp::templateNamesThisRunBesideItsLock()
{
    QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9a-f]{16}\\z")).match(PrivateTemp::runId()).hasMatch());
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString tmpl = PrivateTemp::folderTemplate(base.path());
    QVERIFY(QDir::isAbsolutePath(tmpl));
    // The lock is there, and held, before the first folder.
    const QString lockPath = QDir(base.path()).filePath(PrivateTemp::lockName(PrivateTemp::runId()));
    QCOMPARE(Fixtures::fileTree(base.path()), QStringList{PrivateTemp::lockName(PrivateTemp::runId())});
    QVERIFY(!TempFolderOps::EndedLock(lockPath).held());
    QTemporaryDir one(tmpl);
    QTemporaryDir two(PrivateTemp::folderTemplate(base.path()));
    QVERIFY(one.isValid() && two.isValid());
    QVERIFY(one.path() != two.path());
    for (const QString& path : {one.path(), two.path()}) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
        QString id;
        QVERIFY2(PrivateTemp::parseName(QFileInfo(path).fileName(), &id), qPrintable(path));
        QCOMPARE(id, PrivateTemp::runId());
    }
    // This run's own folders are never taken for an ended run's.
    QCOMPARE(PrivateTemp::removeDeadFolders(base.path()), 0);
    QVERIFY(QFileInfo(one.path()).isDir() && QFileInfo(two.path()).isDir() && QFileInfo::exists(lockPath));
    // Without a folder: the system's temporary folder (TMPDIR).
    QCOMPARE(QFileInfo(PrivateTemp::folderTemplate()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
}

void TestPrivateTemp::liveRunKeptKilledRunRemoved()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString tmp = base.path();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-hold"), tmp});
    QVERIFY(child.waitForStarted(CHILD_TIMEOUT_MS));
    while (!child.canReadLine())
        QVERIFY2(child.waitForReadyRead(CHILD_TIMEOUT_MS), "the child made no folder");
    const QString folder = QString::fromLocal8Bit(child.readLine()).trimmed();
    QString id;
    QVERIFY2(PrivateTemp::parseName(QFileInfo(folder).fileName(), &id), qPrintable(folder));
    QVERIFY(id != PrivateTemp::runId());
    const QStringList tree = Fixtures::fileTree(tmp);
    QCOMPARE(tree, (QStringList{QFileInfo(folder).fileName(), QFileInfo(folder).fileName() + "/play",
                                QFileInfo(folder).fileName() + "/play/play.wav", PrivateTemp::lockName(id)}));

    // The child holds its lock: its folder stays, whatever its process id.
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 0);
    QCOMPARE(Fixtures::fileTree(tmp), tree);

    // Killed (SIGKILL on POSIX): its lock is free, its folder and lock file go.
    child.kill();
    QVERIFY(child.waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 1);
    QCOMPARE(Fixtures::fileTree(tmp), QStringList());
}

void TestPrivateTemp::removesOnlyFoldersOfEndedRuns()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are a POSIX matter here");
#else
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QDir dir(base.path());
    QVERIFY(dir.mkpath("tmp") && dir.mkpath("outside"));
    const QString tmp = dir.filePath("tmp");
    QVERIFY(Fixtures::writeFile(dir.filePath("outside/keep.txt"), "keep"));
    const QDir t(tmp);
    const QString dead = PrivateTemp::folderPrefix(DEAD_ID);
    const QString noLock = PrivateTemp::folderPrefix(DEAD_ID2);

    // The ended run: its lock file, a folder with files, a hidden file and
    // a subfolder.
    QVERIFY(makeDeadRun(t, DEAD_ID));
    QVERIFY(t.mkpath(dead + "AAAAAA/play"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/00000"), "gathered"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/play/play.wav"), "preview"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/.zqe-save-1-abcdef.tmp"), "half"));
    QVERIFY(t.mkpath(dead + "BBBBBB"));

    // What stays: this run's own folder; of the ended run's id, a name with
    // a newline after it, a link, a file, seven placeholders; a folder whose
    // lock file is missing; a lock of that id that is a link; the earlier
    // form; other names.
    QTemporaryDir own(PrivateTemp::folderTemplate(tmp));
    QVERIFY(own.isValid());
    QVERIFY(Fixtures::writeFile(QDir(own.path()).filePath("00001"), "own"));
    QVERIFY(t.mkpath(dead + "CCCCCC\n"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "CCCCCC\n/inside"), "look-alike"));
    QVERIFY(QFile::link(dir.filePath("outside"), t.filePath(dead + "DDDDDD")));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "EEEEEE"), "a file"));
    QVERIFY(t.mkpath(dead + "AAAAAAA"));
    QVERIFY(t.mkpath(noLock + "FFFFFF"));
    QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), t.filePath(PrivateTemp::lockName(DEAD_ID2) + "\n")));
    QVERIFY(t.mkpath("zqe-4242-123456-GGGGGG"));
    QVERIFY(t.mkpath("Zeltor_QMX_Editor-abcdef"));
    QVERIFY(t.mkpath("zqe-other"));

    QStringList expected = Fixtures::fileTree(tmp).filter(QRegularExpression(
        QStringLiteral("\\A(?!%1(AAAAAA|BBBBBB)(/|\\z)|%2\\z)").arg(QRegularExpression::escape(dead),
                                                                   QRegularExpression::escape(PrivateTemp::lockName(DEAD_ID)))));
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 2);
    QCOMPARE(Fixtures::fileTree(tmp), expected);
    QCOMPARE(Fixtures::fileTree(dir.filePath("outside")), QStringList{"keep.txt"});
    // A second look finds nothing more.
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 0);
    QCOMPARE(Fixtures::fileTree(tmp), expected);
#endif
}

void TestPrivateTemp::linksOutAreNotFollowed()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links and permissions are a POSIX matter here");
#else
    // Run as root, the removal is made as "nobody", for whom the read-only
    // folders count.
    const unsigned uid = ::geteuid() == 0 ? 65534u : unsigned(::geteuid());
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QDir dir(base.path());
    QVERIFY(dir.mkpath("tmp") && dir.mkpath("outside/sub"));
    const QString tmp = dir.filePath("tmp");
    const QDir t(tmp);
    QVERIFY(Fixtures::writeFile(dir.filePath("outside/keep.txt"), "keep"));
    QVERIFY(Fixtures::writeFile(dir.filePath("outside/sub/keep2.txt"), "keep2"));
    const QString dead = PrivateTemp::folderPrefix(DEAD_ID);
    QVERIFY(makeDeadRun(t, DEAD_ID));
    // One folder with links out of it, to the folder and to a file.
    QVERIFY(t.mkpath(dead + "AAAAAA/play"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/00000"), "gathered"));
    QVERIFY(QFile::link(dir.filePath("outside"), t.filePath(dead + "AAAAAA/to-folder")));
    QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), t.filePath(dead + "AAAAAA/play/to-file")));
    // One with a read-only folder that holds a link out: the link cannot be
    // removed, and what it points at keeps its permissions.
    QVERIFY(t.mkpath(dead + "BBBBBB/locked"));
    QVERIFY(QFile::link(dir.filePath("outside"), t.filePath(dead + "BBBBBB/locked/to-folder")));
    QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), t.filePath(dead + "BBBBBB/locked/to-file")));
    QVERIFY(chownTree(base.path(), uid));
    QVERIFY(setMode(t.filePath(dead + "BBBBBB/locked"), 0555));
    QVERIFY(setMode(dir.filePath("outside/sub"), 0555));
    QVERIFY(setMode(dir.filePath("outside/keep.txt"), 0444));
    QVERIFY(setMode(dir.filePath("outside"), 0555));
    const QStringList outside = Fixtures::fileTree(dir.filePath("outside"));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-sweep"), tmp, QString::number(uid)});
    QVERIFY(child.waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("1"));

    // The first folder is gone; of the second, what could not be removed.
    QCOMPARE(Fixtures::fileTree(tmp), (QStringList{dead + "BBBBBB", dead + "BBBBBB/locked", dead + "BBBBBB/locked/to-file",
                                                    dead + "BBBBBB/locked/to-folder", PrivateTemp::lockName(DEAD_ID)}));
    // Nothing outside was entered, removed or changed.
    QCOMPARE(Fixtures::fileTree(dir.filePath("outside")), outside);
    QCOMPARE(modeOf(dir.filePath("outside")), mode_t(0555));
    QCOMPARE(modeOf(dir.filePath("outside/sub")), mode_t(0555));
    QCOMPARE(modeOf(dir.filePath("outside/keep.txt")), mode_t(0444));
    QCOMPARE(modeOf(t.filePath(dead + "BBBBBB/locked")), mode_t(0555));
    QCOMPARE(Fixtures::fileBytes(dir.filePath("outside/keep.txt")), QByteArray("keep"));
    // The failed try is counted in the lock file.
    QCOMPARE(Fixtures::fileBytes(t.filePath(PrivateTemp::lockName(DEAD_ID))), QByteArray("1\n"));

    QVERIFY(setMode(t.filePath(dead + "BBBBBB/locked"), 0755));
    QVERIFY(setMode(dir.filePath("outside"), 0755));
    QVERIFY(setMode(dir.filePath("outside/sub"), 0755));
#endif
}

void TestPrivateTemp::unremovableFolderTriedBoundedTimes()
{
    // A tree deeper than any of the program's: not walked, at any user.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir t(base.path());
    const QString dead = PrivateTemp::folderPrefix(DEAD_ID) + "AAAAAA";
    QString deep = dead;
    for (int i = 0; i < 40; ++i)
        deep += QStringLiteral("/d");
    QVERIFY(makeDeadRun(t, DEAD_ID));
    QVERIFY(t.mkpath(deep));
    const QString lockPath = t.filePath(PrivateTemp::lockName(DEAD_ID));
    for (int start = 1; start < PrivateTemp::MAX_TRIES; ++start) {
        QCOMPARE(PrivateTemp::removeDeadFolders(base.path()), 0);
        QVERIFY(QFileInfo(t.filePath(dead)).isDir());
        QCOMPARE(Fixtures::fileBytes(lockPath), QByteArray::number(start) + '\n');
    }
    // The last try gives the run up: its lock file goes, its folder is no
    // longer looked at.
    QCOMPARE(PrivateTemp::removeDeadFolders(base.path()), 0);
    QVERIFY(!QFileInfo::exists(lockPath));
    QVERIFY(QFileInfo(t.filePath(dead)).isDir());
    QCOMPARE(PrivateTemp::removeDeadFolders(base.path()), 0);
    QVERIFY(QFileInfo(t.filePath(deep)).isDir());
}

// A mount point inside an ended run's folder (a tmpfs, or a folder of the
// same file system bound there) is left alone with everything in it, as
// `rm --one-file-system` leaves it; the rest of the folder goes, and the
// folder stays for the mount point, with the system's reason for it. A
// run's folder that is itself a mount point is not the program's.
void TestPrivateTemp::mountPointsAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a tmpfs inside") << QStringLiteral("tmpfs inside");
    QTest::newRow("a folder bound inside") << QStringLiteral("bind inside");
    QTest::newRow("a tmpfs as the run's folder") << QStringLiteral("tmpfs as the folder");
}

void TestPrivateTemp::mountPointsAreLeftAlone()
{
#ifndef Q_OS_LINUX
    QSKIP("mounts are made here on Linux only");
#else
    QFETCH(QString, kind);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QDir dir(base.path());
    QVERIFY(dir.mkpath("tmp") && dir.mkpath("outside"));
    const QString tmp = dir.filePath("tmp");
    const QDir t(tmp);
    const QString dead = PrivateTemp::folderPrefix(DEAD_ID) + "AAAAAA";
    QVERIFY(makeDeadRun(t, DEAD_ID));
    QVERIFY(t.mkpath(dead + "/play"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "/00000"), "gathered"));
    const bool asFolder = kind == QLatin1String("tmpfs as the folder");
    const QString point = asFolder ? t.filePath(dead) : t.filePath(dead + "/play/mnt");
    QVERIFY(QDir().mkpath(point));
    const bool bind = kind == QLatin1String("bind inside");
    const bool mounted = bind ? runs("mount", {"--bind", dir.filePath("outside"), point})
                              : runs("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", point});
    if (!mounted)
        QSKIP("mount is refused here");
    const auto unmount = qScopeGuard([&] { runs("umount", {"-l", point}); });
    QVERIFY(Fixtures::writeFile(QDir(point).filePath("user.txt"), "the mounted folder's file"));
    QVERIFY(QDir(point).mkpath("sub"));
    QVERIFY(Fixtures::writeFile(QDir(point).filePath("sub/more.txt"), "more"));
    const QStringList inside = Fixtures::fileTree(point);

    QString error;
    const std::atomic_bool never{false};
    const TempFolderOps::Removal r = TempFolderOps::removeTree(tmp, dead, never, &error);
    QCOMPARE(Fixtures::fileTree(point), inside);
    QCOMPARE(Fixtures::fileBytes(QDir(point).filePath("user.txt")), QByteArray("the mounted folder's file"));
    QCOMPARE(Fixtures::fileBytes(QDir(point).filePath("sub/more.txt")), QByteArray("more"));
    if (asFolder) {
        QCOMPARE(int(r), int(TempFolderOps::Removal::NotOurs));
    } else {
        QCOMPARE(int(r), int(TempFolderOps::Removal::Failed));
        QCOMPARE(error, qt_error_string(EBUSY));
        // Around the mount point, the rest went.
        QStringList left{"play", "play/mnt"};
        for (const QString& e : inside)
            left << QStringLiteral("play/mnt/") + e;
        left.sort();
        QCOMPARE(Fixtures::fileTree(t.filePath(dead)), left);
    }
    // The sweep leaves it as well, and counts the try.
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 0);
    QCOMPARE(Fixtures::fileTree(point), inside);
    if (bind)
        QCOMPARE(Fixtures::fileTree(dir.filePath("outside")), inside);
#endif
}

// A lock file with a second name (a hard link to a user's file) is not the
// program's: the sweep neither holds it nor writes its try count into it,
// and the other name's bytes stay as they were.
void TestPrivateTemp::hardLinkedLockIsNeverWritten()
{
#ifndef Q_OS_UNIX
    QSKIP("hard links are made here on POSIX only");
#else
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QDir dir(base.path());
    QVERIFY(dir.mkpath("tmp"));
    const QString tmp = dir.filePath("tmp");
    const QDir t(tmp);
    const QString user = dir.filePath("user.txt");
    QVERIFY(Fixtures::writeFile(user, "the user's own text"));
    QCOMPARE(::link(QFile::encodeName(user).constData(),
                    QFile::encodeName(t.filePath(PrivateTemp::lockName(DEAD_ID))).constData()),
             0);
    // A folder that cannot be removed (deeper than any of the program's),
    // which would have its try counted.
    QString deep = PrivateTemp::folderPrefix(DEAD_ID) + "AAAAAA";
    for (int i = 0; i < 40; ++i)
        deep += QStringLiteral("/d");
    QVERIFY(t.mkpath(deep));
    const QStringList before = Fixtures::fileTree(tmp);
    for (int start = 0; start < PrivateTemp::MAX_TRIES + 1; ++start)
        QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 0);
    QCOMPARE(Fixtures::fileBytes(user), QByteArray("the user's own text"));
    QCOMPARE(Fixtures::fileTree(tmp), before);
    TempFolderOps::EndedLock lock(t.filePath(PrivateTemp::lockName(DEAD_ID)));
    QVERIFY(!lock.held());
    QVERIFY(!lock.setTries(1));
    QCOMPARE(Fixtures::fileBytes(user), QByteArray("the user's own text"));
#endif
}

// An entry that may not be removed (an immutable file, a file in an
// immutable folder) fails with the reason of the call that failed.
void TestPrivateTemp::failureGivesTheSystemsReason_data()
{
    QTest::addColumn<QString>("immutable");  // made immutable, inside the run's folder
    QTest::newRow("an immutable file") << QStringLiteral("play/play.wav");
    QTest::newRow("a file in an immutable folder") << QStringLiteral("play");
}

void TestPrivateTemp::failureGivesTheSystemsReason()
{
#ifndef Q_OS_LINUX
    QSKIP("immutable entries are made here on Linux only");
#else
    QFETCH(QString, immutable);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir t(base.path());
    const QString dead = PrivateTemp::folderPrefix(DEAD_ID) + "AAAAAA";
    QVERIFY(t.mkpath(dead + "/play"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "/play/play.wav"), "preview"));
    const QString path = t.filePath(dead + QLatin1Char('/') + immutable);
    if (!runs("chattr", {"+i", path}))
        QSKIP("chattr +i is refused here");
    const auto mutableAgain = qScopeGuard([&] { runs("chattr", {"-i", path}); });
    QString error;
    const std::atomic_bool never{false};
    QCOMPARE(int(TempFolderOps::removeTree(base.path(), dead, never, &error)),
             int(TempFolderOps::Removal::Failed));
    QCOMPARE(error, qt_error_string(EPERM));
    QCOMPARE(Fixtures::fileBytes(t.filePath(dead + "/play/play.wav")), QByteArray("preview"));
#endif
}

// Whether a run can keep files in the temporary folder, and the start-up's
// text with the system's reason where it cannot: a missing folder, a file in
// its place, a full file system, a read-only one. A run that died in a
// folder refused is left as it was by the sweep of ended runs; in one taken
// it goes.
void TestPrivateTemp::usableSaysWhyNot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");  // 0: usable
    QTest::newRow("a folder") << QStringLiteral("folder") << 0;
    QTest::newRow("missing") << QStringLiteral("missing") << int(ENOENT);
    QTest::newRow("a file") << QStringLiteral("file") << int(ENOTDIR);
    QTest::newRow("a full tmpfs") << QStringLiteral("full") << int(ENOSPC);
    QTest::newRow("a read-only tmpfs") << QStringLiteral("read-only") << int(EROFS);
    // Another user may replace the run's folders there (with a link to a
    // folder of this user's): refused before anything is made there.
    QTest::newRow("another user's, open to all, not sticky") << QStringLiteral("shared") << -1;
    QTest::newRow("another user's, open to its group, not sticky") << QStringLiteral("shared group") << -1;
    // Its owner may rename anything in it, the sticky bit or not (-3).
    QTest::newRow("another user's, open to all, sticky") << QStringLiteral("shared sticky") << -3;
    QTest::newRow("another user's, for that user alone") << QStringLiteral("shared private") << -3;
    // Others may rename what lies in a folder of the user's just as well
    // (-2: the text for the user's own folder).
    QTest::newRow("this user's, open to all, not sticky") << QStringLiteral("own open") << -2;
    QTest::newRow("this user's, open to a group with others, not sticky") << QStringLiteral("own group shared") << -2;
    QTest::newRow("this user's, open to all, sticky") << QStringLiteral("own sticky") << 0;
    QTest::newRow("this user's, for this user alone") << QStringLiteral("own private") << 0;
    QTest::newRow("this user's, open to the user's own group") << QStringLiteral("own group private") << 0;
    // The group's answer is waited for a bounded time: one that never comes
    // counts as others in the group, one that comes late is used from then
    // on (the folder is taken at the next look).
    QTest::newRow("this user's, open to the user's own group, its answer never comes")
        << QStringLiteral("own group silent") << -2;
    QTest::newRow("this user's, open to the user's own group, its answer comes late")
        << QStringLiteral("own group late") << -2;
    // An access list that lets another user write, as its mask allows.
    QTest::newRow("this user's, an access list entry lets another user write") << QStringLiteral("own acl") << -2;
    QTest::newRow("this user's, an access list entry for another user, masked")
        << QStringLiteral("own acl masked") << 0;
    QTest::newRow("this user's, sticky, an access list entry lets another user write")
        << QStringLiteral("own acl sticky") << 0;
    // Whoever may rename a folder on the way may swap the temporary folder
    // itself (-4: a folder or link on the way of another user's; -5: one on
    // the way others may write to).
    QTest::newRow("this user's, below a folder open to all") << QStringLiteral("below open") << -5;
    QTest::newRow("this user's, below a sticky folder open to all") << QStringLiteral("below sticky") << 0;
    QTest::newRow("this user's, below another user's folder") << QStringLiteral("below theirs") << -4;
    QTest::newRow("this user's, below a folder whose access list lets another user write")
        << QStringLiteral("below acl") << -5;
    QTest::newRow("this user's, below a folder open to the user's own group") << QStringLiteral("below group") << 0;
    // The folder a link on the way leads to is the one used and judged (Qt
    // resolves TMPDIR's links each time it is asked).
    QTest::newRow("this user's, through another user's link") << QStringLiteral("below link") << 0;
    QTest::newRow("the system's, the superuser's and sticky") << QStringLiteral("system") << 0;
}

void TestPrivateTemp::usableSaysWhyNot()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QString named = QDir(base.path()).filePath("tmp");
    // The folder or link on the way that lets others in.
    const QString above = QDir(base.path()).filePath("up");
    const bool below = kind.startsWith(QLatin1String("below"));
    if (below)
        named = QDir(above).filePath("tmp");
    if (kind == QLatin1String("system"))
        named = QStringLiteral("/tmp");
    const bool mounts = kind == QLatin1String("full") || kind == QLatin1String("read-only");
    if (kind == QLatin1String("file"))
        QVERIFY(Fixtures::writeFile(named, "a file"));
    else if (kind != QLatin1String("missing") && kind != QLatin1String("below link"))
        QVERIFY(QDir().mkpath(named));
#ifdef Q_OS_UNIX
    if (kind == QLatin1String("system")) {
        struct stat st {};
        if (::lstat("/tmp", &st) != 0 || st.st_uid != 0 || (st.st_mode & 07777) != 01777)
            QSKIP("/tmp is not the superuser's shared sticky folder here");
    }
    if (below) {
        if (kind == QLatin1String("below link")) {
            // A link of another user's in a sticky folder: its owner may put
            // another link in its place.
            const QString real = QDir(base.path()).filePath("real");
            QVERIFY(QDir().mkpath(QDir(real).filePath("tmp")) && QDir().mkpath(above));
            QVERIFY(setMode(above, 01777));
            const QString link = QDir(above).filePath("link");
            QVERIFY(QFile::link(real, link));
            if (::lchown(QFile::encodeName(link).constData(), ::geteuid() + 4242, ::getegid() + 4242) != 0)
                QSKIP("the link cannot be given to another user here");
            named = QDir(link).filePath("tmp");
            QVERIFY(setMode(QDir(real).filePath("tmp"), 0700));
        } else {
            QVERIFY(setMode(named, 0700));
            const mode_t mode = kind == QLatin1String("below open")     ? 0777
                                : kind == QLatin1String("below sticky") ? 01777
                                : kind == QLatin1String("below group")  ? 0775
                                                                        : 0755;
            QVERIFY(setMode(above, mode));
            if (kind == QLatin1String("below theirs")
                && ::chown(QFile::encodeName(above).constData(), ::geteuid() + 4242, ::getegid() + 4242) != 0)
                QSKIP("the folder cannot be given to another user here");
            QString why;
            if (kind == QLatin1String("below acl") && !setAccessList(above, ::geteuid() + 4242, 07, &why))
                QSKIP(qPrintable(why));
            if (kind == QLatin1String("below group")) {
                if (!groupIsTheUsersAlone(::getegid()))
                    QSKIP("the user's primary group has other members here");
                QVERIFY(::chown(QFile::encodeName(above).constData(), ::geteuid(), ::getegid()) == 0);
            }
        }
    }
    if (kind.startsWith(QLatin1String("own acl"))) {
        const QByteArray p = QFile::encodeName(named);
        QVERIFY(::chmod(p.constData(), kind.endsWith(QLatin1String("sticky")) ? 01700 : 0700) == 0);
        QString why;
        if (!setAccessList(named, ::geteuid() + 4242, kind.endsWith(QLatin1String("masked")) ? 05 : 07, &why))
            QSKIP(qPrintable(why));
    }
#endif
#ifdef Q_OS_UNIX
    if (kind.startsWith(QLatin1String("shared"))
        || (kind.startsWith(QLatin1String("own")) && !kind.startsWith(QLatin1String("own acl")))) {
        const QByteArray p = QFile::encodeName(named);
        const mode_t mode = kind == QLatin1String("shared group")       ? 0770
                            : kind == QLatin1String("shared private")     ? 0700
                            : kind.endsWith(QLatin1String("sticky"))      ? 01777
                            : kind == QLatin1String("own private")        ? 0700
                            : kind.startsWith(QLatin1String("own group")) ? 0775
                                                                          : 0777;
        QVERIFY(::chmod(p.constData(), mode) == 0);
        // The tests run as root, who may give the folder away.
        if (kind.startsWith(QLatin1String("shared"))
            && ::chown(p.constData(), ::geteuid() + 4242, ::getegid() + 4242) != 0)
            QSKIP("the folder cannot be given to another user here");
        if (kind == QLatin1String("own group shared")) {
            // The group of "nobody": another user's primary group.
            const gid_t shared = groupOfAnotherUser();
            if (shared == gid_t(-1) || ::chown(p.constData(), ::geteuid(), shared) != 0)
                QSKIP("no group of another user to give the folder to here");
        } else if (kind == QLatin1String("own group private")) {
            if (!groupIsTheUsersAlone(::getegid()))
                QSKIP("the user's primary group has other members here");
            QVERIFY(::chown(p.constData(), ::geteuid(), ::getegid()) == 0);
        } else if (kind.startsWith(QLatin1String("own group"))) {
            // The stand-in for the user database answers for the group.
            QVERIFY(::chown(p.constData(), ::geteuid(), ::getegid()) == 0);
        }
    }
#endif
#ifdef Q_OS_LINUX
    std::function<void()> unmount;
    const auto unmountAtEnd = qScopeGuard([&] {
        if (unmount)
            unmount();
    });
    if (mounts) {
        const QString options = kind == QLatin1String("full") ? QStringLiteral("size=64k") : QStringLiteral("ro,size=64k");
        if (!runs("mount", {"-t", "tmpfs", "-o", options, "tmpfs", named}))
            QSKIP("mount is refused here");
        unmount = [named] { runs("umount", {"-l", named}); };
        if (kind == QLatin1String("full")) {
            // Filled to its last byte.
            QFile fill(QDir(named).filePath("fill"));
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
            fill.close();
        }
    }
#else
    if (mounts)
        QSKIP("mounts are made here on Linux only");
#endif
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(named));
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    });
    std::optional<HeldGroupAnswer> database;
    if (kind == QLatin1String("own group silent") || kind == QLatin1String("own group late"))
        database.emplace();
    QString message;
    QVERIFY2(PrivateTemp::usable(&message) == (error == 0), qPrintable(message));
    if (error < 0) {
        const QString why =
            error == -1   ? QStringLiteral("Other users may replace what lies in this folder: it is not yours, others "
                                           "may write to it and it lacks the sticky bit.")
            : error == -2 ? QStringLiteral("Other users may replace what lies in this folder: others may write to it "
                                           "and it lacks the sticky bit.")
            : error == -3 ? QStringLiteral("Other users may replace what lies in this folder: it belongs to another "
                                           "user.")
            : error == -4 ? QStringLiteral("Other users may replace this folder: %1, on the way to it, belongs to "
                                           "another user.")
                                .arg(above)
                          : QStringLiteral("Other users may replace this folder: others may write to %1, on the way to "
                                           "it, and it lacks the sticky bit.")
                                .arg(above);
        QCOMPARE(message, QStringLiteral("Failed to create temporary directory!\n") + why
                              + QStringLiteral("\nTemporary folder (TMPDIR): ") + named);
        // The window's folders are refused the same way, and nothing is
        // made there.
        PrivateFolder folder;
        QString made;
        QVERIFY(!folder.make(&made));
        QCOMPARE(made, message);
        QCOMPARE(QDir(named).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    } else if (error == 0) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        // Nothing of the probe is left, only this run's lock.
        if (kind != QLatin1String("system"))
            QCOMPARE(QDir(PrivateTemp::tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{PrivateTemp::lockName(PrivateTemp::runId())});
    } else {
        QCOMPARE(message, QStringLiteral("Failed to create temporary directory!\n") + qt_error_string(error)
                              + QStringLiteral("\nTemporary folder (TMPDIR): ") + named);
    }
    bool taken = error == 0;
    if (kind == QLatin1String("own group late")) {
        // The answer comes: a look once it is there takes the folder, and
        // the group is not asked again.
        database->give(true);
        QTRY_VERIFY2(PrivateTemp::usable(&message), qPrintable(message));
        QCOMPARE(database->asked(), 1);
        taken = true;
    }

    // A run that died there, as the sweep of ended runs finds it: its free
    // lock file and its folder. Swept as the window starts the sweep (the
    // temporary folder TMPDIR names), it goes only from a folder taken.
    if (error > 0 || kind == QLatin1String("system"))
        return;
    const QDir t(named);
    const QString dead = PrivateTemp::folderPrefix(DEAD_ID) + QStringLiteral("AAAAAA");
    QVERIFY(makeDeadRun(t, DEAD_ID));
    QVERIFY(t.mkpath(dead + QStringLiteral("/play")));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + QStringLiteral("/play/play.wav")), "preview"));
    const QStringList before = Fixtures::fileTree(named);
    DeadFolderSweep sweep;
    QSignalSpy finished(&sweep, &DeadFolderSweep::finished);
    sweep.start();
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(sweep.wait(CHILD_TIMEOUT_MS));
    if (taken) {
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
        QCOMPARE(Fixtures::fileTree(named), QStringList{PrivateTemp::lockName(PrivateTemp::runId())});
    } else {
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QCOMPARE(Fixtures::fileTree(named), before);
    }
}

// The start's look at the temporary folder makes a folder of its own there
// and a file in it. Another user who puts a link to a folder of the user's
// at that folder's name, right after its creation, gets nothing written
// into that folder and nothing removed from it.
void TestPrivateTemp::probeFolderIsNeverFollowed()
{
#if !defined(Q_OS_LINUX) || !defined(__x86_64__)
    QSKIP("the link is planted through ptrace on x86-64 Linux only");
#else
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir dir(base.path());
    QVERIFY(dir.mkpath("tmp") && dir.mkpath("mine/sub"));
    const QString tmp = dir.filePath("tmp");
    const QString mine = dir.filePath("mine");
    QVERIFY(Fixtures::writeFile(dir.filePath("mine/keep.txt"), "the user's"));
    QVERIFY(Fixtures::writeFile(dir.filePath("mine/sub/more.txt"), "more of the user's"));
    const QStringList before = Fixtures::fileTree(mine);

    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    });
    bool planted = false;
    QString why;
    const QByteArray output = runWithLinkPlanted({QStringLiteral("--child-usable")}, tmp, mine, &planted, &why);
    if (why == QLatin1String("ptrace is refused here"))
        QSKIP("ptrace is refused here");
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(planted);

    QCOMPARE(Fixtures::fileTree(mine), before);
    QCOMPARE(Fixtures::fileBytes(dir.filePath("mine/keep.txt")), QByteArray("the user's"));
    QCOMPARE(Fixtures::fileBytes(dir.filePath("mine/sub/more.txt")), QByteArray("more of the user's"));
    // The folder is not the one made: said as for the window's folders
    // (its lines joined by "|").
    QCOMPARE(QString::fromLocal8Bit(output).trimmed().replace(QLatin1Char('\n'), QLatin1Char('|')),
             QStringLiteral("Failed to create temporary directory!|") + PrivateFolder::replacedText()
                 + QStringLiteral("|Temporary folder (TMPDIR): ") + tmp);
#endif
}

void TestPrivateTemp::manyFoldersOfEndedRunsAllGo()
{
    // However many runs died, a later run removes all of their folders.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir t(base.path());
    for (int r = 0; r < 8; ++r) {
        const QString id = QStringLiteral("%1").arg(0xe0 + r, 16, 16, QLatin1Char('0'));
        QVERIFY(makeDeadRun(t, id));
        for (int i = 0; i < 5; ++i) {
            const QString name = PrivateTemp::folderPrefix(id) + QStringLiteral("x%1yzw").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(t.mkpath(name + "/play"));
            QVERIFY(Fixtures::writeFile(t.filePath(name + "/play/play.wav"), "sound"));
        }
    }
    QTemporaryDir own(PrivateTemp::folderTemplate(base.path()));
    QVERIFY(own.isValid());
    QCOMPARE(PrivateTemp::removeDeadFolders(base.path()), 40);
    QCOMPARE(t.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{QFileInfo(own.path()).fileName(), PrivateTemp::lockName(PrivateTemp::runId())}));
}

void TestPrivateTemp::sweepStopsAndRunsOnItsThread()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir t(base.path());
    // This run holds its lock there, as where its start has made its
    // folders: the sweep works only in such a folder.
    PrivateTemp::folderTemplate(base.path());
    QVERIFY(makeDeadRun(t, DEAD_ID));
    QVERIFY(t.mkpath(PrivateTemp::folderPrefix(DEAD_ID) + "AAAAAA"));
    for (int i = 0; i < 50; ++i)
        QVERIFY(Fixtures::writeFile(t.filePath(PrivateTemp::folderPrefix(DEAD_ID) + QStringLiteral("AAAAAA/%1").arg(i)), "x"));
    const QStringList before = Fixtures::fileTree(base.path());

    // Stopped before it starts: nothing goes, and the stop is not a failed try.
    const std::atomic_bool stop{true};
    QCOMPARE(PrivateTemp::removeDeadFolders(base.path(), &stop), 0);
    QCOMPARE(Fixtures::fileTree(base.path()), before);

    DeadFolderSweep sweep(nullptr, base.path());
    QSignalSpy finished(&sweep, &DeadFolderSweep::finished);
    sweep.start();
    QVERIFY(sweep.wait(CHILD_TIMEOUT_MS));
    QCOMPARE(sweep.removed(), 1);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QCOMPARE(Fixtures::fileTree(base.path()), QStringList{PrivateTemp::lockName(PrivateTemp::runId())});
}

void TestPrivateTemp::fileOpenedForWriting_data()
{
    QTest::addColumn<QString>("there");  // what lies at the name
    QTest::addColumn<int>("error");      // 0: opened
    QTest::newRow("nothing") << QStringLiteral("nothing") << 0;
    QTest::newRow("a file") << QStringLiteral("file") << 0;
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << int(EINVAL);
    QTest::newRow("a link to a file") << QStringLiteral("link") << int(ELOOP);
    QTest::newRow("a folder") << QStringLiteral("folder") << int(EISDIR);
    QTest::newRow("no folder") << QStringLiteral("no folder") << int(ENOENT);
#endif
}

// The converter's output, opened by its path the one way the program makes
// a file by identity: made where nothing is there, a regular file opened
// and kept, anything else refused at once, never followed.
void TestPrivateTemp::fileOpenedForWriting()
{
    QFETCH(QString, there);
    QFETCH(int, error);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir dir(base.path());
    QString path = dir.filePath(QStringLiteral("out.wav"));
    const QString target = dir.filePath(QStringLiteral("target.wav"));
    QVERIFY(Fixtures::writeFile(target, "the user's"));
#ifdef Q_OS_UNIX
    if (there == QLatin1String("file"))
        QVERIFY(Fixtures::writeFile(path, "before"));
    else if (there == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    else if (there == QLatin1String("link"))
        QVERIFY(QFile::link(target, path));
    else if (there == QLatin1String("folder"))
        QVERIFY(dir.mkdir(QStringLiteral("out.wav")));
    else if (there == QLatin1String("no folder"))
        path = dir.filePath(QStringLiteral("gone/out.wav"));
#else
    if (there == QLatin1String("file"))
        QVERIFY(Fixtures::writeFile(path, "before"));
#endif
    TempFolderOps::OpenFile file;
    bool created = false;
    QString why;
    QCOMPARE(file.openForWriting(path, &created, &why), error == 0);
    if (error != 0) {
        QCOMPARE(why, qt_error_string(error));
        QVERIFY(!file.isOpen());
    } else {
        QCOMPARE(created, there == QLatin1String("nothing"));
        // What is there stays until written over.
        QCOMPARE(file.size(), there == QLatin1String("file") ? qint64(6) : qint64(0));
        QVERIFY(file.writeAll("new", &why));
        QVERIFY(file.closeChecked(&why));
        QCOMPARE(Fixtures::fileBytes(path), there == QLatin1String("file") ? QByteArray("newore") : QByteArray("new"));
    }
    QCOMPARE(Fixtures::fileBytes(target), QByteArray("the user's"));
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child-hold") == 0) {
        QCoreApplication app(argc, argv);
        return childHold(QString::fromLocal8Bit(argv[2]));
    }
    if (argc > 1 && std::strcmp(argv[1], "--child-usable") == 0) {
        QCoreApplication app(argc, argv);
        return childUsable();
    }
    if (argc > 3 && std::strcmp(argv[1], "--child-sweep") == 0) {
        QCoreApplication app(argc, argv);
        return childSweep(QString::fromLocal8Bit(argv[2]), unsigned(std::strtoul(argv[3], nullptr, 10)));
    }
    QCoreApplication app(argc, argv);
    TestPrivateTemp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_privatetemp.moc"
