// Expectations on the hi-hat pedal panel and the pad settings panel (third
// page of the middle stack): names, classes, parents, item lists whose
// indexes are stored values, ranges, start values, texts and the style
// sheets the kit editor and the appearance sets work with.
#include "formchecks.h"

#include <QSize>

namespace {

using Props = QVector<std::pair<const char*, QVariant>>;

// Windows field border without a blank after the colon. kFrameBlank is the same rule with the
// blank. Both are kept because each widget's sheet must match its form letter for letter.
const QString kFrame = QStringLiteral("border:1px solid rgb(198, 198, 198);");
const QString kFrameBlank = QStringLiteral("border: 1px solid rgb(198, 198, 198);");
const QString kHLine = QStringLiteral("border:none;\nborder-bottom: 1px solid rgb(198, 198, 198);");
// kHLine draws only a bottom edge, for horizontal separators. kVLine draws only a left edge, for
// the lines between two columns.
const QString kVLine = QStringLiteral("border:none;\nborder-left: 1px solid rgb(198, 198, 198);");

// Sheet of the hi-hat group boxes: box rules followed by a QGroupBox::title block inside the same
// text, closed by "};". withTitleFont inserts a title font line; only the first sound box asks for
// it.
QString boxSheet(bool withTitleFont)
{
    return QStringLiteral("background-color: rgb(255, 255, 255);\nborder:1px solid rgb(198, 198, 198);\n"
                          "color:black;\nmargin-top: 5px;\n\nQGroupBox::title\n{\n\tsubcontrol-origin: margin;\n"
                          "\tsubcontrol-position: top left;\n\tbackground-color: transparent;\n\tpadding: 0 3px;\n"
                          "\tcolor: black;\n")
        + (withTitleFont ? QStringLiteral("\tfont: 290 8pt \"Microsoft YaHei\";\n") : QString())
        + QStringLiteral("};");
}

// macOS spin box sheet. px fills every %1, so both buttons get that width and height:
// macSpinSheet(10, false) gives "width:10px;". firstBlockSemicolon closes the up-button block with
// "};" instead of "}"; only the second velocity row passes true.
QString macSpinSheet(int px, bool firstBlockSemicolon)
{
    const QString p = QString::number(px);
    return QStringLiteral("QSpinBox::up-button{\n\tsubcontrol-origin:border;\n\tsubcontrol-position:right;\n"
                          "\turl(:/images/down.png);\n\twidth:%1px;\n\theight:%1px;\n")
               .arg(p)
        + (firstBlockSemicolon ? QStringLiteral("};\n") : QStringLiteral("}\n"))
        + QStringLiteral("QSpinBox::down-button{\n\tsubcontrol-origin:border;\n\tsubcontrol-position:left;\n"
                         "\turl(:/images/up.png);\n\twidth:%1px;\n\theight:%1px;\n}")
              .arg(p);
}

// Hi-hat control sources, 15 items. PAD1 to PAD9 are at indexes 0 to 8 and TRIG1 to TRIG4 at 9 to
// 12. The last two items each name a trigger pair: TRIG5/TRIG6 at index 13 and TRIG7/TRIG8 at
// index 14.
QStringList pedalItems()
{
    QStringList l;
    for (int i = 1; i <= 9; ++i)
        l << QStringLiteral("HiHat-Control-PAD%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        l << QStringLiteral("HiHat-Control-TRIG%1").arg(i);
    l << QStringLiteral("HiHat-Control-TRIG5/TRIG6") << QStringLiteral("HiHat-Control-TRIG7/TRIG8");
    return l;
}

// Pad selector items, 19 in all: PAD1 to PAD9 at indexes 0 to 8, TRIG1 to TRIG8 at 9 to 16, then
// FS1 at 17 and FS2 at 18.
QStringList padItems()
{
    QStringList l;
    for (int i = 1; i <= 9; ++i)
        l << QStringLiteral("PAD%1").arg(i);
    for (int i = 1; i <= 8; ++i)
        l << QStringLiteral("TRIG%1").arg(i);
    l << QStringLiteral("FS1") << QStringLiteral("FS2");
    return l;
}

// MIDI channels: index i shows i + 1 for indexes 0 to 15. Index 16 is "Global CH", 17 items in
// all.
QStringList channelItems()
{
    QStringList l;
    for (int i = 1; i <= 16; ++i)
        l << QString::number(i);
    l << QStringLiteral("Global CH");
    return l;
}

// Pan positions, 33 items. i = 0 gives L16 and i = 15 gives L1, so the left side counts down
// toward "Center" at index 16. R1 to R16 follow at 17 to 32. That is why the wave pan boxes expect
// index 16 to read "Center".
QStringList panItems()
{
    QStringList l;
    for (int i = 0; i < 16; ++i)
        l << QStringLiteral("L%1").arg(16 - i);
    l << QStringLiteral("Center");
    for (int i = 1; i <= 16; ++i)
        l << QStringLiteral("R%1").arg(i);
    return l;
}

// Builds all checks of the pad page for the given form, in this order: page frame, hi-hat control
// row, hi-hat sound boxes, velocity layers, then the pad block with its two upper columns and two
// wave columns. Each widget is listed after its parent.
FormCheckList padChecks(bool mac)
{
    FormCheckList c;
    // Containers whose names differ between the two forms.
    const QString pedalRow = mac ? QStringLiteral("widget_11") : QStringLiteral("widget_9");
    // The velocity rows' block and the two halves of the pad block have different container names
    // in each form. The macOS names are all higher, so widget_11 and widget_12 name different
    // containers in the two forms.
    const QString layerBlock = mac ? QStringLiteral("widget_12") : QStringLiteral("widget_10");
    const QString upperHalf = mac ? QStringLiteral("widget_14") : QStringLiteral("widget_11");
    const QString lowerHalf = mac ? QStringLiteral("widget_16") : QStringLiteral("widget_12");
    // Sheets the macOS form leaves off.
    auto sheet = [mac](const QString& win) { return mac ? QString() : win; };

    // ---- page frame -----------------------------------------------------
    c << FormCheck{QStringLiteral("midStackedWidgetPad3"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidget"),
                   Props{{"minimumSize", QSize(640, 550)},
                         {"maximumSize", QSize(16777215, 16777215)},
                         {"styleSheet", QStringLiteral("color:black;")}},
                   {}};
    // The settings widget has no properties listed; it is checked by class and parent only.
    c << FormCheck{QStringLiteral("midKitPadSet"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidgetPad3"), {}, {}};

    // ---- hi-hat control row ---------------------------------------------
    c << FormCheck{pedalRow, QStringLiteral("QWidget"), QStringLiteral("midKitPadSet"), {}, {}};
    // The control source box starts at PAD1 and must be at least 200 by 20 pixels in both forms.
    // Its sheet is black text on macOS and the field border on Windows.
    c << FormCheck{QStringLiteral("pedalType"), QStringLiteral("QComboBox"), pedalRow,
                   Props{{"currentIndex", 0},
                         {"minimumSize", QSize(200, 20)},
                         {"styleSheet", mac ? QStringLiteral("color:black;") : kFrame}},
                   pedalItems()};

    // ---- hi-hat sound boxes ---------------------------------------------
    c << FormCheck{QStringLiteral("pedalWidget"), QStringLiteral("QWidget"), QStringLiteral("midKitPadSet"),
                   Props{{"styleSheet", mac ? QStringLiteral("color:black;") : QString()}}, {}};
    // Titles of the five sound boxes, in box order. The pedal title ends with a blank that is part
    // of the compared text.
    const char* titles[5] = {"HH Open B", "HH Open A", "HH Close B", "HH Close A", "HH Pedal "};
    // n runs from 1 to 5. Box 2 yields hh_wave2_groupBox with its ElidedLabel hh_wave2_name. Only
    // box 1 gets the title font line in its Windows sheet.
    for (int n = 1; n <= 5; ++n) {
        const QString box = QStringLiteral("hh_wave%1_groupBox").arg(n);
        c << FormCheck{box, QStringLiteral("QGroupBox"), QStringLiteral("pedalWidget"),
                       Props{{"title", QString::fromLatin1(titles[n - 1])},
                             {"styleSheet", sheet(boxSheet(n == 1))}},
                       {}};
        c << FormCheck{QStringLiteral("hh_wave%1_name").arg(n), QStringLiteral("ElidedLabel"), box,
                       Props{{"text", QString()}, {"styleSheet", sheet(QStringLiteral("border:none;"))}}, {}};
    }
    // The box holding the clear button uses the same sheet as the sound boxes, without the title
    // font line.
    c << FormCheck{QStringLiteral("groupBox_6"), QStringLiteral("QGroupBox"), QStringLiteral("pedalWidget"),
                   Props{{"title", QString()}, {"styleSheet", sheet(boxSheet(false))}}, {}};
    // The clear button shows an icon of 20 by 20 pixels and no text. Its border is removed in both
    // forms.
    c << FormCheck{QStringLiteral("btnClearHHWave"), QStringLiteral("QPushButton"), QStringLiteral("groupBox_6"),
                   Props{{"text", QString()},
                         {"styleSheet", QStringLiteral("border:none;")},
                         {"iconSize", QSize(20, 20)}},
                   {}};

    // ---- hi-hat velocity layers -----------------------------------------
    c << FormCheck{QStringLiteral("groupBox_7"), QStringLiteral("QGroupBox"), QStringLiteral("midKitPadSet"),
                   Props{{"title", QString()},
                         {"minimumSize", mac ? QSize(0, 0) : QSize(0, 85)},
                         {"maximumSize", QSize(16777215, mac ? 150 : 120)},
                         {"styleSheet", sheet(kFrameBlank)}},
                   {}};
    // The block carries "border:none;" in both forms.
    c << FormCheck{layerBlock, QStringLiteral("QWidget"), QStringLiteral("groupBox_7"),
                   Props{{"styleSheet", QStringLiteral("border:none;")}}, {}};
    // One velocity row: caption name and text, spin box name, its range and start value, its sheet
    // per form, and an optional label showing the row's upper bound. The bound's name is null when
    // the row has none.
    struct Layer {
        const char* caption;
        const char* text;
        const char* spin;
        int lo, hi, value;
        QString winSheet, macSheet;
        const char* bound;
        const char* boundText;
    };
    // The bounds step down by layer: 127, 99, 79, 39. The Windows start values are 100, 80, 40 and
    // 0. Row 4 is fixed at 0 to 0 on Windows and gets a grey background in its sheet. The fifth
    // row has no bound label and an empty macOS sheet.
    const Layer layers[5] = {
        {"label_142", "Velocity1:", "hhLayer1SpinBox", 6, 126, 100, kFrame, macSpinSheet(10, false), "labLayer1", "127"},
        {"label_143", "Velocity2:", "hhLayer2SpinBox", 4, 124, 80, kFrameBlank, macSpinSheet(12, true), "labLayer2", "99"},
        {"label_145", "Velocity3:", "hhLayer3SpinBox", 2, 122, 40, kFrameBlank, macSpinSheet(12, false), "labLayer3", "79"},
        {"label_146", "Velocity4:", "hhLayer4SpinBox", 0, 0, 0,
         kFrameBlank + QStringLiteral("\nbackground-color: rgb(200, 200, 200);\n\n\n"), macSpinSheet(12, false),
         "labLayer4", "39"},
        {"label_147", "HH Layer4:", "hhLayer5SpinBox", 0, 127, 0, kFrameBlank, QString(), nullptr, nullptr},
    };
    for (int i = 0; i < 5; ++i) {
        const Layer& l = layers[i];
        c << FormCheck{QLatin1String(l.caption), QStringLiteral("QLabel"), layerBlock,
                       Props{{"text", QString::fromLatin1(l.text)}}, {}};
        // The macOS form gives rows 1 to 4 no start value (they stay at their
        // minimum) and lets the read-only fourth row range up to 127.
        const int hi = (mac && i == 3) ? 127 : l.hi;
        // For example, row 1 expects value 6 on macOS but 100 on Windows. Row 5 keeps its start
        // value of 0 in both forms.
        const int value = (mac && i < 4) ? l.lo : l.value;
        Props p{{"minimum", l.lo}, {"maximum", hi}, {"value", value},
                {"styleSheet", mac ? l.macSheet : l.winSheet}};
        // Only the fourth spin box is read-only.
        if (i == 3)
            p.push_back({"readOnly", true});
        c << FormCheck{QLatin1String(l.spin), QStringLiteral("QSpinBox"), layerBlock, p, {}};
        // Rows without a bound name, only the fifth one, add no bound label.
        if (l.bound) {
            c << FormCheck{QLatin1String(l.bound), QStringLiteral("QLabel"), layerBlock,
                           Props{{"text", QString::fromLatin1(l.boundText)},
                                 {"styleSheet", sheet(QStringLiteral("background-color: rgb(200, 200, 200);"))}},
                           {}};
        }
    }
    // On Windows, line_4 is kHLine with an extra trailing line break. On macOS it has a blank
    // after "margin-left:", which the other three lines do not have.
    c << FormCheck{QStringLiteral("line_4"), QStringLiteral("QFrame"), layerBlock,
                   Props{{"styleSheet", mac ? QStringLiteral("margin-left: 15px;") : kHLine + QLatin1Char('\n')}}, {}};
    for (const char* line : {"line_5", "line_6", "line_7"})
        c << FormCheck{QLatin1String(line), QStringLiteral("QFrame"), layerBlock,
                       Props{{"styleSheet", mac ? QStringLiteral("margin-left:15px;") : kHLine}}, {}};

    // ---- pad settings block ---------------------------------------------
    c << FormCheck{QStringLiteral("padGroupBox"), QStringLiteral("QGroupBox"), QStringLiteral("midKitPadSet"),
                   Props{{"title", QString()}, {"styleSheet", sheet(kFrameBlank)}}, {}};
    // Both halves carry "border:none;" on Windows and empty sheets on macOS.
    c << FormCheck{upperHalf, QStringLiteral("QWidget"), QStringLiteral("padGroupBox"),
                   Props{{"styleSheet", sheet(QStringLiteral("border:none;"))}}, {}};
    c << FormCheck{lowerHalf, QStringLiteral("QWidget"), QStringLiteral("padGroupBox"),
                   Props{{"styleSheet", sheet(QStringLiteral("border:none;"))}}, {}};
    c << FormCheck{QStringLiteral("line_8"), QStringLiteral("QFrame"), QStringLiteral("padGroupBox"),
                   Props{{"styleSheet", sheet(kHLine)}}, {}};
    // The upper half holds padConfig1, the line_14 column line and padConfig2, in that order. The
    // lower half holds the two wave columns around line_15.
    c << FormCheck{QStringLiteral("padConfig1"), QStringLiteral("QWidget"), upperHalf, {}, {}};
    c << FormCheck{QStringLiteral("line_14"), QStringLiteral("QFrame"), upperHalf, Props{{"styleSheet", sheet(kVLine)}}, {}};
    c << FormCheck{QStringLiteral("padConfig2"), QStringLiteral("QWidget"), upperHalf, {}, {}};
    c << FormCheck{QStringLiteral("wave1Widget"), QStringLiteral("QWidget"), lowerHalf, {}, {}};
    c << FormCheck{QStringLiteral("line_15"), QStringLiteral("QFrame"), lowerHalf, Props{{"styleSheet", sheet(kVLine)}}, {}};
    c << FormCheck{QStringLiteral("wave2Widget"), QStringLiteral("QWidget"), lowerHalf, {}, {}};

    // Rows of the two upper columns: row widget, caption, control.
    struct Row {
        const char* column;
        const char* row;
        const char* caption;
        const char* text;
    };
    // Rows 1 to 7 are in padConfig1 and rows 8 to 14 in padConfig2. The last row, widgetVelocity,
    // is captioned "Threshold:".
    const Row rows[14] = {
        {"padConfig1", "widgetPadNo", "label_148", "Pad No.:"},
        {"padConfig1", "widgetMidiCode", "label_149", "MIDI NOTE#:"},
        {"padConfig1", "widgetMidiChannel", "label_150", "MIDI Channel:"},
        {"padConfig1", "widgetMidiGate", "label_151", "MIDI GATE:"},
        {"padConfig1", "widgetExtCtrl", "label_152", "Ext CTRL:"},
        {"padConfig1", "widgetPadOutput", "label_153", "PAD Output:"},
        {"padConfig1", "widgetMuteGroup", "label_188", "Mute Group:"},
        {"padConfig2", "widgetTempoSync", "label_189", "Tempo Sync:"},
        {"padConfig2", "widgetPolyMono", "label_191", "Poly/Mono:"},
        {"padConfig2", "widgetDynamic", "label_192", "Dynamic:"},
        {"padConfig2", "widgetType", "label_193", "Type:"},
        {"padConfig2", "widgetLoop", "label_194", "Loop:"},
        {"padConfig2", "widgetTrigType", "label_195", "Trig Type:"},
        {"padConfig2", "widgetVelocity", "label_196", "Threshold:"},
    };
    for (const Row& r : rows) {
        c << FormCheck{QLatin1String(r.row), QStringLiteral("QWidget"), QLatin1String(r.column), {}, {}};
        c << FormCheck{QLatin1String(r.caption), QStringLiteral("QLabel"), QLatin1String(r.row),
                       Props{{"text", QString::fromLatin1(r.text)}}, {}};
    }
    // The field border of every pad control; it is empty on macOS.
    const QString frame = sheet(kFrame);
    // The pad number box has the class CustomComboBox and the 19 padItems, starting at PAD1. Its
    // two-line tool tip is compared exactly.
    c << FormCheck{QStringLiteral("padNoComboBox"), QStringLiteral("CustomComboBox"), QStringLiteral("widgetPadNo"),
                   Props{{"currentIndex", 0},
                         {"toolTip", QStringLiteral("Switch pad number to specified pad\nand save the current pad settings")},
                         {"styleSheet", frame}},
                   padItems()};
    c << FormCheck{QStringLiteral("midiCodeSpinBox"), QStringLiteral("QSpinBox"), QStringLiteral("widgetMidiCode"),
                   Props{{"minimum", 0}, {"maximum", 127}, {"value", 0}, {"styleSheet", frame}}, {}};
    // The channel box takes the 17 channelItems and starts at index 0, which shows "1".
    c << FormCheck{QStringLiteral("midiChannelComboBox"), QStringLiteral("QComboBox"), QStringLiteral("widgetMidiChannel"),
                   Props{{"currentIndex", 0}, {"styleSheet", frame}}, channelItems()};
    // Framed labels, read back by their text.
    c << FormCheck{QStringLiteral("midiGate"), QStringLiteral("QLabel"), QStringLiteral("widgetMidiGate"),
                   Props{{"text", QStringLiteral("OFF")}, {"styleSheet", frame}}, {}};
    c << FormCheck{QStringLiteral("extCtrl"), QStringLiteral("QLabel"), QStringLiteral("widgetExtCtrl"),
                   Props{{"text", QStringLiteral("OFF")}, {"styleSheet", frame}}, {}};
    c << FormCheck{QStringLiteral("padOutput"), QStringLiteral("QLabel"), QStringLiteral("widgetPadOutput"),
                   Props{{"text", QStringLiteral("1")}, {"styleSheet", frame}}, {}};
    // Ten items, with "OFF" at index 0 and groups 1 to 9 at their own index. currentText "OFF"
    // therefore agrees with index 0.
    c << FormCheck{QStringLiteral("muteGroup"), QStringLiteral("QComboBox"), QStringLiteral("widgetMuteGroup"),
                   Props{{"currentIndex", 0}, {"currentText", QStringLiteral("OFF")}, {"styleSheet", frame}},
                   {QStringLiteral("OFF"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                    QStringLiteral("8"), QStringLiteral("9")}};
    c << FormCheck{QStringLiteral("tempoSync"), QStringLiteral("QLabel"), QStringLiteral("widgetTempoSync"),
                   Props{{"text", QStringLiteral("OFF")}, {"styleSheet", frame}}, {}};
    // This box and the next start at index 1, not 0, so they start at "Poly" and "ON". Their
    // currentText values must agree with these indexes.
    c << FormCheck{QStringLiteral("polyMono"), QStringLiteral("QComboBox"), QStringLiteral("widgetPolyMono"),
                   Props{{"currentIndex", 1}, {"currentText", QStringLiteral("Poly")}, {"styleSheet", frame}},
                   {QStringLiteral("Mono"), QStringLiteral("Poly")}};
    c << FormCheck{QStringLiteral("dynamic"), QStringLiteral("QComboBox"), QStringLiteral("widgetDynamic"),
                   Props{{"currentIndex", 1}, {"currentText", QStringLiteral("ON")}, {"styleSheet", frame}},
                   {QStringLiteral("OFF"), QStringLiteral("ON")}};
    // The five play modes start at "Wave A Only", index 0. No currentText is listed for this box.
    c << FormCheck{QStringLiteral("mode"), QStringLiteral("QComboBox"), QStringLiteral("widgetType"),
                   Props{{"currentIndex", 0}, {"styleSheet", frame}},
                   {QStringLiteral("Wave A Only"), QStringLiteral("Wave B Only"), QStringLiteral("Simultaneously"),
                    QStringLiteral("Switch"), QStringLiteral("Round Robin")}};
    // Loop count items "OFF", "*2", "*4", "*8" and "Infinite", starting at "OFF".
    c << FormCheck{QStringLiteral("loop"), QStringLiteral("QComboBox"), QStringLiteral("widgetLoop"),
                   Props{{"currentIndex", 0}, {"currentText", QStringLiteral("OFF")}, {"styleSheet", frame}},
                   {QStringLiteral("OFF"), QStringLiteral("*2"), QStringLiteral("*4"), QStringLiteral("*8"),
                    QStringLiteral("Infinite")}};
    c << FormCheck{QStringLiteral("trigType"), QStringLiteral("QComboBox"), QStringLiteral("widgetTrigType"),
                   Props{{"currentIndex", 0}, {"currentText", QStringLiteral("Shot")}, {"styleSheet", frame}},
                   {QStringLiteral("Shot"), QStringLiteral("Alt")}};
    // The threshold spin box runs from 0 to 255 and starts at 0.
    c << FormCheck{QStringLiteral("velocity"), QStringLiteral("QSpinBox"), QStringLiteral("widgetVelocity"),
                   Props{{"minimum", 0}, {"maximum", 255}, {"value", 0}, {"styleSheet", frame}}, {}};

    // Layer columns.
    struct Wave {
        const char* column;
        const char* caps[5];
        const char* ctrls[5];
        char letter;
    };
    // The two columns differ in names only. The third control is waveACenter in column A and
    // waveBPan in column B, but both are checked as the same pan combo box.
    const Wave waves[2] = {
        {"wave1Widget",
         {"label_154", "label_164", "label_166", "label_168", "label_169"},
         {"waveAName", "waveAVolumeSpinBox", "waveACenter", "waveAPitch", "waveADecay"},
         'A'},
        {"wave2Widget",
         {"label_157", "label_176", "label_177", "label_178", "label_179"},
         {"waveBName", "waveBVolumeSpinBox", "waveBPan", "waveBPitch", "waveBDecay"},
         'B'},
    };
    for (const Wave& w : waves) {
        const QString col = QLatin1String(w.column);
        const char* what[5] = {"Name", "Volume", "PAN", "Pitch", "Decay"};
        // Caption texts are built from the letter and the part. Column B's third caption reads
        // "WAVE B PAN:".
        for (int i = 0; i < 5; ++i)
            c << FormCheck{QLatin1String(w.caps[i]), QStringLiteral("QLabel"), col,
                           Props{{"text", QStringLiteral("WAVE %1 %2:").arg(QLatin1Char(w.letter)).arg(QLatin1String(what[i]))}},
                           {}};
        // The name shows "/" until a sound is loaded, in an ElidedLabel.
        c << FormCheck{QLatin1String(w.ctrls[0]), QStringLiteral("ElidedLabel"), col,
                       Props{{"text", QStringLiteral("/")}}, {}};
        // Volume runs from 0 to 100 and starts at 0, and pitch runs from -12 to 12 and starts at
        // 0. Both carry the field border.
        c << FormCheck{QLatin1String(w.ctrls[1]), QStringLiteral("QSpinBox"), col,
                       Props{{"minimum", 0}, {"maximum", 100}, {"value", 0}, {"styleSheet", frame}}, {}};
        // The pan box starts at index 16, where panItems puts "Center".
        c << FormCheck{QLatin1String(w.ctrls[2]), QStringLiteral("QComboBox"), col,
                       Props{{"currentIndex", 16}, {"currentText", QStringLiteral("Center")}, {"styleSheet", frame}},
                       panItems()};
        c << FormCheck{QLatin1String(w.ctrls[3]), QStringLiteral("QSpinBox"), col,
                       Props{{"minimum", -12}, {"maximum", 12}, {"value", 0}, {"styleSheet", frame}}, {}};
        // Decay steps "OFF" and 1 to 4, starting at "OFF".
        c << FormCheck{QLatin1String(w.ctrls[4]), QStringLiteral("QComboBox"), col,
                       Props{{"currentIndex", 0}, {"currentText", QStringLiteral("OFF")}, {"styleSheet", frame}},
                       {QStringLiteral("OFF"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4")}};
    }
    // The list holds only the checks of this page, for the form given by mac.
    return c;
}

} // namespace

// Passes padChecks to ZQE_FORM_CHECKS under the name pad.
ZQE_FORM_CHECKS(pad, padChecks);
