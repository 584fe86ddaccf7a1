// The payload chunks one by one: GLOB (both layouts), SKIT (kit records,
// old base record, number conversions), SOUN tables and WAV1/WAV2 lists.

#include "filekindscope.h"
#include "fixtures.h"
#include "kitmodel.h"
#include "percussionpadfile1.h"

#include <QBuffer>
#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>

using namespace Fixtures;

namespace {

// A minimal BIN-like file: identity, a five-entry index, the given GLOB and
// SKIT chunks at 64 and after it; no sounds.
QByteArray binWith(const QByteArray& glob, const QByteArray& skit)
{
    // Eight bytes of identity (257 and six zeros), then the INDE chunk: size 56, five entries, a
    // six-character text and five id/address pairs. That makes 24 + 40 = 64 bytes, which is why
    // GLOB starts at 64.
    Bytes b;
    b.u16(257).zeros(6).id("INDE").u32(56).u16(5).text("ZELTOR", 6);
    const quint32 skitAt = quint32(64 + glob.size());
    // An empty chunk gets address 0. SKIT follows GLOB directly.
    b.id("GLOB").u32(glob.isEmpty() ? 0 : 64).id("SKIT").u32(skit.isEmpty() ? 0 : skitAt);
    b.id("SOUN").u32(0).id("WAV1").u32(0).id("WAV2").u32(0);
    b.raw(glob).raw(skit);
    return b.data();
}

} // namespace

// Reads and writes each payload chunk of the codec on byte images built by the fixtures, and
// checks fields against byte offsets and known sizes.
class TestCodecChunks : public QObject
{
    Q_OBJECT

    // The codec's file kind for the length of one test.
    std::optional<FileKindScope> fileKind;

private slots:
    // QtTest runs init before and cleanup after every test function, so each test starts from a
    // fresh Bin scope.
    void init() { fileKind.emplace(FileKind::Bin); }
    void cleanup() { fileKind.reset(); }

    // global chunk
    void globalDefaults();
    void globalRoundTrip();
    void globalCurrentOffsets();
    void globalOldLayout();
    void globalLayoutThreshold_data();
    void globalLayoutThreshold();
    void globalAddressZero();

    // kit chunk
    void skitSizes();
    void skitBinRoundTrip();
    void skitBinOffsets();
    void skitSingleKitConversions();
    void skitOldBaseRecord();
    void skitPadRoundTrip();
    void skitModuleKitFile();
    void skitNeedsArraysAndRange();

    // sound chunk and node lists
    void nodeSizes_data();
    void nodeSizes();
    void nodeListsFor9999Sounds();
    void nodeListNumber();
    void soundTableNumbers();
    void quickChecks();
    void waveNodeReader();
    void kitSoundList();
};

// ---------------------------------------------------------------------------

void TestCodecChunks::globalDefaults()
{
    auto c = std::make_unique<percussionpadfile>();
    // The kind is set before initFileChunk, so the defaults are those of a global INI.
    fileKind->set(FileKind::GlobalIni);
    c->initFileChunk();
    // 843 bytes is the size of the current global record.
    QCOMPARE(c->calculateGlobalChunkSize1(), 843u);
    bool ok = false;
    const QByteArray g = written([&](QIODevice* d) { return c->writeGlobalChunk(d); }, &ok);
    QVERIFY(ok);
    QCOMPARE(g.size(), 843);
    QCOMPARE(g, globalChunkDefaults());
    // Every effect slot defaults to number 255. The input defaults differ per input, for example
    // sensitivity 15 for input 16 and 50 for input 17.
    for (const auto& e : c->new_globalChunk.effect)
        QCOMPARE(e.no, quint8(255));
    QCOMPARE(c->new_globalChunk.pfta[17].sensivity, quint8(50));
    QCOMPARE(c->new_globalChunk.pfta[18].retrig_level, quint8(10));
    QCOMPARE(c->new_globalChunk.pfta[16].sensivity, quint8(15));
}

void TestCodecChunks::globalRoundTrip()
{
    // Every non-reserved byte differs; reading and writing back gives the
    // same 843 bytes.
    Reader r(globalIniFile(true));
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::GlobalIni);
    c->initFileChunk();
    QVERIFY(c->readGlobalChunk(&r.buf));
    QCOMPARE(c->new_globalChunk.size, 843u);
    QCOMPARE(c->globalChunk.size, 0u);  // only the current record is filled
    const QByteArray back = written([&](QIODevice* d) { return c->writeGlobalChunk(d); });
    QCOMPARE(back, r.bytes);
}

