// The two appearance sets of the main page (Windows program) and the
// system's dark-mode setting; the macOS program's restyling on every palette
// change. The looks themselves are data (resources/looks/, read through
// PaletteLook).
#include "app/appearance.h"

#include "app/mainwindow1.h"
#include "app/palettelook.h"
#include "editor/kitpagecontroller.h"
#include "editor/padpanelcontroller.h"
#include "platform/themequery.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QIcon>
#include <QStandardItemModel>
#include <QTreeView>

#if !ZQE_FLAVOUR_MAC

bool MainWindow1::isSystemDarkMode()
{
    return ThemeQuery::isDark(ThemeQuery::appsUseLightTheme());
}

namespace {

// A widget of the window's look by its name in the looks file; "view.header"
// is the header of the tree view "view".
QWidget* lookWidget(QWidget* window, const QString& name)
{
    const QString header = QStringLiteral(".header");
    if (name.endsWith(header)) {
        auto* view = window->findChild<QTreeView*>(name.chopped(header.size()));
        return view ? view->header() : nullptr;
    }
    return window->findChild<QWidget*>(name);
}

} // namespace

void MainWindow1::checkTheme(bool mode)
{
    isDarkMode = mode;
    static const QVector<PaletteLook::Row> sheets
        = PaletteLook::readRows(QStringLiteral(":/looks/win.json"), QStringLiteral("sheets"));
    static const QVector<PaletteLook::Row> icons
        = PaletteLook::readRows(QStringLiteral(":/looks/win.json"), QStringLiteral("icons"));
    for (const PaletteLook::Row& row : sheets) {
        if (QWidget* w = lookWidget(this, row.object))
            w->setStyleSheet(row.value(mode));
    }
    for (const PaletteLook::Row& row : icons) {
        if (auto* b = findChild<QAbstractButton*>(row.object))
            b->setIcon(QIcon(row.value(mode)));
    }

    // Icons of the sounds of the local sound library and lock icons of the
    // sound list; a new icon is no edit of the item.
    if (PaletteLook::refreshSoundIcons(soundListItemModel, QIcon(Appearance::soundIcon(mode))) > 0)
        ui->waveGroupTreeView->viewport()->update();
    if (PaletteLook::refreshLockIcons(totalListItemModel, waveLoadKitAttrList, QIcon(Appearance::lockIcon(mode))) > 0)
        ui->totalWaveTreeView->viewport()->update();
}

#else

void MainWindow1::updateUI()
{
    isDarkMode = PaletteLook::isDark(QApplication::style()->standardPalette());
    const bool dark = isDarkMode;

    // One walk over the window finds the widgets the look names (the
    // form's object names are unique).
    QHash<QString, QWidget*> named;
    for (const PaletteLook::Row& row : PaletteLook::styleSheets())
        named.insert(row.object, nullptr);
    for (const QString& name : PaletteLook::logoLabels())
        named.insert(name, nullptr);
    for (QWidget* w : findChildren<QWidget*>()) {
        const auto it = named.find(w->objectName());
        if (it != named.end() && !it.value())
            it.value() = w;
    }

    // A widget that already has its sheet is left alone: a new sheet, even
    // the same one, re-polishes the widget's whole subtree.
    for (const PaletteLook::Row& row : PaletteLook::styleSheets()) {
        QWidget* w = named.value(row.object);
        const QString sheet = row.value(dark);
        if (w && w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
    }
    for (const QString& name : PaletteLook::logoLabels()) {
        if (auto* logo = qobject_cast<QLabel*>(named.value(name))) {
            logo->setAlignment(Qt::AlignHCenter);
            logo->setScaledContents(true);
        }
    }
    // The form gives the buttons the light icons; pictures are decoded only
    // when the look of the icons changes.
    if (buttonIconsDark != dark) {
        for (const PaletteLook::Row& row : PaletteLook::buttonIcons()) {
            if (QAbstractButton* b = findChild<QAbstractButton*>(row.object))
                b->setIcon(QIcon(row.value(dark)));
        }
        buttonIconsDark = dark;
    }

    // The item icons; the models do not exist yet during construction. A
    // new icon is no edit of the item: no name changes, no message.
    if (PaletteLook::refreshSoundIcons(soundListItemModel, QIcon(Appearance::soundIcon(dark))) > 0)
        ui->waveGroupTreeView->viewport()->update();
    if (PaletteLook::refreshLockIcons(totalListItemModel, waveLoadKitAttrList, QIcon(Appearance::lockIcon(dark))) > 0)
        ui->totalWaveTreeView->viewport()->update();
    // Rows the lists make from now on take the icons of this look.
    if (soundListPage)
        soundListPage->setLockIcon(QIcon(Appearance::lockIcon(dark)));
    if (soundGroups)
        soundGroups->setSoundIcon(QIcon(Appearance::soundIcon(dark)));

    // The pad panel's selectors take the look's sheets from now on.
    if (kitPage) {
        kitPage->padPanel().setStateSheets(
            PaletteLook::padSelectorDisabledSheet(dark), PaletteLook::padSelectorEnabledSheet(dark));
    }
}

#endif
