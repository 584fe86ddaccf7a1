// The widget-free rules of the chunk builders: value texts of the global
// page, layer resolution and kit records, the module kit record, the kit
// order, the node lists, the metronome records and the write sequences.
#include "model/filekindscope.h"
#include "model/globalsettings.h"
#include "model/kitbuilder.h"
#include "model/kitfilewriter.h"
#include "model/kitmodel.h"
#include "model/soundorder.h"
#include "tests/model/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace KitModel;
using Fixtures::getU16;
using Fixtures::getU32;
using Fixtures::getU8;

namespace {

// Builds a table entry whose positions follow from its number, so a test can tell which entry a
// layer took: sound 12 gets start cluster 112 and start 1012. The length fills both wave_length
// and wave_end. An empty name becomes "S" plus the number.
SOUND_INDEX sound(quint16 number, const QString& file, const QString& name = QString(), quint32 length = 0)
{
    SOUND_INDEX s;
    s.wave_No = number;
    s.file = file;
    str2CharArray(name.isEmpty() ? QStringLiteral("S%1").arg(number) : name, s.wave_name, SOUND_NAME_LENGTH_MAX);
    s.wave_length = length;
    s.wave_end = length;
    s.start_cluster = number + 100u;
    s.wave_start = number + 1000u;
    return s;
}

// A kit as the kit editor starts it: no sound anywhere.
soundKit emptyKit()
{
    soundKit k;
    k.kit_name = QStringLiteral("New Kit");
    PEDAL_SETTING& p = k.pedalChunk;
    // 0xFFFF in every hi-hat and pad layer number is the Bin "no sound" value, the same value
    // resolve writes into a file-less layer for Bin, as resolutionEmptyLayers checks.
    p.hh_wave1_no = p.hh_wave2_no = p.hh_wave3_no = p.hh_wave4_no = p.hh_wave5_no = 0xFFFF;
    for (int j = 0; j < PAD_NUM_MAX; ++j) {
        // Pads are numbered by their slot, from 0 to PAD_NUM_MAX - 1.
        k.kpadChunk[j].padNo = quint8(j);
        k.kpadChunk[j].aWaveNo = 0xFFFF;
        k.kpadChunk[j].bWaveNo = 0xFFFF;
    }
    return k;
}

// A click-list entry with only a name and a file, which is all metronomeRecords is given in these
// tests.
SOUND_LIST_INFO listed(const QString& name, const QString& file)
{
    SOUND_LIST_INFO c;
    c.name = name;
    c.file = file;
    return c;
}

// Offsets inside a packed kit record.
constexpr int PEDAL = 54;
// Offset of an input's pad record: the 54-byte base record and the 128-byte pedal record come
// first, then 95 bytes per pad. pad(17) is 54 + 128 + 1615 = 1797, and after nineteen pads the
// record ends at 1987, the size moduleRecord checks.
int pad(int input)
{
    return 54 + 128 + 95 * input;
}

} // namespace

// Checks the model functions that turn editor texts and kits into file records, each against
// hand-made inputs. The binary runs under QTEST_GUILESS_MAIN, so no widget is involved.
class TestBuilderLogic : public QObject
{
    Q_OBJECT

    // The codec's file kind for the length of one test.
    std::optional<FileKindScope> fileKind;

private slots:
    // QtTest calls init before and cleanup after every test function, so each test starts with a
    // fresh Bin scope whatever kind the previous test switched to through fileKind->set.
    void init() { fileKind.emplace(FileKind::Bin); }
    void cleanup() { fileKind.reset(); }

    void pageTexts_data();
    void pageTexts();
    void versionWord_data();
    void versionWord();
    void globalPageIntoChunk();
    void kitChains();

    void resolutionLastMatchWins();
    void resolutionEmptyLayers();
    void unresolvedLayerIsReportedAndNeverStale();
    void kitRecordRules();

    void moduleRecord();

    void kitOrderCoversEverySound();
    void kitOrderFirstUseAndUnused();
    void kitOrderPathInsideAnotherPath();
    void completeChain();
    void nodeLists();
    void metronomeRecords_data();
    void metronomeRecords();

    void globalIniWriteSequence();
    void binWithoutMetronomeEntriesIsRefused();
    void failedSaveKeepsTheOldFile();
    void failedWriteIsReported();
};

// ---------------------------------------------------------------------------
// Global page
// ---------------------------------------------------------------------------

