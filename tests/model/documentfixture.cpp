/*
 * Builds a fully populated KitDocumentData and RichPage that come out the same on every run, and
 * writes the sound data files they refer to into a given folder. richDocument draws almost every
 * numeric field from a seeded linear congruential Sequence, so the values depend on the exact
 * order of the draws. Six sounds get their own data files, while the last three point at offsets
 * inside one shared kit file. gatherKitIniSounds narrows the sound lists to what one kit uses.
 * saveStateDigest streams chosen fields with QDataStream and returns a hex SHA-256, with sound
 * paths made relative to the folder so the same layout in another folder hashes the same.
 */
#include "documentfixture.h"

#include "fixtures.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>

namespace Fixtures {

namespace {

// A fixed sequence of numbers.
class Sequence
{
public:
    // The seed is the starting state; richDocument uses one fixed seed, so every run draws the
    // same values.
    explicit Sequence(quint32 seed) : m_state(seed) {}
    quint32 next()
    {
        // Unsigned arithmetic wraps, so this is the state update modulo 2^32.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // u8 and u16 keep only the low 8 or 16 bits of next().
    quint8 u8() { return quint8(next()); }
    quint16 u16() { return quint16(next()); }
    // next() returns at most 24 bits; multiplying by an odd constant with wraparound spreads the
    // value over all 32 bits.
    quint32 u32() { return next() * 2654435761u; }
    // n must be positive. The result lies in 0..n-1; for example, below(6) gives 0 to 5.
    int below(int n) { return int(next() % quint32(n)); }

private:
    // Only the top 24 bits are handed out, because the low bits of a power-of-two modulus
    // generator like this one repeat with short periods.
    quint32 m_state;
};

constexpr int SOUND_COUNT = 9;
// With nine sounds this makes sounds 6, 7 and 8 the ones read from the kit file.
constexpr int KIT_FILE_SOUNDS = 3;  // the last three sounds live in an opened kit file

// j must be 0..8; the table is indexed without a check.
QString soundName(int j)
{
    static const char* const names[SOUND_COUNT] = {"Kick", "Snare Rim", "Tom Hi", "Tom Lo", "Crash 18 Inch Dark",
                                                    "Ride", "Hat Open", "Hat Closed", "Clap"};
    return QString::fromLatin1(names[j]);
}

} // namespace

// doc and page are reset before filling. The function returns false as soon as a file write fails,
// leaving them partly filled. Any added, removed or reordered seq call shifts every later drawn
// value.
bool richDocument(const QString& dir, KitDocumentData& doc, RichPage& page)
{
    const QDir folder(dir);
    Sequence seq(20240611);
    doc = KitDocumentData();

    // The opened kit file that holds the last three sounds.
    const QByteArray kitFile = sampleData(90, 4000);
    // Written before the sounds so the last three can name it in their texts.
    const QString kitFilePath = folder.filePath(QStringLiteral("Old Set.bin"));
    if (!writeFile(kitFilePath, kitFile))
        return false;

    // Sounds: text of the layers and lists, data source, data.
    QStringList texts;
    for (int j = 0; j < SOUND_COUNT; ++j) {
        KitModel::SOUND_LIST_INFO source;
        source.name = soundName(j);
        KitModel::SOUND_INDEX record;
        KitModel::str2CharArray(soundName(j), record.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
        QString text;
        quint32 size = 0;
        // Sounds 0 to 5 keep their data in a file named by the zero-padded index, for example
        // "00002" for j=2 with 60+37*2 = 134 bytes. Their layer text is a different "<name>.wav"
        // path in the same folder.
        if (j < SOUND_COUNT - KIT_FILE_SOUNDS) {
            text = folder.filePath(QStringLiteral("%1.wav").arg(soundName(j)));
            source.file = folder.filePath(QStringLiteral("%1").arg(j, 5, 10, QLatin1Char('0')));
            size = quint32(60 + 37 * j);
            if (!writeFile(source.file, sampleData(j, size)))
                return false;
        } else {
            // inFile runs 0..2. For j=7, inFile is 1, so the text ends in ":U00003", the offset is
            // 500+700 = 1200 and the size is 300+111 = 411. Here the source file equals the text.
            const int inFile = j - (SOUND_COUNT - KIT_FILE_SOUNDS);
            text = kitFilePath + QStringLiteral(":U%1").arg(inFile + 2, 5, 10, QLatin1Char('0'));
            source.file = text;
            source.offset = quint32(500 + 700 * inFile);
            size = quint32(300 + 111 * inFile);
        }
        source.size = size;
        texts << text;
        doc.waveList.append(source);

        record.file = text;
        record.wave_No = quint16(j);
        // The lock is set for sounds 1, 4 and 7.
        record.wave_lock = quint8(j % 3 == 1);
        record.start_cluster = seq.u32();
        record.wave_length = size;
        record.wave_start = source.offset;
        record.wave_end = source.offset + size;
        doc.waveAttrList.append(record);

        // The kit-list copy is numbered from 1 while waveAttrList is numbered from 0. Both share
        // file, size and positions, and waveLoadKitAttrList stays index-aligned with waveList,
        // which gatherKitIniSounds depends on.
        KitModel::SOUND_INDEX listed = record;
        listed.wave_No = quint16(j + 1);
        doc.waveLoadKitAttrList.append(listed);
    }

    // Metronome sounds.
    for (int q = 0; q < KitModel::CLICK_WAVE_COUNT; ++q) {
        // clickList names "clickN.wav" paths, while the data is written to files named 10000+q.
        // The clickSetList records carry that number as wave_No along with drawn positions.
        KitModel::SOUND_LIST_INFO listed;
        listed.name = QStringLiteral("Click %1").arg(q + 1);
        listed.file = folder.filePath(QStringLiteral("click%1.wav").arg(q + 1));
        doc.clickList.append(listed);
        KitModel::SOUND_LIST_INFO source;
        source.name = listed.name;
        source.file = folder.filePath(QStringLiteral("%1").arg(10000 + q));
        source.size = quint32(40 + 13 * q);
        if (!writeFile(source.file, sampleData(20 + q, source.size)))
            return false;
        doc.clickWaveList.append(source);
        KitModel::SOUND_INDEX record;
        KitModel::str2CharArray(listed.name, record.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
        record.file = listed.file;
        record.wave_No = quint16(10000 + q);
        record.wave_lock = 1;
        record.start_cluster = seq.u32();
        record.wave_length = source.size;
        record.wave_start = seq.u32();
        record.wave_end = seq.u32();
        doc.clickSetList.append(record);
    }
    doc.clickFlag = true;

    // Kits: every field from the sequence; layers name a sound, nothing or,
    // now and then, a file that is not in the list.
    auto layerText = [&]() -> QString {
        // Picks 0 to 8 (nine in fifteen) name a sound. Pick 9 names "gone.wav", absent from every
        // list, one time in four. Everything else leaves the layer empty. The extra draw happens
        // only on pick 9, so the draw count varies.
        const int pick = seq.below(SOUND_COUNT + 6);
        if (pick < SOUND_COUNT)
            return texts.at(pick);
        if (pick == SOUND_COUNT && seq.below(4) == 0)
            return folder.filePath(QStringLiteral("gone.wav"));
        return QString();
    };
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        KitModel::soundKit kit;
        // Kit 3 gets kit_no 77; every other kit uses its index.
        kit.kit_no = quint8(k == 3 ? 77 : k);
        kit.kit_volume = seq.u8();
        kit.kit_tempo = seq.u8();
        kit.click_beat = seq.u8();
        kit.click_volune = seq.u8();
        kit.pad_link1 = seq.u8();
        kit.pad_link2 = seq.u8();
        kit.kit_effect1_state = seq.u8();
        kit.kit_effect2_state = seq.u8();
        kit.kit_effect3_state = seq.u8();
        kit.kit_effect1 = seq.u8();
        kit.effect1_no = quint8(seq.below(6));
        kit.effect1_ctrl1 = seq.u16();
        kit.effect1_ctrl2 = seq.u16();
        kit.effect1_ctrl3 = seq.u16();
        kit.kit_effect2 = seq.u8();
        kit.effect2_no = quint8(seq.below(6));
        kit.effect2_ctrl1 = seq.u16();
        kit.effect2_ctrl2 = seq.u16();
        kit.effect2_ctrl3 = seq.u16();
        kit.kit_effect3 = seq.u8();
        kit.effect3_no = quint8(seq.below(6));
        kit.effect3_ctrl1 = seq.u16();
        kit.effect3_ctrl2 = seq.u16();
        kit.effect3_ctrl3 = seq.u16();
        kit.bottom_color = seq.u8();
        kit.work_color = seq.u8();
        kit.pad_volume = seq.u8();
        for (quint8& r : kit.reserved)
            r = seq.u8();
        static const char* const names[] = {"Rock", "A Very Long Kit Name", "Jazz \xc3\xa9t\xc3\xa9", "", "Kit"};
        // Names cycle with k%5. Kits 3, 8 and so on get an empty name, the second name is longer
        // than ten characters, and k%5 == 4 appends the index, for example "Kit9" for k=9.
        kit.kit_name = QString::fromUtf8(names[k % 5]) + (k % 5 == 4 ? QString::number(k) : QString());

        KitModel::PEDAL_SETTING& p = kit.pedalChunk;
        // Pointer tables let one loop fill the five hi-hat layers. Each layer draws, in order, its
        // text, its number and four positions.
        QString* files[5] = {&p.hh_wave1_file, &p.hh_wave2_file, &p.hh_wave3_file, &p.hh_wave4_file,
                             &p.hh_wave5_file};
        QString* hhNames[5] = {&p.hh_wave1_name, &p.hh_wave2_name, &p.hh_wave3_name, &p.hh_wave4_name,
                               &p.hh_wave5_name};
        quint16* numbers[5] = {&p.hh_wave1_no, &p.hh_wave2_no, &p.hh_wave3_no, &p.hh_wave4_no, &p.hh_wave5_no};
        quint32* positions[5][4] = {
            {&p.hh_wave1_startCluster, &p.hh_wave1_length, &p.hh_wave1_start, &p.hh_wave1_end},
            {&p.hh_wave2_startCluster, &p.hh_wave2_length, &p.hh_wave2_start, &p.hh_wave2_end},
            {&p.hh_wave3_startCluster, &p.hh_wave3_length, &p.hh_wave3_start, &p.hh_wave3_end},
            {&p.hh_wave4_startCluster, &p.hh_wave4_length, &p.hh_wave4_start, &p.hh_wave4_end},
            {&p.hh_wave5_startCluster, &p.hh_wave5_length, &p.hh_wave5_start, &p.hh_wave5_end}};
        for (int h = 0; h < 5; ++h) {
            *files[h] = layerText();
            *hhNames[h] = files[h]->isEmpty() ? QString() : QStringLiteral("hh%1").arg(h);
            *numbers[h] = seq.below(3) == 0 ? quint16(0xFFFF) : seq.u16();
            for (quint32* v : positions[h])
                *v = seq.u32();
        }
        p.pedal_contrl = seq.u8();
        p.hh_layer1 = seq.u8();
        p.hh_layer2 = seq.u8();
        p.hh_layer3 = seq.u8();
        p.hh_layer4 = seq.u8();
        p.hh_layer5 = seq.u8();
        p.hh_midi_code = seq.u8();
        p.pad_link2_1 = seq.u8();
        p.pad_link2_2 = seq.u8();
        p.pad_link3_1 = seq.u8();
        p.pad_link3_2 = seq.u8();
        p.pad_link4_1 = seq.u8();
        p.pad_link4_2 = seq.u8();
        p.pad_link5_1 = seq.u8();
        p.pad_link5_2 = seq.u8();
        p.active_fx = seq.u8();
        p.active_off = seq.u8();
        p.active_no = quint8(seq.below(6));
        p.active_effectCtrl1 = seq.u16();
        p.active_effectCtrl2 = seq.u16();
        p.active_effectCtrl3 = seq.u16();
        for (quint8& r : p.reserved)
            r = seq.u8();

        for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j) {
            KitModel::KIT_PAD_SETTING& s = kit.kpadChunk[j];
            s.soundFile0 = layerText();
            // A layer gets a name only when it has a file. The two index strings are the pad
            // number and the pad number plus 100.
            s.soundName0 = s.soundFile0.isEmpty() ? QString() : QStringLiteral("a%1").arg(j);
            s.soundIndex0 = QString::number(j);
            s.soundFile1 = layerText();
            s.soundName1 = s.soundFile1.isEmpty() ? QString() : QStringLiteral("b%1").arg(j);
            s.soundIndex1 = QString::number(j + 100);
            s.aWaveNo = seq.below(3) == 0 ? quint16(0xFFFF) : seq.u16();
            s.bWaveNo = seq.below(3) == 0 ? quint16(0xFFFF) : seq.u16();
            s.aWaveStartCluster = seq.u32();
            s.aWaveLength = seq.u32();
            s.aWaveStart = seq.u32();
            s.aWaveEnd = seq.u32();
            s.aWaveVolume = seq.u8();
            s.aWavePan = seq.u8();
            s.aWavePitch = seq.u8();
            s.aWavePitch_cent = seq.u8();
            s.aWaveDecay = seq.u8();
            s.bWaveStartCluster = seq.u32();
            s.bWaveLength = seq.u32();
            s.bWaveStart = seq.u32();
            s.bWaveEnd = seq.u32();
            s.bWaveVolume = seq.u8();
            s.bWavePan = seq.u8();
            s.bWavePitch = seq.u8();
            s.bWavePitch_cent = seq.u8();
            s.bWaveDecay = seq.u8();
            s.padNo = quint8(j);
            s.midi_code = seq.u8();
            s.midi_channel = seq.u8();
            s.midi_gate = seq.u8();
            s.ext_ctrl = seq.u8();
            s.pad_output = seq.u8();
            s.mute_group = seq.u8();
            s.tempo_sync = seq.u8();
            s.mode = seq.u8();
            s.loop = seq.u8();
            s.trig_mode = seq.u8();
            s.velocity = seq.u8();
            s.dynamic = seq.u8();
            s.poly_mono = seq.u8();
            s.pad_volume = seq.u8();
            s.pad_fs_ctrl = seq.u8();
            for (quint8& r : s.reserved)
                r = seq.u8();
        }
        doc.kitAttrList.append(kit);
        // Each kit's flag is 0 or 1, in the convention the kit selection dialog uses.
        doc.kitIndexList.append(seq.below(2));
    }
    // Kit 5 holds two layers of one sound and the first and last sound.
    doc.kitAttrList[5].kpadChunk[0].soundFile0 = texts.first();
    doc.kitAttrList[5].kpadChunk[0].soundFile1 = texts.last();
    doc.kitAttrList[5].kpadChunk[18].soundFile1 = texts.first();

    // Kit chains: chains 4 and 7 open, the last one wins.
    for (int c = 0; c < KitModel::KIT_CHAIN_COUNT; ++c) {
        // Zero-initialised so any field not set below is 0; each step value lies in 0..100.
        KitModel::KIT_CHAIN chain{};
        chain.isChainOpen = quint8(c == 4 || c == 7);
        chain.kit_chain = seq.u8();
        chain.kit_chain_No = seq.u8();
        for (auto& row : chain.curKitChain) {
            for (quint8& step : row)
                step = quint8(seq.below(101));
        }
        doc.kitChainList.append(chain);
        doc.kitChainNameList.append(QStringLiteral("Chain %1").arg(c + 1));
    }

    // Global settings.
    doc.curEditEffect = 17;
    doc.curEffectOFF = 1;
    for (KitModel::M_NEW_MASTER_EFFECT& e : doc.meffChunk1) {
        e.param1 = seq.u16();
        e.param2 = seq.u16();
        e.param3 = seq.u16();
        e.no = seq.u8();
    }
    for (int i = 0; i < KitModel::PAD_NUM_MAX; ++i) {
        KitModel::M_PAD_FS_TRIG_ATTR t;
        t.type = seq.u8();
        t.sensivity = seq.u8();
        t.curve = seq.u8();
        t.mask_time = seq.u8();
        t.retrig_level = seq.u8();
        t.anti_cross = seq.u8();
        t.rim_gain = seq.u8();
        t.dynamic_range = seq.u8();
        doc.padTrigList1.append(t);
    }
    doc.clckChunk.output = 1;
    doc.clckChunk.click_startCluster = 0xDEAD;
    doc.audoChunk.output = 1;
    doc.lcedChunk.led_type = 2;
    doc.lcedChunk.tempo_indicate = 1;
    doc.curRecLevel = 61;
    doc.curAutoState = 0;
    doc.curLoopClick = 2;
    doc.curLoopQtz = 3;
    doc.curLoopMeas = 4;
    doc.curLoopMeasIndex = 5;
    doc.curRecPad = 6;

    // The page is reset and filled with texts; the trailing comments note the values that do not
    // convert cleanly.
    page = RichPage();
    page.versionText = QStringLiteral("2.05");
    page.backup = true;
    page.clickSoundNumber = 4;
    KitModel::GlobalPageTexts& g = page.global;
    g.clickInterval = QStringLiteral("3");
    g.clickPan = QStringLiteral("Center");
    g.clickVolume = QStringLiteral("90");
    g.clickOutput = QStringLiteral("Master&Phone");
    g.audioVolume = QStringLiteral("80");
    g.btAudioVolume = QStringLiteral("300");  // cut to 8 bits
    g.systanGain = QStringLiteral("x");       // not a number
    g.audioOutput = QStringLiteral("Line");   // keeps the previous value
    g.globalCH = QStringLiteral("10");
    g.midiExtCtrl = QStringLiteral("ON");
    g.midiSync = QStringLiteral("Reserved");
    g.softThru = QStringLiteral("OFF");
    g.pcSw = QStringLiteral("ON");
    g.ccSw = QStringLiteral("OFF");
    g.fxCtrl1CC = QStringLiteral("71");
    g.fxCtrl2CC = QStringLiteral("74");
    g.lcdContrast = QStringLiteral("12");
    g.tempoIndicate = QStringLiteral("Blink");  // keeps the previous value
    g.ledType = QStringLiteral("Type1");
    g.ledLogoIndex = 3;
    return true;
}

// Uses no Sequence. Every text differs from richDocument's page, and ledLogoIndex is -1.
RichPage richGlobalIniPage()
{
    RichPage page;
    page.versionText = QStringLiteral("1.01");
    page.clickSoundNumber = 9;
    KitModel::GlobalPageTexts& g = page.global;
    g.clickInterval = QStringLiteral("7");
    g.clickPan = QStringLiteral("70");
    g.clickVolume = QStringLiteral("127");
    g.clickOutput = QStringLiteral("Phone");
    g.audioVolume = QStringLiteral("1");
    g.btAudioVolume = QStringLiteral("2");
    g.systanGain = QStringLiteral("3");
    g.audioOutput = QStringLiteral("Master&Phone");
    g.globalCH = QStringLiteral("1");
    g.midiExtCtrl = QStringLiteral("OFF");
    g.midiSync = QStringLiteral("ON");
    g.softThru = QStringLiteral("ON");
    g.pcSw = QStringLiteral("OFF");
    g.ccSw = QStringLiteral("ON");
    g.fxCtrl1CC = QStringLiteral("0");
    g.fxCtrl2CC = QStringLiteral("127");
    g.lcdContrast = QStringLiteral("9");
    g.tempoIndicate = QStringLiteral("OFF");
    g.ledType = QStringLiteral("OFF");
    g.ledLogoIndex = -1;
    return page;
}

void gatherKitIniSounds(KitDocumentData& doc, int kitIndex)
{
    // Copies are taken first because both sound lists are cleared just below.
    QVector<KitModel::SOUND_LIST_INFO> sources = doc.waveList;
    const QVector<KitModel::SOUND_INDEX> listed = doc.waveLoadKitAttrList;
    doc.waveList.clear();
    doc.waveAttrList.clear();
    // kitIndex must be a valid index into kitAttrList. Texts are gathered in pad order, then the
    // five hi-hat layers.
    const KitModel::soundKit& kit = doc.kitAttrList.at(kitIndex);
    QStringList used;
    for (const KitModel::KIT_PAD_SETTING& s : kit.kpadChunk)
        used << s.soundFile0 << s.soundFile1;
    const KitModel::PEDAL_SETTING& p = kit.pedalChunk;
    used << p.hh_wave1_file << p.hh_wave2_file << p.hh_wave3_file << p.hh_wave4_file << p.hh_wave5_file;
    for (const QString& text : qAsConst(used)) {
        if (text.isEmpty())
            continue;
        bool seen = false;
        // A text already added is skipped, so a sound used on several layers appears once.
        for (const KitModel::SOUND_INDEX& r : qAsConst(doc.waveAttrList))
            seen = seen || r.file == text;
        if (seen)
            continue;
        // The first kit-list entry with the same file wins, and its source is taken from the same
        // index in waveList. A text found in no entry, such as "gone.wav", is dropped.
        for (int j = 0; j < listed.size(); ++j) {
            if (listed.at(j).file != text)
                continue;
            KitModel::SOUND_LIST_INFO source = sources.at(j);
            doc.waveList.append(source);
            KitModel::SOUND_INDEX r = listed.at(j);
            // Sounds are renumbered from 1 in order of first use, so the third distinct sound gets
            // wave_No 3.
            r.wave_No = quint16(doc.waveAttrList.size() + 1);
            r.wave_length = source.size;
            doc.waveAttrList.append(r);
            break;
        }
    }
}

QByteArray saveStateDigest(const KitDocumentData& doc, const QString& dir)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The field order here defines the digest; reordering, adding or removing any field changes
    // every hash.
    out << doc.version;
    const KitModel::CLICK_SETTING& c = doc.clckChunk;
    out << c.click_startCluster << c.click_waveLength << c.clickSoundNo << c.interval << c.pan << c.volume
        << c.output;
    const KitModel::AUDIO_SETTING& a = doc.audoChunk;
    out << a.volume << a.bt_volume << a.systan_gain << a.output;
    const KitModel::MIDI_SETTING& m = doc.midiChunk;
    out << m.global_ch << m.ext_ctrl << m.midi_sync << m.soft_thru << m.pc_sw << m.cc_sw << m.fx_ctrl1_cc
        << m.fx_ctrl2_cc;
    const KitModel::LCD_LED_CHUNK& l = doc.lcedChunk;
    out << l.lcd_contrast << l.led_type << l.tempo_indicate << l.led_logo;
    // For each kit only the hi-hat and pad wave numbers and positions are hashed, not names, files
    // or other settings.
    for (const KitModel::soundKit& kit : doc.kitAttrList) {
        const KitModel::PEDAL_SETTING& p = kit.pedalChunk;
        out << p.hh_wave1_no << p.hh_wave1_startCluster << p.hh_wave1_length << p.hh_wave1_start << p.hh_wave1_end
            << p.hh_wave2_no << p.hh_wave2_startCluster << p.hh_wave2_length << p.hh_wave2_start << p.hh_wave2_end
            << p.hh_wave3_no << p.hh_wave3_startCluster << p.hh_wave3_length << p.hh_wave3_start << p.hh_wave3_end
            << p.hh_wave4_no << p.hh_wave4_startCluster << p.hh_wave4_length << p.hh_wave4_start << p.hh_wave4_end
            << p.hh_wave5_no << p.hh_wave5_startCluster << p.hh_wave5_length << p.hh_wave5_start << p.hh_wave5_end;
        for (const KitModel::KIT_PAD_SETTING& s : kit.kpadChunk) {
            out << s.aWaveNo << s.aWaveStartCluster << s.aWaveLength << s.aWaveStart << s.aWaveEnd;
            out << s.bWaveNo << s.bWaveStartCluster << s.bWaveLength << s.bWaveStart << s.bWaveEnd;
        }
    }
    for (const KitModel::SOUND_LIST_INFO& w : doc.waveList)
        out << QDir(dir).relativeFilePath(w.file) << w.offset << w.size;
    // The 32-byte SHA-256 comes back as 64 hex characters.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace Fixtures
