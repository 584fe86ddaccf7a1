// The pad settings panel: what a stored value shows, what a commit stores,
// the mode list and the mode rules.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/elidedlabel.h"
#include "editor/kitselection.h"
#include "model/padvalues.h"
#include "tests/support/scripteddialogs.h"

#include <QComboBox>
#include <QSpinBox>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Pad = KitModel::KIT_PAD_SETTING;

// ref gives a writable reference to one byte of a pad record. shown reads the text of the panel
// widget that displays that byte.
struct Field {
    std::function<quint8&(Pad&)> ref;
    std::function<QString(const PadPanelWidgets&)> shown;
};

// A combo box with no current item yields an empty string, so "no item" can be told from an item's
// text.
QString text(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QString() : c->currentText();
}

QString text(const QSpinBox* s)
{
    return QString::number(s->value());
}

// The map is built once. Its keys are the field names used in the data rows. Four fields read
// their widget's text() directly instead of going through the helpers above.
const QMap<QString, Field>& fields()
{
    static const QMap<QString, Field> map{
        {"aWavePan", {[](Pad& p) -> quint8& { return p.aWavePan; }, [](auto& w) { return text(w.waveAPan); }}},
        {"bWavePan", {[](Pad& p) -> quint8& { return p.bWavePan; }, [](auto& w) { return text(w.waveBPan); }}},
        {"aWaveDecay", {[](Pad& p) -> quint8& { return p.aWaveDecay; }, [](auto& w) { return text(w.waveADecay); }}},
        {"bWaveDecay", {[](Pad& p) -> quint8& { return p.bWaveDecay; }, [](auto& w) { return text(w.waveBDecay); }}},
        {"aWavePitch", {[](Pad& p) -> quint8& { return p.aWavePitch; }, [](auto& w) { return text(w.waveAPitch); }}},
        {"bWavePitch", {[](Pad& p) -> quint8& { return p.bWavePitch; }, [](auto& w) { return text(w.waveBPitch); }}},
        {"aWaveVolume", {[](Pad& p) -> quint8& { return p.aWaveVolume; }, [](auto& w) { return text(w.waveAVolume); }}},
        {"midi_gate", {[](Pad& p) -> quint8& { return p.midi_gate; }, [](auto& w) { return w.midiGate->text(); }}},
        {"midi_channel", {[](Pad& p) -> quint8& { return p.midi_channel; }, [](auto& w) { return text(w.midiChannel); }}},
        {"midi_code", {[](Pad& p) -> quint8& { return p.midi_code; }, [](auto& w) { return text(w.midiCode); }}},
        {"ext_ctrl", {[](Pad& p) -> quint8& { return p.ext_ctrl; }, [](auto& w) { return w.extCtrl->text(); }}},
        {"pad_output", {[](Pad& p) -> quint8& { return p.pad_output; }, [](auto& w) { return w.padOutput->text(); }}},
        {"tempo_sync", {[](Pad& p) -> quint8& { return p.tempo_sync; }, [](auto& w) { return w.tempoSync->text(); }}},
        {"mute_group", {[](Pad& p) -> quint8& { return p.mute_group; }, [](auto& w) { return text(w.muteGroup); }}},
        {"loop", {[](Pad& p) -> quint8& { return p.loop; }, [](auto& w) { return text(w.loop); }}},
        {"trig_mode", {[](Pad& p) -> quint8& { return p.trig_mode; }, [](auto& w) { return text(w.trigType); }}},
        {"velocity", {[](Pad& p) -> quint8& { return p.velocity; }, [](auto& w) { return text(w.velocity); }}},
        {"dynamic", {[](Pad& p) -> quint8& { return p.dynamic; }, [](auto& w) { return text(w.dynamic); }}},
        {"poly_mono", {[](Pad& p) -> quint8& { return p.poly_mono; }, [](auto& w) { return text(w.polyMono); }}},
        {"mode", {[](Pad& p) -> quint8& { return p.mode; }, [](auto& w) { return text(w.mode); }}},
    };
    return map;
}

