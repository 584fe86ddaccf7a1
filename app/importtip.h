#pragma once
// Small dialog that shows a message and asks yes or no.

#include <QDialog>

class Ui_ImportTip;

class ImportTip final : public QDialog {
    Q_OBJECT

public:
    explicit ImportTip(QWidget* parent = nullptr);
    ~ImportTip() override;

signals:
    // 1 for Yes, 0 for No.
    void sendYesOrNo(int flag);

public slots:
    void recvTipMes(QString tipMes);

private slots:
    void on_btnYes_clicked();
    void on_btnNo_clicked();

private:
    Ui_ImportTip* ui;
};
