// The memory mapping of a whole file for rewriting it in place.
#include "platform/memorymapfile.h"
#include "tests/model/fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using Fixtures::fileBytes;
using Fixtures::writeFile;

class TestMemoryMapFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void memoryMapFileStates();
    void refusedFiles();
};

void TestMemoryMapFile::memoryMapFileStates()
{
    const QString file = path("map.bin");
    QVERIFY(writeFile(file, "0123456789"));
    {
        MemoryMapFile map(file);
        QVERIFY(map.unmapFile());           // nothing mapped yet
        QVERIFY(!map.flush());
        QVERIFY(map.mapFile(true));
        QCOMPARE(map.size(), quint64(10));
        QCOMPARE(QByteArray(map.data(), 10), QByteArray("0123456789"));
        QVERIFY(!map.modifyData(0, "x", 1));  // read-only mapping
        QVERIFY(map.unmapFile());
        QVERIFY(map.unmapFile());
        QVERIFY(!map.isMapped());
    }
    {
        MemoryMapFile map(file);
        QVERIFY(map.mapFile(false));
        QVERIFY(map.modifyData(8, "ab", 2));
        QVERIFY(!map.modifyData(9, "ab", 2));  // past the end
        QVERIFY(map.flush());
        // Destroyed while mapped: unmapped and closed.
    }
    QCOMPARE(fileBytes(file), QByteArray("01234567ab"));
    {
        // Closed on purpose: the unmap and the close are checked, and the
        // file can be mapped again by the same object.
        MemoryMapFile map(file);
        QVERIFY(map.close());  // nothing held yet
        QVERIFY(map.mapFile(false));
        QVERIFY(map.modifyData(0, "Z", 1));
        QVERIFY(map.flush());
        QVERIFY(map.close());
        QVERIFY(!map.isMapped());
        QVERIFY(map.close());
        QVERIFY(map.mapFile(true));
        QCOMPARE(QByteArray(map.data(), 10), QByteArray("Z1234567ab"));
    }
}


void TestMemoryMapFile::refusedFiles()
{
    MemoryMapFile missing(path("missing.bin"));
    QVERIFY(!missing.mapFile(false));
    QVERIFY(!missing.isMapped());

    QVERIFY(writeFile(path("empty.bin"), QByteArray()));
    MemoryMapFile empty(path("empty.bin"));
    QVERIFY(!empty.mapFile(true));

    QVERIFY(QDir(dir.path()).mkdir("folder"));
    MemoryMapFile folder(path("folder"));
    QVERIFY(!folder.mapFile(false));

    // One mapping per object.
    QVERIFY(writeFile(path("one.bin"), "x"));
    MemoryMapFile once(path("one.bin"));
    QVERIFY(once.mapFile(true));
    QVERIFY(!once.mapFile(true));
    QCOMPARE(once.size(), quint64(1));
}

QTEST_GUILESS_MAIN(TestMemoryMapFile)
#include "tst_memorymapfile.moc"
