// Exported sounds: file names that stay in the chosen folder, the "~1" to
// "~99" names, the names of one export (never a source of it, never one
// given twice), and the bounded copy of a sound out of a kit file.

#include "fixtures.h"
#include "kitfileregistry.h"
#include "kitsoundcopy.h"
#include "safefilereplace.h"
#include "soundexportnames.h"
#include "tests/support/fullvolume.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace KitModel;

Q_DECLARE_METATYPE(KitModel::KitSoundCopyStatus)
Q_DECLARE_METATYPE(KitModel::KitSoundWindow::Status)

namespace {

// Accepts `room` bytes, then fails every write.
class FullDevice final : public QIODevice {
public:
    // The device opens itself on construction because QIODevice refuses writes on a closed device
    // before writeData is reached, and the refusal would then come from the wrong place.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    // Running total of bytes accepted so far; it only grows while the total stays within m_room.
    qint64 written = 0;

protected:
    // The device is write-only, so any read reports failure.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        // A write is refused whole once it would cross the budget, and none of it is taken: with
        // room 70000 and 60000 already written, a 20000-byte write makes 80000 > 70000 and returns
        // -1 instead of accepting 10000.
        if (written + len > m_room)
            return -1;
        written += len;
        return len;
    }

private:
    // Byte budget fixed at construction; writes that fit within it succeed in full.
    qint64 m_room;
};

