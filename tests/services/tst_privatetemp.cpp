// The names of the program's own temporary folders, whether their process
// still runs, and the removal of those of processes that died: of this
// user's folders of the program's form alone, never following a link.
//
// The processes are children of this test executable (started with
// --child-wait): one that has ended, one that runs.

#include "platform/processinfo.h"
#include "services/privatetemp.h"

#include "fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int CHILD_TIMEOUT_MS = 30000;



// A child that waits until its standard input closes.
int childWait()
{
    char c;
    while (std::fread(&c, 1, 1, stdin) == 1) {
    }
    return 0;
}

} // namespace

class TestPrivateTemp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void names_data();
    void names();
    void templateNamesThisProcess();
    void ownerAlive();
    void removesOnlyFoldersOfEndedRuns();
    void manyFoldersOfEndedRunsAllGo();

private:
    PrivateTemp::Owner liveOwner() const;
    PrivateTemp::Owner endedOwner() const;

    std::unique_ptr<QProcess> m_live;
    qint64 m_livePid = 0;
    qint64 m_endedPid = 0;
    QString m_endedMark;
};

void TestPrivateTemp::initTestCase()
{
    m_live = std::make_unique<QProcess>();
    m_live->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-wait")});
    QVERIFY(m_live->waitForStarted(CHILD_TIMEOUT_MS));
    m_livePid = m_live->processId();

    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-wait")});
    QVERIFY(ended.waitForStarted(CHILD_TIMEOUT_MS));
    m_endedPid = ended.processId();
    m_endedMark = ProcessInfo::startMark(m_endedPid);
    ended.closeWriteChannel();
    QVERIFY(ended.waitForFinished(CHILD_TIMEOUT_MS));
    if (m_endedMark.isEmpty())
        m_endedMark = QStringLiteral("0");
}

void TestPrivateTemp::cleanupTestCase()
{
    if (m_live) {
        m_live->closeWriteChannel();
        m_live->waitForFinished(CHILD_TIMEOUT_MS);
    }
}

PrivateTemp::Owner TestPrivateTemp::liveOwner() const
{
    PrivateTemp::Owner o;
    o.pid = m_livePid;
    o.startMark = ProcessInfo::startMark(m_livePid);
    if (o.startMark.isEmpty())
        o.startMark = QStringLiteral("0");
    return o;
}

PrivateTemp::Owner TestPrivateTemp::endedOwner() const
{
    PrivateTemp::Owner o;
    o.pid = m_endedPid;
    o.startMark = m_endedMark;
    return o;
}

void TestPrivateTemp::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("mark");
    QTest::newRow("ours") << "zqe-4242-123456-aZ09xY" << true << qint64(4242) << "123456";
    QTest::newRow("no mark known") << "zqe-17-0-abcdef" << true << qint64(17) << "0";
    QTest::newRow("Qt's default name") << "Zeltor_QMX_Editor-abcdef" << false << qint64(0) << "";
    QTest::newRow("no pid") << "zqe--123-abcdef" << false << qint64(0) << "";
    QTest::newRow("pid 0") << "zqe-0-123-abcdef" << false << qint64(0) << "";
    QTest::newRow("letters for the pid") << "zqe-12a-123-abcdef" << false << qint64(0) << "";
    QTest::newRow("five placeholders") << "zqe-12-123-abcde" << false << qint64(0) << "";
    QTest::newRow("seven placeholders") << "zqe-12-123-abcdefg" << false << qint64(0) << "";
    QTest::newRow("a dot in the random part") << "zqe-12-123-abc.ef" << false << qint64(0) << "";
    QTest::newRow("something after it") << "zqe-12-123-abcdef.old" << false << qint64(0) << "";
    QTest::newRow("the save's temporary") << ".zqe-save-12-abcdef.tmp" << false << qint64(0) << "";
    QTest::newRow("a pid too long") << "zqe-12345678901234567890-1-abcdef" << false << qint64(0) << "";
}

