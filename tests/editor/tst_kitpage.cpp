// The kit settings view: start state, kit switching by every control, the
// commit each switch makes, and stored values kept while browsing.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/kitselection.h"
#include "model/kitedits.h"
#include "tests/support/scripteddialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {

// Gives the document values that the widgets cannot show and values a
// commit would normalise already normalised, kit by kit differently.
void fillOddValues(KitDocument& doc)
{
    for (int k = 0; k < 100; ++k) {
        KitModel::soundKit& kit = doc.kitAttrList[k];
        kit.kit_name = QStringLiteral("Kit%1").arg(k + 1);
        // Kits 0, 3, 6 and so on get volume 150; the rest get their own index, so kit 4 has volume
        // 4.
        kit.kit_volume = quint8(k % 3 == 0 ? 150 : k);
        kit.kit_tempo = quint8(k % 4 == 0 ? 10 : 20 + k);
        kit.kit_effect1 = quint8(k % 12);
        kit.kit_effect2 = quint8((k + 5) % 13);
        kit.kit_effect3 = 7;
        // Odd k gives 10 and even k gives 255.
        kit.effect1_no = quint8(k % 2 ? 10 : 255);
        kit.effect1_ctrl1 = quint16(600 + k);
        kit.effect2_ctrl2 = 1000;
        kit.bottom_color = quint8(k % 17);
        kit.work_color = 16;
        // Reserved bytes start at zero because a commit clears them (see
        // commitKeepsWhatWidgetsCannotShow), so the byte image can stay equal after browsing.
        for (quint8& r : kit.reserved)
            r = 0;
        KitModel::PEDAL_SETTING& p = kit.pedalChunk;
        p.pedal_contrl = quint8(k % 20);
        p.hh_layer1 = 127;
        p.hh_layer2 = 3;
        p.hh_layer4 = 9;
        p.hh_wave2_name = QStringLiteral("HH%1").arg(k);
        p.active_fx = quint8(k % 18);
        p.active_no = 9;
        p.active_effectCtrl3 = quint16(k);
        // pad_link3 holds pad 5 twice, an equal pair the selectors refuse when it is entered;
        // browsing must still leave it as stored.
        p.pad_link3_1 = 5;
        p.pad_link3_2 = 5;
        p.pad_link4_2 = 30;
        // The link list is built from the same pedal fields, so both copies agree before browsing
        // starts.
        for (int g = 0; g < 5; ++g)
            doc.kitLinkList[k][g] = LinkGroups::group(kit, g);
        for (int i = 0; i < 19; ++i) {
            KitModel::KIT_PAD_SETTING& s = kit.kpadChunk[i];
            s.soundName0 = QStringLiteral("A%1-%2").arg(k).arg(i);
            s.soundName1 = i % 2 ? QString() : QStringLiteral("B%1").arg(i);
            s.aWavePan = quint8((k + i) * 7 % 130);
            s.bWavePan = quint8(i * 4);
            s.aWaveDecay = quint8(i % 2 ? 61 : 188);
            s.aWavePitch = quint8((k + i) % 27);
            s.aWaveVolume = quint8(i * 9);
            s.midi_channel = quint8(i + 5);
            s.midi_gate = quint8((k * 3 + i) % 90);
            s.ext_ctrl = quint8(i % 3);
            s.tempo_sync = quint8(i * 13);
            s.mute_group = quint8(i % 12);
            s.mode = quint8((k + i) % 9);
            s.loop = quint8(i % 6);
            s.trig_mode = quint8(i % 3);
            s.velocity = quint8(100 + i * 8);
            s.dynamic = quint8(i % 3);
            s.poly_mono = quint8(i % 3);
            s.midi_code = quint8(120 + i);
            s.aWavePitch_cent = s.bWavePitch_cent = 50;
            // Wave starts and lengths are zero, the value a commit leaves in the pedal's wave
            // starts and lengths.
            s.aWaveStartCluster = s.bWaveStartCluster = s.aWaveLength = s.bWaveLength = 0;
        }
        // The panel's copy holds the same pads.
        doc.kitPadList[k] = QVector<KitModel::KIT_PAD_SETTING>(std::begin(kit.kpadChunk), std::end(kit.kpadChunk));
    }
}

} // namespace

