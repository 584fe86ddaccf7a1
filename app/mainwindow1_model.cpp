// Helpers of the window's kit model.
#include "app/mainwindow1.h"

#include <cstring>

void MainWindow1::str2CharArray(QString str, char* charArray, unsigned char length)
{
    std::memset(charArray, 0, length);
    const int n = qMin(int(length), str.size());
    for (int i = 0; i < n; ++i) {
        const ushort c = str.at(i).unicode();
        charArray[i] = c <= 0xFF ? char(c) : '\0';
    }
}
