// Drag and drop on bare widgets: sounds onto pad layers A and B, FS1 and
// FS2, the hi-hat layers and the sound list; kits onto kit-chain steps;
// audio files from outside onto the sound groups. The "mimeformat" data is
// built here as the drag sources build it, or broken on purpose.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/dropcontroller.h"
#include "editor/elidedlabel.h"
#include "editor/kitselection.h"
#include "model/kitchains.h"
#include "model/kitfileregistry.h"
#include "model/modulesoundqueue.h"
#include "model/soundaddress.h"
#include "model/soundlistrules.h"
#include "sounds/sounddrag.h"
#include "sounds/soundgroupmodel.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/soundpanelstate.h"
#include "tests/support/scripteddialogs.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

#include <memory>

namespace {

// Expected dialog texts join their two lines with a carriage return and line feed, so the messages
// built below for missing files use this between the name line and the path line.
const QString crlf = QStringLiteral("\r\n");

// Inside a pad cell: layer A's label on top, layer B's below it, and a
// strip at the bottom that is neither.
const QPoint OnA(10, 10);
// With the fixture's layout, label A covers rows 0 to 39 of the 100-pixel pad group and label B
// covers rows 50 to 89. OnA (y 10) lands on A, OnB (y 60) lands on B, and OnNeither (y 95) lands
// on the bottom strip. A pad with no B label therefore has nothing under OnB.
const QPoint OnB(10, 60);
const QPoint OnNeither(10, 95);

// Builds a sound drag exactly as the sound panel's drag source does. The unique_ptr takes
// ownership of the object SoundDrag::mimeData returns, so each call's data is freed at the end of
// the statement or scope that holds it.
std::unique_ptr<QMimeData> sound(const QString& name, const QString& file)
{
    return std::unique_ptr<QMimeData>(SoundDrag::mimeData(name, file));
}

// Puts arbitrary bytes under "mimeformat", the same format the sound and kit drags use. This lets
// a test hand the controller broken sound payloads or kit payloads written by hand.
std::unique_ptr<QMimeData> raw(const QByteArray& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("mimeformat"), bytes);
    return data;
}

// Imitates files dragged from another program: one local-file URL per path, in the given order.
// Repeated paths are kept, so a test can offer the same file twice in one drop.
std::unique_ptr<QMimeData> urls(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& p : paths)
        list << QUrl::fromLocalFile(p);
    data->setUrls(list);
    return data;
}

// Gives each test a fresh minimal window: pad cells, hi-hat boxes, kit-chain steps, the sound list
// and the sound groups, all wired into one DropController. Members are built in declaration order
// and destroyed in reverse. So dir exists before the constructor calls path(), and drops, which is
// handed list, groups, module, panel and d, is destroyed before any of them.
struct DropFixture {
    QTemporaryDir dir;
    EditorFixture ed;
    ModuleSoundQueue module;
    SoundPanelState panel;
    QTreeView* listView = nullptr;
    QStandardItemModel groupModel;
    QTreeView* groupsView = nullptr;
    std::unique_ptr<SoundListController> list;
    std::unique_ptr<SoundGroupsController> groups;
    DropWidgets d;
    std::unique_ptr<DropController> drops;
    // Three zeroed entries lent to KitFileRegistry::prepareRecord as a kit file's sound index.
    // openKitFile clears the pointer and count again before storing the record, so the stored
    // record does not point into this fixture.
    P_SOUND_INDEX kitFileTable[3] = {};

    // All pad groups share one rectangle at the window's origin, which is harmless because each
    // test names its pad by index. The pad labels are taken from the editor's pad map and moved
    // into these groups. That way the position of a drop inside a group picks layer A or B.
    DropFixture()
    {
        QWidget* root = &ed.root;
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
            auto* group = new QWidget(root);
            group->setGeometry(0, 0, 200, 100);
            d.padGroup[p] = group;
            QLabel* a = ed.w.padMap.labelA[p];
            a->setParent(group);
            a->setGeometry(0, 0, 200, 40);
            d.padLabelA[p] = a;
            // Some pads have no B label, as the FS2 row of padLayers shows. For those pads
            // d.padLabelB is only assigned when a label exists, and a drop at OnB hits no layer.
            if (QLabel* b = ed.w.padMap.labelB[p]) {
                b->setParent(group);
                b->setGeometry(0, 50, 200, 40);
                d.padLabelB[p] = b;
            }
        }
        d.kitNumber = ed.w.page.kitNumber;
        d.kitNo = ed.w.page.kitNo;

        // Hi-hat box i covers rows 50·i to 50·i+39 of the area. A drop at y 110 falls in box 2,
        // which is the third layer, hh_wave3. A drop at y 45 falls in the 10-pixel gap between
        // boxes 0 and 1 and hits no layer.
        d.hiHatArea = new QWidget(root);
        d.hiHatArea->setGeometry(0, 0, 200, 260);
        for (int i = 0; i < KitModel::HH_NUM_MAX; ++i) {
            auto* box = new QGroupBox(d.hiHatArea);
            box->setGeometry(0, i * 50, 200, 40);
            d.hiHatBox[i] = box;
        }

        // Step s occupies x 30·s to 30·s+24, so step index 4 spans x 120 to 144 and x 147 lies in
        // the gap before index 5 at 150. The area is 600 pixels wide to hold 20 steps of 30
        // pixels.
        d.stepArea = new QWidget(root);
        d.stepArea->setGeometry(0, 0, 20 * 30, 50);
        for (int s = 0; s < KitChains::STEP_COUNT; ++s) {
            QGroupBox* box = ed.c.stepBox[s];
            box->setParent(d.stepArea);
            box->setGeometry(s * 30, 0, 25, 40);
            d.stepBox[s] = box;
        }
        d.chainNo = ed.c.chainNo;

        // The list area is 300 pixels tall, but its view fills only the top 200. A point such as
        // (10, 250) is inside the area yet outside the view, which
        // soundListDropOutsideTheViewIsNotTaken relies on.
        d.listArea = new QWidget(root);
        d.listArea->setGeometry(0, 0, 200, 300);
        listView = new QTreeView(d.listArea);
        listView->setGeometry(0, 0, 200, 200);
        d.listView = listView;
        SoundListWidgets lw;
        lw.view = listView;
        // The list controller works on the editor document and the module queue. It is given its
        // item model here, before rows(), rowFile() and showRows() read its top item.
        list = std::make_unique<SoundListController>(ed.doc, module, lw);
        list->initTotalItemModel();