void TestCodecChunks::globalCurrentOffsets()
{
    QByteArray bytes = globalChunkPattern(2);
    // Reserved bytes in the file are read and dropped.
    putU8(bytes, 841, 0xAA);
    putU8(bytes, 471, 0xBB);
    Reader r(bytes);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::GlobalIni);
    c->initFileChunk();
    QVERIFY(c->readGlobalChunk(&r.buf));
    const NEW_FILE_GLOBAL_CHUNK& g = c->new_globalChunk;
    // editing_effect and effect_off sit at 8 and 9, after the 4-byte id and the 4-byte size.
    QCOMPARE(g.editing_effect, getU8(bytes, 8));
    QCOMPARE(g.effect_off, getU8(bytes, 9));
    // There are 64 effect slots of 7 bytes from offset 10: three 16-bit parameters and a number
    // byte. Slot 63 therefore starts at 451, and the click record follows at 458.
    for (int k : {0, 1, 33, 63}) {
        QCOMPARE(g.effect[k].param1, getU16(bytes, 10 + 7 * k));
        QCOMPARE(g.effect[k].param2, getU16(bytes, 12 + 7 * k));
        QCOMPARE(g.effect[k].param3, getU16(bytes, 14 + 7 * k));
        QCOMPARE(g.effect[k].no, getU8(bytes, 16 + 7 * k));
    }
    QCOMPARE(g.click.click_startCluster, getU32(bytes, 458));
    QCOMPARE(g.click.click_waveLength, getU32(bytes, 462));
    QCOMPARE(g.click.click_output, getU8(bytes, 470));
    QCOMPARE(g.audio.volume, getU8(bytes, 474));
    QCOMPARE(g.audio.output, getU8(bytes, 477));
    QCOMPARE(g.midi.global_ch, getU8(bytes, 482));
    QCOMPARE(g.midi.fx_ctrl2_cc, getU8(bytes, 489));
    QCOMPARE(g.lced.lcd_contrast, getU8(bytes, 494));
    QCOMPARE(g.lced.led_logo, getU8(bytes, 496));
    QCOMPARE(g.lced.tempo_indicate, getU8(bytes, 497));
    QCOMPARE(g.kc.kit_chain, getU8(bytes, 498));
    QCOMPARE(g.kc.kit_chain_No, getU8(bytes, 499));
    // Nine chains of 20 bytes start at 500, so chain 3 step 7 is at 567 and the last byte at 679.
    QCOMPARE(g.kc.kitChain[0][0], getU8(bytes, 500));
    QCOMPARE(g.kc.kitChain[3][7], getU8(bytes, 500 + 60 + 7));
    QCOMPARE(g.kc.kitChain[8][19], getU8(bytes, 679));
    // Nineteen 8-byte input records start at 682 and end at 834, where rec_level sits.
    QCOMPARE(g.pfta[0].type, getU8(bytes, 682));
    QCOMPARE(g.pfta[18].dynamic_range, getU8(bytes, 682 + 8 * 18 + 7));
    QCOMPARE(g.rec_level, getU8(bytes, 834));
    QCOMPARE(g.rec_pad, getU8(bytes, 840));
    // Both reserved bytes planted in the file come back as 0.
    QCOMPARE(g.reserved[0], quint8(0));
    QCOMPARE(g.click.reserved[0], quint8(0));
}

void TestCodecChunks::globalOldLayout()
{
    const QByteArray old = oldGlobalChunk(488, 6);
    Reader r(old);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::GlobalIni);
    c->initFileChunk();
    // A marker in chain 8, for which the old layout has no place.
    c->globalChunk.kc.kitChain[8][5] = 0x5A;
    // The current record is captured before the read, to show that the old layout fills only
    // globalChunk.
    const QByteArray currentBefore = written([&](QIODevice* d) { return c->writeGlobalChunk(d); });
    QVERIFY(c->readGlobalChunk(&r.buf));
    const FILE_GLOBAL_CHUNK& g = c->globalChunk;
    QCOMPARE(g.size, 488u);
    QCOMPARE(g.effect.effectType, getU8(old, 8));
    QCOMPARE(g.effect.effectCtrl3, getU8(old, 11));
    QCOMPARE(g.click.click_startCluster, getU32(old, 16));
    QCOMPARE(g.click.click_output, getU8(old, 28));
    QCOMPARE(g.audio.systan_gain, getU8(old, 34));
    QCOMPARE(g.audio.output, getU8(old, 36));  // byte 36, not 35
    // Each EQ band is a gain byte followed by a 16-bit frequency.
    QCOMPARE(g.eq.low_gain, getU8(old, 40));
    QCOMPARE(g.eq.low_freq, getU16(old, 41));
    QCOMPARE(g.eq.mid_gain, getU8(old, 43));
    QCOMPARE(g.eq.mid_freq, getU16(old, 44));
    QCOMPARE(g.eq.hig_gain, getU8(old, 46));
    QCOMPARE(g.eq.hig_freq, getU16(old, 47));
    QCOMPARE(g.midi.global_ch, getU8(old, 52));
    QCOMPARE(g.midi.fx_ctrl2_cc, getU8(old, 59));
    QCOMPARE(g.lced.lcd_contrast, getU8(old, 64));
    QCOMPARE(g.lced.led_type, getU8(old, 65));
    QCOMPARE(g.lced.tempo_indicate, getU8(old, 66));
    QCOMPARE(g.lced.led_logo, getU8(old, 67));
    // The LED records are 12 bytes apart.
    QCOMPARE(g.led[0].click_led, getU8(old, 68));
    QCOMPARE(g.led[1].click_led, getU8(old, 80));
    QCOMPARE(g.led[1].logo_mode, getU8(old, 87));
    QCOMPARE(g.kc.kit_chain, getU8(old, 92));
    // Old chains are 20 bytes apart from 94, so chain 7's last byte is at 253. The 12-byte input
    // records start at 256.
    QCOMPARE(g.kc.kitChain[0][0], getU8(old, 94));
    QCOMPARE(g.kc.kitChain[7][19], getU8(old, 94 + 140 + 19));
    QCOMPARE(g.kc.kitChain[8][5], quint8(0x5A));  // chain 8 keeps its value
    QCOMPARE(g.pfta[0].sensibility, getU8(old, 256));
    QCOMPARE(g.pfta[5].close, getU8(old, 256 + 60 + 9));
    QCOMPARE(g.pfta[18].close, getU8(old, 256 + 216 + 9));
    // The current record is untouched.
    QCOMPARE(written([&](QIODevice* d) { return c->writeGlobalChunk(d); }), currentBefore);
}

