// Saving the document: a document filled as the editor fills it, built into
// a BIN, a kit INI and a global INI by the pure builds, written by the write
// sequences, checked byte by byte and read back with the codec; what a save
// changes in the document; and the bytes of a rich document pinned by
// digests.
#include "model/filekindscope.h"
#include "model/kitfilewriter.h"
#include "model/kitsave.h"
#include "tests/model/documentfixture.h"
#include "tests/model/fixtures.h"
#include "tests/support/fullvolume.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using KitModel::charArray2String;
using KitModel::KIT_MAX_COUNT;
using KitModel::KIT_PAD_SETTING;
using KitModel::KitImage;
using KitModel::LayerKind;
using KitModel::M_PAD_FS_TRIG_ATTR;
using KitModel::PAD_NUM_MAX;
using KitModel::PEDAL_SETTING;
using KitModel::SOUND_INDEX;
using KitModel::SOUND_LIST_INFO;
using KitModel::soundKit;
using KitModel::str2CharArray;
using KitModel::UnresolvedLayer;
using Fixtures::fileBytes;
using Fixtures::getU16;
using Fixtures::getU32;
using Fixtures::getU8;
using Fixtures::writeFile;
using Status = KitFileWriter::Status;

namespace {

// Checks the save path of the kit editor: before every test case `init` rebuilds one scenario
// document, and the case fills the sound lists the way a gathering would (`gatherBin` or
// `gatherKitIni`). It then calls a `KitSave` build, which returns a file image and a set of
// changes. The image is written with `KitFileWriter` and the bytes are checked at fixed offsets
// and read back with `percussionpadfile`. `applyChanges` alone alters the document. A gathering
// must run before its build, because both gatherings clear and refill `waveList` and
// `waveAttrList`, and the build reads them. The constants below are byte offsets in the written
// BIN that the checks rely on.
constexpr quint32 SKIT = 907;
// The SKIT chunk header takes 12 bytes, so the kit records start at 919.
constexpr quint32 KIT0 = SKIT + 12;  // first kit record of a BIN
// Byte distance between two kit records: kit k starts at KIT0 + k * RECORD, so kit 1 starts at
// 2906.
constexpr int RECORD = 1987;
// Offset of the hi-hat pedal block inside a kit record; both the BIN and the kit INI use it.
constexpr int PEDAL = 54;
// The global chunk follows the 64 bytes of header and index; the kit INI and Global INI checks use
// the same offsets relative to their own start.
constexpr int GLOB = 64;

// Offset of a pad's settings inside a kit record, with pads 95 bytes apart: pad(0) is 182 and
// pad(17) is 1797.
int pad(int input)
{
    return 54 + 128 + 95 * input;
}

// One sound of the scenario: the text the kits and lists use, the place its
// data is gathered from and the data itself.
struct Sound {
    // Label written into the 20-byte name field of the sound table.
    QString name;
    QString text;    // file text of layers and lists
    QString source;  // gathered data source (converted file or kit file address)
    // Start of the sound inside its source; nonzero only for the hat, which lies inside old.bin.
    quint32 offset = 0;
    QByteArray data;
};

// A kit with no sound on any layer: every pad and hi-hat wave number is 0xFFFF, and the name is
// the one-based "Kit k+1", so the checks can find kit 99 as "Kit 100".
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
        // 0xFFFF is the "no sound" number the BIN keeps for empty layers.
        s.aWaveNo = s.bWaveNo = 0xFFFF;
        s.aWaveVolume = s.bWaveVolume = 100;
        s.midi_channel = 16;
        s.velocity = 127;
    }
    return kit;
}

// Hex SHA-256 of written bytes, compared with the pinned digests of the rich cases.
QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Writes the BIN of a build into memory through `Fixtures::written`, so nothing touches the disk.
QByteArray writtenBin(KitSave::BuildResult& r)
{
    return Fixtures::written([&](QIODevice* out) { return KitFileWriter::writeBin(r.image->cf, out) == Status::Ok; });
}

} // namespace

class TestKitSave : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Rebuilt by `makeScenario` before each case; builds read it and only `applyChanges` writes to
    // it.
    KitDocumentData doc;
    // Save-page values such as the version text, the backup flag, the global texts and the
    // metronome spin box, as the editor hands them to a save.
    KitSave::SavePage page;
    QVector<Sound> sounds;  // the right-hand list: kick, snare, hat
    QVector<Sound> clicks;  // the five metronome sounds

    QString path(const QString& name) const { return dir.filePath(name); }
    void makeScenario();
    void gatherBin();
    void gatherKitIni(int kitIndex);
    void fillGlobalPage();

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void binEndToEnd();
    void buildLeavesTheDocumentAlone();
    void kitIniEndToEnd();
    void kitIniOfKitWithEffectNumberFour();
    void globalIniEndToEnd();
    void metronomeNumberInTheSpinBoxRange_data();
    void metronomeNumberInTheSpinBoxRange();
    void unresolvedLayerIsReported();
    void kitOrderWithoutLabelKeepsEverySound();
    void sharedMetronomeFileKeepsFiveEntries();
    void emptySoundListKeepsTheMetronomeSounds();
    void changesReachTheListeners();
    void fileWritersOnAFullDisk_data();
    void fileWritersOnAFullDisk();

    void richBin();
    void richKitIni();
    void richGlobalIni();
};

void TestKitSave::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestKitSave::init()
{
    makeScenario();
}

// Runs after every case, including the ones that set a file kind through `FileKindScope`.
void TestKitSave::cleanup()
{
    QCOMPARE(curFlag, 0);  // no build or write leaves its file kind behind
}