        // Starts the sound groups with "Drums" at row 0, holding one sound "Known" at known.wav in
        // the temporary folder, and an empty "Default" at row 1. Row 1 receives files when nothing
        // is selected. known.wav is the file that filesFromOutside offers as a duplicate.
        groupModel.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("File")});
        soundfilexml::strSoundGroup drums;
        drums.name = QStringLiteral("Drums");
        soundfilexml::strSoundItem known;
        known.name = QStringLiteral("Known");
        known.file = path(QStringLiteral("known.wav"));
        drums.soundList.append(known);
        soundfilexml::strSoundGroup other;
        other.name = QStringLiteral("Default");
        const QVector<soundfilexml::strSoundGroup> start{drums, other};
        SoundGroupModel::fill(&groupModel, start, QIcon());
        // Mirrors the same two groups into the panel state's kept group and sound lists, so the
        // panel starts in step with the model that tests later compare it against.
        SoundGroupModel::appendPanelLists(start, panel.leftGroupList, panel.leftSoundList);
        d.groupsArea = new QWidget(root);
        groupsView = new QTreeView(d.groupsArea);
        groupsView->setModel(&groupModel);
        // Rows are selected whole, so filesGoToTheCurrentGroup can make a sound row current and
        // expect its group to receive the files.
        groupsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        groupsView->setSelectionBehavior(QAbstractItemView::SelectRows);
        d.groupsView = groupsView;
        SoundGroupsWidgets gw;
        gw.view = groupsView;
        groups = std::make_unique<SoundGroupsController>(panel, &groupModel, module, gw);

        // The drop controller is made last, once every widget pointer in d has been filled in and
        // both controllers exist.
        drops = std::make_unique<DropController>(ed.doc, *list, *groups, module, panel, d);
    }

    // Native separators make expected paths match the form in which the controllers store and show
    // paths.
    QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

    // An audio file that exists.
    QString file(const QString& name) const
    {
        // Writes four bytes so the file exists and is not empty. The module test expects a wave
        // length and end of 4 because of these bytes. The file is closed when f goes out of scope.
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("RIFF");
        return path(name);
    }

    // A kit INI with three sounds, registered as opened; returns its path.
    QString openKitFile(const QString& name)
    {
        const QString kitFile = file(name);
        // The record is appended to the document's opened kit files only when prepareRecord
        // accepts it. kitFileSound checks that exactly one record is there before dropping an
        // address into it.
        KitModel::READ_RVKD_FILE r;
        r.file = kitFile;
        r.flag = 2;
        r.waveCount = 3;
        r.info.soundChunk.soundIndex = kitFileTable;
        r.info.soundChunk.soundCount = 3;
        const bool ok = KitFileRegistry::prepareRecord(r);
        r.info.soundChunk.soundIndex = nullptr;
        r.info.soundChunk.soundCount = 0;
        if (ok)
            ed.doc.rvkdFile.append(r);
        return kitFile;
    }

    // Reads the kit store, kitAttrList, for one kit. kitPadList, compared in padLayers, is the pad
    // panel's separate copy.
    const KitModel::KIT_PAD_SETTING& pad(int p, int kit = 0) const { return ed.doc.kitAttrList.at(kit).kpadChunk[p]; }
    // Row helpers read the list's top item: column 0 holds the sound's number and column 2 its
    // file.
    int rows() const { return list->topItem()->rowCount(); }
    QString rowFile(int r) const { return list->topItem()->child(r, 2)->text(); }
    QString rowNumber(int r) const { return list->topItem()->child(r, 0)->text(); }

    // Gives the list sounds numbered 1 .. count (files need not exist).
    void fillList(int count, int firstNumber = 1)
    {
        // Each sound n gets the name S n, the file /lib/s n.wav and the number n. It is added both
        // to the document's records and to the shown rows, so the document and the view agree, as
        // the controller expects.
        QVector<KitModel::SoundRow> rowsToShow;
        for (int i = 0; i < count; ++i) {
            const int n = firstNumber + i;
            const QString f = QStringLiteral("/lib/s%1.wav").arg(n);
            ed.doc.waveLoadKitAttrList.append(SoundListRules::newRecord(QStringLiteral("S%1").arg(n), f, quint16(n)));
            rowsToShow.append({QString::number(n), QStringLiteral("S%1").arg(n), f, false});
        }
        list->showRows(rowsToShow);
    }

    // A real event through the filter, as the window forwards it, offered
    // for actions with modifiers held; *answer: the action it was answered
    // with.
    bool send(QWidget* target, QEvent::Type type, const QPoint& pos, const QMimeData* data, bool* accepted,
              Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::DropAction* answer = nullptr)
    {
        // Builds the requested event from the same position, data, actions and modifiers. Any type
        // other than DragEnter or DragMove becomes a plain QDropEvent. The return value says
        // whether the filter took the event as its own, which is separate from whether the event
        // was accepted.
        bool handled = false;
        Qt::DropAction action = Qt::IgnoreAction;
        if (type == QEvent::DragEnter) {
            QDragEnterEvent e(pos, actions, data, Qt::LeftButton, modifiers);
            handled = drops->filter(target, &e);
            *accepted = e.isAccepted();
            action = e.dropAction();
        } else if (type == QEvent::DragMove) {
            QDragMoveEvent e(pos, actions, data, Qt::LeftButton, modifiers);
            handled = drops->filter(target, &e);
            *accepted = e.isAccepted();
            action = e.dropAction();
        } else {
            QDropEvent e(pos, actions, data, Qt::LeftButton, modifiers);
            handled = drops->filter(target, &e);
            *accepted = e.isAccepted();
            action = e.dropAction();
        }
        // The answer is written only when the caller asks for it. Tests that only care about
        // acceptance pass nothing.
        if (answer)
            *answer = action;
        return handled;
    }
};

} // namespace