void TestCodecChunks::globalLayoutThreshold_data()
{
    QTest::addColumn<quint32>("sizeField");
    QTest::addColumn<bool>("old");
    QTest::newRow("488 old") << 488u << true;
    QTest::newRow("0 old") << 0u << true;
    QTest::newRow("489 current") << 489u << false;
    QTest::newRow("843 current") << 843u << false;
}

void TestCodecChunks::globalLayoutThreshold()
{
    QFETCH(quint32, sizeField);
    QFETCH(bool, old);
    QByteArray bytes = globalChunkPattern(4);
    // This overwrites the size field of the pattern chunk, and that field alone decides the
    // layout.
    putU32(bytes, 4, sizeField);
    Reader r(bytes);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::GlobalIni);
    c->initFileChunk();
    QVERIFY(c->readGlobalChunk(&r.buf));
    // Up to 488, including 0, the old record is filled and keeps the size. Above 488 the current
    // record is filled. The other record's size stays 0.
    QCOMPARE(c->globalChunk.size, old ? sizeField : 0u);
    QCOMPARE(c->new_globalChunk.size, old ? 0u : sizeField);
}

void TestCodecChunks::globalAddressZero()
{
    // No GLOB address in the index: refused. With curFlag 1 the index is
    // never consulted.
    const QByteArray bin = binWith(QByteArray(), QByteArray());
    Reader r(bin);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    // getChunkIndex succeeds, and only the GLOB read is refused.
    QVERIFY(c->getChunkIndex(&r.buf));
    QVERIFY(!c->readGlobalChunk(&r.buf));

    Reader ini(globalIniFile(true));
    fileKind->set(FileKind::GlobalIni);
    // The address is still 0 from the BIN index, yet the global INI read succeeds.
    QCOMPARE(c->indexChunk.chunkIndex[0].address, 0u);
    QVERIFY(c->readGlobalChunk(&ini.buf));
}

// ---------------------------------------------------------------------------

void TestCodecChunks::skitSizes()
{
    auto c = std::make_unique<percussionpadfile>();
    c->kitChunk.kit_count = 100;
    // A 12-byte header, 1987 bytes per kit and a 4-byte trailer: 12 + 198700 + 4 = 198716.
    QCOMPARE(c->calculateSkitChunkSize(), 198716u);
    c->kitChunk.kit_count = 1;
    // One kit gives 12 + 1987 = 1999, with no 4-byte trailer. Zero kits give 16.
    QCOMPARE(c->calculateSkitChunkSize(), 1999u);
    c->kitChunk.kit_count = 0;
    QCOMPARE(c->calculateSkitChunkSize(), 16u);
    // The computed size is also stored in kitChunk.size.
    QCOMPARE(c->kitChunk.size, 16u);
}

void TestCodecChunks::skitBinRoundTrip()
{
    // A BIN's SKIT read into the arrays and written back: header, 100
    // records and the trailer, byte for byte.
    const QVector<FixtureSound> sounds = binSounds(6, 10);
    const QByteArray bin = binFile(sounds);
    Reader r(bin);
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    // Attaching gives the codec the kit arrays that readSkitChunk fills.
    image->attach(*c, false);
    QVERIFY(c->getChunkIndex(&r.buf));
    QVERIFY(c->readSkitChunk(&r.buf));
    QCOMPARE(int(c->kitChunk.kit_count), 100);
    QCOMPARE(c->kitChunk.size, 198716u);

    bool ok1 = false, ok2 = false;
    // The header write must succeed before the records and trailer are written, so ok2 is set only
    // when ok1 holds.
    QByteArray out = written([&](QIODevice* d) { ok1 = c->writeSkitChunk(d); return ok1 && (ok2 = c->writeSkitChunkKit(d)); });
    QVERIFY(ok1 && ok2);
    QCOMPARE(out.size(), 198716);
    // SKIT starts at 907: the 64 bytes of identity and index plus the 843-byte GLOB.
    QCOMPARE(out, bin.mid(907, 198716));
}

