// Safe replacement of a file: write aside, check, flush, sync, rename. A full
// file system and a writer killed at random moments both leave the previous
// file intact and complete.
//
// The failing writers run as child processes of this test executable
// (started with --child-write): one with a file-size limit (RLIMIT_FSIZE,
// the kernel's own "disk full" for that process), one killed with SIGKILL.
// On Linux the aside file is written unnamed; the named way (the other
// systems, and file systems that refuse unnamed files) is tested by turning
// the unnamed way off, and on FAT through FUSE where the tools are there.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitfileio_p.h"
#include "kitfilewriter.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"
#include "safefilereplace.h"
#include "saverules.h"
#include "tests/support/fullvolume.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The named way of the systems without unnamed files, while it lives.
class NamedWay
{
public:
    explicit NamedWay(SafeFileReplace::UnnamedWay way = SafeFileReplace::UnnamedWay::Refused)
    {
        SafeFileReplace::setUnnamedWay(way);
    }
    ~NamedWay() { SafeFileReplace::setUnnamedAllowed(true); }
    NamedWay(const NamedWay&) = delete;
    NamedWay& operator=(const NamedWay&) = delete;
};

constexpr int CHILD_TIMEOUT_MS = 60000;

// Byte i of generation g: every generation differs from the one before.
QByteArray content(int generation, qint64 size)
{
    QByteArray out(int(size), Qt::Uninitialized);
    quint32 x = 0x9E3779B9u * quint32(generation + 1);
    for (int i = 0; i < out.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x >> 24);
    }
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

#ifdef Q_OS_UNIX
// What the link at `path` holds, as written.
QByteArray linkText(const QString& path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

bool makeLink(const QByteArray& text, const QString& at)
{
    return ::symlink(text.constData(), QFile::encodeName(at).constData()) == 0;
}


quint64 inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// A file with `bytes` at `path`, of owner:group with `mode`.
bool makeOwnedFile(const QString& path, const QByteArray& bytes, int owner, int group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return writeFile(path, bytes) && ::chown(native.constData(), uid_t(owner), gid_t(group)) == 0
           && ::chmod(native.constData(), mode) == 0;
}

// "owner:group mode" of the entry at `path`.
QString ownership(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2 %3").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode & 07777, 0, 8);
}

// The process's umask while the object lives.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};
#endif

// --- the child ------------------------------------------------------------------

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --child-write <target> <size> <block> <generation> <size limit or 0> <lockstep 0/1> [named]
// Replaces target with `size` bytes of the generation, written in blocks
// (aside under a name of its own with "named").
// Prints "b" after each block, "c" before the commit and "d" after it; in
// lockstep it waits for one byte on stdin after each of them. Exit code 0 on
// success, 10 + the failed step otherwise.
int childWrite(int argc, char** argv)
{
    if (argc != 8 && argc != 9)
        return 2;
#ifdef Q_OS_UNIX
    // ZQE_CHILD_USER="<uid>:<gid>:<one more group>": the save runs as that
    // user (the parent is root).
    if (const char* user = std::getenv("ZQE_CHILD_USER")) {
        unsigned uid = 0, gid = 0, extra = 0;
        if (std::sscanf(user, "%u:%u:%u", &uid, &gid, &extra) != 3)
            return 4;
        const gid_t groups[] = {gid_t(extra)};
        if (::setgroups(1, groups) != 0 || ::setgid(gid_t(gid)) != 0 || ::setuid(uid_t(uid)) != 0)
            return 4;
    }
#endif
    if (argc == 9 && std::strcmp(argv[8], "named") == 0)
        SafeFileReplace::setUnnamedAllowed(false);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const qint64 size = std::atoll(argv[3]);
    const qint64 block = std::atoll(argv[4]);
    const int generation = std::atoi(argv[5]);
    const long long limit = std::atoll(argv[6]);
    const bool lockstep = std::atoi(argv[7]) != 0;
#ifdef Q_OS_UNIX
    if (limit > 0) {
        // Past the limit a write fails with EFBIG instead of killing us.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit rl;
        rl.rlim_cur = rlim_t(limit);
        rl.rlim_max = rlim_t(limit);
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 3;
    }
#endif
    auto step = [lockstep](const char* marker) {
        say(marker);
        if (lockstep)
            (void)std::fgetc(stdin);
    };
    const QByteArray bytes = content(generation, size);
    SafeFileReplace out(target);
    // A failure: its reason as the last line of the error output.
    auto failed = [&out]() {
        std::fprintf(stderr, "%s\n", out.errorString().toLocal8Bit().constData());
        return 10 + int(out.failedStep());
    };
    if (!out.open())
        return failed();
    for (qint64 at = 0; at < size; at += block) {
        const qint64 n = qMin(block, size - at);
        if (out.device()->write(bytes.constData() + at, n) != n) {
            out.fail(SafeFileReplace::Step::Write);
            return failed();
        }
        step("b");
    }
    step("c");
    if (!out.commit())
        return failed();
    step("d");
    return 0;
}

} // namespace

class TestSafeFileReplace : public QObject
{
    Q_OBJECT

private slots:
    void writesANewFile();
    void withoutSyncStillReplacesInOneStep();
    void replacesAndKeepsAnEarlierNumberedFile();
    void failingWriterLeavesTheTarget();
    void missingFolder();
    void asideNameTaken();
    void failedRenameRemovesTheAsideFile();
    void symbolicLinkStaysALink();
    void chainOfLinksStaysAChain_data();
    void chainOfLinksStaysAChain();
    void linkInASharedStickyFolder_data();
    void linkInASharedStickyFolder();
    void danglingChainMakesTheFinalFile();
    void linkLoopIsRefused_data();
    void linkLoopIsRefused();
    void chainsAsLongAsTheSystemFollows_data();
    void chainsAsLongAsTheSystemFollows();
    void relativeLinkOutOfALinkedFolder_data();
    void relativeLinkOutOfALinkedFolder();
    void permissionsKept();
    void asideHasTheTargetsModeFromItsCreation_data();
    void asideHasTheTargetsModeFromItsCreation();
    void goingOutOfScopeRemovesTheAsideFile();
    void globalIniThroughTheCodec();
    void fullFileSystem_data();
    void fullFileSystem();
    void fullVolume_data();
    void fullVolume();
    void killedAtRandomMoments();
    void killedSaveIsClearedByTheNextSave();
    void liveTemporariesStay();

private slots:
    void unnamedUntilComplete_data();
    void unnamedUntilComplete();
    void refusedUnnamedTakesTheNamedWay_data();
    void refusedUnnamedTakesTheNamedWay();
    void saveAsRootKeepsTheOwner_data();
    void saveAsRootKeepsTheOwner();
    void saveAsAUserKeepsTheGroupItMay_data();
    void saveAsAUserKeepsTheGroupItMay();
    void rootSaveWhileAFolderIsSwapped_data();
    void rootSaveWhileAFolderIsSwapped();
    void rootSaveWhileANameFlipsToAnotherUsersLink_data();
    void rootSaveWhileANameFlipsToAnotherUsersLink();
    void fatThroughFuseTakesTheNamedWay();
    void otherMountAndFullDisk_data();
    void otherMountAndFullDisk();
    void killedUnnamedWriteLeavesNoEntry_data();
    void killedUnnamedWriteLeavesNoEntry();

private:
    QProcess* startChild(const QString& target, qint64 size, qint64 block, int generation, qint64 limit,
                         bool lockstep, bool named = false,
                         QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);
};

QProcess* TestSafeFileReplace::startChild(const QString& target, qint64 size, qint64 block, int generation,
                                          qint64 limit, bool lockstep, bool named, QProcess::ProcessChannelMode channels)
{
    auto* p = new QProcess(this);
    p->setProcessChannelMode(channels);
    QStringList args{QStringLiteral("--child-write"), target, QString::number(size), QString::number(block),
                     QString::number(generation), QString::number(limit),
                     lockstep ? QStringLiteral("1") : QStringLiteral("0")};
    if (named)
        args << QStringLiteral("named");
    p->start(QCoreApplication::applicationFilePath(), args);
    return p;
}

void TestSafeFileReplace::writesANewFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    const auto r = SafeFileReplace::write(target, [](QIODevice* d) { return d->write(content(1, 1000)) == 1000; });
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(readFile(target), content(1, 1000));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
}