void TestBuilderLogic::pageTexts_data()
{
    // Each row names the conversion to call, the text, the previous byte that the keep-rules fall
    // back to, and the value expected.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << "number" << "70" << 0 << 70;
    QTest::newRow("number not a number") << "number" << "abc" << 0 << 0;
    // 300 is 0x12C, and only the low byte 0x2C = 44 is kept.
    QTest::newRow("number cut to 8 bits") << "number" << "300" << 0 << 44;
    QTest::newRow("number slash") << "number" << "/" << 0 << 0;
    QTest::newRow("off") << "offOrOn" << "OFF" << 0 << 0;
    QTest::newRow("on") << "offOrOn" << "ON" << 0 << 1;
    // Only the exact text OFF gives 0. Any other spelling, even Off, counts as on.
    QTest::newRow("any word is on") << "offOrOn" << "Off" << 0 << 1;
    // MIDI sync has three values: OFF 0, ON 1 and Reserved 2.
    QTest::newRow("sync off") << "midiSync" << "OFF" << 0 << 0;
    QTest::newRow("sync on") << "midiSync" << "ON" << 0 << 1;
    QTest::newRow("sync reserved") << "midiSync" << "Reserved" << 0 << 2;
    QTest::newRow("tempo off") << "offOnOrKeep" << "OFF" << 1 << 0;
    QTest::newRow("tempo on") << "offOnOrKeep" << "ON" << 0 << 1;
    // Texts other than OFF and ON return the previous value unchanged, here 7.
    QTest::newRow("tempo other keeps") << "offOnOrKeep" << "?" << 7 << 7;
    QTest::newRow("phone") << "output" << "Phone" << 0 << 1;
    // For output, Phone is 1 and Master&Phone is 0. Any other text keeps the previous value.
    QTest::newRow("master and phone") << "output" << "Master&Phone" << 1 << 0;
    QTest::newRow("output other keeps") << "output" << "1" << 9 << 9;
    // Center stands for pan value 64. Other texts are read as numbers.
    QTest::newRow("pan center") << "clickPan" << "Center" << 0 << 64;
    QTest::newRow("pan number") << "clickPan" << "70" << 0 << 70;
    // Channels are shown from 1 and stored from 0, so 10 becomes 9 and 1 becomes 0.
    QTest::newRow("channel 10") << "midiChannel" << "10" << 0 << 9;
    QTest::newRow("channel 1") << "midiChannel" << "1" << 0 << 0;
    // OFF, Type1 and Type2 give 0 to 2. Type3, like any other text, keeps the previous value.
    QTest::newRow("led off") << "ledType" << "OFF" << 2 << 0;
    QTest::newRow("led type1") << "ledType" << "Type1" << 0 << 1;
    QTest::newRow("led type2") << "ledType" << "Type2" << 0 << 2;
    QTest::newRow("led other keeps") << "ledType" << "Type3" << 5 << 5;
}

void TestBuilderLogic::pageTexts()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(int, previous);
    QFETCH(int, expected);
    using namespace GlobalText;
    // The keep-rules take the previous value as a byte.
    const quint8 prev = quint8(previous);
    // -1 is never an expected value, so a misspelled rule name fails the comparison instead of
    // passing.
    int got = -1;
    if (rule == "number")
        got = number(text);
    else if (rule == "offOrOn")
        got = offOrOn(text);
    else if (rule == "midiSync")
        got = midiSync(text);
    else if (rule == "offOnOrKeep")
        got = offOnOrKeep(text, prev);
    else if (rule == "output")
        got = output(text, prev);
    else if (rule == "clickPan")
        got = clickPan(text);
    else if (rule == "midiChannel")
        got = midiChannel(text);
    else if (rule == "ledType")
        got = ledType(text, prev);
    QCOMPARE(got, expected);
}

void TestBuilderLogic::versionWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("word");
    // The major number goes into the high byte and the minor into the low byte, so 1.01 gives
    // 0x0101 = 257.
    QTest::newRow("1.01") << "1.01" << 257;
    QTest::newRow("2.05") << "2.05" << 0x0205;
    // A blank after the point is skipped, and a text without a point gets minor 0.
    QTest::newRow("blank after point") << "1. 6" << 0x0106;
    QTest::newRow("no point") << "3" << 0x0300;
}

void TestBuilderLogic::versionWord()
{
    QFETCH(QString, text);
    QFETCH(int, word);
    QCOMPARE(int(GlobalText::versionWord(text)), word);
}

void TestBuilderLogic::globalPageIntoChunk()
{
    // Conversion runs in two steps that must stay in this order. readGlobalPage turns the page
    // texts into the four settings records, then copyGlobalRecords copies those records into the
    // file's global chunk.
    GlobalPageTexts page;
    page.clickInterval = "3";
    page.clickPan = "Center";
    page.clickVolume = "90";
    page.clickOutput = "Phone";
    page.audioVolume = "80";
    page.btAudioVolume = "70";
    page.systanGain = "5";
    page.audioOutput = "Master&Phone";
    page.globalCH = "10";
    page.midiExtCtrl = "ON";
    page.midiSync = "Reserved";
    page.softThru = "OFF";
    page.pcSw = "ON";
    page.ccSw = "OFF";
    page.fxCtrl1CC = "71";
    page.fxCtrl2CC = "72";
    page.lcdContrast = "12";
    page.tempoIndicate = "OFF";
    page.ledType = "Type2";
    // -1 stands for no current item in the logo list. The led_logo checked below is then 1.
    page.ledLogoIndex = -1;

    CLICK_SETTING click;
    // The click sound fields are not on the page. They pass through readGlobalPage untouched and
    // are checked in the chunk afterwards.
    click.clickSoundNo = 2;
    click.click_startCluster = 11;
    click.click_waveLength = 22;
    AUDIO_SETTING audio;
    MIDI_SETTING midi;
    LCD_LED_CHUNK lced;
    readGlobalPage(page, click, audio, midi, lced);
    QCOMPARE(int(click.interval), 3);
    QCOMPARE(int(click.pan), 64);
    QCOMPARE(int(click.output), 1);
    QCOMPARE(int(audio.output), 0);
    QCOMPARE(int(midi.global_ch), 9);
    QCOMPARE(int(midi.midi_sync), 2);
    QCOMPARE(int(lced.led_logo), 1);  // no current item

    NEW_FILE_GLOBAL_CHUNK chunk;
    copyGlobalRecords(chunk, click, audio, midi, lced);
    // Values from the page, such as volume 90 and contrast 12, reach the chunk only through
    // copyGlobalRecords.
    QCOMPARE(int(chunk.click.click_no), 2);
    QCOMPARE(chunk.click.click_startCluster, 11u);
    QCOMPARE(chunk.click.click_waveLength, 22u);
    QCOMPARE(int(chunk.click.volume), 90);
    QCOMPARE(int(chunk.audio.volume), 80);
    QCOMPARE(int(chunk.audio.bt_volume), 70);
    QCOMPARE(int(chunk.audio.systan_gain), 5);
    QCOMPARE(int(chunk.midi.ext_ctrl), 1);
    QCOMPARE(int(chunk.midi.soft_thru), 0);
    QCOMPARE(int(chunk.midi.pc_sw), 1);
    QCOMPARE(int(chunk.midi.fx_ctrl2_cc), 72);
    QCOMPARE(int(chunk.lced.lcd_contrast), 12);
    QCOMPARE(int(chunk.lced.led_type), 2);
    QCOMPARE(int(chunk.lced.led_logo), 1);
    QCOMPARE(int(chunk.lced.tempo_indicate), 0);
}

