// The chunk builders on a real window: a model filled as the editor fills
// it, saved as a BIN, a kit INI and a global INI through the builders and
// the write sequences, checked byte by byte and read back with the codec;
// and the in-place write of a kit into a module kit file.
#include "app/mainwindow1.h"
#include "model/kitfilewriter.h"
#include "platform/memorymapfile.h"
#include "tests/model/fixtures.h"
#include "tests/support/sandbox.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using KitModel::charArray2String;
using KitModel::KIT_PAD_SETTING;
using KitModel::KitChunkReport;
using KitModel::KitImage;
using KitModel::LayerKind;
using KitModel::M_PAD_FS_TRIG_ATTR;
using KitModel::moduleKitRecord;
using KitModel::PEDAL_SETTING;
using KitModel::SOUND_INDEX;
using KitModel::SOUND_LIST_INFO;
using KitModel::soundKit;
using KitModel::str2CharArray;
using KitModel::UnresolvedLayer;
using Fixtures::getU16;
using Fixtures::getU32;
using Fixtures::getU8;
using Status = KitFileWriter::Status;

namespace {

// Address of the SKIT chunk in every BIN built here; the index entry for "SKIT" must point at it.
constexpr quint32 SKIT = 907;
// The record starts 12 bytes after the chunk id, as in the kit INI where SKIT sits at 32 and its
// record at 44: 907 + 12 = 919.
constexpr quint32 KIT0 = SKIT + 12;   // first kit record of a BIN
// Size of one kit record: the stride between kit records in a BIN, the part of a module kit file
// that is rewritten, and the gap between a kit INI's record at 44 and its SOUN chunk at 2031.
constexpr int RECORD = 1987;
// Offset of the hi-hat pedal settings inside a kit record.
constexpr int PEDAL = 54;
// Address of the GLOB chunk in a BIN; the index ends exactly here, 24 + 5 entries × 8 bytes = 64.
constexpr int GLOB = 64;

// Offset of one pad's settings inside a kit record, with pads 95 bytes apart: pad(0) = 182,
// pad(17) = 54 + 128 + 1615 = 1797, pad(18) = 1892.
int pad(int input)
{
    return 54 + 128 + 95 * input;
}

// A file that cannot be opened reads as an empty array, so comparing a missing file with an
// expected content fails instead of crashing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One sound of the scenario: the text the kits and lists use, the place its
// data is gathered from and the data itself.
struct Sound {
    QString name;
    QString text;     // file text of layers and lists
    QString source;   // gathered data source (converted file or kit file address)
    quint32 offset = 0;
    QByteArray data;
};

// Kit k as the editor creates it before anything is assigned: 0xFFFF in a wave number marks a
// layer without sound, which the BIN checks of pad(1) and the second hi-hat sound expect to see
// unchanged.
soundKit emptyKit(int k)
{
    soundKit kit;
    kit.kit_no = quint8(k);
    kit.kit_name = QStringLiteral("Kit %1").arg(k + 1);
    kit.kit_volume = 100;
    kit.kit_tempo = 120;
    kit.effect1_ctrl1 = 999;
    PEDAL_SETTING& p = kit.pedalChunk;
    p.pedal_contrl = 8;
    p.hh_wave1_no = p.hh_wave2_no = p.hh_wave3_no = p.hh_wave4_no = p.hh_wave5_no = 0xFFFF;
    p.hh_midi_code = 46;
    for (int j = 0; j < PAD_NUM_MAX; ++j) {
        KIT_PAD_SETTING& s = kit.kpadChunk[j];
        s.padNo = quint8(j);
        s.aWaveNo = s.bWaveNo = 0xFFFF;
        s.aWaveVolume = s.bWaveVolume = 100;
        s.midi_channel = 16;
        s.velocity = 127;
    }
    return kit;
}

} // namespace

// Drives one MainWindow1 through the gathering, building and writing steps of each save and checks
// the written bytes at fixed offsets, then reads them back through the codec; the last three tests
// cover the in-place module kit write and the memory map it relies on.
class TestBuilderWindow : public QObject
{
    Q_OBJECT

    WindowFileSandbox sandbox;  // the window's sound group file
    // One window for all test functions, created in initTestCase; init() refills the lists
    // makeScenario touches, so each test starts from the same kits and sounds.
    MainWindow1* w = nullptr;
    // Every file the tests write or read lives here; QTemporaryDir removes it with the test
    // object.
    QTemporaryDir dir;
    QVector<Sound> sounds;   // the right-hand list: kick, snare, hat
    QVector<Sound> clicks;   // the five metronome sounds

    QString path(const QString& name) const { return dir.filePath(name); }
    void makeScenario();
    void gatherBin();
    void gatherKitIni(int kitIndex);
    void fillGlobalPage();
    // Static because it only touches the window passed in and the global curFlag.
    static void prepareCodec(MainWindow1* win, int flag);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void binEndToEnd();
    void kitIniEndToEnd();
    void kitIniOfKitWithEffectNumberFour();
    void globalIniEndToEnd();
    void unresolvedLayerIsReported();
    void kitOrderWithoutLabelKeepsEverySound();
    void sharedMetronomeFileKeepsFiveEntries();
    void emptySoundListKeepsTheMetronomeSounds();

    void moduleKitWrittenInPlace();
    void moduleKitRefused_data();
    void moduleKitRefused();
    void memoryMapFileStates();
};

void TestBuilderWindow::initTestCase()
{
    QVERIFY(dir.isValid());
    // Built once; constructing the window per test is not needed because the model lists are
    // rebuilt in init().
    w = new MainWindow1;
}

void TestBuilderWindow::cleanupTestCase()
{
    delete w;
    w = nullptr;
}

void TestBuilderWindow::init()
{
    // Runs before every test function, so edits a test makes to kits, sound lists or click lists
    // do not leak into the next one.
    makeScenario();
}

