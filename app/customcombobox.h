#pragma once
// A combo box that announces each opening of its list.

#include <QComboBox>

class CustomComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CustomComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

signals:
    void sendClick();
};
