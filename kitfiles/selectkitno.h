#pragma once
// The "Save File" dialog in which the user ticks the kits to save: all 100
// lead to one BIN, 1 to 99 to one kit INI per ticked kit.
//
// The save fills it with the kit names (recvKitNameList), prepares it
// (initKitIndex), hands it the current choice (recvKitIndexList, 0 = chosen)
// and runs it modally. The answer comes back by signal before exec()
// returns: sendIsClose(true) followed by sendKitIndexState(flags) for Ok
// with at least one kit ticked, sendIsClose(false) for every other way out.

#include <QDialog>
#include <QString>
#include <QVector>

class QStandardItem;
class QStandardItemModel;
class Ui_SelectKitNo;

class SelectKitNo final : public QDialog
{
    Q_OBJECT

public:
    explicit SelectKitNo(QWidget* parent = nullptr);
    ~SelectKitNo() override;

    // Prepares the dialog before each showing: button texts, the answer
    // cleared, one row per kit name under "Kit List" (rows are replaced, so
    // preparing twice does not add rows).
    void initKitIndex();

    // What the dialog holds, for the caller and for tests.
    const QVector<int>& kitIndexes() const { return kitIndexList; }
    const QVector<QString>& kitNames() const { return kitNameList; }
    bool isConfirmed() const { return isClose; }
    QStandardItemModel* listModel() const { return kitIndexListItemModel; }

public slots:
    void recvKitNameList(QVector<QString> names);
    void recvKitIndexList(QVector<int> flags);
    // Escape, the window's close button and the dialog's own close after Ok
    // or Cancel: answers false unless Ok confirmed a selection.
    void reject() override;

signals:
    void sendIsClose(bool confirmed);
    void sendKitIndexState(QVector<int> flags);

private slots:
    void on_selAllRadioButton_clicked();
    void on_selEmpRadioButton_clicked();
    void on_selPartRadioButton_clicked();
    void on_btnSure_clicked();
    void on_btnCancel_clicked();

private:
    // Keeps kitIndexList in step with the check boxes (connected to the
    // model's itemChanged; not a slot, so that it is not taken for a form
    // connection by name).
    void on_kitIndexTreeViewChanged(QStandardItem* item);
    QStandardItem* groupItem() const;
    void setAllChecks(bool ticked);

    Ui_SelectKitNo* ui;
    QStandardItemModel* kitIndexListItemModel = nullptr;
    QVector<int> kitIndexList;  // per kit: 0 = ticked (chosen), 1 = not ticked
    QVector<QString> kitNameList;
    bool isClose = false;
    bool filling = false;  // rows are being built: check changes are not the user's
};