// Three sounds (two converted files and one inside an opened kit file),
// five metronome sounds and 100 kits, as the import and the editor leave
// them.
void TestBuilderWindow::makeScenario()
{
    sounds.clear();
    // Stands for an opened kit file: the hat is the 150 bytes at offset 600 of it.
    const QByteArray oldBin = Fixtures::sampleData(40, 1000);
    QVERIFY(writeFile(path("old.bin"), oldBin));
    const QVector<int> sizes{300, 201};
    const QStringList names{"Kick", "Snare"};
    for (int j = 0; j < 2; ++j) {
        Sound s;
        s.name = names[j];
        s.text = path(names[j].toLower() + ".wav");
        // The gathered source names are the row padded to five digits: j = 0 gives "00000", j = 1
        // gives "00001".
        s.source = path(QStringLiteral("%1").arg(j, 5, 10, QLatin1Char('0')));
        s.data = Fixtures::sampleData(j, quint32(sizes[j]));
        QVERIFY(writeFile(s.source, s.data));
        sounds.append(s);
    }
    Sound hat;
    hat.name = "Hat";
    // The address form of a sound inside a kit file; the source is the same text, and the BIN test
    // shows the builder reading the data from old.bin itself at offset 600.
    hat.text = path("old.bin") + ":U00002";
    hat.source = hat.text;
    hat.offset = 600;
    hat.data = oldBin.mid(600, 150);
    sounds.append(hat);

    clicks.clear();
    // Metronome data sizes are 40, 50, 60, 70 and 80 bytes, so the third one, which the click
    // number 3 designates, is 60 bytes long.
    for (int q = 0; q < 5; ++q) {
        Sound c;
        c.name = QStringLiteral("Click%1").arg(q + 1);
        c.text = path(QStringLiteral("click%1.wav").arg(q + 1));
        c.source = path(QStringLiteral("%1").arg(10000 + q));
        c.data = Fixtures::sampleData(20 + q, quint32(40 + 10 * q));
        QVERIFY(writeFile(c.source, c.data));
        clicks.append(c);
    }

    w->kitAttrList.clear();
    w->kitIndexList.clear();
    // The first two kits are marked 0 and all others 1 in kitIndexList; the BIN carries this at
    // byte 50 of each record (0 for kit 1, 1 for kit 3).
    for (int k = 0; k < KIT_MAX_COUNT; ++k) {
        w->kitAttrList.append(emptyKit(k));
        w->kitIndexList.append(k < 2 ? 0 : 1);
    }
    soundKit& k0 = w->kitAttrList[0];
    // Kit 1 uses snare as pad 0 layer A, kick as layer B and hat as hi-hat 1, so the kit order is
    // snare, kick, hat.
    k0.kpadChunk[0].soundFile0 = sounds[1].text;
    k0.kpadChunk[0].soundName0 = "Snare";
    k0.kpadChunk[0].aWaveNo = 77;  // stale: the builder replaces it
    k0.kpadChunk[0].soundFile1 = sounds[0].text;
    k0.pedalChunk.hh_wave1_file = sounds[2].text;
    soundKit& k1 = w->kitAttrList[1];
    // The second kit's effect number 4 is written as 10 in a BIN but kept as 4 in a kit INI, while
    // active effect 4 becomes 10 in both.
    k1.effect2_no = 4;
    k1.pedalChunk.active_no = 4;
    // Pad 17 of the second kit uses the hat, the only sound of that kit.
    k1.kpadChunk[17].soundFile0 = sounds[2].text;

    w->waveLoadKitAttrList.clear();
    // The import's list numbers the sounds 1 to 3 in row order.
    for (int j = 0; j < sounds.size(); ++j) {
        SOUND_INDEX s;
        str2CharArray(sounds[j].name, s.wave_name, 16);
        s.file = sounds[j].text;
        s.wave_No = quint16(j + 1);
        w->waveLoadKitAttrList.append(s);
    }

    w->clickList.clear();
    for (const Sound& c : qAsConst(clicks)) {
        SOUND_LIST_INFO info;
        info.name = c.name;
        info.file = c.text;
        w->clickList.append(info);
    }
    // With clickFlag set the global chunk takes the designated metronome sound's length and
    // number; the global INI test clears it to get zeros.
    w->clickFlag = true;
    w->backFlag = false;
    w->kitOrderList.clear();
    // The default version text; the BIN test overwrites it with "2.05" to see the parsed value in
    // the first two bytes.
    w->ui->version->setText("1.01");
}

// What the BIN gathering leaves: one entry per row, numbered by row, and
// the metronome sounds with their data sources.
void TestBuilderWindow::gatherBin()
{
    // The tests fill the gathered lists themselves instead of running the gathering, so the
    // builders see exactly these sources, sizes and numbers.
    w->waveList.clear();
    w->waveAttrList.clear();
    for (int j = 0; j < sounds.size(); ++j) {
        const Sound& s = sounds[j];
        SOUND_LIST_INFO info;
        info.name = s.name;
        info.file = s.source;
        info.offset = s.offset;
        info.size = quint32(s.data.size());
        w->waveList.append(info);
        SOUND_INDEX r;
        str2CharArray(s.name, r.wave_name, 16);
        r.file = s.text;
        // Numbered by row from 0: kick 0, snare 1, hat 2, which are the wave numbers the BIN kit
        // records must carry.
        r.wave_No = quint16(j);
        // Only the hat is locked; in the sound table that is entry 7 after the five metronome
        // sounds.
        r.wave_lock = j == 2 ? 1 : 0;
        r.wave_length = r.wave_end = info.size;
        r.wave_start = s.offset;
        w->waveAttrList.append(r);
    }
    w->clickWaveList.clear();
    w->clickSetList.clear();
    // Metronome records are numbered 10000 to 10004 and all locked, matching the first five table
    // entries.
    for (int q = 0; q < clicks.size(); ++q) {
        const Sound& c = clicks[q];
        SOUND_LIST_INFO info;
        info.name = c.name;
        info.file = c.source;
        info.size = quint32(c.data.size());
        w->clickWaveList.append(info);
        SOUND_INDEX r;
        str2CharArray(c.name, r.wave_name, 16);
        r.file = c.text;
        r.wave_No = quint16(10000 + q);
        r.wave_lock = 1;
        r.wave_length = r.wave_end = info.size;
        w->clickSetList.append(r);
    }
}

