#pragma once
// The list of local sound groups (the form's waveGroupTreeView).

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

#if ZQE_FLAVOUR_MAC
signals:
    void leftbuttonSignal(QModelIndex);
#endif
};
