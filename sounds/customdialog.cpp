/*
 * Shows the outcome of a sound export as plain text; its OK button emits sendOK and then closes
 * the dialog.
 */
#include "sounds/customdialog.h"

#include "ui_customdialog.h"

CustomDialog::CustomDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_CustomDialog)
{
    ui->setupUi(this);
    mySoundList.clear();
    setWindowTitle(tr("Export Sound"));
    ui->textEdit->clear();
}

CustomDialog::~CustomDialog()
{
    delete ui;
}

QString CustomDialog::resultText(const QStringList& names, const QString& path)
{
    const QString crlf = QStringLiteral("\r\n");
    // Names {"a","b"} with path "/x" give "a,  b", the success line, "File location:" and "/x",
    // separated by CRLF.
    return names.join(tr(",  ")) + crlf + tr("is successfully exported.") + crlf + tr("File location:") + crlf + path;
}

QString CustomDialog::shownText() const
{
    return ui->textEdit->toPlainText();
}

void CustomDialog::recvSoundExportList(QStringList names, QString path)
{
    // Plain text: a sound name is never read as markup.
    ui->textEdit->setPlainText(resultText(names, path));
}

void CustomDialog::on_btnOKSucc_clicked()
{
    // sendOK is emitted before close(), so receivers run while the dialog is still open.
    emit sendOK();
    close();
}