// What the kit INI gathering leaves for one kit: its distinct sounds in
// order of first use, numbered from 1.
void TestBuilderWindow::gatherKitIni(int kitIndex)
{
    w->waveList.clear();
    w->waveAttrList.clear();
    const soundKit& kit = w->kitAttrList[kitIndex];
    QStringList texts;
    // Layers are visited pad by pad, A before B, then hi-hat 1 to 5; for the first kit this gives
    // snare, kick, hat, numbered 1, 2, 3.
    for (int j = 0; j < PAD_NUM_MAX; ++j)
        texts << kit.kpadChunk[j].soundFile0 << kit.kpadChunk[j].soundFile1;
    texts << kit.pedalChunk.hh_wave1_file << kit.pedalChunk.hh_wave2_file << kit.pedalChunk.hh_wave3_file
          << kit.pedalChunk.hh_wave4_file << kit.pedalChunk.hh_wave5_file;
    for (const QString& t : qAsConst(texts)) {
        if (t.isEmpty())
            continue;
        const auto it = std::find_if(sounds.cbegin(), sounds.cend(), [&](const Sound& s) { return s.text == t; });
        // Every non-empty layer of the scenario must name one of the three sounds; an unknown text
        // stops the gathering with a test failure.
        QVERIFY(it != sounds.cend());
        // A sound used by several layers gets one entry only, found by its file text.
        const bool seen = std::any_of(w->waveAttrList.cbegin(), w->waveAttrList.cend(),
                                      [&](const SOUND_INDEX& r) { return r.file == t; });
        if (seen)
            continue;
        SOUND_LIST_INFO info;
        info.name = it->name;
        info.file = it->source;
        info.offset = it->offset;
        info.size = quint32(it->data.size());
        w->waveList.append(info);
        SOUND_INDEX r;
        str2CharArray(it->name, r.wave_name, 16);
        r.file = t;
        // Numbered from 1 by position, so the kit INI writes 1 for the first distinct sound,
        // unlike the BIN's row numbers from 0.
        r.wave_No = quint16(w->waveAttrList.size() + 1);
        r.wave_length = r.wave_end = info.size;
        r.wave_start = it->offset;
        w->waveAttrList.append(r);
    }
}

void TestBuilderWindow::fillGlobalPage()
{
    Ui_MainWindow1* ui = w->ui;
    // The builder parses these texts; the BIN checks show the numbers they become, for example
    // "Center" as 64 and "Phone" as 1.
    ui->clickInterval->setText("3");
    ui->clickPan->setText("Center");
    ui->clickVolume->setText("90");
    ui->clickOutput->setText("Phone");
    ui->audioVolume->setText("80");
    ui->btAudioVolume->setText("70");
    ui->systanGain->setText("5");
    ui->audioOutput->setText("Master&Phone");
    ui->globalCH->setText("10");
    ui->midiExtCtrl->setText("ON");
    ui->midiSync->setText("Reserved");
    ui->softThru->setText("OFF");
    ui->pcSwLabel->setText("ON");
    ui->ccSwLabel->setText("OFF");
    ui->fxCtrl1CCLabel->setText("71");
    ui->fxCtrl2CCLabel->setText("74");
    ui->lcdContrast->setText("12");
    ui->tempoIndicateLabel->setText("OFF");
    ui->ledTypeComboBox->setCurrentIndex(ui->ledTypeComboBox->findText("Type2"));
    ui->ledLogoComboBox->setCurrentIndex(3);
    // The spin box value 3 is stored one lower, as 2, in the window's record and in the BIN.
    ui->clickSoundNoSpinBox->setValue(3);

    w->curEditEffect = 5;
    w->curEffectOFF = 1;
    // param3 is 300 + i, so the last effect record holds 363, which the BIN test reads 4 bytes
    // into the 64th 7-byte record.
    for (int i = 0; i < 64; ++i) {
        w->meffChunk1[i].param1 = quint16(i);
        w->meffChunk1[i].param2 = 999;
        w->meffChunk1[i].param3 = quint16(300 + i);
        w->meffChunk1[i].no = quint8(i % 5);
    }
    w->kitChainList.clear();
    // Chain c fills only its own row c: first byte c + 1, last byte 100; the BIN shows row 4 as 5
    // and row 8's byte 19 as 100, so each row is read from the chain of the same index.
    for (int c = 0; c < 9; ++c) {
        MainWindow1::KIT_CHAIN chain;
        std::memset(&chain, 0, sizeof chain);
        chain.curKitChain[c][0] = quint8(c + 1);
        chain.curKitChain[c][19] = 100;
        w->kitChainList.append(chain);
    }
    // The open chain gives the global chunk its chain flag 1 and chain number 3.
    w->kitChainList[2].isChainOpen = 1;
    w->kitChainList[2].kit_chain = 1;
    w->kitChainList[2].kit_chain_No = 3;
    w->padTrigList1.clear();
    // Pad i gets type i and dynamic range 200 + i, so pad 18's 8-byte record starts with 18 and
    // ends with 218.
    for (int i = 0; i < PAD_NUM_MAX; ++i) {
        M_PAD_FS_TRIG_ATTR t;
        t.type = quint8(i);
        t.dynamic_range = quint8(200 + i);
        w->padTrigList1.append(t);
    }
    w->curRecLevel = 61;
    w->curRecPad = 7;
}

void TestBuilderWindow::prepareCodec(MainWindow1* win, int flag)
{
    // Each build in these tests starts here: flag 0 before BIN builds, 1 before the global INI and
    // 2 before kit INIs.
    curFlag = flag;
    win->cf.initFileChunk();
    // The builders fill the window's base0, pedal0, pad0 and sound0, and the codec writes from
    // them, so these must be handed over before any build.
    win->cf.setKitArrays(win->base0, win->pedal0, win->pad0);
    win->cf.setSoundTable(win->sound0);
}

// ---------------------------------------------------------------------------

