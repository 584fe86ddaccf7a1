/*
 * A modal choice of kits for saving: recvKitNameList gives the names, initKitIndex builds one
 * checkable row per name under a single group row, and recvKitIndexList then ticks those rows from
 * the flags. The names must therefore arrive before initKitIndex, and the flags after it. Ticking
 * a box, whether by hand or through Select All or Deselect All, writes the flag of its row back
 * through itemChanged. OK confirms only when at least one kit is chosen; it then sends the
 * confirmation followed by the flags.
 */
#include "kitfiles/selectkitno.h"

#include "ui_selectkitno.h"

#include <QStandardItemModel>

namespace {

// Flag values per kit: 0 marks a chosen kit, and 1 is what unticking writes.
constexpr int CHOSEN = 0;
constexpr int NOT_CHOSEN = 1;

} // namespace

SelectKitNo::SelectKitNo(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_SelectKitNo)
{
    ui->setupUi(this);
    setWindowTitle(tr("Save File"));
    ui->textBrowser->setText(tr("**Note**\r\nThe name must be no longer than 10 charecters\r\nin length to show up "
                                "correctly in the zeltor Orvane Beat Deck."));
    isClose = false;

    kitIndexListItemModel = new QStandardItemModel(ui->kitIndexTreeView);
    ui->kitIndexTreeView->setModel(kitIndexListItemModel);
    kitIndexListItemModel->setHorizontalHeaderLabels({tr("Kit No."), tr("Name")});
    ui->kitIndexTreeView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(kitIndexListItemModel, &QStandardItemModel::itemChanged, this, &SelectKitNo::on_kitIndexTreeViewChanged);
}

SelectKitNo::~SelectKitNo()
{
    delete ui;
}

QStandardItem* SelectKitNo::groupItem() const
{
    return kitIndexListItemModel->rowCount() > 0 ? kitIndexListItemModel->item(0, 0) : nullptr;
}

void SelectKitNo::initKitIndex()
{
    ui->selAllRadioButton->setText(tr("Select All"));
    ui->selEmpRadioButton->setText(tr("Deselect All"));
    ui->selPartRadioButton->setText(tr("Select"));
    ui->btnSure->setText(tr("Ok"));
    ui->btnCancel->setText(tr("Cancel"));
    ui->selPartRadioButton->hide();

    // Reset on each showing, so that a confirmation from an earlier showing does not keep reject
    // from answering false.
    isClose = false;

    QStandardItem* group = groupItem();
    if (!group) {
        group = new QStandardItem(tr("Kit List"));
        kitIndexListItemModel->appendRow(group);
    }
    // While rows are rebuilt, on_kitIndexTreeViewChanged ignores item changes, so the flags are
    // not written from rows being replaced.
    filling = true;
    // The group row is kept across showings, and its child rows are replaced in place; new number
    // items start unticked.
    for (int i = 0; i < kitNameList.size(); ++i) {
        auto* number = new QStandardItem(QString::number(i + 1));
        number->setCheckable(true);
        group->setChild(i, 0, number);
        group->setChild(i, 1, new QStandardItem(kitNameList.at(i)));
    }
    // Rows of kits that are no longer listed go.
    if (group->rowCount() > kitNameList.size())
        group->removeRows(kitNameList.size(), group->rowCount() - kitNameList.size());
    filling = false;
}

void SelectKitNo::recvKitNameList(QVector<QString> names)
{
    kitNameList = names;
}

void SelectKitNo::recvKitIndexList(QVector<int> flags)
{
    kitIndexList = flags;
    ui->selAllRadioButton->setChecked(false);
    ui->selEmpRadioButton->setChecked(false);
    // Only the Select button ends up checked, so of the three branches below only the last runs,
    // ticking the rows from the flags just received.
    ui->selPartRadioButton->setChecked(true);
    if (ui->selAllRadioButton->isChecked())
        on_selAllRadioButton_clicked();
    if (ui->selEmpRadioButton->isChecked())
        on_selEmpRadioButton_clicked();
    if (ui->selPartRadioButton->isChecked())
        on_selPartRadioButton_clicked();
}

// Each box changed here passes through on_kitIndexTreeViewChanged, so Select All sets every listed
// flag to 0.
void SelectKitNo::setAllChecks(bool ticked)
{
    QStandardItem* group = groupItem();
    if (!group)
        return;
    for (int r = 0; r < group->rowCount(); ++r) {
        if (QStandardItem* box = group->child(r, 0))
            box->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void SelectKitNo::on_selAllRadioButton_clicked()
{
    if (ui->selAllRadioButton->isChecked())
        setAllChecks(true);
}

void SelectKitNo::on_selEmpRadioButton_clicked()
{
    if (ui->selEmpRadioButton->isChecked())
        setAllChecks(false);
}

void SelectKitNo::on_selPartRadioButton_clicked()
{
    if (!ui->selPartRadioButton->isChecked())
        return;
    QStandardItem* group = groupItem();
    if (!group)
        return;
    for (int r = 0; r < group->rowCount(); ++r) {
        if (QStandardItem* box = group->child(r, 0)) {
            // A row past the end of the flags stays unticked. For example, flags {0,1} with three
            // rows give ticked, unticked, unticked.
            const bool ticked = r < kitIndexList.size() && kitIndexList.at(r) == CHOSEN;
            box->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void SelectKitNo::on_kitIndexTreeViewChanged(QStandardItem* item)
{
    if (filling || !item || item->column() != 0 || !item->parent() || item->parent() != groupItem())
        return;
    const int r = item->row();
    // Rows without a flag change nothing; the flag list never grows here.
    if (r < 0 || r >= kitIndexList.size())
        return;
    switch (item->checkState()) {
    case Qt::Checked:
        kitIndexList[r] = CHOSEN;
        break;
    case Qt::Unchecked:
        kitIndexList[r] = NOT_CHOSEN;
        break;
    case Qt::PartiallyChecked:
        break;
    }
}

void SelectKitNo::on_btnSure_clicked()
{
    // OK with no kit chosen answers false, as Cancel does, and sends no flags.
    if (kitIndexList.contains(CHOSEN)) {
        isClose = true;
        emit sendIsClose(true);
        emit sendKitIndexState(QVector<int>(kitIndexList));
    } else {
        isClose = false;
        emit sendIsClose(false);
    }
    close();
}

void SelectKitNo::on_btnCancel_clicked()
{
    isClose = false;
    emit sendIsClose(false);
    close();
}

void SelectKitNo::reject()
{
    // close() after OK reaches reject, and isClose keeps that from following the confirmation with
    // a false answer.
    if (!isClose)
        emit sendIsClose(false);
    QDialog::reject();
}
