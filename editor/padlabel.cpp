#include "padlabel.h"

#include <QMouseEvent>

PadLabel::PadLabel(QWidget* parent)
    : ElidedLabel(parent)
{
#if ZQE_FLAVOUR_MAC
    setStyleSheet(QString());
#endif
}

void PadLabel::mousePressEvent(QMouseEvent* event)
{
    // The signal goes out before QLabel sees the press.
    if (event->button() == Qt::RightButton)
        emit clickRight(objectName());
    else if (event->button() == Qt::LeftButton)
        emit clickLeft(objectName());
    ElidedLabel::mousePressEvent(event);
}