// Stores value into field of pad of kit 1, in both copies.
void store(EditorFixture& f, int pad, const QString& field, int value)
{
    // Both copies get the same value, so the model and panel copies of kit 1 start equal.
    fields().value(field).ref(f.doc.kitAttrList[0].kpadChunk[pad]) = quint8(value);
    fields().value(field).ref(f.doc.kitPadList[0][pad]) = quint8(value);
}

// panelCopy picks the kitPadList copy; the default is the kitAttrList record. The byte is returned
// widened to int.
int stored(EditorFixture& f, int pad, const QString& field, bool panelCopy = false)
{
    Pad& p = panelCopy ? f.doc.kitPadList[0][pad] : f.doc.kitAttrList[0].kpadChunk[pad];
    return fields().value(field).ref(p);
}

} // namespace

class TestPadPanel : public QObject {
    Q_OBJECT

private slots:
    // Each row: a stored value, the text its widget shows ("" for no item or
    // an empty label). Browsing away from the pad keeps the stored value in
    // both copies, also where the widget could not show it.
    void storedValueShownAndKept_data()
    {
        // The shown column is the expected widget text; an empty string means no current item or
        // an empty label.
        QTest::addColumn<int>("pad");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // Pan runs from L16 at 0 through Center at 64 to R16 at 127. Values between the listed
        // items, such as 13, select no item.
        QTest::newRow("pan R16 127") << 3 << "aWavePan" << 127 << "R16";
        QTest::newRow("pan Center 64") << 3 << "aWavePan" << 64 << "Center";
        QTest::newRow("pan L16 0") << 3 << "aWavePan" << 0 << "L16";
        QTest::newRow("pan B L13 12") << 3 << "bWavePan" << 12 << "L13";
        QTest::newRow("pan between items") << 3 << "aWavePan" << 13 << "";
        QTest::newRow("pan 128") << 3 << "bWavePan" << 128 << "";
        QTest::newRow("decay 60 is 4") << 3 << "aWaveDecay" << 60 << "4";
        QTest::newRow("decay 255 is OFF") << 3 << "bWaveDecay" << 255 << "OFF";
        QTest::newRow("decay 61") << 3 << "aWaveDecay" << 61 << "";
        // Pitch shows stored minus 12: 0 shows -12 and 24 shows 12. The out-of-range 30 shows 0.
        QTest::newRow("pitch 0 is -12") << 3 << "aWavePitch" << 0 << "-12";
        QTest::newRow("pitch 12 is 0") << 3 << "aWavePitch" << 12 << "0";
        QTest::newRow("pitch 24 is 12") << 3 << "bWavePitch" << 24 << "12";
        QTest::newRow("pitch 30 shows 0") << 3 << "bWavePitch" << 30 << "0";
        QTest::newRow("volume 100") << 3 << "aWaveVolume" << 100 << "100";
        QTest::newRow("volume 150 clamped") << 3 << "aWaveVolume" << 150 << "100";
        QTest::newRow("gate OFF") << 3 << "midi_gate" << 0 << "OFF";
        QTest::newRow("gate ALT") << 3 << "midi_gate" << 1 << "ALT";
        // Gate values from 2 up show (stored − 1) / 10: 2 gives 0.1, 11 gives 1.0, 50 gives 4.9
        // and 81 gives 8.0.
        QTest::newRow("gate 0.1") << 3 << "midi_gate" << 2 << "0.1";
        QTest::newRow("gate 1.0") << 3 << "midi_gate" << 11 << "1.0";
        QTest::newRow("gate 4.9") << 3 << "midi_gate" << 50 << "4.9";
        QTest::newRow("gate 8.0") << 3 << "midi_gate" << 81 << "8.0";
        QTest::newRow("gate 90") << 3 << "midi_gate" << 90 << "";
        // The channel is shown one-based: stored 0 shows "1" and 16 shows "Global CH".
        QTest::newRow("channel 1") << 3 << "midi_channel" << 0 << "1";
        QTest::newRow("channel Global CH") << 3 << "midi_channel" << 16 << "Global CH";
        QTest::newRow("channel 20") << 3 << "midi_channel" << 20 << "";
        QTest::newRow("note 200 clamped") << 3 << "midi_code" << 200 << "127";
        QTest::newRow("ext ON") << 3 << "ext_ctrl" << 1 << "ON";
        QTest::newRow("ext 2") << 3 << "ext_ctrl" << 2 << "";
        QTest::newRow("output 3") << 3 << "pad_output" << 3 << "3";
        QTest::newRow("tempo sync 120") << 3 << "tempo_sync" << 120 << "120";
        QTest::newRow("tempo sync 10") << 3 << "tempo_sync" << 10 << "";
        QTest::newRow("mute 9") << 3 << "mute_group" << 9 << "9";
        QTest::newRow("mute 12") << 3 << "mute_group" << 12 << "";
        QTest::newRow("loop Infinite") << 3 << "loop" << 4 << "Infinite";
        QTest::newRow("loop 7") << 3 << "loop" << 7 << "";
        QTest::newRow("trigger Alt") << 3 << "trig_mode" << 1 << "Alt";
        QTest::newRow("trigger 3") << 3 << "trig_mode" << 3 << "";
        QTest::newRow("velocity 100") << 3 << "velocity" << 100 << "100";
        QTest::newRow("velocity 200 clamped") << 3 << "velocity" << 200 << "127";
        QTest::newRow("dynamic OFF") << 3 << "dynamic" << 0 << "OFF";
        QTest::newRow("dynamic 5") << 3 << "dynamic" << 5 << "";
        QTest::newRow("Mono") << 3 << "poly_mono" << 0 << "Mono";
        QTest::newRow("poly 2") << 3 << "poly_mono" << 2 << "";
        QTest::newRow("mode Mix") << 3 << "mode" << 6 << "Mix";
        QTest::newRow("mode Fade") << 3 << "mode" << 7 << "Fade";
        // HH Pedal (5) exists only in the foot switch list. On a pad it selects nothing, and FS2
        // has no Mix item.
        QTest::newRow("mode HH Pedal on a pad") << 3 << "mode" << 5 << "";
        QTest::newRow("mode 9") << 3 << "mode" << 9 << "";
        QTest::newRow("FS1 HH Pedal") << 17 << "mode" << 5 << "HH Pedal";
        QTest::newRow("FS1 Wave B Only") << 17 << "mode" << 1 << "";
        QTest::newRow("FS2 Mix") << 18 << "mode" << 6 << "";
    }
    void storedValueShownAndKept()
    {
        QFETCH(int, pad);
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        // The neighbour shows other values first, so that a widget left as it
        // was would show something else.
        store(f, 1, field, value == 0 ? 1 : 0);
        f.choosePad(1);
        store(f, pad, field, value);
        f.choosePad(pad);
        QCOMPARE(fields().value(field).shown(f.w.pad), shown);
        // Each pad switch commits the panel. The stored value must survive those commits even
        // where the widget could not show it, as with pan 13.
        f.choosePad(0);
        f.choosePad(pad);
        f.choosePad(2);
        QCOMPARE(stored(f, pad, field), value);
        QCOMPARE(stored(f, pad, field, true), value);
        // A value out of range must not raise any dialog.
        QVERIFY(dialogs.messages.isEmpty());
    }