// Three sounds (two converted files and one inside an opened kit file),
// five metronome sounds and 100 kits, as the import and the editor leave
// them.
void TestKitSave::makeScenario()
{
    // Resets the document and the page so that no case sees what an earlier case left, such as
    // resolved numbers or a changed version.
    doc = KitDocumentData();
    page = KitSave::SavePage();
    sounds.clear();
    // old.bin stands for a kit file opened earlier; the hat's 150 bytes are taken from it at
    // offset 600.
    const QByteArray oldBin = Fixtures::sampleData(40, 1000);
    QVERIFY(writeFile(path("old.bin"), oldBin));
    const QVector<int> sizes{300, 201};
    const QStringList names{"Kick", "Snare"};
    for (int j = 0; j < 2; ++j) {
        Sound s;
        s.name = names[j];
        s.text = path(names[j].toLower() + ".wav");
        // Converted sound files are named by zero-padded index, "00000" and "00001", apart from
        // the ".wav" texts the kits use.
        s.source = path(QStringLiteral("%1").arg(j, 5, 10, QLatin1Char('0')));
        s.data = Fixtures::sampleData(j, quint32(sizes[j]));
        QVERIFY(writeFile(s.source, s.data));
        sounds.append(s);
    }
    Sound hat;
    hat.name = "Hat";
    // The kit-file address: the file path plus a ":U00002" suffix. The save must read the data
    // from old.bin itself.
    hat.text = path("old.bin") + ":U00002";
    hat.source = hat.text;
    hat.offset = 600;
    hat.data = oldBin.mid(600, 150);
    sounds.append(hat);

    clicks.clear();
    for (int q = 0; q < 5; ++q) {
        Sound c;
        c.name = QStringLiteral("Click%1").arg(q + 1);
        c.text = path(QStringLiteral("click%1.wav").arg(q + 1));
        c.source = path(QStringLiteral("%1").arg(10000 + q));
        // Five distinct metronome sounds of 40 to 80 bytes; the third one is 60 bytes, a length
        // the BIN check expects.
        c.data = Fixtures::sampleData(20 + q, quint32(40 + 10 * q));
        QVERIFY(writeFile(c.source, c.data));
        clicks.append(c);
    }

    for (int k = 0; k < KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(emptyKit(k));
        // Kits 0 and 1 get index 0 and all others 1. The BIN shows the value at byte 50 of each
        // kit record.
        doc.kitIndexList.append(k < 2 ? 0 : 1);
    }
    soundKit& k0 = doc.kitAttrList[0];
    // Kit 0 uses snare on pad 0 A, kick on pad 0 B and hat on hi-hat 1. Its first-use order snare,
    // kick, hat gives the kit order {1, 0, 2}.
    k0.kpadChunk[0].soundFile0 = sounds[1].text;
    k0.kpadChunk[0].soundName0 = "Snare";
    k0.kpadChunk[0].aWaveNo = 77;  // stale: the build replaces it
    k0.kpadChunk[0].soundFile1 = sounds[0].text;
    k0.pedalChunk.hh_wave1_file = sounds[2].text;
    soundKit& k1 = doc.kitAttrList[1];
    // Effect number 4 is written as 10 in a BIN and kept as 4 in a kit INI, while active effect 4
    // becomes 10 in both.
    k1.effect2_no = 4;
    k1.pedalChunk.active_no = 4;
    k1.kpadChunk[17].soundFile0 = sounds[2].text;

    for (int j = 0; j < sounds.size(); ++j) {
        SOUND_INDEX s;
        str2CharArray(sounds[j].name, s.wave_name, 16);
        s.file = sounds[j].text;
        // The right-hand list is numbered from 1 in row order (kick 1, snare 2, hat 3). The BIN
        // build numbers by row from 0.
        s.wave_No = quint16(j + 1);
        doc.waveLoadKitAttrList.append(s);
    }

    for (const Sound& c : qAsConst(clicks)) {
        SOUND_LIST_INFO info;
        info.name = c.name;
        info.file = c.text;
        doc.clickList.append(info);
    }
    // Metronome sounds are on, so the BIN gives five metronome entries ahead of the sounds.
    doc.clickFlag = true;
    page.backup = false;
    page.versionText = "1.01";
}

// What the BIN gathering leaves: one entry per row, numbered by row, and
// the metronome sounds with their data sources.
void TestKitSave::gatherBin()
{
    // The BIN gathering replaces both lists, which may hold the entries of a kit INI gathering.
    doc.waveList.clear();
    doc.waveAttrList.clear();
    for (int j = 0; j < sounds.size(); ++j) {
        const Sound& s = sounds[j];
        SOUND_LIST_INFO info;
        info.name = s.name;
        info.file = s.source;
        info.offset = s.offset;
        info.size = quint32(s.data.size());
        doc.waveList.append(info);
        SOUND_INDEX r;
        str2CharArray(s.name, r.wave_name, 16);
        r.file = s.text;
        // Row numbering from 0: kick 0, snare 1, hat 2. These become the wave numbers of the BIN's
        // kit layers.
        r.wave_No = quint16(j);
        // Only the hat, the sound taken from a kit file, is locked; the lock byte of the BIN table
        // shows it.
        r.wave_lock = j == 2 ? 1 : 0;
        r.wave_length = r.wave_end = info.size;
        r.wave_start = s.offset;
        doc.waveAttrList.append(r);
    }
    doc.clickWaveList.clear();
    doc.clickSetList.clear();
    for (int q = 0; q < clicks.size(); ++q) {
        const Sound& c = clicks[q];
        SOUND_LIST_INFO info;
        info.name = c.name;
        info.file = c.source;
        info.size = quint32(c.data.size());
        doc.clickWaveList.append(info);
        SOUND_INDEX r;
        str2CharArray(c.name, r.wave_name, 16);
        r.file = c.text;
        // Metronome sounds are numbered 10000 to 10004 and are all locked.
        r.wave_No = quint16(10000 + q);
        r.wave_lock = 1;
        r.wave_length = r.wave_end = info.size;
        doc.clickSetList.append(r);
    }
}

// What the kit INI gathering leaves for one kit: its distinct sounds in
// order of first use, numbered from 1.
void TestKitSave::gatherKitIni(int kitIndex)
{
    // Leaves only the kit's own sounds in the lists, so the kit INI table holds just these.
    doc.waveList.clear();
    doc.waveAttrList.clear();
    const soundKit& kit = doc.kitAttrList[kitIndex];
    QStringList texts;
    for (int j = 0; j < PAD_NUM_MAX; ++j)
        texts << kit.kpadChunk[j].soundFile0 << kit.kpadChunk[j].soundFile1;
    texts << kit.pedalChunk.hh_wave1_file << kit.pedalChunk.hh_wave2_file << kit.pedalChunk.hh_wave3_file
          << kit.pedalChunk.hh_wave4_file << kit.pedalChunk.hh_wave5_file;
    for (const QString& t : qAsConst(texts)) {
        if (t.isEmpty())
            continue;
        const auto it = std::find_if(sounds.cbegin(), sounds.cend(), [&](const Sound& s) { return s.text == t; });
        // Every layer text of the scenario must name a known sound; an unknown text here is an
        // error in the case, not in the code being checked.
        QVERIFY(it != sounds.cend());
        const bool seen = std::any_of(doc.waveAttrList.cbegin(), doc.waveAttrList.cend(),
                                      [&](const SOUND_INDEX& r) { return r.file == t; });
        // A sound used twice takes one entry, so a kit INI table has no duplicates.
        if (seen)
            continue;
        SOUND_LIST_INFO info;
        info.name = it->name;
        info.file = it->source;
        info.offset = it->offset;
        info.size = quint32(it->data.size());
        doc.waveList.append(info);
        SOUND_INDEX r;
        str2CharArray(it->name, r.wave_name, 16);
        r.file = t;
        // Numbered from 1 in order of first use. Snare, as first used in kit 0, gets 1.
        r.wave_No = quint16(doc.waveAttrList.size() + 1);
        r.wave_length = r.wave_end = info.size;
        r.wave_start = it->offset;
        doc.waveAttrList.append(r);
    }
}