void TestSafeFileReplace::withoutSyncStillReplacesInOneStep()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("sound.wav");
    QVERIFY(writeFile(target, content(1, 500)));
    SafeFileReplace out(target);
    out.setSyncToDisk(false);
    QVERIFY(out.open());
    QCOMPARE(out.device()->write(content(2, 800)), qint64(800));
    QCOMPARE(readFile(target), content(1, 500));
    QVERIFY2(out.commit(), qPrintable(out.errorString()));
    QCOMPARE(readFile(target), content(2, 800));
    QCOMPARE(entries(dir.path()), QStringList{"sound.wav"});
}

void TestSafeFileReplace::replacesAndKeepsAnEarlierNumberedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QVERIFY(writeFile(target, content(1, 5000)));
    QVERIFY(writeFile(dir.filePath("kits000000000.bin"), "the user's own file"));

    const QString aside = KitSave::numberedName(target, "bin", nullptr);
    QCOMPARE(aside, dir.filePath("kits000000001.bin"));
    SafeFileReplace out(target, aside);
    QVERIFY(out.open());
    QCOMPARE(out.device()->write(content(2, 7000)), qint64(7000));
    QVERIFY(QFileInfo::exists(aside));
    QCOMPARE(readFile(target), content(1, 5000));  // untouched until the commit
    QVERIFY2(out.commit(), qPrintable(out.errorString()));
    QVERIFY(out.isCommitted());
    QCOMPARE(out.failedStep(), SafeFileReplace::Step::None);
    QCOMPARE(readFile(target), content(2, 7000));
    QCOMPARE(readFile(dir.filePath("kits000000000.bin")), QByteArray("the user's own file"));
    QCOMPARE(entries(dir.path()), QStringList({"kits.bin", "kits000000000.bin"}));
}

void TestSafeFileReplace::failingWriterLeavesTheTarget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QVERIFY(writeFile(target, content(1, 3000)));
    const auto r = SafeFileReplace::write(target, [](QIODevice* d) {
        d->write(content(2, 100000));
        return false;  // e.g. a sound's data could not be read
    });
    QCOMPARE(r.failed, SafeFileReplace::Step::Write);
    QCOMPARE(readFile(target), content(1, 3000));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
}

void TestSafeFileReplace::missingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto r = SafeFileReplace::write(dir.filePath("no/such/kits.bin"), [](QIODevice*) { return true; });
    QCOMPARE(r.failed, SafeFileReplace::Step::OpenAside);
    QVERIFY(!r.error.isEmpty());
    const auto d = SafeFileReplace::write(dir.path(), [](QIODevice*) { return true; });
    QCOMPARE(d.failed, SafeFileReplace::Step::OpenAside);
}

void TestSafeFileReplace::asideNameTaken()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    const QString aside = dir.filePath("kits000000000.bin");
    QVERIFY(writeFile(target, "old"));
    QVERIFY(writeFile(aside, "someone else's"));
    const auto r = SafeFileReplace::write(target, [](QIODevice* d) { return d->write("new") == 3; }, aside);
    QCOMPARE(r.failed, SafeFileReplace::Step::OpenAside);
    QCOMPARE(readFile(target), QByteArray("old"));
    QCOMPARE(readFile(aside), QByteArray("someone else's"));
}

void TestSafeFileReplace::failedRenameRemovesTheAsideFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("gone"));
    const QString target = dir.filePath("gone/kits.bin");
    const QString aside = dir.filePath("aside.bin");
    SafeFileReplace out(target, aside);
    QVERIFY(out.open());
    QCOMPARE(out.device()->write("data"), qint64(4));
    QVERIFY(QDir(dir.filePath("gone")).removeRecursively());  // the target's folder disappears
    QVERIFY(!out.commit());
    QCOMPARE(out.failedStep(), SafeFileReplace::Step::Replace);
    QVERIFY(!QFileInfo::exists(aside));
}

void TestSafeFileReplace::symbolicLinkStaysALink()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath("real.bin");
    const QString link = dir.filePath("link.bin");
    QVERIFY(writeFile(real, "old"));
    QVERIFY(QFile::link(real, link));
    const auto r = SafeFileReplace::write(link, [](QIODevice* d) { return d->write("new") == 3; });
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(real), QByteArray("new"));
#else
    QSKIP("symbolic links are a POSIX matter here");
#endif
}

// top.bin -> mid.bin -> real.bin, the links written as each row gives
// them (absolute, relative, through another folder); the folders a/ and b/
// are made first.
void TestSafeFileReplace::chainOfLinksStaysAChain_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("mid");
    QTest::addColumn<QString>("real");
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute, one folder") << "top.bin" << "mid.bin" << "real.bin" << false;
    QTest::newRow("relative, one folder") << "top.bin" << "mid.bin" << "real.bin" << true;
    QTest::newRow("relative, three folders") << "top.bin" << "a/mid.bin" << "b/real.bin" << true;
    QTest::newRow("absolute, three folders") << "a/top.bin" << "b/mid.bin" << "real.bin" << false;
}

void TestSafeFileReplace::chainOfLinksStaysAChain()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, top);
    QFETCH(QString, mid);
    QFETCH(QString, real);
    QFETCH(bool, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    const auto linkTo = [&](const QString& from, const QString& to) {
        // A relative link is read from the link's own folder.
        return relative ? QFile::encodeName(QFileInfo(dir.filePath(from)).dir().relativeFilePath(dir.filePath(to)))
                        : QFile::encodeName(dir.filePath(to));
    };
    const QByteArray topText = linkTo(top, mid);
    const QByteArray midText = linkTo(mid, real);
    QVERIFY(writeFile(dir.filePath(real), "old"));
    QVERIFY(makeLink(topText, dir.filePath(top)));
    QVERIFY(makeLink(midText, dir.filePath(mid)));
    const QStringList before = Fixtures::fileTree(dir.path());
    const quint64 oldInode = inodeOf(dir.filePath(real));

    SafeFileReplace out(dir.filePath(top));
    QCOMPARE(QFileInfo(out.target()).canonicalFilePath(), QFileInfo(dir.filePath(real)).canonicalFilePath());
    QVERIFY2(out.open(), qPrintable(out.errorString()));
    QCOMPARE(out.device()->write("new bytes"), qint64(9));
    QVERIFY2(out.commit(), qPrintable(out.errorString()));
    // The file was named beside the final file, where the rename needs it.
    QCOMPARE(QFileInfo(out.asidePath()).dir().canonicalPath(), QFileInfo(dir.filePath(real)).dir().canonicalPath());

    QCOMPARE(linkText(dir.filePath(top)), topText);
    QCOMPARE(linkText(dir.filePath(mid)), midText);
    QCOMPARE(readFile(dir.filePath(real)), QByteArray("new bytes"));
    QCOMPARE(readFile(dir.filePath(top)), QByteArray("new bytes"));
    QVERIFY(QFileInfo(dir.filePath(real)).isFile() && !QFileInfo(dir.filePath(real)).isSymLink());
    QVERIFY(inodeOf(dir.filePath(real)) != oldInode);  // a new file, renamed into place
    QCOMPARE(Fixtures::fileTree(dir.path()), before);               // no temporary left, nothing else new
#else
    QSKIP("symbolic links are a POSIX matter here");
#endif
}

// A link is followed only when it is the saving user's or the superuser's,
// wherever it lies: another user's link on the way (at the name or as a
// folder of the path) may lead the save to a file of the user's. In a
// sticky folder everyone may write to (as the system's temporary folder)
// the system's own rule for such folders applies besides, whether or not
// the system applies it. The saving user here is the superuser.
void TestSafeFileReplace::linkInASharedStickyFolder_data()
{
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("throughOwnLink");  // saved to the user's own link to the shared one
    QTest::addColumn<bool>("toFolder");        // the shared link leads to the folder of the file
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("saver");            // the saving user: 0 root, else a process of that user
    QTest::newRow("another user's link") << 4322 << 01777 << false << false << true << 0;
    QTest::newRow("another user's link behind the user's own") << 4322 << 01777 << true << false << true << 0;
    QTest::newRow("another user's link to a folder") << 4322 << 01777 << false << true << true << 0;
    QTest::newRow("the user's own link") << 0 << 01777 << false << false << false << 0;
    QTest::newRow("the user's own link to a folder") << 0 << 01777 << false << true << false << 0;
    QTest::newRow("the folder owner's link") << 4321 << 01777 << false << false << true << 0;
    QTest::newRow("another user's link, folder not sticky") << 4322 << 0777 << false << false << true << 0;
    QTest::newRow("another user's link to a folder, folder not sticky") << 4322 << 0777 << false << true << true
                                                                         << 0;
    QTest::newRow("another user's link, folder only its owner writes") << 4322 << 0755 << false << false << true
                                                                        << 0;
    QTest::newRow("another user's link, sticky folder only its owner writes") << 4322 << 01775 << false << false
                                                                               << true << 0;
    QTest::newRow("the folder owner's link behind the user's own, folder not sticky") << 4321 << 0755 << true
                                                                                       << false << true << 0;
    // A user's save: root's links are followed, except in a shared sticky
    // folder that is neither root's nor the user's.
    QTest::newRow("a user's save, root's link") << 0 << 01777 << false << false << true << 4323;
    QTest::newRow("a user's save, root's link, folder not sticky") << 0 << 0777 << false << false << false
                                                                    << 4323;
    QTest::newRow("a user's save, the user's own link") << 4323 << 01777 << false << false << false << 4323;
    QTest::newRow("a user's save, the folder owner's link") << 4321 << 01777 << false << false << true << 4323;
}

