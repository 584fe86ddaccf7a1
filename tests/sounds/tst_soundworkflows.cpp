// The sound library's workflows with their dialogs: wave_sort.txt export
// and import, the metronome list, and Export Sound.
#include "model/soundlistorder.h"
#include "model/waveformat.h"
#include "platform/applicationquit.h"
#include "services/busyrun.h"
#include "sounds/metronomelist.h"
#include "sounds/soundexport.h"
#include "sounds/soundorderfile.h"
#include "tests/support/fullvolume.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace KitModel;

namespace {

// Builds one sound record for the tests. At most SOUND_NAME_LENGTH_MAX bytes of the name are
// copied into the fixed field, so a longer name loses its tail. The lock byte defaults to 1; the
// tests pass 0 for a sound they expect to be treated as locked, as orderImport and
// exportRefusesLockedSounds assert.
SOUND_INDEX sound(const QByteArray& name, quint16 number, const QString& file, quint8 lock = 1)
{
    SOUND_INDEX s;
    memcpy(s.wave_name, name.constData(), size_t(qMin(name.size(), SOUND_NAME_LENGTH_MAX)));
    s.wave_No = number;
    s.file = file;
    s.wave_lock = lock;
    return s;
}

// True only when the open succeeds and every byte is written, so a short write counts as a
// failure. Opening with WriteOnly truncates, so the file holds exactly these bytes afterwards.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as an empty array, so a missing file fails any comparison
// with non-empty contents instead of stopping the test.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks through every top-level widget for a visible progress dialog; the export tests use it to
// check that the exporter closed its dialog, on success and on every early end.
bool progressVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
            return true;
    }
    return false;
}

// One "first|second|third" string per child row, from the row's first three cells; a null group
// gives an empty list instead of a crash.
QStringList rowTexts(QStandardItem* group)
{
    QStringList out;
    for (int r = 0; group && r < group->rowCount(); ++r)
        out << group->child(r, 0)->text() + QLatin1Char('|') + group->child(r, 1)->text() + QLatin1Char('|')
                   + group->child(r, 2)->text();
    return out;
}

// A kit file with one stored sound per entry of `sounds`, after a header.
struct KitFile {
    // The kit file's path on disk; window() hands it on as the file the exporter reads from.
    QString path;
    // For each stored sound, the byte offset where it starts in the file and its length, in the
    // order the sounds were given.
    QVector<QPair<quint64, quint64>> windows; // offset, length
    QByteArray bytes;
    // Lays the file out as a 64-byte header, then the sounds back to back, then a 16-byte trailer.
    // Each offset is the size before its sound is appended: for {"RIFFkick-bytes",
    // "RIFFevil-bytes"} (14 bytes each) the windows are (64, 14) and (78, 14), and the file is 64
    // + 14 + 14 + 16 = 108 bytes.
    KitFile(const QString& p, const QList<QByteArray>& sounds) : path(p)
    {
        bytes = QByteArray(64, 'h');
        for (const QByteArray& s : sounds) {
            windows.append({quint64(bytes.size()), quint64(s.size())});
            bytes += s;
        }
        bytes += QByteArray(16, 't');
        // The write's result is not checked here; a failed write shows up later as wrong or
        // missing bytes in the exported file.
        writeFile(path, bytes);
    }
    // Where sound i is, as the opened kit files would say.
    KitSoundWindow window(int i) const
    {
        // A Found window into this file for sound i; kitSize is left as it is, unlike the locator
        // in exportWritesAndNames, which sets it.
        KitSoundWindow k;
        k.status = KitSoundWindow::Found;
        k.kitFile = path;
        k.offset = windows.at(i).first;
        k.length = windows.at(i).second;
        return k;
    }
};

} // namespace

// The slots run the three workflows against ScriptedDialogs, which records each message and file
// request and answers the file dialogs from queued answers; a request with nothing queued acts as
// a cancel.
class TestSoundWorkflows : public QObject {
    Q_OBJECT

private slots:
    // --- wave_sort.txt ------------------------------------------------------------

