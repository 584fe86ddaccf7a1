// The sound groups panel on a bare tree view: creating, renaming and
// deleting groups and sounds with the "Default" rules, adding files to a
// group, the pick list's name check, and the drags a press starts.

#include "model/modulesoundqueue.h"
#include "sounds/soundgroupmodel.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundpanelstate.h"
#include "sounds/viewflags.h"
#include "tests/support/groupfilebounds.h"
#include "tests/support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <numeric>

using Group = soundfilexml::strSoundGroup;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Builds a group whose sounds are named by the list, each with the file folder/name.wav in native
// separators. For example, group("Fx", {"Boom"}) gives one sound, Boom, with the file
// "/s/Boom.wav", written with backslashes on Windows. An empty list gives a group with no sounds.
Group group(const QString& name, const QStringList& sounds, const QString& folder = QStringLiteral("/s"))
{
    Group g;
    g.name = name;
    for (const QString& n : sounds) {
        soundfilexml::strSoundItem s;
        s.name = n;
        s.file = QDir::toNativeSeparators(folder + QLatin1Char('/') + n + QStringLiteral(".wav"));
        g.soundList.append(s);
    }
    return g;
}

// Holds one panel under test. The model and the state's kept lists are filled from the same
// starting groups, and then a controller is built over them. Each test builds its own fixture, so
// only the globals the tests set by hand carry over between tests.
struct GroupsFixture {
    SoundPanelState state;
    ModuleSoundQueue module;
    QStandardItemModel model;
    QTreeView view;
    std::unique_ptr<SoundGroupsController> groups;
    QStringList drags;  // "name*file" of each drag, in order
    // Read through the widgets' rightPress callback on each press, so a test sets it to make the
    // next press count as a right-button press.
    bool rightPress = false;

    // The model and the kept lists are filled before the controller exists, so
    // updateSoundGroupList starts from the same groups the model shows. Passing mac as true
    // selects the macOS press rules that macPressFlags checks.
    explicit GroupsFixture(const QVector<Group>& start, bool mac = false)
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("File")});
        SoundGroupModel::fill(&model, start, QIcon());
        // Fills leftGroupList and leftSoundList from the groups; keptGroups and keptSounds below
        // read them bottom row first.
        SoundGroupModel::appendPanelLists(start, state.leftGroupList, state.leftSoundList);
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        SoundGroupsWidgets w;
        w.view = &view;
        // The callback captures this. groups is declared last, so it is destroyed first and never
        // outlives the fixture it points into.
        w.rightPress = [this] { return rightPress; };
        w.mac = mac;
        groups = std::make_unique<SoundGroupsController>(state, &model, module, w);
        groups->updateSoundGroupList();
        // Replaces the real drag with a recorder, so no drag loop runs in a test. Each call
        // appends the "mimeformat" payload to drags and returns MoveAction as if a drop had taken
        // it.
        groups->setDragRunner([this](QWidget*, QMimeData* data) -> Qt::DropAction {
            drags << QString::fromUtf8(data->data(QStringLiteral("mimeformat")));
            // The drag's text is the name.
            if (data->text() != drags.last().section(QLatin1Char('*'), 0, 0))
                drags.last().prepend(QStringLiteral("WRONG TEXT "));
            // The runner is handed the mime data and frees it once it has been read.
            delete data;
            return Qt::MoveAction;
        });
        // Edits to model items reach the controller only through this connection. The rename tests
        // rely on it, driving renames with setText alone.
        QObject::connect(&model, &QStandardItemModel::itemChanged, groups.get(), &SoundGroupsController::itemChanged);
    }

    QStringList groupNames() const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.item(r)->text();
        return out;
    }
    // Returns column 0 of the children of the group at row. The row must exist, because item(row)
    // is used without a check.
    QStringList soundsOf(int row) const
    {
        QStringList out;
        const QStandardItem* g = model.item(row);
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->child(r, 0)->text();
        return out;
    }
    // The kept names, top row first (they are kept bottom row first).
    QStringList keptGroups() const
    {
        QStringList out;
        // Reverses the kept order. For example, a kept list {"Fx", "Default", "Drums"} gives
        // {"Drums", "Default", "Fx"}, which matches groupNames.
        for (int i = state.leftGroupList.size() - 1; i >= 0; --i)
            out << state.leftGroupList.at(i);
        return out;
    }
    QStringList keptSounds(int row) const
    {
        // Sound lists are also kept bottom row first. With three rows, view row 0 reads entry 2
        // and row 2 reads entry 0.
        const int entry = model.rowCount() - 1 - row;
        // value() gives a default value for an entry out of range, so a missing entry compares as
        // an empty list.
        return QStringList(state.leftSoundList.value(entry).toList());
    }
    QModelIndex groupIndex(int row) const { return model.index(row, 0); }
    QModelIndex soundIndex(int groupRow, int row) const { return model.index(row, 0, groupIndex(groupRow)); }
    // Clears first, then selects whole rows in the order given. pressStartsDrags relies on that
    // order to predict the order of the drags.
    void select(const QVector<QModelIndex>& rows)
    {
        QItemSelectionModel* s = view.selectionModel();
        s->clearSelection();
        for (const QModelIndex& i : rows)
            s->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// Three groups with "Default" in the middle row, holding 2, 1 and 3 sounds. This lets tests select
// "Default" together with others and see it kept.
QVector<Group> standardGroups()
{
    return {group(QStringLiteral("Drums"), {"Kick", "Snare"}), group(QStringLiteral("Default"), {"Clap"}),
            group(QStringLiteral("Fx"), {"Boom", "Zap", "Hit"})};
}

} // namespace