void TestCodecChunks::skitBinOffsets()
{
    const QByteArray bin = binFile(binSounds(4, 10));
    Reader r(bin);
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    image->attach(*c, false);
    QVERIFY(c->getChunkIndex(&r.buf));
    QVERIFY(c->readSkitChunk(&r.buf));

    const int kit = 37;
    // The first record follows the 12-byte SKIT header, and kit 37 starts 1987 * 37 bytes after
    // it.
    const int rec = 907 + 12 + 1987 * kit;
    const P_KIT_BASE_PARA& b = image->base0[kit];
    QCOMPARE(QByteArray(b.kit_name), QByteArray("Kit38"));
    QCOMPARE(b.kit_no, quint8(kit));  // stored as is
    QCOMPARE(b.kit_volume, getU8(bin, rec + 14));
    QCOMPARE(b.effect1_ctrl1, getU16(bin, rec + 25));
    QCOMPARE(b.effect2_ctrl3, getU16(bin, rec + 37));
    QCOMPARE(b.effect3_ctrl3, getU16(bin, rec + 45));
    QCOMPARE(b.pad_volume, getU8(bin, rec + 49));
    QCOMPARE(b.reserved[3], getU8(bin, rec + 53));
    const P_PEDAL_SETTING& p = image->pedal0[kit];
    // The pedal record starts 54 bytes into the kit record. Its hi-hat positions begin at 70, in
    // 16-byte groups per hi-hat sound.
    QCOMPARE(p.hh_wave1_no, getU16(bin, rec + 54));
    QCOMPARE(p.pedal_contrl, getU8(bin, rec + 64));
    QCOMPARE(p.hh_layer5, getU8(bin, rec + 69));
    QCOMPARE(p.hh_wave1_startCluster, getU32(bin, rec + 70));
    QCOMPARE(p.hh_wave2_length, getU32(bin, rec + 70 + 16 + 4));
    QCOMPARE(p.hh_wave5_end, getU32(bin, rec + 70 + 64 + 12));
    QCOMPARE(p.hh_midi_code, getU8(bin, rec + 150));
    QCOMPARE(p.pad_link5_2, getU8(bin, rec + 158));
    QCOMPARE(p.active_no, getU8(bin, rec + 161));
    QCOMPARE(p.active_effectCtrl3, getU16(bin, rec + 166));
    for (int j : {0, 9, 18}) {
        // Pad records start at 182 = 54 + 128 and are 95 bytes each.
        const int o = rec + 182 + 95 * j;
        const P_KIT_PAD_SETTING& s = image->pad0[kit][j];
        QCOMPARE(s.aWaveNo, getU16(bin, o));
        QCOMPARE(s.bWaveNo, getU16(bin, o + 2));
        QCOMPARE(s.aWaveLength, getU32(bin, o + 8));
        QCOMPARE(s.aWaveDecay, getU8(bin, o + 24));
        QCOMPARE(s.bWaveStartCluster, getU32(bin, o + 25));
        QCOMPARE(s.bWaveEnd, getU32(bin, o + 37));
        QCOMPARE(s.bWaveDecay, getU8(bin, o + 45));
        QCOMPARE(s.padNo, getU8(bin, o + 46));
        QCOMPARE(s.pad_fs_ctrl, getU8(bin, o + 61));
    }
}

void TestCodecChunks::skitSingleKitConversions()
{
    // A kit INI stores sound numbers one higher: 1 is sound 0, 0 and 0xFFFF
    // are no sound. The kit number in the file is not used.
    const QByteArray ini = kitIniFile(9, {10, 20, 30});
    Reader r(ini);
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    image->attach(*c, false);
    QVERIFY(c->getChunkIndex(&r.buf));
    // Reads into kit slot 6, and kit_no takes the slot number.
    QVERIFY(c->readSingleSkitChunk(&r.buf, 6, 0));
    QCOMPARE(image->base0[6].kit_no, quint8(6));
    QCOMPARE(QByteArray(image->base0[6].kit_name), QByteArray("IniKit"));
    QCOMPARE(image->pad0[6][0].aWaveNo, quint16(0));     // stored 1
    QCOMPARE(image->pad0[6][2].aWaveNo, quint16(2));     // stored 3
    QCOMPARE(image->pad0[6][1].aWaveNo, quint16(0xFFFF));  // stored 0
    QCOMPARE(image->pad0[6][3].aWaveNo, quint16(0xFFFF));  // stored 0xFFFF
    QCOMPARE(image->pad0[6][0].bWaveNo, quint16(0xFFFF));  // stored 0
    QCOMPARE(image->pedal0[6].hh_wave1_no, quint16(0));
    QCOMPARE(image->pedal0[6].hh_wave2_no, quint16(0xFFFF));
    QCOMPARE(image->pedal0[6].hh_wave3_no, quint16(0xFFFF));
    // The other kits are untouched.
    QCOMPARE(image->base0[5].kit_no, quint8(0));
    QCOMPARE(image->pad0[7][0].aWaveNo, quint16(0));

    // In a BIN a stored 0 stays 0.
    const QVector<FixtureSound> sounds = binSounds(3, 4);
    const QByteArray bin = binFile(sounds);
    Reader rb(bin);
    fileKind->set(FileKind::Bin);
    // initFileChunk runs again under Bin with the same image attached, and then a whole SKIT is
    // read.
    c->initFileChunk();
    QVERIFY(c->getChunkIndex(&rb.buf));
    QVERIFY(c->readSkitChunk(&rb.buf));
    // BIN numbers are taken as stored: 0 is sound 0, and pad 2's 0xFFFF stays no sound.
    QCOMPARE(image->pad0[0][0].aWaveNo, quint16(0));
    QCOMPARE(image->pad0[0][2].aWaveNo, quint16(0xFFFF));
}