void TestBuilderWindow::binEndToEnd()
{
    gatherBin();
    fillGlobalPage();
    w->ui->version->setText("2.05");
    // With backFlag set the BIN carries "BACK" at bytes 4 to 7.
    w->backFlag = true;

    prepareCodec(w, 0);
    w->waveKitOrder();
    // Kit 1 uses snare (row 1), then kick (row 0), then hat (row 2), so the order is 1, 0, 2.
    QCOMPARE(w->kitOrderList, QVector<quint16>({1, 0, 2}));
    w->setGlobalFileChunk();
    const KitChunkReport report = w->setAllFileChunk();
    QVERIFY(report.ok());
    // The version text "2.05" becomes 0x0205 and is written as the first two bytes.
    QCOMPARE(int(w->version), 0x0205);
    const QString out = path("All.bin");
    QCOMPARE(KitFileWriter::writeBinFile(w->cf, out), Status::Ok);
    const QByteArray bin = fileBytes(out);

    // Identity and index.
    QCOMPARE(int(getU16(bin, 0)), 0x0205);
    QCOMPARE(bin.mid(4, 4), QByteArray("BACK"));
    QCOMPARE(bin.mid(8, 4), QByteArray("INDE"));
    // Index chunk size 56 covers bytes 8 to 63, with a count of 5 entries of 8 bytes starting at
    // 24.
    QCOMPARE(getU32(bin, 12), 56u);
    QCOMPARE(int(getU16(bin, 16)), 5);
    QCOMPARE(bin.mid(18, 6), QByteArray("ZELTOR"));
    const int n = 8;
    // Node list size for n table entries: 8 + 4 × (8 - 3) = 28, so each list holds ten 16-bit
    // values.
    const quint32 nodeSize = 8 + 4 * (n - 3);
    // WAV1 sits at a fixed address and the other chunks follow by nodeSize: WAV2 at 199651 and
    // SOUN at 199679.
    const quint32 wav1 = 199623, wav2 = wav1 + nodeSize, soun = wav2 + nodeSize;
    const quint32 addresses[5] = {GLOB, SKIT, soun, wav1, wav2};
    const char* ids[5] = {"GLOB", "SKIT", "SOUN", "WAV1", "WAV2"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(bin.mid(24 + 8 * i, 4), QByteArray(ids[i]));
        QCOMPARE(getU32(bin, 28 + 8 * i), addresses[i]);
        // Each index address must point at the chunk's own id.
        QCOMPARE(bin.mid(int(addresses[i]), 4), QByteArray(ids[i]));
    }

    // Global chunk: records, and the values parsed from the page's texts.
    QCOMPARE(getU32(bin, GLOB + 4), 843u);
    QCOMPARE(int(getU8(bin, GLOB + 8)), 5);
    QCOMPARE(int(getU8(bin, GLOB + 9)), 1);
    // Effect records are 7 bytes from GLOB + 10; byte 4 of record 63 is its param3, 300 + 63.
    QCOMPARE(int(getU16(bin, GLOB + 10 + 7 * 63 + 4)), 363);
    QCOMPARE(getU32(bin, GLOB + 462), 60u);        // length of the third metronome sound
    QCOMPARE(int(getU8(bin, GLOB + 466)), 2);      // click number: spin box 3
    QCOMPARE(int(getU8(bin, GLOB + 467)), 3);      // beat
    QCOMPARE(int(getU8(bin, GLOB + 468)), 64);     // "Center"
    QCOMPARE(int(getU8(bin, GLOB + 469)), 90);
    QCOMPARE(int(getU8(bin, GLOB + 470)), 1);      // "Phone"
    // Audio volume 80, Bluetooth volume 70, gain 5 and the output "Master&Phone" as 0, then four
    // zero bytes.
    const QByteArray audio = bin.mid(GLOB + 474, 8);
    QCOMPARE(audio, QByteArray("\x50\x46\x05\x00\0\0\0\0", 8));
    // MIDI bytes: channel "10" stored as 9, ON 1, "Reserved" 2, OFF 0, ON 1, OFF 0, then the CC
    // numbers 71 and 74.
    const QByteArray midi = bin.mid(GLOB + 482, 12);
    QCOMPARE(midi, QByteArray("\x09\x01\x02\x00\x01\x00\x47\x4A\0\0\0\0", 12));
    QCOMPARE(bin.mid(GLOB + 494, 4), QByteArray("\x0C\x02\x03\x00", 4));  // contrast, type, logo, tempo
    // Open chain flag, then the chain number 3 from the third chain.
    QCOMPARE(int(getU8(bin, GLOB + 498)), 1);      // the open chain
    QCOMPARE(int(getU8(bin, GLOB + 499)), 3);
    // Chain rows are 20 bytes from GLOB + 500, row c coming from chain c: row 4 starts with 5.
    QCOMPARE(int(getU8(bin, GLOB + 500 + 20 * 4)), 5);
    QCOMPARE(int(getU8(bin, GLOB + 500 + 20 * 8 + 19)), 100);
    // Pad trigger records are 8 bytes from GLOB + 682: pad 18 gives type 18 and, in its last byte,
    // range 218.
    QCOMPARE(int(getU8(bin, GLOB + 682 + 8 * 18)), 18);
    QCOMPARE(int(getU8(bin, GLOB + 682 + 8 * 18 + 7)), 218);
    QCOMPARE(int(getU8(bin, GLOB + 834)), 61);
    QCOMPARE(int(getU8(bin, GLOB + 840)), 7);
    // The window's records follow the page.
    QCOMPARE(int(w->midiChunk.global_ch), 9);
    QCOMPARE(int(w->clckChunk.clickSoundNo), 2);

    // Sound table: metronome sounds, then the sounds by row.
    const quint32 table = soun + 12;
    // Table entries are 40 bytes after a 12-byte header, and sound data starts right after the
    // last entry: 199679 + 12 + 320.
    const quint32 dataStart = table + 40 * n;
    QCOMPARE(int(getU16(bin, int(soun) + 8)), n);
    QVector<QByteArray> data;
    QVector<QByteArray> names;
    for (const Sound& c : qAsConst(clicks)) {
        data << c.data;
        names << c.name.toLatin1();
    }
    for (const Sound& s : qAsConst(sounds)) {
        data << s.data;
        names << s.name.toLatin1();
    }
    // Metronome sounds first with their 10000-based numbers, then the three sounds with their row
    // numbers.
    const quint16 numbers[n] = {10000, 10001, 10002, 10003, 10004, 0, 1, 2};
    quint32 at = dataStart;
    QVector<quint32> starts;
    for (int i = 0; i < n; ++i) {
        const int e = int(table) + 40 * i;
        // Names take 20 bytes, zero filled.
        QCOMPARE(bin.mid(e, 20), names[i] + QByteArray(20 - names[i].size(), '\0'));
        QCOMPARE(getU16(bin, e + 20), numbers[i]);
        QCOMPARE(int(getU8(bin, e + 22)), i < 5 || i == 7 ? 1 : 0);
        QCOMPARE(getU32(bin, e + 28), quint32(data[i].size()));
        // Data is packed back to back in table order, so each start is the previous start plus the
        // previous size.
        QCOMPARE(getU32(bin, e + 32), at);
        QCOMPARE(getU32(bin, e + 36), quint32(data[i].size()));
        QCOMPARE(bin.mid(int(at), data[i].size()), data[i]);
        starts << at;
        at += quint32(data[i].size());
    }
    // Nothing follows the hat's data: the file ends with the last sound.
    QCOMPARE(quint32(bin.size()), at);
    // The sound from the opened kit file is read from that file itself.
    QCOMPARE(w->waveList[2].file, path("old.bin"));

    // Node lists: WAV1 in table order, WAV2 in kit order, both framed.
    const quint16 wav1Nodes[] = {0xFEFE, 0, 0, 1, 1, 2, 2, 3, 3, 0xFEFC};
    // WAV2 follows kitOrderList 1, 0, 2 before the last node 3.
    const quint16 wav2Nodes[] = {0xFEFE, 1, 1, 0, 0, 2, 2, 3, 3, 0xFEFC};
    QCOMPARE(getU32(bin, int(wav1) + 4), nodeSize);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(getU16(bin, int(wav1) + 8 + 2 * i), wav1Nodes[i]);
        QCOMPARE(getU16(bin, int(wav2) + 8 + 2 * i), wav2Nodes[i]);
    }

    // Kit records: wave numbers and data starts of the resolved layers.
    const int k0 = int(KIT0), k1 = int(KIT0) + RECORD, k2 = int(KIT0) + 2 * RECORD;
    QCOMPARE(bin.mid(k0, 13), QByteArray("Kit 1\0\0\0\0\0\0\0\0", 13));
    // Layer A is the snare, row 1; layer B the kick, row 0; the length at +8 is the snare's 201
    // bytes.
    QCOMPARE(int(getU16(bin, k0 + pad(0))), 1);
    QCOMPARE(int(getU16(bin, k0 + pad(0) + 2)), 0);
    QCOMPARE(getU32(bin, k0 + pad(0) + 8), 201u);
    // The layer starts point into the sound data: A at the snare's start, B at +33 at the kick's.
    QCOMPARE(getU32(bin, k0 + pad(0) + 12), starts[6]);
    QCOMPARE(getU32(bin, k0 + pad(0) + 33), starts[5]);
    // A pad without sound keeps 0xFFFF in a BIN.
    QCOMPARE(int(getU16(bin, k0 + pad(1))), 0xFFFF);
    // Hi-hat 1 is the hat, row 2, with its data start at +24.
    QCOMPARE(int(getU16(bin, k0 + PEDAL)), 2);
    QCOMPARE(getU32(bin, k0 + PEDAL + 24), starts[7]);
    QCOMPARE(int(getU16(bin, k0 + PEDAL + 2)), 0xFFFF);
    QCOMPARE(int(getU8(bin, k0 + 50)), 0);         // chosen for the save
    QCOMPARE(int(getU8(bin, k2 + 50)), 1);
    // Effect number 4 becomes 10 in a BIN, in the kit field and in the active effect of the pedal
    // chunk.
    QCOMPARE(int(getU8(bin, k1 + 32)), 10);        // effect number 4 in a BIN
    QCOMPARE(int(getU8(bin, k1 + PEDAL + 107)), 10);
    QCOMPARE(int(getU16(bin, k1 + pad(17))), 2);
    QCOMPARE(getU32(bin, k1 + pad(17) + 12), starts[7]);
    // The model keeps the resolved numbers.
    QCOMPARE(int(w->kitAttrList[0].kpadChunk[0].aWaveNo), 1);
    QCOMPARE(int(w->kitAttrList[0].kpadChunk[1].aWaveNo), 0xFFFF);

    // Read back as the import does. The import knows BINs of version 1.01
    // only, the version every BIN it opens carries.
    QByteArray v101 = bin;
    // 257 is 0x0101, the version 1.01.
    Fixtures::putU16(v101, 0, 257);
    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    const Fixtures::ReadResult r = Fixtures::readAs(Fixtures::Kind::Bin, v101, *codec, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    QCOMPARE(int(codec->soundChunk.soundCount), n);
    // Entry 6 is the snare, row 1, with the same data start as written.
    QCOMPARE(int(codec->sound[6].wave_No), 1);
    QCOMPARE(codec->sound[6].wave_start, starts[6]);
    QCOMPARE(int(codec->new_globalChunk.midi.midi_sync), 2);
    QCOMPARE(int(codec->new_globalChunk.lced.led_logo), 3);
    QCOMPARE(int(image->pad0[0][0].aWaveNo), 1);
    QCOMPARE(int(image->base0[1].effect2_no), 10);
    // The last record of the 100 kits is written and read back with its name.
    QCOMPARE(charArray2String(image->base0[99].kit_name, 13), QString("Kit 100"));
}