namespace {
// Holds the four fields copyKitChains reads from each chain: the open flag, the two chain settings
// and a full 9 by 20 table. Only the chain's own row of that table is used.
struct Chain {
    quint8 isChainOpen = 0;
    quint8 kit_chain = 0;
    quint8 kit_chain_No = 0;
    quint8 curKitChain[9][20] = {};
};
} // namespace

void TestBuilderLogic::kitChains()
{
    // Chain i puts 10 + i into its own row i and 99 into row i + 1, so a row taken from the wrong
    // chain shows up as 99.
    QVector<Chain> chains(9);
    for (int i = 0; i < 9; ++i) {
        chains[i].curKitChain[i][0] = quint8(10 + i);
        chains[i].curKitChain[(i + 1) % 9][0] = 99;  // another chain's row is not taken
    }
    P_KIT_CHAIN kc;
    // These fields start at 7 so the test can see copyKitChains overwrite them.
    kc.kit_chain = 7;
    kc.kit_chain_No = 7;
    copyKitChains(kc, chains);
    // With no chain open, both fields come out 0.
    QCOMPARE(int(kc.kit_chain), 0);
    QCOMPARE(int(kc.kit_chain_No), 0);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(int(kc.kitChain[i][0]), 10 + i);

    // Once chain 2 is open, its kit_chain and kit_chain_No are the values copied.
    chains[2].isChainOpen = 1;
    chains[2].kit_chain = 1;
    chains[2].kit_chain_No = 3;
    copyKitChains(kc, chains);
    QCOMPARE(int(kc.kit_chain), 1);
    QCOMPARE(int(kc.kit_chain_No), 3);
}

// ---------------------------------------------------------------------------
// Resolution and kit records
// ---------------------------------------------------------------------------

void TestBuilderLogic::resolutionLastMatchWins()
{
    // Sounds 7 and 12 share /s/x.wav. The resolver takes the later entry, 12, along with the
    // positions sound() gave it: length and end 120, start 1012 and start cluster 112.
    QVector<SOUND_INDEX> sounds{sound(7, "/s/x.wav", "X", 70), sound(3, "/s/y.wav"), sound(12, "/s/x.wav", "X", 120)};
    soundKit kit = emptyKit();
    kit.kpadChunk[2].soundFile0 = "/s/x.wav";
    kit.pedalChunk.hh_wave4_file = "/s/y.wav";
    const SoundResolver resolver(sounds);
    // resolve returns the layers it could not match. An empty result means every layer with a file
    // found a sound.
    QVERIFY(resolver.resolve(kit, 0, KitFileKind::Bin).isEmpty());
    QCOMPARE(int(kit.kpadChunk[2].aWaveNo), 12);
    QCOMPARE(kit.kpadChunk[2].aWaveLength, 120u);
    QCOMPARE(kit.kpadChunk[2].aWaveEnd, 120u);
    QCOMPARE(kit.kpadChunk[2].aWaveStart, 1012u);
    QCOMPARE(kit.kpadChunk[2].aWaveStartCluster, 112u);
    // /s/y.wav is sound 3 and ends up in the number of hi-hat layer 4.
    QCOMPARE(int(kit.pedalChunk.hh_wave4_no), 3);
    // The file text must match exactly, letter case included.
    kit.kpadChunk[3].soundFile1 = "/s/X.wav";
    QCOMPARE(resolver.resolve(kit, 0, KitFileKind::Bin).size(), 1);
}