void TestCodecChunks::skitOldBaseRecord()
{
    // Old 45-byte base record with an effect parameter byte of 255: 999
    // from a BIN's SKIT, 255 from a kit INI.
    KitSpec desc;
    desc.oldBase = true;
    desc.seed = 8;
    QByteArray record = kitRecord(desc);
    // Bytes 25 and 26 hold the first effect parameters of the old base record.
    putU8(record, 25, 255);
    putU8(record, 26, 17);
    Bytes skit;
    // The SKIT header is the id, a size of 12 + 1978 + 4 = 1994, one kit, and the sizes 45, 128
    // and 95 for the base, pedal and pad records.
    skit.id("SKIT").u32(quint32(12 + record.size() + 4)).u8(1).u8(45).u8(128).u8(95).raw(record).zeros(4);
    const QByteArray bin = binWith(globalChunkDefaults(), skit.data());
    Reader r(bin);
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    image->attach(*c, false);
    QVERIFY(c->getChunkIndex(&r.buf));
    QVERIFY(c->readSkitChunk(&r.buf));
    // In a BIN, an old parameter byte of 255 becomes 999. Other bytes, such as 17, are widened
    // unchanged.
    QCOMPARE(image->base0[0].effect1_ctrl1, quint16(999));
    QCOMPARE(image->base0[0].effect1_ctrl2, quint16(17));
    QCOMPARE(image->base0[0].kit_effect2, getU8(record, 28));
    QCOMPARE(image->base0[0].effect3_ctrl3, quint16(getU8(record, 37) == 255 ? 999 : getU8(record, 37)));
    QCOMPARE(image->base0[0].bottom_color, getU8(record, 38));
    QCOMPARE(image->base0[0].pad_volume, getU8(record, 40));
    // The pedal and pad records follow the 45-byte base directly.
    QCOMPARE(image->pedal0[0].pedal_contrl, getU8(record, 45 + 10));
    QCOMPARE(image->pad0[0][4].midi_code, getU8(record, 45 + 128 + 95 * 4 + 47));

    QByteArray ini = kitIniFile(4, {8}, true);
    // 12 + 45 + 128 + 19 * 95 = 1990 in the SKIT size field at offset 36.
    QCOMPARE(getU32(ini, 36), 1990u);
    // In the kit INI the base record starts at 44.
    putU8(ini, 44 + 25, 255);
    Reader ri(ini);
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    QVERIFY(c->getChunkIndex(&ri.buf));
    // With the shorter base, SOUN lies at 2022, 9 bytes earlier than after a 54-byte base.
    QCOMPARE(c->indexChunk.chunkIndex[2].address, 2022u);
    QVERIFY(c->readSingleSkitChunk(&ri.buf, 3, 0));
    // From a kit INI the 255 stays 255.
    QCOMPARE(image->base0[3].effect1_ctrl1, quint16(255));
    QCOMPARE(image->base0[3].pad_volume, getU8(ini, 44 + 40));
    // The SOUN chunk found through the index holds the single sound given to kitIniFile.
    QVERIFY(c->readMultiKitSoundChunk(&ri.buf, 0, 0));
    QCOMPARE(int(c->soundChunk.soundCount), 1);
}

void TestCodecChunks::skitPadRoundTrip()
{
    // A record written by writeSkitChunkPad and read back into slot k gives
    // every field back except kit_no (k), the sound numbers (one lower) and
    // the inputs' reserved bytes.
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    image->attach(*c);
    // With a kit count of 1 and the sizes computed, writeSkitChunkPad writes one 1987-byte record.
    c->kitChunk.kit_count = 1;
    c->calculateSkitChunkSize();

    KitSpec desc;
    desc.seed = 21;
    desc.kitNo = 12;
    desc.patternReserved = true;
    for (int j = 0; j < 19; ++j) {
        // Pad A numbers run from 1 to 19. Pad B numbers are 0xFFFF except on pad 3, which has 0.
        desc.padA[j] = quint16(j + 1);
        desc.padB[j] = j == 3 ? 0 : quint16(0xFFFF);
    }
    desc.hh[0] = 40;
    // Load a record into kit 11 through the module-file reader (numbers
    // come back one lower), then write it back as it is.
    {
        Reader m(kitRecord(desc));
        fileKind->set(FileKind::ModuleKit);
        QVERIFY(c->readSingleSkitChunk(&m.buf, 11, 0));
        fileKind->set(FileKind::KitIni);
    }
    P_KIT_PAD_SETTING& pad = image->pad0[11][5];
    // A reserved byte that the writer keeps but the reader drops.
    pad.reserved[0] = 0x77;
    const P_KIT_BASE_PARA base = image->base0[11];
    const P_PEDAL_SETTING pedal = image->pedal0[11];
    const P_KIT_PAD_SETTING pad5 = image->pad0[11][5];
    // Store numbers one higher, as the kit INI builder does.
    for (auto& s : image->pad0[11]) {
        // 0xFFFF becomes 0, and any other number goes one higher.
        s.aWaveNo = s.aWaveNo == 0xFFFF ? 0 : quint16(s.aWaveNo + 1);
        s.bWaveNo = s.bWaveNo == 0xFFFF ? 0 : quint16(s.bWaveNo + 1);
    }
    image->pedal0[11].hh_wave1_no = quint16(image->pedal0[11].hh_wave1_no + 1);
    // 0 is written as no sound and reads back as 0xFFFF.
    image->pedal0[11].hh_wave2_no = 0;

    bool ok = false;
    const QByteArray rec = written([&](QIODevice* d) { return c->writeSkitChunkPad(d, 11); }, &ok);
    QVERIFY(ok);
    QCOMPARE(rec.size(), 1987);
    // Byte 13 holds the slot number 11 that was passed to the writer.
    QCOMPARE(getU8(rec, 13), quint8(11));
    QCOMPARE(getU8(rec, padOffset(5) + 62), quint8(0x77));

    auto image2 = std::make_unique<KitModel::KitImage>();
    // Attaching image2 makes the next read land in its arrays, so the values compared cannot come
    // from image.
    image2->attach(*c);
    Reader back(rec);
    fileKind->set(FileKind::ModuleKit);
    // The read is done under ModuleKit, which lowers the numbers by one again.
    QVERIFY(c->readSingleSkitChunk(&back.buf, 30, 0));
    QCOMPARE(image2->base0[30].kit_no, quint8(30));
    QCOMPARE(QByteArray(image2->base0[30].kit_name, 13), QByteArray(base.kit_name, 13));
    QCOMPARE(image2->base0[30].effect2_ctrl2, base.effect2_ctrl2);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(image2->base0[30].reserved), 4),
             QByteArray(reinterpret_cast<const char*>(base.reserved), 4));
    QCOMPARE(image2->pedal0[30].hh_wave1_no, pedal.hh_wave1_no);
    QCOMPARE(image2->pedal0[30].hh_wave2_no, quint16(0xFFFF));
    QCOMPARE(image2->pedal0[30].hh_wave4_start, pedal.hh_wave4_start);
    QCOMPARE(image2->pedal0[30].active_effectCtrl2, pedal.active_effectCtrl2);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(image2->pedal0[30].reserved), 14),
             QByteArray(reinterpret_cast<const char*>(pedal.reserved), 14));
    const P_KIT_PAD_SETTING& s = image2->pad0[30][5];
    QCOMPARE(s.aWaveNo, pad5.aWaveNo);
    QCOMPARE(s.bWaveNo, pad5.bWaveNo);
    QCOMPARE(s.aWaveEnd, pad5.aWaveEnd);
    QCOMPARE(s.bWavePitch_cent, pad5.bWavePitch_cent);
    QCOMPARE(s.velocity, pad5.velocity);
    QCOMPARE(s.pad_fs_ctrl, pad5.pad_fs_ctrl);
    QCOMPARE(s.reserved[0], quint8(0));  // not stored
    QCOMPARE(image2->pad0[30][3].bWaveNo, quint16(0xFFFF));
}