void TestSafeFileReplace::linkInASharedStickyFolder()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are a POSIX matter here");
#else
    QFETCH(int, linkOwner);
    QFETCH(int, folderMode);
    QFETCH(bool, throughOwnLink);
    QFETCH(bool, toFolder);
    QFETCH(bool, refused);
    QFETCH(int, saver);
    if (::geteuid() != 0)
        QSKIP("only root may give a link to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("shared"));
    QVERIFY(QDir(dir.path()).mkdir("own"));
    if (saver != 0) {
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QCOMPARE(::chown(QFile::encodeName(dir.filePath("own")).constData(), uid_t(saver), gid_t(saver)), 0);
    }
    const QString shared = QDir(dir.filePath("shared")).canonicalPath();
    QCOMPARE(::chown(QFile::encodeName(shared).constData(), 4321, 4321), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
    const QString file = dir.filePath("own/settings.bin");
    QVERIFY(writeFile(file, "the user's own file"));
    const QString link = shared + (toFolder ? QStringLiteral("/own") : QStringLiteral("/kits.bin"));
    QVERIFY(makeLink(QFile::encodeName(toFolder ? dir.filePath("own") : file), link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), uid_t(linkOwner), gid_t(linkOwner)), 0);
    QString target = toFolder ? link + QStringLiteral("/settings.bin") : link;
    if (throughOwnLink) {
        target = dir.filePath("own/kits.bin");
        QVERIFY(makeLink(QFile::encodeName(link), target));
    }

    if (saver != 0)
        QCOMPARE(::chown(QFile::encodeName(file).constData(), uid_t(saver), gid_t(saver)), 0);

    SafeFileReplace::Result r;
    QString reason;
    QByteArray written("new");
    if (saver == 0) {
        r = SafeFileReplace::write(target, [](QIODevice* d) { return d->write("new") == 3; });
        // The walk a question before a save takes: the same link refused.
        SafeFileReplace probe(target);
        if (probe.open())
            probe.cancel();
        QCOMPARE(!probe.refusedLink().isEmpty(), refused);
        if (refused)
            reason = probe.errorString();
    } else {
        // The user's save, in a process of theirs: its failed step in the
        // exit code, its reason as the last line of its error output.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQE_CHILD_USER"), QStringLiteral("%1:%1:%1").arg(saver));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child-write"), target, QStringLiteral("100"), QStringLiteral("100"),
                     QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0")});
        QVERIFY(child.waitForFinished(CHILD_TIMEOUT_MS));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const int code = child.exitCode();
        QVERIFY2(code == 0 || code > 10, qPrintable(QString::number(code)));
        r.failed = code == 0 ? SafeFileReplace::Step::None : SafeFileReplace::Step(code - 10);
        r.error = QString::fromLocal8Bit(child.readAllStandardError()).trimmed().split(QLatin1Char('\n')).last();
        written = content(7, 100);
        if (refused)
            reason = QStringLiteral("%1 is a link that another user put in a folder that user may write to; it "
                                    "is not followed.")
                         .arg(link);
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(linkText(link), QFile::encodeName(toFolder ? dir.filePath("own") : file));
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(link).fileName()});
    if (refused) {
        QCOMPARE(r.failed, SafeFileReplace::Step::OpenAside);
        QCOMPARE(r.error, reason);
        QVERIFY2(r.error.contains(link), qPrintable(r.error));
        QCOMPARE(readFile(file), QByteArray("the user's own file"));
        QCOMPARE(entries(dir.filePath("own")), throughOwnLink ? QStringList({"kits.bin", "settings.bin"})
                                                              : QStringList{"settings.bin"});
    } else {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(readFile(file), written);
    }
#endif
}

void TestSafeFileReplace::danglingChainMakesTheFinalFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("b"));
    QVERIFY(makeLink("mid.bin", dir.filePath("top.bin")));
    QVERIFY(makeLink("b/new.bin", dir.filePath("mid.bin")));
    const auto r = SafeFileReplace::write(dir.filePath("top.bin"), [](QIODevice* d) { return d->write("made") == 4; });
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(linkText(dir.filePath("top.bin")), QByteArray("mid.bin"));
    QCOMPARE(linkText(dir.filePath("mid.bin")), QByteArray("b/new.bin"));
    QCOMPARE(readFile(dir.filePath("b/new.bin")), QByteArray("made"));
    QCOMPARE(Fixtures::fileTree(dir.path()), QStringList({"b", "b/new.bin", "mid.bin", "top.bin"}));
#else
    QSKIP("symbolic links are a POSIX matter here");
#endif
}

void TestSafeFileReplace::linkLoopIsRefused_data()
{
    QTest::addColumn<QStringList>("links");  // name, text, name, text, ...
    QTest::newRow("itself") << QStringList{"top.bin", "top.bin"};
    QTest::newRow("two") << QStringList{"top.bin", "mid.bin", "mid.bin", "top.bin"};
    QTest::newRow("into a loop further on")
        << QStringList{"top.bin", "mid.bin", "mid.bin", "low.bin", "low.bin", "./mid.bin"};
}

void TestSafeFileReplace::linkLoopIsRefused()
{
#ifdef Q_OS_UNIX
    QFETCH(QStringList, links);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i + 1 < links.size(); i += 2)
        QVERIFY(makeLink(QFile::encodeName(links.at(i + 1)), dir.filePath(links.at(i))));
    const QStringList before = Fixtures::fileTree(dir.path());
    bool called = false;
    const auto r = SafeFileReplace::write(dir.filePath("top.bin"), [&called](QIODevice*) { return called = true; });
    QVERIFY(!r.ok());
    QVERIFY(!called);
    QCOMPARE(r.failed, SafeFileReplace::Step::OpenAside);
    // The system's own reason.
    QCOMPARE(r.error, QString::fromLocal8Bit(std::strerror(ELOOP)));
    QCOMPARE(Fixtures::fileTree(dir.path()), before);
    for (int i = 0; i + 1 < links.size(); i += 2)
        QCOMPARE(linkText(dir.filePath(links.at(i))), QFile::encodeName(links.at(i + 1)));
#else
    QSKIP("symbolic links are a POSIX matter here");
#endif
}

// l0 -> l1 -> ... -> real.bin: as many links as the system follows (40 on
// Linux) are followed, one more is the system's ELOOP; the same for a chain
// whose last link dangles (the new file is made at its end).
void TestSafeFileReplace::chainsAsLongAsTheSystemFollows_data()
{
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("exists");  // real.bin is there before
    QTest::addColumn<bool>("followed");
    QTest::newRow("40 links") << 40 << true << true;
    QTest::newRow("41 links") << 41 << true << false;
    QTest::newRow("40 links, the last dangles") << 40 << false << true;
    QTest::newRow("41 links, the last dangles") << 41 << false << false;
}

void TestSafeFileReplace::chainsAsLongAsTheSystemFollows()
{
#ifdef Q_OS_LINUX
    QFETCH(int, links);
    QFETCH(bool, exists);
    QFETCH(bool, followed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (exists)
        QVERIFY(writeFile(dir.filePath("real.bin"), "old"));
    for (int i = 0; i < links; ++i) {
        const QByteArray next = i + 1 < links ? QByteArray("l") + QByteArray::number(i + 1) : QByteArray("real.bin");
        QVERIFY(makeLink(next, dir.filePath(QStringLiteral("l%1").arg(i))));
    }
    const QStringList before = Fixtures::fileTree(dir.path());
    const auto r = SafeFileReplace::write(dir.filePath("l0"), [](QIODevice* d) { return d->write("new") == 3; });
    if (followed) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(readFile(dir.filePath("real.bin")), QByteArray("new"));
        QCOMPARE(linkText(dir.filePath("l0")), QByteArray("l1"));
        QStringList after = before;
        if (!exists)
            after = (after << "real.bin"), after.sort();
        QCOMPARE(Fixtures::fileTree(dir.path()), after);
    } else {
        QVERIFY(!r.ok());
        QCOMPARE(r.failed, SafeFileReplace::Step::OpenAside);
        QCOMPARE(r.error, QString::fromLocal8Bit(std::strerror(ELOOP)));
        QCOMPARE(Fixtures::fileTree(dir.path()), before);
        if (exists)
            QCOMPARE(readFile(dir.filePath("real.bin")), QByteArray("old"));
    }
#else
    QSKIP("the limit of 40 links is Linux's");
#endif
}

