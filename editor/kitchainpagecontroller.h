#pragma once
// The kit chain page: the list of the 100 kits (number and name, the name
// editable), the 20 steps of the chain shown (1 to 8), ON and OFF, confirm,
// clear, and moving a kit up or down the kit order.
//
// The page edits the document's kitChainList and kitChainNameList. A name
// edited in the list is checked by the kit-name rule and, when accepted,
// reaches the kit at once (record, main page's list, the page's list), so
// every view names a kit alike; a refused name comes back with its message.
// Moving a kit takes everything it has along (KitEdits::moveKit) and lets
// the chains' steps follow; the page then reports kitMoved.
//
// The page follows the document: a changed kit refreshes its row and the
// steps, a reset of the kits rebuilds the list, changed chains the steps.

#include "model/kitchains.h"
#include "model/kitedits.h"

#include <QObject>
#include <QString>
#include <QVector>

class KitDocument;
class QGroupBox;
class QLabel;
class QMimeData;
class QModelIndex;
class QRadioButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QStyle;
class QTreeView;
class QWidget;

struct KitChainWidgets {
    QWidget* dialogParent = nullptr;
    QTreeView* kitList = nullptr;                     // kitListtreeView
    QGroupBox* stepBox[KitChains::STEP_COUNT] = {};   // groupStep1 ... groupStep20
    QLabel* stepLabel[KitChains::STEP_COUNT] = {};    // step1Lab ... step20Lab
    QSpinBox* chainNo = nullptr;                      // kitChainNoSpinBox, 1 to 8
    QRadioButton* on = nullptr;                       // rBtnKitChainOn
    QRadioButton* off = nullptr;                      // rBtnKitChainOff
    QStyle* viewStyle = nullptr;                      // the window's proxy style, when set
};

class KitChainPageController : public QObject {
    Q_OBJECT

public:
    KitChainPageController(KitDocument& document, const KitChainWidgets& widgets, QObject* parent = nullptr);
    ~KitChainPageController() override;

    // Start state: the page's names from the main page's, the nine fresh
    // chain records, the kit list, chain 1 with OFF selected.
    void initialise();

    // The list's rows again from the page's names (when the page is shown).
    void rebuildList();
    // Shows the 20 steps of the chain shown, or step (0 to 19) alone.
    void showSteps();
    void showStep(int step);

    // The chain number shown became chain (0 only for a loaded file without
    // a chain ON).
    void chainChosen(int chain);
    void onClicked();
    void offClicked();
    // "Save KIT CHAIN": fixes which chain is ON and its first filled step;
    // the page's names reach the kits.
    void confirm();
    // Empties the chain shown.
    void clearSteps();

    // Moves the kit whose row is current in the list one place up or down.
    // False (nothing changes) without a kit row, or at the ends.
    bool moveKit(KitEdits::Direction direction);

    // The chains of a loaded file (nine records); the chain ON there is
    // shown with ON selected.
    void takeLoadedChains(const QVector<KitChains::KIT_CHAIN>& chains);
    // Chains and names handed back to the kits (confirm, leaving the page).
    void takeBack(const QVector<KitChains::KIT_CHAIN>& chains, const QVector<QString>& names);

    // Drag data of the kit whose row holds index: "mimeformat" with the kit
    // number, "*" and the name in UTF-8, and the name as text; nullptr for
    // an index that is no kit row. The caller owns the result.
    QMimeData* dragData(const QModelIndex& index) const;

    // The chain number shown and whether ON is selected.
    int shownChain() const;
    bool onSelected() const;

    QStandardItemModel* model() const { return list; }
    // The list's group item and its text.
    QStandardItem* groupItem() const;
    static QString groupText() { return QStringLiteral("Kit List"); }
    static QString mimeFormat() { return QStringLiteral("mimeformat"); }

signals:
    // A kit moved from kit index from to kit index to (and the kit at to
    // went to from).
    void kitMoved(int from, int to);
    // Kit index's name was changed in the kit list (or by the names handed
    // back).
    void kitRenamed(int kitIndex);

private:
    void itemChanged(QStandardItem* item);
    void refreshRow(int kitIndex);
    void setNameCell(int row, const QString& name);

    KitDocument& doc;
    KitChainWidgets w;
    QStandardItemModel* list = nullptr;
    bool filling = false;  // the page itself is writing name cells
};
