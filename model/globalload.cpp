/*
 * Takes a global chunk already read into the codec into the document's records and builds the
 * global page's texts. globalSize picks the size, and apply compares it with the old layout's
 * maximum to choose which chunk to read. Both layouts pass their metronome, audio, MIDI and
 * display records through shareTexts and their chain block through takeChains. A value helper that
 * returns nullopt for a byte outside its words leaves that label showing what it had.
 */
#include "globalload.h"

#include "globalpage.h"
#include "kitchains.h"

#include <algorithm>

namespace GlobalLoad {

namespace {

QString onOff(quint8 v)
{
    // Any nonzero byte reads "ON", so these labels always get a text.
    return v != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

std::optional<QString> outputText(quint8 v)
{
    // Byte 1 is "Phone" and 0 is "Master&Phone"; any other byte gives no text and the output label
    // keeps what it showed.
    if (v == 1)
        return QStringLiteral("Phone");
    if (v == 0)
        return QStringLiteral("Master&Phone");
    return std::nullopt;
}

std::optional<QString> midiSyncText(quint8 v)
{
    // Byte 2 shows as "Reserved", the word GlobalText::midiSync maps back to 2; 3 and up leave the
    // label as it was.
    switch (v) {
    case 0:
        return QStringLiteral("OFF");
    case 1:
        return QStringLiteral("ON");
    case 2:
        return QStringLiteral("Reserved");
    default:
        return std::nullopt;
    }
}

std::optional<QString> ledTypeText(quint8 v)
{
    switch (v) {
    case 0:
        return QStringLiteral("OFF");
    case 1:
        return QStringLiteral("Type1");
    case 2:
        return QStringLiteral("Type2");
    default:
        return std::nullopt;
    }
}

std::optional<QString> tempoIndicateText(quint8 v)
{
    if (v == 0)
        return QStringLiteral("OFF");
    if (v == 1)
        return QStringLiteral("ON");
    return std::nullopt;
}

QString number(int v)
{
    return QString::number(v);
}

// Metronome, audio, MIDI and display texts; both layouts carry the same
// records.
void shareTexts(const P_METRONOME_SETTING& click, const P_AUDIO_SETTING& audio, const P_MIDI_SETTING& midi,
                const P_LCD_LED_CHUNK& lced, Texts& t)
{
    // The chunk counts metronome sounds from 0 and the spin box counts from 1: click_no 0 sets the
    // box to 1.
    t.clickSoundNo = int(click.click_no) + 1;
    t.clickInterval = number(click.beat);
    // Pan 64 shows as "Center", which GlobalText::clickPan turns back into 64; every other pan
    // shows as its number.
    t.clickPan = click.pan == KitModel::CLICK_PAN_CENTER ? QStringLiteral("Center") : number(click.pan);
    t.clickVolume = number(click.volume);
    t.clickOutput = outputText(click.click_output);

    t.audioVolume = number(audio.volume);
    t.btAudioVolume = number(audio.bt_volume);
    t.systanGain = number(audio.systan_gain);
    t.audioOutput = outputText(audio.output);

    // The channel is stored from 0 and shown from 1: global_ch 9 shows as "10", the start text.
    t.globalCH = number(int(midi.global_ch) + 1);
    t.midiExtCtrl = onOff(midi.ext_ctrl);
    t.midiSync = midiSyncText(midi.midi_sync);
    t.softThru = onOff(midi.soft_thru);
    t.pcSw = onOff(midi.pc_sw);
    t.ccSw = onOff(midi.cc_sw);
    t.fxCtrl1CC = number(midi.fx_ctrl1_cc);
    t.fxCtrl2CC = number(midi.fx_ctrl2_cc);

    t.lcdContrast = number(lced.lcd_contrast);
    t.ledType = ledTypeText(lced.led_type);
    t.ledLogoIndex = int(lced.led_logo);
    t.tempoIndicate = tempoIndicateText(lced.tempo_indicate);
}

// Chain rows 0 to rows - 1 of a chunk's chain block into the document's
// records; the others keep theirs.
void takeChains(const P_KIT_CHAIN& kc, int rows, QVector<KitModel::KIT_CHAIN>& chains)
{
    // Pads the list to nine records with freshly made chains and keeps the records already there,
    // so chains[r] below is in range for every row asked for.
    if (chains.size() < KitModel::KIT_CHAIN_COUNT) {
        const QVector<KitModel::KIT_CHAIN> fresh = KitChains::makeChains();
        for (int r = chains.size(); r < KitModel::KIT_CHAIN_COUNT; ++r)
            chains.append(fresh.at(r));
    }
    for (int r = 0; r < rows; ++r) {
        // Each row starts from a zeroed record, so row r's earlier contents are replaced, not
        // merged.
        KitModel::KIT_CHAIN c{};
        // Only the row whose index equals the chunk's chain number gets the chain in use, and it
        // is marked open only when that number is not 0. With kit_chain_No 0, row 0 takes
        // kit_chain but stays closed, which matches copyKitChains writing 0 and 0 when no record
        // is open.
        if (r == kc.kit_chain_No) {
            c.isChainOpen = kc.kit_chain_No != 0 ? 1 : 0;
            c.kit_chain = kc.kit_chain;
        }
        c.kit_chain_No = quint8(r);
        // Row r of the chunk's table goes into row r of record r's own table, and the record's
        // other rows stay zero. A step of 255 (empty) becomes 0, so {3, 255} becomes {3, 0}.
        for (int s = 0; s < KitModel::KIT_CHAIN_STEPS; ++s) {
            const quint8 step = kc.kitChain[r][s];
            c.curKitChain[r][s] = step == 255 ? quint8(0) : step;
        }
        chains[r] = c;
    }
}

} // namespace

QString versionText(quint16 version)
{
    // The low byte comes first: 0x0203 gives "3" + ".0" + "2" = "3.02".
    return QString::number(version & 0xFF) + QStringLiteral(".0") + QString::number(version >> 8);
}

int globalSize(const percussionpadfile& codec)
{
    const quint32 current = codec.new_globalChunk.size;
    const quint32 old = codec.globalChunk.size;
    // Old 488 with current 843 gives 843, and old 488 with current 0 gives 488. Old 0 gives
    // whatever the current field holds.
    const quint32 size = (old == 0 || current == quint32(GlobalPage::CURRENT_GLOBAL_SIZE)) ? current : old;
    // Clamped so that the cast to int cannot turn a huge field negative.
    return int(std::min<quint32>(size, 0x7FFFFFFF));
}

Texts apply(const percussionpadfile& codec, int size, bool bin, KitDocumentData& doc)
{
    Texts t;
    // Only a BIN carries an identity chunk; for a global INI the version label and doc.version
    // stay as they were.
    if (bin) {
        t.version = versionText(codec.identityChunk.version);
        doc.version = codec.identityChunk.version;
    }
    doc.globalSize = size;

    // A size above the old layout's maximum selects the current layout, and every other size, 0
    // included, is read as the old one.
    if (size > percussionpadfile::OLD_GLOBAL_CHUNK_MAX) {
        const NEW_FILE_GLOBAL_CHUNK& g = codec.new_globalChunk;
        doc.curEditEffect = g.editing_effect;
        doc.curEffectOFF = g.effect_off;
        t.editEffect = number(g.editing_effect);
        t.effectOff = number(g.effect_off);
        for (int i = 0; i < KitModel::MASTER_EFFECT_COUNT; ++i)
            doc.meffChunk1[i] = g.effect[i];

        shareTexts(g.click, g.audio, g.midi, g.lced, t);
        const int c = g.click.click_no;
        // A sound number past the end of clickList sets the name label to an empty text rather
        // than leaving it unchanged.
        t.clickName = c < doc.clickList.size() ? doc.clickList.at(c).name : QString();

        takeChains(g.kc, KitModel::KIT_CHAIN_COUNT, doc.kitChainList);

        // An empty list first gets the 19 defaults, so the file's values have entries to go into.
        // A list that already exists keeps its length, and at most PAD_NUM_MAX entries are taken.
        if (doc.padTrigList1.isEmpty())
            doc.padTrigList1 = GlobalPage::defaultTrigAttrs();
        for (int i = 0; i < doc.padTrigList1.size() && i < KitModel::PAD_NUM_MAX; ++i)
            doc.padTrigList1[i] = g.pfta[i];

        doc.curRecLevel = g.rec_level;
        doc.curAutoState = g.auto_state;
        doc.curLoopClick = g.loop_click;
        doc.curLoopQtz = g.loop_qtz;
        doc.curLoopMeas = g.loop_meas;
        doc.curLoopMeasIndex = g.loop_meas_index;
        doc.curRecPad = g.rec_pad;
        t.recLevel = number(g.rec_level);
        // 0 and 1 show as "OFF" and "ON"; any other byte sets the label to an empty text.
        t.autoState = g.auto_state == 0 ? QStringLiteral("OFF")
                      : g.auto_state == 1 ? QStringLiteral("ON")
                                          : QString();
        t.loopClick = number(g.loop_click);
        t.loopQtz = number(g.loop_qtz);
        t.loopMeas = number(g.loop_meas);
        t.loopMeasIndex = number(g.loop_meas_index);
        t.recPad = number(g.rec_pad);
        return t;
    }

    const FILE_GLOBAL_CHUNK& g = codec.globalChunk;
    const QStringList names = GlobalPage::masterEffectNames();
    // An effect type past the 24 names leaves the effect number label as it was, and the control
    // labels are cleared either way.
    if (g.effect.effectType < names.size())
        t.masterEffectName = names.at(g.effect.effectType);
    t.clearEffectControls = true;

    shareTexts(g.click, g.audio, g.midi, g.lced, t);

    // The two LED records: their eight setting bytes (the reserved bytes
    // stay as they were).
    for (int i = 0; i < GlobalPage::LED_RECORD_COUNT; ++i) {
        const P_LED_TYPE& from = g.led[i];
        GlobalPage::LED_TYPE& to = doc.curLed[i];
        to.click_led = from.click_led;
        to.click_led_mode = from.click_led_mode;
        to.pad_hit_mode = from.pad_hit_mode;
        to.pad_loop = from.pad_loop;
        to.pad_loop_mode = from.pad_loop_mode;
        to.pad_ctrl = from.pad_ctrl;
        to.logo = from.logo;
        to.logo_mode = from.logo_mode;
    }

    // Only rows 0 to 7 are read here, so record 8 keeps what it had, or a fresh chain if the list
    // was just padded.
    takeChains(g.kc, KitModel::KIT_CHAIN_COUNT - 1, doc.kitChainList);

    // The old layout's attributes are shown from their own list; a load
    // makes its 19 entries when there are none, so the file's values show.
    if (doc.padTrigList.isEmpty())
        doc.padTrigList = GlobalPage::defaultOldTrigAttrs();
    for (int i = 0; i < doc.padTrigList.size() && i < KitModel::PAD_NUM_MAX; ++i) {
        const P_PAD_FS_TRIG_ATTR& a = g.pfta[i];
        GlobalPage::PAD_FS_TRIG_ATTR& e = doc.padTrigList[i];
        e.sensibility = a.sensibility;
        e.threshold = a.threshold;
        e.curve = a.curve;
        e.mask_time = a.mask_time;
        e.anti_cross = a.anti_cross;
        e.model = a.model;
        e.trig_mode = a.trig_mode;
        e.pad_fs_ctrl = a.pad_fs_ctrl;
        e.open = a.open;
        e.close = a.close;
    }
    return t;
}

} // namespace GlobalLoad