// home/kits -> ../disk/kits (a folder elsewhere), and in it
// link.bin -> ../data/<real>: the ".." is that of disk/kits, where the
// system takes it, not home's. The temporary and the rename happen in
// disk/data; home gets nothing.
void TestSafeFileReplace::relativeLinkOutOfALinkedFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("the file is there") << true;
    QTest::newRow("the link dangles: a new file") << false;
}

void TestSafeFileReplace::relativeLinkOutOfALinkedFolder()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath("home") && root.mkpath("disk/kits") && root.mkpath("disk/data"));
    QVERIFY(makeLink("../disk/kits", dir.filePath("home/kits")));
    QVERIFY(makeLink("../data/real.bin", dir.filePath("disk/kits/link.bin")));
    if (exists)
        QVERIFY(writeFile(dir.filePath("disk/data/real.bin"), "old"));
    QStringList after = Fixtures::fileTree(dir.path());
    if (!exists)
        after = (after << "disk/data/real.bin"), after.sort();

    SafeFileReplace out(dir.filePath("home/kits/link.bin"));
    QVERIFY2(out.open(), qPrintable(out.errorString()));
    QCOMPARE(out.device()->write("new"), qint64(3));
    QVERIFY2(out.commit(), qPrintable(out.errorString()));
    QCOMPARE(QFileInfo(out.asidePath()).dir().canonicalPath(), QDir(dir.filePath("disk/data")).canonicalPath());
    QCOMPARE(readFile(dir.filePath("disk/data/real.bin")), QByteArray("new"));
    QCOMPARE(readFile(dir.filePath("home/kits/link.bin")), QByteArray("new"));
    QCOMPARE(linkText(dir.filePath("disk/kits/link.bin")), QByteArray("../data/real.bin"));
    QCOMPARE(Fixtures::fileTree(dir.path()), after);
#else
    QSKIP("symbolic links are a POSIX matter here");
#endif
}

void TestSafeFileReplace::permissionsKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QVERIFY(writeFile(target, "old"));
    const QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(target, perms));
    const auto r = SafeFileReplace::write(target, [](QIODevice* d) { return d->write("new") == 3; });
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFileInfo(target).permissions() & ownerGroupOther, perms);
}

// The temporary is looked at from inside the writer, while the save is
// half-way: its bits are the target's (a new target: 0666 less the umask)
// before the first byte is written, and stay so to the end.
void TestSafeFileReplace::asideHasTheTargetsModeFromItsCreation_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("target");  // -1: no target yet
    QTest::addColumn<int>("expected");
    for (const bool named : {false, true}) {
        const char* way = named ? ", named" : ", unnamed";
        QTest::addRow("0600 target, umask 022%s", way) << named << 022 << 0600 << 0600;
        QTest::addRow("0600 target, umask 000%s", way) << named << 0 << 0600 << 0600;
        QTest::addRow("0640 target, umask 077%s", way) << named << 077 << 0640 << 0640;
        QTest::addRow("0664 target, umask 022%s", way) << named << 022 << 0664 << 0664;
        QTest::addRow("new target, umask 022%s", way) << named << 022 << -1 << 0644;
        QTest::addRow("new target, umask 077%s", way) << named << 077 << -1 << 0600;
        QTest::addRow("new target, umask 002%s", way) << named << 002 << -1 << 0664;
    }
}

void TestSafeFileReplace::asideHasTheTargetsModeFromItsCreation()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, named);
    QFETCH(int, mask);
    QFETCH(int, target);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kits.bin");
    if (target >= 0) {
        QVERIFY(writeFile(path, "old"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(target)) == 0);
    }
    const UmaskScope scope{mode_t(mask)};
    std::unique_ptr<NamedWay> way(named ? new NamedWay : nullptr);

    // The mode of the file being written, by its descriptor (an unnamed
    // file has no path to look at).
    const auto modeOfDevice = [](QIODevice* d) {
        struct stat st {};
        auto* file = qobject_cast<QFileDevice*>(d);
        return file && ::fstat(file->handle(), &st) == 0 ? int(st.st_mode & 07777) : 07777;
    };
    QStringList seen;
    int atStart = -1;
    int atEnd = -1;
    const auto r = SafeFileReplace::write(path, [&](QIODevice* d) {
        seen = entries(dir.path()).filter(QStringLiteral(".zqe-save-"));
        atStart = modeOfDevice(d);
        if (d->write(content(7, 100000)) != 100000)
            return false;
        atEnd = modeOfDevice(d);
        return true;
    });
    QVERIFY2(r.ok(), qPrintable(r.error));
#ifdef Q_OS_LINUX
    QCOMPARE(seen.size(), named ? 1 : 0);  // unnamed: no entry while it is written
#else
    QCOMPARE(seen.size(), 1);
#endif
    QCOMPARE(QString::number(atStart, 8), QString::number(expected, 8));
    QCOMPARE(QString::number(atEnd, 8), QString::number(expected, 8));
    QCOMPARE(QString::number(int(modeOf(path)), 8), QString::number(expected, 8));
    QCOMPARE(readFile(path), content(7, 100000));
#else
    QSKIP("POSIX permission bits");
#endif
}

void TestSafeFileReplace::goingOutOfScopeRemovesTheAsideFile()
{
    for (const bool named : {false, true}) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("kits.bin");
        QVERIFY(writeFile(target, "old"));
        std::unique_ptr<NamedWay> way(named ? new NamedWay : nullptr);
        QString aside;
        {
            SafeFileReplace out(target);
            QVERIFY(out.open());
            aside = out.asidePath();
            if (!out.isUnnamed())
                QCOMPARE(QFileInfo(aside).absolutePath(), dir.path());
            out.device()->write("partial");
        }
        QVERIFY(aside.isEmpty() || !QFileInfo::exists(aside));
        QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
        QCOMPARE(readFile(target), QByteArray("old"));
    }
}

void TestSafeFileReplace::globalIniThroughTheCodec()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("Global.ini");
    QVERIFY(writeFile(target, "an older global file"));
    auto cf = std::make_unique<percussionpadfile>();
    const FileKindScope fileKind(FileKind::GlobalIni);
    cf->initFileChunk();
    const auto r = SafeFileReplace::write(target, [&cf](QIODevice* d) {
        return KitFileWriter::writeGlobalIni(*cf, d) == KitFileWriter::Status::Ok;
    });
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QByteArray bytes = readFile(target);
    QCOMPARE(bytes.size(), percussionpadfile::GLOBAL_CHUNK_SIZE);
    QCOMPARE(bytes.left(4), QByteArray("GLOB"));
}

void TestSafeFileReplace::fullFileSystem_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("block");
    QTest::addColumn<bool>("fits");
    // The step that fails when only one can: a file under the write
    // buffer's size (16 KiB) reaches the disk at the commit's flush alone.
    QTest::addColumn<int>("failingStep");
    const int either = -1;
    const int flush = int(SafeFileReplace::Step::Flush);
    QTest::newRow("far too big") << qint64(256 * 1024) << qint64(4 * 1024 * 1024) << qint64(64 * 1024) << false
                                 << either;
    QTest::newRow("one block too big") << qint64(1024 * 1024) << qint64(1024 * 1024 + 100) << qint64(1000) << false
                                       << either;
    QTest::newRow("small writes, caught at the flush") << qint64(100000) << qint64(100010) << qint64(10) << false
                                                       << either;
    QTest::newRow("small writes, caught when the buffer is full") << qint64(20000) << qint64(100000) << qint64(1000)
                                                                  << false << int(SafeFileReplace::Step::Write);
    QTest::newRow("under the buffer, caught only at the commit") << qint64(1000) << qint64(5000) << qint64(1000)
                                                                 << false << flush;
    QTest::newRow("exactly the limit") << qint64(1024 * 1024) << qint64(1024 * 1024) << qint64(4096) << true
                                       << either;
}

