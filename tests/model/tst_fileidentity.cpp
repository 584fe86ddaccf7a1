// Files compared by identity: links, hard links and other spellings of one
// path are one file; two files of equal content are not.
#include "model/fileidentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestFileIdentity : public QObject
{
    Q_OBJECT

private:
    // Writes data to path and fails the test unless every byte is written. On failure the macros
    // return only from this helper, so the calling test records the failure and goes on.
    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(data), qint64(data.size()));
    }

private slots:
    void sameAndOther_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("itself") << "a.wav" << "a.wav" << true;
        QTest::newRow("dot segments") << "a.wav" << "sub/../a.wav" << true;
        QTest::newRow("link to it") << "a.wav" << "link.wav" << true;
        QTest::newRow("hard link") << "a.wav" << "hard.wav" << true;
        QTest::newRow("through a linked folder") << "sub/c.wav" << "subLink/c.wav" << true;
        QTest::newRow("same bytes, other file") << "a.wav" << "copy.wav" << false;
        QTest::newRow("missing") << "a.wav" << "none.wav" << false;
        // A path that does not exist has no identity, so it matches nothing, not even the same
        // spelling. The dangling link fails the same way because its target is missing.
        QTest::newRow("both missing") << "none.wav" << "none.wav" << false;
        QTest::newRow("dangling link") << "dangling.wav" << "dangling.wav" << false;
    }
    void sameAndOther()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Each row gets its own temporary directory, so the files and links are built afresh and
        // removed when the row ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir d(dir.path());
        QVERIFY(d.mkdir(QStringLiteral("sub")));
        write(d.filePath(QStringLiteral("a.wav")), "RIFF");
        write(d.filePath(QStringLiteral("copy.wav")), "RIFF");
        write(d.filePath(QStringLiteral("sub/c.wav")), "RIFF");
        // Symbolic links: link.wav points at a.wav, subLink at the sub folder, and dangling.wav at
        // gone, which is never created.
        QVERIFY(QFile::link(d.filePath(QStringLiteral("a.wav")), d.filePath(QStringLiteral("link.wav"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("sub")), d.filePath(QStringLiteral("subLink"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gone")), d.filePath(QStringLiteral("dangling.wav"))));
        // A hard link made through the POSIX call, which returns 0 on success. hard.wav is a
        // second name for a.wav's data, while copy.wav holds the same four bytes as a separate
        // file.
        QCOMPARE(::link(QFile::encodeName(d.filePath(QStringLiteral("a.wav"))).constData(),
                        QFile::encodeName(d.filePath(QStringLiteral("hard.wav"))).constData()),
                 0);
        // The free function and the identity values must give the same answer for each row.
        QCOMPARE(sameFile(d.filePath(a), d.filePath(b)), same);
        QCOMPARE(FileIdentity::of(d.filePath(a)) == FileIdentity::of(d.filePath(b)), same);
    }

    void entryIsTheLinkItself()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        write(d.filePath(QStringLiteral("a.wav")), "x");
        QVERIFY(QFile::link(d.filePath(QStringLiteral("a.wav")), d.filePath(QStringLiteral("l.wav"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gone")), d.filePath(QStringLiteral("d.wav"))));
        // ofEntry identifies the link entry itself, not its target, so it differs from a.wav. For
        // the dangling link it is still valid, while of(), which follows the link to the missing
        // target, is not.
        QVERIFY(FileIdentity::ofEntry(d.filePath(QStringLiteral("l.wav"))) != FileIdentity::of(d.filePath(QStringLiteral("a.wav"))));
        QVERIFY(FileIdentity::ofEntry(d.filePath(QStringLiteral("d.wav"))).isValid());
        QVERIFY(!FileIdentity::of(d.filePath(QStringLiteral("d.wav"))).isValid());
        QVERIFY(FileIdentity::of(d.filePath(QStringLiteral("a.wav"))).isSystemIdentity());
        // The set holds a.wav's identity. of() on the link resolves to that same identity, so the
        // lookup through hashing and equality finds it.
        QSet<FileIdentity> set{FileIdentity::of(d.filePath(QStringLiteral("a.wav")))};
        QVERIFY(set.contains(FileIdentity::of(d.filePath(QStringLiteral("l.wav")))));
    }
};

QTEST_GUILESS_MAIN(TestFileIdentity)
#include "tst_fileidentity.moc"
