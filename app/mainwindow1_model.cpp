// Helpers of the window's kit model.
#include "app/mainwindow1.h"

void MainWindow1::str2CharArray(QString str, char* charArray, unsigned char length)
{
    KitModel::str2CharArray(str, charArray, length);
}