void TestPrivateTemp::names()
{
    QFETCH(QString, name);
    QFETCH(bool, ours);
    QFETCH(qint64, pid);
    QFETCH(QString, mark);
    PrivateTemp::Owner owner;
    QCOMPARE(PrivateTemp::parseName(name, &owner), ours);
    if (ours) {
        QCOMPARE(owner.pid, pid);
        QCOMPARE(owner.startMark, mark);
        QCOMPARE(PrivateTemp::namePrefix(owner) + name.right(6), name);
    }
}

void TestPrivateTemp::templateNamesThisProcess()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString tmpl = PrivateTemp::folderTemplate(base.path());
    QVERIFY(QDir::isAbsolutePath(tmpl));
    QTemporaryDir one(tmpl);
    QTemporaryDir two(tmpl);
    QVERIFY(one.isValid() && two.isValid());
    QVERIFY(one.path() != two.path());
    for (const QString& path : {one.path(), two.path()}) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
        PrivateTemp::Owner owner;
        QVERIFY2(PrivateTemp::parseName(QFileInfo(path).fileName(), &owner), qPrintable(path));
        QCOMPARE(owner.pid, QCoreApplication::applicationPid());
        QCOMPARE(owner.startMark, PrivateTemp::currentOwner().startMark);
    }
#ifdef Q_OS_LINUX
    // Linux keeps the start of every process.
    QVERIFY(PrivateTemp::currentOwner().startMark != QLatin1String("0"));
#endif
    // Without a folder: the system's temporary folder (TMPDIR).
    QCOMPARE(QFileInfo(PrivateTemp::folderTemplate()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
}

void TestPrivateTemp::ownerAlive()
{
    QVERIFY(PrivateTemp::ownerAlive(PrivateTemp::currentOwner()));
    QVERIFY(PrivateTemp::ownerAlive(liveOwner()));
    QVERIFY(!PrivateTemp::ownerAlive(endedOwner()));
    // No start known: the id alone decides.
    PrivateTemp::Owner unknown = liveOwner();
    unknown.startMark = QStringLiteral("0");
    QVERIFY(PrivateTemp::ownerAlive(unknown));
    unknown.pid = m_endedPid;
    QVERIFY(!PrivateTemp::ownerAlive(unknown));
#ifdef Q_OS_LINUX
    // The id of a process that died given to a later one: another start.
    PrivateTemp::Owner reused = liveOwner();
    reused.startMark = QString::number(reused.startMark.toULongLong() + 1);
    QVERIFY(!PrivateTemp::ownerAlive(reused));
    // So for this process's own id, once held by a process that died.
    PrivateTemp::Owner earlier = PrivateTemp::currentOwner();
    earlier.startMark += QLatin1Char('1');
    QVERIFY(!PrivateTemp::ownerAlive(earlier));
#endif
}

void TestPrivateTemp::removesOnlyFoldersOfEndedRuns()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are a POSIX matter here");
#else
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QDir dir(base.path());
    QVERIFY(dir.mkpath("tmp") && dir.mkpath("outside/sub") && dir.mkpath("outside2"));
    const QString tmp = dir.filePath("tmp");
    QVERIFY(Fixtures::writeFile(dir.filePath("outside/keep.txt"), "keep"));
    QVERIFY(Fixtures::writeFile(dir.filePath("outside/sub/keep2.txt"), "keep2"));
    QVERIFY(Fixtures::writeFile(dir.filePath("outside2/keep3.txt"), "keep3"));
    const QStringList outside = Fixtures::fileTree(dir.filePath("outside"));

    const QString dead = PrivateTemp::namePrefix(endedOwner());
    const QString live = PrivateTemp::namePrefix(liveOwner());
    PrivateTemp::Owner reusedOwner = liveOwner();
    reusedOwner.startMark += QLatin1Char('7');
    const QString reused = PrivateTemp::namePrefix(reusedOwner);
    const QDir t(tmp);

    // The folder of the dead run holds files, a folder and links out of it.
    QVERIFY(t.mkpath(dead + "AAAAAA/play"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/00000"), "gathered"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/play/play.wav"), "preview"));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "AAAAAA/.zqe-save-1-abcdef.tmp"), "half"));
    QVERIFY(QFile::link(dir.filePath("outside"), t.filePath(dead + "AAAAAA/to-folder")));
    QVERIFY(QFile::link(dir.filePath("outside/keep.txt"), t.filePath(dead + "AAAAAA/play/to-file")));