void TestSafeFileReplace::fullFileSystem()
{
#ifndef Q_OS_UNIX
    QSKIP("needs RLIMIT_FSIZE");
#else
    QFETCH(qint64, limit);
    QFETCH(qint64, size);
    QFETCH(qint64, block);
    QFETCH(bool, fits);
    QFETCH(int, failingStep);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    const QByteArray old = content(1, 50000);
    QVERIFY(writeFile(target, old));

    QProcess* child = startChild(target, size, block, 2, limit, false, false, QProcess::SeparateChannels);
    QVERIFY(child->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(child->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    if (fits) {
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(readFile(target), content(2, size));
    } else {
        const int step = child->exitCode() - 10;
        if (failingStep >= 0)
            QCOMPARE(step, failingStep);
        QVERIFY2(step == int(SafeFileReplace::Step::Write) || step == int(SafeFileReplace::Step::Flush),
                 qPrintable(QStringLiteral("exit code %1").arg(child->exitCode())));
        // The system's reason, also when only the flush failed.
        QCOMPARE(QString::fromLocal8Bit(child->readAllStandardError()).trimmed(),
                 QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readFile(target), old);
    }
    // No partial file is left behind.
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
#endif
}

// A real file system that is full (a small tmpfs): at the start of the
// save, between its open and its writes, after its writes (before the
// commit), through a link, and mounted read-only. The old file stays whole,
// nothing else is left, the failure carries the system's reason; with room
// again the next save succeeds.
void TestSafeFileReplace::fullVolume_data()
{
    QTest::addColumn<QString>("moment");  // when the volume fills: before, open, written; or read-only
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    const int flush = int(SafeFileReplace::Step::Flush);
    const int write = int(SafeFileReplace::Step::Write);
    const int open = int(SafeFileReplace::Step::OpenAside);
    QTest::newRow("small, full from the start") << "before" << qint64(300) << false << flush << ENOSPC;
    QTest::newRow("small, fills between open and writes") << "open" << qint64(300) << false << flush << ENOSPC;
    QTest::newRow("small, fills before the commit") << "written" << qint64(9000) << false << flush << ENOSPC;
    QTest::newRow("small, through a link") << "before" << qint64(300) << true << flush << ENOSPC;
    QTest::newRow("larger than the buffer") << "before" << qint64(64 * 1024) << false << write << ENOSPC;
    QTest::newRow("read-only") << "read-only" << qint64(300) << false << open << EROFS;
}

void TestSafeFileReplace::fullVolume()
{
    QFETCH(QString, moment);
    QFETCH(qint64, size);
    QFETCH(bool, throughLink);
    QFETCH(int, step);
    QFETCH(int, error);
    FullVolume volume;
    if (!volume.isMounted())
        QSKIP(qPrintable(volume.why()));
    const QString real = volume.filePath("kits.bin");
    const QByteArray old = content(1, 2000);
    QVERIFY(writeFile(real, old));
    QString target = real;
    if (throughLink) {
        target = volume.filePath("link.bin");
        QVERIFY(QFile::link(real, target));
    }
    const QStringList before = entries(volume.path());
    const QByteArray bytes = content(2, size);
    if (moment == QLatin1String("before"))
        QVERIFY(volume.fill());
    if (moment == QLatin1String("read-only"))
        QVERIFY(volume.remount(true));
    {
        SafeFileReplace out(target);
        bool ok = out.open();
        if (ok && moment == QLatin1String("open"))
            QVERIFY(volume.fill());
        for (qint64 at = 0; ok && at < size; at += 1000) {
            const qint64 n = qMin<qint64>(1000, size - at);
            ok = out.device()->write(bytes.constData() + at, n) == n;
            if (!ok)
                out.fail(SafeFileReplace::Step::Write);
        }
        if (ok && moment == QLatin1String("written"))
            QVERIFY(volume.fill());
        if (ok)
            ok = out.commit();
        QVERIFY(!ok);
        QCOMPARE(SafeFileReplace::stepName(out.failedStep()), SafeFileReplace::stepName(SafeFileReplace::Step(step)));
        QCOMPARE(out.errorString(), QString::fromLocal8Bit(std::strerror(error)));
    }
    QCOMPARE(readFile(real), old);
    QCOMPARE(entries(volume.path()), before);
    if (throughLink)
        QVERIFY(QFileInfo(target).isSymLink());

    // Room again: the next save goes through.
    QVERIFY(moment == QLatin1String("read-only") ? volume.remount(false) : volume.release());
    const auto r = SafeFileReplace::write(target, [&bytes](QIODevice* d) { return d->write(bytes) == bytes.size(); });
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(readFile(real), bytes);
    QCOMPARE(entries(volume.path()), before);
}

void TestSafeFileReplace::killedAtRandomMoments()
{
#ifndef Q_OS_UNIX
    QSKIP("kills with SIGKILL");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QByteArray current = content(0, 300000);
    QVERIFY(writeFile(target, current));

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    int keptOld = 0;
    int tookNew = 0;
    for (int round = 1; round <= 20; ++round) {
        const qint64 block = 64 * 1024;
        const qint64 size = 100000 + rng.bounded(4 * 1024 * 1024);
        const int blocks = int((size + block - 1) / block);
        const bool lockstep = round % 2 == 1;
        // Markers: one per block, "c" before the commit, "d" after it. Some
        // lockstep rounds stop just before and just after the commit.
        int killAfter = int(rng.bounded(blocks + 3));
        if (round % 6 == 1)
            killAfter = blocks + 2;
        else if (round % 6 == 3)
            killAfter = blocks + 1;
        const QString where = QStringLiteral("seed %1, round %2, kill after marker %3 of %4%5")
                                  .arg(seed).arg(round).arg(killAfter).arg(blocks + 2)
                                  .arg(lockstep ? QStringLiteral(" (lockstep)") : QString());

        QProcess* child = startChild(target, size, block, round, 0, lockstep);
        QVERIFY2(child->waitForStarted(CHILD_TIMEOUT_MS), qPrintable(where));
        int seen = 0;
        while (seen < killAfter && child->state() == QProcess::Running) {
            if (!child->canReadLine() && !child->waitForReadyRead(CHILD_TIMEOUT_MS))
                break;
            while (seen < killAfter && child->canReadLine()) {
                child->readLine();
                ++seen;
                if (lockstep && seen < killAfter) {
                    child->write("g");
                    child->waitForBytesWritten(CHILD_TIMEOUT_MS);
                }
            }
        }
        child->kill();
        QVERIFY2(child->waitForFinished(CHILD_TIMEOUT_MS), qPrintable(where));

        const QByteArray now = readFile(target);
        const QByteArray next = content(round, size);
        QVERIFY2(now == current || now == next,
                 qPrintable(where + QStringLiteral(": the target is neither the old nor the new file (%1 bytes)")
                                        .arg(now.size())));
        if (now == next) {
            ++tookNew;
            current = next;
        } else {
            ++keptOld;
        }
        // Whatever was killed, only a hidden temporary of the editor's own
        // may be left over, and the next save (the next round's) removes it.
        const QStringList left = entries(dir.path());
        QVERIFY2(left.size() <= 2, qPrintable(left.join(' ')));
#ifdef Q_OS_LINUX
        // Killed anywhere but inside the commit (a lockstep writer waits
        // outside it), an unnamed writer leaves nothing at all.
        if (lockstep)
            QVERIFY2(left == QStringList{"kits.bin"}, qPrintable(where + QLatin1Char(' ') + left.join(' ')));
#endif
        for (const QString& name : left)
            QVERIFY2(name == "kits.bin" || (SafeFileReplace::isTemporaryName(name) && name.startsWith('.')),
                     qPrintable(name));
        delete child;
    }
    qInfo("killed 20 writers: %d left the old file, %d had replaced it", keptOld, tookNew);
    QVERIFY(keptOld > 0 && tookNew > 0);
    const auto last = SafeFileReplace::write(target, [](QIODevice* d) { return d->write(content(99, 1000)) == 1000; });
    QVERIFY2(last.ok(), qPrintable(last.error));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
#endif
}

// Waits for the next marker line of a child.
static bool nextMarker(QProcess* child, QByteArray* line)
{
    if (!child->canReadLine() && !child->waitForReadyRead(CHILD_TIMEOUT_MS))
        return false;
    while (!child->canReadLine()) {
        if (!child->waitForReadyRead(CHILD_TIMEOUT_MS))
            return false;
    }
    *line = child->readLine().trimmed();
    return true;
}

void TestSafeFileReplace::killedSaveIsClearedByTheNextSave()
{
#ifndef Q_OS_UNIX
    QSKIP("kills with SIGKILL");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QVERIFY(writeFile(target, content(1, 4000)));

    // The writer (the named way) stops after its first block; its
    // temporary is there.
    QProcess* child = startChild(target, 300000, 64 * 1024, 2, 0, true, true);
    QVERIFY(child->waitForStarted(CHILD_TIMEOUT_MS));
    QByteArray marker;
    QVERIFY(nextMarker(child, &marker));
    QCOMPARE(marker, QByteArray("b"));
    QStringList left = entries(dir.path());
    QCOMPARE(left.size(), 2);
    left.removeAll("kits.bin");
    QCOMPARE(left.size(), 1);
    // Hidden, and no name a kit file could have.
    QVERIFY2(left.first().startsWith(QStringLiteral(".zqe-save-")) && left.first().endsWith(QStringLiteral(".tmp")),
             qPrintable(left.first()));
    QVERIFY(QFileInfo(dir.filePath(left.first())).size() > 0);
    child->kill();
    QVERIFY(child->waitForFinished(CHILD_TIMEOUT_MS));
    delete child;
    QCOMPARE(entries(dir.path()).size(), 2);  // nothing removes it but a save
    QCOMPARE(readFile(target), content(1, 4000));

    // The next save into the folder leaves the target alone beside nothing.
    const auto r = SafeFileReplace::write(target, [](QIODevice* d) { return d->write(content(3, 5000)) == 5000; });
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
    QCOMPARE(readFile(target), content(3, 5000));

    // So does the next save of another file there.
    QProcess* second = startChild(target, 300000, 64 * 1024, 4, 0, true, true);
    QVERIFY(second->waitForStarted(CHILD_TIMEOUT_MS));
    QVERIFY(nextMarker(second, &marker));
    second->kill();
    QVERIFY(second->waitForFinished(CHILD_TIMEOUT_MS));
    delete second;
    QCOMPARE(entries(dir.path()).size(), 2);
    const auto other = SafeFileReplace::write(dir.filePath("Global.ini"), [](QIODevice* d) { return d->write("g") == 1; });
    QVERIFY2(other.ok(), qPrintable(other.error));
    QCOMPARE(entries(dir.path()), QStringList({"Global.ini", "kits.bin"}));
#endif
}

void TestSafeFileReplace::liveTemporariesStay()
{
#ifndef Q_OS_UNIX
    QSKIP("runs a writer in a child process");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    const QString other = dir.filePath("other.bin");

    // A writer of this process and one of another process are both half-way,
    // each under a name of its own.
    const NamedWay way;
    SafeFileReplace mine(other);
    QVERIFY(mine.open());
    QCOMPARE(mine.device()->write("mine"), qint64(4));
    QProcess* child = startChild(target, 200000, 64 * 1024, 5, 0, true, true);
    QVERIFY(child->waitForStarted(CHILD_TIMEOUT_MS));
    QByteArray marker;
    QVERIFY(nextMarker(child, &marker));
    QCOMPARE(entries(dir.path()).size(), 2);

    // A save into the folder takes neither for stale.
    const auto r = SafeFileReplace::write(dir.filePath("third.bin"), [](QIODevice* d) { return d->write("3") == 1; });
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(entries(dir.path()).size(), 3);
    QCOMPARE(SafeFileReplace::removeStaleTemporaries(dir.path()), 0);

    // Both finish.
    while (marker != "d") {
        child->write("g");
        QVERIFY(child->waitForBytesWritten(CHILD_TIMEOUT_MS));
        QVERIFY(nextMarker(child, &marker));
    }
    child->write("g");
    QVERIFY(child->waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(child->exitCode(), 0);
    delete child;
    QVERIFY2(mine.commit(), qPrintable(mine.errorString()));
    QCOMPARE(readFile(target), content(5, 200000));
    QCOMPARE(readFile(other), QByteArray("mine"));
    QCOMPARE(entries(dir.path()), QStringList({"kits.bin", "other.bin", "third.bin"}));
#endif
}

// The aside file has no name until it is complete: a new file, a file
// replaced, a link's file and a hard link's name. The folder holds nothing
// new while it is written; the file then takes the target's name (straight,
// where nothing was there) and a hard link's other name keeps the old file.
void TestSafeFileReplace::unnamedUntilComplete_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("new file") << "new";
    QTest::newRow("over a file") << "over";
    QTest::newRow("through a link") << "link";
    QTest::newRow("over a hard link") << "hard";
}

void TestSafeFileReplace::unnamedUntilComplete()
{
#ifndef Q_OS_LINUX
    QSKIP("unnamed files are a Linux matter");
#else
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath("kits.bin");
    QString target = real;
    if (kind != "new")
        QVERIFY(writeFile(real, "old"));
    if (kind == "link") {
        target = dir.filePath("link.bin");
        QVERIFY(makeLink("kits.bin", target));
    } else if (kind == "hard") {
        target = dir.filePath("hard.bin");
        QCOMPARE(::link(QFile::encodeName(real).constData(), QFile::encodeName(target).constData()), 0);
    }
    const QStringList before = Fixtures::fileTree(dir.path());

    SafeFileReplace out(target);
    QVERIFY2(out.open(), qPrintable(out.errorString()));
    QVERIFY(out.isUnnamed());
    QVERIFY(out.asidePath().isEmpty());
    QCOMPARE(out.device()->write(content(3, 200000)), qint64(200000));
    QCOMPARE(Fixtures::fileTree(dir.path()), before);
    QVERIFY2(out.commit(), qPrintable(out.errorString()));
    QVERIFY(!out.isUnnamed());

    QStringList after = before;
    if (kind == "new") {
        after << "kits.bin";
        after.sort();
        // Named straight under the target's name: no other name at any time.
        QCOMPARE(QFileInfo(out.asidePath()).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
    } else {
        QVERIFY2(SafeFileReplace::isTemporaryName(QFileInfo(out.asidePath()).fileName()), qPrintable(out.asidePath()));
    }
    QCOMPARE(Fixtures::fileTree(dir.path()), after);
    QCOMPARE(readFile(target), content(3, 200000));
    if (kind == "hard") {
        QCOMPARE(readFile(real), QByteArray("old"));  // the rename parts the two names
        QVERIFY(inodeOf(real) != inodeOf(target));
    } else {
        QCOMPARE(readFile(real), content(3, 200000));
    }
    if (kind == "link")
        QCOMPARE(linkText(target), QByteArray("kits.bin"));
#endif
}

// With the unnamed way refused, or where an unnamed file could not be named
// at the commit (no /proc, a kernel that links a descriptor only for a
// privileged process), the file is written under a hidden temporary name,
// which the commit renames over the target. Without /proc, a process that
// may link by descriptor (root, on every kernel) writes unnamed to the end.
void TestSafeFileReplace::refusedUnnamedTakesTheNamedWay_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("unnamed");
    using Way = SafeFileReplace::UnnamedWay;
    QTest::addRow("refused") << int(Way::Refused) << true << false;
    QTest::addRow("refused, new target") << int(Way::Refused) << false << false;
    QTest::addRow("cannot be named") << int(Way::Unnameable) << true << false;
    QTest::addRow("cannot be named, new target") << int(Way::Unnameable) << false << false;
#ifdef Q_OS_LINUX
    if (::geteuid() == 0) {
        QTest::addRow("no /proc, named by descriptor") << int(Way::WithoutProc) << true << true;
        QTest::addRow("no /proc, named by descriptor, new target") << int(Way::WithoutProc) << false << true;
    }
#endif
}

void TestSafeFileReplace::refusedUnnamedTakesTheNamedWay()
{
    QFETCH(int, way);
    QFETCH(bool, existing);
    QFETCH(bool, unnamed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    if (existing)
        QVERIFY(writeFile(target, "old"));
    const NamedWay named{SafeFileReplace::UnnamedWay(way)};
    SafeFileReplace out(target);
    QVERIFY2(out.open(), qPrintable(out.errorString()));
    QCOMPARE(out.isUnnamed(), unnamed);
    QCOMPARE(out.device()->write("new"), qint64(3));
    const QStringList during = entries(dir.path());
    QVERIFY2(out.commit(), qPrintable(out.errorString()));
    const QStringList temporaries = during.filter(QStringLiteral(".zqe-save-"));
    QCOMPARE(during.size(), int(existing) + temporaries.size());
    QCOMPARE(temporaries.size(), unnamed ? 0 : 1);
    if (!unnamed)
        QVERIFY(SafeFileReplace::isTemporaryName(temporaries.first()));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
    QCOMPARE(readFile(target), QByteArray("new"));
}

// A save run as root over another user's file leaves it that user's, with
// its group and mode, whichever way the new file is written.
void TestSafeFileReplace::saveAsRootKeepsTheOwner_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("group");
    for (const bool named : {false, true}) {
        const char* way = named ? ", named" : ", unnamed";
        QTest::addRow("another owner and group%s", way) << named << 4321 << 4322;
        QTest::addRow("another owner, root's group%s", way) << named << 4321 << 0;
        QTest::addRow("root's file, another group%s", way) << named << 0 << 4322;
    }
}

void TestSafeFileReplace::saveAsRootKeepsTheOwner()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX owners");
#else
    QFETCH(bool, named);
    QFETCH(int, owner);
    QFETCH(int, group);
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QVERIFY(makeOwnedFile(target, "the user's", owner, group, 0640));
    std::unique_ptr<NamedWay> way(named ? new NamedWay : nullptr);

    SafeFileReplace out(target);
    QVERIFY2(out.open(), qPrintable(out.errorString()));
    QCOMPARE(out.isUnnamed(), !named);
    QCOMPARE(out.device()->write(content(5, 70000)), qint64(70000));
    QVERIFY2(out.commit(), qPrintable(out.errorString()));

    QCOMPARE(ownership(target), QStringLiteral("%1:%2 640").arg(owner).arg(group));
    QCOMPARE(readFile(target), content(5, 70000));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
#endif
}

// A user who saves over a file they may write but do not own (a shared
// folder) cannot give the new file away; it keeps the old file's group when
// the user is in it, and is simply the user's otherwise: no failure.
void TestSafeFileReplace::saveAsAUserKeepsTheGroupItMay_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("owner");     // the old file's
    QTest::addColumn<int>("group");     // the old file's
    QTest::addColumn<int>("newGroup");  // the new file's
    // The saving user: 4323, group 4324, also in group 4322.
    for (const bool named : {false, true}) {
        const char* way = named ? ", named" : ", unnamed";
        QTest::addRow("another's file, a group of the user's%s", way) << named << 4321 << 4322 << 4322;
        QTest::addRow("own file, the user's other group%s", way) << named << 4323 << 4322 << 4322;
        QTest::addRow("another's file, a group the user is not in%s", way) << named << 4321 << 4325 << 4324;
    }
}

