// The frame of the main window form: window, actions, menus, page stack,
// top section (mode buttons, kit bar, kit-chain bar), splitter with its
// three panes, and the bottom player.
#include "formchecks.h"

#include <QFont>
#include <QKeySequence>
#include <QSize>
#include <QSizePolicy>
#include <QToolButton>

namespace {

using Props = QVector<std::pair<const char*, QVariant>>;

// Builds the font expected in a widget's "font" property. Each argument touches the QFont only
// when given: an empty family keeps the default family, a pointSize of 0 or below keeps the
// default size, and normalWeight pins the weight. For example, font(yahei) changes only the
// family, while font(QString(), 12) changes only the size to 12 points.
QVariant font(const QString& family, int pointSize = -1, bool normalWeight = false)
{
    QFont f;
    // An empty family is how the macOS songLabel2 row asks for a size-only font.
    if (!family.isEmpty()) {
        f.setFamily(family);
        // A widget's font, once resolved against its parent's, also lists
        // the family in families().
        f.setFamilies({family});
    }
    // The default of -1 stands for "size not set", so callers that pass no size leave the QFont's
    // own size in place.
    if (pointSize > 0)
        f.setPointSize(pointSize);
    // Only the macOS mode-button font asks for this; it is expected at normal weight and not bold.
    if (normalWeight) {
        f.setWeight(QFont::Normal);
        f.setBold(false);
    }
    return f;
}

// Each enum is wrapped with its own type, so the expectation holds the same type as the QVariant
// that property() returns for that enum.
QVariant align(Qt::Alignment a) { return QVariant::fromValue(a); }
QVariant focus(Qt::FocusPolicy p) { return QVariant::fromValue(p); }
QVariant style(Qt::ToolButtonStyle s) { return QVariant::fromValue(s); }
// Decodes the literal as UTF-8, so a non-ASCII text such as stopBtn2's compares equal to the
// QString read from the widget.
QVariant str(const char* utf8) { return QString::fromUtf8(utf8); }

// One style sheet expected on both kit-chain radio buttons. Style sheets are compared as whole
// strings, so every newline, tab and space here must match the form exactly.
const char* const kRadioSheet =
    "QRadioButton::indicator:checked\n{\n\twidth: 14px;\n\theight: 14px; \n\tbackground-color: "
    "qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 rgba(4, 156, 232 ,255), "
    "stop:0.7 rgba(4, 156, 232 ,255),stop:0.78 rgba(255, 255, 255, 255), stop:0.8 rgba(255, 255, 255, 255));\n"
    "\tborder-radius: 6px;\n}\n\n";

// Shared by btnSave and btnKitChainSave, so both tooltips are held to one text.
const char* const kSaveTip = "Save as one or more INI files, or one BIN file.";

} // namespace

