// The sound group file soundlist.xml: its written form byte for byte, the
// reading rules, round trips and where the file lives.

#include "sounds/soundfilexml.h"
#include "tests/support/fullvolume.h"
#include "tests/support/groupfilebounds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using Group = soundfilexml::strSoundGroup;
using Sound = soundfilexml::strSoundItem;
using Status = soundfilexml::ReadStatus;
// Registering both types as metatypes lets the _data slots put a ReadStatus and a whole group list
// into a QTest column, and lets QFETCH take them back out.
Q_DECLARE_METATYPE(soundfilexml::ReadStatus)
Q_DECLARE_METATYPE(QVector<soundfilexml::strSoundGroup>)

namespace {

// Builds a sound item from a name and a file path; every other field of the item keeps its
// default.
Sound sound(const QString& name, const QString& file)
{
    Sound s;
    s.name = name;
    s.file = file;
    return s;
}

// With no sounds given the group is empty, and the writer turns an empty group into a self-closing
// element, as writtenForm expects.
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
    // The list is flattened to one "[name]" line per group, followed by one "name|file" line per
    // sound, so a comparison also catches groups that are split, merged or reordered. For example,
    // group A holding sound x at /x gives "[A]", "x|/x".
    QStringList out;
    for (const Group& g : groups) {
        out << QStringLiteral("[%1]").arg(g.name);
        for (const Sound& s : g.soundList)
            out << s.name + QLatin1Char('|') + s.file;
    }
    return out;
}

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    // Reserving the whole size at the start keeps the 50,000-fold repeats in the bounds rows from
    // growing the array step by step.
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A document of `groups` groups of `perGroup` sounds each, as the program
// writes it; sound k of group g is named "g-k" and lies at "/s/g/k.wav".
QByteArray library(int groups, int perGroup)
{
    // The indentation and line ends follow the writer's four-space steps shown in writtenForm. For
    // example, library(1, 1) holds group "0" with one sound named "0-0" at "/s/0/0.wav".
    QByteArray out("<groups>\n");
    for (int g = 0; g < groups; ++g) {
        out += "    <group name=\"" + QByteArray::number(g) + "\">\n";
        for (int k = 0; k < perGroup; ++k) {
            const QByteArray n = QByteArray::number(g) + '-' + QByteArray::number(k);
            out += "        <sound>\n            <name>" + n + "</name>\n            <file>/s/" + QByteArray::number(g)
                + '/' + QByteArray::number(k) + ".wav</file>\n        </sound>\n";
        }
        out += "    </group>\n";
    }
    return out + "</groups>\n";
}

// The QIODevice overload reads from an in-memory buffer, so the text rules and bounds can be
// checked without any file on disk. The buffer only lives for the call, and the returned result
// carries the status, reason and line.
soundfilexml::ReadResult readBytes(const QByteArray& bytes, QVector<Group>& list)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return soundfilexml().readSoundFileList(&buffer, list);
}

} // namespace

// A single temporary folder is shared by every slot. Files in it are overwritten by name, so each
// data row of a test rewrites the same file.
class TestSoundFileXml : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // If the file cannot be opened, nothing is written but the path is still returned. The reading
    // step that follows then fails instead of this helper.
    QString writeText(const QString& name, const QByteArray& text) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path(name);
    }

