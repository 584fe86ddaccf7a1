#include "app/palettelook.h"

#include "app/appearance.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace PaletteLook {

namespace {

void addRows(QVector<Row>& rows, std::initializer_list<const char*> objects, const char* dark, const char* light)
{
    for (const char* object : objects)
        rows.append({QString::fromLatin1(object), QString::fromLatin1(dark), QString::fromLatin1(light)});
}

QVector<Row> makeStyleSheets()
{
    QVector<Row> rows;
    addRows(rows,
        {"waveGroup_widget", "waveGroupTreeView", "kitListtreeView", "widget_13", "soundListTreeView", "widget_15",
            "bottomColorComboBox", "label_130", "workColorComboBox", "label_132", "pedalType", "pedalWidget",
            "groupBox_7", "padGroupBox", "widget_11", "widget_12", "orderWidget", "totalWaveTreeView", "rightWaveAdd",
            "groupBox_5"},
        "color:white;", "color:black;");
    addRows(rows, {"label_27", "version", "globalPadComboBox", "masterEffectComboBox", "ledTypeComboBox", "ledLogoComboBox"},
        "color:white", "color:black");
    addRows(rows, {"widget_7", "widget_8"}, "color:white;font: 12pt 'PingFang SC';",
        "color:black;font: 12pt 'PingFang SC';");
    addRows(rows, {"rightwaveListIO"},
        "color:white; font: 13pt 'PingFang SC'; border:none; border-left: 1px solid grey; border-top:1px solid grey;",
        "color:black; font: 13pt 'PingFang SC'; border:none; border-left: 1px solid grey; border-top:1px solid grey;");
    addRows(rows, {"rightWaveWidget"},
        "color:white;border:none;border-left: 1px solid grey;border-bottom: 1px solid grey;",
        "color:black;border:none;border-left: 1px solid grey;border-bottom: 1px solid grey;");
    addRows(rows, {"hhLayer4SpinBox"}, "background-color: rgb(200, 200, 200); color:white;",
        "background-color: rgb(200, 200, 200); color:black;");
    addRows(rows, {"addWaveGroup"}, "border:none; color:white; QToolTip{background-color: white; color: black;}",
        "border:none; QToolTip{ background-color: white; color: black;}");
    addRows(rows, {"addWaveFile", "delWaveGroup"},
        "border:none; color:white; QToolTip{ background-color: white; color: black;}",
        "border:none; QToolTip{ background-color: white; color: black;}");
    addRows(rows, {"labLogo1", "labLogo2", "labLogo3"}, "border-image:url(:/images/zeltor3.bmp); ",
        "border-image:url(:/images/zeltor2.bmp);");
    return rows;
}

QVector<Row> makeButtonIcons()
{
    QVector<Row> rows;
    addRows(rows, {"addWaveGroup"}, ":/images/createSound2.png", ":/images/createSound1.png");
    addRows(rows, {"addWaveFile", "tbtAddWave", "btnImportClickWave"}, ":/images/waveImport2.png",
        ":/images/waveImport1.png");
    addRows(rows, {"delWaveGroup", "tbtDel", "btnDelClick"}, ":/images/del2.png", ":/images/del.png");
    addRows(rows, {"moveUpKit"}, ":/images/kitUp2.png", ":/images/kitUp1.png");
    addRows(rows, {"moveDownKit"}, ":/images/kitDown2.png", ":/images/kitDown1.png");
    addRows(rows, {"btnClearHHWave"}, ":/images/clear2.png", ":/images/clear1.png");
    addRows(rows, {"btnExportRightWave"}, ":/images/export_wave2.png", ":/images/export_wave.png");
    addRows(rows, {"btnImportRightWave"}, ":/images/import_wave2.png", ":/images/import_wave.png");
    return rows;
}

// Sets the icon of an item (signals of its model blocked); false for no item.
bool setIconQuietly(QStandardItem* item, const QIcon& icon)
{
    if (!item)
        return false;
    item->setIcon(icon);
    return true;
}

} // namespace

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

const QVector<Row>& styleSheets()
{
    static const QVector<Row> rows = makeStyleSheets();
    return rows;
}

const QVector<Row>& buttonIcons()
{
    static const QVector<Row> rows = makeButtonIcons();
    return rows;
}

const QVector<QString>& logoLabels()
{
    static const QVector<QString> labels = {
        QStringLiteral("labLogo1"), QStringLiteral("labLogo2"), QStringLiteral("labLogo3")};
    return labels;
}

QString padSelectorDisabledSheet(bool isDark)
{
    return isDark ? QStringLiteral("background-color: rgb(200, 200, 200); color:black;")
                  : QStringLiteral("background-color: rgb(200, 200, 200);");
}

QString padSelectorEnabledSheet(bool isDark)
{
    return isDark ? QStringLiteral("background-color: rgb(58, 58, 58);color:white;")
                  : QStringLiteral("background-color: rgb(250, 250, 250);");
}

int refreshSoundIcons(QStandardItemModel* groups, const QIcon& icon)
{
    if (!groups)
        return 0;
    int changed = 0;
    const int rows = groups->rowCount();
    {
        const QSignalBlocker quiet(groups);
        for (int r = 0; r < rows; ++r) {
            QStandardItem* group = groups->item(r, 0);
            if (!group)
                continue;
            for (int c = 0; c < group->rowCount(); ++c)
                changed += setIconQuietly(group->child(c, 0), icon) ? 1 : 0;
        }
    }
    return changed;
}

int refreshLockIcons(QStandardItemModel* list, const QVector<KitModel::SOUND_INDEX>& records, const QIcon& icon)
{
    QStandardItem* root = list ? list->item(0, 0) : nullptr;
    if (!root)
        return 0;
    // The first record of each number decides.
    QHash<quint16, bool> locked;
    locked.reserve(records.size());
    for (const KitModel::SOUND_INDEX& s : records) {
        if (!locked.contains(s.wave_No))
            locked.insert(s.wave_No, s.wave_lock == 0);
    }
    int changed = 0;
    {
        const QSignalBlocker quiet(list);
        for (int c = 0; c < root->rowCount(); ++c) {
            QStandardItem* entry = root->child(c, 0);
            if (entry && locked.value(Appearance::listEntryNumber(entry->text()), false))
                changed += setIconQuietly(entry, icon) ? 1 : 0;
        }
    }
    return changed;
}

} // namespace PaletteLook

namespace Appearance {

QString soundIcon(bool dark)
{
    return dark ? QStringLiteral(":/images/song16x16.png") : QStringLiteral(":/images/song16x16_2.png");
}

QString lockIcon(bool dark)
{
    return dark ? QStringLiteral(":/images/lock2.png") : QStringLiteral(":/images/lock.png");
}

quint16 listEntryNumber(const QString& text)
{
    return quint16(text.toUInt() & 0xFFFFu);
}

} // namespace Appearance