void TestKitSave::fillGlobalPage()
{
    // Texts as the global page's combo boxes and fields show them; the build parses them into the
    // global records.
    KitModel::GlobalPageTexts& g = page.global;
    g.clickInterval = "3";
    g.clickPan = "Center";
    g.clickVolume = "90";
    g.clickOutput = "Phone";
    g.audioVolume = "80";
    g.btAudioVolume = "70";
    g.systanGain = "5";
    g.audioOutput = "Master&Phone";
    g.globalCH = "10";
    g.midiExtCtrl = "ON";
    g.midiSync = "Reserved";
    g.softThru = "OFF";
    g.pcSw = "ON";
    g.ccSw = "OFF";
    g.fxCtrl1CC = "71";
    g.fxCtrl2CC = "74";
    g.lcdContrast = "12";
    g.tempoIndicate = "OFF";
    g.ledType = "Type2";
    g.ledLogoIndex = 3;
    // Spin box value 3 is stored as 2 in the click number.
    page.clickSoundNumber = 3;

    doc.curEditEffect = 5;
    doc.curEffectOFF = 1;
    for (int i = 0; i < 64; ++i) {
        doc.meffChunk1[i].param1 = quint16(i);
        doc.meffChunk1[i].param2 = 999;
        // 300 + i makes effect record 63 read 363 in the BIN.
        doc.meffChunk1[i].param3 = quint16(300 + i);
        doc.meffChunk1[i].no = quint8(i % 5);
    }
    doc.kitChainList.clear();
    for (int c = 0; c < 9; ++c) {
        KitModel::KIT_CHAIN chain{};
        // Each of the nine chains marks only its own row c, with first byte c + 1 and byte 19 set
        // to 100, so row and chain can be told apart in the bytes.
        chain.curKitChain[c][0] = quint8(c + 1);
        chain.curKitChain[c][19] = 100;
        doc.kitChainList.append(chain);
    }
    // Chain 2 is the open one, and its chain number 3 is the value expected at global byte 499.
    doc.kitChainList[2].isChainOpen = 1;
    doc.kitChainList[2].kit_chain = 1;
    doc.kitChainList[2].kit_chain_No = 3;
    doc.padTrigList1.clear();
    for (int i = 0; i < PAD_NUM_MAX; ++i) {
        M_PAD_FS_TRIG_ATTR t;
        t.type = quint8(i);
        // 200 + i makes pad 18 read 218.
        t.dynamic_range = quint8(200 + i);
        doc.padTrigList1.append(t);
    }
    doc.curRecLevel = 61;
    doc.curRecPad = 7;
}

// ---------------------------------------------------------------------------

