#pragma once
// The light and dark looks of the main window as data: which form widget
// gets which style sheet and which button which icon. The looks are JSON
// resources, ":/looks/mac.json" for the macOS program's palette-driven look
// and ":/looks/win.json" for the Windows program's two sets
// (resources/looks/), read by readRows. Also the test that tells a dark
// palette from a light one, and the icon refreshes of the two sound models.
//
// The icon refreshes change only the items' decoration, with the model's
// signals blocked: a QStandardItemModel turns every dataChanged (whatever its
// roles) into itemChanged for each item of the range, and itemChanged is
// what the lists' rename handlers listen to. So a restyle emits neither; the
// caller repaints the views that show the model.

#include "model/kitmodel.h"

#include <QString>
#include <QVector>

#include <QHash>
#include <QObject>
#include <QPointer>

class QIcon;
class QPalette;
class QStandardItemModel;
class QWidget;

namespace PaletteLook {

// One form object and its value in each look.
struct Row {
    QString object;
    QString dark;
    QString light;

    QString value(bool isDark) const { return isDark ? dark : light; }
};

// The rows of one set of a looks file: the file is a JSON object whose
// members are the sets, each an array of
//     {"objects": [names...], "dark": value, "light": value}
// read into one row per name, in the file's order. Empty when the file or
// the set is missing.
QVector<Row> readRows(const QString& file, const QString& set);

// Dark when the lightness (0-255) of the palette's Window colour in its
// current colour group is below 128.
bool isDark(const QPalette& palette);

// The macOS program's look (":/looks/mac.json"), read once.
// The style sheets of the restyled form widgets, one row per widget; each
// replaces the widget's whole style sheet.
const QVector<Row>& styleSheets();

// The button icons (resource paths), one row per button.
const QVector<Row>& buttonIcons();

// The logo labels, which are centred and scale their picture in both looks.
const QVector<QString>& logoLabels();

// Style sheets of the pad panel's loop, trigger-type and velocity selectors
// when they are disabled and when they are enabled (the rows "disabled" and
// "enabled" of the set "padSelectors").
QString padSelectorDisabledSheet(bool isDark);
QString padSelectorEnabledSheet(bool isDark);

// While it lives, gives each widget inside window that styleSheets() names
// its style sheet of the look (dark or light) while the form is still being
// built and before anything polished the widget: a container as soon as its
// first child is added, any other widget once the form has gone on to make
// a widget outside it (its name and its own properties are set by then). A
// sheet set on a polished widget re-polishes its whole subtree; set this
// early it costs next to nothing, and the restyle that follows finds it in
// place. A widget polished before either moment keeps its sheet for the
// restyle. An application event filter.
class EarlySheets : public QObject {
public:
    EarlySheets(QWidget* window, bool isDark);
    ~EarlySheets() override;
    EarlySheets(const EarlySheets&) = delete;
    EarlySheets& operator=(const EarlySheets&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives w its sheet if it is pending, inside window and not polished.
    void give(QWidget* w);

    QPointer<QWidget> window;
    QHash<QString, QString> pending; // object name -> sheet
    QVector<QPointer<QWidget>> made; // widgets whose build may not be over
};

// Gives every sound row (the children of each group's first-column item)
// of the sound group tree the icon, without any signal of the model.
// Returns the number of items changed.
int refreshSoundIcons(QStandardItemModel* groups, const QIcon& icon);

// Gives the icon to every sound of the sound list (the children of its
// first top-level item, whose text is the sound's number) whose first
// record with that number in records is locked (wave_lock 0). Other rows
// keep their icon. No signal of the model; returns the number of items
// changed.
int refreshLockIcons(QStandardItemModel* list, const QVector<KitModel::SOUND_INDEX>& records, const QIcon& icon);

} // namespace PaletteLook