// Returns the rows of this area in a fixed order; mac picks the macOS value wherever the two
// flavours differ. The test stores only a row's index and calls this again to fetch the row, so
// every call must return the same rows in the same order.
FormCheckList skelChecks(bool mac)
{
    // Font family used by several Windows fonts and the Windows menubar row.
    const QString yahei = QStringLiteral("Microsoft YaHei");
    // Shared by the three mode buttons, btnClear and btnSave. On macOS it pins family, 13 points
    // and normal weight; on Windows it pins only the family.
    const QVariant modeFont = mac ? font(QStringLiteral("PingFang SC"), 13, true) : font(yahei);
    // 16777215 is 2^24 - 1, Qt's QWIDGETSIZE_MAX and the default maximum size, so a row that
    // expects it checks that the widget's size is not capped.
    const QSize maxSize(16777215, 16777215);

    // Each FormCheck is object name, class name, parent's object name, properties, and combo
    // items; this area never lists combo items, so that part is skipped for every row here.
    FormCheckList c;
    // Window, actions, menus.
    c << FormCheck{QStringLiteral("MainWindow1"), QStringLiteral("QMainWindow"), QString(),
                   {{"size", mac ? QSize(1036, 765) : QSize(1058, 723)}, {"windowTitle", str("MainWindow")}}, {}};
    // Object names are matched letter for letter, so the spelling here must follow the form
    // exactly; the window is the parent that is checked, by its object name.
    c << FormCheck{QStringLiteral("actionKit_Setiing"), QStringLiteral("QAction"), QStringLiteral("MainWindow1"),
                   {{"text", str("Sound Kit Interface")}, {"checkable", false}}, {}};
    c << FormCheck{QStringLiteral("actionBack_to_main_interface"), QStringLiteral("QAction"),
                   QStringLiteral("MainWindow1"), {{"text", str("Back to Main Interface")}}, {}};
    // Only the text differs between the flavours.
    c << FormCheck{QStringLiteral("actionAbout_Tonvale_Editor"), QStringLiteral("QAction"),
                   QStringLiteral("MainWindow1"),
                   {{"text", mac ? str("About Zeltor QMX Editor") : str("About Tonvale Editor")}}, {}};
    c << FormCheck{QStringLiteral("actionExport_All"), QStringLiteral("QAction"), QStringLiteral("MainWindow1"),
                   {{"text", str("Export sound library")}}, {}};
    c << FormCheck{QStringLiteral("actionImport_All"), QStringLiteral("QAction"), QStringLiteral("MainWindow1"),
                   {{"text", str("Import sound library")}}, {}};
    c << FormCheck{QStringLiteral("actionGlobal_Setting"), QStringLiteral("QAction"), QStringLiteral("MainWindow1"),
                   {{"text", str("Global Setting Interface")}}, {}};
    c << FormCheck{QStringLiteral("actionRenumber"), QStringLiteral("QAction"), QStringLiteral("MainWindow1"),
                   {{"text", str("Renumber")}}, {}};
    {
        // Built separately because the macOS row checks no font at all and verifies only class and
        // parent.
        Props p;
        if (!mac)
            p.append({"font", font(yahei)});
        c << FormCheck{QStringLiteral("menubar"), QStringLiteral("QMenuBar"), QStringLiteral("MainWindow1"), p, {}};
    }
    c << FormCheck{QStringLiteral("menuFile"), QStringLiteral("QMenu"), QStringLiteral("menubar"),
                   {{"title", str("File")}}, {}};
    c << FormCheck{QStringLiteral("menuEdit"), QStringLiteral("QMenu"), QStringLiteral("menubar"),
                   {{"title", str("Edit")}, {"tearOffEnabled", false}, {"toolTipsVisible", false}}, {}};
    c << FormCheck{QStringLiteral("menuHelp"), QStringLiteral("QMenu"), QStringLiteral("menubar"),
                   {{"title", str("Manual")}}, {}};
    // An empty property list still checks that the object exists, its class and its parent.
    c << FormCheck{QStringLiteral("statusbar"), QStringLiteral("QStatusBar"), QStringLiteral("MainWindow1"), {}, {}};

    // Page stack and main page frame.
    c << FormCheck{QStringLiteral("centralwidget"), QStringLiteral("QWidget"), QStringLiteral("MainWindow1"), {}, {}};
    // Two pages, main_ui and global_ui; index 0 means the main page is shown first.
    c << FormCheck{QStringLiteral("stackedWidget"), QStringLiteral("QStackedWidget"), QStringLiteral("centralwidget"),
                   {{"currentIndex", 0}, {"count", 2}}, {}};
    c << FormCheck{QStringLiteral("main_ui"), QStringLiteral("QWidget"), QStringLiteral("stackedWidget"),
                   {{"styleSheet", str("color: black;")}}, {}};
    c << FormCheck{QStringLiteral("global_ui"), QStringLiteral("QWidget"), QStringLiteral("stackedWidget"), {}, {}};
    // Its white text overrides the black set one level up on main_ui, for everything below it.
    c << FormCheck{QStringLiteral("mainUiWidget"), QStringLiteral("QWidget"), QStringLiteral("main_ui"),
                   {{"styleSheet", str("color: white")}}, {}};
    // Both limits are Qt's defaults, so this row checks that topWidget has no size constraint.
    c << FormCheck{QStringLiteral("topWidget"), QStringLiteral("QWidget"), QStringLiteral("mainUiWidget"),
                   {{"minimumSize", QSize(0, 0)}, {"maximumSize", maxSize}}, {}};
    // On macOS the top section is kept between 75 and 90 pixels high; on Windows it is left free.
    c << FormCheck{QStringLiteral("topSectionWidget"), QStringLiteral("QWidget"), QStringLiteral("topWidget"),
                   {{"minimumSize", mac ? QSize(0, 75) : QSize(0, 0)},
                    {"maximumSize", mac ? QSize(16777215, 90) : maxSize}},
                   {}};
    // The middle section is at least 550 pixels high in both flavours.
    c << FormCheck{QStringLiteral("midWidgetSection"), QStringLiteral("QWidget"), QStringLiteral("topWidget"),
                   {{"minimumSize", QSize(0, 550)}, {"maximumSize", maxSize}}, {}};

    // Mode buttons.
    c << FormCheck{QStringLiteral("left_top"), QStringLiteral("QWidget"), QStringLiteral("topSectionWidget"),
                   {{"styleSheet", mac ? str("font: 13pt \"PingFang SC\";\nbackground-color: rgb(0, 0, 0);")
                                       : str("background-color: rgb(0, 0, 0);")}},
                   {}};
    // Texts are compared exactly, including the line break and the spaces around it.
    c << FormCheck{QStringLiteral("btnKitMove"), QStringLiteral("QToolButton"), QStringLiteral("left_top"),
                   {{"text", str("Preset \n Sounds")},
                    {"styleSheet", mac ? str("color:black;\n") : str("")},
                    {"font", modeFont}},
                   {}};
    // The Windows text ends in a space that the macOS text lacks.
    c << FormCheck{QStringLiteral("btnSoundKit"), QStringLiteral("QToolButton"), QStringLiteral("left_top"),
                   {{"text", mac ? str("Pad \n Settings") : str("Pad \n Settings ")},
                    {"styleSheet", mac ? str("background-color: black;\ncolor: white;\n") : str("")},
                    {"font", modeFont}},
                   {}};
    c << FormCheck{QStringLiteral("btnKitChain"), QStringLiteral("QToolButton"), QStringLiteral("left_top"),
                   {{"text", str("Kit \n Chain")},
                    {"styleSheet", mac ? str("background-color: black;\ncolor: white;") : str("")},
                    {"font", modeFont}},
                   {}};

    // Kit bar.
    c << FormCheck{QStringLiteral("rightTopStackedWidget"), QStringLiteral("QStackedWidget"),
                   QStringLiteral("topSectionWidget"),
                   {{"styleSheet", str("background-color:black;\ncolor:white;")}, {"currentIndex", 0}, {"count", 2}},
                   {}};
    // First of the two pages of rightTopStackedWidget; kitChainWidget is the second, so the kit
    // bar shows until the index changes.
    c << FormCheck{QStringLiteral("rightTopStackedWidgetPage1"), QStringLiteral("QWidget"),
                   QStringLiteral("rightTopStackedWidget"), {{"focusPolicy", focus(Qt::ClickFocus)}}, {}};
    c << FormCheck{QStringLiteral("kitNameLabel_2"), QStringLiteral("QLabel"),
                   QStringLiteral("rightTopStackedWidgetPage1"),
                   {{"text", str("")}, {"alignment", align(Qt::AlignCenter)}}, {}};
    // Class names are read from metaObject(), so a promoted widget must report its own class,
    // LineEdit, and not QLineEdit. The macOS font pins a family whose name starts with a dot, at
    // 14 points.
    c << FormCheck{QStringLiteral("kitNameLineEdit"), QStringLiteral("LineEdit"),
                   QStringLiteral("rightTopStackedWidgetPage1"),
                   {{"text", str("")},
                    {"styleSheet", str("border:none;")},
                    {"focusPolicy", focus(Qt::ClickFocus)},
                    {"alignment", align(Qt::AlignCenter)},
                    {"clearButtonEnabled", false},
                    {"font", mac ? font(QStringLiteral(".PingFang SC"), 14) : font(yahei)}},
                   {}};
    // Windows keeps the default minimum size of 0 by 0.
    c << FormCheck{QStringLiteral("btnRenameKit"), QStringLiteral("QPushButton"),
                   QStringLiteral("rightTopStackedWidgetPage1"),
                   {{"text", str("")}, {"toolTip", str("Rename")}, {"iconSize", QSize(27, 27)},
                    {"minimumSize", mac ? QSize(35, 33) : QSize(0, 0)}},
                   {}};
    // Unlike btnRenameKit, the Windows minimum is 39 by 33.
    c << FormCheck{QStringLiteral("btnCopyKit"), QStringLiteral("QPushButton"),
                   QStringLiteral("rightTopStackedWidgetPage1"),
                   {{"text", str("")}, {"toolTip", str("Kit Copy")}, {"iconSize", QSize(27, 27)},
                    {"minimumSize", mac ? QSize(35, 33) : QSize(39, 33)}},
                   {}};
    c << FormCheck{QStringLiteral("kitNameWidget"), QStringLiteral("QWidget"),
                   QStringLiteral("rightTopStackedWidgetPage1"), {}, {}};
    // kitNameWidget groups this label with the kit number field and the two arrow buttons.
    c << FormCheck{QStringLiteral("kitNumberLabel_2"), QStringLiteral("QLabel"), QStringLiteral("kitNameWidget"),
                   {{"text", str("KIT NUMBER NO.")}, {"alignment", align(Qt::AlignCenter)}}, {}};
    // Only macOS caps the arrow buttons at 26 by 26.
    c << FormCheck{QStringLiteral("upPageBtn"), QStringLiteral("QToolButton"), QStringLiteral("kitNameWidget"),
                   {{"text", str("...")},
                    {"toolTip", str("Switch kit Number to the previous kit\nand save the current kit settings")},
                    {"maximumSize", mac ? QSize(26, 26) : maxSize}},
                   {}};
    // At least 150 pixels wide in both flavours; the height is fixed at 26 on macOS and is at
    // least 27 on Windows.
    c << FormCheck{QStringLiteral("kitNumber"), QStringLiteral("QLineEdit"), QStringLiteral("kitNameWidget"),
                   {{"text", str("")},
                    {"toolTip", str("Switch kit Number to the specified kit\nand save the current kit settings")},
                    {"styleSheet", str("border:none;")},
                    {"focusPolicy", focus(Qt::ClickFocus)},
                    {"alignment", align(Qt::AlignCenter)},
                    {"minimumSize", mac ? QSize(150, 26) : QSize(150, 27)},
                    {"maximumSize", mac ? QSize(16777215, 26) : maxSize}},
                   {}};
    // Tab focus is checked here but not on upPageBtn.
    c << FormCheck{QStringLiteral("downPageBtn"), QStringLiteral("QToolButton"), QStringLiteral("kitNameWidget"),
                   {{"text", str("...")},
                    {"toolTip", str("Switch kit Number to the next kit\nand save the current kit settings")},
                    {"focusPolicy", focus(Qt::TabFocus)},
                    {"maximumSize", mac ? QSize(26, 26) : maxSize}},
                   {}};
    c << FormCheck{QStringLiteral("rightRightTop"), QStringLiteral("QWidget"),
                   QStringLiteral("rightTopStackedWidgetPage1"),
                   {{"styleSheet", mac ? str("font: 13pt \"PingFang SC\";") : str("")}}, {}};
    // No style sheet is checked on this button, unlike IMPORT and SAVE next to it.
    c << FormCheck{QStringLiteral("btnClear"), QStringLiteral("QToolButton"), QStringLiteral("rightRightTop"),
                   {{"text", str("CLEAR")}, {"toolTip", str("Clear All")}, {"iconSize", QSize(30, 30)},
                    {"toolButtonStyle", style(Qt::ToolButtonTextUnderIcon)}, {"font", modeFont}},
                   {}};
    // The focus policy flips between the flavours: tab focus on macOS, none on Windows; no font is
    // checked.
    c << FormCheck{QStringLiteral("btnLoadFile"), QStringLiteral("QToolButton"), QStringLiteral("rightRightTop"),
                   {{"text", str("IMPORT")},
                    {"toolTip", str("Please import one or more INI files, or one BIN file.")},
                    {"styleSheet", str("color:white;")},
                    {"iconSize", QSize(28, 28)},
                    {"toolButtonStyle", style(Qt::ToolButtonTextUnderIcon)},
                    {"focusPolicy", focus(mac ? Qt::TabFocus : Qt::NoFocus)}},
                   {}};
    // Same text-under-icon layout as btnLoadFile, but with the shared mode font checked.
    c << FormCheck{QStringLiteral("btnSave"), QStringLiteral("QToolButton"), QStringLiteral("rightRightTop"),
                   {{"text", str("SAVE")}, {"toolTip", str(kSaveTip)}, {"styleSheet", str("color:white;")},
                    {"iconSize", QSize(28, 28)}, {"toolButtonStyle", style(Qt::ToolButtonTextUnderIcon)},
                    {"font", modeFont}},
                   {}};

    // Kit-chain bar.
    c << FormCheck{QStringLiteral("kitChainWidget"), QStringLiteral("QWidget"), QStringLiteral("rightTopStackedWidget"),
                   {{"styleSheet", str("")}}, {}};
    // The rich text is compared as the raw HTML string, markup included.
    c << FormCheck{QStringLiteral("label_33"), QStringLiteral("QLabel"), QStringLiteral("kitChainWidget"),
                   {{"text", str("<html><head/><body><p>KIT CHAIN</p><p>FUNCTION</p></body></html>")},
                    {"alignment", align(Qt::AlignCenter)}},
                   {}};
    // Both buttons sit in kitChainWidget and are auto-exclusive, so checking one unchecks the
    // other; at start neither is checked.
    c << FormCheck{QStringLiteral("rBtnKitChainOn"), QStringLiteral("QRadioButton"), QStringLiteral("kitChainWidget"),
                   {{"text", str("ON")}, {"checked", false}, {"autoExclusive", true}, {"styleSheet", str(kRadioSheet)}},
                   {}};
    c << FormCheck{QStringLiteral("rBtnKitChainOff"), QStringLiteral("QRadioButton"), QStringLiteral("kitChainWidget"),
                   {{"text", str("OFF")}, {"checked", false}, {"autoExclusive", true}, {"styleSheet", str(kRadioSheet)}},
                   {}};
    // At least 162 wide, which leaves room for the 160-wide spin box inside it.
    c << FormCheck{QStringLiteral("kitChainNoWidget1"), QStringLiteral("QWidget"), QStringLiteral("kitChainWidget"),
                   {{"minimumSize", QSize(162, 0)}}, {}};
    c << FormCheck{QStringLiteral("label_34"), QStringLiteral("QLabel"), QStringLiteral("kitChainNoWidget1"),
                   {{"text", str("KIT CHAIN")}}, {}};
    // Kit chain numbers run from 1 to 8 and start at 1.
    c << FormCheck{QStringLiteral("kitChainNoSpinBox"), QStringLiteral("QSpinBox"), QStringLiteral("kitChainNoWidget1"),
                   {{"minimum", 1}, {"maximum", 8}, {"value", 1}, {"suffix", str("")},
                    {"alignment", align(Qt::AlignCenter)}, {"minimumSize", QSize(160, 0)}},
                   {}};
    // This row and btnClearStep differ only in tooltip; macOS caps both at 38 by 38.
    c << FormCheck{QStringLiteral("btnSureKitChain"), QStringLiteral("QToolButton"), QStringLiteral("kitChainWidget"),
                   {{"text", str("")}, {"toolTip", str("Save KIT CHAIN")}, {"styleSheet", str("color: black;")},
                    {"iconSize", QSize(28, 28)}, {"maximumSize", mac ? QSize(38, 38) : maxSize}},
                   {}};
    c << FormCheck{QStringLiteral("btnClearStep"), QStringLiteral("QToolButton"), QStringLiteral("kitChainWidget"),
                   {{"text", str("")}, {"toolTip", str("Clear All")}, {"styleSheet", str("color: black;")},
                    {"iconSize", QSize(28, 28)}, {"maximumSize", mac ? QSize(38, 38) : maxSize}},
                   {}};
    // The two flavours differ most here: macOS has no text but the text-under-icon style, while
    // Windows has "SAVE" with the icon-only style, so the text is not drawn.
    c << FormCheck{QStringLiteral("btnKitChainSave"), QStringLiteral("QToolButton"), QStringLiteral("kitChainWidget"),
                   {{"text", mac ? str("") : str("SAVE")},
                    {"toolTip", str(kSaveTip)},
                    {"styleSheet", str("color:white;")},
                    {"iconSize", QSize(28, 28)},
                    {"toolButtonStyle", style(mac ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly)},
                    {"maximumSize", mac ? QSize(38, 38) : maxSize}},
                   {}};

    // Splitter and its three panes.
    c << FormCheck{QStringLiteral("splitter"), QStringLiteral("QSplitter"), QStringLiteral("midWidgetSection"),
                   {{"styleSheet", mac ? str("") : str("border: 1px solid grey;")},
                    {"orientation", QVariant::fromValue(Qt::Horizontal)},
                    {"opaqueResize", mac},
                    {"childrenCollapsible", mac}},
                   {}};
    // The three panes are checked for parent only, not for their order in the splitter.
    c << FormCheck{QStringLiteral("leftWaveKitSec"), QStringLiteral("QWidget"), QStringLiteral("splitter"), {}, {}};
    c << FormCheck{QStringLiteral("midWaveWidget"), QStringLiteral("QWidget"), QStringLiteral("splitter"), {}, {}};
    c << FormCheck{QStringLiteral("rightWidget"), QStringLiteral("QWidget"), QStringLiteral("splitter"), {}, {}};

    // Bottom player.
    c << FormCheck{QStringLiteral("bottomWaveWidget"), QStringLiteral("QWidget"), QStringLiteral("topWidget"),
                   {{"styleSheet", str("background-color: black;\ncolor:white;")},
                    {"minimumSize", mac ? QSize(0, 59) : QSize(0, 0)},
                    {"maximumSize", mac ? QSize(16777215, 90) : maxSize}},
                   {}};
    // The key sequence is wrapped as a QKeySequence so it compares with the shortcut property;
    // Space starts playback, and the focus policy differs between flavours.
    c << FormCheck{QStringLiteral("playBtn2"), QStringLiteral("QToolButton"), QStringLiteral("bottomWaveWidget"),
                   {{"text", str("")},
                    {"iconSize", QSize(26, 26)},
                    {"shortcut", QVariant::fromValue(QKeySequence(Qt::Key_Space))},
                    {"popupMode", QVariant::fromValue(QToolButton::DelayedPopup)},
                    {"focusPolicy", focus(mac ? Qt::StrongFocus : Qt::TabFocus)}},
                   {}};
    // Icon-only style, so the text is kept but not drawn.
    c << FormCheck{QStringLiteral("stopBtn2"), QStringLiteral("QToolButton"), QStringLiteral("bottomWaveWidget"),
                   {{"text", str("停止")}, {"iconSize", QSize(26, 26)},
                    {"toolButtonStyle", style(Qt::ToolButtonIconOnly)}},
                   {}};
    // Its icon is 28 by 28, where play and stop use 26 by 26.
    c << FormCheck{QStringLiteral("loopBtn2"), QStringLiteral("QToolButton"), QStringLiteral("bottomWaveWidget"),
                   {{"text", str("")}, {"iconSize", QSize(28, 28)}}, {}};
    // Holds the sample name, the two time labels and the position slider between them.
    c << FormCheck{QStringLiteral("waveSliderWidget"), QStringLiteral("QWidget"), QStringLiteral("bottomWaveWidget"),
                   {}, {}};
    // Another promoted class, checked by its own class name; on macOS only the size is pinned.
    c << FormCheck{QStringLiteral("songLabel2"), QStringLiteral("ElidedLabel"), QStringLiteral("waveSliderWidget"),
                   {{"text", str("SAMPLE")},
                    {"alignment", align(Qt::AlignBottom | Qt::AlignHCenter)},
                    {"font", mac ? font(QString(), 12) : font(yahei, 12)}},
                   {}};
    // Both time labels start at "00:00".
    c << FormCheck{QStringLiteral("volumeTotalTime_2"), QStringLiteral("QLabel"), QStringLiteral("waveSliderWidget"),
                   {{"text", str("00:00")}, {"alignment", align(Qt::AlignCenter)}}, {}};
    // Position runs from 0 to 99.
    c << FormCheck{QStringLiteral("waveHorizontalSlider2"), QStringLiteral("QSlider"),
                   QStringLiteral("waveSliderWidget"),
                   {{"orientation", QVariant::fromValue(Qt::Horizontal)}, {"minimum", 0}, {"maximum", 99}}, {}};
    c << FormCheck{QStringLiteral("volumeProgTime_2"), QStringLiteral("QLabel"), QStringLiteral("waveSliderWidget"),
                   {{"text", str("00:00")}, {"alignment", align(Qt::AlignCenter)}}, {}};
    // Holds the volume icon and the volume slider.
    c << FormCheck{QStringLiteral("wavePlayWidget2"), QStringLiteral("QWidget"), QStringLiteral("bottomWaveWidget"),
                   {{"styleSheet", str("")}}, {}};
    // The style sheet starts with a newline, which is part of the compared string.
    c << FormCheck{QStringLiteral("volumeImg2"), QStringLiteral("QLabel"), QStringLiteral("wavePlayWidget2"),
                   {{"text", str("")},
                    {"styleSheet", str("\nborder-image: url(:/images/volume1.png)")},
                    {"minimumSize", QSize(18, 18)},
                    {"alignment", align(Qt::AlignCenter)}},
                   {}};
    // Volume runs from 0 to 99, like the position slider.
    c << FormCheck{QStringLiteral("volumeHorizontalSlider2"), QStringLiteral("QSlider"),
                   QStringLiteral("wavePlayWidget2"),
                   {{"orientation", QVariant::fromValue(Qt::Horizontal)}, {"minimum", 0}, {"maximum", 99}}, {}};
    return c;
}

// Defines a static registrar that adds this table to formCheckAreas() under the name "skel" during
// static initialisation; test rows are then tagged "skel/<object name>".
ZQE_FORM_CHECKS(skel, skelChecks);