class TestKitPage : public QObject {
    Q_OBJECT

private slots:
    void startState()
    {
        EditorFixture f;
        // The document starts with 100 kits, each kit_no equal to its zero-based index, each with
        // 19 pads and effect lists of 8 and 16 entries.
        QCOMPARE(f.doc.kitAttrList.size(), 100);
        QCOMPARE(f.doc.kitNameList, QVector<QString>(100, QStringLiteral("New Kit")));
        QCOMPARE(f.doc.kitIndexList, QVector<int>(100, 1));
        for (int k = 0; k < 100; ++k) {
            QCOMPARE(int(f.doc.kitAttrList[k].kit_no), k);
            QCOMPARE(f.doc.kitPadList[k].size(), 19);
            QCOMPARE(f.doc.kitEffectList1[k].size(), 8);
            QCOMPARE(f.doc.kitEffectList4[k].size(), 16);
        }
        // Pad 8 of record 7 has midi code 42, so the pads do not all share one default.
        QCOMPARE(f.doc.kitPadList[7][8].midi_code, quint8(42));
        const KitPageWidgets& p = f.w.page;
        // The page opens on kit 1, with both kit controls and the name field and label in step.
        QCOMPARE(p.kitNo->value(), 1);
        QCOMPARE(p.kitNumber->text(), QStringLiteral("1"));
        QCOMPARE(p.kitName->text(), QStringLiteral("New Kit"));
        QCOMPARE(p.kitNameLabel->text(), QStringLiteral("New Kit"));
        QCOMPARE(p.volume->value(), 100);
        QCOMPARE(p.tempo->value(), 120);
        QCOMPARE(p.bottomColour->currentText(), QStringLiteral("Orange"));
        QCOMPARE(p.workColour->currentText(), QStringLiteral("Red"));
        QCOMPARE(p.pedalType->currentText(), QStringLiteral("HiHat-Control-PAD9"));
        QCOMPARE(p.hhLayer[0]->value(), 100);
        QCOMPARE(p.hhLayer[2]->value(), 40);
        // Label 1 reads 99 beside layer 0 at 100, and label 3 reads 39 beside layer 2 at 40.
        QCOMPARE(p.layerLabel[1]->text(), QStringLiteral("99"));
        QCOMPARE(p.layerLabel[3]->text(), QStringLiteral("39"));
        QCOMPARE(f.w.pad.midiCode->value(), 49);
        QCOMPARE(f.w.pad.midiChannel->currentText(), QStringLiteral("Global CH"));
        QCOMPARE(f.w.pad.waveAPan->currentText(), QStringLiteral("Center"));
        QCOMPARE(f.w.pad.polyMono->currentText(), QStringLiteral("Poly"));
        // Trigger type and velocity start disabled, with velocity still holding 127.
        QVERIFY(!f.w.pad.trigType->isEnabled());
        QVERIFY(!f.w.pad.velocity->isEnabled());
        QCOMPARE(f.w.pad.velocity->value(), 127);
    }

    // Settings view, kit 1, spin to 2, tempo 200, save: the tempo is kit 2's
    // and both kit controls show kit 2.
    void oneCurrentKit()
    {
        EditorFixture f;
        f.showSettings();
        // Spinning to 2 also updates the typed-number field and the selection's number.
        f.w.page.kitNo->setValue(2);
        QCOMPARE(f.w.page.kitNumber->text(), QStringLiteral("2"));
        QCOMPARE(f.page->selection().number(), 2);
        f.w.page.tempo->setValue(200);
        // commitShown writes the tempo to record 1, the shown kit 2; record 0 keeps the default
        // 120.
        f.page->commitShown();
        QCOMPARE(f.doc.kitAttrList[1].kit_tempo, quint8(200));
        QCOMPARE(f.doc.kitAttrList[0].kit_tempo, quint8(120));
        // A commit for a kit the view does not show writes nothing.
        f.w.page.tempo->setValue(90);
        // commitKit takes a one-based number, so 1 names record 0; with kit 2 shown, neither
        // record changes and the 90 on screen is dropped.
        f.page->commitKit(1);
        QCOMPARE(f.doc.kitAttrList[0].kit_tempo, quint8(120));
        QCOMPARE(f.doc.kitAttrList[1].kit_tempo, quint8(200));
    }