    void orderExport()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir desk;
        // Old contents longer than the new list: the byte comparison below only passes when the
        // export replaces the whole file and leaves no tail.
        QVERIFY(writeFile(desk.filePath(QStringLiteral("wave_sort.txt")), "old contents that are longer\n"));
        QVERIFY(SoundOrderFile::exportOrder(nullptr, {"Kick", "Caf\u00e9", "Tom 2"}, desk.path()));
        // One name per line, each ending in a bare newline; "Café" must come out as the single
        // byte E9, not as a two-byte UTF-8 sequence.
        QCOMPARE(readFile(desk.filePath(QStringLiteral("wave_sort.txt"))), QByteArray("Kick\nCaf\xe9\nTom 2\n"));
        const QString path = QDir::toNativeSeparators(desk.filePath(QStringLiteral("wave_sort.txt")));
        // The message carries the written file's path with native separators after a CRLF.
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("successfully exported.|File Location:\r\n") + path});
        QCOMPARE(dialogs.messages.at(0).icon, DialogService::Icon::Information);
    }

    void orderExportRefusals()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir desk;
        // An empty list is refused before any file is touched.
        QVERIFY(!SoundOrderFile::exportOrder(nullptr, {}, desk.path()));
        // A folder that does not exist: the open fails, and the system's text for ENOENT is
        // appended to the warning below.
        QVERIFY(!SoundOrderFile::exportOrder(nullptr, {"Kick"}, desk.filePath(QStringLiteral("missing"))));
        // The system's reason follows the message.
        QCOMPARE(dialogs.shown(),
                 (QStringList{"Warning|Sound list can not be blank while performing an export operation.",
                              "Warning|Open file error.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))}));
        // Neither refusal leaves an order file behind.
        QVERIFY(!QFile::exists(desk.filePath(QStringLiteral("wave_sort.txt"))));
    }

    // The order list on a full disk: the few bytes of the list fail only at
    // the flush; the list that was there stays, the message says why, and
    // nothing else is left. With room again the export goes through.
    void orderExportOnAFullDisk()
    {
        FullVolume volume;
        // The test needs a small volume it can fill; without one it is skipped with the reason
        // FullVolume gives.
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        ScriptedDialogs dialogs;
        const QString file = volume.filePath(QStringLiteral("wave_sort.txt"));
        // A previous list that must survive the failed export.
        QVERIFY(writeFile(file, "Old\n"));
        QVERIFY(volume.fill());
        // The few bytes of the new list fit in a buffer, so the failure comes only at the flush;
        // it must still be reported as a failure.
        QVERIFY(!SoundOrderFile::exportOrder(nullptr, {"Kick", "Snare"}, volume.path()));
        QCOMPARE(dialogs.shown(),
                 QStringList{"Warning|Open file error.\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC))});
        // The old list is still there byte for byte, and the listing below shows no temporary or
        // partial file next to it.
        QCOMPARE(readFile(file), QByteArray("Old\n"));
        QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"wave_sort.txt"});

        // With room again, the same call succeeds and replaces the old list.
        QVERIFY(volume.release());
        QVERIFY(SoundOrderFile::exportOrder(nullptr, {"Kick", "Snare"}, volume.path()));
        QCOMPARE(readFile(file), QByteArray("Kick\nSnare\n"));
    }

    void orderImport()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("order.txt"));
        // CRLF line ends, an empty line and no final newline; the last name is "Café" written as
        // the single byte E9.
        QVERIFY(writeFile(file, "Snare\r\n\r\nKick\r\nCaf\xe9"));
        // The queued answer is the file picked in the import's file dialog.
        dialogs.fileAnswers << QStringList{file};
        const QVector<SOUND_INDEX> s{sound("Kick", 1, "/s/k.wav"), sound("Caf\xe9", 2, "/s/c.wav"),
                                     sound("Snare", 3, "/s/s.wav", 0)};
        QVector<SoundRow> rows;
        // Three shown rows match three sounds and three non-empty lines, so the import goes
        // through; the empty line is not counted as a name.
        QVERIFY(SoundOrderFile::importOrder(nullptr, 3, s, &rows));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests.at(0).caption, QStringLiteral("Select the wave sort txt file."));
        // The file dialog is asked to open on a folder given as a single space.
        QCOMPARE(dialogs.fileRequests.at(0).dir, QStringLiteral(" "));
        QCOMPARE(dialogs.fileRequests.at(0).filter, QStringLiteral("txt(*.txt)"));
        QCOMPARE(rows.size(), 3);
        // Rows follow the file's order, not the records' order: Snare first, then Kick, then Café.
        QCOMPARE(rows.at(0).file, QStringLiteral("/s/s.wav"));
        QVERIFY(rows.at(0).locked);
        // The name matched the record after reading the byte E9 as é, so the file's 8-bit text is
        // decoded the same way the export writes it.
        QCOMPARE(rows.at(2).name, QStringLiteral("Caf\u00e9"));
    }

    void orderImportRefusals_data()
    {
        QTest::addColumn<int>("shownRows");
        // Empty contents means no file answer is queued, so the file dialog acts as cancelled.
        QTest::addColumn<QByteArray>("contents"); // empty: the dialog is cancelled
        QTest::addColumn<QString>("message");
        // No shown rows: refused before the file dialog is asked.
        QTest::newRow("empty list") << 0 << QByteArray("Kick\n")
                                    << "Warning|My sound list can not be blank while performing an import operation.";
        QTest::newRow("cancelled") << 2 << QByteArray() << "Warning|Open file error.";
        // One name against two sounds: the counts differ and the import fails.
        QTest::newRow("count") << 2 << QByteArray("Kick\n")
                               << "Error|The number of waves in the imported file is not equal to sound list. "
                                  "Import failed!";
        // "Kick " with its trailing space does not match "Kick"; names are compared without
        // trimming.
        QTest::newRow("trailing blank") << 2 << QByteArray("Kick \nSnare\n")
                                        << "Error|Unable to find sound information in the sound list. Import failed!";
        // The second "Kick" finds no sound left to match, so a name given twice fails like an
        // unknown name.
        QTest::newRow("named twice") << 2 << QByteArray("Kick\nKick\n")
                                     << "Error|Unable to find sound information in the sound list. Import failed!";
    }
    void orderImportRefusals()
    {
        QFETCH(int, shownRows);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        if (!contents.isEmpty()) {
            const QString file = dir.filePath(QStringLiteral("order.txt"));
            QVERIFY(writeFile(file, contents));
            dialogs.fileAnswers << QStringList{file};
        }
        // One preset row, so the last check can tell that a refused import leaves the output
        // untouched.
        QVector<SoundRow> rows{SoundRow()};
        QVERIFY(!SoundOrderFile::importOrder(nullptr, shownRows, {sound("Kick", 1, "/k"), sound("Snare", 2, "/s")},
                                             &rows));
        QCOMPARE(dialogs.shown(), QStringList{message});
        QCOMPARE(rows.size(), 1); // untouched
    }

    // Only a regular file is read: a FIFO without a writer or a folder
    // chosen as the order file is refused at once.
    void orderImportNotRegular_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("folder") << false;
    }
    void orderImportNotRegular()
    {
        QFETCH(bool, fifo);
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wave_sort.txt"));
        // A FIFO with no writer would block a plain open for reading; the import must refuse it
        // instead of waiting.
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(file));
        dialogs.fileAnswers << QStringList{file};
        QVector<SoundRow> rows{SoundRow()};
        QVERIFY(!SoundOrderFile::importOrder(nullptr, 2, {sound("Kick", 1, "/k"), sound("Snare", 2, "/s")}, &rows));
        QCOMPARE(dialogs.shown(), QStringList{"Warning|Open file error."});
        QCOMPARE(rows.size(), 1);
    }

    // --- the metronome list -------------------------------------------------------------

    void metronomeFromFiles()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        QStringList chosen;
        // 4096 bytes is refused and 4097 accepted, so a file must be larger than 4096 bytes to be
        // imported.
        const QList<int> sizes{5000, 4096, 4097, 6000, 7000};
        for (int i = 0; i < sizes.size(); ++i) {
            const QString f = dir.filePath(QStringLiteral("c%1.wav").arg(i + 1));
            QVERIFY(writeFile(f, QByteArray(sizes.at(i), 'x')));
            chosen << f;
        }
        // All five files are returned by one multi-file dialog answer.
        dialogs.fileAnswers << chosen;
        QVector<SOUND_LIST_INFO> list;
        QVector<SOUND_INDEX> records;
        const MetronomeImport r =
            MetronomeList::importSounds(nullptr, MetronomeList::Source::FileDialog, QString(), list, records);
        QCOMPARE(dialogs.fileRequests.at(0).kind, DialogService::FileKind::OpenFiles);
        QCOMPARE(dialogs.fileRequests.at(0).caption, QStringLiteral("Obtain click sound files"));
        QCOMPARE(dialogs.fileRequests.at(0).filter,
                 QStringLiteral("Sound Files(*.wav *.ape *.flac);;Sound Files(*.mp3 *.wma *.aac *.aa3 *.ogg);"));
        // The refused file's name is followed directly by the message text, with no separator.
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral(
                                      "Warning|c2.wavThe sound length is less than 4KB and does not support import.")});
        // Four of five accepted; with one place left in the five-place list the import does not
        // count as complete.
        QCOMPARE(r.accepted, 4);
        QVERIFY(!r.complete);
        // c2 was skipped, so the second entry is c3, stored with native separators.
        QCOMPARE(list.at(1).file, QDir::toNativeSeparators(chosen.at(2)));

        QStandardItemModel model;
        // The list is shown under one group row, each child holding its number, name and file.
        MetronomeList::showRows(&model, list);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.item(0)->text(), QStringLiteral("Metronome Sound Group"));
        // The second child shows number 2 for c3: numbers follow the list positions, not the file
        // names.
        QCOMPARE(rowTexts(model.item(0)).at(1), QStringLiteral("2|c3.wav|") + list.at(1).file);
        // Sound rows cannot be edited in place.
        QVERIFY(!model.item(0)->child(0, 0)->isEditable());
    }

    void metronomeCountMessages_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dialogAsked");
        // Five already listed: the list is full and the warning comes before any file dialog.
        QTest::newRow("full") << 5 << 1
                              << "Warning|The list is full. Please delete some metronome sounds before importing more."
                              << false;
        // 3 listed + 3 chosen = 6, more than the 5 places, so nothing is added; the expected text
        // is copied as it stands.
        QTest::newRow("too many") << 3 << 3 << "Waring|Only supports importing up to 5 metronome sounds." << true;
        const QString few = QStringLiteral("Warning|The list capacity is 5. Please import metronome sounds  up to "
                                           "the maximum capacity based on the list's limit.");
        // 3 + 1 = 4 leaves a place open, which the import refuses with the capacity warning.
        QTest::newRow("too few") << 3 << 1 << few << true;
        // A cancelled dialog chooses nothing and gets the same capacity warning.
        QTest::newRow("cancelled") << 0 << 0 << few << true;
    }
    void metronomeCountMessages()
    {
        QFETCH(int, listed);
        QFETCH(int, chosen);
        QFETCH(QString, message);
        QFETCH(bool, dialogAsked);
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < chosen; ++i) {
            files << dir.filePath(QStringLiteral("c%1.wav").arg(i));
            QVERIFY(writeFile(files.last(), QByteArray(5000, 'x')));
        }
        if (!files.isEmpty())
            dialogs.fileAnswers << files;
        // listed default entries standing in for sounds already in the list.
        QVector<SOUND_LIST_INFO> list(listed);
        QVector<SOUND_INDEX> records;
        MetronomeList::importSounds(nullptr, MetronomeList::Source::FileDialog, QString(), list, records);
        QCOMPARE(dialogs.shown(), QStringList{message});
        QCOMPARE(dialogs.fileRequests.size(), dialogAsked ? 1 : 0);
        // In every case the list keeps its size: none of these imports adds a sound.
        QCOMPARE(list.size(), listed);
    }

    // The five sounds shipped beside the program are in the stored format
    // and fill the list.
    void shippedMetronomeSounds()
    {
        // ZQE_METRONOME_DIR names the folder of the shipped sounds at build time.
        const QDir folder(QStringLiteral(ZQE_METRONOME_DIR));
        const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 5);
        for (const QFileInfo& fi : files) {
            // Each shipped file must be above the 4096-byte minimum the import enforces.
            QVERIFY2(fi.size() > 4096, qPrintable(fi.fileName()));
            QCOMPARE(waveFormatText(readWaveFormat(fi.absoluteFilePath())), QStringLiteral("16bit/48000Hz/Stereo"));
        }

        ScriptedDialogs dialogs;
        QVector<SOUND_LIST_INFO> list;
        QVector<SOUND_INDEX> records;
        // Reading from the default folder asks no file dialog and shows no message.
        const MetronomeImport r = MetronomeList::importSounds(nullptr, MetronomeList::Source::DefaultFolder,
                                                              QStringLiteral(ZQE_METRONOME_DIR), list, records);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QVERIFY(r.complete);
        QCOMPARE(list.size(), 5);
        // No records are made for the shipped sounds.
        QVERIFY(records.isEmpty());
        // Names come out in strictly ascending order, so the folder is read sorted by name.
        for (int i = 1; i < list.size(); ++i)
            QVERIFY(list.at(i - 1).name < list.at(i).name);
    }

    void metronomeDelete()
    {
        ScriptedDialogs dialogs;
        QVector<SOUND_LIST_INFO> list;
        QVector<SOUND_INDEX> records;
        // Five list entries c1 to c5, each with a record for the same file, so deleteCurrent can
        // remove the record together with the row.
        for (int i = 0; i < 5; ++i) {
            SOUND_LIST_INFO c;
            c.name = QStringLiteral("c%1.wav").arg(i + 1);
            c.file = QStringLiteral("/m/CLICK/c%1.wav").arg(i + 1);
            list << c;
            SOUND_INDEX rec;
            rec.file = c.file;
            records << rec;
        }
        QStandardItemModel model;
        QTreeView view;
        view.setModel(&model);
        MetronomeList::showRows(&model, list);
        QStandardItem* group = model.item(0);

        view.setCurrentIndex(group->child(2)->index());
        // Deleting the third row (c3) removes one list entry and one record; the list is no longer
        // full, so not complete.
        MetronomeDelete d = MetronomeList::deleteCurrent(nullptr, &view, &model, list, records);
        QCOMPARE(d.removed, 1);
        QCOMPARE(d.records, 1);
        QVERIFY(!d.complete);
        // The remaining rows are renumbered 1 to 4 in order, so c4 now shows 3.
        QCOMPARE(rowTexts(group),
                 (QStringList{"1|c1.wav|/m/CLICK/c1.wav", "2|c2.wav|/m/CLICK/c2.wav", "3|c4.wav|/m/CLICK/c4.wav",
                              "4|c5.wav|/m/CLICK/c5.wav"}));
        // The current row stays at index 2, which now holds c4, numbered 3.
        QCOMPARE(view.currentIndex().row(), 2);
        QCOMPARE(view.currentIndex().data().toString(), QStringLiteral("3"));

        // Row 3 is now the last row (c5); after its deletion the current row moves back to 2, the
        // new last row.
        view.setCurrentIndex(group->child(3)->index());
        MetronomeList::deleteCurrent(nullptr, &view, &model, list, records);
        QCOMPARE(view.currentIndex().row(), 2);
        QCOMPARE(list.size(), 3);
        QCOMPARE(records.size(), 3);

        // With the group row current, deletion is refused with a warning and nothing is removed.
        view.setCurrentIndex(group->index());
        MetronomeList::deleteCurrent(nullptr, &view, &model, list, records);
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Warning|Deleting group name is not supported.")});
        QCOMPARE(list.size(), 3);
    }

    // --- Export Sound ---------------------------------------------------------------------

    void exportRowsFromSelection()
    {
        QStandardItemModel model;
        auto* top = new QStandardItem(QStringLiteral("top"));
        for (int i = 0; i < 3; ++i)
            top->appendRow({new QStandardItem(QString::number(i + 1)), new QStandardItem(QStringLiteral(" S%1 ").arg(i)),
                            new QStandardItem(QStringLiteral("/s/%1.wav").arg(i))});
        model.appendRow(top);
        QTreeView view;
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* sel = view.selectionModel();
        // Row 2 is selected before row 0, and rows come back in that order, so the first row is
        // S2.
        sel->select(top->child(2)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(top->child(0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The selection holds three indexes per row, yet one Row is produced per selected row.
        const QVector<SoundExporter::Row> rows = SoundExporter::rowsFromSelection(sel->selectedIndexes());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, QStringLiteral("S2"));
        QCOMPARE(rows.at(0).file, QStringLiteral("/s/2.wav"));
        QVERIFY(!rows.at(0).isGroup);
        // Selecting the group row adds a third Row, last and marked as a group.
        sel->select(top->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QVector<SoundExporter::Row> withTop = SoundExporter::rowsFromSelection(sel->selectedIndexes());
        QCOMPARE(withTop.size(), 3);
        QVERIFY(withTop.at(2).isGroup);
    }

    void exportWritesAndNames()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(writeFile(out + QStringLiteral("/Kick.wav"), "old"));
        // Kick.wav and Kick~1.wav already exist, so the kit copy of Kick has to take Kick~2.wav.
        QVERIFY(writeFile(out + QStringLiteral("/Kick~1.wav"), "old"));
        // An old Snare.wav, which the converted output replaces, as the checks below show.
        QVERIFY(writeFile(out + QStringLiteral("/Snare.wav"), "old"));
        const KitFile kit(dir.filePath(QStringLiteral("kit.bin")), {"RIFFkick-bytes", "RIFFevil-bytes"});

        SoundExporter exporter;
        // Kit sounds are addressed as "kit path:U" plus five digits; the last five characters give
        // the sound's index, e.g. ":U00001" gives 1, the window (78, 14).
        exporter.setKitSoundLocator([&](const QString& address) {
            KitSoundWindow k;
            k.status = KitSoundWindow::Found;
            k.kitFile = kit.path;
            const int i = address.right(5).toInt();
            k.offset = kit.windows.at(i).first;
            k.length = kit.windows.at(i).second;
            k.kitSize = quint64(kit.bytes.size());
            return k;
        });
        QStringList converted;
        // Each call is logged as "source -> target" and writes "converted" into the target, so a
        // file's contents tell a conversion from a kit copy.
        exporter.setConverter([&](const QString& source, const QString& target) {
            converted << source + QStringLiteral(" -> ") + target;
            writeFile(target, "converted");
            return SoundExporter::Conversion{SoundExporter::Conversion::Ok, QString()};
        });
        dialogs.fileAnswers << QStringList{out};
        // Each row is name, source address and group flag; mp3 sources go through the converter,
        // kit addresses are copied out of the kit file.
        const QVector<SoundExporter::Row> rows{
            {QStringLiteral("Kick"), kit.path + QStringLiteral(":U00000"), false},
            {QStringLiteral("Snare"), QStringLiteral("/s/snare.mp3"), false},
            {QStringLiteral("../../evil"), kit.path + QStringLiteral(":U00001"), false},
            {QStringLiteral("/tmp/evil2"), QStringLiteral("/s/evil2.mp3"), false},
        };
        // The second argument holds the sound records checked for locks; empty here, so no sound
        // is locked.
        const SoundExporter::Result r = exporter.run(rows, {});
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(dialogs.fileRequests.at(0).kind, DialogService::FileKind::Directory);
        QCOMPARE(dialogs.fileRequests.at(0).caption, QStringLiteral("Output"));
        // The folder dialog is asked not to resolve symbolic links.
        QVERIFY(dialogs.fileRequests.at(0).options & QFileDialog::DontResolveSymlinks);
        QCOMPARE(r.folder, QDir::toNativeSeparators(out));
        // Slashes in a name become underscores: "../../evil" is written as "_.._evil.wav" and
        // "/tmp/evil2" as "_tmp_evil2.wav", both inside the chosen folder.
        QCOMPARE(r.names, (QStringList{"Kick~2.wav", "Snare.wav", "_.._evil.wav", "_tmp_evil2.wav"}));
        // A kit sound is the exact bytes of its window, offset 64, length 14, with no conversion.
        QCOMPARE(readFile(out + QStringLiteral("/Kick~2.wav")), QByteArray("RIFFkick-bytes"));
        QCOMPARE(readFile(out + QStringLiteral("/Kick.wav")), QByteArray("old"));
        QCOMPARE(readFile(out + QStringLiteral("/Snare.wav")), QByteArray("converted"));
        QCOMPARE(readFile(out + QStringLiteral("/_.._evil.wav")), QByteArray("RIFFevil-bytes"));
        // The second conversion is the evil2 row, written to the sanitized target in the chosen
        // folder.
        QCOMPARE(converted.at(1), QStringLiteral("/s/evil2.mp3 -> ")
                                      + QDir::toNativeSeparators(out + QStringLiteral("/_tmp_evil2.wav")));
        // Nothing was written outside the chosen folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kit.bin"});
        // A finished export leaves no progress dialog open.
        QVERIFY(!progressVisible());
    }

    void exportRefusesLockedSounds()
    {
        ScriptedDialogs dialogs;
        SoundExporter exporter;
        const SoundExporter::Result r =
            exporter.run({{QStringLiteral("A"), QStringLiteral("/s/a.wav"), false}}, {sound("A", 1, "/s/a.wav", 0)});
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Warning|Exporting locked sound is not supported!")});
        QVERIFY(dialogs.fileRequests.isEmpty());
        QVERIFY(r.names.isEmpty());
    }

    void exportWithoutFolder()
    {
        ScriptedDialogs dialogs;
        SoundExporter exporter;
        // No folder answer is queued, so the folder dialog comes back empty and the export ends.
        exporter.run({{QStringLiteral("A"), QStringLiteral("/s/a.wav"), false}}, {});
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|The output file path is not set.")});
        // The message is titled Error but carries the information icon.
        QCOMPARE(dialogs.messages.at(0).icon, DialogService::Icon::Information);
    }

    // The group row is reported and skipped; failed conversions and failed
    // copies are reported and not listed; a full set of 100 names skips
    // that sound, and the sounds so skipped are named in one message.
    void exportFailuresAreNotListed()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir out;
        // Full.wav and Full~1 to Full~99 make all 100 names for "Full" taken, so any further
        // "Full" row is skipped.
        QVERIFY(writeFile(out.filePath(QStringLiteral("Full.wav")), "x"));
        for (int n = 1; n <= 99; ++n)
            QVERIFY(writeFile(out.filePath(QStringLiteral("Full~%1.wav").arg(n)), "x"));
        QTemporaryDir kits;
        const KitFile kit(kits.filePath(QStringLiteral("kit.ini")), {"RIFFdata"});
        SoundExporter exporter;
        exporter.setKitSoundLocator([&](const QString& address) {
            KitSoundWindow k;
            k.status = KitSoundWindow::Found;
            // Addresses under /gone point to a kit file that does not exist, so reading the sound
            // fails.
            k.kitFile = address.startsWith(QStringLiteral("/gone")) ? QStringLiteral("/gone/kit.ini") : kit.path;
            k.offset = kit.windows.at(0).first;
            k.length = kit.windows.at(0).second;
            return k;
        });
        exporter.setConverter([&](const QString& source, const QString&) {
            // Sources containing "bad" fail with a detail text, which the error message shows
            // after a full-width colon.
            if (source.contains(QStringLiteral("bad")))
                return SoundExporter::Conversion{SoundExporter::Conversion::Failed, QStringLiteral("Invalid data")};
            return SoundExporter::Conversion{SoundExporter::Conversion::Ok, QString()};
        });
        dialogs.fileAnswers << QStringList{out.path()};
        const SoundExporter::Result r = exporter.run(
            {
                {QStringLiteral("top"), QString(), true},
                {QStringLiteral("Full"), kit.path + QStringLiteral(":U00000"), false},
                {QStringLiteral("Bad"), QStringLiteral("/s/bad.mp3"), false},
                {QStringLiteral("Full"), kit.path + QStringLiteral(":U00000"), false},
                {QStringLiteral("Gone"), QStringLiteral("/gone/kit.ini:U00000"), false},
                {QStringLiteral("Good"), QStringLiteral("/s/good.mp3"), false},
            },
            {});
        // Messages in this order: the group row warning, the one message for the skipped name
        // (listing "Full" once though two rows were skipped), the failed conversion, then the
        // unreadable kit file.
        QCOMPARE(dialogs.shown(),
                 (QStringList{"Warning|The export of sound group name is not supported, \r\nbut this will not affect "
                              "the sound export.",
                              "Error|It is detected that the number of files with the same name has exceeded 100, "
                              "and the exceeding part will not be exported.\r\nFull",
                              QStringLiteral("Error|Wrong data in file\uff1a\r\nInvalid data"),
                              "Error|Failed to read the file."}));
        // Only Good is listed; the converter reports Ok without writing, and Ok alone puts the
        // name in the result.
        QCOMPARE(r.names, QStringList{"Good.wav"});
        // The failed kit read leaves no Gone.wav behind.
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("Gone.wav"))));
    }

    // A small kit sound exported into a full folder: the copy fails at its
    // flush; the message names the file and the system's reason once, the
    // result window does not list it, and no 0-byte file is left.
    void exportIntoAFullFolder()
    {
        FullVolume volume;
        if (!volume.isMounted())
            QSKIP(qPrintable(volume.why()));
        ScriptedDialogs dialogs;
        QTemporaryDir kits;
        // A kit sound of 3004 bytes, small enough that the write fails only at the flush. The kit
        // file lives outside the volume, which is filled afterwards.
        const KitFile kit(kits.filePath(QStringLiteral("kit.bin")), {"RIFF" + QByteArray(3000, 'k')});
        SoundExporter exporter;
        exporter.setKitSoundLocator([&](const QString&) { return kit.window(0); });
        exporter.setConverter([&](const QString&, const QString&) {
            return SoundExporter::Conversion{SoundExporter::Conversion::Ok, QString()};
        });
        QVERIFY(volume.fill());
        dialogs.fileAnswers << QStringList{volume.path()};
        const SoundExporter::Result r =
            exporter.run({{QStringLiteral("Kick"), kit.path + QStringLiteral(":U00000"), false}}, {});
        // The target path with native separators, the failure text and the system's ENOSPC text,
        // in one message.
        QCOMPARE(dialogs.shown(),
                 QStringList{"Error|" + QDir::toNativeSeparators(volume.filePath(QStringLiteral("Kick.wav")))
                             + ":Failed to write the file\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC))});
        QVERIFY(r.names.isEmpty());
        // Nothing is left in the folder, not even an empty Kick.wav.
        QVERIFY(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    }

    // More than 100 sounds of one name: the first 100 take the name and its
    // "~1" to "~99", each in a file of its own; the others are skipped and
    // reported in one message, not one box each.
    void exportManySameNamesOneMessage()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir out;
        QTemporaryDir kits;
        const KitFile kit(kits.filePath(QStringLiteral("kit.bin")), {"RIFFkit-kick"});
        SoundExporter exporter;
        exporter.setKitSoundLocator([&](const QString&) { return kit.window(0); });
        exporter.setConverter([&](const QString& source, const QString& target) {
            // The converter writes its source path into the target, so each output file shows
            // which row produced it.
            writeFile(target, source.toUtf8());
            return SoundExporter::Conversion{SoundExporter::Conversion::Ok, QString()};
        });
        dialogs.fileAnswers << QStringList{out.path()};
        QVector<SoundExporter::Row> rows;
        // 130 rows all named Kick; rows 5, 15, ..., 125 are kit sounds, the rest go through the
        // converter.
        for (int k = 0; k < 130; ++k) {
            if (k % 10 == 5)
                rows.append({QStringLiteral("Kick"), kit.path + QStringLiteral(":U00000"), false});
            else
                rows.append({QStringLiteral("Kick"), QStringLiteral("/s/kick%1.mp3").arg(k), false});
        }
        rows.append({QStringLiteral("Snare"), QStringLiteral("/s/snare.mp3"), false});
        const SoundExporter::Result r = exporter.run(rows, {});
        // Rows 100 to 129 find all 100 names taken; they are reported together in one message
        // naming Kick once.
        QCOMPARE(dialogs.shown(),
                 QStringList{"Error|It is detected that the number of files with the same name has exceeded 100, "
                             "and the exceeding part will not be exported.\r\nKick"});
        // 100 Kick names plus Snare, which still gets its own name after the skipped rows.
        QCOMPARE(r.names.size(), 101);
        QCOMPARE(r.names.at(0), QStringLiteral("Kick.wav"));
        // Row k takes Kick~k for k from 1 to 99; row 0 took the bare name.
        QCOMPARE(r.names.at(99), QStringLiteral("Kick~99.wav"));
        QCOMPARE(r.names.at(100), QStringLiteral("Snare.wav"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 101);
        // Row 5 is a kit row, so Kick~5.wav holds the kit bytes; Kick~6.wav was written by the
        // converter for row 6.
        QCOMPARE(readFile(out.filePath(QStringLiteral("Kick~5.wav"))), QByteArray("RIFFkit-kick"));
        QCOMPARE(readFile(out.filePath(QStringLiteral("Kick~6.wav"))), QByteArray("/s/kick6.mp3"));
    }

    // The application's quit raised between rows (while a message of the
    // export is shown, or by a progress update after a conversion) ends the
    // export there: no later row is written, kit-sound copies included,
    // nothing more is said, and the export reports itself stopped (so no
    // result window opens). The export runs inside the application's loop,
    // which the quit ends.
    void exportStopsBetweenRows_data()
    {
        QTest::addColumn<bool>("fromMessage");
        QTest::newRow("raised while a message is shown") << true;
        QTest::newRow("raised after a conversion") << false;
    }
    void exportStopsBetweenRows()
    {
        QFETCH(bool, fromMessage);
        // Dialogs that raise the application's quit right after answering a message, when
        // stopOnMessage is set.
        struct StoppingDialogs : ScriptedDialogs {
            bool stopOnMessage = false;
            int message(const DialogService::Message& m) override
            {
                const int answer = ScriptedDialogs::message(m);
                if (stopOnMessage)
                    ApplicationQuit::quit();
                return answer;
            }
        } dialogs;
        // In the message case, the quit comes from the group row's warning; otherwise the
        // converter raises it after the first conversion.
        dialogs.stopOnMessage = fromMessage;
        QTemporaryDir out;
        QTemporaryDir kits;
        // A kit row lies after the point where the quit is raised, to show that kit copies also
        // stop.
        const KitFile kit(kits.filePath(QStringLiteral("kit.bin")), {"RIFFkit-kick"});
        SoundExporter exporter;
        exporter.setKitSoundLocator([&](const QString&) { return kit.window(0); });
        QStringList converted;
        exporter.setConverter([&](const QString& source, const QString& target) {
            converted << source;
            writeFile(target, "converted");
            if (!fromMessage)
                ApplicationQuit::quit();  // as a quit handled by the progress update would
            return SoundExporter::Conversion{SoundExporter::Conversion::Ok, QString()};
        });
        dialogs.fileAnswers << QStringList{out.path()};
        SoundExporter::Result r;
        bool returned = false;
        // The export starts from the event loop so it runs inside exec(), which the quit then
        // ends.
        QTimer::singleShot(0, this, [&] {
            r = exporter.run(
                {
                    {QStringLiteral("First"), QStringLiteral("/s/first.mp3"), false},
                    {QStringLiteral("top"), QString(), true},
                    {QStringLiteral("Kit"), kit.path + QStringLiteral(":U00000"), false},
                    {QStringLiteral("Last"), QStringLiteral("/s/last.mp3"), false},
                },
                {});
            returned = true;
        });
        // The first file not written is named on the error output.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("The quit stopped the export: %1 was not written.")
                                            .arg(QDir::toNativeSeparators(QDir(out.path()).filePath(QStringLiteral("Kit.wav"))))));
        // A hung export exits the loop with 99 after 30 seconds, failing the check on exec()
        // instead of blocking the run.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        watchdog.start(30000);
        // exec() returns 0 only when the quit ended the loop.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(returned);
        QVERIFY(r.stopped);
        // Only the row before the quit was written; Kit and Last were not, and no later conversion
        // ran.
        QCOMPARE(r.names, QStringList{"First.wav"});
        QCOMPARE(converted, QStringList{"/s/first.mp3"});
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"First.wav"});
        // In the converter case the group warning is never shown, since the export stops before
        // reaching the group row.
        QCOMPARE(dialogs.messages.size(), fromMessage ? 1 : 0);
        QVERIFY(!progressVisible());
        // After the stop, BusyRun is neither active nor left marked as stopped.
        QVERIFY(!BusyRun::active() && !BusyRun::stopped());
    }

    // A kit file that is not open, or a sound beyond its table, ends the
    // export with a message and closes the progress dialog; what was
    // written before is still reported.
    void exportEndsOnAMissingKitFile_data()
    {
        // Each case gives a locator status that stops the export at the kit row.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("kit file not open") << int(KitSoundWindow::FileNotOpen) << "Error|File error!";
        QTest::newRow("index beyond the table")
            << int(KitSoundWindow::NotInTable) << "Error|File error!\r\nError:0012";
    }
    void exportEndsOnAMissingKitFile()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        QTemporaryDir out;
        SoundExporter exporter;
        // The locator returns only a status, with no file, offset or length.
        exporter.setKitSoundLocator([&](const QString&) {
            KitSoundWindow k;
            k.status = KitSoundWindow::Status(status);
            return k;
        });
        exporter.setConverter([&](const QString&, const QString&) {
            return SoundExporter::Conversion{SoundExporter::Conversion::Ok, QString()};
        });
        dialogs.fileAnswers << QStringList{out.path()};
        const SoundExporter::Result r = exporter.run(
            {
                {QStringLiteral("First"), QStringLiteral("/s/first.mp3"), false},
                {QStringLiteral("Kit"), QStringLiteral("/k/a.bin:U00004"), false},
                {QStringLiteral("Never"), QStringLiteral("/s/never.mp3"), false},
            },
            {});
        // One message only: the export ends at the kit row and the row "Never" is not tried.
        QCOMPARE(dialogs.shown(), QStringList{message});
        QCOMPARE(dialogs.messages.at(0).icon, DialogService::Icon::Information);
        // The row written before the failure is still reported.
        QCOMPARE(r.names, QStringList{"First.wav"});
        QVERIFY(!progressVisible());
    }

    void exportEndsWithoutTheConverter()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir out;
        SoundExporter exporter;
        // The converter reports its program missing, which ends the export at the first row.
        exporter.setConverter([&](const QString&, const QString&) {
            return SoundExporter::Conversion{SoundExporter::Conversion::ProgramMissing, QString()};
        });
        dialogs.fileAnswers << QStringList{out.path()};
        const SoundExporter::Result r = exporter.run({{QStringLiteral("A"), QStringLiteral("/s/a.mp3"), false},
                                                      {QStringLiteral("B"), QStringLiteral("/s/b.mp3"), false}},
                                                     {});
        // One message for both rows: the second conversion is never tried.
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|Missing some files for the program!")});
        QVERIFY(r.names.isEmpty());
        QVERIFY(!progressVisible());
    }
};

// QTEST_MAIN sets up the application object the dialogs, the progress dialog and the event loop in
// exportStopsBetweenRows need.
QTEST_MAIN(TestSoundWorkflows)
#include "tst_soundworkflows.moc"