void TestCodecChunks::skitModuleKitFile()
{
    // A module kit file is read from offset 0, even if it starts like a chunk.
    QByteArray bytes = moduleKitFile(5);
    // The first four bytes now look like an index chunk id.
    bytes.replace(0, 4, "INDE");
    Reader r(bytes);
    auto c = std::make_unique<percussionpadfile>();
    auto image = std::make_unique<KitModel::KitImage>();
    image->attach(*c, false);
    fileKind->set(FileKind::ModuleKit);
    c->initFileChunk();
    // A wrong base size is set beforehand, and the module read replaces it with 54.
    c->kitChunk.baseSize = 40;
    QVERIFY(c->readSingleSkitChunk(&r.buf, 4, 0));
    QCOMPARE(c->kitChunk.baseSize, quint8(54));
    // The INDE bytes come back as the start of the kit name.
    QCOMPARE(QByteArray(image->base0[4].kit_name, 4), QByteArray("INDE"));
    QCOMPARE(image->base0[4].kit_no, quint8(4));
    QCOMPARE(image->pad0[4][1].aWaveNo, quint16(1));       // stored 2
    QCOMPARE(image->pad0[4][0].aWaveNo, quint16(0xFFFF));  // stored 0
    QCOMPARE(image->pad0[4][1].bWaveNo, quint16(20));      // stored 21
    QCOMPARE(image->pedal0[4].hh_wave1_no, quint16(4));

    // Any other file kind is not read as a bare record.
    fileKind->set(FileKind::Bin);
    // The buffer is the same one, but under Bin the bare record is refused.
    QVERIFY(!c->readSingleSkitChunk(&r.buf, 4, 0));
}

void TestCodecChunks::skitNeedsArraysAndRange()
{
    auto c = std::make_unique<percussionpadfile>();
    Reader r(moduleKitFile(1));
    fileKind->set(FileKind::ModuleKit);
    // Without an attached image the codec has no arrays, so the read fails and writeSkitChunkKit
    // writes nothing.
    QVERIFY(!c->readSingleSkitChunk(&r.buf, 0, 0));  // no arrays
    c->kitChunk.kit_count = 100;
    QVERIFY(!written([&](QIODevice* d) { return c->writeSkitChunkKit(d); }).size());

    auto image = std::make_unique<KitModel::KitImage>();
    image->attach(*c);
    // Kit slots run from 0 to 99, so 100 and -1 are refused.
    QVERIFY(!c->readSingleSkitChunk(&r.buf, 100, 0));
    QVERIFY(!c->readSingleSkitChunk(&r.buf, -1, 0));
    bool ok = true;
    QVERIFY(written([&](QIODevice* d) { return c->writeSkitChunkPad(d, 100); }, &ok).isEmpty());
    QVERIFY(!ok);
    // 101 kits exceed the arrays, so nothing is written and false is returned.
    c->kitChunk.kit_count = 101;
    QVERIFY(written([&](QIODevice* d) { return c->writeSkitChunkKit(d); }, &ok).isEmpty());
    QVERIFY(!ok);
}

// ---------------------------------------------------------------------------

