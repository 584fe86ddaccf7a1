#pragma once
// Bare widgets with the items and ranges of the form, a document, and the
// kit editor's controllers built on them, for the controller tests. The
// controllers' connectWidgets() stands in for the form's by-name connections.

#include "editor/globalpagecontroller.h"
#include "editor/kitpagecontroller.h"
#include "model/kitdocument.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QScopedPointer>
#include <QStackedWidget>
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
    QScopedPointer<KitPageController> page;
    QScopedPointer<GlobalPageController> global;

    // Shows the kit settings view (page 2) or the pads view (page 0).
    void showSettings() { views->setCurrentIndex(KitPageWidgets::SettingsPage); }
    void showPads() { views->setCurrentIndex(0); }

    // The user's choices: each sets the widget so that its change signal
    // reaches the controllers as it does in the program.
    void choosePad(int pad);
    void typeKitNumber(const QString& text);

    // The kit records of the whole document as a BIN's SKIT chunk carries
    // them (all 100 kits, names included).
    QByteArray kitChunkBytes() const;
};
