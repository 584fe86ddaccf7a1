// The hi-hat page: the threshold checks on the boxes (and what a refusal
// puts back after switching kits), Clear, one slot's display and the pick
// list that mirrors the sound list.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/elidedlabel.h"
#include "model/kitedits.h"
#include "model/namecodec.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Writes the three hi-hat layer thresholds of kit index k straight into the document; the page
// shows them only once kitNo, which counts from 1, is set to k + 1.
void setThresholds(KitDocument& doc, int k, int l1, int l2, int l3)
{
    KitModel::PEDAL_SETTING& p = doc.kitAttrList[k].pedalChunk;
    p.hh_layer1 = quint8(l1);
    p.hh_layer2 = quint8(l2);
    p.hh_layer3 = quint8(l3);
}

// Builds a sound record whose name goes through NameCodec::toField, capped at
// SOUND_NAME_LENGTH_MAX, with the given file path.
KitModel::SOUND_INDEX sound(const char* name, const QString& file)
{
    KitModel::SOUND_INDEX s;
    NameCodec::toField(QString::fromLatin1(name), s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX, QString());
    s.file = file;
    return s;
}

} // namespace

class TestHiHatPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy needs these pointer types registered to record the pick-list signals'
        // arguments.
        qRegisterMetaType<QStandardItemModel*>();
        qRegisterMetaType<QStandardItem*>("QStandardItem*");
    }

    // Rows show the rule the check keeps: an entry must stay at least 2 from each neighbouring
    // layer (100, 80, 40 here), so 82 over 80 is kept and 81 is refused, putting back the box's
    // last value.
    void thresholds_data()
    {
        QTest::addColumn<QVector<int>>("kit");  // the shown kit's layers 1 to 3
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("shows");     // the box afterwards
        // The label at index layer + 1 shows the entry minus one when accepted, for example layer
        // 1 at 82 gives label 1 the text "81"; a refusal leaves every label alone.
        QTest::addColumn<int>("label");     // labLayer index that changes, -1 none
        QTest::addColumn<QString>("text");
        const QVector<int> start{100, 80, 40};
        QTest::newRow("layer 1: 82 over 80") << start << 0 << 82 << 82 << 1 << "81";
        QTest::newRow("layer 1: 81 over 80") << start << 0 << 81 << 100 << -1 << "";
        QTest::newRow("layer 1: 126") << start << 0 << 126 << 126 << 1 << "125";
        QTest::newRow("layer 2: 98 under 100") << start << 1 << 98 << 98 << 2 << "97";
        QTest::newRow("layer 2: 99 under 100") << start << 1 << 99 << 80 << -1 << "";
        QTest::newRow("layer 2: 42 over 40") << start << 1 << 42 << 42 << 2 << "41";
        QTest::newRow("layer 2: 41 over 40") << start << 1 << 41 << 80 << -1 << "";
        QTest::newRow("layer 3: 2") << start << 2 << 2 << 2 << 3 << "1";
        QTest::newRow("layer 3: 78 under 80") << start << 2 << 78 << 78 << 3 << "77";
        QTest::newRow("layer 3: 79 under 80") << start << 2 << 79 << 40 << -1 << "";
        // With layer 2 at 4, layer 3 may be 2 but not 3, which sits only 1 below; the refused 3
        // falls back to 2.
        QTest::newRow("layer 3 under 4: 2") << QVector<int>{100, 4, 2} << 2 << 2 << 2 << 3 << "1";
        QTest::newRow("layer 3 under 4: 3") << QVector<int>{100, 4, 2} << 2 << 3 << 2 << -1 << "";
    }

    void thresholds()
    {
        QFETCH(QVector<int>, kit);
        QFETCH(int, layer);
        QFETCH(int, entry);
        QFETCH(int, shows);
        QFETCH(int, label);
        QFETCH(QString, text);
        EditorFixture f;
        f.showSettings();
        // Kit index 1 gets the row's thresholds, then kitNo 2 shows that kit so the boxes hold
        // them before the edit.
        setThresholds(f.doc, 1, kit[0], kit[1], kit[2]);
        f.w.page.kitNo->setValue(2);
        // Labels are captured before the edit so each untouched one can be checked as unchanged.
        const QStringList before{f.w.page.layerLabel[0]->text(), f.w.page.layerLabel[1]->text(),
            f.w.page.layerLabel[2]->text(), f.w.page.layerLabel[3]->text()};
        f.w.page.hhLayer[layer]->setValue(entry);
        // The check and its label update run when layerEdited is called for the layer whose box
        // was set.
        f.page->hiHat().layerEdited(layer);
        QCOMPARE(f.w.page.hhLayer[layer]->value(), shows);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.w.page.layerLabel[i]->text(), i == label ? text : before[i]);
        // The commit stores what the box shows.
        f.w.page.kitNo->setValue(3);
        // Switching to kit 3 committed kit index 1, so the stored byte is the accepted entry or,
        // after a refusal, the old value.
        const KitModel::PEDAL_SETTING& p = f.doc.kitAttrList[1].pedalChunk;
        const int stored[] = {p.hh_layer1, p.hh_layer2, p.hh_layer3};
        QCOMPARE(stored[layer], shows);
    }

    // A refused entry puts back the shown kit's own value, not one accepted
    // while another kit was shown.
    void refusalRestoresTheShownKitsOwnValue()
    {
        EditorFixture f;
        f.showSettings();
        // Kit index 1 (kit 2) gets 60, 40 and 20 while kit 1 is shown.
        setThresholds(f.doc, 1, 60, 40, 20);
        f.w.page.hhLayer[0]->setValue(110);
        // 110 is accepted on kit 1.
        f.page->hiHat().layerEdited(0);
        QCOMPARE(f.w.page.hhLayer[0]->value(), 110);
        f.w.page.kitNo->setValue(2);
        // Switching to kit 2 commits kit 1's 110 and loads kit 2's own 60.
        QCOMPARE(f.doc.kitAttrList[0].pedalChunk.hh_layer1, quint8(110));
        QCOMPARE(f.w.page.hhLayer[0]->value(), 60);
        f.w.page.hhLayer[0]->setValue(41);
        // 41 sits only 1 above kit 2's layer 2 of 40, so it is refused and the box returns to 60,
        // not the 110 accepted on kit 1.
        f.page->hiHat().layerEdited(0);
        QCOMPARE(f.w.page.hhLayer[0]->value(), 60);
        // An accepted value is what the next refusal puts back.
        f.w.page.hhLayer[0]->setValue(70);
        f.page->hiHat().layerEdited(0);
        f.w.page.hhLayer[0]->setValue(30);
        // 30 is refused and the box returns to 70, the value accepted just before.
        f.page->hiHat().layerEdited(0);
        QCOMPARE(f.w.page.hhLayer[0]->value(), 70);
        // Back on kit 1, kit 2's accepted 70 has been committed to kit index 1.
        f.w.page.kitNo->setValue(1);
        QCOMPARE(f.doc.kitAttrList[1].pedalChunk.hh_layer1, quint8(70));
        f.w.page.hhLayer[0]->setValue(50);
        // 50 is refused on kit 1, and the box returns to kit 1's own 110.
        f.page->hiHat().layerEdited(0);
        QCOMPARE(f.w.page.hhLayer[0]->value(), 110);
    }

    void clearEmptiesTheFiveSlotsOfTheCurrentKit()
    {
        EditorFixture f;
        f.showSettings();
        // Kits 7 and 8 (indices 6 and 7) get identical slots so that clearing one can be checked
        // against the other left intact.
        for (int k : {6, 7}) {
            KitModel::PEDAL_SETTING& p = f.doc.kitAttrList[k].pedalChunk;
            p.hh_wave1_name = QStringLiteral("Open B");
            p.hh_wave5_name = QStringLiteral("Pedal");
            p.hh_wave3_file = QStringLiteral("/s/c.wav");
            p.hh_wave2_no = 12;
            p.pedal_contrl = 3;
        }
        f.w.page.kitNo->setValue(7);
        QCOMPARE(f.w.page.hhName[0]->text(), QStringLiteral("Open B"));
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        // Clear works on the shown kit, kit 7, which is index 6.
        f.page->hiHat().clear();
        const KitModel::PEDAL_SETTING& p = f.doc.kitAttrList[6].pedalChunk;
        for (const QString* name : {&p.hh_wave1_name, &p.hh_wave2_name, &p.hh_wave3_name, &p.hh_wave4_name,
                 &p.hh_wave5_name, &p.hh_wave3_file})
            QVERIFY(name->isEmpty());
        // Every slot number becomes NO_SOUND, while the pedal control value 3 and layer 1's 100
        // are left as they were.
        for (quint16 no : {p.hh_wave1_no, p.hh_wave2_no, p.hh_wave3_no, p.hh_wave4_no, p.hh_wave5_no})
            QCOMPARE(no, KitEdits::NO_SOUND);
        QCOMPARE(p.pedal_contrl, quint8(3));
        QCOMPARE(p.hh_layer1, quint8(100));
        for (QLabel* l : f.w.page.hhName)
            QCOMPARE(l->text(), QString());
        // One kitChanged signal, carrying kit index 6, for the whole clear.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 6);
        QCOMPARE(f.doc.kitAttrList[7].pedalChunk.hh_wave1_name, QStringLiteral("Open B"));
        QCOMPARE(f.doc.kitAttrList[7].pedalChunk.hh_wave2_no, quint16(12));
        // Switching away keeps the cleared slots.
        f.w.page.kitNo->setValue(8);
        QCOMPARE(f.doc.kitAttrList[6].pedalChunk.hh_wave5_name, QString());
    }

    // A hi-hat name of 50 characters: the label keeps the whole name as its
    // text (what the kit page reads back and commits) and draws it
    // shortened; switching kits and back keeps it whole in the kit.
    void longNameShortenedAndKeptWhole()
    {
        EditorFixture f;
        f.showSettings();
        const QString name = QStringLiteral("FIFTY CHARACTERS OF A SOUND NAME THAT WIDENS CELLS");
        f.doc.kitAttrList[4].pedalChunk.hh_wave2_name = name;
        auto* label = qobject_cast<ElidedLabel*>(f.w.page.hhName[1]);
        QVERIFY(label);
        // The label is made much narrower than the 50-character name so it has to shorten it.
        label->resize(120, 20);
        // The size hint taken before the long name is shown must not change, so a long name does
        // not widen its cell.
        const QSize hint = label->sizeHint();
        f.w.page.kitNo->setValue(5);
        QCOMPARE(label->text(), name);
        QCOMPARE(label->sizeHint(), hint);
        // Only the drawn text is shortened, ending in the ellipsis U+2026; text() still returns
        // the whole name.
        QVERIFY2(label->shortened() && label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        // Committing and switching away and back writes back the whole name, equal to what is
        // stored, so no kitChanged is sent.
        f.page->commitShown();
        f.w.page.kitNo->setValue(6);
        f.w.page.kitNo->setValue(5);
        QCOMPARE(f.doc.kitAttrList[4].pedalChunk.hh_wave2_name, name);
        QCOMPARE(label->text(), name);
        QCOMPARE(changed.count(), 0);
    }

    void oneSlot()
    {
        EditorFixture f;
        // A copy of kit index 4, so changing the name below does not touch the document.
        KitModel::soundKit kit = f.doc.kitAttrList[4];
        kit.pedalChunk.hh_wave4_name = QStringLiteral("Close A");
        HiHatPageController& hh = f.page->hiHat();
        // Slot index 3 fills label 3 from hh_wave4_name and leaves the other four labels empty.
        hh.showSlot(kit, 4, 3);
        QCOMPARE(f.w.page.hhName[3]->text(), QStringLiteral("Close A"));
        kit.pedalChunk.hh_wave4_name = QStringLiteral("Other");
        // A slot index of 5 and second arguments of 100 and -1 are all ignored, so label 3 keeps
        // "Close A" though the copy now says "Other".
        hh.showSlot(kit, 4, 5);
        hh.showSlot(kit, 100, 3);
        hh.showSlot(kit, -1, 3);
        QCOMPARE(f.w.page.hhName[3]->text(), QStringLiteral("Close A"));
        for (int i : {0, 1, 2, 4})
            QCOMPARE(f.w.page.hhName[i]->text(), QString());
    }

    void pickListMirrorsTheSoundList()
    {
        EditorFixture f;
        HiHatPageController& hh = f.page->hiHat();
        QSignalSpy replaced(&hh, &HiHatPageController::pickListReplaced);
        // Before any sounds the pick list holds only its empty "waveList" group.
        QCOMPARE(hh.pickGroup()->text(), QStringLiteral("waveList"));
        QCOMPARE(hh.pickGroup()->rowCount(), 0);
        f.doc.waveLoadKitAttrList = {sound("Kick", QStringLiteral("/s/kick.wav")),
            sound("Snare", QStringLiteral("/k/a.bin:U00001")), sound("Hat", QStringLiteral("/s/hat.wav"))};
        // Notifying the sound change rebuilds the pick list as a new model, reported by a single
        // pickListReplaced.
        f.doc.notifySoundsChanged();
        QCOMPARE(replaced.count(), 1);
        QStandardItemModel* model = hh.pickList();
        QCOMPARE(f.w.hiHat.pickView->model(), model);
        // The model has one top row, the group, with Name and File columns; the view hides File.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("File"));
        QVERIFY(f.w.hiHat.pickView->isColumnHidden(1));
        QStandardItem* group = hh.pickGroup();
        // The group's children follow the records' order, with the name in column 0 and the file
        // in column 1.
        QCOMPARE(group->rowCount(), 3);
        const QStringList names{"Kick", "Snare", "Hat"};
        const QStringList files{"/s/kick.wav", "/k/a.bin:U00001", "/s/hat.wav"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(group->child(i, 0)->text(), names[i]);
            QCOMPARE(group->child(i, 1)->text(), files[i]);
        }
        // Rows 7 and -1 are out of range and ignored; only row 1, Snare, goes.
        hh.removePickListRow(1);
        hh.removePickListRow(7);
        hh.removePickListRow(-1);
        QCOMPARE(group->rowCount(), 2);
        QCOMPARE(group->child(0, 0)->text(), QStringLiteral("Kick"));
        QCOMPARE(group->child(1, 0)->text(), QStringLiteral("Hat"));

        // A rename in the list is reported; a new list is empty.
        QSignalSpy edited(&hh, &HiHatPageController::pickListItemChanged);
        // Editing a name in the pick list is reported once through pickListItemChanged.
        group->child(0, 0)->setText(QStringLiteral("Kick 2"));
        QCOMPARE(edited.count(), 1);
        // A new pick list is empty and counts as a second replacement.
        hh.newPickList();
        QCOMPARE(hh.pickGroup()->rowCount(), 0);
        QCOMPARE(replaced.count(), 2);
    }

    // Given the right-hand list's model, the pick list mirrors its rows in
    // their order (not the records'), also after the list changes; without
    // the model the records count again.
    void pickListMirrorsTheListModel()
    {
        EditorFixture f;
        HiHatPageController& hh = f.page->hiHat();
        f.doc.waveLoadKitAttrList = {sound("Kick", QStringLiteral("/s/kick.wav")),
            sound("Snare", QStringLiteral("/s/snare.wav"))};
        // The list model has three columns (number, name, file); the pick list copies the name and
        // file columns into its own 0 and 1.
        auto* list = new QStandardItemModel;
        auto* top = new QStandardItem(QStringLiteral("waveList"));
        list->appendRow(top);
        auto row = [](const char* number, const char* name, const char* file) {
            return QList<QStandardItem*>{new QStandardItem(QString::fromLatin1(number)),
                new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QString::fromLatin1(file))};
        };
        // The rows run Snare then Kick, the reverse of the records, to show which order the pick
        // list follows.
        top->appendRow(row("2", "Snare", "/s/snare.wav"));
        top->appendRow(row("1", "Kick", "/s/kick.wav"));
        hh.setSoundList(list);
        QStandardItem* group = hh.pickGroup();
        QCOMPARE(group->rowCount(), 2);
        QCOMPARE(group->child(0, 0)->text(), QStringLiteral("Snare"));
        QCOMPARE(group->child(0, 1)->text(), QStringLiteral("/s/snare.wav"));
        QCOMPARE(group->child(1, 0)->text(), QStringLiteral("Kick"));

        // The row is added only to the list model, not to the records, yet the rebuild on the next
        // notification picks it up.
        top->appendRow(row("3", "Hat", "/s/hat.wav"));
        f.doc.notifySoundsChanged();
        QCOMPARE(hh.pickGroup()->rowCount(), 3);
        QCOMPARE(hh.pickGroup()->child(2, 0)->text(), QStringLiteral("Hat"));

        // A list model that is gone leaves the records to mirror.
        delete list;
        // With the list model deleted, the rebuild falls back to the two records in their own
        // order, Kick first.
        hh.rebuildPickList();
        QCOMPARE(hh.pickGroup()->rowCount(), 2);
        QCOMPARE(hh.pickGroup()->child(0, 0)->text(), QStringLiteral("Kick"));
    }

    // A rename in the pick list that changes the sound list rebuilds the
    // list from inside the old list's own signal.
    void renameRebuildsTheListItCameFrom()
    {
        EditorFixture f;
        HiHatPageController& hh = f.page->hiHat();
        f.doc.waveLoadKitAttrList = {sound("Kick", QStringLiteral("/s/kick.wav"))};
        f.doc.notifySoundsChanged();
        // A guarded pointer to the old model, so its deletion can be seen without touching a
        // dangling pointer.
        QPointer<QStandardItemModel> old = hh.pickList();
        // The handler writes the new name into the record and notifies, which replaces the pick
        // list while the old model is still delivering its item-changed signal.
        connect(&hh, &HiHatPageController::pickListItemChanged, this, [&f](QStandardItem* item) {
            NameCodec::toField(item->text(), f.doc.waveLoadKitAttrList[0].wave_name,
                KitModel::SOUND_NAME_LENGTH_MAX, QString());
            f.doc.notifySoundsChanged();
        });
        hh.pickGroup()->child(0, 0)->setText(QStringLiteral("Kick 2"));
        QVERIFY(hh.pickList() != old);
        QCOMPARE(hh.pickGroup()->child(0, 0)->text(), QStringLiteral("Kick 2"));
        // Running posted deferred deletes before the check lets a model released through
        // deleteLater count as gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
    }
};

ZQE_EDITOR_TEST(TestHiHatPage);
#include "tst_hihatpage.moc"