void TestBuilderLogic::resolutionEmptyLayers()
{
    // The single sound's file is named by no layer. The layers set below have numbers and
    // positions but no file text.
    const SoundResolver resolver(QVector<SOUND_INDEX>{sound(0, "/a.wav")});
    soundKit kit = emptyKit();
    kit.pedalChunk.hh_wave3_no = 5;
    kit.pedalChunk.hh_wave3_length = 99;
    kit.kpadChunk[0].bWaveNo = 4;
    kit.kpadChunk[0].bWaveStart = 77;

    // Each kind works on its own copy, so both start from the same kit.
    soundKit bin = kit;
    QVERIFY(resolver.resolve(bin, 0, KitFileKind::Bin).isEmpty());
    // For Bin, a layer without a file gets 0xFFFF and its positions are cleared to 0.
    QCOMPARE(int(bin.pedalChunk.hh_wave3_no), 0xFFFF);
    QCOMPARE(bin.pedalChunk.hh_wave3_length, 0u);
    QCOMPARE(int(bin.kpadChunk[0].bWaveNo), 0xFFFF);
    QCOMPARE(bin.kpadChunk[0].bWaveStart, 0u);

    soundKit ini = kit;
    QVERIFY(resolver.resolve(ini, 0, KitFileKind::KitIni).isEmpty());
    // For KitIni the number becomes 0, while the positions are left as they were.
    QCOMPARE(int(ini.pedalChunk.hh_wave3_no), 0);
    QCOMPARE(ini.pedalChunk.hh_wave3_length, 99u);  // positions stay
    QCOMPARE(int(ini.kpadChunk[0].bWaveNo), 0);
    QCOMPARE(ini.kpadChunk[0].bWaveStart, 77u);
}

void TestBuilderLogic::unresolvedLayerIsReportedAndNeverStale()
{
    // A layer refers to a file that is not among the saved sounds; its old
    // number 1 would designate another sound of the new table.
    const QVector<SOUND_INDEX> sounds{sound(0, "/a.wav"), sound(1, "/b.wav")};
    soundKit kit = emptyKit();
    kit.kpadChunk[4].soundFile0 = "/gone.wav";
    kit.kpadChunk[4].aWaveNo = 1;
    kit.kpadChunk[4].aWaveLength = 500;
    kit.pedalChunk.hh_wave2_file = "/gone2.wav";
    kit.pedalChunk.hh_wave2_no = 0;
    kit.kpadChunk[6].soundFile1 = "/b.wav";

    for (KitFileKind kind : {KitFileKind::Bin, KitFileKind::KitIni}) {
        soundKit k = kit;
        // The second argument, 3, is the kit number written into each report.
        const QVector<UnresolvedLayer> unresolved = SoundResolver(sounds).resolve(k, 3, kind);
        // The hi-hat report comes before the pad report. Each report holds the kit, the layer
        // kind, the hi-hat layer or pad index, and the file text.
        const QVector<UnresolvedLayer> expected{{3, LayerKind::HiHat, 2, "/gone2.wav"},
                                                {3, LayerKind::PadA, 4, "/gone.wav"}};
        QCOMPARE(unresolved, expected);
        // The model keeps its reference for the user to mend.
        QCOMPARE(k.kpadChunk[4].soundFile0, QString("/gone.wav"));
        QCOMPARE(int(k.kpadChunk[4].aWaveNo), 1);

        P_KIT_BASE_PARA base;
        P_PEDAL_SETTING pedal;
        P_KIT_PAD_SETTING pads[PAD_NUM_MAX];
        // fillKitRecords copies the model's old number 1 into the records. clearUnresolvedLayers
        // then blanks the layers reported for kit 3, so it has to run after the fill.
        fillKitRecords(k, kind, 4, 0, base, pedal, pads);
        clearUnresolvedLayers(unresolved, 3, kind, pedal, pads);
        // A cleared layer gets its kind's empty number, 0xFFFF for Bin and 0 for KitIni, and a
        // length of 0.
        const int none = kind == KitFileKind::Bin ? 0xFFFF : 0;
        QCOMPARE(int(pads[4].aWaveNo), none);
        QCOMPARE(pads[4].aWaveLength, 0u);
        QCOMPARE(int(pedal.hh_wave2_no), none);
        QCOMPARE(int(pads[6].bWaveNo), 1);  // resolved layers are untouched
        // Reports of another kit change nothing here.
        clearUnresolvedLayers({{5, LayerKind::PadB, 6, "/b.wav"}}, 3, kind, pedal, pads);
        QCOMPARE(int(pads[6].bWaveNo), 1);
    }
}

