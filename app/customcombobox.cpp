/*
 * Emits sendClick before opening the list, so receivers run before it shows.
 */
#include "customcombobox.h"

CustomComboBox::CustomComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void CustomComboBox::showPopup()
{
    emit sendClick();
    QComboBox::showPopup();
}

void CustomComboBox::hidePopup()
{
    QComboBox::hidePopup();
}
