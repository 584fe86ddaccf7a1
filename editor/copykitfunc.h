#pragma once
// The "Kit Copy" dialog: shows the source kit it was given (K001 ... K100)
// and asks for the destination kit. It is shown without being modal and
// answers by sendDstKit: the destination kit number (1 to 100) for OK, 0 for
// Cancel. Closing it by its title bar answers nothing.

#include <QDialog>

class Ui_CopyKitFunc;

class CopyKitFunc final : public QDialog
{
    Q_OBJECT

public:
    explicit CopyKitFunc(QWidget* parent = nullptr);
    ~CopyKitFunc() override;

    int src_kit = 1;      // source kit number last received
    int dst_kit = 1;      // destination kit number chosen
    int old_dst_kit = 1;  // previous accepted destination

signals:
    void sendDstKit(int kit);

public slots:
    // The kit number (1 to 100) to copy from.
    void recvSrcKit1(int kit);

private slots:
    void on_btnKitOk_clicked();
    void on_btnKitNo_clicked();
    void on_dstKitBox_valueChanged(int value);

private:
    Ui_CopyKitFunc* ui;
};