    // What the user sets is what the commit stores.
    void userChangeCommitted()
    {
        EditorFixture f;
        f.showSettings();
        f.choosePad(3);
        f.w.pad.waveAPan->setCurrentText("R16");
        f.w.pad.waveBDecay->setCurrentText("2");
        f.w.pad.waveAPitch->setValue(-12);
        f.w.pad.waveBPitch->setValue(5);
        f.w.pad.midiCode->setValue(77);
        f.w.pad.midiChannel->setCurrentIndex(2);
        f.w.pad.muteGroup->setCurrentText("4");
        f.w.pad.dynamic->setCurrentText("OFF");
        f.w.pad.polyMono->setCurrentText("Mono");
        f.w.pad.waveBVolume->setValue(33);
        // The spy starts after the edits, since the commit happens only on the pad switch below.
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        f.choosePad(4);
        // Ten widget edits produce one kitChanged signal, for the single commit.
        QCOMPARE(changed.count(), 1);
        for (bool copy : {false, true}) {
            // Texts map back to stored bytes: R16 gives 127, pitch -12 gives 0, pitch 5 gives 17,
            // and channel index 2 stores 2.
            QCOMPARE(stored(f, 3, "aWavePan", copy), 127);
            QCOMPARE(stored(f, 3, "bWaveDecay", copy), 128);
            QCOMPARE(stored(f, 3, "aWavePitch", copy), 0);
            QCOMPARE(stored(f, 3, "bWavePitch", copy), 17);
            QCOMPARE(stored(f, 3, "midi_code", copy), 77);
            QCOMPARE(stored(f, 3, "midi_channel", copy), 2);
            QCOMPARE(stored(f, 3, "mute_group", copy), 4);
            QCOMPARE(stored(f, 3, "dynamic", copy), 0);
            QCOMPARE(stored(f, 3, "poly_mono", copy), 0);
        }
        // No Field exists for bWaveVolume, so it is read directly from the panel copy.
        QCOMPARE(f.doc.kitPadList[0][3].bWaveVolume, quint8(33));
        // Coming back to pad 3 shows the committed values again.
        f.choosePad(3);
        QCOMPARE(f.w.pad.waveAPan->currentText(), QStringLiteral("R16"));
        QCOMPARE(f.w.pad.waveBPitch->value(), 5);
    }