void TestKitSave::binEndToEnd()
{
    gatherBin();
    fillGlobalPage();
    // Version text "2.05" becomes 0x0205 in the first two bytes and in the version change.
    page.versionText = "2.05";
    // With backup on, "BACK" is written at byte 4.
    page.backup = true;

    // The build is pure: the kit order and the version come back as changes and reach the document
    // only through `applyChanges`.
    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    QVERIFY(r.ok());
    QVERIFY(r.changes.order);
    QCOMPARE(r.changes.order->kitOrderList, QVector<quint16>({1, 0, 2}));
    QVERIFY(r.changes.version);
    QCOMPARE(int(*r.changes.version), 0x0205);
    const QString out = path("All.bin");
    QCOMPARE(KitFileWriter::writeBinFile(r.image->cf, out), Status::Ok);
    const QByteArray bin = fileBytes(out);

    // Identity and index.
    QCOMPARE(int(getU16(bin, 0)), 0x0205);
    QCOMPARE(bin.mid(4, 4), QByteArray("BACK"));
    QCOMPARE(bin.mid(8, 4), QByteArray("INDE"));
    // The index chunk runs from byte 8 to 64, where GLOB starts. It holds 5 entries of tag and
    // address after "ZELTOR".
    QCOMPARE(getU32(bin, 12), 56u);
    QCOMPARE(int(getU16(bin, 16)), 5);
    QCOMPARE(bin.mid(18, 6), QByteArray("ZELTOR"));
    const int n = 8;
    // With 8 sounds a node list is 28 bytes: an 8-byte header and 5 nodes of two u16 values.
    const quint32 nodeSize = 8 + 4 * (n - 3);
    // The node lists and the sound table come after the 100 kit records, in the order WAV1, WAV2,
    // SOUN.
    const quint32 wav1 = 199623, wav2 = wav1 + nodeSize, soun = wav2 + nodeSize;
    const quint32 addresses[5] = {GLOB, SKIT, soun, wav1, wav2};
    const char* ids[5] = {"GLOB", "SKIT", "SOUN", "WAV1", "WAV2"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(bin.mid(24 + 8 * i, 4), QByteArray(ids[i]));
        QCOMPARE(getU32(bin, 28 + 8 * i), addresses[i]);
        // Each index address must point at a chunk that starts with the same tag.
        QCOMPARE(bin.mid(int(addresses[i]), 4), QByteArray(ids[i]));
    }

    // Global chunk: records, and the values parsed from the page's texts.
    QCOMPARE(getU32(bin, GLOB + 4), 843u);
    // The current effect (5) and the effect-off flag (1).
    QCOMPARE(int(getU8(bin, GLOB + 8)), 5);
    QCOMPARE(int(getU8(bin, GLOB + 9)), 1);
    // The effect records are 7 bytes each from GLOB + 10; param3 of record 63 sits at +4.
    QCOMPARE(int(getU16(bin, GLOB + 10 + 7 * 63 + 4)), 363);
    QCOMPARE(getU32(bin, GLOB + 462), 60u);    // length of the third metronome sound
    QCOMPARE(int(getU8(bin, GLOB + 466)), 2);  // click number: spin box 3
    QCOMPARE(int(getU8(bin, GLOB + 467)), 3);  // beat
    QCOMPARE(int(getU8(bin, GLOB + 468)), 64); // "Center"
    QCOMPARE(int(getU8(bin, GLOB + 469)), 90);
    QCOMPARE(int(getU8(bin, GLOB + 470)), 1);  // "Phone"
    const QByteArray audio = bin.mid(GLOB + 474, 8);
    // Audio volume 80, Bluetooth volume 70, gain 5 and output "Master&Phone" as 0, then four zero
    // bytes.
    QCOMPARE(audio, QByteArray("\x50\x46\x05\x00\0\0\0\0", 8));
    const QByteArray midi = bin.mid(GLOB + 482, 12);
    // MIDI channel "10" is stored as 9; then external control ON, sync "Reserved" as 2, soft thru
    // OFF, PC ON, CC OFF, and CC numbers 71 and 74.
    QCOMPARE(midi, QByteArray("\x09\x01\x02\x00\x01\x00\x47\x4A\0\0\0\0", 12));
    QCOMPARE(bin.mid(GLOB + 494, 4), QByteArray("\x0C\x02\x03\x00", 4));  // contrast, type, logo, tempo
    QCOMPARE(int(getU8(bin, GLOB + 498)), 1);  // the open chain
    QCOMPARE(int(getU8(bin, GLOB + 499)), 3);
    // The chains are 20 bytes each from GLOB + 500: chain 4 starts with 5 and chain 8 ends with
    // 100.
    QCOMPARE(int(getU8(bin, GLOB + 500 + 20 * 4)), 5);
    QCOMPARE(int(getU8(bin, GLOB + 500 + 20 * 8 + 19)), 100);
    // The pad trigger records are 8 bytes each from GLOB + 682: pad 18 has type 18 and dynamic
    // range 218.
    QCOMPARE(int(getU8(bin, GLOB + 682 + 8 * 18)), 18);
    QCOMPARE(int(getU8(bin, GLOB + 682 + 8 * 18 + 7)), 218);
    QCOMPARE(int(getU8(bin, GLOB + 834)), 61);
    QCOMPARE(int(getU8(bin, GLOB + 840)), 7);
    // The global records follow the page once the changes are applied.
    KitSave::applyChanges(doc, r.changes);
    // Applied, the midi record holds the parsed channel and the click record holds the stored
    // click number.
    QCOMPARE(int(doc.midiChunk.global_ch), 9);
    QCOMPARE(int(doc.clckChunk.clickSoundNo), 2);
    QCOMPARE(int(doc.version), 0x0205);
    QCOMPARE(doc.kitOrderList, QVector<quint16>({1, 0, 2}));

    // Sound table: metronome sounds, then the sounds by row.
    const quint32 table = soun + 12;
    // Each sound entry is 40 bytes: name (20), wave number at 20, lock at 22, length at 28, data
    // start at 32 and data end at 36.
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
    // Five metronome sounds, then the rows kick 0, snare 1, hat 2.
    const quint16 numbers[n] = {10000, 10001, 10002, 10003, 10004, 0, 1, 2};
    quint32 at = dataStart;
    QVector<quint32> starts;
    for (int i = 0; i < n; ++i) {
        const int e = int(table) + 40 * i;
        QCOMPARE(bin.mid(e, 20), names[i] + QByteArray(20 - names[i].size(), '\0'));
        QCOMPARE(getU16(bin, e + 20), numbers[i]);
        // Locked: the five metronome sounds and the hat.
        QCOMPARE(int(getU8(bin, e + 22)), i < 5 || i == 7 ? 1 : 0);
        QCOMPARE(getU32(bin, e + 28), quint32(data[i].size()));
        QCOMPARE(getU32(bin, e + 32), at);
        QCOMPARE(getU32(bin, e + 36), quint32(data[i].size()));
        QCOMPARE(bin.mid(int(at), data[i].size()), data[i]);
        starts << at;
        // Each sound's data follows the previous one with no gap; starts[5..7] are kick, snare and
        // hat.
        at += quint32(data[i].size());
    }
    // The file ends where the last sound's data ends.
    QCOMPARE(quint32(bin.size()), at);
    // The sound from the opened kit file is read from that file itself.
    QCOMPARE(doc.waveList[2].file, path("old.bin"));

    // Node lists: WAV1 in table order, WAV2 in kit order, both framed.
    const quint16 wav1Nodes[] = {0xFEFE, 0, 0, 1, 1, 2, 2, 3, 3, 0xFEFC};
    const quint16 wav2Nodes[] = {0xFEFE, 1, 1, 0, 0, 2, 2, 3, 3, 0xFEFC};
    QCOMPARE(getU32(bin, int(wav1) + 4), nodeSize);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(getU16(bin, int(wav1) + 8 + 2 * i), wav1Nodes[i]);
        QCOMPARE(getU16(bin, int(wav2) + 8 + 2 * i), wav2Nodes[i]);
    }

    // Kit records: wave numbers and data starts of the resolved layers.
    const int k0 = int(KIT0), k1 = int(KIT0) + RECORD, k2 = int(KIT0) + 2 * RECORD;
    QCOMPARE(bin.mid(k0, 13), QByteArray("Kit 1\0\0\0\0\0\0\0\0", 13));
    // Pad 0: A is snare (row 1) and B is kick (row 0). The length 201 is the snare's; +12 is the A
    // data start and +33 the B data start.
    QCOMPARE(int(getU16(bin, k0 + pad(0))), 1);
    QCOMPARE(int(getU16(bin, k0 + pad(0) + 2)), 0);
    QCOMPARE(getU32(bin, k0 + pad(0) + 8), 201u);
    QCOMPARE(getU32(bin, k0 + pad(0) + 12), starts[6]);
    QCOMPARE(getU32(bin, k0 + pad(0) + 33), starts[5]);
    // Pad 1 has no sound and keeps 0xFFFF.
    QCOMPARE(int(getU16(bin, k0 + pad(1))), 0xFFFF);
    // Hi-hat 1 is the hat (row 2) with its data start at +24; hi-hat 2 is empty.
    QCOMPARE(int(getU16(bin, k0 + PEDAL)), 2);
    QCOMPARE(getU32(bin, k0 + PEDAL + 24), starts[7]);
    QCOMPARE(int(getU16(bin, k0 + PEDAL + 2)), 0xFFFF);
    // Byte 50 carries the kit's entry in `kitIndexList`: 0 for kits 0 and 1, and 1 for the rest.
    QCOMPARE(int(getU8(bin, k0 + 50)), 0);  // chosen for the save
    QCOMPARE(int(getU8(bin, k2 + 50)), 1);
    QCOMPARE(int(getU8(bin, k1 + 32)), 10);  // effect number 4 in a BIN
    QCOMPARE(int(getU8(bin, k1 + PEDAL + 107)), 10);
    // Kit 1's pad 17 plays the hat, row 2.
    QCOMPARE(int(getU16(bin, k1 + pad(17))), 2);
    QCOMPARE(getU32(bin, k1 + pad(17) + 12), starts[7]);
    // The document keeps the resolved numbers.
    QCOMPARE(int(doc.kitAttrList[0].kpadChunk[0].aWaveNo), 1);
    // An empty layer keeps 0xFFFF in the document too.
    QCOMPARE(int(doc.kitAttrList[0].kpadChunk[1].aWaveNo), 0xFFFF);

    // Read back as the import does. The import knows BINs of version 1.01
    // only, the version every BIN it opens carries.
    QByteArray v101 = bin;
    // 257 is 0x0101. Only the version is patched; all other bytes stay as written.
    Fixtures::putU16(v101, 0, 257);
    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    const Fixtures::ReadResult rr = Fixtures::readAs(Fixtures::Kind::Bin, v101, *codec, *image);
    QVERIFY2(rr.accepted, qPrintable(rr.failedStep));
    QCOMPARE(int(codec->soundChunk.soundCount), n);
    QCOMPARE(int(codec->sound[6].wave_No), 1);
    QCOMPARE(codec->sound[6].wave_start, starts[6]);
    QCOMPARE(int(codec->new_globalChunk.midi.midi_sync), 2);
    QCOMPARE(int(codec->new_globalChunk.lced.led_logo), 3);
    // The import reads back the resolved pad number, the effect 10 of kit 1 and the name of the
    // last of the 100 kits.
    QCOMPARE(int(image->pad0[0][0].aWaveNo), 1);
    QCOMPARE(int(image->base0[1].effect2_no), 10);
    QCOMPARE(charArray2String(image->base0[99].kit_name, 13), QString("Kit 100"));
}