void TestBuilderWindow::kitIniEndToEnd()
{
    gatherKitIni(0);
    QCOMPARE(w->waveAttrList.size(), 3);  // snare, kick, hat

    prepareCodec(w, 2);
    const KitChunkReport report = w->setKitIniFileChunk(0);
    QVERIFY(report.ok());
    const QString out = path("Kit001.ini");
    QCOMPARE(KitFileWriter::writeKitIniFile(w->cf, 0, out), Status::Ok);
    const QByteArray ini = fileBytes(out);

    // Kit INI layout: a 32-byte index (INDE, size 32, count 2, ZELTOR, then two entries: SKIT at
    // 32 and SOUN at 2031).
    QCOMPARE(ini.left(4), QByteArray("INDE"));
    QCOMPARE(getU32(ini, 4), 32u);
    QCOMPARE(int(getU16(ini, 8)), 2);
    QCOMPARE(ini.mid(10, 6), QByteArray("ZELTOR"));
    QCOMPARE(ini.mid(16, 4), QByteArray("SKIT"));
    QCOMPARE(getU32(ini, 20), 32u);
    QCOMPARE(ini.mid(24, 4), QByteArray("SOUN"));
    QCOMPARE(getU32(ini, 28), 2031u);
    QCOMPARE(ini.mid(32, 4), QByteArray("SKIT"));
    // SKIT size 1999 is a 12-byte header plus one 1987-byte record; the kit count byte is at 40
    // and the record at 44, so 44 + 1987 = 2031.
    QCOMPARE(getU32(ini, 36), 1999u);
    QCOMPARE(int(getU8(ini, 40)), 1);              // kit count
    const int kit = 44;
    QCOMPARE(int(getU8(ini, kit + 13)), 1);        // kit number = position + 1
    // Layer B of pad 0 is the kick, numbered 2, and hi-hat 1 the hat, numbered 3.
    QCOMPARE(int(getU16(ini, kit + pad(0))), 1);   // snare: first used, numbered 1
    QCOMPARE(int(getU16(ini, kit + pad(0) + 2)), 2);
    QCOMPARE(int(getU16(ini, kit + PEDAL)), 3);
    QCOMPARE(int(getU16(ini, kit + PEDAL + 2)), 0);  // an empty hi-hat sound is 0 here
    QCOMPARE(int(getU16(ini, kit + pad(1))), 0);

    // Sound data starts after SOUN's 12-byte header and three 40-byte entries: 2031 + 12 + 120 =
    // 2163.
    const quint32 data = 2031 + 12 + 3 * 40;
    // Table order is first use in the kit: snare, kick, hat.
    const QVector<QByteArray> expected{sounds[1].data, sounds[0].data, sounds[2].data};
    quint32 at = data;
    for (int i = 0; i < 3; ++i) {
        const int e = 2031 + 12 + 40 * i;
        QCOMPARE(int(getU16(ini, e + 20)), i + 1);
        QCOMPARE(getU32(ini, e + 32), at);
        QCOMPARE(ini.mid(int(at), expected[i].size()), expected[i]);
        at += quint32(expected[i].size());
    }
    QCOMPARE(quint32(ini.size()), at);
    // Layer starts in the record follow the packing: snare at 2163, kick at 2163 + 201, hat at
    // 2163 + 201 + 300.
    QCOMPARE(getU32(ini, kit + pad(0) + 12), data);
    QCOMPARE(getU32(ini, kit + pad(0) + 33), data + 201);
    QCOMPARE(getU32(ini, kit + PEDAL + 24), data + 201 + 300);

    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    const Fixtures::ReadResult r = Fixtures::readAs(Fixtures::Kind::KitIni, ini, *codec, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    QCOMPARE(r.kitSlot, 0);
    QCOMPARE(int(image->pad0[0][0].aWaveNo), 0);   // read one lower
    QCOMPARE(int(image->pedal0[0].hh_wave1_no), 2);
    QCOMPARE(int(codec->sound[2].wave_No), 2);
    QCOMPARE(charArray2String(codec->sound[0].wave_name, 20), QString("Snare"));
}

void TestBuilderWindow::kitIniOfKitWithEffectNumberFour()
{
    // A model kit number that differs from the position, to show the INI does not write it.
    w->kitAttrList[1].kit_no = 55;
    gatherKitIni(1);
    prepareCodec(w, 2);
    QVERIFY(w->setKitIniFileChunk(1).ok());
    const QString out = path("Kit002.ini");
    QCOMPARE(KitFileWriter::writeKitIniFile(w->cf, 1, out), Status::Ok);
    const QByteArray ini = fileBytes(out);
    const int kit = 44;
    QCOMPARE(int(getU8(ini, kit + 13)), 2);         // not the model's 55
    QCOMPARE(int(getU8(ini, kit + 32)), 4);         // kit effect number 4 stays 4
    QCOMPARE(int(getU8(ini, kit + PEDAL + 107)), 10);  // active effect 4 is 10
    QCOMPARE(int(getU8(ini, kit + 50)), 0);
    // The hat is the second kit's only sound, so it is numbered 1.
    QCOMPARE(int(getU16(ini, kit + pad(17))), 1);

    // A kit that does not exist builds nothing.
    prepareCodec(w, 2);
    QVERIFY(!w->setKitIniFileChunk(100).tableBuilt);
}

void TestBuilderWindow::globalIniEndToEnd()
{
    fillGlobalPage();
    // Without the click flag the metronome fields are written as zeros even though clckChunk holds
    // 4, 9 and 9.
    w->clickFlag = false;
    w->clckChunk.clickSoundNo = 4;
    w->clckChunk.click_startCluster = 9;
    w->clckChunk.click_waveLength = 9;
    // A numeric pan text is written as that number, 70, instead of a named position.
    w->ui->clickPan->setText("70");
    // With no current item the logo byte is written as 1.
    w->ui->ledLogoComboBox->setCurrentIndex(-1);

    prepareCodec(w, 1);
    w->setGlobalFileChunk();
    const QString out = path("Global.ini");
    QCOMPARE(KitFileWriter::writeGlobalIniFile(w->cf, out), Status::Ok);
    const QByteArray g = fileBytes(out);
    // The INI is the bare GLOB chunk, so its offsets are the BIN's minus 64: 458 and 462 match
    // GLOB + 458 and GLOB + 462.
    QCOMPARE(g.size(), 843);
    QCOMPARE(g.left(4), QByteArray("GLOB"));
    QCOMPARE(getU32(g, 4), 843u);
    QCOMPARE(getU32(g, 458), 0u);                // no metronome sounds: 0, 0, 0
    QCOMPARE(getU32(g, 462), 0u);
    QCOMPARE(int(getU8(g, 466)), 0);
    QCOMPARE(int(getU8(g, 468)), 70);
    QCOMPARE(int(getU8(g, 496)), 1);             // logo box without current item
    // MIDI sync "Reserved" as 2, at 482 + 2.
    QCOMPARE(int(getU8(g, 484)), 2);

    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    const Fixtures::ReadResult r = Fixtures::readAs(Fixtures::Kind::GlobalIni, g, *codec, *image);
    QVERIFY2(r.accepted, qPrintable(r.failedStep));
    QCOMPARE(int(codec->new_globalChunk.click.pan), 70);
    QCOMPARE(int(codec->new_globalChunk.kc.kit_chain_No), 3);
    // Row 8 of the chain table comes from chain 8, whose first byte is 9.
    QCOMPARE(int(codec->new_globalChunk.kc.kitChain[8][0]), 9);
    QCOMPARE(int(codec->new_globalChunk.pfta[5].type), 5);
}

void TestBuilderWindow::unresolvedLayerIsReported()
{
    gatherBin();
    soundKit& k3 = w->kitAttrList[3];
    k3.kpadChunk[4].soundFile0 = path("nowhere.wav");
    k3.kpadChunk[4].aWaveNo = 2;  // would play the hat in the new file
    k3.kpadChunk[4].aWaveLength = 150;
    // Only kits whose layers name unknown files are reported; kits 1 and 2 resolve as before.
    k3.pedalChunk.hh_wave5_file = path("gone.wav");
    k3.pedalChunk.hh_wave5_no = 1;

    prepareCodec(w, 0);
    w->waveKitOrder();
    w->setGlobalFileChunk();
    const KitChunkReport report = w->setAllFileChunk();
    // A build with unresolved layers still builds the table but is not ok.
    QVERIFY(!report.ok());
    QVERIFY(report.tableBuilt);
    // The report lists the kit, the layer kind, its index and the file; the hi-hat layer comes
    // before the pad layer of the same kit.
    const QVector<UnresolvedLayer> expected{{3, LayerKind::HiHat, 5, path("gone.wav")},
                                            {3, LayerKind::PadA, 4, path("nowhere.wav")}};
    QCOMPARE(report.unresolved, expected);
    // In the codec's arrays the unresolved pad layer is emptied: 0xFFFF and length 0.
    QCOMPARE(int(w->pad0[3][4].aWaveNo), 0xFFFF);
    QCOMPARE(w->pad0[3][4].aWaveLength, 0u);
    QCOMPARE(int(w->pedal0[3].hh_wave5_no), 0xFFFF);
    QCOMPARE(int(w->kitAttrList[3].kpadChunk[4].aWaveNo), 2);  // the model is left alone

    // The same in a kit INI.
    gatherKitIni(0);
    // A kit INI layer that cannot be resolved is reported the same way but emptied to 0, the empty
    // number of that format.
    w->kitAttrList[0].kpadChunk[9].soundFile1 = path("nowhere.wav");
    w->kitAttrList[0].kpadChunk[9].bWaveNo = 1;
    prepareCodec(w, 2);
    const KitChunkReport ini = w->setKitIniFileChunk(0);
    QCOMPARE(ini.unresolved, QVector<UnresolvedLayer>({{0, LayerKind::PadB, 9, path("nowhere.wav")}}));
    QCOMPARE(int(w->pad0[0][9].bWaveNo), 0);
}

void TestBuilderWindow::kitOrderWithoutLabelKeepsEverySound()
{
    gatherBin();
    // A kit path without a sound of the list comes first.
    w->kitAttrList[0].kpadChunk[0].soundFile0.clear();
    w->kitAttrList[0].kpadChunk[0].soundFile1 = path("unknown.wav");
    w->kitAttrList[0].kpadChunk[3].soundFile0 = sounds[1].text;
    w->waveKitOrder();
    QCOMPARE(w->kitOrderList, QVector<quint16>({1, 2, 0}));
    // totalList keeps one entry per sound, including the one no kit uses.
    QCOMPARE(w->totalList.size(), 3);

    // A kit order that lacks sounds still gives a WAV2 with every sound.
    w->kitOrderList = {2};
    prepareCodec(w, 0);
    QVERIFY(w->getClickAndWave(5, 3));
    // The listed sound 2 comes first after the head, then the missing rows 0 and 1 in row order,
    // then 3 before the tail, as in the BIN's WAV2 pattern.
    const WAVE_NODE expected[5] = {{0xFEFE, 2}, {2, 0}, {0, 1}, {1, 3}, {3, 0xFEFC}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w->cf.wn2Chunk.wn2[i].nextNode, expected[i].nextNode);
        QCOMPARE(w->cf.wn2Chunk.wn2[i].lastNode, expected[i].lastNode);
    }
    // Five metronome sounds and three sounds.
    QCOMPARE(int(w->cf.soundChunk.soundCount), 8);
}