    // Every commit writes the pad's input number, pitch cents 50 and zero
    // start clusters and lengths; alone they are no edit.
    void commitNormalises()
    {
        EditorFixture f;
        f.showSettings();
        // Odd values are put into the model record and then copied whole into the panel copy, so
        // both start alike.
        Pad& p = f.doc.kitAttrList[0].kpadChunk[5];
        p.padNo = 9;
        p.aWavePitch_cent = 40;
        p.bWavePitch_cent = 60;
        p.aWaveStartCluster = 7;
        p.bWaveLength = 8;
        const auto& pads = f.doc.kitAttrList[0].kpadChunk;
        f.doc.kitPadList[0] = QVector<Pad>(std::begin(pads), std::end(pads));
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        // Showing and then leaving pad 5 triggers one commit with no user edit.
        f.choosePad(5);
        f.choosePad(6);
        QCOMPARE(changed.count(), 0);
        for (const Pad& r : {f.doc.kitAttrList[0].kpadChunk[5], f.doc.kitPadList[0][5]}) {
            // padNo becomes the pad's index, 5, replacing the stored 9.
            QCOMPARE(r.padNo, quint8(5));
            QCOMPARE(r.aWavePitch_cent, quint8(50));
            QCOMPARE(r.bWavePitch_cent, quint8(50));
            QCOMPARE(r.aWaveStartCluster, quint32(0));
            QCOMPARE(r.bWaveLength, quint32(0));
        }
    }

