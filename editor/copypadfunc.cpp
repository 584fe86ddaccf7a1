/*
 * Implements the Pad Copy dialog: recvSrcPad replaces the kit and source pad shown (kit 1, pad 1
 * until then), and each button answers once by sendDstPad, then closes.
 */
#include "editor/copypadfunc.h"

#include "model/namerules.h"
#include "ui_copypadfunc.h"

CopyPadFunc::CopyPadFunc(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_CopyPadFunc)
{
    ui->setupUi(this);
    setWindowTitle(tr("Pad Copy"));
    ui->current_kit_num->setText(QString::number(kit_index));
    ui->srcValue->setValue(src_pad);
    ui->dstValue->setValue(dst_pad);
    ui->srcValue->setEnabled(false);
}

CopyPadFunc::~CopyPadFunc()
{
    delete ui;
}

void CopyPadFunc::recvSrcPad(int kit, int pad)
{
    kit_index = kit;
    src_pad = pad;
    ui->current_kit_num->setText(NameRules::kitFallbackName(kit));
    ui->srcValue->setValue(pad);
}

void CopyPadFunc::on_btnYes_clicked()
{
    emit sendDstPad(kit_index, src_pad, ui->dstValue->value());
    close();
}

void CopyPadFunc::on_btnNo_clicked()
{
    emit sendDstPad(0, 0, 0);
    close();
}

void CopyPadFunc::on_dstValue_valueChanged(int value)
{
    // A value below 1 falls back to the last accepted destination, e.g. 0 after pad 4 gives 4
    // again; setting an equal value emits no further change.
    dst_pad = value < 1 ? old_dst_pad : value;
    ui->dstValue->setValue(dst_pad);
    old_dst_pad = dst_pad;
}