void TestCodecChunks::nodeSizes_data()
{
    QTest::addColumn<int>("sounds");
    QTest::addColumn<quint32>("size");
    QTest::newRow("none") << 0 << 8u;
    // Up to three sounds the size stays at the 8-byte header.
    QTest::newRow("2: no wrap below 3") << 2 << 8u;
    QTest::newRow("3") << 3 << 8u;
    // Above three sounds the size is 8 + 4 * (sounds - 3): 5 sounds give 16 and 10004 give 40012.
    QTest::newRow("5 metronome sounds") << 5 << 16u;
    QTest::newRow("9999 sounds and 5 metronome") << 10004 << 40012u;
    // The full table of 10240 gives 8 + 4 * 10237 = 40956.
    QTest::newRow("full table") << 10240 << quint32(8 + 4 * 10237);
}

void TestCodecChunks::nodeSizes()
{
    QFETCH(int, sounds);
    QFETCH(quint32, size);
    auto c = std::make_unique<percussionpadfile>();
    c->soundChunk.soundCount = quint16(sounds);
    // Both lists get the same computed size.
    QCOMPARE(c->calculateWaveNodeSize(), size);
    QCOMPARE(c->wn1Chunk.size, size);
    QCOMPARE(c->wn2Chunk.size, size);
    // Only the id is set before the write. The write must produce exactly the computed size and
    // repeat it at offset 4.
    c->wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    bool ok = false;
    const QByteArray out = written([&](QIODevice* d) { return c->writeWaveNodeChunk(d, 0); }, &ok);
    QVERIFY(ok);
    QCOMPARE(quint32(out.size()), size);
    QCOMPARE(getU32(out, 4), size);
}

void TestCodecChunks::nodeListsFor9999Sounds()
{
    // 9999 sounds and 5 metronome sounds: 10001 nodes per list. Filling the
    // last node must not run into the next member.
    auto c = std::make_unique<percussionpadfile>();
    c->wn1Chunk.wave1 = percussionpadfile::str2int("WAV1");
    c->wn2Chunk.wave2 = percussionpadfile::str2int("WAV2");
    QVector<quint16> chain;
    for (int i = 0; i < 9999; ++i)
        chain.append(quint16(i));
    const QVector<NodePair> nodes1 = chainNodes(chain);
    QVector<quint16> reversed(chain.rbegin(), chain.rend());
    const QVector<NodePair> nodes2 = chainNodes(reversed);
    // 9999 chain entries plus two make 10001 nodes.
    QCOMPARE(nodes1.size(), 10001);
    for (int i = 0; i < nodes1.size(); ++i) {
        c->wn1Chunk.wn1[i] = {nodes1[i].next, nodes1[i].last};
        c->wn2Chunk.wn2[i] = {nodes2[i].next, nodes2[i].last};
    }
    c->soundChunk.soundCount = 10004;
    QCOMPARE(c->calculateWaveNodeSize(), 40012u);
    // The WAV2 id and size, which follow wn1, are intact, so filling 10001 nodes stayed inside
    // wn1.
    QCOMPARE(c->wn2Chunk.wave2, percussionpadfile::str2int("WAV2"));
    QCOMPARE(c->wn2Chunk.size, 40012u);

    const QByteArray w1 = written([&](QIODevice* d) { return c->writeWaveNodeChunk(d, 0); });
    const QByteArray w2 = written([&](QIODevice* d) { return c->writeWaveNodeChunk(d, 1); });
    QCOMPARE(w1, nodeChunk("WAV1", nodes1));
    QCOMPARE(w2, nodeChunk("WAV2", nodes2));
    QCOMPARE(w1.size(), 40012);
    // Node 10000 is the last one, at the 8-byte header plus 4 bytes per node.
    QCOMPARE(getU16(w1, 8 + 4 * 10000), quint16(9999));      // E
    QCOMPARE(getU16(w1, 8 + 4 * 10000 + 2), quint16(0xFEFC));
    // In the reversed list, node 9999 starts with 0, the chain's last entry.
    QCOMPARE(getU16(w2, 8 + 4 * 9999), quint16(0));
}

