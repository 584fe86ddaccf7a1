// Form checks of the kit settings page (right panel, page 1) and of the
// global settings page: names, classes, parents, item lists whose index is
// the stored value, ranges, start values, the value-label texts that the
// global-chunk builder parses back and the style sheets the appearance sets
// replace.
#include "formchecks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QSize>

namespace {

using Props = QVector<std::pair<const char*, QVariant>>;

// Border sheet of the Windows form's input fields. kitPage takes it only when mac is false; the
// macOS form leaves these sheets empty. Sheets are compared as whole texts, so every blank and
// semicolon must stay as written.
const QString kField = QStringLiteral("border: 1px solid rgb(198, 198, 198);");
// Sheet of the Windows form's separator lines. The frame's own border is removed and only a
// one-pixel bottom edge is drawn; the two rules are joined by a line break that is part of the
// compared text.
const QString kSeparator = QStringLiteral("border:none;\nborder-bottom: 1px solid rgb(198, 198, 198);");

// Returns the decimal texts from `from` to `to` inclusive, in rising order. numbers(1, 5) gives
// "1" to "5", so index 0 shows "1". numbers(0, 4) gives "0" to "4", where index and text agree. If
// from is greater than to, the list is empty.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// Items of both pad-link boxes, 18 in all. "OFF" is at index 0, PAD1 to PAD9 at indexes 1 to 9,
// and Trig1 to Trig8 at 10 to 17. So index 0 means no link, index 9 is PAD9 and index 10 is the
// first trigger.
QStringList padLinkItems()
{
    QStringList out{QStringLiteral("OFF")};
    for (int i = 1; i <= 9; ++i)
        out << QStringLiteral("PAD%1").arg(i);
    for (int i = 1; i <= 8; ++i)
        out << QStringLiteral("Trig%1").arg(i);
    return out;
}

// Items of the global pad selector, 19 in all. PAD1 to PAD9 are at indexes 0 to 8, TRIG1 to TRIG8
// at 9 to 16, FS1 at 17 and FS2 at 18. Unlike padLinkItems there is no OFF entry, so index 0 is
// already PAD1, and the trigger items are in capitals.
QStringList globalPadItems()
{
    QStringList out;
    for (int i = 1; i <= 9; ++i)
        out << QStringLiteral("PAD%1").arg(i);
    for (int i = 1; i <= 8; ++i)
        out << QStringLiteral("TRIG%1").arg(i);
    out << QStringLiteral("FS1") << QStringLiteral("FS2");
    return out;
}

// Wraps a literal as a QString variant decoded from UTF-8, so that text and sheet values are held
// as strings.
QVariant str(const char* s) { return QVariant(QString::fromUtf8(s)); }

// A caption or value label with its form text.
FormCheck label(const QString& name, const QString& parent, const QString& text)
{
    // The class is fixed to QLabel and only the text property is listed. The item list stays
    // empty, as for every widget here that is not a combo box.
    return {name, QStringLiteral("QLabel"), parent, {{"text", text}}, {}};
}

// Appends the kit page checks to c in this order: page, group box, kit widget, kit rows, link
// rows, lines, then the four effect blocks. mac selects the macOS form. There the field and
// separator sheets are empty, and several container and line names differ from the Windows form.
void kitPage(FormCheckList& c, bool mac)
{
    const QString field = mac ? QString() : kField;
    const QString sep = mac ? QString() : kSeparator;
    const QString page = QStringLiteral("rightHHSoundWidget");
    const QString box = QStringLiteral("groupBox_5");
    const QString kit = QStringLiteral("widget_5");

    // The page sits in right_stackedWidget. Its sheet differs by form: a grey left border on macOS
    // and black text on Windows.
    c << FormCheck{page, QStringLiteral("QWidget"), QStringLiteral("right_stackedWidget"),
                   {{"styleSheet", mac ? str("border-left:1px solid grey;") : str("color: black;")}}, {}};
    // The group box has an empty title and the grey left border in both forms. The kit widget
    // inside it sets its left border to none in both forms.
    c << FormCheck{box, QStringLiteral("QGroupBox"), page,
                   {{"title", QString()}, {"styleSheet", str("border-left:1px solid grey;")}}, {}};
    c << FormCheck{kit, QStringLiteral("QWidget"), box, {{"styleSheet", str("border-left:none;")}}, {}};

    // Kit number, name, volume and tempo.
    c << label(QStringLiteral("label_95"), kit, QStringLiteral("Kit No.:"));
    // The kit number runs from 1 to 100 and starts at 1. Its sheet is empty in both forms, even on
    // Windows. The button style is compared as the int value of the QAbstractSpinBox enum.
    c << FormCheck{QStringLiteral("kitNoSpinBox"), QStringLiteral("QSpinBox"), kit,
                   {{"minimum", 1}, {"maximum", 100}, {"value", 1}, {"styleSheet", QString()},
                    {"buttonSymbols", int(QAbstractSpinBox::UpDownArrows)}},
                   {}};
    c << label(QStringLiteral("label_32"), kit, QStringLiteral("Kit Name:"));
    // The kit name label starts with "/" as its text until a kit is shown.
    c << label(QStringLiteral("kitNameLabel"), kit, QStringLiteral("/"));
    c << label(QStringLiteral("label_125"), kit, QStringLiteral("Kit Volume:"));
    // Volume runs from 0 to 100 and starts at 0. The Windows form gives it the field border.
    c << FormCheck{QStringLiteral("kitVolumeSpinBox"), QStringLiteral("QSpinBox"), kit,
                   {{"minimum", 0}, {"maximum", 100}, {"value", 0}, {"styleSheet", field}}, {}};
    c << label(QStringLiteral("label_43"), kit, QStringLiteral("Kit Click:"));
    // Tempo runs from 20 to 240 and starts at its minimum, 20.
    c << FormCheck{QStringLiteral("kitTempoSpinBox"), QStringLiteral("QSpinBox"), kit,
                   {{"minimum", 20}, {"maximum", 240}, {"value", 20}, {"styleSheet", field}}, {}};

    // Link groups: the index of a pad item is the stored pad number.
    c << label(QStringLiteral("label_6"), kit, mac ? QStringLiteral("Link Group:") : QStringLiteral("Link group:"));
    // Five link groups: index 0 shows "1", so the shown group number is always the index plus one.
    c << FormCheck{QStringLiteral("linkGroupComboBox"), QStringLiteral("QComboBox"), kit,
                   {{"currentIndex", 0}, {"styleSheet", field}}, numbers(1, 5)};
    // Both pad-link boxes share the 18 padLinkItems and start at "OFF". On Windows each must be at
    // least 60 pixels wide; on macOS no minimum is set.
    for (const char* name : {"padLink1ComboBox", "padLink2ComboBox"})
        c << FormCheck{QString::fromLatin1(name), QStringLiteral("QComboBox"), kit,
                       {{"currentIndex", 0}, {"styleSheet", field},
                        {"minimumSize", mac ? QSize(0, 0) : QSize(60, 0)}},
                       padLinkItems()};
    // The separator under the tempo row and the short line joining the two
    // pads of a link group swap their names between the two forms.
    const QString tempoLine = mac ? QStringLiteral("line_3") : QStringLiteral("line_2");
    const QString linkLine = mac ? QStringLiteral("line_2") : QStringLiteral("line_3");
    // On Windows the tempo separator's sheet has two blanks before "solid", unlike kSeparator.
    // That is why it is written out here instead of taken from sep.
    c << FormCheck{tempoLine, QStringLiteral("QFrame"), kit,
                   {{"frameShape", int(QFrame::HLine)}, {"frameShadow", int(QFrame::Sunken)}, {"minimumSize", QSize(0, 0)},
                    {"styleSheet", mac ? QString() : str("border:none;\nborder-bottom:1px  solid rgb(198, 198, 198);")}},
                   {}};
    // The link line keeps the shared separator sheet. On Windows it is at least 30 pixels wide; on
    // macOS no minimum is set.
    c << FormCheck{linkLine, QStringLiteral("QFrame"), kit,
                   {{"frameShape", int(QFrame::HLine)}, {"frameShadow", int(QFrame::Sunken)},
                    {"minimumSize", mac ? QSize(0, 0) : QSize(30, 0)}, {"styleSheet", sep}},
                   {}};

    // These four lines are children of the group box itself, not of the kit widget. All of them
    // use the shared separator sheet.
    for (const char* name : {"line_10", "line_11", "line_12", "line"})
        c << FormCheck{QString::fromLatin1(name), QStringLiteral("QFrame"), box,
                       {{"frameShape", int(QFrame::HLine)}, {"frameShadow", int(QFrame::Sunken)}, {"styleSheet", sep}},
                       {}};

    // The four effect blocks: type list, variation number, three controls.
    const QStringList kitFx{QStringLiteral("OFF"),   QStringLiteral("DELAY"), QStringLiteral("REV1"),
                            QStringLiteral("REV2"),  QStringLiteral("PLATE"), QStringLiteral("GATE"),
                            QStringLiteral("PA VOCAL"), QStringLiteral("CHORUS")};
    // The Active Fx list has 16 items against the 8 of kitFx, and the same index names different
    // effects in the two lists. For example, index 2 is REV1 in kitFx but ECHO_PITCH here. One
    // item is spelled differently in each form, and each form's spelling is checked as it stands.
    const QStringList activeFx{QStringLiteral("OFF"),         QStringLiteral("DELAY"),
                               QStringLiteral("ECHO_PITCH"),  QStringLiteral("PITCH SHIFT"),
                               QStringLiteral("PING PONG"),   QStringLiteral("REV1"),
                               QStringLiteral("REV2"),        QStringLiteral("SPRING VERB"),
                               QStringLiteral("PLATE"),       QStringLiteral("GATE"),
                               QStringLiteral("PA VOCAL"),    QStringLiteral("CHORUS"),
                               QStringLiteral("FLANGER"),
                               mac ? QStringLiteral("REV_TREMOLO") : QStringLiteral("REV_TREMELO"),
                               QStringLiteral("REV_FLANGER"), QStringLiteral("REV_CHORUS")};
    // Names of one effect block. Only the container differs between the forms (win and mac);
    // labels and combo boxes have the same names in both.
    struct Block {
        const char* win;
        const char* mac;
        const char* typeLabel;
        const char* typeText;
        const char* typeCombo;
        const char* noLabel;
    };
    // The macOS container names run one step behind the Windows ones. For example, the second
    // block is widget_4 on Windows and widget_3 on macOS, so a name can stand for different blocks
    // in the two forms.
    const Block blocks[] = {
        {"widget_3", "widget_2", "label_99", "Kit Effect1:", "kitEffect1", "label_19"},
        {"widget_4", "widget_3", "label_109", "Kit Effect2:", "kitEffect2", "label_23"},
        {"widget_6", "widget_4", "label_126", "Kit Effect3:", "kitEffect3", "label_24"},
        {"widget_14", "widget_6", "label_127", "Active Fx:", "activeFx", "label_25"},
    };
    // n numbers the generated names from 1. Block 3 therefore yields effect4_no and effect4_ctrl1
    // to effect4_ctrl3, under the caption "Active Fx:".
    for (int b = 0; b < 4; ++b) {
        const int n = b + 1;
        const QString w = QString::fromLatin1(mac ? blocks[b].mac : blocks[b].win);
        // Every block container clears its left border, on both forms, like the kit widget.
        c << FormCheck{w, QStringLiteral("QWidget"), box, {{"styleSheet", str("border-left:none;")}}, {}};
        c << label(QString::fromLatin1(blocks[b].typeLabel), w, QString::fromLatin1(blocks[b].typeText));
        // Only the last block (b == 3) gets activeFx; the three kit effect blocks share kitFx.
        c << FormCheck{QString::fromLatin1(blocks[b].typeCombo), QStringLiteral("QComboBox"), w,
                       {{"currentIndex", 0}, {"styleSheet", field}}, b == 3 ? activeFx : kitFx};
        c << label(QString::fromLatin1(blocks[b].noLabel), w, QStringLiteral("Effect%1 No.:").arg(n));
        // currentText "0" is the first item of numbers(0, 4), so it agrees with currentIndex 0.
        // Only the Active Fx block adds maxVisibleItems 10.
        Props noProps{{"currentIndex", 0}, {"currentText", str("0")}, {"styleSheet", field}};
        if (b == 3)
            noProps.push_back({"maxVisibleItems", 10});
        c << FormCheck{QStringLiteral("effect%1_no").arg(n), QStringLiteral("QComboBox"), w, noProps, numbers(0, 4)};
        // Three controls per block, each running from 0 to 999 and starting at 0. Block 2 with k =
        // 3 gives the caption lab_effect2_ctrl3 with the text "Effect2 Ctrl3:" and the spin box
        // effect2_ctrl3.
        for (int k = 1; k <= 3; ++k) {
            c << label(QStringLiteral("lab_effect%1_ctrl%2").arg(n).arg(k), w,
                       QStringLiteral("Effect%1 Ctrl%2:").arg(n).arg(k));
            c << FormCheck{QStringLiteral("effect%1_ctrl%2").arg(n).arg(k), QStringLiteral("QSpinBox"), w,
                           {{"minimum", 0}, {"maximum", 999}, {"value", 0}, {"styleSheet", field}}, {}};
        }
    }
}

// Appends the global page checks to c. Groups come in this order: version and backup, master
// effect, audio, MIDI, trigger attributes, LCD/LED, loop, click, and file export. Most value rows
// are a caption label plus a value label in the same parent, built from small name tables.
void globalPage(FormCheckList& c, bool mac)
{
    const QString page = QStringLiteral("global_ui");
    const QString state = QStringLiteral("widget");
    const QString frame = QStringLiteral("versionFrame");
    // black and black2 differ only by the blank after the colon. Sheets are compared exactly, so
    // each widget uses the spelling its form has. On macOS both are empty.
    const QString black = mac ? QString() : QStringLiteral("color: black;");
    const QString black2 = mac ? QString() : QStringLiteral("color:black;");

    c << FormCheck{page, QStringLiteral("QWidget"), QStringLiteral("stackedWidget"),
                   {{"styleSheet", str("QWidget#global_ui{\n\tborder-radius: 40px;\n}")}}, {}};

    // Version and backup rows.
    c << FormCheck{state, QStringLiteral("QWidget"), page, {{"styleSheet", QString()}}, {}};
    // The version frame keeps "color: black;" in both forms, so it does not use black, which is
    // empty on macOS.
    c << FormCheck{frame, QStringLiteral("QFrame"), state,
                   {{"styleSheet", str("color: black;")}, {"frameShape", int(QFrame::NoFrame)}}, {}};
    c << label(QStringLiteral("label_27"), frame, QStringLiteral("Version:"));
    c << label(QStringLiteral("version"), frame, QStringLiteral("1.01"));
    // The caption text differs between the two forms by one letter's case.
    c << FormCheck{QStringLiteral("label_5"), QStringLiteral("QLabel"), state,
                   {{"text", mac ? str("Backup Identifier:") : str("BackUp Identifier:")}, {"styleSheet", black2}}, {}};
    c << FormCheck{QStringLiteral("rbtBack"), QStringLiteral("QRadioButton"), state,
                   {{"text", str("BACKUP")}, {"checked", false}, {"styleSheet", black2}}, {}};
    c << FormCheck{QStringLiteral("label_2"), QStringLiteral("QLabel"), state,
                   {{"text", str("Editing Effect:")}, {"styleSheet", black2}}, {}};
    c << FormCheck{QStringLiteral("labEditEffect"), QStringLiteral("QLabel"), state,
                   {{"text", str("0")}, {"styleSheet", black2}}, {}};
    c << FormCheck{QStringLiteral("label_4"), QStringLiteral("QLabel"), state,
                   {{"text", str("Effect OFF:")}, {"styleSheet", black2}}, {}};
    c << FormCheck{QStringLiteral("labEffectOFF"), QStringLiteral("QLabel"), state,
                   {{"text", str("0")}, {"styleSheet", black2}}, {}};

    // Master effect: item i is slot i, shown as i + 1.
    const QString master = QStringLiteral("masterEffectGroupBox");
    c << FormCheck{master, QStringLiteral("QGroupBox"), page, {{"title", str("Master Effect:")}, {"styleSheet", black}}, {}};
    // 64 items from numbers(1, 64) fill maxCount exactly. Index i shows i + 1: slot 0 shows "1"
    // and slot 63 shows "64". The sheet's combobox-popup value is checked as it is written.
    c << FormCheck{QStringLiteral("masterEffectComboBox"), QStringLiteral("QComboBox"), master,
                   {{"currentIndex", 0},
                    {"maxVisibleItems", 64},
                    {"maxCount", 64},
                    {"sizeAdjustPolicy", int(QComboBox::AdjustToMinimumContentsLengthWithIcon)},
                    {"styleSheet", str("QComboBox\n{\n\tcombobox-popup:0;\n}")}},
                   numbers(1, 64)};
    // Each row holds the caption name, the caption text, the value label name and the value's
    // start text. The loop below adds both labels to the master group box. Caption texts are
    // compared letter for letter as the form has them.
    const char* masterRows[][4] = {{"label_9", "Effect No:", "effectType", "/"},
                                   {"label_10", "Effect Ctrl1:", "effectCtrl1", "0"},
                                   {"label_28", "Effect Crtl2:", "effectCtrl2", "0"},
                                   {"label_31", "Effect Crtl3:", "effectCtrl3", "0"}};
    for (const auto& r : masterRows) {
        c << label(QString::fromLatin1(r[0]), master, QString::fromLatin1(r[1]));
        c << label(QString::fromLatin1(r[2]), master, QString::fromLatin1(r[3]));
    }

    // Audio and MIDI value labels, parsed back by the global-chunk builder.
    const QString audio = QStringLiteral("audioGroupBox");
    c << FormCheck{audio, QStringLiteral("QGroupBox"), page, {{"title", str("Audio:")}, {"styleSheet", black}}, {}};
    // Audio rows in the same four-field layout. The two volume labels start at "20", gain at "0"
    // and output at "1".
    const char* audioRows[][4] = {{"label_14", "Audio in volume:", "audioVolume", "20"},
                                  {"label_15", "BT Audio volume:", "btAudioVolume", "20"},
                                  {"label_17", "Systan Gain:", "systanGain", "0"},
                                  {"label_18", "Audio Output:", "audioOutput", "1"}};
    for (const auto& r : audioRows) {
        c << label(QString::fromLatin1(r[0]), audio, QString::fromLatin1(r[1]));
        c << label(QString::fromLatin1(r[2]), audio, QString::fromLatin1(r[3]));
    }
    const QString midi = QStringLiteral("midiGroupBox");
    c << FormCheck{midi, QStringLiteral("QGroupBox"), page, {{"title", str("MIDI:")}, {"styleSheet", black}}, {}};
    // MIDI rows: the channel starts at "10", the four switches at "OFF", the PC and CC switch
    // labels at "OFF", and the two effect control numbers at "71" and "72".
    const char* midiRows[][4] = {{"label_60", "Global CH:", "globalCH", "10"},
                                 {"label_61", "EXT CTRL:", "midiExtCtrl", "OFF"},
                                 {"label_62", "MIDI SYNC:", "midiSync", "OFF"},
                                 {"label_63", "SOFT THRU:", "softThru", "OFF"},
                                 {"label_64", "PC SW:", "pcSwLabel", "OFF"},
                                 {"label_65", "CC SW:", "ccSwLabel", "OFF"},
                                 {"label_66", "FX Ctrl1 CC:", "fxCtrl1CCLabel", "71"},
                                 {"label_67", "FX Ctrl2 CC:", "fxCtrl2CCLabel", "72"}};
    for (const auto& r : midiRows) {
        c << label(QString::fromLatin1(r[0]), midi, QString::fromLatin1(r[1]));
        c << label(QString::fromLatin1(r[2]), midi, QString::fromLatin1(r[3]));
    }

    // Trigger attributes: item i is input i.
    const QString pads = QStringLiteral("padWidget");
    c << FormCheck{pads, QStringLiteral("QWidget"), page, {{"styleSheet", black}}, {}};
    // The pad selector takes the 19 globalPadItems, starts at PAD1 and has an empty sheet in both
    // forms.
    c << FormCheck{QStringLiteral("globalPadComboBox"), QStringLiteral("QComboBox"), pads,
                   {{"currentIndex", 0}, {"styleSheet", QString()}}, globalPadItems()};
    // Trigger rows. Most values start as numbers; the curve label starts as the word "linear".
    // Caption texts are kept as the form spells them.
    const char* trigRows[][4] = {{"label_81", "Type:", "labType", "1"},
                                 {"label_76", "Sensivity:", "labSensivity", "15"},
                                 {"label_78", "Curve:", "curveLabel", "linear"},
                                 {"label_79", "Mask Time:", "maskTimeLabel", "15"},
                                 {"label_82", "Retrig Level:", "labRetrigLevel", "5"},
                                 {"label_80", "Anti-cross:", "antiCrossLabel", "5"},
                                 {"label_77", "Rim Gain(Threshold):", "thresholdLabel", "15"},
                                 {"label_83", "Dynamic Range:", "labDynamicRange", "5"}};
    for (const auto& r : trigRows) {
        c << label(QString::fromLatin1(r[0]), pads, QString::fromLatin1(r[1]));
        c << label(QString::fromLatin1(r[2]), pads, QString::fromLatin1(r[3]));
    }
    // Class and parent are left empty here. The entry lists only the left, vertically centred
    // alignment of labType, whose parent and text come from the trigger rows above; the flags are
    // compared as an int.
    c << FormCheck{QStringLiteral("labType"), QString(), QString(),
                   {{"alignment", int(Qt::AlignLeft | Qt::AlignVCenter)}}, {}};

    // LCD and LED: the type is read back by text, the logo by index.
    const QString lcd = QStringLiteral("groupBox");
    c << FormCheck{lcd, QStringLiteral("QGroupBox"), page, {{"title", str("LCD/LED:")}, {"styleSheet", black}}, {}};
    c << label(QStringLiteral("label_86"), lcd, QStringLiteral("LCD Contrast:"));
    c << label(QStringLiteral("lcdContrast"), lcd, QStringLiteral("10"));
    c << label(QStringLiteral("label_87"), lcd, QStringLiteral("LED Type:"));
    // The three LED types start at "OFF", index 0.
    c << FormCheck{QStringLiteral("ledTypeComboBox"), QStringLiteral("QComboBox"), lcd, {{"currentIndex", 0}},
                   {QStringLiteral("OFF"), QStringLiteral("Type1"), QStringLiteral("Type2")}};
    c << label(QStringLiteral("label_13"), lcd, QStringLiteral("LED LOGO:"));
    // The logo list has 17 items: "OFF" at index 0 and the 16 colour names at indexes 1 to 16,
    // each compared as written.
    c << FormCheck{QStringLiteral("ledLogoComboBox"), QStringLiteral("QComboBox"), lcd, {{"currentIndex", 0}},
                   {QStringLiteral("OFF"), QStringLiteral("ColorFul"), QStringLiteral("Red"), QStringLiteral("Green"),
                    QStringLiteral("Blue"), QStringLiteral("Orange"), QStringLiteral("ZeOrange"),
                    QStringLiteral("Yellow"), QStringLiteral("GreBlue"), QStringLiteral("MayGreen"),
                    QStringLiteral("LigGreen"), QStringLiteral("LigBlue"), QStringLiteral("Cyan"),
                    QStringLiteral("Purple"), QStringLiteral("AntPink"), QStringLiteral("HtViolet"),
                    QStringLiteral("PrlViolet")}};
    c << label(QStringLiteral("label_88"), lcd, QStringLiteral("Tempo Indicate:"));
    c << label(QStringLiteral("tempoIndicateLabel"), lcd, QStringLiteral("ON"));

    // Loop and recording values.
    const QString loop = QStringLiteral("ledWidget");
    c << FormCheck{loop, QStringLiteral("QWidget"), page, {{"styleSheet", black}}, {}};
    // Loop rows: Rec Level starts at "60", the measure index and Rec Pad at "0", and the rest at
    // "1".
    const char* loopRows[][4] = {{"label_89", "Rec Level:", "labRecLevel", "60"},
                                 {"label_94", "Auto State:", "labAutoState", "1"},
                                 {"label_96", "Loop Click:", "labLoopClick", "1"},
                                 {"label_97", "Loop Qtz:", "labLoopQtz", "1"},
                                 {"label_98", "Loop Meas:", "labLoopMeas", "1"},
                                 {"lab_MeasIndex", "Loop Meas Index:", "labLoopMeasIndex", "0"},
                                 {"label_100", "Rec Pad:", "labRecPad", "0"}};
    for (const auto& r : loopRows) {
        c << label(QString::fromLatin1(r[0]), loop, QString::fromLatin1(r[1]));
        c << label(QString::fromLatin1(r[2]), loop, QString::fromLatin1(r[3]));
    }

    // Metronome settings, sound list and global file export.
    c << FormCheck{QStringLiteral("label_156"), QStringLiteral("QLabel"), page,
                   {{"text", QString()}, {"styleSheet", black}}, {}};
    const QString click = QStringLiteral("clickWidget");
    // The click widget and the labels outside it all carry black.
    c << FormCheck{click, QStringLiteral("QWidget"), page, {{"styleSheet", black}}, {}};
    c << label(QStringLiteral("label_7"), click, QStringLiteral("Click Sound No.:"));
    // The click sound number runs from 1 to 5 and starts at 1, with an empty sheet.
    c << FormCheck{QStringLiteral("clickSoundNoSpinBox"), QStringLiteral("QSpinBox"), click,
                   {{"minimum", 1}, {"maximum", 5}, {"value", 1}, {"styleSheet", QString()}}, {}};
    // Click rows. The name label starts with no text, the beat at "4", the pan at "Center", the
    // volume at "20" and the output at "1".
    const char* clickRows[][4] = {{"label_8", "Click Sound Name:", "clickNameLab", ""},
                                  {"label_16", "beat:", "clickInterval", "4"},
                                  {"label_20", "Click Pan:", "clickPan", "Center"},
                                  {"label_22", "Click Volume:", "clickVolume", "20"},
                                  {"label_21", "Click Output:", "clickOutput", "1"}};
    for (const auto& r : clickRows) {
        c << label(QString::fromLatin1(r[0]), click, QString::fromLatin1(r[1]));
        c << label(QString::fromLatin1(r[2]), click, QString::fromLatin1(r[3]));
    }
    c << FormCheck{QStringLiteral("label_155"), QStringLiteral("QLabel"), page,
                   {{"text", QString()}, {"styleSheet", black}}, {}};
    // The import button carries black, while the delete button beside it has an empty sheet. Both
    // have no text.
    c << FormCheck{QStringLiteral("btnImportClickWave"), QStringLiteral("QPushButton"), page,
                   {{"text", QString()}, {"styleSheet", black}}, {}};
    c << FormCheck{QStringLiteral("btnDelClick"), QStringLiteral("QPushButton"), page,
                   {{"text", QString()}, {"styleSheet", QString()}}, {}};
    // The sound list can be edited only by key press and selects whole rows. Both enums are
    // compared as int values.
    c << FormCheck{QStringLiteral("clickWaveTreeView"), QStringLiteral("QTreeView"), page,
                   {{"editTriggers", int(QAbstractItemView::EditKeyPressed)},
                    {"selectionBehavior", int(QAbstractItemView::SelectRows)}},
                   {}};
    c << FormCheck{QStringLiteral("globalLineEdit"), QStringLiteral("QLineEdit"), page, {{"text", QString()}}, {}};
    // The export button uses black2, the spelling without a blank.
    c << FormCheck{QStringLiteral("btnGlobal"), QStringLiteral("QPushButton"), page,
                   {{"text", QString()}, {"styleSheet", black2}}, {}};
}

} // namespace

// Builds one list for the given form, with the kit page checks first and the global page checks
// after them.
FormCheckList kitglobalChecks(bool mac)
{
    FormCheckList c;
    kitPage(c, mac);
    globalPage(c, mac);
    return c;
}

// Passes kitglobalChecks to ZQE_FORM_CHECKS under the name kitglobal.
ZQE_FORM_CHECKS(kitglobal, kitglobalChecks);
