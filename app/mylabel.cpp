/*
 * Constructs a QLabel subclass that passes its parent on and adds no behaviour of its own.
 */
#include "mylabel.h"

MyLabel::MyLabel(QWidget* parent)
    : QLabel(parent)
{
}
