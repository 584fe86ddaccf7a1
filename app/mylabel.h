#pragma once
// A plain label class.

#include <QLabel>

class MyLabel : public QLabel {
    Q_OBJECT

public:
    explicit MyLabel(QWidget* parent = nullptr);
};
