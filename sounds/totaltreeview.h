#pragma once
// The right-hand sound list (the form's totalWaveTreeView): the sounds that
// go into the kit files and onto the module.

#include "sounds/viewflags.h"

#include <QPersistentModelIndex>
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

public:
    // While a press is handled (and a drag it starts runs), and when the
    // view brings the row pressed last into view after the double-click
    // time, it scrolls only up and down to the row: no column leaves the
    // view. A key press ends the latter.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    // Right button: a row that is not selected becomes the only selected
    // one, the menu runs at the pointer (its items act on the selection),
    // then the ordinary press. A plain press on a sound that is already
    // selected makes it the only selected sound.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_pressing = false;  // inside mousePressEvent
    QPersistentModelIndex m_pressedRow;  // the cell of the last mouse press
};