// Registered so that QTest data columns can hold a vector of groups.
Q_DECLARE_METATYPE(QVector<Group>)

namespace {

// What each row of the bounds test does to the panel.
enum class Change { New, Add, Drop, RenameGroup, RenameSound };

} // namespace

// Registered so that the bounds test can use Change as a data column.
Q_DECLARE_METATYPE(Change)

class TestSoundGroups : public QObject {
    Q_OBJECT

private slots:
    // With no groups at all, addDefaultGroup adds "Default" as a non-editable row and keeps it.
    // With a group already present, it adds nothing.
    void defaultGroupAtStart()
    {
        GroupsFixture f({});
        f.groups->addDefaultGroup();
        QCOMPARE(f.groupNames(), QStringList{"Default"});
        QVERIFY(!f.model.item(0)->isEditable());
        QCOMPARE(f.keptGroups(), QStringList{"Default"});
        // Not when the file gave groups.
        GroupsFixture g({group(QStringLiteral("Mine"), {})});
        g.groups->addDefaultGroup();
        QCOMPARE(g.groupNames(), QStringList{"Mine"});
    }

    // ScriptedDialogs answers the panel's dialogs from queued answers. Here none is queued for the
    // text prompt, which the test treats as cancelled, and the blank-name error follows.
    void createGroup()
    {
        GroupsFixture f(standardGroups());
        ScriptedDialogs dialogs;
        // Cancelled.
        f.groups->createGroup();
        QCOMPARE(dialogs.shown(), QStringList{"Error|New category name can't be blank."});
        QCOMPARE(dialogs.textRequests.at(0).title, QStringLiteral("Create a new category"));
        QCOMPARE(dialogs.textRequests.at(0).label, QStringLiteral("Please enter name for the category."));
        // Blanks outside go, inner runs become one; a new group is the top row.
        dialogs.messages.clear();
        dialogs.textAnswers << QStringLiteral("  Big   Drums ");
        f.groups->createGroup();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.groupNames(), (QStringList{"Big Drums", "Drums", "Default", "Fx"}));
        QCOMPARE(f.keptGroups(), (QStringList{"Big Drums", "Drums", "Default", "Fx"}));
        QCOMPARE(f.view.currentIndex(), f.groupIndex(0));
        QCOMPARE(f.state.soundGroupList.at(0).name, QStringLiteral("Big Drums"));
        QVERIFY(f.model.item(0)->isEditable());
        // Names compare case-sensitively.
        dialogs.textAnswers << QStringLiteral("big drums") << QStringLiteral("Big Drums ");
        f.groups->createGroup();
        f.groups->createGroup();
        QCOMPARE(dialogs.shown(), QStringList{"Tip|The category already exists, please recreate a new category."});
        QCOMPARE(f.groupNames().first(), QStringLiteral("big drums"));
        QCOMPARE(f.model.rowCount(), 5);
    }

    // With "Default" alone selected, only the warning shows; no confirmation is asked and no row
    // goes.
    void deleteDefaultAlone()
    {
        GroupsFixture f(standardGroups());
        f.select({f.groupIndex(1)});
        ScriptedDialogs dialogs;
        f.groups->deleteSelected();
        QCOMPARE(dialogs.shown(), QStringList{"Warning|Deleting the 'Default' group is not supported."});
        QCOMPARE(f.model.rowCount(), 3);
    }

    void deleteDefaultWithOther()
    {
        GroupsFixture f(standardGroups());
        f.select({f.groupIndex(1), f.groupIndex(2)});
        ScriptedDialogs dialogs;
        // The answers are used in order: Ok dismisses the "Default" warning and Yes confirms. Fx
        // goes and "Default" stays, so two groups remain in the model, the kept lists and
        // soundGroupList.
        dialogs.answers << QMessageBox::Ok << QMessageBox::Yes;
        f.groups->deleteSelected();
        QCOMPARE(dialogs.shown(), (QStringList{"Warning|Deleting the 'Default' group is not supported.",
                                               "Delete|Are you sure to delete it?"}));
        QCOMPARE(f.groupNames(), (QStringList{"Drums", "Default"}));
        QCOMPARE(f.keptGroups(), (QStringList{"Drums", "Default"}));
        QCOMPARE(f.keptSounds(0), (QStringList{"Kick", "Snare"}));
        QCOMPARE(f.keptSounds(1), QStringList{"Clap"});
        QCOMPARE(f.state.soundGroupList.size(), 2);
    }

    // Drums selected, and the confirmation answered No: all three rows stay.
    void deleteAnsweredNo()
    {
        GroupsFixture f(standardGroups());
        f.select({f.groupIndex(0)});
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::No;
        f.groups->deleteSelected();
        QCOMPARE(f.model.rowCount(), 3);
    }

    // Every sound of a group selected: the group goes too, unless it is
    // "Default", which stays empty.
    void deleteAllSoundsOfGroups()
    {
        GroupsFixture f(standardGroups());
        // Both Drums sounds plus the only sound of "Default" are selected. Drums loses its row,
        // while "Default" stays with no sounds, in the model and in the kept lists.
        f.select({f.soundIndex(0, 0), f.soundIndex(0, 1), f.soundIndex(1, 0)});
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        f.groups->deleteSelected();
        QCOMPARE(f.groupNames(), (QStringList{"Default", "Fx"}));
        QVERIFY(f.soundsOf(0).isEmpty());
        QCOMPARE(f.keptGroups(), (QStringList{"Default", "Fx"}));
        QVERIFY(f.keptSounds(0).isEmpty());
        QCOMPARE(f.keptSounds(1), (QStringList{"Boom", "Zap", "Hit"}));
    }

    // A group with all its sounds, plus some sounds of another group.
    void deleteGroupAndSomeSounds()
    {
        GroupsFixture f(standardGroups());
        // Selects the Drums row with both its sounds, plus Boom and Hit of Fx. Once Drums goes, Fx
        // moves up to row 1 and keeps only Zap, in the model, the kept lists and soundGroupList.
        f.select({f.groupIndex(0), f.soundIndex(0, 0), f.soundIndex(0, 1), f.soundIndex(2, 0), f.soundIndex(2, 2)});
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes;
        f.groups->deleteSelected();
        QCOMPARE(f.groupNames(), (QStringList{"Default", "Fx"}));
        QCOMPARE(f.soundsOf(1), QStringList{"Zap"});
        QCOMPARE(f.keptSounds(1), QStringList{"Zap"});
        QCOMPARE(f.state.soundGroupList.at(1).soundList.size(), 1);
    }

    // A sound held inside a kit file stops the whole deletion.
    void deleteKitFileSoundRefused()
    {
        QVector<Group> start = standardGroups();
        // Zap's file becomes a path inside a kit file. Having that one sound in the selection
        // refuses the whole deletion, so Drums stays as well.
        start[2].soundList[1].file = QStringLiteral("/k/kits.bin:U00003");
        GroupsFixture f(start);
        f.select({f.groupIndex(0), f.soundIndex(2, 1)});
        ScriptedDialogs dialogs;
        f.groups->deleteSelected();
        QCOMPARE(dialogs.shown(), QStringList{"Tip|Deleting rvkd file is not supported!"});
        QCOMPARE(f.model.rowCount(), 3);
        QCOMPARE(f.soundsOf(2).size(), 3);
    }

    // A refused group name brings back the last accepted one.
    void renameGroup()
    {
        GroupsFixture f(standardGroups());
        ScriptedDialogs dialogs;
        // setText fires itemChanged. The controller then trims the outer blanks and collapses the
        // inner runs in place, giving "Effects One".
        f.model.item(2)->setText(QStringLiteral("  Effects   One "));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.model.item(2)->text(), QStringLiteral("Effects One"));
        QCOMPARE(f.keptGroups().at(2), QStringLiteral("Effects One"));
        // A blank name is refused, and the text goes back to the last accepted name, not to the
        // original "Fx".
        f.model.item(2)->setText(QStringLiteral("   "));
        QCOMPARE(dialogs.shown(), QStringList{"Warning|Group name can't be blank!"});
        // The title reads Warning, while the icon checked here is Question.
        QCOMPARE(dialogs.messages.at(0).icon, DialogService::Icon::Question);
        QCOMPARE(f.model.item(2)->text(), QStringLiteral("Effects One"));
        dialogs.messages.clear();
        // "Drums" is taken by row 0, so the rename is refused, and both the row and the kept list
        // still hold "Effects One".
        f.model.item(2)->setText(QStringLiteral("Drums"));
        QCOMPARE(dialogs.shown(), QStringList{"Warning|Creating duplicate group name is not supported."});
        QCOMPARE(f.model.item(2)->text(), QStringLiteral("Effects One"));
        QCOMPARE(f.keptGroups(), (QStringList{"Drums", "Default", "Effects One"}));
    }

    // Every way a group or a sound enters the panel, or a name grows: a
    // change that would make a file the reader refuses is not made, and the
    // user is told which bound it would pass; one that fills the file to
    // its bound is made.
    void boundsOfTheFile_data()
    {
        QTest::addColumn<QVector<Group>>("start");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("text");
        // An empty refusal means the change must be made with no dialog. Otherwise it is the
        // single expected dialog, as "title|text".
        QTest::addColumn<QString>("refusal");  // empty: the change is made
        const QString groupsFull =
            QStringLiteral("Warning|The sound group file holds at most 10000 groups: the change is not made.");
        const QString soundsFull =
            QStringLiteral("Warning|The sound group file holds at most 100000 sounds: the change is not made.");
        const QString bytesFull =
            QStringLiteral("Warning|The sound group file holds at most 128 MB: the change is not made.");
        QVector<Group> mostGroups;
        // G1 to G(MAX_GROUPS-1), one group short of the bound, so New fills the file exactly.
        for (int g = 1; g < soundfilexml::MAX_GROUPS; ++g)
            mostGroups.append(group(QStringLiteral("G%1").arg(g), {}));
        // Two sounds short of MAX_SOUNDS, so adding or dropping the two default files reaches the
        // bound exactly, while mostSounds is passed by them.
        const QVector<Group> twoSoundsShort{GroupFileBounds::manySounds(soundfilexml::MAX_SOUNDS - 2)};
        const QVector<Group> mostSounds{GroupFileBounds::manySounds(soundfilexml::MAX_SOUNDS)};
        // Per the row names, this is short of the byte bound by just what renaming to G12 or S12
        // takes up, so a name one character longer passes it.
        const QVector<Group> twoBytesShort = GroupFileBounds::nearlyFullFile(2);
        QTest::newRow("NEW, the last group") << mostGroups << Change::New << "Last" << QString();
        // Appended after the first row has been streamed, which stored its own copy. That row
        // starts one group short, and the next starts full.
        mostGroups.append(group(QStringLiteral("Last"), {}));
        QTest::newRow("NEW, one group more") << mostGroups << Change::New << "Extra" << groupsFull;
        // An empty text makes the Add and Drop rows add the test's own two files, /n/One.wav and
        // /n/Two.wav.
        QTest::newRow("ADD, the last two sounds") << twoSoundsShort << Change::Add << "" << QString();
        QTest::newRow("ADD, two sounds more") << mostSounds << Change::Add << "" << soundsFull;
        QTest::newRow("drop, the last two sounds") << twoSoundsShort << Change::Drop << "" << QString();
        QTest::newRow("drop, two sounds more") << mostSounds << Change::Drop << "" << soundsFull;
        QTest::newRow("group renamed to fill the file")
            << twoBytesShort << Change::RenameGroup << "G12" << QString();
        QTest::newRow("group renamed one byte longer")
            << twoBytesShort << Change::RenameGroup << "G123" << bytesFull;
        QTest::newRow("sound renamed to fill the file")
            << twoBytesShort << Change::RenameSound << "S12" << QString();
        QTest::newRow("sound renamed one byte longer")
            << twoBytesShort << Change::RenameSound << "S123" << bytesFull;
        // A name or path the file would not give back as it is (a control
        // character, U+FFFE, U+FFFF): refused where it enters.
        const QVector<Group> few{GroupFileBounds::manySounds(3)};
        const QString nameUnkept = QStringLiteral("Warning|The name holds a character that the sound group file "
                                                  "cannot keep (such as a control character): the change is not made.");
        const QString pathsUnkept = QStringLiteral("Warning|The sound group file cannot keep the paths of these files "
                                                   "(they hold a character such as a control character): the change "
                                                   "is not made.\r\n")
                                    + QDir::toNativeSeparators(QStringLiteral("/n/Kick\uFFFD01.wav"));
        // The escape is split as "\x01" "01" so that it ends after 01 instead of taking in the
        // digits that follow. For New, mid(7) drops the 7 letters of "Warning", so the expected
        // title is "Error" with the same text.
        QTest::newRow("NEW, a name with U+0001") << few << Change::New << "Kick\x01" "01" << "Error" + nameUnkept.mid(7);
        QTest::newRow("NEW, a name with U+FFFE") << few << Change::New << "Kick\uFFFE" << "Error" + nameUnkept.mid(7);
        QTest::newRow("ADD, a path with U+0001") << few << Change::Add << "/n/Kick\x01" "01.wav" << pathsUnkept;
        QTest::newRow("drop, a path with U+0001") << few << Change::Drop << "/n/Kick\x01" "01.wav" << pathsUnkept;
        QTest::newRow("drop, a path with U+FFFF") << few << Change::Drop << "/n/Kick\uFFFF" "01.wav" << pathsUnkept;
        // A tab is not refused: this row expects the file to be added.
        QTest::newRow("drop, a path with a tab") << few << Change::Drop << "/n/Kick\t01.wav" << QString();
        // A name not valid in the system's encoding (the byte 0xE9 in a
        // UTF-8 system) reaches the program with U+FFFD in its place, from
        // the file dialog and from a drop's URL alike: that path names no
        // file, and would name none after a restart.
        const QString undecoded = QFile::decodeName("/n/caf\xE9.wav");
        const QString namesUnreadable =
            QStringLiteral("Warning|The names of these files are not valid in the system's encoding: the program "
                           "cannot open them by the names it reads. Rename the files, then add them again. The change "
                           "is not made.\r\n")
            + QDir::toNativeSeparators(undecoded);
        if (undecoded.contains(QChar(QChar::ReplacementCharacter))) {
            QTest::newRow("ADD, a name with the byte 0xE9") << few << Change::Add << undecoded << namesUnreadable;
            QTest::newRow("drop, a name with the byte 0xE9") << few << Change::Drop << undecoded << namesUnreadable;
        }
        QTest::newRow("group renamed with U+0001") << few << Change::RenameGroup << "Many\x01" << nameUnkept;
        // A sound rename meets the sound name rule first, so a control character gets the
        // name-rule error instead of the file message.
        QTest::newRow("sound renamed with U+0001")
            << few << Change::RenameSound << "Kick\x01" "01"
            << "Error|The sound name must begin and end with an alphanumeric character and can be interspersed with "
               "an alphanumeric character, a space, and the following symbols:\r\n- _ .' ~";
    }

    void boundsOfTheFile()
    {
        QFETCH(QVector<Group>, start);
        QFETCH(Change, change);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        GroupsFixture f(start);
        ScriptedDialogs dialogs;
        // The files added: the row's text with one more, or two of the bounds' own.
        const QStringList added = (change == Change::Add || change == Change::Drop) && !text.isEmpty()
                                      ? QStringList{QStringLiteral("/n/One.wav"), text}
                                      : QStringList{QStringLiteral("/n/One.wav"), QStringLiteral("/n/Two.wav")};
        // The last row is the target for drops and renames. In mostGroups that is "Last"; in the
        // rows made with manySounds and nearlyFullFile it is their last group.
        const int lastGroup = f.model.rowCount() - 1;
        switch (change) {
        case Change::New:
            dialogs.textAnswers << text;
            f.groups->createGroup();
            break;
        case Change::Add:
            // Add finds its group by the name "Many", while Drop goes by row index; both reach the
            // same group in these rows.
            f.groups->addFiles(QStringLiteral("Many"), added);
            break;
        case Change::Drop:
            f.groups->addFilesToRow(lastGroup, added);
            break;
        case Change::RenameGroup:
            f.model.item(lastGroup)->setText(text);
            break;
        case Change::RenameSound:
            f.model.item(lastGroup)->child(0, 0)->setText(text);
            break;
        }
        // Read back from the model, so the checks see what the panel holds after the change.
        const QVector<Group> now = SoundGroupModel::collect(&f.model);
        // On a refusal, exactly one dialog shows. The group count, and the last group's name,
        // sound count and first sound name, match the start in the model, with soundGroupList the
        // same size.
        if (!refusal.isEmpty()) {
            QCOMPARE(dialogs.shown(), QStringList{refusal});
            QCOMPARE(now.size(), start.size());
            QCOMPARE(now.last().name, start.last().name);
            QCOMPARE(now.last().soundList.size(), start.last().soundList.size());
            QCOMPARE(now.last().soundList.value(0).name, start.last().soundList.value(0).name);
            QCOMPARE(f.state.soundGroupList.size(), start.size());
            return;
        }
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        // Accepted rows that start from one group of three sounds are written to XML and read
        // again. The added path must come back unchanged, and the count is 3 + 2 = 5.
        if (start.size() == 1 && start.first().soundList.size() == 3) {
            // Written, the groups read back as they are.
            QVERIFY(soundfilexml::keepsAsIs(added.last()));
            QVector<Group> read;
            QBuffer buffer;
            buffer.setData(soundfilexml::toXml(now));
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QVERIFY(soundfilexml().readSoundFileList(&buffer, read).ok());
            QCOMPARE(read.last().soundList.last().file, QDir::toNativeSeparators(added.last()));
            QCOMPARE(read.last().soundList.size(), 5);
            return;
        }
        // One bound is reached, none passed.
        const int sounds = std::accumulate(now.begin(), now.end(), 0,
                                           [](int n, const Group& g) { return n + g.soundList.size(); });
        const qint64 bytes = soundfilexml::toXml(now).size();
        QVERIFY(now.size() <= soundfilexml::MAX_GROUPS && sounds <= soundfilexml::MAX_SOUNDS
                && bytes <= soundfilexml::MAX_FILE_BYTES);
        QVERIFY(now.size() == soundfilexml::MAX_GROUPS || sounds == soundfilexml::MAX_SOUNDS
                || bytes == soundfilexml::MAX_FILE_BYTES);
    }

    // Three refusals: a blank name, a character outside the rule, and 17 letters, one more than
    // the 16 allowed.
    void renameSoundRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << "" << "Error|Sound name can't be blank!";
        QTest::newRow("exclamation mark")
            << "Kick!"
            << "Error|The sound name must begin and end with an alphanumeric character and can be interspersed with "
               "an alphanumeric character, a space, and the following symbols:\r\n- _ .' ~";
        QTest::newRow("seventeen letters") << "ABCDEFGHIJKLMNOPQ"
                                           << "Error|The maximum number of sound name's character can't exceed 16!";
    }

    void renameSoundRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        GroupsFixture f(standardGroups());
        QSignalSpy renamed(f.groups.get(), &SoundGroupsController::soundRenamed);
        ScriptedDialogs dialogs;
        // Renames Snare, child 1 of Drums. On refusal the old text comes back and no soundRenamed
        // is emitted.
        f.model.item(0)->child(1, 0)->setText(text);
        QCOMPARE(dialogs.shown(), QStringList{message});
        QCOMPARE(f.model.item(0)->child(1, 0)->text(), QStringLiteral("Snare"));
        QCOMPARE(renamed.count(), 0);
    }

    // An accepted sound name is kept and carried on by its file.
    void renameSoundAccepted()
    {
        GroupsFixture f(standardGroups());
        QSignalSpy renamed(f.groups.get(), &SoundGroupsController::soundRenamed);
        ScriptedDialogs dialogs;
        // An accepted name is kept, and soundRenamed carries the sound's file and then its new
        // name.
        f.model.item(0)->child(1, 0)->setText(QStringLiteral("Snare 2"));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.keptSounds(0), (QStringList{"Kick", "Snare 2"}));
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.at(0).at(0).toString(), QDir::toNativeSeparators(QStringLiteral("/s/Snare.wav")));
        QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Snare 2"));
        // Refused now: the name just kept comes back.
        f.model.item(0)->child(1, 0)->setText(QString());
        QCOMPARE(f.model.item(0)->child(1, 0)->text(), QStringLiteral("Snare 2"));
    }

    // No name rule in a group: the file's base name, whatever it is.
    void addFilesNoNameRule()
    {
        GroupsFixture f(standardGroups());
        ScriptedDialogs dialogs;
        // Each file's base name becomes the sound name, parentheses included. The blank entry adds
        // nothing, so Fx grows from 3 to 5, and the new sounds' file cells are not editable.
        f.groups->addFiles(QStringLiteral("Fx"), {QStringLiteral("/a/AcousticBassDrum01.wav"),
                                                  QStringLiteral("/a/Snare (Room).wav"), QStringLiteral("  ")});
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.soundsOf(2), (QStringList{"Boom", "Zap", "Hit", "AcousticBassDrum01", "Snare (Room)"}));
        QCOMPARE(f.keptSounds(2), f.soundsOf(2));
        QVERIFY(!f.model.item(2)->child(3, 1)->isEditable());
        QCOMPARE(f.state.soundGroupList.at(2).soundList.size(), 5);
        // No such group: nothing.
        f.groups->addFiles(QStringLiteral("Nope"), {QStringLiteral("/a/x.wav")});
        QCOMPARE(f.model.rowCount(), 3);
    }

    void addFromDialog()
    {
        GroupsFixture f(standardGroups());
        ScriptedDialogs dialogs;
        // Nothing selected.
        f.groups->addFromDialog();
        QCOMPARE(dialogs.shown(),
                 QStringList{"The selected sound category is not valid.|Choose a category to add sounds."});
        // A sound row current: its group takes the files; kit files are
        // dropped; the duplicate question answered No drops duplicates.
        dialogs.messages.clear();
        f.select({f.soundIndex(2, 1)});
        // Sets the current index without changing the selection; the group of the current sound
        // row, Fx, takes the files.
        f.view.selectionModel()->setCurrentIndex(f.soundIndex(2, 1), QItemSelectionModel::NoUpdate);
        // /s/Kick.wav is already in Drums, so it counts as a duplicate, and the .rvkd file is left
        // out. Answering No to the duplicate question leaves only New to be added.
        dialogs.fileAnswers << QStringList{"/s/Kick.wav", "/n/New.wav", "/n/kits.rvkd"};
        dialogs.answers << QMessageBox::No;
        f.groups->addFromDialog();
        QCOMPARE(dialogs.shown(),
                 QStringList{"Information|Some files already exist. Do you want to add duplicate files?"});
        QCOMPARE(f.soundsOf(2), (QStringList{"Boom", "Zap", "Hit", "New"}));
        // OK keeps the duplicates.
        dialogs.messages.clear();
        // Ok to the same question adds the duplicate Kick to Fx.
        dialogs.fileAnswers << QStringList{"/s/Kick.wav"};
        dialogs.answers << QMessageBox::Ok;
        f.groups->addFromDialog();
        QCOMPARE(f.soundsOf(2).last(), QStringLiteral("Kick"));
        // Cancelled: the Windows program says so.
        dialogs.messages.clear();
        // No file answer is queued, so the dialog counts as cancelled, and a warning with only a
        // Yes button shows.
        f.groups->addFromDialog();
        QCOMPARE(dialogs.shown(), QStringList{"Warning|Choose no file!"});
        QCOMPARE(dialogs.messages.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    }

    // A press on one of three selected sounds starts three drags in
    // selection order, several sounds refuse pads, the last is picked.
    void pressStartsDrags()
    {
        // Real files are made because a press checks that the sound's file exists (see
        // pressMissingFile); opening them WriteOnly creates them empty.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        for (const char* n : {"Boom", "Zap", "Hit"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".wav"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        GroupsFixture f({group(QStringLiteral("Fx"), {"Boom", "Zap", "Hit"}, folder)});
        auto file = [&](const QString& n) { return QDir::toNativeSeparators(folder + "/" + n + ".wav"); };
        // Selected in the order Hit, Boom, Zap. A press on Boom still drags all three, in that
        // order.
        f.select({f.soundIndex(0, 2), f.soundIndex(0, 0), f.soundIndex(0, 1)});
        // After a press that drags several sounds, dropToPadOrRight is set and dragLeftOrRight is
        // reset to 0.
        f.module.isUDiskFlag = false;
        f.state.dragLeftOrRight = 1;
        f.groups->pressed(f.soundIndex(0, 0));
        QCOMPARE(f.drags, (QStringList{"Hit*" + file("Hit"), "Boom*" + file("Boom"), "Zap*" + file("Zap")}));
        QVERIFY(f.state.dropToPadOrRight);
        QCOMPARE(f.state.dragLeftOrRight, 0);

        // One sound: pads take it. A right press drags nothing.
        f.drags.clear();
        f.select({f.soundIndex(0, 1)});
        // A right press drags nothing, and with one sound selected it leaves dropToPadOrRight
        // false.
        f.rightPress = true;
        f.groups->pressed(f.soundIndex(0, 1));
        QVERIFY(f.drags.isEmpty());
        QVERIFY(!f.state.dropToPadOrRight);
        f.rightPress = false;
        f.groups->pressed(f.soundIndex(0, 1));
        QCOMPARE(f.drags, QStringList{"Zap*" + file("Zap")});

        // A press on a group starts nothing.
        f.drags.clear();
        // A press on a group row drags nothing.
        f.select({f.groupIndex(0)});
        f.groups->pressed(f.groupIndex(0));
        QVERIFY(f.drags.isEmpty());
    }

    // The macOS press: several rows drag only while the view's drag start
    // has passed the press on (leftbuttonflag), which the press then
    // clears; a press that belongs to a double click drags nothing and uses
    // the flag up; a single row drags directly.
    void macPressFlags()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        for (const char* n : {"Boom", "Zap", "Hit"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".wav"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        GroupsFixture f({group(QStringLiteral("Fx"), {"Boom", "Zap", "Hit"}, folder)}, true);
        auto file = [&](const QString& n) { return QDir::toNativeSeparators(folder + "/" + n + ".wav"); };
        // These globals outlive each test, so they are set here before they are relied on.
        isDoubleClick = false;
        leftbuttonflag = false;

        // Two rows, with leftbuttonflag false: the press drags nothing.
        f.select({f.soundIndex(0, 0), f.soundIndex(0, 2)});
        f.groups->pressed(f.soundIndex(0, 0));
        QVERIFY2(f.drags.isEmpty(), "a plain press on several rows leaves them to the view's drag start");

        // With the flag set, the same press drags both rows in selection order and clears the
        // flag.
        leftbuttonflag = true;
        f.groups->pressed(f.soundIndex(0, 0));
        QCOMPARE(f.drags, (QStringList{"Boom*" + file("Boom"), "Hit*" + file("Hit")}));
        QVERIFY(!leftbuttonflag);

        // One row drags at once.
        f.drags.clear();
        f.select({f.soundIndex(0, 1)});
        f.groups->pressed(f.soundIndex(0, 1));
        QCOMPARE(f.drags, QStringList{"Zap*" + file("Zap")});

        // After a double click: a right press keeps the flag, the next
        // other press drags nothing and clears it, the one after drags.
        f.drags.clear();
        // isDoubleClick is set: a right press leaves it set, the next left press drags nothing and
        // clears it, and the press after that drags.
        isDoubleClick = true;
        f.rightPress = true;
        f.groups->pressed(f.soundIndex(0, 1));
        QVERIFY(isDoubleClick);
        f.rightPress = false;
        f.groups->pressed(f.soundIndex(0, 1));
        QVERIFY(f.drags.isEmpty());
        QVERIFY(!isDoubleClick);
        f.groups->pressed(f.soundIndex(0, 1));
        QCOMPARE(f.drags, QStringList{"Zap*" + file("Zap")});
    }

    // The Windows press looks at none of the flags.
    void windowsPressIgnoresFlags()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* n : {"Boom", "Zap"}) {
            QFile file(dir.path() + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".wav"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        GroupsFixture f({group(QStringLiteral("Fx"), {"Boom", "Zap"}, dir.path())});
        // A fixture made without mac: with isDoubleClick true and leftbuttonflag false, both rows
        // still drag, and isDoubleClick is left as it was. It is reset at the end so that later
        // tests do not see it.
        isDoubleClick = true;
        leftbuttonflag = false;
        f.select({f.soundIndex(0, 0), f.soundIndex(0, 1)});
        f.groups->pressed(f.soundIndex(0, 0));
        QCOMPARE(f.drags.size(), 2);
        QVERIFY(isDoubleClick);
        isDoubleClick = false;
    }

    void pressMissingFile()
    {
        // The folder does not exist, so the press shows an error that names the sound and its
        // native path, joined by crlf, and starts no drag.
        GroupsFixture f({group(QStringLiteral("Fx"), {"Gone"}, QStringLiteral("/no/such/folder"))});
        f.select({f.soundIndex(0, 0)});
        ScriptedDialogs dialogs;
        f.groups->pressed(f.soundIndex(0, 0));
        const QString file = QDir::toNativeSeparators(QStringLiteral("/no/such/folder/Gone.wav"));
        QCOMPARE(dialogs.shown(), QStringList{"Error|Gone does not exist." + crlf + "Please check path:" + file});
        QVERIFY(f.drags.isEmpty());
    }

    // A pick-list name that breaks the rules takes a fallback name.
    void pickListNames()
    {
        // pickListItemChanged is wired to a separate model of two sounds under a "waveList" row. A
        // blank name is refused, and the row takes SOUND~00002 while the first row holds
        // SOUND~00001; a valid name shows no dialog.
        GroupsFixture f({});
        QStandardItemModel pick;
        auto* top = new QStandardItem(QStringLiteral("waveList"));
        pick.appendRow(top);
        top->appendRow({new QStandardItem(QStringLiteral("SOUND~00001")), new QStandardItem(QStringLiteral("/a"))});
        top->appendRow({new QStandardItem(QStringLiteral("Tom")), new QStandardItem(QStringLiteral("/b"))});
        QObject::connect(&pick, &QStandardItemModel::itemChanged, f.groups.get(),
                         &SoundGroupsController::pickListItemChanged);
        ScriptedDialogs dialogs;
        top->child(1, 0)->setText(QString());
        QCOMPARE(dialogs.shown(), QStringList{"Error|Sound name can't be blank!"});
        QCOMPARE(top->child(1, 0)->text(), QStringLiteral("SOUND~00002"));
        dialogs.messages.clear();
        top->child(1, 0)->setText(QStringLiteral("Floor Tom"));
        QVERIFY(dialogs.messages.isEmpty());
    }
};

// QTEST_MAIN gives main, which runs each private slot in turn. The moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestSoundGroups)
#include "tst_soundgroups.moc"