void TestKitSave::buildLeavesTheDocumentAlone()
{
    gatherBin();
    fillGlobalPage();
    // The document is snapshotted before the builds to show afterwards that none of them changed
    // it.
    const KitDocumentData before = doc;
    const QByteArray state = Fixtures::saveStateDigest(doc, dir.path());
    const KitSave::BuildResult bin = KitSave::buildBin(doc, page);
    QVERIFY(bin.ok());
    const KitSave::BuildResult global = KitSave::buildGlobalIni(doc, page);
    QVERIFY(global.ok());
    // The kit INI gathering replaces the lists, so the document is digested again to give a new
    // baseline for the kit INI build.
    gatherKitIni(0);
    const QByteArray kitState = Fixtures::saveStateDigest(doc, dir.path());
    const KitSave::BuildResult ini = KitSave::buildKitIni(doc, 0);
    QVERIFY(ini.ok());
    QCOMPARE(Fixtures::saveStateDigest(doc, dir.path()), kitState);
    // The stale 77 stays until a save's changes are applied.
    QCOMPARE(doc.kitAttrList[0].kpadChunk[0].aWaveNo, quint16(77));
    QCOMPARE(doc.version, before.version);
    QCOMPARE(doc.clckChunk.clickSoundNo, before.clckChunk.clickSoundNo);
    QVERIFY(doc.kitOrderList.isEmpty());
    QVERIFY(doc.totalList.isEmpty());

    // Applied, a save's changes reach the document.
    gatherBin();
    QCOMPARE(Fixtures::saveStateDigest(doc, dir.path()), state);
    KitSave::applyChanges(doc, bin.changes);
    QVERIFY(Fixtures::saveStateDigest(doc, dir.path()) != state);
    QCOMPARE(doc.kitAttrList[0].kpadChunk[0].aWaveNo, quint16(1));
    QCOMPARE(doc.kitAttrList[0].kpadChunk[0].soundName0, QStringLiteral("Snare"));  // texts stay
}

void TestKitSave::kitIniEndToEnd()
{
    gatherKitIni(0);
    // Snare first, then kick, then hat, from the visit order of `gatherKitIni`.
    QCOMPARE(doc.waveAttrList.size(), 3);  // snare, kick, hat

    KitSave::BuildResult r = KitSave::buildKitIni(doc, 0);
    QVERIFY(r.ok());
    const QString out = path("Kit001.ini");
    QCOMPARE(KitFileWriter::writeKitIniFile(r.image->cf, 0, out), Status::Ok);
    const QByteArray ini = fileBytes(out);

    QCOMPARE(ini.left(4), QByteArray("INDE"));
    // The index is 32 bytes: "INDE", its length, 2 entries, "ZELTOR", then SKIT at 32 and SOUN at
    // 2031.
    QCOMPARE(getU32(ini, 4), 32u);
    QCOMPARE(int(getU16(ini, 8)), 2);
    QCOMPARE(ini.mid(10, 6), QByteArray("ZELTOR"));
    QCOMPARE(ini.mid(16, 4), QByteArray("SKIT"));
    QCOMPARE(getU32(ini, 20), 32u);
    QCOMPARE(ini.mid(24, 4), QByteArray("SOUN"));
    QCOMPARE(getU32(ini, 28), 2031u);
    QCOMPARE(ini.mid(32, 4), QByteArray("SKIT"));
    // SKIT length 1999: the 12-byte header and one kit record of 1987 bytes, which put SOUN at 32
    // + 1999 = 2031.
    QCOMPARE(getU32(ini, 36), 1999u);
    QCOMPARE(int(getU8(ini, 40)), 1);  // kit count
    const int kit = 44;
    QCOMPARE(int(getU8(ini, kit + 13)), 1);       // kit number = position + 1
    // In a kit INI the wave numbers count from 1 in table order: snare 1, kick 2, hat 3.
    QCOMPARE(int(getU16(ini, kit + pad(0))), 1);  // snare: first used, numbered 1
    QCOMPARE(int(getU16(ini, kit + pad(0) + 2)), 2);
    QCOMPARE(int(getU16(ini, kit + PEDAL)), 3);
    QCOMPARE(int(getU16(ini, kit + PEDAL + 2)), 0);  // an empty hi-hat sound is 0 here
    // Empty layers are 0 in a kit INI, where the BIN writes 0xFFFF.
    QCOMPARE(int(getU16(ini, kit + pad(1))), 0);

    // Data starts after the 12-byte SOUN header and three 40-byte entries, at 2163.
    const quint32 data = 2031 + 12 + 3 * 40;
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
    QCOMPARE(getU32(ini, kit + pad(0) + 12), data);
    QCOMPARE(getU32(ini, kit + pad(0) + 33), data + 201);
    // The hat comes after the snare (201 bytes) and the kick (300 bytes).
    QCOMPARE(getU32(ini, kit + PEDAL + 24), data + 201 + 300);

    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    const Fixtures::ReadResult rr = Fixtures::readAs(Fixtures::Kind::KitIni, ini, *codec, *image);
    QVERIFY2(rr.accepted, qPrintable(rr.failedStep));
    QCOMPARE(rr.kitSlot, 0);
    // The import lowers kit INI numbers by one, so snare 1 reads as 0 and hat 3 as 2.
    QCOMPARE(int(image->pad0[0][0].aWaveNo), 0);  // read one lower
    QCOMPARE(int(image->pedal0[0].hh_wave1_no), 2);
    QCOMPARE(int(codec->sound[2].wave_No), 2);
    QCOMPARE(charArray2String(codec->sound[0].wave_name, 20), QString("Snare"));
}

