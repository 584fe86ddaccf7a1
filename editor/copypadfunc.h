#pragma once
// The "Pad Copy" dialog: shows the kit and the source pad it was given and
// asks for the destination pad (PAD1 to PAD9). It is shown without being
// modal and answers by sendDstPad: (kit, source, destination), all counted
// from 1, for OK, and (0, 0, 0) for Cancel. Closing it by its title bar
// answers nothing.

#include <QDialog>

class Ui_CopyPadFunc;

class CopyPadFunc final : public QDialog
{
    Q_OBJECT

public:
    explicit CopyPadFunc(QWidget* parent = nullptr);
    ~CopyPadFunc() override;

    int kit_index = 1;    // kit number last received
    int src_pad = 1;      // source pad number last received
    int dst_pad = 1;      // destination pad chosen
    int old_dst_pad = 1;  // previous accepted destination

signals:
    void sendDstPad(int kit, int srcPad, int dstpad);

public slots:
    // The kit (1 to 100) and the pad (1 to 9) to copy from.
    void recvSrcPad(int kit, int pad);

private slots:
    void on_btnYes_clicked();
    void on_btnNo_clicked();
    void on_dstValue_valueChanged(int value);

private:
    Ui_CopyPadFunc* ui;
};