void TestCodecChunks::nodeListNumber()
{
    auto c = std::make_unique<percussionpadfile>();
    c->soundChunk.soundCount = 5;
    c->calculateWaveNodeSize();
    bool ok = true;
    // List 0 is WAV1 and list 1 is WAV2. Both 2 and -1 write nothing and return false.
    QVERIFY(written([&](QIODevice* d) { return c->writeWaveNodeChunk(d, 2); }, &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(written([&](QIODevice* d) { return c->writeWaveNodeChunk(d, -1); }, &ok).isEmpty());
}

void TestCodecChunks::soundTableNumbers()
{
    // readMultiKitSoundChunk stores every number one lower (16 bits);
    // readSounChunk keeps them.
    Bytes b;
    // An index with two entries. SOUN sits at 32, right after the 32-byte index (4 + 4 + 2 + 6 +
    // 16).
    b.id("INDE").u32(32).u16(2).text("ZELTOR", 6).id("SKIT").u32(0).id("SOUN").u32(32);
    // The stored numbers are 1, 0 and 10002, with lengths 4, 0 and 2.
    QVector<FixtureSound> sounds = {{"One", 1, 4, 1}, {"Zero", 0, 0, 0}, {"Big", 10002, 2, 0}};
    b.raw(sounChunk(32, sounds));
    Reader r(b.data());
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::KitIni);
    c->initFileChunk();
    QVERIFY(c->getChunkIndex(&r.buf));
    QVERIFY(c->readMultiKitSoundChunk(&r.buf, 5, 7));
    QCOMPARE(int(c->soundChunk.soundCount), 3);
    // 0 minus one wraps to 0xFFFF in 16 bits.
    QCOMPARE(c->sound[0].wave_No, quint16(0));
    QCOMPARE(c->sound[1].wave_No, quint16(0xFFFF));
    QCOMPARE(c->sound[2].wave_No, quint16(10001));
    QCOMPARE(c->sound[0].wave_lock, quint8(1));
    QCOMPARE(QByteArray(c->sound[2].wave_name), QByteArray("Big"));
    // The first sound's data starts at file offset 32 + 12 + 3 * 40 = 164, after the chunk header
    // and three 40-byte entries.
    QCOMPARE(c->sound[0].wave_start, quint32(32 + 12 + 120));
    // A zero-length sound gets the start of the next sound, 168.
    QCOMPARE(c->sound[1].wave_start, quint32(32 + 12 + 120 + 4));  // zero length: next sound's start
    QCOMPARE(c->sound[2].wave_start, quint32(32 + 12 + 120 + 4));
    // 12 + 3 * 40 + 4 + 0 + 2.
    QCOMPARE(c->soundChunk.size, quint32(12 + 120 + 6));

    // Reading the same buffer with readSounChunk keeps the stored numbers.
    QVERIFY(c->readSounChunk(&r.buf));
    QCOMPARE(c->sound[0].wave_No, quint16(1));
    QCOMPARE(c->sound[1].wave_No, quint16(0));
}

void TestCodecChunks::quickChecks()
{
    auto c = std::make_unique<percussionpadfile>();
    const QByteArray ini = kitIniFile(3, {5, 6, 7, 8});
    Reader r(ini);
    // The second argument is 2 for this kit INI and 0 for the BIN below. The file holds four
    // sounds.
    QCOMPARE(c->judgeWaveTotalNumber(&r.buf, 2), quint16(4));
    QCOMPARE(c->judgeWaveName(&r.buf, 2, 2), QString("Snd3"));
    // The name begins the third 40-byte entry of the SOUN chunk, which starts at 2031.
    QCOMPARE(ini.mid(2031 + 12 + 80, 4), QByteArray("Snd3"));
    // Index 4 is past the four sounds, and -1 is before them, so both give an empty name.
    QCOMPARE(c->judgeWaveName(&r.buf, 4, 2), QString());
    QCOMPARE(c->judgeWaveName(&r.buf, -1, 2), QString());
    // A 12-byte header, four 40-byte entries and the lengths 5 + 6 + 7 + 8 = 26.
    QCOMPARE(c->judgeWaveTotalLength(&r.buf), quint64(12 + 160 + 26));

    const QVector<FixtureSound> sounds = binSounds(7, 3);
    const QByteArray bin = binFile(sounds);
    Reader rb(bin);
    // The BIN table has 12 entries, the first named Click1.
    QCOMPARE(c->judgeWaveTotalNumber(&rb.buf, 0), quint16(12));
    QCOMPARE(c->judgeWaveName(&rb.buf, 0, 0), QString("Click1"));
    QCOMPARE(c->judgeWaveName(&rb.buf, 11, 0), QString("Sound6"));

    // Files of another kind or cut short give nothing, never a crash.
    Reader shortFile(ini.left(30));
    QCOMPARE(c->judgeWaveTotalNumber(&shortFile.buf, 2), quint16(0));
    QCOMPARE(c->judgeWaveTotalLength(&shortFile.buf), quint64(0));
    Reader global(globalIniFile());
    QCOMPARE(c->judgeWaveTotalNumber(&global.buf, 0), quint16(0));
    QCOMPARE(c->judgeWaveName(&global.buf, 0, 0), QString());
}

void TestCodecChunks::waveNodeReader()
{
    const QByteArray bin = binFile(binSounds(2, 3));
    const BinLayout l = binLayout(binSounds(2, 3));
    Reader r(bin);
    auto c = std::make_unique<percussionpadfile>();
    fileKind->set(FileKind::Bin);
    c->initFileChunk();
    // Before getChunkIndex the codec has no WAV addresses, so the read fails.
    QVERIFY(!c->readWaveNodeChunk(&r.buf));
    QVERIFY(c->getChunkIndex(&r.buf));
    QVERIFY(c->readWaveNodeChunk(&r.buf));
    // After the read, the position is at the WAV1 address of the layout.
    QCOMPARE(r.buf.pos(), qint64(l.wav1));
    // A WAV2 address at the end of the file leaves no node list to read, so the read fails.
    c->indexChunk.chunkIndex[percussionpadfile::WAVE2_INDEX_NUM].address = quint32(bin.size());
    QVERIFY(!c->readWaveNodeChunk(&r.buf));
}

void TestCodecChunks::kitSoundList()
{
    auto c = std::make_unique<percussionpadfile>();
    // A kit number already in the list is not added again, and the order of first addition is
    // kept.
    c->addKitSoundList(4);
    c->addKitSoundList(9);
    c->addKitSoundList(4);
    QCOMPARE(c->kitSoundList, QVector<int>({4, 9}));
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestCodecChunks)
#include "tst_codec_chunks.moc"