void TestKitSave::kitIniOfKitWithEffectNumberFour()
{
    // A stored kit number of 55 must not reach the file.
    doc.kitAttrList[1].kit_no = 55;
    gatherKitIni(1);
    KitSave::BuildResult r = KitSave::buildKitIni(doc, 1);
    QVERIFY(r.ok());
    const QString out = path("Kit002.ini");
    QCOMPARE(KitFileWriter::writeKitIniFile(r.image->cf, 1, out), Status::Ok);
    const QByteArray ini = fileBytes(out);
    const int kit = 44;
    // The kit number comes from the position in the document, 1 + 1.
    QCOMPARE(int(getU8(ini, kit + 13)), 2);            // not the model's 55
    QCOMPARE(int(getU8(ini, kit + 32)), 4);            // kit effect number 4 stays 4
    QCOMPARE(int(getU8(ini, kit + PEDAL + 107)), 10);  // active effect 4 is 10
    QCOMPARE(int(getU8(ini, kit + 50)), 0);
    // The hat is the only sound of kit 1, so it is numbered 1.
    QCOMPARE(int(getU16(ini, kit + pad(17))), 1);

    // A kit that does not exist builds nothing.
    QVERIFY(!KitSave::buildKitIni(doc, 100).report.tableBuilt);
    QVERIFY(!KitSave::buildKitIni(doc, -1).report.tableBuilt);
}

// The file writers over an older file on a full disk (a small tmpfs): a
// kit INI and the Global INI are under the write buffer's size and fail at
// the commit's flush, the BIN at a write. The old bytes stay and nothing
// else is left; with room again the same write goes through.
void TestKitSave::fileWritersOnAFullDisk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("BIN") << "bin";
    QTest::newRow("kit INI") << "kit";
    QTest::newRow("Global INI") << "global";
}

void TestKitSave::fileWritersOnAFullDisk()
{
    QFETCH(QString, kind);
    // A 1 MiB volume that the case fills and then frees again. Where it can't be mounted, the case
    // is skipped.
    FullVolume volume(1024 * 1024);
    if (!volume.isMounted())
        QSKIP(qPrintable(volume.why()));
    KitSave::BuildResult r;
    QString name;
    if (kind == QLatin1String("bin")) {
        gatherBin();
        fillGlobalPage();
        r = KitSave::buildBin(doc, page);
        name = QStringLiteral("All.bin");
    } else if (kind == QLatin1String("kit")) {
        gatherKitIni(0);
        r = KitSave::buildKitIni(doc, 0);
        name = QStringLiteral("Kit001.ini");
    } else {
        fillGlobalPage();
        r = KitSave::buildGlobalIni(doc, page);
        name = QStringLiteral("Global.ini");
    }
    QVERIFY(r.ok());
    const QString out = volume.filePath(name);
    // Stands for the only copy of the target, which a failed write must leave in place.
    const QByteArray old("the only good copy");
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size() && f.flush());
    }
    auto write = [&]() {
        if (kind == QLatin1String("bin"))
            return KitFileWriter::writeBinFile(r.image->cf, out);
        if (kind == QLatin1String("kit"))
            return KitFileWriter::writeKitIniFile(r.image->cf, 0, out);
        return KitFileWriter::writeGlobalIniFile(r.image->cf, out);
    };
    // The volume is filled only after the build and the old file, so only the write meets the full
    // disk.
    QVERIFY(volume.fill());
    const Status failed = write();
    // The BIN may fail while writing records or while copying sound data, depending on where space
    // runs out.
    if (kind == QLatin1String("bin"))
        QVERIFY2(failed == Status::WriteFailed || failed == Status::SoundDataFailed, KitFileWriter::statusText(failed));
    else
        QCOMPARE(failed, Status::CommitFailed);
    QCOMPARE(fileBytes(out), old);
    // No temporary or partial file remains next to the target.
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});

    QVERIFY(volume.release());
    QCOMPARE(write(), Status::Ok);
    // The write that failed now succeeds on the same target and replaces the old bytes.
    QVERIFY(fileBytes(out).size() > old.size());
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
}

void TestKitSave::globalIniEndToEnd()
{
    fillGlobalPage();
    // With metronome sounds off, the click records carry no metronome sound, whatever the stale
    // values 4 and 9 say.
    doc.clickFlag = false;
    doc.clckChunk.clickSoundNo = 4;
    doc.clckChunk.click_startCluster = 9;
    doc.clckChunk.click_waveLength = 9;
    page.global.clickPan = "70";
    // -1 means the logo box has no current item; the file then holds 1 at byte 496.
    page.global.ledLogoIndex = -1;

    KitSave::BuildResult r = KitSave::buildGlobalIni(doc, page);
    QVERIFY(r.ok());
    const QString out = path("Global.ini");
    QCOMPARE(KitFileWriter::writeGlobalIniFile(r.image->cf, out), Status::Ok);
    const QByteArray g = fileBytes(out);
    QCOMPARE(g.size(), 843);
    QCOMPARE(g.left(4), QByteArray("GLOB"));
    QCOMPARE(getU32(g, 4), 843u);
    // Start, length and click number are all 0 when the metronome is off.
    QCOMPARE(getU32(g, 458), 0u);  // no metronome sounds: 0, 0, 0
    QCOMPARE(getU32(g, 462), 0u);
    QCOMPARE(int(getU8(g, 466)), 0);
    QCOMPARE(int(getU8(g, 468)), 70);
    QCOMPARE(int(getU8(g, 496)), 1);  // logo box without current item
    // Midi sync "Reserved" as 2, at the same place as GLOB + 484 in a BIN.
    QCOMPARE(int(getU8(g, 484)), 2);

    auto codec = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitImage>();
    const Fixtures::ReadResult rr = Fixtures::readAs(Fixtures::Kind::GlobalIni, g, *codec, *image);
    QVERIFY2(rr.accepted, qPrintable(rr.failedStep));
    QCOMPARE(int(codec->new_globalChunk.click.pan), 70);
    QCOMPARE(int(codec->new_globalChunk.kc.kit_chain_No), 3);
    QCOMPARE(int(codec->new_globalChunk.kc.kitChain[8][0]), 9);
    QCOMPARE(int(codec->new_globalChunk.pfta[5].type), 5);

    // The save keeps the page's values and no metronome sound in the records.
    QVERIFY(r.changes.global);
    QCOMPARE(int(r.changes.global->click.pan), 70);
    QCOMPARE(int(r.changes.global->click.clickSoundNo), 0);
    QCOMPARE(r.changes.global->click.click_startCluster, 0u);
    // A Global INI carries no version and resolves no kits.
    QVERIFY(!r.changes.version);
    QVERIFY(r.changes.resolvedKits.isEmpty());
}