private slots:
    // The expected bytes pin the escaping. In element text `&` and `<` are escaped, while `>`, `"`
    // and `'` stay as they are. In the name attribute `&` and `"` are escaped. An empty group is
    // self-closing, every line ends in a line feed, and the sound path ":U00012" passes through
    // untouched.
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
        // The non-ASCII group name and path must appear as raw UTF-8, not as character references.
        const QVector<Group> groups{group(QStringLiteral("鼓"), {sound(QStringLiteral("Kick"), QStringLiteral("/音/Kick.wav"))})};
        const QByteArray bytes = soundfilexml::toXml(groups);
        // The output starts directly with the root element, so there is neither a byte order mark
        // nor an XML declaration in front of it.
        QVERIFY(bytes.startsWith("<groups>\n"));
        QVERIFY(bytes.contains(QStringLiteral("<group name=\"鼓\">").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("<file>/音/Kick.wav</file>").toUtf8()));
        // Line ends are bare line feeds on every platform.
        QVERIFY(!bytes.contains('\r'));
    }

    void noGroups()
    {
        // An empty list still produces a root element, written self-closing.
        QCOMPARE(soundfilexml::toXml({}), QByteArray("<groups/>\n"));
    }

    void roundTrip()
    {
        // The rows cover a name with a dot, a path with a space, a non-ASCII folder, a group
        // without sounds and a group with a null name. The null name reads back as an empty one,
        // which describe cannot tell apart.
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
        // Only names, files and their order are compared here.
        QCOMPARE(describe(read), describe(groups));
    }

    void readingAppends()
    {
        const QString file = writeText(QStringLiteral("append.xml"),
                                       "<groups><group name=\"B\"><sound><name>b</name><file>/b.wav</file></sound>"
                                       "</group></groups>");
        // The list already holds a group before the read. The groups that are read are appended
        // after it and nothing is replaced, giving "[A]" first.
        QVector<Group> list{group(QStringLiteral("A"))};
        QVERIFY(soundfilexml().readSoundFileListXml(file, list));
        QCOMPARE(describe(list), (QStringList{"[A]", "[B]", "b|/b.wav"}));
    }

    void blankNames_data()
    {
        // "loaded" is the sound name the reader should give. When the name is empty or only
        // blanks, it comes from the file path: the part after the last '/', up to its last '.'.
        // For example, "/snd/a.b.wav" gives "a.b" and "/snd/.wav" gives "". A name that is not
        // blank is kept exactly, surrounding spaces included.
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
        // The row text is pasted in unescaped, so no row may contain `&` or `<`.
        const QByteArray text = "<groups><group name=\"G\"><sound><name>" + name.toUtf8() + "</name><file>"
            + file.toUtf8() + "</file></sound></group></groups>";
        QVector<Group> list;
        QVERIFY(soundfilexml().readSoundFileListXml(writeText(QStringLiteral("blank.xml"), text), list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].soundList.size(), 1);
        QCOMPARE(list[0].soundList[0].name, loaded);
        // The file path is never changed by the derived name.
        QCOMPARE(list[0].soundList[0].file, file);
    }

    void skippedParts()
    {
        // The comment, the unknown `<other>` and `<note>` elements and the `<extra>` child are all
        // skipped. The group has no name attribute and so reads with an empty name ("[]"). The
        // sound has no `<name>`, so its name comes from its file.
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
        // The root name is compared case-sensitively. The other rows are a group as root, an
        // unclosed group, zero bytes, and bytes that are not XML at all.
        QTest::newRow("root differs in case") << QByteArray("<Groups><group name=\"A\"/></Groups>");
        QTest::newRow("other root") << QByteArray("<group name=\"A\"/>");
        QTest::newRow("malformed") << QByteArray("<groups><group name=\"A\"></groups>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not xml") << QByteArray("RIFF....WAVE");
    }

    void refused()
    {
        QFETCH(QByteArray, text);
        // The list is filled before the read so the check can show that a refused file adds
        // nothing, not even the groups it read before the error.
        QVector<Group> list{group(QStringLiteral("kept"))};
        QVERIFY(!soundfilexml().readSoundFileListXml(writeText(QStringLiteral("bad.xml"), text), list));
        QCOMPARE(describe(list), QStringList{"[kept]"});
    }

    // What the file holds is read as the earlier document-model reader
    // read it: the text of an element with the text of elements inside it,
    // runs of only white space left out, CDATA kept, the last name counts.
    void textRules_data()
    {
        // Each row's "loaded" is name|file. For "text of inner elements": " a " plus the dropped
        // blank run inside `<b>`, plus "c" and "d", gives " a cd". For "CDATA kept": " " + "x" + "
        // " gives " x  ". For "comment splits a run": the comment and the processing instruction
        // cut the text into "a", "  " (dropped as blank) and "b", giving "ab". In "blank run left
        // out", the file is blank even after the references are decoded.
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("references") << QByteArray("<name>a&amp;b&#32;&#x20;c&lt;</name>") << "a&b  c<|";
        QTest::newRow("blank run left out") << QByteArray("<name>N</name><file>  &#32;\t</file>") << "N|";
        QTest::newRow("text of inner elements") << QByteArray("<name> a <b> </b>c<i>d</i></name>") << " a cd|";
        QTest::newRow("CDATA kept") << QByteArray("<name>N</name><file><![CDATA[ ]]>x<![CDATA[  ]]></file>")
                                    << "N| x  ";
        QTest::newRow("comment splits a run") << QByteArray("<name>a<!-- c -->  <?pi x?>b</name>") << "ab|";
        QTest::newRow("last name counts") << QByteArray("<name>1</name><file>f</file><name>2</name>") << "2|f";
        QTest::newRow("other children") << QByteArray("<x><name>no</name></x><name>yes</name>") << "yes|";
    }

    void textRules()
    {
        QFETCH(QByteArray, inner);
        QFETCH(QString, loaded);
        QVector<Group> list;
        // Each row's elements are wrapped as the only sound of group G.
        const auto result = readBytes("<groups><group name=\"G\"><sound>" + inner + "</sound></group></groups>", list);
        // If the read fails, the reader's own reason is printed.
        QVERIFY2(result.ok(), qPrintable(result.reason));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].soundList.size(), 1);
        QCOMPARE(list[0].soundList[0].name + QLatin1Char('|') + list[0].soundList[0].file, loaded);
    }

    // Only direct children count: a group inside another element is none,
    // and neither is a sound outside a group.
    void onlyDirectChildren()
    {
        QVector<Group> list;
        // `<group>` inside `<x>`, `<sound>` inside `<y>` and `<sound>` directly under the root are
        // all ignored. Only "out" and its direct sound "s" remain, and s has an empty file because
        // it has none.
        QVERIFY(readBytes("<groups><x><group name=\"in\"/></x><group name=\"out\"><y><sound><name>n</name></sound>"
                          "</y><sound><name>s</name></sound></group><sound><name>t</name></sound></groups>",
                          list)
                    .ok());
        QCOMPARE(describe(list), (QStringList{"[out]", "s|"}));
    }

    // A file beyond a bound, or not XML, is refused as a whole, with the
    // reason; the list keeps what it held.
    void bounds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Status>("status");
        // Depth counts the root as level one. "deepest allowed" nests deep-1 levels of `<a>` under
        // `<groups>`, which makes deep levels and is accepted; deep+1 levels are refused. Inside a
        // name, groups, group, sound and name already use four levels, so deep-4 more levels is
        // the limit and deep-3 is refused.
        const int deep = soundfilexml::MAX_DEPTH;
        // 50,000 levels: the document-model reader ran out of stack.
        QTest::newRow("50,000 levels under the root")
            << QByteArray("<groups>" + repeated("<a>", 50000) + repeated("</a>", 50000) + "</groups>") << Status::TooDeep;
        QTest::newRow("50,000 levels in a name")
            << QByteArray("<groups><group><sound><name>" + repeated("<a>", 50000) + repeated("</a>", 50000)
                          + "</name></sound></group></groups>")
            << Status::TooDeep;
        // The nesting is never closed, yet the status is TooDeep, not Malformed. The depth bound
        // therefore trips before the end of the input is reached.
        QTest::newRow("50,000 levels, never closed") << QByteArray("<groups>" + repeated("<a>", 50000)) << Status::TooDeep;
        QTest::newRow("deepest allowed")
            << QByteArray("<groups>" + repeated("<a>", deep - 1) + repeated("</a>", deep - 1) + "</groups>") << Status::Ok;
        QTest::newRow("one level more")
            << QByteArray("<groups>" + repeated("<a>", deep) + repeated("</a>", deep) + "</groups>") << Status::TooDeep;
        QTest::newRow("deepest allowed in a name")
            << QByteArray("<groups><group><sound><name>" + repeated("<a>", deep - 4) + "x" + repeated("</a>", deep - 4)
                          + "</name></sound></group></groups>")
            << Status::Ok;
        QTest::newRow("one level more in a name")
            << QByteArray("<groups><group><sound><name>" + repeated("<a>", deep - 3) + repeated("</a>", deep - 3)
                          + "</name></sound></group></groups>")
            << Status::TooDeep;
        // MAX_GROUPS self-closing groups are accepted; one more is refused.
        QTest::newRow("most groups")
            << QByteArray("<groups>" + repeated("<group/>", soundfilexml::MAX_GROUPS) + "</groups>") << Status::Ok;
        QTest::newRow("one group more")
            << QByteArray("<groups>" + repeated("<group/>", soundfilexml::MAX_GROUPS + 1) + "</groups>")
            << Status::TooManyGroups;
        // The sound bound counts all groups together. When MAX_SOUNDS is even, the two halves add
        // up to one over it.
        QTest::newRow("one sound more, over two groups")
            << QByteArray("<groups><group>" + repeated("<sound/>", soundfilexml::MAX_SOUNDS / 2) + "</group><group>"
                          + repeated("<sound/>", soundfilexml::MAX_SOUNDS / 2 + 1) + "</group></groups>")
            << Status::TooManySounds;
        QTest::newRow("malformed") << QByteArray("<groups><group name=\"A\"></groups>") << Status::Malformed;
        // A second root element after the first one counts as malformed.
        QTest::newRow("content after the root") << QByteArray("<groups/><groups/>") << Status::Malformed;
        QTest::newRow("empty") << QByteArray() << Status::Malformed;
        // A well-formed document with the wrong root gets its own status, NotGroups, which is
        // separate from Malformed.
        QTest::newRow("root differs in case") << QByteArray("<Groups/>") << Status::NotGroups;
    }

    void bounds()
    {
        QFETCH(QByteArray, text);
        QFETCH(Status, status);
        QVector<Group> list{group(QStringLiteral("kept"))};
        const soundfilexml::ReadResult result = readBytes(text, list);
        QCOMPARE(result.status, status);
        // An accepted document may append whatever it holds, so only refusals check that the list
        // stayed as it was.
        if (status == Status::Ok)
            return;
        QCOMPARE(describe(list), QStringList{"[kept]"});
        // A parse error must come with a readable reason and a line number counted from one.
        if (status == Status::Malformed) {
            QVERIFY(!result.reason.isEmpty());
            QVERIFY(result.line >= 1);
        }
    }

    // One set of bounds for the writer and the reader: groups within them
    // are written as a document the reader takes; past one of them, the
    // reader refuses the document for that bound.
    void writtenWithinBounds_data()
    {
        QTest::addColumn<QVector<Group>>("groups");
        QTest::addColumn<Status>("status");
        // MAX_GROUPS copies of an empty group named "G"; the next row adds one more.
        QVector<Group> mostGroups(soundfilexml::MAX_GROUPS, group(QStringLiteral("G")));
        QTest::newRow("most groups") << mostGroups << Status::Ok;
        mostGroups.append(group(QStringLiteral("H")));
        QTest::newRow("one group more") << mostGroups << Status::TooManyGroups;
        const Group half = GroupFileBounds::manySounds(soundfilexml::MAX_SOUNDS / 2);
        // The expectations here are that two groups of MAX_SOUNDS/2 sounds each are accepted, and
        // that one extra sound in a third group makes the total too many.
        QTest::newRow("most sounds") << QVector<Group>{half, half} << Status::Ok;
        QTest::newRow("one sound more, over three groups")
            << QVector<Group>{half, half, GroupFileBounds::manySounds(1)} << Status::TooManySounds;
        QVector<Group> full = GroupFileBounds::nearlyFullFile(0);
        QTest::newRow("largest document") << full << Status::Ok;
        // Appending one ASCII character without escaping adds exactly one byte. Because the next
        // row expects MAX_FILE_BYTES + 1 bytes, nearlyFullFile(0) must write exactly
        // MAX_FILE_BYTES.
        full[0].name += QLatin1Char('1');
        QTest::newRow("one byte more") << full << Status::TooLarge;
    }

    void writtenWithinBounds()
    {
        QFETCH(QVector<Group>, groups);
        QFETCH(Status, status);
        // limitPassed judges the list before anything is written and must give the same status
        // that the reader gives for the written document.
        QCOMPARE(soundfilexml::limitPassed(groups), status);
        const QByteArray xml = soundfilexml::toXml(groups);
        // For TooLarge only the size of the written document is checked: one byte past the bound.
        if (status == Status::TooLarge) {
            QCOMPARE(xml.size(), soundfilexml::MAX_FILE_BYTES + 1);
            return;
        }
        QVERIFY(xml.size() <= soundfilexml::MAX_FILE_BYTES);
        QVector<Group> read;
        // The reader has to agree with limitPassed on the very bytes the writer produced.
        QCOMPARE(readBytes(xml, read).status, status);
        if (status == Status::Ok)
            QCOMPARE(read.size(), groups.size());
    }

    // The most sounds a file may hold, read back one by one.
    void largeLibrary()
    {
        const int groups = 1000;
        // 1000 groups of MAX_SOUNDS/1000 sounds each come to exactly MAX_SOUNDS when that is a
        // multiple of 1000. The read goes through the path overload, so the file checks apply as
        // well.
        const int perGroup = soundfilexml::MAX_SOUNDS / groups;
        const QString file = writeText(QStringLiteral("large.xml"), library(groups, perGroup));
        QVector<Group> list;
        const soundfilexml::ReadResult result = soundfilexml().readSoundFileList(file, list);
        QVERIFY2(result.ok(), qPrintable(result.reason));
        QCOMPARE(list.size(), groups);
        for (int g = 0; g < groups; ++g) {
            QCOMPARE(list[g].name, QString::number(g));
            QCOMPARE(list[g].soundList.size(), perGroup);
            for (int k = 0; k < perGroup; ++k) {
                const Sound& s = list[g].soundList[k];
                // The failure message names the group and sound indices along with what was read.
                if (s.name != QStringLiteral("%1-%2").arg(g).arg(k) || s.file != QStringLiteral("/s/%1/%2.wav").arg(g).arg(k))
                    QFAIL(qPrintable(QStringLiteral("group %1 sound %2: %3|%4").arg(g).arg(k).arg(s.name, s.file)));
            }
        }
    }

    // Only a regular file is opened: a FIFO without a writer, a folder or a
    // dangling link is refused at once.
    void notRegular_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a FIFO") << "link";
        QTest::newRow("dangling link") << "dangling";
    }

    void notRegular()
    {
        QFETCH(QString, kind);
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("soundlist.xml"));
        const QString fifo = here.filePath(QStringLiteral("fifo"));
        // The FIFO is made for every row because the "link" row points its symbolic link at it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The list file becomes a FIFO, a folder, a link to the FIFO, or a link to "gone.xml",
        // which never exists. The dangling link still reports NotRegular, not Missing.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fifo, file));
        else
            QVERIFY(QFile::link(here.filePath(QStringLiteral("gone.xml")), file));
        QVector<Group> list;
        QCOMPARE(soundfilexml().readSoundFileList(file, list).status, Status::NotRegular);
        // A refused path leaves the list untouched.
        QVERIFY(list.isEmpty());
    }

    void tooLarge()
    {
        QFile f(path(QStringLiteral("huge.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only "<groups>" is written. The resize fills the rest with zero bytes, which would be
        // malformed XML, so getting TooLarge back shows that the size is checked before parsing
        // begins.
        QVERIFY(f.write("<groups>") == 8);
        // Sparse: no disk space is taken.
        QVERIFY(f.resize(soundfilexml::MAX_FILE_BYTES + 1));
        f.close();
        QVector<Group> list;
        QCOMPARE(soundfilexml().readSoundFileList(f.fileName(), list).status, Status::TooLarge);
    }

    void cannotOpen()
    {
        // The superuser can read past permission bits, so CannotOpen could not be produced here.
        if (::geteuid() == 0)
            QSKIP("the superuser reads a file without read permission");
        const QString file = writeText(QStringLiteral("locked.xml"), "<groups/>");
        // Owner-write only: the file exists and is regular but cannot be opened for reading, which
        // gives CannotOpen rather than Missing.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QVector<Group> list;
        const soundfilexml::ReadResult result = soundfilexml().readSoundFileList(file, list);
        QCOMPARE(result.status, Status::CannotOpen);
        QVERIFY(!result.reason.isEmpty());
    }

    void missingFile()
    {
        QVector<Group> list;
        // The bool overload only reports failure. The status overload tells a missing file apart
        // from the other refusals.
        QVERIFY(!soundfilexml().readSoundFileListXml(path(QStringLiteral("none.xml")), list));
        QVERIFY(list.isEmpty());
        QCOMPARE(soundfilexml().readSoundFileList(path(QStringLiteral("none.xml")), list).status, Status::Missing);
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

    // A group name, sound name or file path the file keeps as it is reads
    // back exactly; the others are known before they are written.
    void keptAsIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        // keepsAsIs rejects the C0 controls except tab, line feed and carriage return, as well as
        // U+FFFE, U+FFFF and an unpaired surrogate, which are characters XML 1.0 does not allow.
        // U+007F is kept, and a character beyond the first plane is a valid surrogate pair.
        QTest::newRow("plain") << QStringLiteral("/s/Kick 01.wav") << true;
        QTest::newRow("U+0001") << QStringLiteral("/s/a\x01b.wav") << false;
        QTest::newRow("U+001F") << QStringLiteral("/s/a\x1f.wav") << false;
        QTest::newRow("U+007F") << QStringLiteral("/s/a\x7f.wav") << true;
        QTest::newRow("U+FFFE") << QStringLiteral("/s/a") + QChar(0xFFFE) << false;
        QTest::newRow("U+FFFF") << QStringLiteral("/s/a") + QChar(0xFFFF) << false;
        QTest::newRow("lone surrogate") << QStringLiteral("/s/a") + QChar(0xD800) + QStringLiteral("b") << false;
        QTest::newRow("outside the first plane") << QStringLiteral("/s/\U0001F941.wav") << true;
        // XML turns a literal tab, line feed or carriage return in an attribute into a space, and
        // a carriage return in text into a line feed. These rows can only round-trip exactly if
        // the writer keeps them from that.
        QTest::newRow("tab") << QStringLiteral("/s/a\tb.wav") << true;
        QTest::newRow("line feed") << QStringLiteral("/s/a\nb.wav") << true;
        QTest::newRow("carriage return") << QStringLiteral("/s/a\rb.wav") << true;
    }
    void keptAsIs()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QCOMPARE(soundfilexml::keepsAsIs(text), kept);
        if (!kept)
            return;
        // The same text is used as the group name (an attribute) and as the sound name and path
        // (element text), so both kinds of escaping are checked.
        const QVector<Group> groups{group(text, {sound(text, text)})};
        const QString file = path(QStringLiteral("kept.xml"));
        QVERIFY(soundfilexml().writeSoundFileListXml(file, groups));
        QVector<Group> read;
        QVERIFY(soundfilexml().readSoundFileListXml(file, read));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].name, text);
        QCOMPARE(read[0].soundList.size(), 1);
        QCOMPARE(read[0].soundList[0].name, text);
        QCOMPARE(read[0].soundList[0].file, text);
    }

    void writeFailureIsReported()
    {
        // The parent folder does not exist, so the write fails and must leave no file behind.
        const QString file = path(QStringLiteral("no such folder/soundlist.xml"));
        QVERIFY(!soundfilexml().writeSoundFileListXml(file, {group(QStringLiteral("A"))}));
        QVERIFY(!QFile::exists(file));
    }

    // The group file on a full disk: the document (a small one is all in the
    // write buffer until the flush, a large one fails at a write) is not
    // written, the file keeps its groups, the system's reason comes back,
    // nothing else is left; the next start reads the groups as they were
    // and sets nothing aside. With room again the next write goes through.
    void fullDiskKeepsTheGroups_data()
    {
        // Each row gives how the write is blocked, how many groups the new list holds, and the
        // errno whose message the writer must return. With 40 groups of ten sounds, the document
        // outgrows the write buffer and fails during a write instead of at the flush.
        QTest::addColumn<QString>("how");  // full, link, read-only
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("error");
        QTest::newRow("small file, full disk") << "full" << 1 << ENOSPC;
        QTest::newRow("larger than the buffer, full disk") << "full" << 40 << ENOSPC;
        QTest::newRow("a link to the file, full disk") << "link" << 1 << ENOSPC;
        QTest::newRow("mounted read-only") << "read-only" << 1 << EROFS;
    }
    void fullDiskKeepsTheGroups()
    {
        QFETCH(QString, how);
        QFETCH(int, groups);
        QFETCH(int, error);
        FullVolume volume;
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        const QString real = volume.filePath(QStringLiteral("soundlist.xml"));
        const QByteArray old = library(2, 3);
        // The old file is kept small, and it is written and flushed before the volume fills, so it
        // is known to be whole.
        QVERIFY(old.size() < 16 * 1024);
        {
            QFile f(real);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size() && f.flush());
        }
        // In the "link" row the write goes through groups.xml, a link to the real file. The last
        // check shows the link is still a link afterwards, so only its target was replaced.
        QString file = real;
        if (how == QLatin1String("link")) {
            file = volume.filePath(QStringLiteral("groups.xml"));
            QVERIFY(QFile::link(real, file));
        }
        // The folder listing is taken before the failed write and the successful write, so any
        // leftover file would show up as a difference.
        const QStringList before = QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY(how == QLatin1String("read-only") ? volume.remount(true) : volume.fill());

        QVector<Group> changed;
        QVector<Group> read;
        // The new list is parsed from a generated library and then given one more group, so it
        // differs from the old file.
        QVERIFY(readBytes(library(groups, 10), changed).ok());
        changed.append(group(QStringLiteral("Added")));
        QString reason;
        QVERIFY(!soundfilexml().writeSoundFileListXml(file, changed, &reason));
        // The reason text must be the system's message for the expected errno.
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(error)));
        QFile kept(real);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The real file still holds the old bytes exactly.
        QCOMPARE(kept.readAll(), old);
        kept.close();
        QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        // What the next start reads: the groups as they were.
        QVERIFY(soundfilexml().readSoundFileList(file, read).ok());
        QCOMPARE(read.size(), 2);

        // Once room is made or the volume is writable again, the same list must be written and
        // must read back in full.
        QVERIFY(how == QLatin1String("read-only") ? volume.remount(false) : volume.release());
        reason.clear();
        QVERIFY2(soundfilexml().writeSoundFileListXml(file, changed, &reason), qPrintable(reason));
        read.clear();
        QVERIFY(soundfilexml().readSoundFileList(file, read).ok());
        QCOMPARE(describe(read), describe(changed));
        QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        if (how == QLatin1String("link"))
            QVERIFY(QFileInfo(file).isSymLink());
    }

    void location()
    {
        const QString saved = QDir::currentPath();
        // WorkingFolder resolves against the current directory. That directory is process-wide, so
        // it is restored right after the check.
        QVERIFY(QDir::setCurrent(dir.path()));
        QCOMPARE(soundfilexml::listFilePath(soundfilexml::Location::WorkingFolder),
                 QDir(dir.path()).absoluteFilePath(QStringLiteral("soundlist.xml")));
        QVERIFY(QDir::setCurrent(saved));

        const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
        // Pointing XDG_DATA_HOME into the temporary folder moves AppDataLocation there, so the
        // folder can be checked without touching the user's data.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(appData.startsWith(path(QStringLiteral("data"))));
        // The app-data folder does not exist before the call, and it does exist after
        // listFilePath(AppData), so resolving that location creates it.
        QVERIFY(!QFileInfo::exists(appData));
        QCOMPARE(soundfilexml::listFilePath(soundfilexml::Location::AppData),
                 appData + QStringLiteral("/soundlist.xml"));
        QVERIFY(QFileInfo(appData).isDir());
        // A null value means the variable was unset before, which is different from set but empty,
        // so it is unset again rather than set to "".
        if (savedHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedHome);
    }

    void diagnosticText()
    {
        // Each group gives a "GroupName:" line, and each of its sounds gives a "SoundName:" line
        // and a "SoundFile:" line, every line ending in a line feed.
        QCOMPARE(soundfilexml().groupListToString({group(QStringLiteral("G"), {sound(QStringLiteral("n"), QStringLiteral("f"))})}),
                 QStringLiteral("GroupName:G\nSoundName:n\nSoundFile:f\n"));
    }
};

// The test runs under a QCoreApplication with no GUI, and QTest feeds each test slot the rows of
// its matching _data slot.
QTEST_GUILESS_MAIN(TestSoundFileXml)
#include "tst_soundfilexml.moc"