void TestBuilderLogic::kitRecordRules()
{
    soundKit kit = emptyKit();
    kit.kit_no = 41;
    // Twelve characters fill the 13-byte name field, leaving room only for the terminating zero.
    kit.kit_name = "Twelve chars";
    // Effect number 4 goes on effect1, effect3 and the pedal's active_no, and 3 on effect2, to
    // show which values each kind changes.
    kit.effect1_no = 4;
    kit.effect2_no = 3;
    kit.effect3_no = 4;
    kit.pedalChunk.active_no = 4;
    kit.kpadChunk[18].bWaveNo = 9;
    // The model's reserved bytes are set non-zero, and the records must not carry them over.
    kit.kpadChunk[5].reserved[0] = 0x55;
    kit.pedalChunk.reserved[3] = 0x66;

    P_KIT_BASE_PARA base;
    P_PEDAL_SETTING pedal;
    P_KIT_PAD_SETTING pads[PAD_NUM_MAX];
    // The third argument becomes base.kit_no. For Bin, the fourth argument goes into
    // base.reserved[0].
    fillKitRecords(kit, KitFileKind::Bin, kit.kit_no, 0, base, pedal, pads);
    QCOMPARE(QByteArray(base.kit_name, 13), QByteArray("Twelve chars\0", 13));
    QCOMPARE(int(base.kit_no), 41);
    // In Bin records an effect number of 4 is written as 10, while 3 stays 3.
    QCOMPARE(int(base.effect1_no), 10);
    QCOMPARE(int(base.effect2_no), 3);
    QCOMPARE(int(base.effect3_no), 10);
    QCOMPARE(int(base.reserved[0]), 0);
    QCOMPARE(int(pedal.active_no), 10);
    QCOMPARE(int(pedal.reserved[3]), 0);
    QCOMPARE(int(pads[5].reserved[0]), 0);
    QCOMPARE(int(pads[18].bWaveNo), 9);  // both layers of FS1 and FS2 are filled

    fillKitRecords(kit, KitFileKind::Bin, kit.kit_no, 1, base, pedal, pads);
    QCOMPARE(int(base.reserved[0]), 1);

    // KitIni keeps the effect numbers at 4, yet the pedal's active_no of 4 still becomes 10.
    // reserved[0] stays 0 even though 1 is passed.
    fillKitRecords(kit, KitFileKind::KitIni, 7, 1, base, pedal, pads);
    QCOMPARE(int(base.kit_no), 7);
    QCOMPARE(int(base.effect1_no), 4);
    QCOMPARE(int(base.effect3_no), 4);
    QCOMPARE(int(base.reserved[0]), 0);
    QCOMPARE(int(pedal.active_no), 10);
}

// ---------------------------------------------------------------------------
// Module kit record
// ---------------------------------------------------------------------------

void TestBuilderLogic::moduleRecord()
{
    soundKit kit = emptyKit();
    kit.kit_no = 3;
    // The name has twelve letters, and the module record keeps only the first ten.
    kit.kit_name = "ABCDEFGHIJKL";
    kit.effect2_no = 4;
    kit.pedalChunk.active_no = 4;
    kit.pedalChunk.hh_wave1_file = "/s/hh1.wav";
    kit.pedalChunk.hh_wave1_no = 8;
    kit.pedalChunk.hh_wave1_startCluster = 123;
    kit.pedalChunk.hh_wave1_start = 456;
    // hi-hat sound 2: empty text and no sound.
    kit.kpadChunk[0].soundFile0 = "/s/big.wav";
    kit.kpadChunk[0].aWaveNo = 20;
    kit.kpadChunk[0].aWaveStartCluster = 31;
    kit.kpadChunk[0].aWaveStart = 999;
    kit.kpadChunk[0].pad_fs_ctrl = 6;
    kit.kpadChunk[17].soundFile0 = "/s/fs.wav";
    kit.kpadChunk[17].aWaveNo = 2;
    kit.kpadChunk[17].soundFile1 = "/s/fsb.wav";
    kit.kpadChunk[17].bWaveNo = 5;

    // Lengths come from this lookup, not from the model. Files missing from the table get 0.
    const QHash<QString, quint32> sizes{
        {"/s/hh1.wav", 1000}, {"/s/big.wav", 70000}, {"/s/fs.wav", 10}, {"/s/fsb.wav", 30}};
    const QByteArray r = moduleKitRecord(kit, 9, [&](const QString& f) { return sizes.value(f, 0); });
    // 54 + 128 + 19 * 95 = 1987 bytes: one kit record with no chunk header around it.
    QCOMPARE(r.size(), 1987);

    // The name is cut to ten characters and padded with zeros to the 13-byte field.
    QCOMPARE(r.left(13), QByteArray("ABCDEFGHIJ\0\0\0", 13));
    QCOMPARE(int(getU8(r, 13)), 9);    // the kit number written, not the model's
    QCOMPARE(int(getU8(r, 32)), 4);    // effect2_no as it stands
    QCOMPARE(int(getU16(r, PEDAL + 0)), 8);
    QCOMPARE(int(getU16(r, PEDAL + 2)), 0);  // 0xFFFF written as 0
    // The hi-hat's start cluster and start are written as 0, although the model holds 123 and 456.
    // Length and end are both the 1000 from the lookup.
    QCOMPARE(getU32(r, PEDAL + 16), 0u);     // hh1 start cluster
    QCOMPARE(getU32(r, PEDAL + 20), 1000u);  // hh1 length
    QCOMPARE(getU32(r, PEDAL + 24), 0u);     // hh1 start
    QCOMPARE(getU32(r, PEDAL + 28), 1000u);  // hh1 end
    QCOMPARE(getU32(r, PEDAL + 36), 0u);     // hh2 length
    QCOMPARE(getU32(r, PEDAL + 44), 0u);     // hh2 end
    QCOMPARE(int(getU8(r, PEDAL + 107)), 4); // active_no as it stands

    // Pad 0 keeps its start cluster of 31, but its start is written as 0 instead of the model's
    // 999. The 70000 from the lookup fills both length and end.
    QCOMPARE(int(getU16(r, pad(0))), 20);
    QCOMPARE(int(getU16(r, pad(0) + 2)), 0);   // no sound on B
    QCOMPARE(getU32(r, pad(0) + 4), 31u);      // start cluster as in the model
    QCOMPARE(getU32(r, pad(0) + 8), 70000u);
    QCOMPARE(getU32(r, pad(0) + 12), 0u);
    QCOMPARE(getU32(r, pad(0) + 16), 70000u);
    // The model's pad_fs_ctrl of 6 is written as 0.
    QCOMPARE(int(getU8(r, pad(0) + 61)), 0);   // pad_fs_ctrl
    QCOMPARE(int(getU16(r, pad(17))), 2);
    QCOMPARE(int(getU16(r, pad(17) + 2)), 0);  // FS1 has no layer B number
    // The B length sits at offset 29 and the B end at 37 within the pad record.
    QCOMPARE(getU32(r, pad(17) + 29), 30u);    // but its layer-B length
    QCOMPARE(getU32(r, pad(17) + 37), 30u);

    // The codec reads it back as a module kit file.
    fileKind->set(FileKind::ModuleKit);
    // Attaching the image gives the codec arrays to read into. The record is then read back into
    // kit slot 8.
    auto image = std::make_unique<KitImage>();
    percussionpadfile codec;
    image->attach(codec);
    // QBuffer needs a non-const pointer. The buffer is opened read-only, so r is not changed.
    QBuffer buffer(const_cast<QByteArray*>(&r));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(codec.readSingleSkitChunk(&buffer, 8));
    QCOMPARE(int(image->pad0[8][0].aWaveNo), 19);   // stored one higher
    // The 0 written for hi-hat sound 2 reads back as 0xFFFF, meaning no sound.
    QCOMPARE(int(image->pedal0[8].hh_wave2_no), 0xFFFF);
    QCOMPARE(charArray2String(image->base0[8].kit_name, 13), QString("ABCDEFGHIJ"));
}

