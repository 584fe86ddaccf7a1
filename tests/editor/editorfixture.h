#pragma once
// Bare widgets with the items and ranges of the form, a document, and the
// kit editor's controllers built on them, for the controller tests. The
// controllers' connectWidgets() stands in for the form's by-name connections.

#include "editor/globalpagecontroller.h"
#include "editor/kitchainpagecontroller.h"
#include "editor/kitcopycontroller.h"
#include "editor/kitnamecontroller.h"
#include "editor/kitpagecontroller.h"
#include "model/kitdocument.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QScopedPointer>
#include <QStackedWidget>
#include <QTreeView>
#include <QWidget>

class EditorFixture {
public:
    EditorFixture();
    ~EditorFixture();

    QWidget root;
    KitDocument doc;
    KitEditorWidgets w;
    GlobalPageWidgets g;
    QStackedWidget* views = nullptr;
    KitChainWidgets c;
    QScopedPointer<KitPageController> page;
    QScopedPointer<GlobalPageController> global;
    QScopedPointer<KitChainPageController> chains;
    QScopedPointer<KitNameController> names;
    QScopedPointer<KitCopyController> copier;

    // Shows the kit settings view (page 2) or the pads view (page 0).
    void showSettings() { views->setCurrentIndex(KitPageWidgets::SettingsPage); }
    void showPads() { views->setCurrentIndex(0); }

    // The user's choices: each sets the widget so that its change signal
    // reaches the controllers as it does in the program.
    void choosePad(int pad);
    void typeKitNumber(const QString& text);
    // Types name into the kit-name field and finishes the edit.
    void editKitName(const QString& name);
    // Edits the name cell of kit index in the kit chain page's list.
    void editListName(int kitIndex, const QString& name);
    // Makes the row of kit index current in the kit chain page's list.
    void selectListKit(int kitIndex);

    // Whether every view shows the current kit alike: the kit number field,
    // the spin box, the kit-name field and label, the pad map and the kit
    // list show the document's number and name. Empty when they agree, else
    // what disagrees.
    QString viewsDisagree() const;

    // The kit records of the whole document as a BIN's SKIT chunk carries
    // them (all 100 kits, names included).
    QByteArray kitChunkBytes() const;
};