void TestSafeFileReplace::saveAsAUserKeepsTheGroupItMay()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX owners");
#else
    QFETCH(bool, named);
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(int, newGroup);
    if (::geteuid() != 0)
        QSKIP("the saving user is made from root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString target = dir.filePath("kits.bin");
    QVERIFY(makeOwnedFile(target, "shared", owner, group, 0664));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQE_CHILD_USER"), QStringLiteral("4323:4324:4322"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--child-write"), target, QStringLiteral("50000"), QStringLiteral("50000"),
                     QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0")};
    if (named)
        args << QStringLiteral("named");
    child.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(child.waitForFinished(CHILD_TIMEOUT_MS));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QCOMPARE(ownership(target), QStringLiteral("4323:%1 664").arg(newGroup));
    QCOMPARE(readFile(target), content(6, 50000));
    QCOMPARE(entries(dir.path()), QStringList{"kits.bin"});
#endif
}

// A save as root into a folder of a user who, meanwhile, swaps that folder
// with a link to a folder only root may write, back and forth: each save
// takes the owner from the file in the one folder it writes into, so no
// file of that user's ever appears in root's folder.
void TestSafeFileReplace::rootSaveWhileAFolderIsSwapped_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed") << false;
    QTest::newRow("named") << true;
}

void TestSafeFileReplace::rootSaveWhileAFolderIsSwapped()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX owners");
#else
    QFETCH(bool, named);
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    constexpr int USER = 4321;
    constexpr int SAVES = 2000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath("home");
    const QString rootOnly = dir.filePath("root-only");
    QVERIFY(QDir(dir.path()).mkpath("home/kits"));
    QVERIFY(QDir(dir.path()).mkdir("root-only"));
    QCOMPARE(::chown(QFile::encodeName(home).constData(), USER, USER), 0);
    QCOMPARE(::chown(QFile::encodeName(home + "/kits").constData(), USER, USER), 0);
    QCOMPARE(::chmod(QFile::encodeName(rootOnly).constData(), 0700), 0);
    QVERIFY(makeOwnedFile(home + "/kits/kits.bin", "the user's", USER, USER, 0644));
    QVERIFY(makeOwnedFile(rootOnly + "/kits.bin", "root's", 0, 0, 0600));
    QVERIFY(makeLink(QFile::encodeName(rootOnly), home + "/swap"));
    std::unique_ptr<NamedWay> way(named ? new NamedWay : nullptr);

    // A file of the user's in root's folder, at any moment.
    const auto usersIn = [USER](const QString& folder) {
        QStringList found;
        for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                          | QDir::NoDotAndDotDot)) {
            struct stat st {};
            if (::lstat(QFile::encodeName(folder + "/" + name).constData(), &st) == 0 && st.st_uid == uid_t(USER))
                found.append(name);
        }
        return found;
    };

    // The user's loop: the folder and the link change places, in one step
    // where the system can, else by three renames; root's folder is looked
    // into now and then.
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    QStringList seen;  // the swapper's until it is joined
    std::thread swapper([&] {
        const QByteArray folder = QFile::encodeName(home + "/kits");
        const QByteArray link = QFile::encodeName(home + "/swap");
        const QByteArray hold = QFile::encodeName(home + "/hold");
        while (!stop.load() && seen.isEmpty()) {
            bool swapped = false;
#ifdef RENAME_EXCHANGE
            swapped = ::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE) == 0;
#endif
            if (!swapped && ::rename(folder.constData(), hold.constData()) == 0) {
                (void)::rename(link.constData(), folder.constData());
                (void)::rename(hold.constData(), link.constData());
                swapped = true;
            }
            if (swapped && ++swaps % 16 == 0)
                seen = usersIn(rootOnly);
        }
    });
    auto joined = qScopeGuard([&] {
        stop.store(true);
        swapper.join();
    });

    // Root's saves, until one leaves a file of the user's in root's folder.
    int saved = 0;
    QStringList strays;
    for (int i = 0; i < SAVES && strays.isEmpty(); ++i) {
        SafeFileReplace out(home + "/kits/kits.bin");
        out.setSyncToDisk(false);
        if (out.open() && out.device()->write("new") == 3 && out.commit())
            ++saved;
        strays = usersIn(rootOnly);
    }
    joined.dismiss();
    stop.store(true);
    swapper.join();
    strays += seen;
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(", ")));
    QVERIFY(saved > 0);
    QVERIFY(swaps.load() > 0);