#ifdef Q_OS_LINUX
    if (reusedOwner.startMark != QLatin1String("07")) {
        QVERIFY(t.mkpath(reused + "BBBBBB"));
        QVERIFY(Fixtures::writeFile(t.filePath(reused + "BBBBBB/raw"), "raw"));
    }
#endif
    // What stays: a live run's folder, this run's own, a link and a file of
    // the dead run's form, other names.
    QVERIFY(t.mkpath(live + "CCCCCC/PLAY"));
    QVERIFY(Fixtures::writeFile(t.filePath(live + "CCCCCC/PLAY/play.wav"), "live"));
    QTemporaryDir own(PrivateTemp::folderTemplate(tmp));
    QVERIFY(own.isValid());
    QVERIFY(Fixtures::writeFile(QDir(own.path()).filePath("00001"), "own"));
    QVERIFY(QFile::link(dir.filePath("outside2"), t.filePath(dead + "DDDDDD")));
    QVERIFY(Fixtures::writeFile(t.filePath(dead + "EEEEEE"), "a file"));
    QVERIFY(t.mkpath(dead + "AAAAAAA"));
    QVERIFY(t.mkpath("Zeltor_QMX_Editor-abcdef"));
    QVERIFY(t.mkpath("zqe-other"));

    QStringList expected = Fixtures::fileTree(tmp).filter(QRegularExpression(QStringLiteral("^(?!%1AAAAAA(/|$)|%2BBBBBB)")
                                                                   .arg(QRegularExpression::escape(dead),
                                                                        QRegularExpression::escape(reused))));
#ifdef Q_OS_LINUX
    const int removedFolders = reusedOwner.startMark != QLatin1String("07") ? 2 : 1;
#else
    const int removedFolders = 1;
#endif
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), removedFolders);
    QCOMPARE(Fixtures::fileTree(tmp), expected);
    QCOMPARE(Fixtures::fileTree(dir.filePath("outside")), outside);
    QCOMPARE(QFile(dir.filePath("outside/keep.txt")).size(), qint64(4));
    QVERIFY(QFileInfo::exists(dir.filePath("outside2/keep3.txt")));
    // A second look finds nothing more.
    QCOMPARE(PrivateTemp::removeDeadFolders(tmp), 0);
    QCOMPARE(Fixtures::fileTree(tmp), expected);
#endif
}

void TestPrivateTemp::manyFoldersOfEndedRunsAllGo()
{
    // However many runs died, a later run removes all of their folders.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QDir t(base.path());
    PrivateTemp::Owner o = endedOwner();
    const QString prefix = PrivateTemp::namePrefix(o);
    for (int i = 0; i < 40; ++i) {
        const QString name = prefix + QStringLiteral("x%1yzw").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(t.mkpath(name + "/play"));
        QVERIFY(Fixtures::writeFile(t.filePath(name + "/play/play.wav"), "sound"));
    }
    QTemporaryDir own(PrivateTemp::folderTemplate(base.path()));
    QVERIFY(own.isValid());
    QCOMPARE(PrivateTemp::removeDeadFolders(base.path()), 40);
    QCOMPARE(t.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(own.path()).fileName()});
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-wait") == 0)
        return childWait();
    QCoreApplication app(argc, argv);
    TestPrivateTemp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_privatetemp.moc"