void TestBuilderWindow::sharedMetronomeFileKeepsFiveEntries()
{
    // Metronome sounds 1 and 3 use one file: the gathering keeps four
    // sources and four records.
    clicks[2].text = clicks[0].text;
    w->clickList[2].file = clicks[0].text;
    gatherBin();
    // The gathering keeps one source for the shared file: the third source and record are dropped
    // and the remaining four renumbered 10000 to 10003.
    w->clickWaveList.remove(2);
    w->clickSetList.remove(2);
    for (int i = 0; i < w->clickSetList.size(); ++i)
        w->clickSetList[i].wave_No = quint16(10000 + i);
    fillGlobalPage();
    // Click number 4 designates the fourth metronome sound and is stored as 3.
    w->ui->clickSoundNoSpinBox->setValue(4);

    prepareCodec(w, 0);
    w->waveKitOrder();
    w->setGlobalFileChunk();
    QVERIFY(w->setAllFileChunk().ok());
    const QString out = path("Clicks.bin");
    QCOMPARE(KitFileWriter::writeBinFile(w->cf, out), Status::Ok);
    const QByteArray bin = fileBytes(out);

    const int n = 8;
    const quint32 nodeSize = 8 + 4 * (n - 3);
    const quint32 soun = 199623 + 2 * nodeSize;
    QCOMPARE(int(getU16(bin, int(soun) + 8)), n);
    // Entry 2 takes the first click's data because its file is shared; the other entries keep
    // their own.
    const QVector<int> source{0, 1, 0, 3, 4};
    for (int q = 0; q < 5; ++q) {
        const int e = int(soun) + 12 + 40 * q;
        QCOMPARE(int(getU16(bin, e + 20)), 10000 + q);
        const QByteArray d = clicks[source[q]].data;
        QCOMPARE(getU32(bin, e + 28), quint32(d.size()));
        QCOMPARE(bin.mid(int(getU32(bin, e + 32)), d.size()), d);
    }
    // The fourth metronome sound is the one the click number designates.
    QCOMPARE(int(getU8(bin, GLOB + 466)), 3);
    QCOMPARE(getU32(bin, GLOB + 462), quint32(clicks[3].data.size()));
    // Both node lists keep their tail.
    QCOMPARE(getU16(bin, int(199623) + 8 + 4 * 4 + 2), quint16(0xFEFC));
    QCOMPARE(getU16(bin, int(199623 + nodeSize) + 8 + 4 * 4 + 2), quint16(0xFEFC));

    // Lists that cannot give five metronome sounds build no table, and the
    // BIN is refused.
    w->clickList.removeLast();
    prepareCodec(w, 0);
    QVERIFY(!w->setAllFileChunk().tableBuilt);
    QCOMPARE(KitFileWriter::writeBinFile(w->cf, path("Refused.bin")), Status::Refused);
    // The refused write leaves no file behind.
    QVERIFY(!QFile::exists(path("Refused.bin")));
}