// ---------------------------------------------------------------------------
// Kit order and node lists
// ---------------------------------------------------------------------------

void TestBuilderLogic::kitOrderCoversEverySound()
{
    // Kit 1 names a file that is in no list before two used sounds; with
    // positions mapped to kit paths, the order came out shifted and short.
    QVector<SOUND_INDEX> list{sound(1, "/a.wav", "A"), sound(2, "/b.wav", "B"), sound(3, "/c.wav", "C"),
                              sound(4, "/d.wav", "D"), sound(5, "/e.wav", "E")};
    // Every kit starts empty, so only the layers set below take part in the order.
    QVector<soundKit> kits(KIT_MAX_COUNT, emptyKit());
    kits[0].kpadChunk[0].soundFile0 = "/missing.wav";
    kits[0].kpadChunk[0].soundFile1 = "/d.wav";
    kits[0].kpadChunk[1].soundFile0 = "/b.wav";

    const KitOrder order = computeKitOrder(kits, list);
    // totalFileList holds each used file once, in order of first use. It includes /missing.wav,
    // which matches no sound.
    QCOMPARE(order.totalFileList, QStringList({"/missing.wav", "/d.wav", "/b.wav"}));
    // Entries are sound numbers minus one. /d.wav is sound 4, so 3 comes first, then /b.wav as 1,
    // then the unused sounds 0, 2 and 4 in list order.
    QCOMPARE(order.kitOrderList, QVector<quint16>({3, 1, 0, 2, 4}));
    // totalList writes each entry as number*name. remainingList holds only the unused entries.
    QCOMPARE(order.totalList, QStringList({"3*D", "1*B", "0*A", "2*C", "4*E"}));
    QCOMPARE(order.remainingList, QStringList({"0*A", "2*C", "4*E"}));
}

void TestBuilderLogic::kitOrderFirstUseAndUnused()
{
    QVector<SOUND_INDEX> list{sound(1, "/a.wav", "A"), sound(2, "/b.wav", "B"), sound(3, "/c.wav", "C"),
                              sound(12, "/k.wav", "Kick1"), sound(13, "/b.wav", "B2")};
    QVector<soundKit> kits(KIT_MAX_COUNT, emptyKit());
    // Kit 1: hi-hat after the pads; kit 2 uses /b.wav again.
    kits[0].pedalChunk.hh_wave1_file = "/a.wav";
    // Pad 18 of kit 1 is taken before its hi-hat, so /k.wav comes first.
    kits[0].kpadChunk[18].soundFile0 = "/k.wav";
    kits[1].kpadChunk[0].soundFile0 = "/b.wav";

    const KitOrder order = computeKitOrder(kits, list);
    QCOMPARE(order.totalFileList, QStringList({"/k.wav", "/a.wav", "/b.wav"}));
    // /b.wav places its first sound; the second sound of that file and the
    // unused /c.wav follow in list order.
    QCOMPARE(order.kitOrderList, QVector<quint16>({11, 0, 1, 2, 12}));
    // Sound 12, named Kick1, appears as 11*Kick1.
    QCOMPARE(order.totalList.first(), QString("11*Kick1"));
    // B2 is not listed as remaining, because its file /b.wav is in use. Only /c.wav is unused.
    QCOMPARE(order.remainingList, QStringList({"2*C"}));
}

