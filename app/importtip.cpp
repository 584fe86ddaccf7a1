/*
 * Shows a message that recvTipMes sets and asks yes or no; each button emits sendYesOrNo with its
 * answer and then closes the dialog.
 */
#include "app/importtip.h"

#include "ui_importtip.h"

ImportTip::ImportTip(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_ImportTip)
{
    ui->setupUi(this);
    setWindowTitle(tr("Warning"));
    // The form's own text is cleared, so the dialog stays blank until recvTipMes gives one.
    ui->textEdit->clear();
}

ImportTip::~ImportTip()
{
    delete ui;
}

void ImportTip::recvTipMes(QString tipMes)
{
    ui->textEdit->clear();
    ui->textEdit->setText(tipMes);
}

void ImportTip::on_btnYes_clicked()
{
    emit sendYesOrNo(1);
    close();
}

void ImportTip::on_btnNo_clicked()
{
    emit sendYesOrNo(0);
    close();
}