#endif
}

// Another user flips a name in a shared sticky folder of theirs between a
// file of theirs and a link of theirs to a file of root's, as fast as they
// can, while root saves to that name: every save either replaces what is
// at the name or is refused (naming the link); the file behind the link is
// never written, and nothing lands in root's folder. (The folder is the
// user's, so that a save that happens to leave a file of root's at the name
// does not end the flips.)
void TestSafeFileReplace::rootSaveWhileANameFlipsToAnotherUsersLink_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed") << false;
    QTest::newRow("named") << true;
}

void TestSafeFileReplace::rootSaveWhileANameFlipsToAnotherUsersLink()
{
#ifndef Q_OS_UNIX
    QSKIP("POSIX owners");
#else
    QFETCH(bool, named);
    if (::geteuid() != 0)
        QSKIP("only root may act as another user");
    constexpr int USER = 4321;
    constexpr int SAVES = 600;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("root-only"));
    const QString shared = dir.filePath("shared");
    const QString rootOnly = dir.filePath("root-only");
    QCOMPARE(::chown(QFile::encodeName(shared).constData(), USER, USER), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QCOMPARE(::chmod(QFile::encodeName(rootOnly).constData(), 0711), 0);
    QVERIFY(makeOwnedFile(rootOnly + "/secret.bin", "root's", 0, 0, 0600));
    const QString name = shared + "/kits.bin";
    QVERIFY(makeOwnedFile(name, "the user's", USER, USER, 0644));
    std::unique_ptr<NamedWay> way(named ? new NamedWay : nullptr);

    // The flips, counted where both processes see them.
    auto* flips = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    QVERIFY(flips != MAP_FAILED);
    new (flips) std::atomic<int>(0);
    auto unmapped = qScopeGuard([flips] { ::munmap(flips, sizeof(std::atomic<int>)); });
    const QByteArray secret = QFile::encodeName(rootOnly + "/secret.bin");
    const QByteArray at = QFile::encodeName(name);
    const QByteArray link = QFile::encodeName(shared + "/link.tmp");
    const QByteArray file = QFile::encodeName(shared + "/file.tmp");
    const pid_t flipper = ::fork();
    QVERIFY(flipper >= 0);
    if (flipper == 0) {
        // The other user: system calls only, until killed.
        const gid_t groups[] = {gid_t(USER)};
        if (::setgroups(1, groups) != 0 || ::setgid(gid_t(USER)) != 0 || ::setuid(uid_t(USER)) != 0)
            ::_exit(4);
        for (;;) {
            (void)::symlink(secret.constData(), link.constData());
            if (::rename(link.constData(), at.constData()) == 0)
                flips->fetch_add(1);
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
            if (fd >= 0) {
                (void)!::write(fd, "the user's", 10);
                ::close(fd);
            }
            if (::rename(file.constData(), at.constData()) == 0)
                flips->fetch_add(1);
        }
    }
    auto ended = qScopeGuard([flipper] {
        ::kill(flipper, SIGKILL);
        (void)::waitpid(flipper, nullptr, 0);
    });
    QTRY_VERIFY_WITH_TIMEOUT(flips->load() > 10, 20000);

    // At least SAVES saves, and on until both ends have been met (bounded).
    int saved = 0;
    int refused = 0;
    for (int i = 0; i < SAVES * 40 && (i < SAVES || saved == 0 || refused == 0); ++i) {
        SafeFileReplace out(name);
        out.setSyncToDisk(false);
        if (out.open() && out.device()->write("root's save") == 11 && out.commit())
            ++saved;
        else if (out.errorString().contains(name))
            ++refused;  // the link, named
    }
    ended.dismiss();
    ::kill(flipper, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(flipper, &status, 0), flipper);
    QVERIFY2(WIFSIGNALED(status), "the other user's loop did not run");

    QCOMPARE(readFile(rootOnly + "/secret.bin"), QByteArray("root's"));
    QCOMPARE(ownership(rootOnly + "/secret.bin"), QStringLiteral("0:0 600"));
    QCOMPARE(entries(rootOnly), QStringList{"secret.bin"});
    QVERIFY(saved > 0);
    QVERIFY(refused > 0);
#endif
}

