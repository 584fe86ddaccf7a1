#pragma once
// The list of local sound groups (the form's waveGroupTreeView).

#include "sounds/viewflags.h"

#include <QModelIndex>
#include <QTreeView>

class QAction;
class QMenu;

class WaveTreeView1 : public QTreeView {
    Q_OBJECT
public:
    explicit WaveTreeView1(QWidget* parent = nullptr);
    ~WaveTreeView1() override;

    // The Delete Sound action of the context menu, one object shared by
    // every WaveTreeView1 (see sounds/classactions.h). Its text reads
    // "Delete Sound" in every language.
    static QAction* del_sound();

    QMenu* menu = nullptr; // the context menu, child of the view
    // True when the latest press had exactly the right button down (the
    // context menu opened); no drag follows such a press.
    bool isLeftWave = false;

#if ZQE_FLAVOUR_MAC
signals:
    void leftbuttonSignal(QModelIndex);
#endif

protected:
    // Right button: a row that is not selected becomes the only selected
    // one, the menu runs at the pointer (Delete Sound acts on the rows
    // selected), then the ordinary press. A press on a group or on no row
    // selects that row alone before the ordinary press.
    void mousePressEvent(QMouseEvent* event) override;
#if ZQE_FLAVOUR_MAC
    // Clears leftbuttonflag, then the ordinary release.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Sets isDoubleClick (true for a double-click event), then the ordinary
    // double click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // With two or more selected items the press handler is run first,
    // through leftbuttonSignal with leftbuttonflag set, and drags each
    // selected sound; then the ordinary drag start. leftbuttonflag is false
    // when it returns.
    void startDrag(Qt::DropActions supportedActions) override;
#endif
};
