// The right-hand sound list on a bare tree view and a document: rows and
// numbering after adding, renaming and deleting; the refusals of a deletion;
// adding badly named files; the 9,999 limit; renames reaching pads and
// hi-hat layers; USB device mode's queues and its rename.

#include "model/kitdocument.h"
#include "model/modulesoundqueue.h"
#include "model/soundlistrules.h"
#include "model/soundnames.h"
#include "sounds/soundlistcontroller.h"
#include "tests/support/scripteddialogs.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTemporaryDir>
#include <QFile>
#include <QtTest>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString ruleText = QStringLiteral(
    "The sound name must begin and end with an alphanumeric character and can be interspersed with an "
    "alphanumeric character, a space, and the following symbols:");

QString path(const QString& name)
{
    return QDir::toNativeSeparators(QStringLiteral("/sounds/") + name);
}

struct ListFixture {
    KitDocument doc;
    ModuleSoundQueue module;
    QTreeView view;
    std::unique_ptr<SoundListController> list;

    ListFixture()
    {
        doc.kitAttrList.resize(KitModel::KIT_MAX_COUNT);
        SoundListWidgets w;
        w.view = &view;
        list = std::make_unique<SoundListController>(doc, module, w);
        list->initTotalItemModel();
    }

    QStandardItem* top() const { return list->topItem(); }
    int rows() const { return top()->rowCount(); }
    QString cell(int row, int col) const { return top()->child(row, col)->text(); }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 0; r < rows(); ++r)
            out << cell(r, col);
        return out;
    }
    QStringList numbers() const { return column(0); }
    QStringList recordNumbers() const
    {
        QStringList out;
        for (const auto& r : doc.waveLoadKitAttrList)
            out << QString::number(r.wave_No);
        return out;
    }
    void select(const QVector<int>& rowsToSelect, bool withTop = false)
    {
        QItemSelectionModel* s = view.selectionModel();
        s->clearSelection();
        if (withTop)
            s->select(top()->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (int r : rowsToSelect)
            s->select(top()->child(r, 0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void addNamed(const QStringList& names)
    {
        QStringList files;
        for (const QString& n : names)
            files << path(n + QStringLiteral(".wav"));
        list->addFiles(files);
    }
};

} // namespace

class TestSoundList : public QObject {
    Q_OBJECT

private slots:
    void newListHasTopItemOnly()
    {
        ListFixture f;
        QCOMPARE(f.list->model()->rowCount(), 1);
        QCOMPARE(f.top()->text(), QStringLiteral("waveList"));
        QVERIFY(!f.top()->isEditable());
        QCOMPARE(f.list->model()->columnCount(), 3);
        QCOMPARE(f.list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Item"));
        QVERIFY(f.view.isColumnHidden(2));
    }

    // Columns after adding: number (read-only), name (editable), file.
    void addListsRowsAndRecords()
    {
        ListFixture f;
        ScriptedDialogs dialogs;
        QSignalSpy changed(&f.doc, &KitDocument::soundsChanged);
        f.addNamed({"Kick", "Snare", "Hat"});
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.numbers(), (QStringList{"1", "2", "3"}));
        QCOMPARE(f.column(1), (QStringList{"Kick", "Snare", "Hat"}));
        QCOMPARE(f.cell(1, 2), path("Snare.wav"));
        QVERIFY(!f.top()->child(0, 0)->isEditable());
        QVERIFY(f.top()->child(0, 1)->isEditable());
        QVERIFY(!f.top()->child(0, 2)->isEditable());
        QCOMPARE(f.recordNumbers(), (QStringList{"1", "2", "3"}));
        QCOMPARE(f.doc.waveLoadKitAttrList.at(2).file, path("Hat.wav"));
        QCOMPARE(f.doc.waveLoadKitAttrList.at(2).wave_lock, quint8(1));
        QCOMPARE(SoundListRules::recordName(f.doc.waveLoadKitAttrList.at(2)), QStringLiteral("Hat"));
        QCOMPARE(f.doc.soundList, (QVector<QString>{"Kick", "Snare", "Hat"}));
        QCOMPARE(changed.count(), 1);
    }

    // A new sound never takes a number in use: the largest plus one, not
    // the last record's number plus one.
    void numberingAfterLargest()
    {
        ListFixture f;
        f.addNamed({"A", "B", "C"});
        f.doc.waveLoadKitAttrList[1].wave_No = 9;
        f.top()->child(1, 0)->setText(QStringLiteral("9"));
        f.addNamed({"D"});
        QCOMPARE(f.numbers(), (QStringList{"1", "9", "3", "10"}));
        // After deleting the largest, the next number is the largest left.
        f.select({1, 3});
        f.list->deleteSelected();
        f.addNamed({"E"});
        QCOMPARE(f.numbers(), (QStringList{"1", "3", "4"}));
    }

    // Three badly named files: each shows its name-rule message and gets a
    // fallback name; the fallback names of one request never collide.
    void addBadlyNamedFiles()
    {
        ListFixture f;
        ScriptedDialogs dialogs;
        f.addNamed({"Snare (Room)", "AcousticBassDrum01", ""});
        QCOMPARE(dialogs.shown(),
                 (QStringList{"Error|" + ruleText + crlf + "- _ .' ~",
                              "Error|The maximum number of sound name's character can't exceed 16!",
                              "Error|Sound name can't be blank!"}));
        for (const auto& m : dialogs.messages)
            QCOMPARE(m.icon, DialogService::Icon::Information);
        QCOMPARE(f.column(1), (QStringList{"SOUND~00001", "AcousticBa~00001", "SOUND~00002"}));
        QCOMPARE(f.numbers(), (QStringList{"1", "2", "3"}));
        // A name in use elsewhere in the list moves the counter on.
        dialogs.messages.clear();
        f.addNamed({"(x)"});
        QCOMPARE(f.cell(3, 1), QStringLiteral("SOUND~00003"));
    }

    // A valid name is not made unique: two files of one name both bear it.
    void sameNameTwice()
    {
        ListFixture f;
        f.list->addFiles({path("a/Kick.wav"), path("b/Kick.wav")});
        QCOMPARE(f.column(1), (QStringList{"Kick", "Kick"}));
    }

    void addFromDialogDropsDuplicates()
    {
        ListFixture f;
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{"/sounds/Kick.wav"};
        f.list->addFromDialog();
        QCOMPARE(f.rows(), 1);
        QCOMPARE(dialogs.fileRequests.at(0).caption, QStringLiteral("Select file to add"));
        const QString filter = dialogs.fileRequests.at(0).filter;
        QCOMPARE(filter, QStringLiteral("Sound Files(*.wav *.ape *.flac *.aif *.aiff *.aifc *.w64);;"
                                        "Sound Files(*.mp3 *.wma *.aac *.aa3 *.ac3 *.ogg *.m4a)"));
        // Every sound file the program takes, each once.
        for (const QString& suffix : SoundNames::soundFileSuffixes())
            QCOMPARE(filter.count(QStringLiteral("*.") + suffix + QLatin1Char(' '))
                         + filter.count(QStringLiteral("*.") + suffix + QLatin1Char(')')),
                     1);
        dialogs.fileAnswers << QStringList{"/sounds/Kick.wav", "/sounds/Tom.wav"};
        f.list->addFromDialog();
        QCOMPARE(dialogs.shown(),
                 QStringList{"Information|Some files already exist. Don't support to add duplicate files!"});
        QCOMPARE(dialogs.messages.at(0).icon, DialogService::Icon::Question);
        QCOMPARE(f.column(1), (QStringList{"Kick", "Tom"}));
        // Cancelled: nothing, silently.
        f.list->addFromDialog();
        QCOMPARE(f.rows(), 2);
        QCOMPARE(dialogs.messages.size(), 1);
    }

    // A name not valid in the system's encoding (the byte 0xE9 in a UTF-8
    // system) comes from the file dialog with U+FFFD in its place: that
    // path names no file. ADD takes none of the files and says which.
    void namesNotValidInTheSystemEncoding()
    {
        const QString undecoded = QFile::decodeName("/sounds/caf\xE9.wav");
        if (!undecoded.contains(QChar(QChar::ReplacementCharacter)))
            QSKIP("the system's encoding decodes every byte");
        ListFixture f;
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{"/sounds/Kick.wav", undecoded};
        f.list->addFromDialog();
        QCOMPARE(dialogs.shown(),
                 QStringList{QStringLiteral("Warning|The names of these files are not valid in the system's encoding: "
                                            "the program cannot open them by the names it reads. Rename the files, "
                                            "then add them again. The change is not made.\r\n")
                             + QDir::toNativeSeparators(undecoded)});
        QCOMPARE(f.rows(), 0);
        // A name that holds U+FFFD itself is a name like any other.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString named = dir.filePath(QStringLiteral("caf\uFFFD.wav"));
        QFile file(named);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        dialogs.messages.clear();
        dialogs.fileAnswers << QStringList{named};
        f.list->addFromDialog();
        QVERIFY2(!dialogs.shown().join('\n').contains(QStringLiteral("system's encoding")),
                 qPrintable(dialogs.shown().join('\n')));
        QCOMPARE(f.rows(), 1);
    }

    // With 9,998 sounds and three files, the first gets 9,999 and the
    // second ends the request with the limit warning.
    void limitOf9999()
    {
        ListFixture f;
        QStringList many;
        for (int i = 1; i <= 9998; ++i)
            many << path(QStringLiteral("s%1.wav").arg(i));
        f.list->addFiles(many);
        QCOMPARE(f.rows(), 9998);
        ScriptedDialogs dialogs;
        f.addNamed({"Last", "Over", "(never looked at)"});
        QCOMPARE(dialogs.shown(), QStringList{"Warning|The number of sound can not exceed 9999."});
        QCOMPARE(f.rows(), 9999);
        QCOMPARE(f.cell(9998, 0), QStringLiteral("9999"));
        QCOMPARE(f.cell(9998, 1), QStringLiteral("Last"));
        // Full: the button refuses before the file dialog.
        dialogs.messages.clear();
        dialogs.fileAnswers << QStringList{"/sounds/x.wav"};
        f.list->addFromDialog();
        QCOMPARE(dialogs.shown(), QStringList{"Warning|The number of sound can not exceed 9999."});
        QVERIFY(dialogs.fileRequests.isEmpty());
    }

    // The largest number 9,999 is in use although the list is short: no
    // number is left.
    void limitByNumber()
    {
        ListFixture f;
        f.addNamed({"A"});
        f.doc.waveLoadKitAttrList[0].wave_No = 9999;
        ScriptedDialogs dialogs;
        f.addNamed({"B"});
        QCOMPARE(dialogs.shown(), QStringList{"Warning|The number of sound can not exceed 9999."});
        QCOMPARE(f.rows(), 1);
    }

    void deleteNothingSelected()
    {
        ListFixture f;
        f.addNamed({"A"});
        ScriptedDialogs dialogs;
        f.list->deleteSelected();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.rows(), 1);
    }

    void deleteWithTopItemRefused()
    {
        ListFixture f;
        f.addNamed({"A", "B"});
        f.select({0, 1}, true);
        ScriptedDialogs dialogs;
        f.list->deleteSelected();
        QCOMPARE(dialogs.shown(), QStringList{"Tip|Deleting sound group is not supported!"});
        QCOMPARE(f.rows(), 2);
        QCOMPARE(f.doc.waveLoadKitAttrList.size(), 2);
    }

    // One locked sound among eleven refuses the whole selection.
    void deleteLockedRefused()
    {
        ListFixture f;
        QStringList names;
        for (int i = 0; i < 11; ++i)
            names << QStringLiteral("S%1").arg(i);
        f.addNamed(names);
        f.select({6});
        f.list->lockSelected(true);
        QCOMPARE(f.doc.waveLoadKitAttrList.at(6).wave_lock, quint8(0));
        QVERIFY(!f.top()->child(6, 0)->icon().isNull());
        QVector<int> all;
        for (int i = 0; i < 11; ++i)
            all << i;
        f.select(all);
        ScriptedDialogs dialogs;
        f.list->deleteSelected();
        QCOMPARE(dialogs.shown(), QStringList{"Warning|Deleting locked sound is not supported!"});
        QCOMPARE(f.rows(), 11);
        // Unlocked, it goes.
        f.select({6});
        f.list->lockSelected(false);
        QVERIFY(f.top()->child(6, 0)->icon().isNull());
        QCOMPARE(f.doc.waveLoadKitAttrList.at(6).wave_lock, quint8(1));
        f.select(all);
        f.list->deleteSelected();
        QCOMPARE(f.rows(), 0);
    }

    // Used on pad 3 of kit 7 and on hi-hat layer 2 of kit 2: kit 7 first.
    void deleteInUseRefused()
    {
        ListFixture f;
        f.addNamed({"A", "Tom", "B"});
        f.doc.kitAttrList[6].kpadChunk[2].soundFile0 = path("Tom.wav");
        f.doc.kitAttrList[1].pedalChunk.hh_wave2_file = path("Tom.wav");
        f.select({0, 1, 2});
        ScriptedDialogs dialogs;
        f.list->deleteSelected();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.at(0).title, QStringLiteral("Warning"));
        QCOMPARE(dialogs.messages.at(0).text,
                 QString::fromUtf8("Tom exists in Kit 7、2") + crlf + "Deleting the sound is not supported." + crlf
                     + "Please clear the sound on the pad.");
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.doc.waveLoadKitAttrList.size(), 3);
    }

    // Of the sounds 1 to 9, those numbered 8, 5 and 2 go; the others keep
    // their numbers; the last row becomes current.
    void deleteThreeOfNine()
    {
        ListFixture f;
        f.addNamed({"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"});
        f.select({7, 4, 1});
        QSignalSpy update(f.list.get(), &SoundListController::moduleUpdate);
        f.list->deleteSelected();
        QCOMPARE(f.numbers(), (QStringList{"1", "3", "4", "6", "7", "9"}));
        QCOMPARE(f.column(1), (QStringList{"S1", "S3", "S4", "S6", "S7", "S9"}));
        QCOMPARE(f.recordNumbers(), (QStringList{"1", "3", "4", "6", "7", "9"}));
        QCOMPARE(f.doc.soundList, (QVector<QString>{"S1", "S3", "S4", "S6", "S7", "S9"}));
        QCOMPARE(f.view.currentIndex(), f.top()->child(5, 0)->index());
        QCOMPARE(update.count(), 0);
        // The last sound gone: the top item is current.
        f.select({0, 1, 2, 3, 4, 5});
        f.list->deleteSelected();
        QCOMPARE(f.rows(), 0);
        QVERIFY(f.doc.waveLoadKitAttrList.isEmpty());
        QCOMPARE(f.view.currentIndex(), f.top()->index());
    }

    void renameRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Error|Sound name can't be blank!";
        QTest::newRow("leading hyphen") << "-Kick" << "Error|" + ruleText + crlf + "- _ . '~";
        QTest::newRow("seventeen") << "ABCDEFGHIJKLMNOPQ"
                                   << "Error|The maximum number of sound name's character can't exceed 16!";
    }

    void renameRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ListFixture f;
        f.addNamed({"Kick", "Snare"});
        ScriptedDialogs dialogs;
        f.top()->child(1, 1)->setText(text);
        QCOMPARE(dialogs.shown(), QStringList{message});
        QCOMPARE(f.cell(1, 1), QStringLiteral("Snare"));
        QCOMPARE(SoundListRules::recordName(f.doc.waveLoadKitAttrList.at(1)), QStringLiteral("Snare"));
    }

    // An accepted name reaches the records, every pad wave and hi-hat layer
    // of the sound's file, and the pick list; the current kit is redrawn.
    void renameReachesPadsAndLayers()
    {
        ListFixture f;
        f.addNamed({"Kick", "Tom"});
        const QString tom = path("Tom.wav");
        f.doc.kitAttrList[6].kpadChunk[2].soundFile1 = tom;
        f.doc.kitAttrList[6].kpadChunk[2].soundName1 = QStringLiteral("Tom");
        f.doc.kitAttrList[1].pedalChunk.hh_wave1_file = tom;
        f.doc.kitAttrList[1].pedalChunk.hh_wave4_file = tom;
        QStandardItemModel pick;
        auto* group = new QStandardItem(QStringLiteral("waveList"));
        pick.appendRow(group);
        group->appendRow({new QStandardItem(QStringLiteral("Kick")), new QStandardItem(path("Kick.wav"))});
        group->appendRow({new QStandardItem(QStringLiteral("Tom")), new QStandardItem(tom)});
        f.list->setPickList(&pick);
        f.list->setCurrentKit([] { return 6; });
        QSignalSpy redraw(f.list.get(), &SoundListController::padsRenamed);
        QSignalSpy kitChanged(&f.doc, &KitDocument::kitChanged);
        ScriptedDialogs dialogs;

        f.top()->child(1, 1)->setText(QStringLiteral("Floor Tom"));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.cell(1, 1), QStringLiteral("Floor Tom"));
        QCOMPARE(f.doc.soundList.at(1), QStringLiteral("Floor Tom"));
        QCOMPARE(SoundListRules::recordName(f.doc.waveLoadKitAttrList.at(1)), QStringLiteral("Floor Tom"));
        QCOMPARE(f.doc.waveLoadKitAttrList.at(1).wave_No, quint16(2));
        QCOMPARE(f.doc.kitAttrList[6].kpadChunk[2].soundName1, QStringLiteral("Floor Tom"));
        QCOMPARE(f.doc.kitAttrList[1].pedalChunk.hh_wave1_name, QStringLiteral("Floor Tom"));
        QCOMPARE(f.doc.kitAttrList[1].pedalChunk.hh_wave4_name, QStringLiteral("Floor Tom"));
        QVERIFY(f.doc.kitAttrList[1].pedalChunk.hh_wave2_name.isEmpty());
        QCOMPARE(group->child(1, 0)->text(), QStringLiteral("Floor Tom"));
        QCOMPARE(group->child(0, 0)->text(), QStringLiteral("Kick"));
        QCOMPARE(redraw.count(), 1);
        QVERIFY(kitChanged.count() >= 2);
        // A name another sound has is accepted.
        f.top()->child(1, 1)->setText(QStringLiteral("Kick"));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.column(1), (QStringList{"Kick", "Kick"}));
    }

    // A sound no kit uses: nothing to redraw.
    void renameUnusedNoRedraw()
    {
        ListFixture f;
        f.addNamed({"Kick"});
        f.list->setCurrentKit([] { return 0; });
        QSignalSpy redraw(f.list.get(), &SoundListController::padsRenamed);
        f.top()->child(0, 1)->setText(QStringLiteral("Kick 2"));
        QCOMPARE(redraw.count(), 0);
        QCOMPARE(f.doc.soundList.at(0), QStringLiteral("Kick 2"));
    }

    // USB device mode: a rename that does not reach the module is undone in
    // the cell with a message; one that does reaches everything.
    void renameInUsbMode()
    {
        ListFixture f;
        f.addNamed({"Kick"});
        f.doc.kitAttrList[0].kpadChunk[0].soundFile0 = path("Kick.wav");
        f.doc.kitAttrList[0].kpadChunk[0].soundName0 = QStringLiteral("Kick");
        f.module.isUDiskFlag = false;
        ScriptedDialogs dialogs;

        // No way to reach the module.
        f.top()->child(0, 1)->setText(QStringLiteral("Kick A"));
        QCOMPARE(dialogs.shown(),
                 QStringList{"Warning|In USB device mode, the sound rename function is not supported"});
        QCOMPARE(f.cell(0, 1), QStringLiteral("Kick"));
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[0].soundName0, QStringLiteral("Kick"));

        // The module refuses.
        dialogs.messages.clear();
        QStringList asked;
        bool accept = false;
        f.module.renameOnModule = [&](const KitModel::SOUND_INDEX& s, const QString& name) {
            asked << s.file + QLatin1Char('>') + name;
            return accept;
        };
        f.top()->child(0, 1)->setText(QStringLiteral("Kick B"));
        QCOMPARE(dialogs.shown(), QStringList{"Error|Failed to rename the sound on the sampler pad."});
        QCOMPARE(f.cell(0, 1), QStringLiteral("Kick"));
        QCOMPARE(SoundListRules::recordName(f.doc.waveLoadKitAttrList.at(0)), QStringLiteral("Kick"));
        QCOMPARE(f.doc.soundList.at(0), QStringLiteral("Kick"));

        // The module takes it.
        dialogs.messages.clear();
        accept = true;
        f.top()->child(0, 1)->setText(QStringLiteral("Kick C"));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(asked, (QStringList{path("Kick.wav") + ">Kick B", path("Kick.wav") + ">Kick C"}));
        QCOMPARE(f.cell(0, 1), QStringLiteral("Kick C"));
        QCOMPARE(SoundListRules::recordName(f.doc.waveLoadKitAttrList.at(0)), QStringLiteral("Kick C"));
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[0].soundName0, QStringLiteral("Kick C"));

        // A refused name is refused before the module is asked.
        asked.clear();
        f.top()->child(0, 1)->setText(QString());
        QVERIFY(asked.isEmpty());
        QCOMPARE(f.cell(0, 1), QStringLiteral("Kick C"));
    }

    // USB device mode: new sounds are queued for the module, not listed;
    // files of the module's own sound folder are refused.
    void addInUsbModeQueues()
    {
        ListFixture f;
        f.addNamed({"A"});
        f.module.isUDiskFlag = false;
        f.module.currentDirPath = QDir::toNativeSeparators(QStringLiteral("/media/m"));
        f.module.addUsbWaveNumList << 77;  // an earlier request of the session
        QSignalSpy update(f.list.get(), &SoundListController::moduleUpdate);
        ScriptedDialogs dialogs;
        const QString onModule = QDir::toNativeSeparators(QStringLiteral("/media/m/rm415/wav_data/001/5.wav"));
        f.list->addFiles({path("B.wav"), onModule, path("C.wav")});
        QCOMPARE(dialogs.shown(), QStringList{"Error|Adding the sound of a sampler pad is not supported. File location: "
                                              + crlf + onModule});
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.module.addUsbWaveList, (QStringList{path("B.wav"), path("C.wav")}));
        QCOMPARE(f.module.addUsbWaveNumList, (QVector<quint16>{77, 2, 3}));
        QCOMPARE(f.recordNumbers(), (QStringList{"1", "2", "3"}));
        QCOMPARE(update.count(), 1);
        QCOMPARE(update.at(0).at(0).toInt(), 1);
        QCOMPARE(update.at(0).at(1).toInt(), 0);
        // The next request starts a new queue.
        f.addNamed({"D"});
        QCOMPARE(f.module.addUsbWaveList, QStringList{path("D.wav")});
        QCOMPARE(f.module.addUsbWaveNumList.size(), 4);
    }

    // USB device mode: deleted sounds are queued; the rows stay until the
    // module has deleted the files.
    void deleteInUsbModeQueues()
    {
        ListFixture f;
        f.addNamed({"A", "B", "C"});
        f.module.isUDiskFlag = false;
        f.select({0, 2});
        QSignalSpy update(f.list.get(), &SoundListController::moduleUpdate);
        f.list->deleteSelected();
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.module.delUsbWaveList, (QStringList{path("C.wav"), path("A.wav")}));
        QCOMPARE(f.module.delUsbWaveNumList, (QVector<quint16>{3, 1}));
        QCOMPARE(f.recordNumbers(), QStringList{"2"});
        QCOMPARE(f.module.delProgressValue, 2);
        QCOMPARE(update.count(), 1);
        QCOMPARE(update.at(0).at(0).toInt(), 0);
        QVERIFY(f.list->deletionProgress());
        f.list->deletionProgress()->close();
    }

    void lockInUsbModeRefused()
    {
        ListFixture f;
        f.addNamed({"A"});
        f.module.isUDiskFlag = false;
        f.select({0});
        ScriptedDialogs dialogs;
        f.list->lockSelected(true);
        f.list->lockSelected(false);
        QCOMPARE(dialogs.shown(),
                 (QStringList{"Warning|In USB device mode, the sound lock function is not supported",
                              "Warning|In USB device mode, the sound unlock function is not supported"}));
        QCOMPARE(f.doc.waveLoadKitAttrList.at(0).wave_lock, quint8(1));
    }

    // A rebuilt list (loading, order modes) keeps the lock icons and the
    // name cache.
    void showRowsRebuilds()
    {
        ListFixture f;
        QSignalSpy replaced(f.list.get(), &SoundListController::modelReplaced);
        KitModel::SoundRow a;
        a.number = QStringLiteral("4");
        a.name = QStringLiteral("Four");
        a.file = path("4.wav");
        a.locked = true;
        KitModel::SoundRow b = a;
        b.number = QStringLiteral("2");
        b.name = QStringLiteral("Two");
        b.locked = false;
        f.list->showRows({a, b});
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(f.numbers(), (QStringList{"4", "2"}));
        QVERIFY(!f.top()->child(0, 0)->icon().isNull());
        QVERIFY(f.top()->child(1, 0)->icon().isNull());
        QCOMPARE(f.doc.soundList, (QVector<QString>{"Four", "Two"}));
        QCOMPARE(f.view.model(), f.list->model());
    }
};

QTEST_MAIN(TestSoundList)
#include "tst_soundlist.moc"