void TestBuilderLogic::kitOrderPathInsideAnotherPath()
{
    // "/a/snare.wav" is part of the text "/b/a/snare.wav"; both are used.
    QVector<SOUND_INDEX> list{sound(1, "/a/snare.wav", "S1"), sound(2, "/b/a/snare.wav", "S2"),
                              sound(3, "/x.wav", "X")};
    QVector<soundKit> kits(KIT_MAX_COUNT, emptyKit());
    // Paths are compared whole, so each pad gets its own sound: S2 (entry 1) first, then S1 (entry
    // 0).
    kits[0].kpadChunk[0].soundFile0 = "/b/a/snare.wav";
    kits[0].kpadChunk[1].soundFile0 = "/a/snare.wav";
    const KitOrder order = computeKitOrder(kits, list);
    QCOMPARE(order.kitOrderList, QVector<quint16>({1, 0, 2}));
    QCOMPARE(order.remainingList, QStringList({"2*X"}));
}

void TestBuilderLogic::completeChain()
{
    // A chain that already covers the table comes back unchanged.
    QCOMPARE(KitModel::completeChain({2, 0, 1}, {0, 1, 2}), QVector<quint16>({2, 0, 1}));
    // Numbers the table lacks go, duplicates go, missing ones follow in table order.
    QCOMPARE(KitModel::completeChain({9, 2, 2, 0}, {0, 1, 2, 3}), QVector<quint16>({2, 0, 1, 3}));
    // An empty chain gives the table in its own order. An empty table gives an empty chain
    // whatever the input.
    QCOMPARE(KitModel::completeChain({}, {5, 6}), QVector<quint16>({5, 6}));
    QVERIFY(KitModel::completeChain({1, 2}, {}).isEmpty());
}

void TestBuilderLogic::nodeLists()
{
    WAVE_NODE nodes[8];
    // With chain {0, 1, 2} and 3, node i's nextNode and lastNode are values i and i + 1 of the
    // sequence 0xFEFE, 0, 1, 2, 3, 0xFEFC. The return value is the node count, the chain size plus
    // 2.
    QCOMPARE(writeNodeChain(nodes, 8, {0, 1, 2}, 3), 5);
    const WAVE_NODE wav1[5] = {{0xFEFE, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0xFEFC}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(nodes[i].nextNode, wav1[i].nextNode);
        QCOMPARE(nodes[i].lastNode, wav1[i].lastNode);
    }
    // The order of the chain sets the links: {2, 0, 1} gives the sequence 0xFEFE, 2, 0, 1, 3,
    // 0xFEFC.
    QCOMPARE(writeNodeChain(nodes, 8, {2, 0, 1}, 3), 5);
    const WAVE_NODE wav2[5] = {{0xFEFE, 2}, {2, 0}, {0, 1}, {1, 3}, {3, 0xFEFC}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(nodes[i].nextNode, wav2[i].nextNode);
        QCOMPARE(nodes[i].lastNode, wav2[i].lastNode);
    }
    // An empty chain with 0 still writes two nodes, and the first has 0xFFFF as its lastNode.
    QCOMPARE(writeNodeChain(nodes, 8, {}, 0), 2);
    QCOMPARE(int(nodes[0].nextNode), 0xFEFE);
    QCOMPARE(int(nodes[0].lastNode), 0xFFFF);
    QCOMPARE(int(nodes[1].nextNode), 0);
    QCOMPARE(int(nodes[1].lastNode), 0xFEFC);
    // Too little room: nothing written.
    nodes[0] = {1, 1};
    // Two entries need 4 nodes but only 3 fit. The call returns 0, and node 0 keeps the 1 set
    // above.
    QCOMPARE(writeNodeChain(nodes, 3, {0, 1}, 2), 0);
    QCOMPARE(int(nodes[0].nextNode), 1);
}

void TestBuilderLogic::metronomeRecords_data()
{
    // Each row gives the click files, the number of metronome records, and the record index each
    // listed sound should use. An empty vector means the sounds cannot be paired with records.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<QVector<int>>("records");

    const QStringList five{"/c1", "/c2", "/c3", "/c4", "/c5"};
    QTest::newRow("five files") << five << 5 << QVector<int>{0, 1, 2, 3, 4};
    // With four records, the third sound repeats /c1 and shares record 0, and the sounds after it
    // move down one record.
    QTest::newRow("two share a file, merged") << QStringList{"/c1", "/c2", "/c1", "/c4", "/c5"} << 4
                                              << QVector<int>{0, 1, 0, 2, 3};
    // With five records there is one per sound, so the repeated file keeps its own record.
    QTest::newRow("two share a file, kept") << QStringList{"/c1", "/c2", "/c1", "/c4", "/c5"} << 5
                                            << QVector<int>{0, 1, 2, 3, 4};
    // With four records, c1.wav shares record 0 with /x/c1.wav.
    QTest::newRow("one file inside another") << QStringList{"/x/c1.wav", "c1.wav", "/c3", "/c4", "/c5"} << 4
                                             << QVector<int>{0, 0, 1, 2, 3};
    // Four listed sounds, a record count of 3, or a listed sound without a file all give no
    // pairing.
    QTest::newRow("four listed") << QStringList{"/c1", "/c2", "/c3", "/c4"} << 4 << QVector<int>{};
    QTest::newRow("records do not pair") << five << 3 << QVector<int>{};
    QTest::newRow("a listed sound without file") << QStringList{"/c1", "", "/c3", "/c4", "/c5"} << 4
                                                 << QVector<int>{};
    // With no listed sounds and five records, the records are used in order.
    QTest::newRow("records only") << QStringList{} << 5 << QVector<int>{0, 1, 2, 3, 4};
}

