// Left pane (local sound groups, kit list, sound pick list with the kit's LED
// colours) and the sound-list page of the right pane.
#include "formchecks.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QSize>
#include <QToolButton>

namespace {

using Props = QVector<std::pair<const char*, QVariant>>;

// Wraps a UTF-8 C string in a QVariant holding a QString. Every text, tooltip and style sheet
// value in this file goes through it, and str("") gives an empty QString.
QVariant str(const char* s)
{
    return QVariant(QString::fromUtf8(s));
}

// Stores an enum or flag value through QVariant::fromValue, so the variant keeps the enum's own
// type (for example Qt::FocusPolicy for Qt::NoFocus) instead of holding a plain int.
template <typename E>
QVariant en(E e)
{
    return QVariant::fromValue(e);
}

// The colour codes 0 to 15 of a kit record, in code order.
QStringList ledColours()
{
    // Each entry's list position is its colour code. Both LED combo boxes on page 2 take this list
    // as their item list, so their expected currentIndex of 0 points at "OFF".
    return {QStringLiteral("OFF"),      QStringLiteral("Red"),      QStringLiteral("Green"),
            QStringLiteral("Blue"),     QStringLiteral("Orange"),   QStringLiteral("ZeOrange"),
            QStringLiteral("Yellow"),   QStringLiteral("GreBlue"),  QStringLiteral("MayGreen"),
            QStringLiteral("LigGreen"), QStringLiteral("LigBlue"),  QStringLiteral("Cyan"),
            QStringLiteral("Purple"),   QStringLiteral("AntPink"),  QStringLiteral("HtViolet"),
            QStringLiteral("PrlViolet")};
}

// Appends the entries for the left stacked widget and its three pages to l, each parent before its
// children. When mac is true, the macOS object names, class names and property values are used;
// otherwise the other platform's are.
void leftPane(FormCheckList& l, bool mac)
{
    // Both sheets are shared. macTreeSheet styles the kit list and the sound pick list views on
    // macOS, and macLogoStrip styles all three logo widgets on macOS, so one edit changes every
    // user.
    const char* macTreeSheet = "QTreeView::item:selected\n{\n\t background-color: skyblue; \n};\n"
                               "QTreeView\n{\n     color:black;\n\tfont: 13pt \"PingFang SC\";\n"
                               "     border-right:1px solid grey;\n};";
    const char* macLogoStrip = "border: 1px solid grey;\nborder-top: none;\nborder-left:none;\n";

    // The left section's parent is "splitter", the same parent as rightWidget in rightPane. Only
    // its style sheet depends on the platform, and on macOS it is empty.
    l << FormCheck{"leftWaveKitSec", "QWidget", "splitter",
                   {{"minimumSize", QSize(175, 550)},
                    {"maximumSize", QSize(16777215, 16777215)},
                    {"styleSheet", mac ? str("") : str("border:none;\n\n")}},
                   {}};
    // A count of 3 matches the three page entries whose parent is left_stackedWidget: sound
    // groups, kits and sound pick list. A currentIndex of 0 selects the sound groups page.
    l << FormCheck{"left_stackedWidget", "QStackedWidget", "leftWaveKitSec",
                   {{"count", 3},
                    {"currentIndex", 0},
                    {"minimumSize", mac ? QSize(175, 0) : QSize(0, 0)},
                    {"styleSheet", str("border-right: 1px solid grey;")}},
                   {}};

    // Page 0: local sound groups.
    l << FormCheck{"left_stackedSoundWidget", "QWidget", "left_stackedWidget",
                   {{"styleSheet", mac ? str("color: black;\nborder-right:1px solid grey;") : str("color: black;\n")}},
                   {}};
    // The logo widget's object name differs by platform. The label on the next entry uses the same
    // ternary for its parent name, so the two must be changed together.
    l << FormCheck{mac ? "logoWidget" : "logoWidget1", "QWidget", "left_stackedSoundWidget",
                   {{"styleSheet", mac ? str(macLogoStrip) : str("border:none;\n\n")}},
                   {}};
    // Because ?: binds looser than |, the alignment reads as mac ? AlignCenter : (AlignLeft |
    // AlignVCenter). Wrapping the result in Qt::Alignment gives both branches the flags type.
    l << FormCheck{"labLogo1", "QLabel", mac ? "logoWidget" : "logoWidget1",
                   {{"text", str("")},
                    {"scaledContents", true},
                    {"alignment", en(Qt::Alignment(mac ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter))},
                    {"styleSheet", mac ? str("") : str("border:none;\n")}},
                   {}};
    // The tooltip is the same on both platforms. Only the border sheet differs: on macOS it draws
    // the right border, and elsewhere it draws the top and bottom borders.
    l << FormCheck{"waveGroup_widget", "QWidget", "left_stackedSoundWidget",
                   {{"toolTip", str("The sounds from computer")},
                    {"styleSheet", mac ? str("color:black;\nborder: 1px solid grey;\nborder-top: none;\n"
                                             "border-left:none;\nborder-bottom:none;")
                                       : str("border:none;\nborder-bottom: 1px solid grey;\nborder-top: 1px solid grey;")}},
                   {}};
    // Only the macOS sheet adds a 2px left margin to the header text.
    l << FormCheck{"left_waveList_label", "QLabel", "waveGroup_widget",
                   {{"text", str("LOCAL SOUNDS")},
                    {"styleSheet", mac ? str("border:none;\nmargin-left:2px;\n") : str("border:none;\n")}},
                   {}};
    FormCheck groups{"waveGroupTreeView", "WaveTreeView1", "left_stackedSoundWidget",
                     {{"focusPolicy", en(mac ? Qt::StrongFocus : Qt::NoFocus)},
                      {"styleSheet", mac ? str("") : str("WaveTreeView1\n{\n     color:black;\n   \n};")},
                      {"selectionMode", en(QAbstractItemView::ExtendedSelection)},
                      {"showDropIndicator", !mac},
                      {"indentation", mac ? 15 : 12},
                      {"headerHidden", true}},
                     {}};
    // The macOS view keeps the style's own scroll mode.
    if (!mac)
        groups.props.push_back({"verticalScrollMode", en(QAbstractItemView::ScrollPerPixel)});
    // This adds the sound group view entry only after the optional verticalScrollMode property has
    // been pushed.
    l << groups;
    // This is the button strip under the sound group view; the three tool buttons that follow name
    // it as their parent.
    l << FormCheck{"widget_7", "QWidget", "left_stackedSoundWidget",
                   {{"styleSheet", mac ? str("font: 13pt \"PingFang SC\";\nborder-right: 1px solid grey;\ncolor:black;")
                                       : str("border-top:1px solid grey;\n")}},
                   {}};
    // The text is NEW on both platforms, but the tooltip wording differs: "Sound Group" on macOS
    // and "Category" elsewhere.
    l << FormCheck{"addWaveGroup", "QToolButton", "widget_7",
                   {{"text", str("NEW")},
                    {"toolTip", mac ? str("Create A New Sound Group") : str("Create A New Category")},
                    {"styleSheet", mac ? str("") : str("border:none;")},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};
    // Of the three strip buttons, this is the only one that also expects autoRaise to be false.
    l << FormCheck{"addWaveFile", "QToolButton", "widget_7",
                   {{"text", str("ADD")},
                    {"toolTip", str("Add Sound Files")},
                    {"styleSheet", mac ? str("") : str("border: none;")},
                    {"autoRaise", false},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};
    // The text literal ends with a space, so it is not the same value as the "DEL" expected for
    // tbtDel in the right pane.
    l << FormCheck{"delWaveGroup", "QToolButton", "widget_7",
                   {{"text", str("DEL ")},
                    {"toolTip", str("Delete Sound")},
                    {"styleSheet", mac ? str("") : str("border: none;\n")},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};

    // Page 1: kit list.
    l << FormCheck{"left_stackedKitWidget", "QWidget", "left_stackedWidget",
                   {{"styleSheet", str("color: black;\nborder-right:1px solid grey;")}},
                   {}};
    // The logo names swap between platforms. On macOS the kit page uses logoWidget_2 and labLogo2;
    // elsewhere it uses logoWidget3 and labLogo3, while labLogo2 belongs to page 2 there.
    l << FormCheck{mac ? "logoWidget_2" : "logoWidget3", "QWidget", "left_stackedKitWidget",
                   {{"styleSheet", mac ? str(macLogoStrip) : str("border:none;\nborder-bottom: 1px solid grey;\n")}},
                   {}};
    l << FormCheck{mac ? "labLogo2" : "labLogo3", "QLabel", mac ? "logoWidget_2" : "logoWidget3",
                   {{"text", str("")}, {"scaledContents", true}, {"styleSheet", mac ? str("") : str("border:none;")}},
                   {}};
    // The header holder is widget_13 on macOS but widget_2 elsewhere. On non-macOS platforms the
    // name widget_13 belongs to page 2's header instead, so a name alone does not identify one
    // widget across platforms.
    l << FormCheck{mac ? "widget_13" : "widget_2", "QWidget", "left_stackedKitWidget",
                   {{"toolTip", str("")},
                    {"styleSheet", str("border:none;\nborder-bottom: 1px solid grey;\nborder-top: 1px solid grey;")}},
                   {}};
    // The MY KITS label expects a margin of 0 on both platforms. Only the macOS sheet draws a
    // right border and a 2px left margin.
    l << FormCheck{"label", "QLabel", mac ? "widget_13" : "widget_2",
                   {{"text", str("MY KITS")},
                    {"margin", 0},
                    {"styleSheet", mac ? str("\nborder: none;\nborder-right:1px solid grey;\nmargin-left:2px;\n")
                                       : str("color:black;\nborder:none;\n\n\n")}},
                   {}};
    // The class name depends on the platform: KitTreeView on macOS and plain QTreeView elsewhere.
    // Unlike the sound group view, this view keeps its header visible (headerHidden false).
    l << FormCheck{"kitListtreeView", mac ? "KitTreeView" : "QTreeView", "left_stackedKitWidget",
                   {{"focusPolicy", en(Qt::NoFocus)},
                    {"styleSheet", mac ? str(macTreeSheet) : str("QTreeView\n{\n     color:black;\n};")},
                    {"indentation", mac ? 15 : 12},
                    {"headerHidden", false}},
                   {}};
    // This strip holds the kit reorder buttons. The two platforms' sheets differ in font and top
    // border.
    l << FormCheck{"widget_8", "QWidget", "left_stackedKitWidget",
                   {{"styleSheet",
                     mac ? str("color:black;\nfont: 13pt \"PingFang SC\";\nborder: none;\nborder-right:1px solid grey;\n")
                         : str("color:black;\nborder: none;\nborder-right:1px solid grey;\nborder-top: 1px solid grey;\n\n\n")}},
                   {}};
    // Only on macOS do the reorder buttons expect a 70px minimum width; the height stays at 0.
    // Up's two sheets differ only by a trailing newline.
    l << FormCheck{"moveUpKit", "QToolButton", "widget_8",
                   {{"text", str("Up")},
                    {"minimumSize", mac ? QSize(70, 0) : QSize(0, 0)},
                    {"styleSheet", mac ? str("border:none;\n") : str("border:none;")},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};
    // Down uses one sheet on both platforms, unlike Up.
    l << FormCheck{"moveDownKit", "QToolButton", "widget_8",
                   {{"text", str("Down")},
                    {"minimumSize", mac ? QSize(70, 0) : QSize(0, 0)},
                    {"styleSheet", str("border:none;")},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};

    // Page 2: sound pick list and the kit's LED colours.
    l << FormCheck{"left_soundHHSet", "QWidget", "left_stackedWidget",
                   {{"styleSheet", mac ? str("color: black;\nborder-right:1px solid grey;") : str("color:black;\n")}},
                   {}};
    // The third logo widget again swaps names by platform: logoWidget_3 on macOS, and logoWidget2
    // elsewhere.
    l << FormCheck{mac ? "logoWidget_3" : "logoWidget2", "QWidget", "left_soundHHSet",
                   {{"styleSheet", mac ? str(macLogoStrip) : str("border:none;\nborder-bottom: 1px solid grey;\n")}},
                   {}};
    // On macOS this label is labLogo3, which is the kit page's label name on the other platform.
    l << FormCheck{mac ? "labLogo3" : "labLogo2", "QLabel", mac ? "logoWidget_3" : "logoWidget2",
                   {{"text", str("")}, {"scaledContents", true}, {"styleSheet", mac ? str("") : str("border:none;")}},
                   {}};
    // Its tooltip is the same text as rightWaveWidget's in the right pane.
    l << FormCheck{mac ? "widget_15" : "widget_13", "QWidget", "left_soundHHSet",
                   {{"toolTip", str("Sound library file to or from the device")},
                    {"styleSheet", str("border-bottom: 1px solid grey;\nborder-top: 1px solid grey;")}},
                   {}};
    // The SOUND LIBRARY label follows the same pattern as the MY KITS label: margin 0, with the
    // right border and left margin only on macOS.
    l << FormCheck{"label_3", "QLabel", mac ? "widget_15" : "widget_13",
                   {{"text", str("SOUND LIBRARY")},
                    {"margin", 0},
                    {"styleSheet", mac ? str("\nborder: none;\nborder-right:1px solid grey;\nmargin-left:2px;")
                                       : str("border:none;\n")}},
                   {}};
    // The single EditKeyPressed flag is wrapped in QAbstractItemView::EditTriggers, so the variant
    // holds the flags type rather than the lone enum value.
    l << FormCheck{"soundListTreeView", "QTreeView", "left_soundHHSet",
                   {{"focusPolicy", en(Qt::NoFocus)},
                    {"editTriggers", en(QAbstractItemView::EditTriggers(QAbstractItemView::EditKeyPressed))},
                    {"styleSheet", mac ? str(macTreeSheet) : str("QTreeView\n{\n     border-right:1px solid grey;\n};")},
                    {"indentation", mac ? 15 : 12},
                    {"headerHidden", false}},
                   {}};
    if (!mac) {
        l << FormCheck{"ledColorWidget", "QWidget", "left_soundHHSet", {{"styleSheet", str("")}}, {}};
        l << FormCheck{"ledHitColorWidget", "QWidget", "left_soundHHSet", {{"styleSheet", str("")}}, {}};
    }
    l << FormCheck{"label_130", "QLabel", mac ? "left_soundHHSet" : "ledColorWidget",
                   {{"text", str("LED Color:")}, {"styleSheet", mac ? str("") : str("border:none;")}},
                   {}};
    l << FormCheck{"label_132", "QLabel", mac ? "left_soundHHSet" : "ledHitColorWidget",
                   {{"text", str("LED Hit Color:")}, {"styleSheet", mac ? str("") : str("border:none;")}},
                   {}};
    // The items come from ledColours(). Index 0 is therefore "OFF" for both the base colour box
    // and the hit colour box.
    l << FormCheck{"bottomColorComboBox", "QComboBox", mac ? "left_soundHHSet" : "ledColorWidget",
                   {{"currentIndex", 0}, {"styleSheet", str("border:1px solid rgb(198, 198, 198);")}},
                   ledColours()};
    l << FormCheck{"workColorComboBox", "QComboBox", mac ? "left_soundHHSet" : "ledHitColorWidget",
                   {{"currentIndex", 0}, {"styleSheet", str("border:1px solid rgb(198, 198, 198);")}},
                   ledColours()};
}

// Appends the right pane entries: the right stacked widget, its two pages, and the children of the
// first page only. The page listing sound order buttons and the full sound list comes first.
void rightPane(FormCheckList& l, bool mac)
{
    l << FormCheck{"rightWidget", "QWidget", "splitter", {{"styleSheet", mac ? str("") : str("border:none;\n")}}, {}};
    // A count of 2 matches the two page entries that follow. acceptDrops is expected to be true on
    // both platforms, and the maximum size values differ per platform.
    l << FormCheck{"right_stackedWidget", "QStackedWidget", "rightWidget",
                   {{"count", 2},
                    {"currentIndex", 0},
                    {"acceptDrops", true},
                    {"minimumSize", mac ? QSize(0, 0) : QSize(230, 550)},
                    {"maximumSize", mac ? QSize(1672288, 1672288) : QSize(16777215, 16777215)},
                    {"styleSheet", mac ? str("color:black;\nborder-left:1px solid grey;") : str("border-left: 1px solid grey;\n")}},
                   {}};
    l << FormCheck{"right_stackedWidgetPage1", "QWidget", "right_stackedWidget",
                   {{"enabled", true}, {"styleSheet", mac ? str("") : str("color:black;")}},
                   {}};
    // The second page entry carries no properties, only its name, class and parent.
    l << FormCheck{"rightHHSoundWidget", "QWidget", "right_stackedWidget", {}, {}};

    l << FormCheck{"rightWaveWidget", "QWidget", "right_stackedWidgetPage1",
                   {{"toolTip", str("Sound library file to or from the device")},
                    {"styleSheet", mac ? str("") : str("border-bottom: 1px solid grey;")}},
                   {}};
    l << FormCheck{"right_waveList_label", "QLabel", "rightWaveWidget",
                   {{"text", str("")}, {"styleSheet", str("border:none;")}},
                   {}};
    l << FormCheck{"orderWidget", "QWidget", "right_stackedWidgetPage1",
                   {{"styleSheet", mac ? str("border:none;\nborder-left: 1px solid grey;\n") : str("border-bottom:1px solid grey;")}},
                   {}};
    struct Order {
        const char* name;
        const char* text;
        const char* tip;
        const char* sheet;
    };
    // Only customRbtn has text ("cus") and uses "border:0px;". The up and down buttons have
    // neither text nor a tooltip.
    const Order order[] = {{"defaultRbtn", "", "Original Order", "border:none;"},
                           {"kitRbtn", "", "Kit Order", "border:none;"},
                           {"upRbtn", "", "", "border:none;"},
                           {"DownRbtn", "", "", "border:none;"},
                           {"customRbtn", "cus", "", "border:0px;"}};
    // Every button gets orderWidget as its parent, checked false and autoExclusive true. The
    // expected state is an exclusive group with no button checked, and it is the same on both
    // platforms.
    for (const Order& o : order)
        l << FormCheck{o.name, "QRadioButton", "orderWidget",
                       {{"text", str(o.text)},
                        {"toolTip", str(o.tip)},
                        {"styleSheet", str(o.sheet)},
                        {"checked", false},
                        {"autoExclusive", true}},
                       {}};

    // This view's entry does not depend on mac. Both scroll bars are expected to be always on,
    // autoExpandDelay is -1, and whole rows are selected with ExtendedSelection.
    l << FormCheck{"totalWaveTreeView", "TotalTreeView", "right_stackedWidgetPage1",
                   {{"focusPolicy", en(Qt::StrongFocus)},
                    {"styleSheet", str("")},
                    {"verticalScrollBarPolicy", en(Qt::ScrollBarAlwaysOn)},
                    {"horizontalScrollBarPolicy", en(Qt::ScrollBarAlwaysOn)},
                    {"sizeAdjustPolicy", en(QAbstractScrollArea::AdjustToContents)},
                    {"dragEnabled", true},
                    {"alternatingRowColors", false},
                    {"selectionMode", en(QAbstractItemView::ExtendedSelection)},
                    {"selectionBehavior", en(QAbstractItemView::SelectRows)},
                    {"autoExpandDelay", -1},
                    {"indentation", 12},
                    {"allColumnsShowFocus", false}},
                   {}};

    l << FormCheck{"rightWaveAdd", "QWidget", "right_stackedWidgetPage1",
                   {{"styleSheet", str("color:black;\nborder:none;\nborder-left: 1px solid grey;")}},
                   {}};
    // The info label and the add button share the rightWaveAdd strip with tbtDel.
    l << FormCheck{"waveInfoShow", "QLabel", "rightWaveAdd", {{"text", str("")}, {"styleSheet", str("border:none;")}}, {}};
    l << FormCheck{"tbtAddWave", "QToolButton", "rightWaveAdd",
                   {{"text", str("...")}, {"toolTip", str("Add Sound Files")}, {"styleSheet", str("border:none;")}},
                   {}};
    // ToolButtonIconOnly means Qt draws only the icon, so the "DEL" text is not shown on the
    // button.
    l << FormCheck{"tbtDel", "QToolButton", "rightWaveAdd",
                   {{"text", str("DEL")},
                    {"toolTip", str("Delete Sound")},
                    {"styleSheet", str("border:none;")},
                    {"toolButtonStyle", en(Qt::ToolButtonIconOnly)}},
                   {}};
    // Only the non-macOS sheet draws this strip's borders and sets its colour; on macOS the sheet
    // is empty.
    l << FormCheck{"rightwaveListIO", "QWidget", "right_stackedWidgetPage1",
                   {{"styleSheet", mac ? str("")
                                       : str("color:black;\nborder:none;\nborder-left: 1px solid grey;\nborder-top:1px solid grey;")}},
                   {}};
    // The import and export buttons expect the same 20x20 icon size and text-beside-icon style.
    l << FormCheck{"btnImportRightWave", "QToolButton", "rightwaveListIO",
                   {{"text", str("IMP SL")},
                    {"toolTip", str("Import Sound List")},
                    {"styleSheet", str("border:none;")},
                    {"iconSize", QSize(20, 20)},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};
    l << FormCheck{"btnExportRightWave", "QToolButton", "rightwaveListIO",
                   {{"text", str("EXP SL")},
                    {"toolTip", str("Export Sound List")},
                    {"styleSheet", str("border:none;")},
                    {"iconSize", QSize(20, 20)},
                    {"toolButtonStyle", en(Qt::ToolButtonTextBesideIcon)}},
                   {}};
}

// Builds one list for the given platform. All left pane entries come first, then the right pane
// entries, in the order they were appended.
FormCheckList sideChecks(bool mac)
{
    FormCheckList l;
    leftPane(l, mac);
    rightPane(l, mac);
    return l;
}

} // namespace

// The macro receives the name side and sideChecks. Its bool argument picks the macOS or the other
// platform's expected values.
ZQE_FORM_CHECKS(side, sideChecks);