    // Every way to change the kit commits the kit left (on the settings
    // view), shows the next kit on both controls and the pad map.
    void switchByEveryControl_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("spin box") << "spin" << 5 << 9;
        QTest::newRow("previous") << "previous" << 5 << 4;
        QTest::newRow("next") << "next" << 5 << 6;
        QTest::newRow("typed") << "typed" << 5 << 42;
        // The last two rows step onto the ends of the range: 99 to 100 and 2 to 1.
        QTest::newRow("next to 100") << "next" << 99 << 100;
        QTest::newRow("previous to 1") << "previous" << 2 << 1;
    }
    void switchByEveryControl()
    {
        QFETCH(QString, how);
        QFETCH(int, from);
        QFETCH(int, to);
        ScriptedDialogs dialogs;
        EditorFixture f;
        // The target kit gets a name and a sound on pad 17 so the page and the pad map can be seen
        // to show it.
        f.doc.kitAttrList[to - 1].kit_name = "Target";
        f.doc.kitAttrList[to - 1].kpadChunk[17].soundName0 = "Foot";
        f.showSettings();
        f.w.page.kitNo->setValue(from);
        // The spy starts after the move to from, so only the switch under test is counted.
        QSignalSpy left(f.page.data(), &KitPageController::kitLeft);
        // Volume 7 is an uncommitted edit: the switch must write it into the kit left and not
        // carry it over, so the next kit shows its own 100.
        f.w.page.volume->setValue(7);
        if (how == "spin")
            f.w.page.kitNo->setValue(to);
        else if (how == "previous")
            f.page->previousKit();
        else if (how == "next")
            f.page->nextKit();
        else
            f.typeKitNumber(QString::number(to));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.doc.kitAttrList[from - 1].kit_volume, quint8(7));
        QCOMPARE(f.doc.kitAttrList[to - 1].kit_volume, quint8(100));
        QCOMPARE(f.w.page.kitNo->value(), to);
        QCOMPARE(f.w.page.kitNumber->text(), QString::number(to));
        QCOMPARE(f.page->shownKit(), to);
        QCOMPARE(f.w.page.kitName->text(), QStringLiteral("Target"));
        QCOMPARE(f.w.page.kitNameLabel->text(), QStringLiteral("Target"));
        QCOMPARE(f.w.padMap.labelA[17]->text(), QStringLiteral("Foot"));
        QCOMPARE(f.w.page.volume->value(), 100);
        // kitLeft is checked for the arrows and the typed number; its arguments are the kit left
        // and whether the switch came from typing.
        if (how != "spin") {
            QCOMPARE(left.size(), 1);
            QCOMPARE(left.first().at(0).toInt(), from);
            QCOMPARE(left.first().at(1).toBool(), how == "typed");
        }
    }

    // On the pads view a switch commits nothing; the settings view follows.
    void switchOnPadsViewCommitsNothing()
    {
        EditorFixture f;
        f.showSettings();
        // Tempo 150 stays uncommitted while the pads view is shown; pressing next then leaves
        // record 0 at 120.
        f.w.page.tempo->setValue(150);
        f.showPads();
        f.page->nextKit();
        QCOMPARE(f.doc.kitAttrList[0].kit_tempo, quint8(120));
        // The settings spin box still follows to kit 2.
        QCOMPARE(f.w.page.kitNo->value(), 2);
        f.page->commitShown();
        // The later commit leaves record 1 at 120, so the 150 on screen was not carried to kit 2.
        QCOMPARE(f.doc.kitAttrList[1].kit_tempo, quint8(120));
    }

    void loadingCommitsNothing()
    {
        EditorFixture f;
        f.showSettings();
        f.w.page.tempo->setValue(150);
        // While loading is set, switching to kit 3 makes no commit, so record 0 keeps 120 despite
        // the 150 on screen.
        f.page->setLoading(true);
        f.w.page.kitNo->setValue(3);
        f.page->setLoading(false);
        QCOMPARE(f.doc.kitAttrList[0].kit_tempo, quint8(120));
    }

    void arrowEnds()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        // Previous on kit 1 and next on kit 100 stay where they are and show no message.
        f.page->previousKit();
        QCOMPARE(f.page->shownKit(), 1);
        f.typeKitNumber("100");
        f.page->nextKit();
        QCOMPARE(f.page->shownKit(), 100);
        QVERIFY(dialogs.messages.isEmpty());
        // With the number field emptied, each arrow shows the blank-number warning once, and the
        // shown kit stays 100.
        f.w.page.kitNumber->setText(QString());
        f.page->nextKit();
        f.page->previousKit();
        QCOMPARE(dialogs.shown(), (QStringList{"Warning|The kit number can not be blank.",
                                      "Warning|The kit number can not be blank."}));
        QCOMPARE(f.page->shownKit(), 100);
    }

    void typedNumbers()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.typeKitNumber("1");
        QCOMPARE(f.page->shownKit(), 1);
        f.typeKitNumber("10");
        QCOMPARE(f.page->shownKit(), 10);
        QVERIFY(dialogs.messages.isEmpty());
        // Deleting the last digit empties the field: the message, and the
        // field shows the current kit again.
        f.typeKitNumber("");
        // Emptying the field by typing gives the range message, not the blank-number message the
        // arrows give.
        QCOMPARE(dialogs.shown(), QStringList{"Warning|The range of kit number is 1~100."});
        QCOMPARE(f.w.page.kitNumber->text(), QStringLiteral("10"));
        QCOMPARE(f.page->shownKit(), 10);
    }

    // Values the widgets cannot show are kept by a commit; the fields every
    // commit normalises are normalised.
    void commitKeepsWhatWidgetsCannotShow()
    {
        EditorFixture f;
        f.showSettings();
        KitModel::soundKit& k = f.doc.kitAttrList[1];
        k.bottom_color = 16;  // White: not in the box
        k.work_color = 9;
        k.kit_volume = 150;
        k.kit_tempo = 10;
        k.pedalChunk.pedal_contrl = 20;
        k.pedalChunk.hh_layer1 = 127;
        k.pedalChunk.hh_wave3_start = 99;
        k.pedalChunk.hh_wave5_length = 98;
        k.pedalChunk.reserved[3] = 4;
        k.kpadChunk[2].reserved[5] = 6;
        f.w.page.kitNo->setValue(2);
        // Bottom colour 16 matches no item, so the box shows none (-1); work colour 9 shows as
        // LigGreen.
        QCOMPARE(f.w.page.bottomColour->currentIndex(), -1);
        QCOMPARE(f.w.page.workColour->currentText(), QStringLiteral("LigGreen"));
        // Switching to kit 3 commits kit 2 from the widgets; the unshowable colour, volume 150,
        // tempo 10, pedal control 20 and layer 127 are kept, while the pedal's wave start and
        // length and the reserved bytes come back as zero.
        f.w.page.kitNo->setValue(3);
        QCOMPARE(k.bottom_color, quint8(16));
        QCOMPARE(k.work_color, quint8(9));
        QCOMPARE(k.kit_volume, quint8(150));
        QCOMPARE(k.kit_tempo, quint8(10));
        QCOMPARE(k.pedalChunk.pedal_contrl, quint8(20));
        QCOMPARE(k.pedalChunk.hh_layer1, quint8(127));
        QCOMPARE(k.pedalChunk.hh_wave3_start, quint32(0));
        QCOMPARE(k.pedalChunk.hh_wave5_length, quint32(0));
        QCOMPARE(k.pedalChunk.reserved[3], quint8(0));
        QCOMPARE(k.kpadChunk[2].reserved[5], quint8(0));
        QCOMPARE(k.reserved[0], quint8(0));
        // The user's choice is stored.
        f.w.page.kitNo->setValue(2);
        f.w.page.bottomColour->setCurrentText("Cyan");
        f.w.page.pedalType->setCurrentIndex(3);
        f.w.page.volume->setValue(60);
        f.page->commitShown();
        QCOMPARE(k.bottom_color, quint8(11));
        QCOMPARE(k.pedalChunk.pedal_contrl, quint8(3));
        QCOMPARE(k.kit_volume, quint8(60));
    }

    // A commit tells the document of a change only when the kit holds
    // another value afterwards: the view committed as it was shown, or
    // changed and changed back, or a kit whose only difference is in the
    // fields every commit normalises, is no edit.
    void commitIsAnEditOnlyWhenItChangesTheKit_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("edits");
        // edits is the expected number of kitChanged signals.
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("kit volume") << "volume" << 1;
        QTest::newRow("kit tempo") << "tempo" << 1;
        QTest::newRow("bottom colour") << "bottom" << 1;
        QTest::newRow("work colour") << "work" << 1;
        QTest::newRow("pedal type") << "pedal" << 1;
        QTest::newRow("hi-hat layer") << "layer" << 1;
        QTest::newRow("effect parameter") << "effect" << 1;
        QTest::newRow("pad panel, layer A volume") << "pad" << 1;
        QTest::newRow("kit name") << "name" << 1;
        // The last two rows undo a change, or touch only the fields every commit clears, and both
        // expect no signal.
        QTest::newRow("volume changed and back") << "volume back" << 0;
        QTest::newRow("normalised fields only") << "normalised" << 0;
    }
    void commitIsAnEditOnlyWhenItChangesTheKit()
    {
        QFETCH(QString, change);
        QFETCH(int, edits);
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        // An effect with parameters, taken in before the count starts.
        f.w.effects.type[0]->setCurrentText("DELAY");
        f.page->commitShown();
        // These values are set after the first commit and lie only in fields every commit clears,
        // so the next commit must clear them without emitting a change.
        if (change == QLatin1String("normalised")) {
            KitModel::soundKit& kit = f.doc.kitAttrList[0];
            kit.reserved[2] = 7;
            kit.pedalChunk.hh_wave2_start = 1234;
            kit.pedalChunk.reserved[0] = 5;
        }
        // A copy of the record before the change, compared with KitEdits::sameKit afterwards.
        const KitModel::soundKit before = f.doc.kitAttrList.at(0);
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        const KitPageWidgets& p = f.w.page;
        if (change == QLatin1String("volume"))
            p.volume->setValue(p.volume->value() - 10);
        else if (change == QLatin1String("tempo"))
            p.tempo->setValue(p.tempo->value() + 10);
        else if (change == QLatin1String("bottom"))
            p.bottomColour->setCurrentText("Cyan");
        else if (change == QLatin1String("work"))
            p.workColour->setCurrentText("Cyan");
        else if (change == QLatin1String("pedal"))
            p.pedalType->setCurrentIndex(3);
        else if (change == QLatin1String("layer"))
            p.hhLayer[2]->setValue(p.hhLayer[2]->value() - 1);
        else if (change == QLatin1String("effect"))
            f.w.effects.control[0][0]->setValue(300);
        else if (change == QLatin1String("pad"))
            f.w.pad.waveAVolume->setValue(f.w.pad.waveAVolume->value() - 1);
        else if (change == QLatin1String("name"))
            p.kitName->setText("Rock 1");
        else if (change == QLatin1String("volume back")) {
            const int v = p.volume->value();
            p.volume->setValue(v - 10);
            p.volume->setValue(v);
        }
        f.page->commitShown();
        QCOMPARE(changed.count(), edits);
        if (edits)
            QCOMPARE(changed.first().first().toInt(), 0);
        const KitModel::soundKit& kit = f.doc.kitAttrList.at(0);
        if (change == QLatin1String("normalised")) {
            // Normalised all the same.
            QCOMPARE(kit.reserved[2], quint8(0));
            QCOMPARE(kit.pedalChunk.hh_wave2_start, quint32(0));
            QCOMPARE(kit.pedalChunk.reserved[0], quint8(0));
        } else {
            // In every other row, the records are equal exactly when no edit is expected.
            QCOMPARE(KitEdits::sameKit(before, kit), edits == 0);
        }
        // A second commit of the same view changes nothing more.
        f.page->commitShown();
        QCOMPARE(changed.count(), edits);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void kitNameCommitted()
    {
        EditorFixture f;
        f.showSettings();
        f.w.page.kitName->setText("Rock 1");
        // setText alone is enough: the switch's commit stores the name in both the record and the
        // name list, and kit 2 then shows its own name.
        f.page->nextKit();
        QCOMPARE(f.doc.kitAttrList[0].kit_name, QStringLiteral("Rock 1"));
        QCOMPARE(f.doc.kitNameList[0], QStringLiteral("Rock 1"));
        QCOMPARE(f.w.page.kitName->text(), QStringLiteral("New Kit"));
        // A name that breaks the rule is not stored.
        f.w.page.kitName->setText("Bad!");
        f.page->previousKit();
        // Record 1 keeps the default because "Bad!" was refused.
        QCOMPARE(f.doc.kitAttrList[1].kit_name, QStringLiteral("New Kit"));
    }

    // Browsing all 19 pads of all 100 kits on the settings view changes no
    // byte of the kit records.
    void browsingChangesNothing()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        fillOddValues(f.doc);
        // Kit 1 is shown before the settings view, so that view first shows the odd values.
        f.page->showKit(1);
        f.showSettings();
        // The byte image is compared after browsing; it must not be empty, or the comparison would
        // prove nothing.
        const QByteArray before = f.kitChunkBytes();
        QVERIFY(!before.isEmpty());
        // Browsing is no edit: the document hears of no change.
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        // The panel's pad copies are saved separately, because they are compared field by field
        // below.
        QVector<KitModel::KIT_PAD_SETTING> padsBefore[100];
        for (int k = 0; k < 100; ++k)
            padsBefore[k] = f.doc.kitPadList[k];
        // The switch method rotates with k: the spin box when k % 3 is 1, typing when it is 2, and
        // next on multiples of 3; each lands on kit k because the previous round left kit k-1.
        for (int k = 1; k <= 100; ++k) {
            if (k % 3 == 0)
                f.page->nextKit();
            else if (k % 3 == 1)
                f.w.page.kitNo->setValue(k);
            else
                f.typeKitNumber(QString::number(k));
            QCOMPARE(f.page->shownKit(), k);
            // Choosing all 19 pads and a link group per kit exercises the pad panel and the link
            // selectors, and neither may write back.
            for (int p = 0; p < 19; ++p)
                f.choosePad(p);
            f.w.links.group->setCurrentIndex(k % 5);
        }
        // Ninety-nine presses reach kit 1 from kit 100; the last press at kit 1 does nothing.
        for (int k = 100; k >= 1; --k)
            f.page->previousKit();
        // The final commit on kit 1 must change nothing as well.
        f.page->commitShown();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.kitChunkBytes(), before);
        for (int k = 0; k < 100; ++k) {
            for (int p = 0; p < 19; ++p) {
                const KitModel::KIT_PAD_SETTING& a = padsBefore[k][p];
                const KitModel::KIT_PAD_SETTING& b = f.doc.kitPadList[k][p];
                QCOMPARE(b.aWavePan, a.aWavePan);
                QCOMPARE(b.mode, a.mode);
                QCOMPARE(b.velocity, a.velocity);
                QCOMPARE(b.midi_gate, a.midi_gate);
                QCOMPARE(b.soundName0, a.soundName0);
            }
        }
    }
};

ZQE_EDITOR_TEST(TestKitPage);
#include "tst_kitpage.moc"
