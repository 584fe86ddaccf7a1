// Message boxes of the window and the answers of its small dialogs.
#include "app/mainwindow1.h"

#include "services/dialogservice.h"

#if !ZQE_FLAVOUR_MAC
int MainWindow1::qMessageBoxYesOrNo(QString title, QString text)
{
    const QString warning = tr("Warning");
    const QString information = tr("Information");
    const QString question = tr("Question");

    DialogService::Message m;
    m.title = title;
    m.text = text;
    if (title == warning)
        m.icon = DialogService::Icon::Warning;
    else if (title == information)
        m.icon = DialogService::Icon::Information;
    else if (title == question)
        m.icon = DialogService::Icon::Question;
    m.buttons = QMessageBox::Yes | QMessageBox::No;
    m.captions.insert(QMessageBox::Yes, tr("Yes"));
    m.captions.insert(QMessageBox::No, tr("No"));
    return DialogService::show(m);
}

int MainWindow1::qMessageBoxOK(QString title, QString text)
{
    DialogService::Message m;
    m.title = title;
    m.text = text;
    m.buttons = QMessageBox::Ok;
    m.captions.insert(QMessageBox::Ok, tr("Ok"));
    return DialogService::show(m);
}

void MainWindow1::recvYesOrNo(int flag)
{
    // The tip dialog sends its answer from its own button and closes itself
    // afterwards, so it is only forgotten here.
    isYesOrNo = flag != 0;
    impTip = nullptr;
}
#endif

void MainWindow1::recvOK()
{
    // The result dialog emits from its OK button and closes itself afterwards.
    custom = nullptr;
}
