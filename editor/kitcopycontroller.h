#pragma once
// Kit Copy: the current kit is copied onto another kit slot. The dialogs
// (the window's and the kit-name field's own) always show the current kit as
// their source; the answer names the destination (0 for Cancel). The copy
// commits the kit settings view first, then takes everything the source kit
// has (record, pads, link groups, effect memories, name) to the destination.

#include <QObject>

class KitDocument;
class KitPageController;
class QWidget;

class KitCopyController : public QObject {
    Q_OBJECT

public:
    KitCopyController(KitDocument& document, KitPageController& page, QWidget* dialogParent,
        QObject* parent = nullptr);

    // The source kit number (the current kit).
    int source() const;

    // A dialog answered with destination kit number dst (0 or less: Cancel).
    // True when a kit was copied ("Copy completed." shown).
    bool answer(int dst);

signals:
    // The source the dialogs show: the current kit number, sent whenever it
    // changes.
    void sourceChanged(int kitNumber);

private:
    KitDocument& doc;
    KitPageController& page;
    QWidget* dialogParent;
};