void TestKitSave::metronomeNumberInTheSpinBoxRange_data()
{
    QTest::addColumn<int>("spinBox");
    QTest::addColumn<int>("stored");
    // The stored number is the spin box value minus one, held to 0..4. The metronome length is
    // taken from that sound.
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("5") << 5 << 4;
    QTest::newRow("above the range: 5") << 9 << 4;
    QTest::newRow("below the range: 1") << 0 << 0;
}

void TestKitSave::metronomeNumberInTheSpinBoxRange()
{
    QFETCH(int, spinBox);
    QFETCH(int, stored);
    gatherBin();
    page.clickSoundNumber = spinBox;
    KitSave::BuildResult r = KitSave::buildGlobalIni(doc, page);
    QCOMPARE(int(r.image->cf.new_globalChunk.click.click_no), stored);
    QCOMPARE(r.image->cf.new_globalChunk.click.click_waveLength, quint32(clicks[stored].data.size()));
}

void TestKitSave::unresolvedLayerIsReported()
{
    gatherBin();
    soundKit& k3 = doc.kitAttrList[3];
    k3.kpadChunk[4].soundFile0 = path("nowhere.wav");
    // The sound's text resolves to nothing. Left at 2, the layer would play whatever is row 2 in
    // the new file.
    k3.kpadChunk[4].aWaveNo = 2;  // would play the hat in the new file
    k3.kpadChunk[4].aWaveLength = 150;
    k3.pedalChunk.hh_wave5_file = path("gone.wav");
    k3.pedalChunk.hh_wave5_no = 1;

    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    QVERIFY(!r.report.ok());
    QVERIFY(!r.ok());
    // The table is still built; the report lists each layer whose text resolves to no sound.
    QVERIFY(r.report.tableBuilt);
    // Each entry gives the kit, the layer kind, the pad or hi-hat number, and the file text.
    const QVector<UnresolvedLayer> expected{{3, LayerKind::HiHat, 5, path("gone.wav")},
                                            {3, LayerKind::PadA, 4, path("nowhere.wav")}};
    QCOMPARE(r.report.unresolved, expected);
    const KitImage& image = r.image->arrays;
    // In the image an unresolved layer gets the empty number and length 0. The BIN writes 0xFFFF.
    QCOMPARE(int(image.pad0[3][4].aWaveNo), 0xFFFF);
    QCOMPARE(image.pad0[3][4].aWaveLength, 0u);
    QCOMPARE(int(image.pedal0[3].hh_wave5_no), 0xFFFF);
    KitSave::applyChanges(doc, r.changes);
    // The changes leave unresolved layers of the document as they were.
    QCOMPARE(int(doc.kitAttrList[3].kpadChunk[4].aWaveNo), 2);  // the model is left alone

    // The same in a kit INI.
    gatherKitIni(0);
    doc.kitAttrList[0].kpadChunk[9].soundFile1 = path("nowhere.wav");
    doc.kitAttrList[0].kpadChunk[9].bWaveNo = 1;
    KitSave::BuildResult ini = KitSave::buildKitIni(doc, 0);
    QCOMPARE(ini.report.unresolved, QVector<UnresolvedLayer>({{0, LayerKind::PadB, 9, path("nowhere.wav")}}));
    // A kit INI writes 0 for the unresolved layer, its empty number.
    QCOMPARE(int(ini.image->arrays.pad0[0][9].bWaveNo), 0);
}

void TestKitSave::kitOrderWithoutLabelKeepsEverySound()
{
    gatherBin();
    // A kit path without a sound of the list comes first.
    doc.kitAttrList[0].kpadChunk[0].soundFile0.clear();
    doc.kitAttrList[0].kpadChunk[0].soundFile1 = path("unknown.wav");
    doc.kitAttrList[0].kpadChunk[3].soundFile0 = sounds[1].text;
    const KitModel::KitOrder order = KitModel::computeKitOrder(doc.kitAttrList, doc.waveLoadKitAttrList);
    // With pad 0's A sound cleared and B unknown, the first-use order becomes 1, 2, 0; `totalList`
    // still has an entry for each of the 3 sounds.
    QCOMPARE(order.kitOrderList, QVector<quint16>({1, 2, 0}));
    QCOMPARE(order.totalList.size(), 3);

    // A kit order that lacks sounds still gives a WAV2 with every sound.
    KitSave::FileImage image;
    // The table fill runs under the BIN file kind. The `cleanup` check needs the scope to leave no
    // kind behind once it ends.
    const FileKindScope kind(FileKind::Bin);
    image.cf.initFileChunk();
    image.arrays.attach(image.cf);
    // A kit order {2} that names only one of the 3 sounds.
    const KitSave::TableFill table = KitSave::fillBinSoundTable(doc, 3, {2}, image.cf);
    QVERIFY(table.built);
    QCOMPARE(table.cutSoundSources, 3);
    // The kit order's sound comes first, then the others in table order, then 3, framed as in
    // every node list.
    const WAVE_NODE expected[5] = {{0xFEFE, 2}, {2, 0}, {0, 1}, {1, 3}, {3, 0xFEFC}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(image.cf.wn2Chunk.wn2[i].nextNode, expected[i].nextNode);
        QCOMPARE(image.cf.wn2Chunk.wn2[i].lastNode, expected[i].lastNode);
    }
    // Five metronome sounds plus three sounds.
    QCOMPARE(int(image.cf.soundChunk.soundCount), 8);
}

void TestKitSave::sharedMetronomeFileKeepsFiveEntries()
{
    // Metronome sounds 1 and 3 use one file: the gathering keeps four
    // sources and four records.
    clicks[2].text = clicks[0].text;
    doc.clickList[2].file = clicks[0].text;
    gatherBin();
    doc.clickWaveList.remove(2);
    doc.clickSetList.remove(2);
    for (int i = 0; i < doc.clickSetList.size(); ++i)
        doc.clickSetList[i].wave_No = quint16(10000 + i);
    fillGlobalPage();
    page.clickSoundNumber = 4;

    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    QVERIFY(r.ok());
    const QString out = path("Clicks.bin");
    QCOMPARE(KitFileWriter::writeBinFile(r.image->cf, out), Status::Ok);
    const QByteArray bin = fileBytes(out);

    const int n = 8;
    const quint32 nodeSize = 8 + 4 * (n - 3);
    const quint32 soun = 199623 + 2 * nodeSize;
    QCOMPARE(int(getU16(bin, int(soun) + 8)), n);
    // The five entries stay: entry 2 reads the first sound's data, and entries 3 and 4 keep
    // theirs.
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
    doc.clickList.removeLast();
    KitSave::BuildResult refused = KitSave::buildBin(doc, page);
    QVERIFY(!refused.report.tableBuilt);
    // A build without a table is refused by the writer, and no file is created.
    QCOMPARE(KitFileWriter::writeBinFile(refused.image->cf, path("Refused.bin")), Status::Refused);
    QVERIFY(!QFile::exists(path("Refused.bin")));
}

