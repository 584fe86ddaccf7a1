#include "app/palettelook.h"

#include "app/appearance.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QWidget>

namespace PaletteLook {

namespace {

const QString MacLooks = QStringLiteral(":/looks/mac.json");

QString padSelectorSheet(const QString& state, bool isDark)
{
    static const QVector<Row> rows = readRows(MacLooks, QStringLiteral("padSelectors"));
    for (const Row& row : rows) {
        if (row.object == state)
            return row.value(isDark);
    }
    return QString();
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

QVector<Row> readRows(const QString& file, const QString& set)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray entries = QJsonDocument::fromJson(f.readAll()).object().value(set).toArray();
    QVector<Row> rows;
    for (const QJsonValue& entry : entries) {
        const QJsonObject e = entry.toObject();
        const QString dark = e.value(QLatin1String("dark")).toString();
        const QString light = e.value(QLatin1String("light")).toString();
        for (const QJsonValue& object : e.value(QLatin1String("objects")).toArray())
            rows.append({object.toString(), dark, light});
    }
    return rows;
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

const QVector<Row>& styleSheets()
{
    static const QVector<Row> rows = readRows(MacLooks, QStringLiteral("sheets"));
    return rows;
}

const QVector<Row>& buttonIcons()
{
    static const QVector<Row> rows = readRows(MacLooks, QStringLiteral("icons"));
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
    return padSelectorSheet(QStringLiteral("disabled"), isDark);
}

QString padSelectorEnabledSheet(bool isDark)
{
    return padSelectorSheet(QStringLiteral("enabled"), isDark);
}

EarlySheets::EarlySheets(QWidget* window, bool isDark)
    : window(window)
{
    for (const Row& row : styleSheets())
        pending.insert(row.object, row.value(isDark));
    QCoreApplication::instance()->installEventFilter(this);
}

EarlySheets::~EarlySheets()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

namespace {

// Whether inner is outer or lies inside it. Walks the object tree, which
// also leads out of pop-ups (a combo box's list) to the widget they belong to.
bool inside(const QObject* inner, const QObject* outer)
{
    for (const QObject* o = inner; o; o = o->parent()) {
        if (o == outer)
            return true;
    }
    return false;
}

} // namespace

bool EarlySheets::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ChildAdded && type != QEvent::Polish) || pending.isEmpty() || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // Only the window's own widgets count; a widget made without a parent
    // (a combo box's list, before the combo box takes it) is none of them.
    if (!window || !inside(watched, window))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ChildAdded) {
        auto* parent = static_cast<QWidget*>(watched);
        // A widget is made outside the widgets made before it: their builds
        // are over.
        for (int i = 0; i < made.size();) {
            QWidget* w = made.at(i);
            if (w && inside(parent, w)) {
                ++i;
                continue;
            }
            if (w)
                give(w);
            made.remove(i);
        }
        give(parent);
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            made.append(static_cast<QWidget*>(child));
    } else {
        // A finished part of the form (a page put into its stack) is
        // polished before anything else is made: the widgets inside it get
        // their sheets first. The filter sees the event before the widget
        // is polished.
        for (int i = 0; i < made.size();) {
            QWidget* w = made.at(i);
            if (w && (inside(watched, w) || !inside(w, watched))) {
                ++i;
                continue;
            }
            if (w)
                give(w);
            made.remove(i);
        }
    }
    return QObject::eventFilter(watched, event);
}

void EarlySheets::give(QWidget* w)
{
    if (w->testAttribute(Qt::WA_WState_Polished) || !window || !window->isAncestorOf(w))
        return;
    const auto it = pending.find(w->objectName());
    if (it == pending.end())
        return;
    w->setStyleSheet(it.value());
    pending.erase(it);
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
