/*
 * Implements the Kit Copy dialog: recvSrcKit1 replaces the source kit shown (kit 1 until then),
 * and each button answers once by sendDstKit, then closes.
 */
#include "editor/copykitfunc.h"

#include "model/namerules.h"
#include "ui_copykitfunc.h"

CopyKitFunc::CopyKitFunc(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_CopyKitFunc)
{
    ui->setupUi(this);
    setWindowTitle(tr("Kit Copy"));
    ui->labKitName->setText(NameRules::kitFallbackName(src_kit));
    ui->srcKitBox->setEnabled(false);
    ui->srcKitBox->setValue(src_kit);
    ui->dstKitBox->setValue(dst_kit);
}

CopyKitFunc::~CopyKitFunc()
{
    delete ui;
}

void CopyKitFunc::recvSrcKit1(int kit)
{
    src_kit = kit;
    ui->srcKitBox->setValue(kit);
    ui->labKitName->setText(NameRules::kitFallbackName(kit));
}

void CopyKitFunc::on_btnKitOk_clicked()
{
    emit sendDstKit(ui->dstKitBox->value());
    close();
}

void CopyKitFunc::on_btnKitNo_clicked()
{
    emit sendDstKit(0);
    close();
}

void CopyKitFunc::on_dstKitBox_valueChanged(int value)
{
    // A value below 1 falls back to the last accepted destination, e.g. 0 after 7 gives 7 again.
    dst_kit = value < 1 ? old_dst_kit : value;
    ui->dstKitBox->setValue(dst_kit);
    old_dst_kit = dst_kit;
}