// Deterministic filler where byte i is (i*31 + seed) & 0xFF. For seed 3 the bytes are 3, 34, 65,
// ... Neighbouring bytes always differ and each seed gives other contents, so a window copied from
// the wrong offset or file cannot match.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only if the file opened and every byte was accepted. WriteOnly truncates an existing
    // file, so a test can overwrite a file with fresh contents.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file. Comparisons
    // below therefore also pass for a missing target when QByteArray() is expected.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSoundExport : public QObject
{
    Q_OBJECT

private slots:
    void baseNames_data()
    {
        // Each row pairs a raw sound name with the base name the export must derive from it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "Kick" << "Kick";
        QTest::newRow("blanks and symbols the name rule allows") << "Tom 'Low'2" << "Tom 'Low'2";
        QTest::newRow("latin-1") << "Caf\u00e9" << "Caf\u00e9";
        // Each separator becomes "_" and the leading dot is then trimmed. "../../etc/passwd" first
        // turns into ".._.._etc_passwd", and dropping the leading dots leaves "_.._etc_passwd", a
        // single name with no path in it.
        QTest::newRow("parent folders") << "../../etc/passwd" << "_.._etc_passwd";
        // Names that are empty after trimming blanks and dots fall back to "SOUND", so "..", "."
        // and blanks cannot reach the folder's parent or give a nameless file.
        QTest::newRow("dot dot") << ".." << "SOUND";
        QTest::newRow("dot") << "." << "SOUND";
        QTest::newRow("empty") << "" << "SOUND";
        QTest::newRow("blanks only") << "   " << "SOUND";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("absolute path") << "/tmp/x" << "_tmp_x";
        // The drive colon is replaced too: "C:\Windows\x" gives C, then "_" for ":" and "_" for
        // "\", which makes "C__Windows_x".
        QTest::newRow("drive letter") << "C:\\Windows\\x" << "C__Windows_x";
        // Each reserved character is replaced by its own "_", so the four characters `"<>|` become
        // four underscores and the length is kept.
        QTest::newRow("reserved characters") << "x*y?z\"<>|" << "x_y_z____";
        QTest::newRow("control character") << QStringLiteral("a\tb\nc") << "a_b_c";
        // Blanks and dots are trimmed from both ends, so "  .hidden. " becomes "hidden" and leaves
        // no hidden or dot-ended file.
        QTest::newRow("surrounding blanks and dots") << "  .hidden. " << "hidden";
    }
    void baseNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QCOMPARE(exportBaseName(name), base);
        // Besides the exact base, both the plain file name and the longest numbered one ("~99")
        // must stay a single entry of the folder.
        QVERIFY(staysInFolder(QStringLiteral("/out"), exportBaseName(name) + QLatin1String(".wav")));
        QVERIFY(staysInFolder(QStringLiteral("/out"), exportBaseName(name) + QLatin1String("~99.wav")));
    }

    void staysInFolder_()
    {
        // Only a bare one-part name passes. A parent reference, a subfolder, ".." itself and an
        // empty name are all refused.
        QVERIFY(staysInFolder(QStringLiteral("/out"), QStringLiteral("Kick.wav")));
        QVERIFY(!staysInFolder(QStringLiteral("/out"), QStringLiteral("../Kick.wav")));
        QVERIFY(!staysInFolder(QStringLiteral("/out"), QStringLiteral("a/Kick.wav")));
        QVERIFY(!staysInFolder(QStringLiteral("/out"), QStringLiteral("..")));
        QVERIFY(!staysInFolder(QStringLiteral("/out"), QString()));
    }

    void numberedNames_data()
    {
        // An empty chosen name in a row means no name is left for the sound.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("free") << QStringList() << "Kick.wav";
        QTest::newRow("Kick and Kick~1 there") << QStringList{"Kick.wav", "Kick~1.wav"} << "Kick~2.wav";
        QTest::newRow("a gap is taken") << QStringList{"Kick.wav", "Kick~2.wav"} << "Kick~1.wav";
        // Kick.wav plus Kick~1 to Kick~98 are taken, so Kick~99.wav is the only free name. Once
        // Kick~99.wav is added, all 100 candidates are taken and the result is a null string.
        QStringList all{"Kick.wav"};
        for (int n = 1; n <= 98; ++n)
            all << QStringLiteral("Kick~%1.wav").arg(n);
        QTest::newRow("99 there") << all << "Kick~99.wav";
        all << QStringLiteral("Kick~99.wav");
        QTest::newRow("all 100 there") << all << QString();
    }
    void numberedNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, chosen);
        // The set answers the existence question through the predicate overload of
        // freeExportFileName, so numbering is tested without touching the disk.
        const QSet<QString> set(present.cbegin(), present.cend());
        QCOMPARE(freeExportFileName(QStringLiteral("Kick"), [&](const QString& n) { return set.contains(n); }),
                 chosen);
    }

    void numberedNamesOnDisk()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Kick.wav")), "x"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Kick~1.wav")), "x"));
        // The folder overload asks the real folder: with Kick.wav and Kick~1.wav on disk it picks
        // Kick~2.wav.
        QCOMPARE(freeExportFileName(dir.path(), QStringLiteral("Kick")), QStringLiteral("Kick~2.wav"));
        // A converted sound's name is its base plus ".wav" with no look at any folder.
        QCOMPARE(convertedExportFileName(QStringLiteral("Kick")), QStringLiteral("Kick.wav"));
    }

    // --- the names of one export ------------------------------------------------

    // Sounds are "k:Base" (copied out of a kit file) or "c:Base" (converted),
    // named in this order; `present` are the files in the folder, `sources`
    // those of them that are the source of a sound of the export.
    void exportNames_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QStringList>("names");
        // The 100 candidate names, Kick.wav and Kick~1.wav to Kick~99.wav, for the rows that leave
        // no name free.
        QStringList all{"Kick.wav"};
        for (int n = 1; n <= 99; ++n)
            all << QStringLiteral("Kick~%1.wav").arg(n);

        QTest::newRow("converted, free") << QStringList() << QStringList() << QStringList{"c:Kick"}
                                         << QStringList{"Kick.wav"};
        // A converted sound may replace a file that is there but is no source, so it keeps the
        // plain name. Row 172 shows that the same file, once a source, forces "~1".
        QTest::newRow("converted replaces another file") << QStringList{"Kick.wav"} << QStringList()
                                                         << QStringList{"c:Kick"} << QStringList{"Kick.wav"};
        QTest::newRow("converted over its own source") << QStringList{"Kick.wav"} << QStringList{"Kick.wav"}
                                                       << QStringList{"c:Kick"} << QStringList{"Kick~1.wav"};
        // The namer remembers the names it has already given in this export, so the second "Kick"
        // gets "~1" even though the folder is empty.
        QTest::newRow("two converted of one name") << QStringList() << QStringList() << QStringList{"c:Kick", "c:Kick"}
                                                   << QStringList{"Kick.wav", "Kick~1.wav"};
        QTest::newRow("two of one name beside a source")
            << QStringList{"Kick.wav"} << QStringList{"Kick.wav"} << QStringList{"c:Kick", "c:Kick"}
            << QStringList{"Kick~1.wav", "Kick~2.wav"};
        QTest::newRow("a numbered name that is there is skipped")
            << QStringList{"Kick.wav", "Kick~1.wav"} << QStringList{"Kick.wav"} << QStringList{"c:Kick"}
            << QStringList{"Kick~2.wav"};
        // Taken names are compared without regard to case, yet each sound keeps its own spelling:
        // "KICK" is taken by Kick.wav and becomes "KICK~1.wav", not "Kick~1.wav".
        QTest::newRow("letter case does not count") << QStringList() << QStringList()
                                                    << QStringList{"c:Kick", "c:KICK", "k:kick"}
                                                    << QStringList{"Kick.wav", "KICK~1.wav", "kick~2.wav"};
        // The precomposed é and e followed by a combining accent count as one name, so the NFD
        // spelling collides with the NFC one and is numbered.
        QTest::newRow("an NFC and an NFD name are one name")
            << QStringList() << QStringList() << QStringList{"c:Caf\u00e9", "k:Cafe\u0301", "c:CAFE\u0301"}
            << QStringList{"Caf\u00e9.wav", "Cafe\u0301~1.wav", "CAFE\u0301~2.wav"};
        QTest::newRow("kit copy, then converted") << QStringList() << QStringList() << QStringList{"k:Kick", "c:Kick"}
                                                  << QStringList{"Kick.wav", "Kick~1.wav"};
        QTest::newRow("converted, then kit copy") << QStringList() << QStringList() << QStringList{"c:Kick", "k:Kick"}
                                                  << QStringList{"Kick.wav", "Kick~1.wav"};
        // A kit copy treats every file that is there as taken, source or not. With Kick.wav and
        // Kick~1.wav present it gets "~2", whereas a converted sound would replace Kick.wav.
        QTest::newRow("kit copy beside two files") << QStringList{"Kick.wav", "Kick~1.wav"} << QStringList()
                                                   << QStringList{"k:Kick"} << QStringList{"Kick~2.wav"};
        QTest::newRow("other names as they were") << QStringList{"Snare.wav"} << QStringList{"Kick.wav"}
                                                  << QStringList{"c:Snare", "c:Kick"}
                                                  << QStringList{"Snare.wav", "Kick~1.wav"};
        // The converted sound still takes Kick.wav by replacing it. The kit copy finds all 100
        // names taken and gets a null string.
        QTest::newRow("all 100 there, none a source") << all << QStringList() << QStringList{"c:Kick", "k:Kick"}
                                                      << QStringList{"Kick.wav", QString()};
        // With Kick.wav a source and every numbered name taken, even a converted sound has nowhere
        // to go.
        QTest::newRow("all 100 there, one a source") << all << QStringList{"Kick.wav"} << QStringList{"c:Kick"}
                                                     << QStringList{QString()};
    }
    void exportNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, sources);
        // The sounds are named one after another through the same namer, because each answer
        // depends on the names given before it.
        QFETCH(QStringList, sounds);
        QFETCH(QStringList, names);
        const QSet<QString> there(present.cbegin(), present.cend());
        const QSet<QString> source(sources.cbegin(), sources.cend());
        // The first predicate says whether a name is in the folder, the second whether that file
        // is a source of this export.
        ExportNames namer([&](const QString& n) { return there.contains(n); },
                          [&](const QString& n) { return source.contains(n); });
        QStringList given;
        for (const QString& sound : sounds) {
            // The two-character "k:" or "c:" tag is cut off; only the tag chooses between a
            // kit-copy name and a converted name.
            const QString base = sound.mid(2);
            given << (sound.startsWith(QLatin1String("k:")) ? namer.kitSoundName(base) : namer.convertedName(base));
        }
        QCOMPARE(given, names);
    }

    // Under a name in the folder the export spares a file that is a source,
    // judged by identity (a hard link, a link to the folder, another letter
    // case or Unicode form of the name), and any link or entry that is no
    // regular file; another regular file may be replaced.
    void sparedEntries()
    {
        QTemporaryDir root;
        const QDir r(root.path());
        // music/Folder.wav is made as a directory, to stand for an entry under an exported name
        // that is no regular file.
        QVERIFY(r.mkpath(QStringLiteral("music")) && r.mkpath(QStringLiteral("other"))
                && r.mkpath(QStringLiteral("music/Folder.wav")));
        const QString music = r.filePath(QStringLiteral("music"));
        // The file is written under its NFD spelling, while the checks below ask for the NFC
        // spelling.
        const QString nfd = QStringLiteral("Cafe\u0301.wav");
        QVERIFY(writeFile(music + QStringLiteral("/Kick.wav"), "a"));
        QVERIFY(writeFile(music + QStringLiteral("/Snare.wav"), "b"));
        QVERIFY(writeFile(music + QLatin1Char('/') + nfd, "f"));
        QVERIFY(writeFile(r.filePath(QStringLiteral("other/Kick.wav")), "c"));
        QVERIFY(writeFile(r.filePath(QStringLiteral("other/Hat.wav")), "d"));
        QVERIFY(writeFile(r.filePath(QStringLiteral("outside.wav")), "o"));
        // music-link is a symbolic link to the music folder; the loop below repeats every check
        // through it.
        QVERIFY(QFile::link(music, r.filePath(QStringLiteral("music-link"))));
        // Alias.wav links to other/Hat.wav, which is a source, while Hat.wav itself has no entry
        // in music.
        QVERIFY(QFile::link(r.filePath(QStringLiteral("other/Hat.wav")), music + QStringLiteral("/Alias.wav")));
        QVERIFY(QFile::link(r.filePath(QStringLiteral("outside.wav")), music + QStringLiteral("/LinkOut.wav")));
        // The link's target other/none.wav is never created, so Dangling.wav leads nowhere.
        QVERIFY(QFile::link(r.filePath(QStringLiteral("other/none.wav")), music + QStringLiteral("/Dangling.wav")));
        // A POSIX hard link: Hard.wav shares its file with other/Kick.wav, a source under another
        // name in another folder.
        QCOMPARE(::link(QFile::encodeName(r.filePath(QStringLiteral("other/Kick.wav"))).constData(),
                        QFile::encodeName(music + QStringLiteral("/Hard.wav")).constData()),
                 0);
        // gone.wav is listed as a source but does not exist, so a source that cannot be looked up
        // must not disturb the other checks.
        const QStringList sources{music + QStringLiteral("/Kick.wav"), r.filePath(QStringLiteral("other/Kick.wav")),
                                  r.filePath(QStringLiteral("other/Hat.wav")), r.filePath(QStringLiteral("gone.wav")),
                                  music + QLatin1Char('/') + nfd};

        // The folder is named once directly and once through its link; the answers must be the
        // same.
        for (const QString& folder : {music, r.filePath(QStringLiteral("music-link"))}) {
            const ExportFolder there(folder, sources);
            QVERIFY(there.spared(QStringLiteral("Kick.wav")));
            QVERIFY(there.spared(QStringLiteral("KICK.wav")));       // another letter case of a source
            QVERIFY(there.spared(QStringLiteral("Hard.wav")));       // a hard link to a source elsewhere
            QVERIFY(there.spared(QStringLiteral("Caf\u00e9.wav")));  // the NFC form of a source's NFD name
            QVERIFY(there.exists(QStringLiteral("Caf\u00e9.wav")));
            QVERIFY(there.spared(QStringLiteral("Alias.wav")));      // a link to a source
            QVERIFY(there.spared(QStringLiteral("LinkOut.wav")));    // a link to any other file
            QVERIFY(there.spared(QStringLiteral("Dangling.wav")));   // a link that leads nowhere
            QVERIFY(there.exists(QStringLiteral("Dangling.wav")));
            QVERIFY(there.spared(QStringLiteral("Folder.wav")));     // no regular file
            QVERIFY(!there.spared(QStringLiteral("Snare.wav")));     // there, but no source: replaced
            QVERIFY(there.exists(QStringLiteral("Snare.wav")));
            // Hat.wav is a source, but no entry of that name is in music; spared() only concerns
            // entries the folder really has.
            QVERIFY(!there.spared(QStringLiteral("Hat.wav")));       // not there
            QVERIFY(!there.exists(QStringLiteral("Hat.wav")));
            QVERIFY(!there.spared(QStringLiteral("gone.wav")));
        }
        // Sources named through a link to their folder.
        const ExportFolder throughLink(music, {r.filePath(QStringLiteral("music-link/Snare.wav"))});
        // The source is named through music-link yet is found by identity to be music/Snare.wav.
        QVERIFY(throughLink.spared(QStringLiteral("Snare.wav")));
        QVERIFY(!throughLink.spared(QStringLiteral("Kick.wav")));
        // With no sources, a plain regular file under the name is not spared and may be replaced.
        QVERIFY(!ExportFolder(music, {}).spared(QStringLiteral("Kick.wav")));

        // The files of the user's groups, by identity: the file under an
        // exported name, also named through a linked folder, through a ".."
        // after one (the system's "..", not the text's), under another
        // letter case, or under another name it is hard-linked as; a file
        // of the same name elsewhere is not it.
        QVERIFY(r.mkpath(QStringLiteral("deep/sub")));
        // deeplink points to deep/sub. The system resolves "deeplink/../.." as deep/sub, then
        // deep, then the root, and so reaches music/Snare.wav. Read as text, "deeplink/.." would
        // be the root and "../music" would lie outside it.
        QVERIFY(QFile::link(r.filePath(QStringLiteral("deep/sub")), r.filePath(QStringLiteral("deeplink"))));
        // Each row is checked on its own ExportFolder, with one group file and no sources.
        const struct {
            const char* groupFile;  // under the test's folder
            const char* name;       // exported name
            bool spared;
        } groupRows[] = {
            {"music/Snare.wav", "Snare.wav", true},
            {"music/Snare.wav", "SNARE.wav", true},
            {"music-link/Snare.wav", "Snare.wav", true},
            {"deeplink/../../music/Snare.wav", "Snare.wav", true},  // deep/../music: the text says ../music
            {"music/Snare.wav", "Kick.wav", false},
            {"other/Kick.wav", "Kick.wav", false},  // the same name, another file
            {"other/Kick.wav", "Hard.wav", true},   // a hard link to it
            {"other/Kick.wav", "Snare.wav", false},
            {"gone/Snare.wav", "Snare.wav", false},
            {"music/Dangling.wav", "Dangling.wav", true},  // a link: spared as before
        };
        for (const auto& row : groupRows) {
            // The third argument holds the group files, spared by identity just like the sources
            // in the second argument.
            const ExportFolder groups(music, {}, {r.filePath(QLatin1String(row.groupFile))});
            // On failure the message names the group file and the exported name of the row.
            QVERIFY2(groups.spared(QLatin1String(row.name)) == row.spared,
                     qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(row.groupFile), QLatin1String(row.name))));
        }
        // Among many others, and next to the sound list's sources.
        QStringList many;
        // 2000 group paths that do not exist are listed ahead of the one real file, so the real
        // file must still be found among many entries.
        for (int n = 0; n < 2000; ++n)
            many << r.filePath(QStringLiteral("library/%1/Snare.wav").arg(n));
        many << r.filePath(QStringLiteral("music-link/Snare.wav"));
        // Both lists count together: Snare.wav is spared through the groups and Kick.wav through
        // the sources. Hard.wav is spared by neither, since other/Kick.wav appears in neither
        // list.
        const ExportFolder both(music, {r.filePath(QStringLiteral("music/Kick.wav"))}, many);
        QVERIFY(both.spared(QStringLiteral("Snare.wav")));
        QVERIFY(both.spared(QStringLiteral("Kick.wav")));
        QVERIFY(!both.spared(QStringLiteral("Hard.wav")));
        // At the write: a regular file, a link (replaced itself, never
        // followed) or nothing is written over; a folder is not.
        for (const char* name : {"Snare.wav", "New.wav", "LinkOut.wav", "Alias.wav", "Dangling.wav"}) {
            // Only the opening is checked here; cancel() drops each attempt before the next name
            // is tried.
            SafeFileReplace out(music + QLatin1Char('/') + QLatin1String(name));
            out.setLinkAtNameReplaced(true);
            QVERIFY2(out.open(), name);
            out.cancel();
        }
        SafeFileReplace folderThere(music + QStringLiteral("/Folder.wav"));
        folderThere.setLinkAtNameReplaced(true);
        // A directory under the name is refused at open, with this exact reason text.
        QVERIFY(!folderThere.open());
        QCOMPARE(folderThere.errorString(), QStringLiteral("It is not a regular file."));
    }

    // --- the copy out of a kit file -------------------------------------------

    void copiesTheWindow()
    {
        QTemporaryDir dir;
        // The sound spans two full copy blocks plus 17 bytes, so the copy needs more than one
        // block and ends on a partial one.
        const QByteArray sound = pattern(2 * int(KIT_SOUND_COPY_BLOCK) + 17, 3);
        // The 100 bytes before the sound and the 10 after it come from other seeds, so copying
        // from the wrong offset or past the window would show in the result.
        const QByteArray kit = pattern(100, 9) + sound + pattern(10, 5);
        const QString kitPath = dir.filePath(QStringLiteral("kit.bin"));
        QVERIFY(writeFile(kitPath, kit));
        const QString target = dir.filePath(QStringLiteral("Kick.wav"));
        // The last argument is the kit size the caller expects. It matches the file here, so the
        // copy goes ahead.
        QCOMPARE(copyKitSoundToFile(kitPath, 100, quint64(sound.size()), target, quint64(kit.size())),
                 KitSoundCopyStatus::Ok);
        QCOMPARE(readFile(target), sound);
        // The last byte of the file is the end of the window.
        QCOMPARE(copyKitSoundToFile(kitPath, quint64(kit.size()) - 10, 10, target), KitSoundCopyStatus::Ok);
        QCOMPARE(readFile(target), kit.right(10));
        // An offset equal to the file size with length 0 is still in range and gives an empty
        // file.
        QCOMPARE(copyKitSoundToFile(kitPath, quint64(kit.size()), 0, target), KitSoundCopyStatus::Ok);
        QCOMPARE(readFile(target), QByteArray());
    }

    void refusals_data()
    {
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<quint64>("length");
        QTest::addColumn<quint64>("expectedSize");
        QTest::addColumn<KitSoundCopyStatus>("status");
        // Each row runs against a kit file of this size, 1000 bytes.
        const quint64 size = 1000;
        // 100 + 901 = 1001, one byte more than the 1000-byte file holds.
        QTest::newRow("one byte past the end") << quint64(100) << quint64(901) << quint64(0)
                                               << KitSoundCopyStatus::OutOfRange;
        // Offset 1001 is refused even with length 0, while offset 1000 with length 0 is accepted
        // in copiesTheWindow.
        QTest::newRow("offset past the end") << quint64(1001) << quint64(0) << quint64(0)
                                             << KitSoundCopyStatus::OutOfRange;
        // (2^64 - 11) + 20 wraps to 9 in 64 bits. A plain sum would look in range, so the check
        // must catch the wrap.
        QTest::newRow("offset plus length wraps") << ~quint64(0) - 10 << quint64(20) << quint64(0)
                                                  << KitSoundCopyStatus::OutOfRange;
        // 10 plus the largest quint64 also wraps, to 9, and must be refused the same way.
        QTest::newRow("length wraps") << quint64(10) << ~quint64(0) << quint64(0) << KitSoundCopyStatus::OutOfRange;
        // The file holds 1000 bytes but 1001 are expected, so the copy reports that the kit file
        // changed. The other rows pass 0 here, and copyNeverWritesThroughALink shows that 0 asks
        // for no size check.
        QTest::newRow("kit file changed size") << quint64(0) << quint64(10) << size + 1
                                               << KitSoundCopyStatus::SourceChanged;
    }
    void refusals()
    {
        QFETCH(quint64, offset);
        QFETCH(quint64, length);
        QFETCH(quint64, expectedSize);
        QFETCH(KitSoundCopyStatus, status);
        QTemporaryDir dir;
        const QString kitPath = dir.filePath(QStringLiteral("kit.ini"));
        QVERIFY(writeFile(kitPath, pattern(1000, 1)));
        const QString target = dir.filePath(QStringLiteral("Kick.wav"));
        QVERIFY(writeFile(target, "before"));
        QCOMPARE(copyKitSoundToFile(kitPath, offset, length, target, expectedSize), status);
        // Every refusal leaves the old target contents as they were.
        QCOMPARE(readFile(target), QByteArray("before"));
        // Exactly kit.ini and Kick.wav remain, so no temporary or partial file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void missingFiles()
    {
        QTemporaryDir dir;
        const QString kitPath = dir.filePath(QStringLiteral("kit.bin"));
        // A missing kit file is reported as a source failure before the target is even considered.
        QCOMPARE(copyKitSoundToFile(kitPath, 0, 1, dir.filePath(QStringLiteral("a.wav"))),
                 KitSoundCopyStatus::SourceOpenFailed);
        QVERIFY(writeFile(kitPath, pattern(100, 2)));
        // A target inside a folder that does not exist cannot be opened.
        QCOMPARE(copyKitSoundToFile(kitPath, 0, 10, dir.filePath(QStringLiteral("none/a.wav"))),
                 KitSoundCopyStatus::TargetOpenFailed);
    }

    // The copy is a new regular file under the target's own name: a link
    // there (to a file, or leading nowhere) and a folder are refused, and
    // nothing outside the folder is written or made.
    void copyNeverWritesThroughALink_data()
    {
        // Each row names what is placed at out/Kick.wav before the copy.
        QTest::addColumn<QString>("entry");
        QTest::newRow("a link to a file elsewhere") << "link";
        QTest::newRow("a link that leads nowhere") << "dangling";
        QTest::newRow("a folder") << "folder";
    }
    void copyNeverWritesThroughALink()
    {
        QFETCH(QString, entry);
        QTemporaryDir root;
        const QDir r(root.path());
        QVERIFY(r.mkpath(QStringLiteral("out")) && r.mkpath(QStringLiteral("elsewhere")));
        const QString kitPath = r.filePath(QStringLiteral("kit.bin"));
        QVERIFY(writeFile(kitPath, pattern(1000, 7)));
        const QString outside = r.filePath(QStringLiteral("elsewhere/file.wav"));
        const QString target = r.filePath(QStringLiteral("out/Kick.wav"));
        if (entry == QLatin1String("link")) {
            QVERIFY(writeFile(outside, "outside"));
            QVERIFY(QFile::link(outside, target));
        } else if (entry == QLatin1String("dangling")) {
            QVERIFY(QFile::link(outside, target));
        } else {
            QVERIFY(r.mkpath(QStringLiteral("out/Kick.wav")));
        }
        // A link at the name is replaced by the copy, never written through;
        // a folder there is refused.
        const bool folder = entry == QLatin1String("folder");
        // Filled with the reason text when the copy fails.
        QString reason;
        // An expected size of 0 makes the copy skip the kit size check.
        QCOMPARE(copyKitSoundToFile(kitPath, 10, 100, target, 0, &reason),
                 folder ? KitSoundCopyStatus::TargetOpenFailed : KitSoundCopyStatus::Ok);
        if (folder)
            QCOMPARE(reason, QStringLiteral("It is not a regular file."));
        else
            QCOMPARE(readFile(target), pattern(1000, 7).mid(10, 100));
        // After a successful copy the name holds a regular file in place of the link. In the
        // folder row the directory is still there.
        QCOMPARE(QFileInfo(target).isSymLink(), false);
        // The link case leaves only the untouched file.wav in elsewhere. The dangling case must
        // not create the file the link pointed at.
        QCOMPARE(QDir(r.filePath(QStringLiteral("elsewhere"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 entry == QLatin1String("link") ? QStringList{"file.wav"} : QStringList());
        if (entry == QLatin1String("link"))
            QCOMPARE(readFile(outside), QByteArray("outside"));
        // The out folder lists only Kick.wav. Hidden and System include dot files and broken
        // links, so no temporary or stray link may be left there.
        QCOMPARE(QDir(r.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"Kick.wav"});
    }

#ifndef Q_OS_WIN
    // A copy that cannot be written says the system's reason (here the file
    // size limit: "File too large"); no partial file is left.
    void copyWriteFailureSaysWhy()
    {
        QTemporaryDir dir;
        const QString kitPath = dir.filePath(QStringLiteral("kit.bin"));
        QVERIFY(writeFile(kitPath, pattern(200000, 8)));
        const QString target = dir.filePath(QStringLiteral("Kick.wav"));
        QVERIFY(writeFile(target, "before"));
        // The old limit is kept so it can be restored right after the copy.
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // With SIGXFSZ ignored, going over the size limit makes write fail with EFBIG instead of
        // ending the process.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // A 4096-byte soft limit is far below the 150000 bytes to be copied, so the write fails
        // partway through.
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString reason;
        const KitSoundCopyStatus status = copyKitSoundToFile(kitPath, 0, 150000, target, 0, &reason);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        // The limit and the signal are restored before any check, since a failing QCOMPARE returns
        // at once and would otherwise leave them set.
        QCOMPARE(status, KitSoundCopyStatus::WriteFailed);
        // The reason is the system's own message for EFBIG.
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readFile(target), QByteArray("before"));
        // Only the two original files remain: the failed copy left no temporary file next to them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Kick.wav", "kit.bin"}));
    }
#endif

    // A kit sound exported into a folder on a full disk: a small one is all
    // in the write buffer until the commit's flush, a large one fails at a
    // write. Either way the copy fails with the system's reason, nothing of
    // 0 bytes is left, a file that was there stays; with room again the copy
    // goes through.
    void copyIntoAFullFolder_data()
    {
        // 3000 bytes stay within the write buffer until the commit flushes them; 100000 bytes
        // overflow it and fail at a write.
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("existing");
        QTest::newRow("small sound, new file") << 3000 << false;
        QTest::newRow("small sound over an older file") << 3000 << true;
        QTest::newRow("sound larger than the buffer") << 100000 << false;
    }
    void copyIntoAFullFolder()
    {
        QFETCH(int, length);
        QFETCH(bool, existing);
        // A small volume of 512 KiB is filled to make the disk full. The test is skipped with the
        // volume's reason where it cannot be mounted.
        FullVolume volume(512 * 1024);
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        QTemporaryDir dir;
        const QString kitPath = dir.filePath(QStringLiteral("kit.bin"));
        QVERIFY(writeFile(kitPath, pattern(200000, 9)));
        // The target lies on the small volume, while the kit file stays in an ordinary temporary
        // folder with room to spare.
        const QString target = volume.filePath(QStringLiteral("Kick.wav"));
        if (existing)
            QVERIFY(writeFile(target, "before"));
        // The volume is filled after "before" is written, so the older file is already there when
        // space runs out.
        QVERIFY(volume.fill());
        QString reason;
        QCOMPARE(copyKitSoundToFile(kitPath, 100, quint64(length), target, 0, &reason),
                 KitSoundCopyStatus::WriteFailed);
        // The reason is the system's message for ENOSPC.
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        // Hidden and System also show temporary or empty files; none may be left beside the older
        // file.
        const QStringList left = QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QCOMPARE(left, existing ? QStringList{"Kick.wav"} : QStringList());
        if (existing)
            QCOMPARE(readFile(target), QByteArray("before"));

        // After release frees the space, the same copy succeeds and writes the whole window.
        QVERIFY(volume.release());
        QCOMPARE(copyKitSoundToFile(kitPath, 100, quint64(length), target, 0, &reason), KitSoundCopyStatus::Ok);
        QCOMPARE(readFile(target), pattern(200000, 9).mid(100, length));
    }

    // Addresses reach the table entry through the opened file's own address
    // map: in a BIN with its five metronome sounds first, ":U00003" is entry
    // 8 and ":U10001" entry 1.
    void findsSoundsThroughTheAddressMap()
    {
        QVector<READ_RVKD_FILE> files(2);
        READ_RVKD_FILE& bin = files[0];
        bin.file = QStringLiteral("/kits/All.bin");
        bin.flag = 0;
        bin.fileTotalLength = 123456;
        // soundIndex points at the record's own sound array, which holds soundCount entries.
        bin.info.soundChunk.soundIndex = bin.info.sound;
        bin.info.soundChunk.soundCount = 9;
        for (int i = 0; i < 9; ++i) {
            // Entries 0 to 4 get numbers 10000 to 10004 and entries 5 to 8 get 0 to 3. Entry 8
            // thus has number 3, start 9000 and length 18, which matches the address ":U00003"
            // below.
            bin.info.sound[i].wave_No = quint16(i < 5 ? 10000 + i : i - 5);
            bin.info.sound[i].wave_start = quint32(1000 * (i + 1));
            bin.info.sound[i].wave_length = quint32(10 + i);
        }
        // Each record goes through prepareRecord before any lookup; it must report success for
        // both.
        QVERIFY(KitFileRegistry::prepareRecord(bin));
        READ_RVKD_FILE& ini = files[1];
        ini.file = QStringLiteral("/kits/k1.ini");
        ini.flag = 2;
        ini.info.soundChunk.soundIndex = ini.info.sound;
        ini.info.soundChunk.soundCount = 3;
        for (int i = 0; i < 3; ++i) {
            // The ini entries are numbered 0 to 2 and start at 500 + i, so ":U00002" finds offset
            // 502.
            ini.info.sound[i].wave_No = quint16(i);
            ini.info.sound[i].wave_start = quint32(500 + i);
            ini.info.sound[i].wave_length = 7;
        }
        QVERIFY(KitFileRegistry::prepareRecord(ini));

        KitSoundWindow w = findKitSound(files, QStringLiteral("/kits/All.bin:U00003"));
        QCOMPARE(w.status, KitSoundWindow::Found);
        QCOMPARE(w.offset, quint64(9000));
        QCOMPARE(w.length, quint64(18));
        QCOMPARE(w.kitFile, QStringLiteral("/kits/All.bin"));
        // kitSize comes from the record's fileTotalLength.
        QCOMPARE(w.kitSize, quint64(123456));
        QCOMPARE(findKitSound(files, QStringLiteral("/kits/All.bin:U10001")).offset, quint64(2000));
        QCOMPARE(findKitSound(files, QStringLiteral("/kits/k1.ini:U00002")).offset, quint64(502));
        // The bin's small numbers run only from 0 to 3, so number 4 is not in its table.
        QCOMPARE(findKitSound(files, QStringLiteral("/kits/All.bin:U00004")).status, KitSoundWindow::NotInTable);
        QCOMPARE(findKitSound(files, QStringLiteral("/kits/k1.ini:U00003")).status, KitSoundWindow::NotInTable);
        // A path that matches no opened record is reported as a file not open, even though the
        // address part is well formed.
        QCOMPARE(findKitSound(files, QStringLiteral("/old/kits/All.bin:U00000")).status, KitSoundWindow::FileNotOpen);
        // A path without the ":U" part is no sound address at all.
        QCOMPARE(findKitSound(files, QStringLiteral("/kits/All.bin")).status, KitSoundWindow::NotAnAddress);
    }

    void shortWriteIsAnError()
    {
        QBuffer source;
        source.setData(pattern(200000, 4));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The device takes 70000 bytes and 150000 are to be copied, so a write is refused partway
        // and the copy fails.
        FullDevice full(70000);
        QCOMPARE(copyKitSound(&source, 10, 150000, &full), KitSoundCopyStatus::WriteFailed);
        // A buffer opened only for reading is refused as a target.
        QBuffer readOnly;
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        QCOMPARE(copyKitSound(&source, 0, 10, &readOnly), KitSoundCopyStatus::TargetOpenFailed);
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A window that ends exactly at the source's last byte is copied whole: bytes 199990 to
        // 199999.
        QCOMPARE(copyKitSound(&source, 199990, 10, &out), KitSoundCopyStatus::Ok);
        QCOMPARE(out.data(), source.data().right(10));
    }
};

// No QApplication is created, since these tests use no event loop.
QTEST_APPLESS_MAIN(TestSoundExport)
#include "tst_soundexport.moc"