void TestBuilderWindow::emptySoundListKeepsTheMetronomeSounds()
{
    gatherBin();
    w->waveList.clear();
    w->waveAttrList.clear();
    w->waveLoadKitAttrList.clear();
    // Every pad layer and hi-hat 1, the only hi-hat sound the scenario sets, are cleared, so no
    // kit uses a sound.
    for (soundKit& k : w->kitAttrList) {
        for (auto& p : k.kpadChunk)
            p.soundFile0.clear(), p.soundFile1.clear();
        k.pedalChunk.hh_wave1_file.clear();
    }
    prepareCodec(w, 0);
    w->waveKitOrder();
    w->setGlobalFileChunk();
    QVERIFY(w->setAllFileChunk().ok());
    const QString out = path("Empty.bin");
    QCOMPARE(KitFileWriter::writeBinFile(w->cf, out), Status::Ok);
    const QByteArray bin = fileBytes(out);
    QCOMPARE(bin.mid(199623, 4), QByteArray("WAV1"));
    // With only the five metronome sounds the list size is 8 + 4 × (5 - 3) = 16.
    QCOMPARE(getU32(bin, 199623 + 4), 16u);
    // An empty list still has head and tail, with 0xFFFF and 0 between them.
    const quint16 nodes[] = {0xFEFE, 0xFFFF, 0, 0xFEFC};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(getU16(bin, 199623 + 8 + 2 * i), nodes[i]);
        // WAV2 follows at 199623 + 16 with the same four values.
        QCOMPARE(getU16(bin, 199623 + 16 + 8 + 2 * i), nodes[i]);
    }
    // SOUN follows at 199623 + 32 with a count of 5, the metronome sounds.
    QCOMPARE(int(getU16(bin, 199623 + 32 + 8)), 5);
}

