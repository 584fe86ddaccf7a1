#pragma once
// The name label of a pad cell on the pad map. A left press selects the pad,
// a right press opens the pad menu; both report the label's object name. A
// long name is drawn shortened and never widens the cell (ElidedLabel).

#include "editor/elidedlabel.h"

#include <QString>

class QMouseEvent;

class PadLabel : public ElidedLabel {
    Q_OBJECT

public:
    explicit PadLabel(QWidget* parent = nullptr);

signals:
    void clickRight(QString objName);
    void clickLeft(QString objName);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
