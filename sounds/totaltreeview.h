#pragma once
// The right-hand sound list (the form's totalWaveTreeView): the sounds that
// go into the kit files and onto the module.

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

signals:
    void sendSelectItem(bool);
};