// ---------------------------------------------------------------------------
// Module kit file
// ---------------------------------------------------------------------------

void TestBuilderWindow::moduleKitWrittenInPlace()
{
    // A 70000-byte file gives layer lengths that do not fit in 16 bits.
    const QByteArray big(70000, 'b');
    QVERIFY(writeFile(path("big.wav"), big));
    soundKit& kit = w->kitAttrList[6];
    kit.kit_name = "A Long Kit Name";
    kit.kit_no = 2;
    kit.effect1_no = 4;
    kit.kpadChunk[0].soundFile0 = path("big.wav");
    // The module record keeps this model number unchanged.
    kit.kpadChunk[0].aWaveNo = 12;
    kit.kpadChunk[18].soundFile1 = path("big.wav");
    kit.kpadChunk[18].bWaveNo = 3;
    kit.pedalChunk.hh_wave2_no = 0xFFFF;

    // A module kit file with bytes after the record.
    QByteArray original = Fixtures::sampleData(7, 2100);
    const QString file = path("k007.ini");
    QVERIFY(writeFile(file, original));
    // Kit number 7 selects the seventh model kit, index 6.
    QVERIFY(w->memoryMapExample(file, 7));
    const QByteArray now = fileBytes(file);
    QCOMPARE(now.size(), 2100);
    // The file keeps its size and every byte after the record.
    QCOMPARE(now.mid(1987), original.mid(1987));
    QCOMPARE(now.left(1987), moduleKitRecord(kit, 7));
    // The name is cut to ten characters and zero filled to 13 bytes.
    QCOMPARE(now.left(13), QByteArray("A Long Kit\0\0\0", 13));
    // The record carries the requested kit number 7, not the model's 2.
    QCOMPARE(int(getU8(now, 13)), 7);
    // Effect number 4 stays 4 in a module record.
    QCOMPARE(int(getU8(now, 24)), 4);
    QCOMPARE(int(getU16(now, pad(0))), 12);
    // Layer A length at +8 and the value at +16 are both the file size.
    QCOMPARE(getU32(now, pad(0) + 8), 70000u);
    QCOMPARE(getU32(now, pad(0) + 16), 70000u);
    QCOMPARE(int(getU16(now, pad(18) + 2)), 0);
    // Layer B's length is at +29 of pad 18's settings.
    QCOMPARE(getU32(now, pad(18) + 29), 70000u);
    // A hi-hat wave number of 0xFFFF is written as 0 here.
    QCOMPARE(int(getU16(now, PEDAL + 2)), 0);

    // The 8-bit path form gives the same result.
    QVERIFY(writeFile(file, original));
    // The const char* overload must give the same bytes as the QString one.
    QVERIFY(w->memoryMapExample(file.toUtf8().constData(), 7));
    QCOMPARE(fileBytes(file), now);

    // Exactly one record long.
    const QString exact = path("k001.ini");
    // A file of exactly one record is accepted and fully replaced; kit 1 is model index 0.
    QVERIFY(writeFile(exact, QByteArray(1987, '\x11')));
    QVERIFY(w->memoryMapExample(exact, 1));
    QCOMPARE(fileBytes(exact), moduleKitRecord(w->kitAttrList[0], 1));
}

void TestBuilderWindow::moduleKitRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");      // -1: no file, -2: a folder
    QTest::addColumn<int>("kitNum");
    QTest::addColumn<bool>("readOnly");

    // 1986 bytes is one short of a record; kits 0 and 101 fall outside 1 to 100.
    QTest::newRow("one byte short") << "short.ini" << 1986 << 1 << false;
    QTest::newRow("empty") << "empty.ini" << 0 << 1 << false;
    QTest::newRow("missing") << "missing.ini" << -1 << 1 << false;
    QTest::newRow("kit 0") << "kit0.ini" << 2000 << 0 << false;
    QTest::newRow("kit 101") << "kit101.ini" << 2000 << 101 << false;
    QTest::newRow("not writable") << "locked.ini" << 2000 << 1 << true;
    QTest::newRow("a folder") << "k002.ini" << -2 << 1 << false;
}

void TestBuilderWindow::moduleKitRefused()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, kitNum);
    QFETCH(bool, readOnly);
#ifndef Q_OS_WIN
    if (readOnly && ::geteuid() == 0)
        QSKIP("the superuser writes to read-only files");
#endif
    const QString file = path(name);
    // Rows without a file get an empty original, which the checks below never compare.
    const QByteArray original = size >= 0 ? Fixtures::sampleData(3, quint32(size)) : QByteArray();
    if (size >= 0)
        QVERIFY(writeFile(file, original));
    if (size == -2)
        QVERIFY(QDir(dir.path()).mkdir(name));
    if (readOnly)
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));

    // Every row must be refused, and the checks below require that nothing on disk changed.
    QVERIFY(!w->memoryMapExample(file, kitNum));
    if (size >= 0)
        QCOMPARE(fileBytes(file), original);
    else if (size == -1)
        QVERIFY(!QFile::exists(file));
    else
        QVERIFY(QFileInfo(file).isDir());
    if (readOnly)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestBuilderWindow::memoryMapFileStates()
{
    const QString file = path("map.bin");
    QVERIFY(writeFile(file, "0123456789"));
    {
        MemoryMapFile map(file);
        // Unmapping with nothing mapped succeeds, while a flush fails.
        QVERIFY(map.unmapFile());           // nothing mapped yet
        QVERIFY(!map.flush());
        // true asks for a read-only mapping, which modifyData then rejects.
        QVERIFY(map.mapFile(true));
        QCOMPARE(map.size(), quint64(10));
        QCOMPARE(QByteArray(map.data(), 10), QByteArray("0123456789"));
        QVERIFY(!map.modifyData(0, "x", 1));  // read-only mapping
        QVERIFY(map.unmapFile());
        // A second unmap after a real one still succeeds.
        QVERIFY(map.unmapFile());
        QVERIFY(!map.isMapped());
    }
    {
        MemoryMapFile map(file);
        // false gives a writable mapping.
        QVERIFY(map.mapFile(false));
        // Writes bytes 8 and 9 of the 10-byte file.
        QVERIFY(map.modifyData(8, "ab", 2));
        // 9 + 2 exceeds the size 10, so the write is rejected and changes nothing.
        QVERIFY(!map.modifyData(9, "ab", 2));  // past the end
        QVERIFY(map.flush());
        // Destroyed while mapped: unmapped and closed.
    }
    // Only the accepted write reached the file.
    QCOMPARE(fileBytes(file), QByteArray("01234567ab"));
}

QTEST_MAIN(TestBuilderWindow)
#include "tst_builderwindow.moc"
