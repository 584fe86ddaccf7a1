// The file the system opens for a path: one path for every caller that
// compares paths or hands one to another program.

#include "systempath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Each row builds a path under a temporary folder, runs SystemPath::resolved with the working
// folder set to that folder, and compares the result with the path the row expects.
class TestSystemPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolved_data();
    void resolved();
    void cleanupTestCase();

private:
    // The temporary folder lives as long as the test object, so the files and links made in
    // initTestCase stay in place for every row.
    QTemporaryDir m_dir;
    QString m_root;  // the physical path of m_dir
    QString m_home;  // the working folder before the tests
};

void TestSystemPath::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The canonical form is taken because the expected results are built from m_root, and resolved
    // returns physical paths. This holds even when the temporary folder's own path passes through
    // a link.
    m_root = QFileInfo(m_dir.path()).canonicalFilePath();
    // Saved so that cleanupTestCase and each row can put the working folder back.
    m_home = QDir::currentPath();
    const QDir root(m_root);
    //   real/file.wav   real/sub/   other/
    //   linkfile -> real/file.wav   chain1 -> chain2 -> linkfile
    //   linkdir -> real/sub         dangling -> real/gone.wav
    QVERIFY(root.mkpath(QStringLiteral("real/sub")) && root.mkpath(QStringLiteral("other")));
    QFile file(root.filePath(QStringLiteral("real/file.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Opening for writing and closing creates an empty file, and the tests only need it to exist.
    file.close();
#ifndef Q_OS_WIN
    // Link targets are relative, so each one is followed from the folder that holds the link.
    // chain1 reaches real/file.wav through chain2 and then linkfile.
    QVERIFY(QFile::link(QStringLiteral("real/file.wav"), root.filePath(QStringLiteral("linkfile"))));
    QVERIFY(QFile::link(QStringLiteral("linkfile"), root.filePath(QStringLiteral("chain2"))));
    QVERIFY(QFile::link(QStringLiteral("chain2"), root.filePath(QStringLiteral("chain1"))));
    QVERIFY(QFile::link(QStringLiteral("real/sub"), root.filePath(QStringLiteral("linkdir"))));
    // real/gone.wav is never created, so this link points at nothing.
    QVERIFY(QFile::link(QStringLiteral("real/gone.wav"), root.filePath(QStringLiteral("dangling"))));
#endif
}

void TestSystemPath::cleanupTestCase()
{
    QDir::setCurrent(m_home);
}

// Paths and results are under the test's folder; "<empty>" is no path.
void TestSystemPath::resolved_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("relative");  // given relative to the working folder (the test's folder)
    QTest::addColumn<bool>("asGiven");   // Missing::AsGiven
    QTest::addColumn<QString>("expected");
    QTest::addRow("existing file") << "real/file.wav" << false << false << "real/file.wav";
    QTest::addRow("existing folder") << "real/sub" << false << false << "real/sub";
    QTest::addRow("missing file in an existing folder") << "real/new.wav" << false << false << "real/new.wav";
    // Because real/none does not exist, the ".." is kept rather than collapsed.
    QTest::addRow("missing folder: the rest as given")
        << "real/none/../new.wav" << false << false << "real/none/../new.wav";
    // "./" and "sub/.." are removed only because every part of the path exists.
    QTest::addRow("dot parts of an existing path") << "real/./sub/../file.wav" << false << false << "real/file.wav";
    QTest::addRow("relative path") << "real/file.wav" << true << false << "real/file.wav";
    QTest::addRow("relative missing file") << "other/new.wav" << true << false << "other/new.wav";
    // The trailing slash is dropped for an existing folder, but it is kept when the folder is
    // missing, as the next row shows.
    QTest::addRow("trailing slash") << "real/sub/" << false << false << "real/sub";
    QTest::addRow("trailing slash, missing folder") << "real/new/" << false << false << "real/new/";
    QTest::addRow("empty") << "<empty>" << false << false << "<empty>";
    QTest::addRow("as given: empty") << "<empty>" << false << true << "<empty>";
    QTest::addRow("as given: missing file") << "real/new.wav" << false << true << "real/new.wav";
    QTest::addRow("as given: relative missing file") << "other/new.wav" << true << true << "other/new.wav";
#ifndef Q_OS_WIN
    QTest::addRow("link to a file") << "linkfile" << false << false << "real/file.wav";
    QTest::addRow("link chain") << "chain1" << false << false << "real/file.wav";
    // The linked folder is followed to real/sub, and the missing name is appended to it.
    QTest::addRow("missing file under a linked folder") << "linkdir/new.wav" << false << false << "real/sub/new.wav";
    // The ".." is applied after the link is followed. linkdir becomes real/sub, its parent is
    // real, and the result is real/file.wav rather than the test folder's file.wav.
    QTest::addRow("name/.. after a linked folder") << "linkdir/../file.wav" << false << false << "real/file.wav";
    QTest::addRow("missing name after a linked folder's ..") << "linkdir/../new.wav" << false << false << "real/new.wav";
    QTest::addRow("relative, through a linked folder") << "linkdir/../file.wav" << true << false << "real/file.wav";
    QTest::addRow("trailing slash after a linked folder") << "linkdir/" << false << false << "real/sub";
    // With AsGiven, a path whose end is missing comes back unchanged, linked folder and ".."
    // included.
    QTest::addRow("as given: missing name after a linked folder's ..")
        << "linkdir/../new.wav" << false << true << "linkdir/../new.wav";
    // AsGiven changes only missing paths, so existing ones are still fully resolved.
    QTest::addRow("as given: link chain") << "chain1" << false << true << "real/file.wav";
    QTest::addRow("as given: name/.. after a linked folder") << "linkdir/../file.wav" << false << true << "real/file.wav";
    // A dangling link resolves to its own location, not to its missing target.
    QTest::addRow("dangling link: the link's own place") << "dangling" << false << false << "dangling";
#endif
}

void TestSystemPath::resolved()
{
    QFETCH(QString, path);
    QFETCH(bool, relative);
    QFETCH(bool, asGiven);
    QFETCH(QString, expected);
    const QString none = QStringLiteral("<empty>");
    QString given;
    if (path != none)
        given = relative ? path : m_root + QLatin1Char('/') + path;
    // Relative rows are resolved against the working folder, so it is set to m_root only for the
    // call.
    QVERIFY(QDir::setCurrent(m_root));
    // Relative paths are passed with native separators, while the expected results always use '/'.
    const QString got = SystemPath::resolved(relative ? QDir::toNativeSeparators(given) : given,
                                             asGiven ? SystemPath::Missing::AsGiven : SystemPath::Missing::InItsFolder);
    // The working folder is restored before the comparison, so a failed QCOMPARE does not leave it
    // changed for later rows.
    QVERIFY(QDir::setCurrent(m_home));
    QCOMPARE(got, expected == none ? QString() : m_root + QLatin1Char('/') + expected);
}

QTEST_GUILESS_MAIN(TestSystemPath)
#include "tst_systempath.moc"
