/*
 * Turns the global page's label texts back into stored bytes and copies the records into a
 * current-layout global chunk. readGlobalPage runs each page text through a GlobalText rule. The
 * rules that take a previous value return it for a word they do not know, so those fields must
 * hold their last values before the call. copyGlobalRecords writes the metronome and display
 * records field by field and copies audio and MIDI whole, zeroing the reserved bytes.
 */
#include "globalsettings.h"

#include <QLatin1String>

#include <algorithm>
#include <iterator>

namespace KitModel {
namespace GlobalText {

quint8 number(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // Only the low 8 bits are kept: "300" gives 44 and "-1" gives 255, while empty or non-numeric
    // text gives 0.
    return ok ? quint8(v) : quint8(0);
}

quint8 offOrOn(const QString& text)
{
    // The match is exact, so "off" or an empty text gives 1.
    return text == QLatin1String("OFF") ? 0 : 1;
}

quint8 midiSync(const QString& text)
{
    if (text == QLatin1String("OFF"))
        return 0;
    if (text == QLatin1String("ON"))
        return 1;
    return 2;
}

quint8 offOnOrKeep(const QString& text, quint8 previous)
{
    if (text == QLatin1String("OFF"))
        return 0;
    if (text == QLatin1String("ON"))
        return 1;
    return previous;
}

quint8 output(const QString& text, quint8 previous)
{
    if (text == QLatin1String("Phone"))
        return 1;
    if (text == QLatin1String("Master&Phone"))
        return 0;
    return previous;
}

quint8 clickPan(const QString& text)
{
    if (text == QLatin1String("Center"))
        return CLICK_PAN_CENTER;
    return number(text);
}

quint8 midiChannel(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // "10" gives 9, and text that is not a number gives 0 - 1, stored as 255.
    return quint8((ok ? v : 0) - 1);
}

quint8 ledType(const QString& text, quint8 previous)
{
    if (text == QLatin1String("OFF"))
        return 0;
    if (text == QLatin1String("Type1"))
        return 1;
    if (text == QLatin1String("Type2"))
        return 2;
    return previous;
}

quint8 ledLogo(int currentIndex)
{
    // -1, which a combo box reports when it has no current item, gives 1.
    return currentIndex < 0 ? quint8(1) : quint8(currentIndex);
}

quint16 versionWord(const QString& text)
{
    // "1.01" splits into "1" and "01" and gives 1 * 256 + 1 = 257. Text without a point gives
    // minor 0, so "2" gives 512, and a part that is not a number counts as 0.
    const int dot = text.indexOf(QLatin1Char('.'));
    const QString majorText = dot < 0 ? text : text.left(dot);
    const QString minorText = dot < 0 ? QString() : text.mid(dot + 1).trimmed();
    const int major = majorText.toInt();
    const int minor = minorText.toInt();
    return quint16(major * 256 + minor);
}

} // namespace GlobalText

void readGlobalPage(const GlobalPageTexts& page, CLICK_SETTING& click, AUDIO_SETTING& audio,
                    MIDI_SETTING& midi, LCD_LED_CHUNK& lced)
{
    using namespace GlobalText;
    // The metronome sound number, start cluster and wave length are not on the page and keep their
    // values.
    click.interval = number(page.clickInterval);
    click.pan = clickPan(page.clickPan);
    click.volume = number(page.clickVolume);
    // Output, LED type and tempo indication pass in the field's current value, which is kept when
    // the text is none of their words. Every other field is overwritten, with 0 for non-numeric
    // text.
    click.output = output(page.clickOutput, click.output);

    audio.volume = number(page.audioVolume);
    audio.bt_volume = number(page.btAudioVolume);
    audio.systan_gain = number(page.systanGain);
    audio.output = output(page.audioOutput, audio.output);

    midi.global_ch = midiChannel(page.globalCH);
    midi.ext_ctrl = offOrOn(page.midiExtCtrl);
    midi.midi_sync = GlobalText::midiSync(page.midiSync);
    midi.soft_thru = offOrOn(page.softThru);
    midi.pc_sw = offOrOn(page.pcSw);
    midi.cc_sw = offOrOn(page.ccSw);
    midi.fx_ctrl1_cc = number(page.fxCtrl1CC);
    midi.fx_ctrl2_cc = number(page.fxCtrl2CC);

    lced.lcd_contrast = number(page.lcdContrast);
    lced.led_type = ledType(page.ledType, lced.led_type);
    lced.led_logo = ledLogo(page.ledLogoIndex);
    lced.tempo_indicate = offOnOrKeep(page.tempoIndicate, lced.tempo_indicate);
}

void copyGlobalRecords(NEW_FILE_GLOBAL_CHUNK& chunk, const CLICK_SETTING& click, const AUDIO_SETTING& audio,
                       const MIDI_SETTING& midi, const LCD_LED_CHUNK& lced)
{
    // The names differ between the two records: clickSoundNo goes to click_no and interval goes to
    // beat.
    chunk.click.click_no = click.clickSoundNo;
    chunk.click.click_startCluster = click.click_startCluster;
    chunk.click.click_waveLength = click.click_waveLength;
    chunk.click.beat = click.interval;
    chunk.click.pan = click.pan;
    chunk.click.volume = click.volume;
    chunk.click.click_output = click.output;
    chunk.click.reserved[0] = chunk.click.reserved[1] = chunk.click.reserved[2] = 0;

    // Audio and MIDI are the chunk's own record types, so they are copied whole and then only
    // their reserved bytes are reset.
    chunk.audio = audio;
    std::fill(std::begin(chunk.audio.reserved), std::end(chunk.audio.reserved), quint8(0));
    chunk.midi = midi;
    std::fill(std::begin(chunk.midi.reserved), std::end(chunk.midi.reserved), quint8(0));

    // Copied by name because the chunk stores led_logo before tempo_indicate.
    chunk.lced.lcd_contrast = lced.lcd_contrast;
    chunk.lced.led_type = lced.led_type;
    chunk.lced.led_logo = lced.led_logo;
    chunk.lced.tempo_indicate = lced.tempo_indicate;
}

} // namespace KitModel