class TestDrops : public QObject {
    Q_OBJECT

private slots:
    // Pad indices follow the row names: 2 is PAD3, 16 is TRIG8, 17 is FS1 and 18 is FS2. Layer 0
    // means A, 1 means B, and -1 means the drop hits no label. FS2 has a single label, so OnB
    // misses it.
    void padLayers_data()
    {
        QTest::addColumn<int>("pad");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("layer");  // -1: neither
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        const QString snare = QStringLiteral("snare.wav");
        const QString Snare = QStringLiteral("Snare");
        QTest::newRow("PAD3 wave B") << 2 << OnB << 1 << snare << Snare;
        QTest::newRow("PAD3 wave A") << 2 << OnA << 0 << snare << Snare;
        QTest::newRow("PAD3 neither label") << 2 << OnNeither << -1 << snare << Snare;
        QTest::newRow("TRIG8 wave B") << 16 << OnB << 1 << snare << Snare;
        QTest::newRow("FS1 wave A") << 17 << OnA << 0 << snare << Snare;
        QTest::newRow("FS2 below its one label") << 18 << OnB << -1 << snare << Snare;
        // Every kind of sound file the converter reads; a name of 50
        // characters is kept and shown whole by the label's text.
        QTest::newRow("PAD1 wave A, an AIFF of a long name")
            << 0 << OnA << 0 << QStringLiteral("long.aif")
            << QStringLiteral("FIFTY CHARACTERS OF A SOUND NAME THAT WIDENS CELLS");
        QTest::newRow("TRIG1 wave B, an AIFF-C") << 9 << OnB << 1 << QStringLiteral("tom.AIFC") << Snare;
        QTest::newRow("PAD5 wave A, a Wave64") << 4 << OnA << 0 << QStringLiteral("ride.w64") << Snare;
        QTest::newRow("FS1, an M4A") << 17 << OnA << 0 << QStringLiteral("hat.m4a") << Snare;
    }
    // Both layers are seeded with old names and files, and the panel copy with a volume of 77.
    // Only the layer under the drop may change. The sound still joins the list, and the list
    // starts empty, so the sound takes number 1.
    void padLayers()
    {
        QFETCH(int, pad);
        QFETCH(QPoint, pos);
        QFETCH(int, layer);
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        DropFixture f;
        KitModel::KIT_PAD_SETTING& before = f.ed.doc.kitAttrList[0].kpadChunk[pad];
        before.soundName0 = QStringLiteral("OldA");
        before.soundFile0 = QStringLiteral("/old/a.wav");
        before.soundName1 = QStringLiteral("OldB");
        before.soundFile1 = QStringLiteral("/old/b.wav");
        // A volume in the pad panel's copy must survive a drop that rewrites one of its files. The
        // check below compares it after the drop.
        const int volume = f.ed.doc.kitPadList[0][pad].aWaveVolume = 77;
        f.ed.doc.notifyKitChanged(0);
        const QString snare = f.file(fileName);

        QVERIFY(f.drops->dropOnPad(pad, pos, sound(name, snare).get()));
        QVERIFY(dialogs.messages.isEmpty());
        const KitModel::KIT_PAD_SETTING& p = f.pad(pad);
        QCOMPARE(p.soundName0, layer == 0 ? name : QStringLiteral("OldA"));
        QCOMPARE(p.soundFile0, layer == 0 ? snare : QStringLiteral("/old/a.wav"));
        QCOMPARE(p.soundName1, layer == 1 ? name : QStringLiteral("OldB"));
        QCOMPARE(p.soundFile1, layer == 1 ? snare : QStringLiteral("/old/b.wav"));
        // The pad cell shows it (a long name shortened, its text whole); the
        // pad panel's copy keeps its settings.
        QCOMPARE(f.ed.w.padMap.labelA[pad]->text(), p.soundName0);
        // The 50-character name is over 40, so the label must keep the whole name as its text
        // while showing a shortened form that ends in an ellipsis, U+2026.
        if (layer >= 0 && name.size() > 40) {
            QLabel* shown = layer == 0 ? f.ed.w.padMap.labelA[pad] : f.ed.w.padMap.labelB[pad];
            auto* label = qobject_cast<ElidedLabel*>(shown);
            QVERIFY(label);
            QCOMPARE(label->text(), name);
            QVERIFY2(label->shortened() && label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
        }
        if (layer >= 0) {
            const KitModel::KIT_PAD_SETTING& copy = f.ed.doc.kitPadList[0][pad];
            QCOMPARE(layer == 0 ? copy.soundFile0 : copy.soundFile1, snare);
            QCOMPARE(int(copy.aWaveVolume), volume);
        }
        // The sound joins the list, even when it landed on no label.
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.rowFile(0), snare);
        QCOMPARE(f.ed.doc.waveLoadKitAttrList.size(), 1);
        QCOMPARE(int(f.ed.doc.waveLoadKitAttrList.at(0).wave_No), 1);
    }