    void modeLists()
    {
        EditorFixture f;
        f.showSettings();
        const QStringList seven{"Wave A Only", "Wave B Only", "Simultaneously", "Switch", "Round Robin", "Mix", "Fade"};
        auto items = [&f] {
            QStringList out;
            for (int i = 0; i < f.w.pad.mode->count(); ++i)
                out << f.w.pad.mode->itemText(i);
            return out;
        };
        // Five items as the form builds them until the first pad is shown.
        QCOMPARE(f.w.pad.mode->count(), 5);
        // A foot switch (17 or 18) replaces the list with two items, and footSwitchList reports
        // that.
        f.choosePad(17);
        QCOMPARE(items(), (QStringList{"Wave A Only", "HH Pedal"}));
        QVERIFY(f.page->padPanel().footSwitchList());
        // Any other input, 2 or 16, gets the seven-item list back.
        f.choosePad(2);
        QCOMPARE(items(), seven);
        f.choosePad(18);
        QCOMPARE(items(), (QStringList{"Wave A Only", "HH Pedal"}));
        f.choosePad(16);
        QCOMPARE(items(), seven);
    }

    // The user's mode choice and what it does to loop, trigger type and
    // velocity; the pad's stored trigger type is Alt.
    void modeChoice_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("loop");
        QTest::addColumn<bool>("loopEnabled");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("triggerEnabled");
        QTest::addColumn<bool>("velocityEnabled");
        QTest::newRow("Simultaneously") << "Simultaneously" << "OFF" << false << "Alt" << true << false;
        QTest::newRow("Switch") << "Switch" << "OFF" << false << "Alt" << false << true;
        QTest::newRow("Mix") << "Mix" << "OFF" << false << "Alt" << false << true;
        QTest::newRow("Fade") << "Fade" << "OFF" << false << "Alt" << false << true;
        QTest::newRow("Round Robin") << "Round Robin" << "OFF" << false << "Shot" << false << false;
        QTest::newRow("Wave B Only") << "Wave B Only" << "*4" << true << "Shot" << false << false;
    }
    void modeChoice()
    {
        QFETCH(QString, mode);
        QFETCH(QString, loop);
        QFETCH(bool, loopEnabled);
        QFETCH(QString, trigger);
        QFETCH(bool, triggerEnabled);
        QFETCH(bool, velocityEnabled);
        EditorFixture f;
        f.showSettings();
        // The stored trigger is Alt, the loop is 2 and the velocity is 90, all set before the pad
        // is shown so the panel loads them.
        store(f, 2, "trig_mode", 1);
        store(f, 2, "loop", 2);
        store(f, 2, "velocity", 90);
        f.choosePad(2);
        // Velocity shows 90 first, so the 127 checked later proves that the mode choice set it.
        QCOMPARE(f.w.pad.velocity->value(), 90);
        // Changing the combo's text applies the mode rules at once, before any commit.
        f.w.pad.mode->setCurrentText(mode);
        QCOMPARE(f.w.pad.loop->currentText(), loop);
        QCOMPARE(f.w.pad.loop->isEnabled(), loopEnabled);
        QCOMPARE(f.w.pad.trigType->currentText(), trigger);
        QCOMPARE(f.w.pad.trigType->isEnabled(), triggerEnabled);
        QCOMPARE(f.w.pad.velocity->isEnabled(), velocityEnabled);
        // Every listed mode sets velocity to 127, whether or not it leaves the spin box enabled.
        QCOMPARE(f.w.pad.velocity->value(), 127);
        QCOMPARE(f.w.pad.velocity->maximum(), 127);
        const QString enabled = QStringLiteral("background-color: rgb(250, 250, 250);");
        const QString disabled = QStringLiteral("background-color: rgb(200, 200, 200);");
        QCOMPARE(f.w.pad.velocity->styleSheet(), velocityEnabled ? enabled : disabled);
        QCOMPARE(f.w.pad.loop->styleSheet(), loopEnabled ? enabled : disabled);
        // Leaving the pad commits. PadValues maps each text back to its stored byte, so the stored
        // values must match what the widgets showed.
        f.choosePad(3);
        QCOMPARE(stored(f, 2, "mode"), PadValues::padMode().value(mode));
        QCOMPARE(stored(f, 2, "loop"), PadValues::loop().value(loop));
        QCOMPARE(stored(f, 2, "trig_mode"), PadValues::trigType().value(trigger));
        QCOMPARE(stored(f, 2, "velocity"), 127);
    }

    // The panel's values belong to the kit it shows: a kit switch commits
    // them into that kit, not into the next one.
    void kitSwitchCommitsThePanelIntoItsKit()
    {
        EditorFixture f;
        f.showSettings();
        // The volume edit on kit 1, pad 0 is not yet committed.
        f.w.pad.waveAVolume->setValue(50);
        // The kit switch commits the panel into kit index 0 first and only then loads kit index 1.
        f.w.page.kitNo->setValue(2);
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[0].aWaveVolume, quint8(50));
        QCOMPARE(f.doc.kitPadList[0][0].aWaveVolume, quint8(50));
        QCOMPARE(f.doc.kitAttrList[1].kpadChunk[0].aWaveVolume, quint8(100));
        // The panel now shows kit index 1's unchanged 100.
        QCOMPARE(f.w.pad.waveAVolume->value(), 100);
        QCOMPARE(f.page->padPanel().currentPad(), 0);
    }

    // A refresh of the page (after a load) shows the model and commits
    // nothing.
    void refreshCommitsNothing()
    {
        EditorFixture f;
        f.showSettings();
        f.choosePad(4);
        // This edit is not committed before the refresh.
        f.w.pad.waveAVolume->setValue(10);
        // The refresh reloads kit 1 and drops the pending edit; the panel stays on pad 4.
        f.page->showKit(1);
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[4].aWaveVolume, quint8(100));
        QCOMPARE(f.w.pad.waveAVolume->value(), 100);
        QCOMPARE(f.page->padPanel().currentPad(), 4);
    }

    void layerNamesShown()
    {
        EditorFixture f;
        f.showSettings();
        f.doc.kitAttrList[0].kpadChunk[7].soundName0 = "Kick";
        f.doc.kitAttrList[0].kpadChunk[7].soundName1 = "Snare";
        // "/" is the text shown before any pad is chosen.
        QCOMPARE(f.w.pad.waveAName->text(), QStringLiteral("/"));
        f.choosePad(7);
        QCOMPARE(f.w.pad.waveAName->text(), QStringLiteral("Kick"));
        QCOMPARE(f.w.pad.waveBName->text(), QStringLiteral("Snare"));

        // A name of 50 characters on TRIG1 is kept whole as the label's
        // text, drawn shortened, and stays whole through a kit switch.
        const QString name = QStringLiteral("FIFTY CHARACTERS OF A SOUND NAME THAT WIDENS CELLS");
        f.doc.kitAttrList[0].kpadChunk[9].soundName1 = name;
        // The cast checks that the B-name widget is an ElidedLabel, which has shortened() and
        // shownText().
        auto* label = qobject_cast<ElidedLabel*>(f.w.pad.waveBName);
        QVERIFY(label);
        // At a width of 120 pixels a 50-character name cannot fit, so it must be drawn shortened.
        label->resize(120, 20);
        const QSize hint = label->sizeHint();
        f.choosePad(9);
        QCOMPARE(label->text(), name);
        // A long text must not change the size hint, so the cells do not widen.
        QCOMPARE(label->sizeHint(), hint);
        // The drawn text ends with U+2026, the horizontal ellipsis; the failure message prints
        // what was drawn.
        QVERIFY2(label->shortened() && label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
        // Switching to kit 2 and back commits the panel. The full name must survive in both
        // copies, not the shortened drawing.
        f.w.page.kitNo->setValue(2);
        f.w.page.kitNo->setValue(1);
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[9].soundName1, name);
        QCOMPARE(f.doc.kitPadList[0][9].soundName1, name);
        f.choosePad(9);
        QCOMPARE(label->text(), name);
    }
};

ZQE_EDITOR_TEST(TestPadPanel);
#include "tst_padpanel.moc"
