#pragma once
// The result window of Export Sound: the exported file names and the folder
// they went to.

#include <QDialog>
#include <QStringList>

class Ui_CustomDialog;

class CustomDialog final : public QDialog {
    Q_OBJECT

public:
    explicit CustomDialog(QWidget* parent = nullptr);
    ~CustomDialog() override;

    // The text the window shows for these names and that folder: the names
    // joined by ",  ", then on their own lines "is successfully exported.",
    // "File location:" and the folder (CR LF between them).
    static QString resultText(const QStringList& names, const QString& path);

    // The text shown now.
    QString shownText() const;

signals:
    // The OK button was pressed; the window closes right after.
    void sendOK();

public slots:
    void recvSoundExportList(QStringList names, QString path);

private slots:
    void on_btnOKSucc_clicked();

private:
    Ui_CustomDialog* ui;
    QStringList mySoundList;
};
