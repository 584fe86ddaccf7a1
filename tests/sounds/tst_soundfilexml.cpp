// The sound group file soundlist.xml: its written form byte for byte, the
// reading rules, round trips and where the file lives.

#include "sounds/soundfilexml.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Group = soundfilexml::strSoundGroup;
using Sound = soundfilexml::strSoundItem;

namespace {

Sound sound(const QString& name, const QString& file)
{
    Sound s;
    s.name = name;
    s.file = file;
    return s;
}

Group group(const QString& name, const QVector<Sound>& sounds = {})
{
    Group g;
    g.name = name;
    g.soundList = sounds;
    return g;
}

// name|file lines per group, for comparisons.
QStringList describe(const QVector<Group>& groups)
{
    QStringList out;
    for (const Group& g : groups) {
        out << QStringLiteral("[%1]").arg(g.name);
        for (const Sound& s : g.soundList)
            out << s.name + QLatin1Char('|') + s.file;
    }
    return out;
}

} // namespace

class TestSoundFileXml : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeText(const QString& name, const QByteArray& text) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path(name);
    }

private slots:
    void writtenForm()
    {
        const QVector<Group> groups{
            group(QStringLiteral("Drums"),
                  {sound(QStringLiteral("Kick 01"), QStringLiteral("/snd/Kick 01.wav")),
                   sound(QStringLiteral("Tom 'Low'2"), QStringLiteral("/snd/a&b <c> \"d\".wav"))}),
            group(QStringLiteral("Empty")),
            group(QStringLiteral("Loops & \"Fills\""), {sound(QStringLiteral("Loop"), QStringLiteral("/k/set.bin:U00012"))}),
        };
        const QString file = path(QStringLiteral("written.xml"));
        QVERIFY(soundfilexml().writeSoundFileListXml(file, groups));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray expected =
            "<groups>\n"
            "    <group name=\"Drums\">\n"
            "        <sound>\n"
            "            <name>Kick 01</name>\n"
            "            <file>/snd/Kick 01.wav</file>\n"
            "        </sound>\n"
            "        <sound>\n"
            "            <name>Tom 'Low'2</name>\n"
            "            <file>/snd/a&amp;b &lt;c> \"d\".wav</file>\n"
            "        </sound>\n"
            "    </group>\n"
            "    <group name=\"Empty\"/>\n"
            "    <group name=\"Loops &amp; &quot;Fills&quot;\">\n"
            "        <sound>\n"
            "            <name>Loop</name>\n"
            "            <file>/k/set.bin:U00012</file>\n"
            "        </sound>\n"
            "    </group>\n"
            "</groups>\n";
        QCOMPARE(f.readAll(), expected);
    }

    void utf8WithoutByteOrderMark()
    {
        const QVector<Group> groups{group(QStringLiteral("鼓"), {sound(QStringLiteral("Kick"), QStringLiteral("/音/Kick.wav"))})};
        const QByteArray bytes = soundfilexml::toXml(groups);
        QVERIFY(bytes.startsWith("<groups>\n"));
        QVERIFY(bytes.contains(QStringLiteral("<group name=\"鼓\">").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("<file>/音/Kick.wav</file>").toUtf8()));
        QVERIFY(!bytes.contains('\r'));
    }

    void noGroups()
    {
        QCOMPARE(soundfilexml::toXml({}), QByteArray("<groups/>\n"));
    }

    void roundTrip()
    {
        const QVector<Group> groups{
            group(QStringLiteral("A"), {sound(QStringLiteral("x.y"), QStringLiteral("/s/x.y.wav")),
                                        sound(QStringLiteral("a b"), QStringLiteral("/s/a b.flac"))}),
            group(QStringLiteral("Nothing here")),
            group(QStringLiteral("C"), {sound(QStringLiteral("Kick-01"), QStringLiteral("/s/Ü/Kick-01.mp3"))}),
            group(QString()),
        };
        const QString file = path(QStringLiteral("round.xml"));
        QVERIFY(soundfilexml().writeSoundFileListXml(file, groups));
        QVector<Group> read;
        QVERIFY(soundfilexml().readSoundFileListXml(file, read));
        QCOMPARE(describe(read), describe(groups));
    }

    void readingAppends()
    {
        const QString file = writeText(QStringLiteral("append.xml"),
                                       "<groups><group name=\"B\"><sound><name>b</name><file>/b.wav</file></sound>"
                                       "</group></groups>");
        QVector<Group> list{group(QStringLiteral("A"))};
        QVERIFY(soundfilexml().readSoundFileListXml(file, list));
        QCOMPARE(describe(list), (QStringList{"[A]", "[B]", "b|/b.wav"}));
    }

    void blankNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("empty name") << "" << "/snd/Kick 01.wav" << "Kick 01";
        QTest::newRow("blank name") << "   " << "/snd/Kick 01.wav" << "Kick 01";
        QTest::newRow("no dot") << "" << "/snd/Snare" << "Snare";
        QTest::newRow("only an extension") << "" << "/snd/.wav" << "";
        QTest::newRow("no separator") << "" << "Kick.wav" << "Kick";
        QTest::newRow("last dot") << "" << "/snd/a.b.wav" << "a.b";
        QTest::newRow("named") << "Hat" << "/snd/Kick.wav" << "Hat";
        QTest::newRow("name kept with its blanks") << " Hat " << "/snd/Kick.wav" << " Hat ";
    }

    void blankNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, loaded);
        const QByteArray text = "<groups><group name=\"G\"><sound><name>" + name.toUtf8() + "</name><file>"
            + file.toUtf8() + "</file></sound></group></groups>";
        QVector<Group> list;
        QVERIFY(soundfilexml().readSoundFileListXml(writeText(QStringLiteral("blank.xml"), text), list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].soundList.size(), 1);
        QCOMPARE(list[0].soundList[0].name, loaded);
        QCOMPARE(list[0].soundList[0].file, file);
    }

    void skippedParts()
    {
        const QString file = writeText(QStringLiteral("skip.xml"),
                                       "<groups>\n"
                                       "  <!-- a comment -->\n"
                                       "  <other name=\"X\"/>\n"
                                       "  <group>\n"
                                       "    <sound><file>/s/Only File.wav</file><extra>1</extra></sound>\n"
                                       "    <note>n</note>\n"
                                       "  </group>\n"
                                       "</groups>\n");
        QVector<Group> list;
        QVERIFY(soundfilexml().readSoundFileListXml(file, list));
        QCOMPARE(describe(list), (QStringList{"[]", "Only File|/s/Only File.wav"}));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("root differs in case") << QByteArray("<Groups><group name=\"A\"/></Groups>");
        QTest::newRow("other root") << QByteArray("<group name=\"A\"/>");
        QTest::newRow("malformed") << QByteArray("<groups><group name=\"A\"></groups>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not xml") << QByteArray("RIFF....WAVE");
    }

    void refused()
    {
        QFETCH(QByteArray, text);
        QVector<Group> list{group(QStringLiteral("kept"))};
        QVERIFY(!soundfilexml().readSoundFileListXml(writeText(QStringLiteral("bad.xml"), text), list));
        QCOMPARE(describe(list), QStringList{"[kept]"});
    }

    void missingFile()
    {
        QVector<Group> list;
        QVERIFY(!soundfilexml().readSoundFileListXml(path(QStringLiteral("none.xml")), list));
        QVERIFY(list.isEmpty());
    }

    // Characters that XML cannot hold would make the whole file unreadable.
    void controlCharactersAreLeftOut()
    {
        const QVector<Group> groups{
            group(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"),
                  {sound(QStringLiteral("k"), QStringLiteral("/s/x") + QChar(0x1F) + QStringLiteral("y.wav"))})};
        const QString file = path(QStringLiteral("control.xml"));
        QVERIFY(soundfilexml().writeSoundFileListXml(file, groups));
        QVector<Group> read;
        QVERIFY(soundfilexml().readSoundFileListXml(file, read));
        QCOMPARE(describe(read), (QStringList{"[ab]", "k|/s/xy.wav"}));
    }

    void writeFailureIsReported()
    {
        const QString file = path(QStringLiteral("no such folder/soundlist.xml"));
        QVERIFY(!soundfilexml().writeSoundFileListXml(file, {group(QStringLiteral("A"))}));
        QVERIFY(!QFile::exists(file));
    }

    void location()
    {
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QCOMPARE(soundfilexml::listFilePath(soundfilexml::Location::WorkingFolder),
                 QDir(dir.path()).absoluteFilePath(QStringLiteral("soundlist.xml")));
        QVERIFY(QDir::setCurrent(saved));

        const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(appData.startsWith(path(QStringLiteral("data"))));
        QVERIFY(!QFileInfo::exists(appData));
        QCOMPARE(soundfilexml::listFilePath(soundfilexml::Location::AppData),
                 appData + QStringLiteral("/soundlist.xml"));
        QVERIFY(QFileInfo(appData).isDir());
        if (savedHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedHome);
    }

    void diagnosticText()
    {
        QCOMPARE(soundfilexml().groupListToString({group(QStringLiteral("G"), {sound(QStringLiteral("n"), QStringLiteral("f"))})}),
                 QStringLiteral("GroupName:G\nSoundName:n\nSoundFile:f\n"));
    }
};

QTEST_GUILESS_MAIN(TestSoundFileXml)
#include "tst_soundfilexml.moc"