    // With the settings shown and pad 3 chosen, a drop on layer B must appear in the pad panel's
    // field at once. After commitShown, the kit store must hold the dropped name and file, so
    // committing the panel keeps the drop.
    void padDropIsShownOnThePadPanelAndKeptByTheCommit()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        f.ed.showSettings();
        f.ed.choosePad(2);
        const QString kick = f.file(QStringLiteral("kick.wav"));
        QVERIFY(f.drops->dropOnPad(2, OnB, sound(QStringLiteral("Kick"), kick).get()));
        QCOMPARE(f.ed.w.pad.waveBName->text(), QStringLiteral("Kick"));
        f.ed.page->commitShown();
        QCOMPARE(f.pad(2).soundName1, QStringLiteral("Kick"));
        QCOMPARE(f.pad(2).soundFile1, kick);
    }

    // The refusal names the sound on the first line and its path on the second, and leaves both
    // the pad and the list untouched.
    void missingFileIsRefusedWithItsPath()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString gone = f.path(QStringLiteral("gone.wav"));
        QVERIFY(!f.drops->dropOnPad(2, OnA, sound(QStringLiteral("Gone"), gone).get()));
        QCOMPARE(dialogs.shown(), QStringList{"Error|Gone does not exist." + crlf + "Please check path:" + gone});
        QVERIFY(f.pad(2).soundName0.isEmpty());
        QCOMPARE(f.rows(), 0);
        QVERIFY(f.ed.doc.waveLoadKitAttrList.isEmpty());
    }

    // Unlike PAD3 in the previous test, FS1 (pad 17) takes a sound whose file does not exist, with
    // no message, and the sound still joins the list.
    void footSwitchTestsNoFile()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString gone = f.path(QStringLiteral("gone.wav"));
        QVERIFY(f.drops->dropOnPad(17, OnA, sound(QStringLiteral("Gone"), gone).get()));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.pad(17).soundFile0, gone);
        QCOMPARE(f.rows(), 1);
    }

    // The address names a sound by kit file and index, and both the pad and the list keep the
    // address itself. Once the kit file is deleted, the refusal names the kit file's path rather
    // than the address. The list keeps its one earlier row.
    void kitFileSound()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString kitFile = f.openKitFile(QStringLiteral("K001.ini"));
        QCOMPARE(f.ed.doc.rvkdFile.size(), 1);
        const QString address = SoundAddress::make(kitFile, 1);
        QVERIFY(f.drops->dropOnPad(0, OnA, sound(QStringLiteral("Tom"), address).get()));
        QCOMPARE(f.pad(0).soundFile0, address);
        QCOMPARE(f.rowFile(0), address);

        // The kit file is gone from the disk: its path is named.
        QVERIFY(QFile::remove(kitFile));
        const QString other = SoundAddress::make(kitFile, 2);
        QVERIFY(!f.drops->dropOnPad(1, OnA, sound(QStringLiteral("Ride"), other).get()));
        QCOMPARE(dialogs.shown(), QStringList{"Error|Ride does not exist." + crlf + "Please check path:" + kitFile});
        QVERIFY(f.pad(1).soundFile0.isEmpty());
        QCOMPARE(f.rows(), 1);
    }

    // A sound kept in a kit file that is gone (moved away, never opened
    // here): every sound target says so, with the kit file's path, and
    // nothing changes.
    void goneKitFileIsNamed()
    {
        // Each of the four drops (two pads, the list and a hi-hat layer) must give its own
        // message, so four identical texts are expected in order.
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString kitFile = f.path(QStringLiteral("moved/kits.bin"));
        const QString address = SoundAddress::make(kitFile, 3);
        const QString said = "Error|Snare does not exist." + crlf + "Please check path:" + kitFile;
        for (int pad : {2, 17})
            QVERIFY(!f.drops->dropOnPad(pad, OnA, sound(QStringLiteral("Snare"), address).get()));
        QVERIFY(!f.drops->dropOnSoundList(QPoint(10, 10), sound(QStringLiteral("Snare"), address).get()));
        f.ed.page->switchTo(1);
        QVERIFY(!f.drops->dropOnHiHat(QPoint(10, 10), sound(QStringLiteral("Snare"), address).get()));
        QCOMPARE(dialogs.shown(), (QStringList{said, said, said, said}));
        QVERIFY(f.pad(2).soundFile0.isEmpty());
        QVERIFY(f.pad(17).soundFile0.isEmpty());
        QVERIFY(f.ed.doc.kitAttrList.at(0).pedalChunk.hh_wave1_file.isEmpty());
        QCOMPARE(f.rows(), 0);
    }

    // In each row, %1 becomes the temporary folder, %2 the opened kit file and %3 a copy of it
    // that was never opened. "U00007" asks for a sound beyond the three the opened file holds. The
    // last row is a kit payload, which no sound target takes.
    void brokenDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no star") << QByteArray("Snare /s/snare.wav");
        QTest::newRow("no name") << QByteArray(" *%1");
        QTest::newRow("no file") << QByteArray("Snare*  ");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not an audio file") << QByteArray("Notes*%1.txt");
        QTest::newRow("a folder") << QByteArray("Folder*%1");
        QTest::newRow("address of a kit file not opened") << QByteArray("Tom*%3:U00001");
        QTest::newRow("address of a sound the file lacks") << QByteArray("Tom*%2:U00007");
        QTest::newRow("a kit, not a sound") << QByteArray("12*Rock Kit");
    }
    // The same payload goes to two pads, the list and the hi-hat. Every target must refuse it
    // silently, with no message as a missing file would give, and leave the kit, the list and the
    // records as they were.
    void brokenDataIsRefused()
    {
        QFETCH(QByteArray, bytes);
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString kitFile = f.openKitFile(QStringLiteral("K001.ini"));
        // A kit file that is there but was never opened.
        const QString notOpened = f.path(QStringLiteral("K002.ini"));
        QVERIFY(QFile::copy(kitFile, notOpened));
        const QString text = QString::fromUtf8(bytes)
                                 .replace(QLatin1String("%1"), f.dir.path())
                                 .replace(QLatin1String("%2"), kitFile)
                                 .replace(QLatin1String("%3"), notOpened);
        const auto data = raw(text.toUtf8());
        const KitModel::soundKit before = f.ed.doc.kitAttrList.at(0);
        const QVector<KitModel::KIT_CHAIN> chains = f.ed.doc.kitChainList;

        for (int pad : {2, 17})
            QVERIFY(!f.drops->dropOnPad(pad, OnA, data.get()));
        QVERIFY(!f.drops->dropOnSoundList(QPoint(10, 10), data.get()));
        f.ed.page->switchTo(1);
        QVERIFY(!f.drops->dropOnHiHat(QPoint(10, 10), data.get()));

        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(f.ed.doc.kitAttrList.at(0).kpadChunk[2].soundName0.isEmpty());
        QVERIFY(f.ed.doc.kitAttrList.at(0).kpadChunk[17].soundName0.isEmpty());
        QCOMPARE(f.ed.doc.kitAttrList.at(0).pedalChunk.hh_wave1_name, before.pedalChunk.hh_wave1_name);
        QCOMPARE(f.rows(), 0);
        QVERIFY(f.ed.doc.waveLoadKitAttrList.isEmpty());
    }

    // Dropping the same file on two pads lists it once. A second file whose path begins with the
    // first one's full path is still a new sound. So the list ends with two rows, the second
    // holding the longer path.
    void samePadSoundListedOnce()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString snare = f.file(QStringLiteral("snare.wav"));
        // A file whose path holds the first one's is another sound.
        QDir(f.dir.path()).mkpath(QStringLiteral("snare.wav.d"));
        const QString longer = f.file(QStringLiteral("snare.wav.d/snare.wav"));
        QVERIFY(f.drops->dropOnPad(0, OnA, sound(QStringLiteral("Snare"), snare).get()));
        QVERIFY(f.drops->dropOnPad(1, OnB, sound(QStringLiteral("Snare"), snare).get()));
        QCOMPARE(f.rows(), 1);
        QVERIFY(f.drops->dropOnPad(2, OnA, sound(QStringLiteral("Snare2"), longer).get()));
        QCOMPARE(f.rows(), 2);
        QCOMPARE(f.rowFile(1), longer);
        QCOMPARE(f.pad(0).soundFile0, snare);
        QCOMPARE(f.pad(1).soundFile1, snare);
        QCOMPARE(f.pad(2).soundFile0, longer);
    }

    // The new sound's number comes from the largest number in use, 9, not from the last record, 2.
    // So it becomes 10, and its name is also appended to the document's sound list.
    void newSoundNumberedAfterTheLargest()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        // Sounds numbered 5, 9, 2: the last record is 2, the largest 9.
        QVector<KitModel::SoundRow> rows;
        for (int n : {5, 9, 2}) {
            const QString file = QStringLiteral("/lib/s%1.wav").arg(n);
            f.ed.doc.waveLoadKitAttrList.append(
                SoundListRules::newRecord(QStringLiteral("S%1").arg(n), file, quint16(n)));
            rows.append({QString::number(n), QStringLiteral("S%1").arg(n), file, false});
        }
        f.list->showRows(rows);
        const QString snare = f.file(QStringLiteral("snare.wav"));
        QVERIFY(f.drops->dropOnSoundList(QPoint(10, 10), sound(QStringLiteral("Snare"), snare).get()));
        QCOMPARE(f.rows(), 4);
        QCOMPARE(f.rowNumber(3), QStringLiteral("10"));
        QCOMPARE(int(f.ed.doc.waveLoadKitAttrList.last().wave_No), 10);
        QCOMPARE(f.ed.doc.soundList.last(), QStringLiteral("Snare"));
    }

    void soundLimit_data()
    {
        QTest::addColumn<bool>("onPad");
        QTest::newRow("pad") << true;
        QTest::newRow("sound list") << false;
    }
    // With the list already full, both a pad drop and a list drop are refused with the same
    // warning. Neither the pad, the shown rows nor the records change.
    void soundLimit()
    {
        QFETCH(bool, onPad);
        ScriptedDialogs dialogs;
        DropFixture f;
        f.fillList(SoundListRules::MaxSounds);
        const QString snare = f.file(QStringLiteral("snare.wav"));
        const auto data = sound(QStringLiteral("Snare"), snare);
        const bool taken = onPad ? f.drops->dropOnPad(3, OnA, data.get())
                                 : f.drops->dropOnSoundList(QPoint(10, 10), data.get());
        QVERIFY(!taken);
        QCOMPARE(dialogs.shown(), QStringList{"Warning|The number of sound can not exceed 9999."});
        QVERIFY(f.pad(3).soundName0.isEmpty());
        QCOMPARE(f.rows(), SoundListRules::MaxSounds);
        QCOMPARE(f.ed.doc.waveLoadKitAttrList.size(), SoundListRules::MaxSounds);
    }

    // The list holds three sounds, but its highest number is the maximum. Dropping kick, already
    // listed in row 0, onto a pad raises no warning and adds no row, because no new number is
    // needed.
    void listedSoundOfAFullListGoesOntoAPad()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        f.fillList(3);
        // The last number in use is 9,999 while the list holds three sounds.
        f.ed.doc.waveLoadKitAttrList.last().wave_No = quint16(SoundListRules::MaxSounds);
        const QString kick = f.file(QStringLiteral("kick.wav"));
        f.ed.doc.waveLoadKitAttrList[0].file = kick;
        f.list->topItem()->child(0, 2)->setText(kick);
        QVERIFY(f.drops->dropOnPad(4, OnB, sound(QStringLiteral("S1"), kick).get()));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.pad(4).soundFile1, kick);
        QCOMPARE(f.rows(), 3);
    }

    // While the panel's dropToPadOrRight flag is set, the filter still takes the pad's events but
    // refuses them, and the pad stays empty. The sound list accepts the same data. Once the flag
    // is cleared, the pad accepts a move again.
    void severalSoundsSelectedPadsRefuse()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString snare = f.file(QStringLiteral("snare.wav"));
        const auto data = sound(QStringLiteral("Snare"), snare);
        f.panel.dropToPadOrRight = true;
        bool accepted = true;
        QVERIFY(f.send(f.d.padGroup[0], QEvent::DragEnter, OnA, data.get(), &accepted));
        QVERIFY(!accepted);
        QVERIFY(f.send(f.d.padGroup[0], QEvent::Drop, OnA, data.get(), &accepted));
        QVERIFY(!accepted);
        QVERIFY(f.pad(0).soundName0.isEmpty());
        QCOMPARE(f.rows(), 0);
        // The sound list takes them one by one.
        QVERIFY(f.send(f.d.listArea, QEvent::DragEnter, QPoint(10, 10), data.get(), &accepted));
        QVERIFY(accepted);
        QVERIFY(f.send(f.d.listArea, QEvent::Drop, QPoint(10, 10), data.get(), &accepted));
        QVERIFY(accepted);
        QCOMPARE(f.rows(), 1);

        f.panel.dropToPadOrRight = false;
        QVERIFY(f.send(f.d.padGroup[0], QEvent::DragMove, OnA, data.get(), &accepted));
        QVERIFY(accepted);
    }

    // y 250 is inside the list area but below its 200-pixel view, so the drop is not taken and no
    // row appears.
    void soundListDropOutsideTheViewIsNotTaken()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString snare = f.file(QStringLiteral("snare.wav"));
        QVERIFY(!f.drops->dropOnSoundList(QPoint(10, 250), sound(QStringLiteral("Snare"), snare).get()));
        QCOMPARE(f.rows(), 0);
    }

    // With the kit number field empty there is no current kit. A pad drop and a list drop are both
    // refused, and no kit in the store gains a sound on pad 0.
    void noCurrentKit()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        f.d.kitNumber->setText(QString());
        const QString snare = f.file(QStringLiteral("snare.wav"));
        const auto data = sound(QStringLiteral("Snare"), snare);
        QVERIFY(!f.drops->dropOnPad(0, OnA, data.get()));
        QVERIFY(!f.drops->dropOnSoundList(QPoint(10, 10), data.get()));
        QCOMPARE(f.rows(), 0);
        for (const KitModel::soundKit& kit : qAsConst(f.ed.doc.kitAttrList))
            QVERIFY(kit.kpadChunk[0].soundName0.isEmpty());
    }

    // Kit number 7 selects kit index 6 in the store. The drop at y 110 lands in box 2, so hh_wave3
    // and the third hi-hat name field get the sound while hh_wave2 stays empty. Hi-hat sounds do
    // not join the list.
    void hiHatLayer()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        f.ed.page->switchTo(7);
        f.d.kitNumber->setText(QStringLiteral("7"));
        const QString hat = f.file(QStringLiteral("hat.wav"));
        QVERIFY(f.drops->dropOnHiHat(QPoint(10, 110), sound(QStringLiteral("Hat"), hat).get()));
        const KitModel::PEDAL_SETTING& h = f.ed.doc.kitAttrList.at(6).pedalChunk;
        QCOMPARE(h.hh_wave3_name, QStringLiteral("Hat"));
        QCOMPARE(h.hh_wave3_file, hat);
        QVERIFY(h.hh_wave2_name.isEmpty());
        QCOMPARE(f.ed.w.page.hhName[2]->text(), QStringLiteral("Hat"));
        // No entry in the sound list, and the commit keeps the name.
        QCOMPARE(f.rows(), 0);
        f.ed.showSettings();
        f.ed.page->commitShown();
        QCOMPARE(f.ed.doc.kitAttrList.at(6).pedalChunk.hh_wave3_name, QStringLiteral("Hat"));

        // Between two layers: nothing.
        QVERIFY(!f.drops->dropOnHiHat(QPoint(10, 45), sound(QStringLiteral("Other"), hat).get()));
        QCOMPARE(f.ed.doc.kitAttrList.at(6).pedalChunk.hh_wave1_name, QString());
    }

    // Chain 3 is current. The payload is a kit number, a star and a name. x 130 lies in step index
    // 4, which receives kit 12 and shows the name KitChains gives it. Every other step stays at 0.
    void kitOntoChainStep()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        f.ed.c.chainNo->setValue(3);
        // Step 5 lies at x 120 .. 145.
        QVERIFY(f.drops->dropOnStep(QPoint(130, 10), raw("12*Kit 12").get()));
        QCOMPARE(KitChains::stepKit(f.ed.doc.kitChainList, 3, 4), 12);
        QCOMPARE(f.ed.c.stepLabel[4]->text(),
            KitChains::stepName(f.ed.doc.kitChainList, f.ed.doc.kitChainNameList, 3, 4));
        QVERIFY(!f.ed.c.stepLabel[4]->text().isEmpty());
        for (int s = 0; s < KitChains::STEP_COUNT; ++s) {
            if (s != 4)
                QCOMPARE(KitChains::stepKit(f.ed.doc.kitChainList, 3, s), 0);
        }
    }

    // An accepted payload carries a number, a star and a non-empty name, as kitOntoChainStep's
    // "12*Kit 12" does. These rows break one part each: no name, no star, a number of 0, 101 or
    // -3, or no number at all.
    void brokenKitDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty name") << QByteArray("12*");
        QTest::newRow("no star") << QByteArray("12");
        QTest::newRow("kit 0") << QByteArray("0*Kit");
        QTest::newRow("kit 101") << QByteArray("101*Kit");
        QTest::newRow("not a number") << QByteArray("Snare*/s/snare.wav");
        QTest::newRow("negative") << QByteArray("-3*Kit");
    }
    // Step index 4 of chain 2 is preset to kit 9, so a refused drop must leave the 9. x 147 lies
    // between step index 4 (ending at 144) and index 5 (starting at 150), so even a valid kit is
    // refused there.
    void brokenKitDataIsRefused()
    {
        QFETCH(QByteArray, bytes);
        ScriptedDialogs dialogs;
        DropFixture f;
        f.ed.c.chainNo->setValue(2);
        QVERIFY(f.ed.doc.kitChainList[2].curKitChain[2][0] == 0);
        f.ed.doc.kitChainList[2].curKitChain[2][4] = 9;
        QVERIFY(!f.drops->dropOnStep(QPoint(130, 10), raw(bytes).get()));
        QCOMPARE(KitChains::stepKit(f.ed.doc.kitChainList, 2, 4), 9);
        // Between the steps: nothing either.
        QVERIFY(!f.drops->dropOnStep(QPoint(147, 10), raw("12*Kit 12").get()));
        QCOMPARE(KitChains::stepKit(f.ed.doc.kitChainList, 2, 4), 9);
    }

    // The drop offers a, known (already in "Drums"), a text file, four other audio kinds and a
    // again. Answering Ok to the duplicate question adds known.wav as well, while No leaves it
    // out. The text file is skipped either way, and the second a.wav is added once under either
    // answer. The uppercase M4A extension is taken.
    void filesFromOutside_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("duplicates too") << int(QMessageBox::Ok)
                                        << QStringList{"a.wav", "known.wav", "b.mp3", "c.aif", "d.w64", "e.M4A"};
        QTest::newRow("without duplicates") << int(QMessageBox::No)
                                            << QStringList{"a.wav", "b.mp3", "c.aif", "d.w64", "e.M4A"};
    }
    // One question is asked for the whole drop, with Ok and No buttons. The files go to "Default"
    // in the order offered. Each new row's name is the file name without its extension, for
    // example "e" for e.M4A. "Drums" keeps its single sound.
    void filesFromOutside()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, added);
        ScriptedDialogs dialogs;
        DropFixture f;
        dialogs.answers << answer;
        const QString a = f.file(QStringLiteral("a.wav"));
        const QString known = f.file(QStringLiteral("known.wav"));
        const QString b = f.file(QStringLiteral("b.mp3"));
        const QString text = f.file(QStringLiteral("notes.txt"));
        const QString aiff = f.file(QStringLiteral("c.aif"));
        const QString wave64 = f.file(QStringLiteral("d.w64"));
        const QString m4a = f.file(QStringLiteral("e.M4A"));
        // Nothing selected: the bottom group ("Default", row 1).
        QVERIFY(f.drops->dropFiles(urls({a, known, text, b, aiff, wave64, m4a, a}).get()));
        QCOMPARE(dialogs.shown(),
            QStringList{"Information|Some files already exist. Do you want to add duplicate files?"});
        QCOMPARE(int(dialogs.messages.at(0).buttons), int(QMessageBox::Ok | QMessageBox::No));
        const QStandardItem* group = f.groupModel.item(1);
        QCOMPARE(group->rowCount(), added.size());
        for (int r = 0; r < added.size(); ++r) {
            QCOMPARE(group->child(r, 1)->text(), f.path(added.at(r)));
            QCOMPARE(group->child(r, 0)->text(), QFileInfo(added.at(r)).completeBaseName());
        }
        QCOMPARE(f.groupModel.item(0)->rowCount(), 1);
        // The kept names and the snapshot follow.
        QCOMPARE(f.panel.leftSoundList.value(0).size(), added.size());
        QCOMPARE(f.panel.soundGroupList.size(), 2);
        QCOMPARE(f.panel.soundGroupList.at(1).soundList.size(), added.size());
    }

    // A file manager drops a file whose name is not valid in the system's
    // encoding (the byte 0xE9 in a UTF-8 system) as a URL holding the byte
    // ("caf%E9.wav"); the program reads its path with U+FFFD in its place,
    // which names no file: refused, with a message naming it.
    void nameNotValidInTheSystemEncoding()
    {
        // The raw file name holds the byte 0xE9 after the folder path, and read is how Qt decodes
        // that path. When decoding and re-encoding give back the same bytes, the system can open
        // the file by its read name and there is nothing to test.
        ScriptedDialogs dialogs;
        DropFixture f;
        const QByteArray raw = QFile::encodeName(f.dir.path()) + "/caf\xE9.wav";
        const QString read = QFile::decodeName(raw);
        if (QFile::encodeName(read) == raw)
            QSKIP("the system's encoding decodes every byte");
        QFile made;
        // The file is created through fopen with the raw bytes, so its name on disk is the
        // undecodable one. AutoCloseHandle makes close() also close the FILE pointer.
        QVERIFY(made.open(::fopen(raw.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        made.close();
        // Qt removes a folder by the names it reads: this one goes here.
        const auto unlink = qScopeGuard([&raw] { ::unlink(raw.constData()); });
        const QVector<QString> kept = f.panel.leftSoundList.value(1);
        QMimeData data;
        // The URL percent-encodes every raw byte except '/', as a file manager would send it. The
        // check that follows confirms Qt turns it into the read path, not the name on disk.
        data.setData(QStringLiteral("text/uri-list"), "file://" + raw.toPercentEncoding("/") + "\r\n");
        QCOMPARE(data.urls().value(0).toLocalFile(), read);
        // The drop returns true even though nothing is added. A warning lists the path in native
        // form, the "Default" group stays empty and the panel's kept list for row 1 is unchanged.
        QVERIFY(f.drops->dropFiles(&data));
        QCOMPARE(dialogs.shown(),
                 QStringList{QStringLiteral("Warning|The names of these files are not valid in the system's encoding: "
                                            "the program cannot open them by the names it reads. Rename the files, "
                                            "then add them again. The change is not made.\r\n")
                             + QDir::toNativeSeparators(read)});
        QCOMPARE(f.groupModel.item(1)->rowCount(), 0);
        QCOMPARE(f.panel.leftSoundList.value(1), kept);
    }

    void filesGoToTheCurrentGroup()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString a = f.file(QStringLiteral("a.wav"));
        // The current row is the sound of group "Drums".
        const QModelIndex sound = f.groupModel.item(0)->child(0, 0)->index();
        f.groupsView->selectionModel()->setCurrentIndex(
            sound, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(f.drops->dropFiles(urls({a}).get()));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.groupModel.item(0)->rowCount(), 2);
        QCOMPARE(f.groupModel.item(0)->child(1, 1)->text(), a);
        QCOMPARE(f.groupModel.item(1)->rowCount(), 0);
        // Only non-audio files: nothing to add.
        QVERIFY(!f.drops->dropFiles(urls({f.file(QStringLiteral("x.txt"))}).get()));
    }

    void eventsReachTheirTargets()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        const QString snare = f.file(QStringLiteral("snare.wav"));
        const auto data = sound(QStringLiteral("Snare"), snare);
        bool accepted = false;
        // The enter position is OnA, but the drop lands at OnB, and it is the drop's own position
        // that picks layer B.
        QVERIFY(f.send(f.d.padGroup[5], QEvent::DragEnter, OnA, data.get(), &accepted));
        QVERIFY(accepted);
        QVERIFY(f.send(f.d.padGroup[5], QEvent::Drop, OnB, data.get(), &accepted));
        QVERIFY(accepted);
        QCOMPARE(f.pad(5).soundName1, QStringLiteral("Snare"));

        // Files are no sounds for a pad; sounds no files for the groups.
        const auto files = urls({snare});
        // Acceptance depends on the kind of data: a pad refuses file URLs, the groups refuse a
        // sound drag, and the groups accept files. Each event is still taken by the filter.
        QVERIFY(f.send(f.d.padGroup[5], QEvent::DragEnter, OnA, files.get(), &accepted));
        QVERIFY(!accepted);
        QVERIFY(f.send(f.d.groupsArea, QEvent::DragEnter, OnA, data.get(), &accepted));
        QVERIFY(!accepted);
        QVERIFY(f.send(f.d.groupsArea, QEvent::DragEnter, OnA, files.get(), &accepted));
        QVERIFY(accepted);

        // Other objects and other events are not the filter's.
        QVERIFY(!f.send(f.listView, QEvent::Drop, OnA, data.get(), &accepted));
        QEvent paint(QEvent::Paint);
        QVERIFY(!f.drops->filter(f.d.padGroup[5], &paint));
    }

    // Each drag is answered while it moves (the pointer shows the answer)
    // and when it is dropped. Files come from another program: taken only
    // by the groups, which keep their paths, so the answer is a copy; a
    // source that offers only a move would delete the file it thinks moved,
    // and is refused. A sound dragged inside the window keeps its move. A
    // text field takes text, not files.
    void dragAnswers_data()
    {
        // A target of "text" means the kit number field. The readOnly column makes the groups
        // refuse files. Added lists the files expected in the bottom group, "Default", after the
        // drop.
        QTest::addColumn<QString>("target");  // groups, pad, list, hihat, text
        QTest::addColumn<QStringList>("files"); // made in the folder; "/" at the end: a folder
        QTest::addColumn<QString>("kind");      // files (URLs), files and text (their addresses as text too,
                                                // as file managers send them), sound (the window's own drag of
                                                // the first), text
        QTest::addColumn<int>("actions");       // offered
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("readOnly");     // the groups of an editor without the group file
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("answer");        // the action answered when taken
        QTest::addColumn<QStringList>("added"); // to the bottom group
        // Action and modifier values are stored as ints, since the data columns are declared as
        // int and dragAnswers casts them back. For example, copyOrMove with Shift held still
        // expects a copy in answer.
        const int copyOrMove = int(Qt::CopyAction | Qt::MoveAction);
        const int copy = int(Qt::CopyAction);
        const int move = int(Qt::MoveAction);
        const int none = int(Qt::NoModifier);
        const QString files = QStringLiteral("files");
        const QStringList wav{"a.wav"};
        const QStringList text{"notes.txt"};
        QTest::newRow("a text file onto the groups: refused")
            << "groups" << text << files << copyOrMove << none << false << false << 0 << QStringList();
        QTest::newRow("a WAV offered only for a move onto the groups: refused")
            << "groups" << wav << files << move << none << false << false << 0 << QStringList();
        QTest::newRow("a WAV offered for copy or move, Shift proposing the move: taken as a copy")
            << "groups" << wav << files << copyOrMove << int(Qt::ShiftModifier) << false << true << copy << wav;
        QTest::newRow("a WAV offered only for a copy: taken as a copy")
            << "groups" << wav << files << copy << none << false << true << copy << wav;
        QTest::newRow("a WAV and a text file: the WAV taken as a copy, the text skipped")
            << "groups" << QStringList{"notes.txt", "a.wav"} << files << copyOrMove << none << false << true << copy
            << wav;
        QTest::newRow("a folder named like a WAV onto the groups: refused")
            << "groups" << QStringList{"folder.wav/"} << files << copyOrMove << none << false << false << 0
            << QStringList();
        QTest::newRow("a WAV onto the groups of an editor without the group file: refused")
            << "groups" << wav << files << copyOrMove << none << true << false << 0 << QStringList();
        // Pads, the sound list and the hi-hat layers take sounds, not files.
        QTest::newRow("a text file onto a pad: refused")
            << "pad" << text << files << copyOrMove << none << false << false << 0 << QStringList();
        QTest::newRow("a WAV offered only for a move onto a pad: refused")
            << "pad" << wav << files << move << none << false << false << 0 << QStringList();
        QTest::newRow("a WAV onto a pad: refused")
            << "pad" << wav << files << copyOrMove << none << false << false << 0 << QStringList();
        QTest::newRow("a WAV onto the sound list: refused")
            << "list" << wav << files << copyOrMove << none << false << false << 0 << QStringList();
        QTest::newRow("a WAV onto a hi-hat layer: refused")
            << "hihat" << wav << files << copyOrMove << none << false << false << 0 << QStringList();
        QTest::newRow("a sound of the window's own drag onto a pad: its move kept")
            << "pad" << wav << QStringLiteral("sound") << move << none << false << true << move << QStringList();
        // The kit number field stands for every text field.
        QTest::newRow("a WAV offered only for a move onto a text field: refused")
            << "text" << wav << QStringLiteral("files and text") << move << none << false << false << 0 << QStringList();
        QTest::newRow("text onto a text field: the field's own answer")
            << "text" << QStringList() << QStringLiteral("text") << move << none << false << true << move
            << QStringList();
    }
    // Each row sends DragEnter, DragMove and Drop in turn to one target. All three must agree with
    // the row's taken flag, and when taken, each must answer the expected action. Afterwards the
    // groups, pad 2 and the kit number field are checked for side effects.
    void dragAnswers()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, files);
        QFETCH(QString, kind);
        QFETCH(int, actions);
        QFETCH(int, modifiers);
        QFETCH(bool, readOnly);
        QFETCH(bool, taken);
        QFETCH(int, answer);
        QFETCH(QStringList, added);
        ScriptedDialogs dialogs;
        DropFixture f;
        f.groups->setReadOnly(readOnly);
        QStringList paths;
        for (const QString& name : qAsConst(files)) {
            // Names ending in '/' are made as folders, so a folder named like a WAV can be offered
            // as a URL.
            if (name.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir(f.dir.path()).mkdir(name.chopped(1)));
                paths << f.path(name.chopped(1));
            } else {
                paths << f.file(name);
            }
        }
        std::unique_ptr<QMimeData> data;
        if (kind == QLatin1String("sound")) {
            data = sound(QStringLiteral("A"), paths.at(0));
        } else if (kind == QLatin1String("text")) {
            data = std::make_unique<QMimeData>();
            data->setText(QStringLiteral("7"));
        } else {
            data = urls(paths);
            // The text form of the first file's URL is added alongside the URLs, so a text field
            // sees text that contains a '/'.
            if (kind == QLatin1String("files and text"))
                data->setText(QUrl::fromLocalFile(paths.value(0)).toString());
        }
        const bool text = target == QLatin1String("text");
        QWidget* to = target == QLatin1String("groups") ? f.d.groupsArea
                      : target == QLatin1String("pad")  ? f.d.padGroup[2]
                      : target == QLatin1String("list") ? f.d.listArea
                      : text                            ? f.d.kitNumber
                                                        : f.d.hiHatArea;
        const QPoint at = target == QLatin1String("pad") ? OnA : QPoint(10, 10);
        // The kit number is set so a current kit exists, as noCurrentKit shows pad drops need one.
        // It also gives the final check a known text that contains no '/'.
        f.d.kitNumber->setText(QStringLiteral("1"));
        // The drop is sent after a refused move too: it must be refused alike.
        for (const QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop}) {
            bool accepted = !taken;
            Qt::DropAction action = Qt::IgnoreAction;
            if (text) {
                // A text field is no target of the window's filter: the
                // application delivers the events.
                std::unique_ptr<QDropEvent> e;
                const auto offered = Qt::DropActions(actions);
                const auto held = Qt::KeyboardModifiers(modifiers);
                // The events are built the same way as in send(), but delivered straight to the
                // field, so the line edit answers with its own handling.
                if (type == QEvent::DragEnter)
                    e = std::make_unique<QDragEnterEvent>(at, offered, data.get(), Qt::LeftButton, held);
                else if (type == QEvent::DragMove)
                    e = std::make_unique<QDragMoveEvent>(at, offered, data.get(), Qt::LeftButton, held);
                else
                    e = std::make_unique<QDropEvent>(at, offered, data.get(), Qt::LeftButton, held);
                QCoreApplication::sendEvent(to, e.get());
                accepted = e->isAccepted();
                action = e->dropAction();
            } else {
                QVERIFY(f.send(to, type, at, data.get(), &accepted, Qt::DropActions(actions),
                               Qt::KeyboardModifiers(modifiers), &action));
            }
            QVERIFY2(accepted == taken, qPrintable(QStringLiteral("event %1").arg(int(type))));
            if (taken)
                QCOMPARE(int(action), answer);
        }
        // No target may raise a dialog. Only "Default" may gain files, "Drums" keeps its one
        // sound, and pad 2 holds a file only after the window's own sound drag.
        QVERIFY(dialogs.messages.isEmpty());
        const QStandardItem* group = f.groupModel.item(1);
        QCOMPARE(group->rowCount(), added.size());
        for (int r = 0; r < added.size(); ++r)
            QCOMPARE(group->child(r, 1)->text(), f.path(added.at(r)));
        QCOMPARE(f.groupModel.item(0)->rowCount(), 1);
        QCOMPARE(f.pad(2).soundFile0, kind == QLatin1String("sound") ? paths.at(0) : QString());
        // A file's address never becomes the field's text.
        QVERIFY2(!f.d.kitNumber->text().contains(QLatin1Char('/')), qPrintable(f.d.kitNumber->text()));
    }

    void moduleModeQueuesNewSoundsAndNumbersModuleSounds()
    {
        ScriptedDialogs dialogs;
        DropFixture f;
        // The module's sound folder sits inside the temporary folder, and the module is pointed at
        // that folder with its isUDiskFlag cleared. The spy counts moduleUpdate signals from the
        // list controller.
        QDir(f.dir.path()).mkpath(QStringLiteral("RM415/WAV_DATA/001"));
        f.module.isUDiskFlag = false;
        f.module.currentDirPath = QDir::toNativeSeparators(f.dir.path());
        QSignalSpy updates(f.list.get(), &SoundListController::moduleUpdate);

        // A sound of the module, listed as number 7.
        const QString onModule = f.file(QStringLiteral("RM415/WAV_DATA/001/007.wav"));
        // 007.wav in the module folder is already listed as number 7. Dropping it onto layer B
        // sets the number to 7 and both length and end to 4, the byte count file() writes. No
        // signal is sent and no record is added.
        f.ed.doc.waveLoadKitAttrList.append(SoundListRules::newRecord(QStringLiteral("Mod7"), onModule, 7));
        QVERIFY(f.drops->dropOnPad(0, OnB, sound(QStringLiteral("Mod7"), onModule).get()));
        QCOMPARE(f.pad(0).soundFile1, onModule);
        QCOMPARE(int(f.pad(0).bWaveNo), 7);
        QCOMPARE(f.pad(0).bWaveLength, quint32(4));
        QCOMPARE(f.pad(0).bWaveEnd, quint32(4));
        QCOMPARE(updates.size(), 0);
        QCOMPARE(f.ed.doc.waveLoadKitAttrList.size(), 1);

        // A local sound is queued for the module once, numbered after 7.
        const QString local = f.file(QStringLiteral("local.wav"));
        // The same local sound is dropped twice. It is queued once for the module as number 8, one
        // above 7, with one moduleUpdate signal carrying 1, and it gains one record.
        QVERIFY(f.drops->dropOnPad(1, OnA, sound(QStringLiteral("Local"), local).get()));
        QVERIFY(f.drops->dropOnPad(2, OnA, sound(QStringLiteral("Local"), local).get()));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.at(0).at(0).toInt(), 1);
        QCOMPARE(f.module.addUsbWaveList, QStringList{local});
        QCOMPARE(f.module.addUsbWaveNumList, QVector<quint16>{8});
        QCOMPARE(f.ed.doc.waveLoadKitAttrList.size(), 2);
        QCOMPARE(f.pad(2).soundFile0, local);

        // A file of the module's sound folder that the list does not hold
        // is never sent to the module as a new sound.
        const QString stray = f.file(QStringLiteral("RM415/WAV_DATA/001/009.wav"));
        // Dropping a file from the module's folder that the list does not hold still succeeds. It
        // adds no record and sends no further signal, so nothing is queued for the module.
        QVERIFY(f.drops->dropOnSoundList(QPoint(10, 10), sound(QStringLiteral("Stray"), stray).get()));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(f.ed.doc.waveLoadKitAttrList.size(), 2);
    }
};

ZQE_EDITOR_TEST(TestDrops);
#include "tst_drops.moc"
