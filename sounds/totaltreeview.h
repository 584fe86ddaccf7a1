#pragma once
// The right-hand sound list (the form's totalWaveTreeView): the sounds that
// go into the kit files and onto the module.

#include "sounds/viewflags.h"

#include <QTreeView>

class QAction;
class QMenu;

class TotalTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TotalTreeView(QWidget* parent = nullptr);
    ~TotalTreeView() override;

    // The context menu's actions, each one object shared by every
    // TotalTreeView (see sounds/classactions.h). Their texts read
    // "Export Sound" and "Delete Sound" in every language.
    static QAction* right_export_sound();
    static QAction* right_del_sound();

    // The style sheet of the context menu.
    static QString menuStyleSheet();

    QMenu* menu = nullptr; // the context menu, child of the view
    bool dclFlag = false;  // true after a double click
    bool isRight = false;  // the last press was made with the right button

signals:
    void sendDoubleClickItem(bool);
    void sendSelectItem(bool);

protected:
    // Right button: the menu runs at the pointer (its items act on the
    // selection as it was), then the ordinary press. A plain press on a
    // sound that is already selected makes it the only selected sound.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
