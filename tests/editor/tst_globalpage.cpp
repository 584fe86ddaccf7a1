// The global page: start texts, trigger attributes, master effects, and a
// global INI built from the start state.
#include "editorfixture.h"
#include "editortests.h"

#include "model/globalpage.h"
#include "model/filekindscope.h"
#include "model/kitfilewriter.h"
#include "model/kitsave.h"
#include "model/percussionpadfile1.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

namespace {

// Gathers the eight trigger-attribute labels in the order type, sensivity, curve, mask time,
// retrig level, anti-cross, threshold and dynamic range, so each expected list below must follow
// that same order.
QStringList trigTexts(const GlobalPageWidgets& g)
{
    return {g.type->text(), g.sensivity->text(), g.curve->text(), g.maskTime->text(), g.retrigLevel->text(),
        g.antiCross->text(), g.threshold->text(), g.dynamicRange->text()};
}

} // namespace

class TestGlobalPage : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture, before any edit: these are the texts, ranges and document values the page
    // starts from, and globalIniFromStartTexts builds its INI from them.
    void startTexts()
    {
        EditorFixture f;
        const GlobalPageWidgets& g = f.g;
        QCOMPARE(g.version->text(), QStringLiteral("1.01"));
        QCOMPARE(g.editEffect->text(), QStringLiteral("0"));
        QCOMPARE(g.effectOff->text(), QStringLiteral("0"));
        const QStringList shown{g.recLevel->text(), g.autoState->text(), g.loopClick->text(), g.loopQtz->text(),
            g.loopMeas->text(), g.loopMeasIndex->text(), g.recPad->text()};
        // Positional with the seven labels above, so recLevel shows "60", autoState "ON" and the
        // last three show 1, 0 and 0.
        QCOMPARE(shown, (QStringList{"60", "ON", "1", "1", "1", "0", "0"}));
        QCOMPARE(g.clickSoundNo->minimum(), 1);
        QCOMPARE(g.clickSoundNo->maximum(), 5);
        QCOMPARE(g.clickSoundNo->value(), 1);
        const QStringList values{g.clickInterval->text(), g.clickPan->text(), g.clickOutput->text(),
            g.clickVolume->text(), g.audioVolume->text(), g.btAudioVolume->text(), g.systanGain->text(),
            g.audioOutput->text(), g.globalCH->text(), g.midiExtCtrl->text(), g.midiSync->text(),
            g.softThru->text(), g.pcSw->text(), g.ccSw->text(), g.fxCtrl1CC->text(), g.fxCtrl2CC->text(),
            g.lcdContrast->text(), g.tempoIndicate->text()};
        // The eighteen texts line up one to one with the widgets above; some are not the stored
        // bytes, since the INI built from them later reads back "Center" as pan 64 and global
        // channel "10" as 9.
        QCOMPARE(values, (QStringList{"4", "Center", "Master&Phone", "100", "100", "100", "0", "Phone", "10", "OFF",
                             "OFF", "OFF", "OFF", "OFF", "71", "72", "10", "ON"}));
        QCOMPARE(g.ledType->currentText(), QStringLiteral("Type1"));
        QCOMPARE(g.ledLogo->currentIndex(), 1);
        QCOMPARE(trigTexts(g), (QStringList{"0", "15", "Linear", "15", "5", "5", "15", "5"}));
        // Nineteen entries, indices 0 to 18; inputs_data picks 16, 17 and 18 from the end of this
        // list.
        QCOMPARE(f.doc.padTrigList1.size(), 19);
        // Every master-effect slot starts with no 255 and param2 0, which the INI test reads back
        // at slot 63.
        for (const auto& slot : f.doc.meffChunk1) {
            QCOMPARE(slot.no, quint8(255));
            QCOMPARE(slot.param2, quint16(0));
        }
        QCOMPARE(f.doc.curRecLevel, quint8(60));
    }

    // Each row gives the input combo index and the eight labels expected for it; the pad rows 0
    // and 16 share one set, while the two FS rows (17, 18) differ only in sensivity 50 and retrig
    // level 10.
    void inputs_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("PAD1") << 0 << QStringList{"0", "15", "Linear", "15", "5", "5", "15", "5"};
        QTest::newRow("TRIG8") << 16 << QStringList{"0", "15", "Linear", "15", "5", "5", "15", "5"};
        QTest::newRow("FS1") << 17 << QStringList{"0", "50", "Linear", "15", "10", "5", "15", "5"};
        QTest::newRow("FS2") << 18 << QStringList{"0", "50", "Linear", "15", "10", "5", "15", "5"};
    }
    void inputs()
    {
        QFETCH(int, input);
        QFETCH(QStringList, texts);
        EditorFixture f;
        // Choosing an input refills the labels from that input's entry in padTrigList1.
        f.g.input->setCurrentIndex(input);
        QCOMPARE(trigTexts(f.g), texts);
    }

    // 255 shows "/", an unknown curve leaves its label, an input without an
    // entry changes nothing.
    void inputEdges()
    {
        EditorFixture f;
        // Curve 4 is overwritten with 2 before the switch, so input 3 shows "Exp" for 2 and the
        // rim_gain 255 shows "/" in the threshold label.
        f.doc.padTrigList1[3].curve = 4;
        f.doc.padTrigList1[3].rim_gain = 255;
        f.doc.padTrigList1[3].curve = 2;
        f.g.input->setCurrentIndex(3);
        QCOMPARE(f.g.curve->text(), QStringLiteral("Exp"));
        QCOMPARE(f.g.threshold->text(), QStringLiteral("/"));
        // Input 4 with curve 4: the curve label keeps "Exp" from input 3 rather than showing a new
        // text.
        f.doc.padTrigList1[4].curve = 4;
        f.g.input->setCurrentIndex(4);
        QCOMPARE(f.g.curve->text(), QStringLiteral("Exp"));
        // With the list empty, choosing input 0 leaves sensivity at the "15" already shown.
        f.doc.padTrigList1.clear();
        f.g.input->setCurrentIndex(0);
        QCOMPARE(f.g.sensivity->text(), QStringLiteral("15"));
        // The old layout selects the old list.
        f.doc.globalSize = 488;
        // A globalSize of 488 makes the page read padTrigList, here filled with the old defaults,
        // instead of padTrigList1; entry 11 of it shows "Dual" and "/".
        f.doc.padTrigList = GlobalPage::defaultOldTrigAttrs();
        f.g.input->setCurrentIndex(11);
        QCOMPARE(f.g.retrigLevel->text(), QStringLiteral("Dual"));
        QCOMPARE(f.g.type->text(), QStringLiteral("/"));
    }

    void masterEffects()
    {
        EditorFixture f;
        // Slot 5 holds 999 in its first field and 7, 511 and 3 in the rest; the 999 shows "/"
        // while the others show as numbers.
        f.doc.meffChunk1[5] = {999, 7, 511, 3};
        f.doc.meffChunk1[6] = {0, 0, 0, 10};
        f.g.masterEffect->setCurrentIndex(5);
        QCOMPARE(f.g.effectCtrl[0]->text(), QStringLiteral("/"));
        QCOMPARE(f.g.effectCtrl[1]->text(), QStringLiteral("7"));
        QCOMPARE(f.g.effectCtrl[2]->text(), QStringLiteral("511"));
        QCOMPARE(f.g.effectNo->text(), QStringLiteral("3"));
        // A slot whose last field is 10 shows "/" as its effect number, and so does the default
        // slot 0, whose first control still shows "0".
        f.g.masterEffect->setCurrentIndex(6);
        QCOMPARE(f.g.effectNo->text(), QStringLiteral("/"));
        f.g.masterEffect->setCurrentIndex(0);
        QCOMPARE(f.g.effectNo->text(), QStringLiteral("/"));
        QCOMPARE(f.g.effectCtrl[0]->text(), QStringLiteral("0"));
    }

    // A global INI built from the start state carries the default values.
    void globalIniFromStartTexts()
    {
        EditorFixture f;
        KitSave::SavePage page;
        // The save page takes the global texts and, separately, the click sound number from its
        // spin box, which starts at 1.
        page.global = f.global->pageTexts();
        page.clickSoundNumber = f.g.clickSoundNo->value();
        const KitSave::BuildResult built = KitSave::buildGlobalIni(f.doc, page);
        QVERIFY(built.ok());
        // One read-write buffer holds the written INI so it can be read back after seek(0) without
        // a file on disk.
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        QCOMPARE(KitFileWriter::writeGlobalIni(built.image->cf, &out), KitFileWriter::Status::Ok);

        // The read back happens with the global-INI file kind set for the lifetime of this scope.
        const FileKindScope kind(FileKind::GlobalIni);
        percussionpadfile back;
        back.initFileChunk();
        out.seek(0);
        QVERIFY(back.readGlobalChunk(&out));
        const NEW_FILE_GLOBAL_CHUNK& r = back.new_globalChunk;
        // The written chunk reads back with size 843 and the start texts turned into bytes:
        // "Center" to pan 64, "Master&Phone" to click output 0, "Phone" to audio output 1, channel
        // "10" to 9.
        QCOMPARE(r.size, quint32(843));
        QCOMPARE(r.click.beat, quint8(4));
        QCOMPARE(r.click.pan, quint8(64));
        QCOMPARE(r.click.volume, quint8(100));
        QCOMPARE(r.click.click_output, quint8(0));
        QCOMPARE(r.audio.volume, quint8(100));
        QCOMPARE(r.audio.bt_volume, quint8(100));
        QCOMPARE(r.audio.output, quint8(1));
        QCOMPARE(r.midi.global_ch, quint8(9));
        QCOMPARE(r.midi.ext_ctrl, quint8(0));
        QCOMPARE(r.midi.fx_ctrl1_cc, quint8(71));
        QCOMPARE(r.midi.fx_ctrl2_cc, quint8(72));
        QCOMPARE(r.lced.lcd_contrast, quint8(10));
        // "Type1" in the LED combo and logo index 1 are both stored as 1; "ON" for tempo indicate
        // becomes 1.
        QCOMPARE(r.lced.led_type, quint8(1));
        QCOMPARE(r.lced.led_logo, quint8(1));
        QCOMPARE(r.lced.tempo_indicate, quint8(1));
        QCOMPARE(r.editing_effect, quint8(0));
        QCOMPARE(r.effect[63].no, quint8(255));
        // Entry 17 is FS1, whose default sensivity 50 differs from the pads' 15, so the trigger
        // attributes are carried per input.
        QCOMPARE(r.pfta[17].sensivity, quint8(50));
        QCOMPARE(r.pfta[0].retrig_level, quint8(5));
        QCOMPARE(r.rec_level, quint8(60));
        QCOMPARE(r.auto_state, quint8(1));
        QCOMPARE(r.loop_meas_index, quint8(0));
    }
};

ZQE_EDITOR_TEST(TestGlobalPage);
#include "tst_globalpage.moc"