void TestBuilderLogic::metronomeRecords()
{
    QFETCH(QStringList, files);
    QFETCH(int, recordCount);
    QFETCH(QVector<int>, records);
    QVector<SOUND_LIST_INFO> clickList;
    for (const QString& f : files)
        clickList.append(listed("click", f));
    QCOMPARE(KitModel::metronomeRecords(clickList, recordCount), records);
}

// ---------------------------------------------------------------------------
// Write sequences
// ---------------------------------------------------------------------------

void TestBuilderLogic::globalIniWriteSequence()
{
    // initFileChunk runs under GlobalIni, so the defaults are those of a global INI.
    fileKind->set(FileKind::GlobalIni);
    percussionpadfile cf;
    cf.initFileChunk();
    cf.new_globalChunk.midi.fx_ctrl1_cc = 33;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    fileKind->set(FileKind::KitIni);  // the sequence sets its own kind
    QCOMPARE(KitFileWriter::writeGlobalIni(cf, &buffer), KitFileWriter::Status::Ok);
    QCOMPARE(curFlag, 2);  // and gives the caller's kind back
    // The chunk is written whole: 843 bytes with the GLOB id, the size field at offset 4 repeating
    // 843, and fx_ctrl1_cc at byte 488.
    QCOMPARE(bytes.size(), 843);
    QCOMPARE(bytes.left(4), QByteArray("GLOB"));
    QCOMPARE(getU32(bytes, 4), 843u);
    QCOMPARE(int(getU8(bytes, 488)), 33);
}

void TestBuilderLogic::binWithoutMetronomeEntriesIsRefused()
{
    fileKind->set(FileKind::Bin);
    auto cf = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    cf->initFileChunk();
    image->attach(*cf);
    // 100 kits and a table of four entries numbered from 10000.
    cf->kitChunk.kit_count = 100;
    cf->soundChunk.soundCount = 4;
    for (int q = 0; q < 4; ++q)
        image->sound0[q].wave_No = quint16(10000 + q);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // The refusal comes before anything reaches the device, so the buffer stays empty.
    QCOMPARE(KitFileWriter::writeBin(*cf, &buffer), KitFileWriter::Status::Refused);
    QVERIFY(bytes.isEmpty());

    // Five entries, but not the metronome numbers.
    cf->soundChunk.soundCount = 5;
    image->sound0[4].wave_No = 0;
    QCOMPARE(KitFileWriter::writeBin(*cf, &buffer), KitFileWriter::Status::Refused);
    QVERIFY(bytes.isEmpty());
}

void TestBuilderLogic::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The target exists beforehand so the test can see whether a failed save leaves it intact.
    const QString target = dir.filePath("Kit001.ini");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const QString source = dir.filePath("s.raw");
    {
        QFile s(source);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // A 100-byte source to match the wave_length of 100 below.
        s.write(QByteArray(100, 'x'));
    }

    fileKind->set(FileKind::KitIni);
    auto cf = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    cf->initFileChunk();
    image->attach(*cf);
    cf->kitChunk.kit_count = 1;
    cf->soundChunk.soundCount = 2;
    image->sound0[0].fileName = source;
    image->sound0[0].wave_length = 100;
    image->sound0[1].fileName = dir.filePath("missing.raw");  // vanished since gathering
    image->sound0[1].wave_length = 10;

    // The missing second source makes the save fail with SoundDataFailed, and the target keeps its
    // contents.
    QCOMPARE(KitFileWriter::writeKitIniFile(*cf, 0, target), KitFileWriter::Status::SoundDataFailed);
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
    old.close();
    // Only Kit001.ini and s.raw remain, so no partial or temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no leftovers

    // With every source present the file is replaced.
    image->sound0[1].fileName = source;
    QCOMPARE(KitFileWriter::writeKitIniFile(*cf, 0, target), KitFileWriter::Status::Ok);
    // 2043 bytes, plus a 40-byte table entry per sound, plus the sound data of 100 + 10 = 110
    // bytes.
    QCOMPARE(QFileInfo(target).size(), qint64(2043 + 2 * 40 + 110));

    // A folder that does not exist cannot take the file.
    QCOMPARE(KitFileWriter::writeGlobalIniFile(*cf, dir.filePath("no/such/Global.ini")),
             KitFileWriter::Status::OpenFailed);
}

void TestBuilderLogic::failedWriteIsReported()
{
    fileKind->set(FileKind::GlobalIni);
    percussionpadfile cf;
    cf.initFileChunk();
    // The write to this device fails, and writeGlobalIni must report WriteFailed rather than Ok.
    Fixtures::LimitedDevice full(100);
    QVERIFY(full.open(QIODevice::WriteOnly));
    QCOMPARE(KitFileWriter::writeGlobalIni(cf, &full), KitFileWriter::Status::WriteFailed);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestBuilderLogic)
#include "tst_builderlogic.moc"