// A file system that refuses unnamed files (FAT through FUSE): the save
// takes the named way there, and leaves nothing but the target.
void TestSafeFileReplace::fatThroughFuseTakesTheNamedWay()
{
#ifndef Q_OS_LINUX
    QSKIP("unnamed files are a Linux matter");
#else
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat")).isEmpty()
                             ? QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), sbin)
                             : QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"));
    const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
    QString fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
    if (fusermount.isEmpty())
        fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
    if (mkfs.isEmpty() || fusefat.isEmpty() || fusermount.isEmpty() || !QFileInfo::exists("/dev/fuse"))
        QSKIP("needs mkfs.vfat, fusefat, fusermount and /dev/fuse");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString image = dir.filePath("fat.img");
    const QString mounted = dir.filePath("fat");
    QVERIFY(QDir(dir.path()).mkdir("fat"));
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        return p.waitForFinished(CHILD_TIMEOUT_MS) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QVERIFY(run(mkfs, {QStringLiteral("-C"), image, QStringLiteral("8192")}));
    if (!run(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, mounted}))
        QSKIP("fusefat cannot mount here");
    const auto unmount = qScopeGuard([&] { run(fusermount, {QStringLiteral("-u"), mounted}); });
    struct stat inner {}, outer {};
    QVERIFY(::stat(QFile::encodeName(mounted).constData(), &inner) == 0);
    QVERIFY(::stat(QFile::encodeName(dir.path()).constData(), &outer) == 0);
    if (inner.st_dev == outer.st_dev)
        QSKIP("the FAT image did not mount");

    const QString target = QDir(mounted).filePath("KITS.BIN");
    for (const QByteArray& old : {QByteArray(), QByteArray("old")}) {
        if (!old.isEmpty())
            QVERIFY(writeFile(target, old));
        SafeFileReplace out(target);
        QVERIFY2(out.open(), qPrintable(out.errorString()));
        QVERIFY(!out.isUnnamed());  // the file system refused
        QCOMPARE(out.device()->write(content(4, 300000)), qint64(300000));
        QCOMPARE(entries(mounted).filter(QStringLiteral(".zqe-save-"), Qt::CaseInsensitive).size(), 1);
        QVERIFY2(out.commit(), qPrintable(out.errorString()));
        QCOMPARE(entries(mounted), QStringList{"KITS.BIN"});
        QCOMPARE(readFile(target), content(4, 300000));
    }
#endif
}

// A link on one file system to a file on another (a tmpfs): the file is
// made beside the link's file there. A full tmpfs fails the save with the
// system's reason, keeps the old file and leaves nothing; both ways.
void TestSafeFileReplace::otherMountAndFullDisk_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("full");
    QTest::newRow("other mount") << false << false;
    QTest::newRow("other mount, named") << true << false;
    QTest::newRow("full") << false << true;
    QTest::newRow("full, named") << true << true;
}

void TestSafeFileReplace::otherMountAndFullDisk()
{
#ifndef Q_OS_LINUX
    QSKIP("mounts a tmpfs");
#else
    QFETCH(bool, named);
    QFETCH(bool, full);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("mnt") && QDir(dir.path()).mkdir("home"));
    const QString mounted = dir.filePath("mnt");
    const QByteArray mountPath = QFile::encodeName(mounted);
    if (::mount("tmpfs", mountPath.constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP(qPrintable(QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(mountPath.constData(), MNT_DETACH); });
    std::unique_ptr<NamedWay> way(named ? new NamedWay : nullptr);

    const QString real = QDir(mounted).filePath("kits.bin");
    const QByteArray old = content(1, 50000);
    QVERIFY(writeFile(real, old));
    const QString link = dir.filePath("home/kits.bin");
    QVERIFY(makeLink(QFile::encodeName(real), link));
    const QStringList home = Fixtures::fileTree(dir.filePath("home"));
    const qint64 size = full ? 2 * 1024 * 1024 : 300000;
    const QByteArray next = content(2, size);
    // As the program's writers write: a short write is followed by the
    // next one, which fails with the system's reason.
    const auto r = SafeFileReplace::write(link, [&](QIODevice* d) { return KitFileIo::writeAll(d, next); });
    if (full) {
        QVERIFY(!r.ok());
        QVERIFY2(r.failed == SafeFileReplace::Step::Write || r.failed == SafeFileReplace::Step::Flush,
                 SafeFileReplace::stepName(r.failed));
        QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(r.error));
        QCOMPARE(readFile(real), old);
    } else {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(readFile(real), next);
    }
    QCOMPARE(entries(mounted), QStringList{"kits.bin"});
    QCOMPARE(Fixtures::fileTree(dir.filePath("home")), home);
    QCOMPARE(linkText(link), QFile::encodeName(real));
#endif
}

// A writer of an 8 MiB file killed after its first block, half-way and
// right before its commit: the folder holds exactly what it held before,
// during the write as after the kill, and the old file is whole.
void TestSafeFileReplace::killedUnnamedWriteLeavesNoEntry_data()
{
    QTest::addColumn<int>("markers");
    QTest::newRow("after the first block") << 1;
    QTest::newRow("half-way") << 4;
    QTest::newRow("before the commit") << 9;  // 8 blocks, then "c"
}

void TestSafeFileReplace::killedUnnamedWriteLeavesNoEntry()
{
#ifndef Q_OS_LINUX
    QSKIP("unnamed files are a Linux matter");
#else
    QFETCH(int, markers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("kits.bin");
    QVERIFY(writeFile(target, content(1, 4000)));
    QVERIFY(writeFile(dir.filePath("other.ini"), "another file"));
    const QStringList before = Fixtures::fileTree(dir.path());

    const qint64 block = 1024 * 1024;
    QProcess* child = startChild(target, 8 * block, block, 2, 0, true);
    QVERIFY(child->waitForStarted(CHILD_TIMEOUT_MS));
    QByteArray marker;
    for (int seen = 1; seen <= markers; ++seen) {
        QVERIFY(nextMarker(child, &marker));
        if (seen < markers) {
            child->write("g");
            QVERIFY(child->waitForBytesWritten(CHILD_TIMEOUT_MS));
        }
    }
    QCOMPARE(marker, QByteArray(markers == 9 ? "c" : "b"));
    QCOMPARE(Fixtures::fileTree(dir.path()), before);  // nothing named while it is written
    child->kill();
    QVERIFY(child->waitForFinished(CHILD_TIMEOUT_MS));
    delete child;
    QCOMPARE(Fixtures::fileTree(dir.path()), before);
    QCOMPARE(readFile(target), content(1, 4000));
#endif
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-write") == 0)
        return childWrite(argc, argv);
    QCoreApplication app(argc, argv);
    TestSafeFileReplace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safefilereplace.moc"
