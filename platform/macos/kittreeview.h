#pragma once
// The kit list of the kit-chain view in the macOS program (the form's
// kitListtreeView). It tells the list's press handler whether the last
// mouse event was a double click, so that a double click starts no drag.

#include <QTreeView>

// True when the last mouse event that reached KitTreeView's double-click
// handler was a double click; cleared by the kit list's press handler.
extern bool isKitDoubleClick;

class KitTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit KitTreeView(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