void TestKitSave::emptySoundListKeepsTheMetronomeSounds()
{
    gatherBin();
    doc.waveList.clear();
    doc.waveAttrList.clear();
    doc.waveLoadKitAttrList.clear();
    for (soundKit& k : doc.kitAttrList) {
        for (auto& p : k.kpadChunk)
            p.soundFile0.clear(), p.soundFile1.clear();
        k.pedalChunk.hh_wave1_file.clear();
    }
    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    QVERIFY(r.ok());
    const QString out = path("Empty.bin");
    QCOMPARE(KitFileWriter::writeBinFile(r.image->cf, out), Status::Ok);
    const QByteArray bin = fileBytes(out);
    QCOMPARE(bin.mid(199623, 4), QByteArray("WAV1"));
    // With no sounds a node list is 16 bytes: an 8-byte header and the frame {0xFEFE, 0xFFFF} {0,
    // 0xFEFC}; WAV2 follows at +16.
    QCOMPARE(getU32(bin, 199623 + 4), 16u);
    const quint16 nodes[] = {0xFEFE, 0xFFFF, 0, 0xFEFC};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(getU16(bin, 199623 + 8 + 2 * i), nodes[i]);
        QCOMPARE(getU16(bin, 199623 + 16 + 8 + 2 * i), nodes[i]);
    }
    // SOUN follows at +32 and holds only the five metronome sounds.
    QCOMPARE(int(getU16(bin, 199623 + 32 + 8)), 5);
}

void TestKitSave::changesReachTheListeners()
{
    gatherBin();
    KitDocument live;
    // `live` is a signalling document, and the BIN is built from it.
    live.assign(doc);
    const KitSave::BuildResult r = KitSave::buildBin(live, page);
    QSignalSpy kits(&live, &KitDocument::kitChanged);
    QSignalSpy global(&live, &KitDocument::globalChanged);
    QSignalSpy order(&live, &KitDocument::orderChanged);
    QSignalSpy sounds(&live, &KitDocument::soundsChanged);
    KitSave::applyChanges(live, r.changes);
    // The spies are attached after the build, so only `applyChanges` is counted: one `kitChanged`
    // per kit and one each of the global, order and sounds signals.
    QCOMPARE(kits.count(), KIT_MAX_COUNT);
    QCOMPARE(global.count(), 1);
    QCOMPARE(order.count(), 1);
    QCOMPARE(sounds.count(), 1);
    QCOMPARE(live.waveList[2].file, path("old.bin"));

    // A kit INI changes its one kit.
    kits.clear();
    gatherKitIni(1);
    live.assign(doc);
    // The kit INI changes touch only kit 1, so a single `kitChanged` comes with index 1.
    KitSave::applyChanges(live, KitSave::buildKitIni(live, 1).changes);
    QCOMPARE(kits.count(), 1);
    QCOMPARE(kits.first().first().toInt(), 1);
}

// ---------------------------------------------------------------------------
// The rich document: the bytes the builders have always produced.
// ---------------------------------------------------------------------------

void TestKitSave::richBin()
{
    KitDocumentData data;
    Fixtures::RichPage rich;
    QVERIFY(Fixtures::richDocument(dir.path(), data, rich));
    KitSave::SavePage p;
    p.versionText = rich.versionText;
    p.backup = rich.backup;
    p.global = rich.global;
    p.clickSoundNumber = rich.clickSoundNumber;

    KitSave::BuildResult r = KitSave::buildBin(data, p);
    QVERIFY(r.report.tableBuilt);
    // The rich document has 63 layers that resolve to no sound; the table is built anyway.
    QCOMPARE(r.report.unresolved.size(), 63);
    const QByteArray bin = writtenBin(r);
    QCOMPARE(bin.size(), 202777);
    QCOMPARE(digest(bin), QStringLiteral("7e1b9e24ca5d372279910b0d8f50a81abc8cefc75c8fbecea9392a9d1a3a1c7b"));
    // What the save leaves in the document: resolved layers, global records,
    // version, sound sources without the kit-file suffix.
    KitSave::applyChanges(data, r.changes);
    QCOMPARE(Fixtures::saveStateDigest(data, dir.path()),
             QByteArray("950a1715669db49622c99f8778144a6c57cc26af8d3a4e528506b92889517c87"));
}

void TestKitSave::richKitIni()
{
    KitDocumentData data;
    Fixtures::RichPage rich;
    QVERIFY(Fixtures::richDocument(dir.path(), data, rich));
    Fixtures::gatherKitIniSounds(data, 5);
    // Kit 5 of the rich document uses 7 distinct sounds.
    QCOMPARE(data.waveAttrList.size(), 7);

    KitSave::BuildResult r = KitSave::buildKitIni(data, 5);
    QVERIFY(r.report.tableBuilt);
    QCOMPARE(r.report.unresolved.size(), 1);
    const QByteArray ini = Fixtures::written(
        [&](QIODevice* out) { return KitFileWriter::writeKitIni(r.image->cf, 5, out) == Status::Ok; });
    QCOMPARE(ini.size(), 4055);
    QCOMPARE(digest(ini), QStringLiteral("5d6e260ef828ed8791c8d71a0fbb00ef00e68c32394ebe0c369e24585c95a66b"));
    KitSave::applyChanges(data, r.changes);
    QCOMPARE(Fixtures::saveStateDigest(data, dir.path()),
             QByteArray("5e88f633b090fa6e6286abb7c17a30e3b566b65a03faf618b30808cfce83ada4"));
}

void TestKitSave::richGlobalIni()
{
    KitDocumentData data;
    Fixtures::RichPage rich;
    QVERIFY(Fixtures::richDocument(dir.path(), data, rich));
    const Fixtures::RichPage globalPage = Fixtures::richGlobalIniPage();
    KitSave::SavePage p;
    p.global = globalPage.global;
    p.clickSoundNumber = globalPage.clickSoundNumber;

    KitSave::BuildResult r = KitSave::buildGlobalIni(data, p);
    const QByteArray g = Fixtures::written(
        [&](QIODevice* out) { return KitFileWriter::writeGlobalIni(r.image->cf, out) == Status::Ok; });
    QCOMPARE(g.size(), 843);
    QCOMPARE(digest(g), QStringLiteral("bdfea51454fc65af0fa4afe03c991fafae312a9644b65019d3ca7167897bd40b"));
    KitSave::applyChanges(data, r.changes);
    QCOMPARE(Fixtures::saveStateDigest(data, dir.path()),
             QByteArray("e89d1ae455a7f4d2954e6faf0f8d6b3c86d120cff3c4638790d72ffcc44a3829"));
}

QTEST_GUILESS_MAIN(TestKitSave)
#include "tst_kitsave.moc"
