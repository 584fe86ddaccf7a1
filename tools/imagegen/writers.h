#pragma once
// File writers of the picture generator.

#include <QImage>
#include <QString>

// PNG, 8 bits per channel with alpha (colour type 6).
bool writePngRgba(const QImage& image, const QString& path);

// Uncompressed bottom-up 24-bit Windows bitmap. trailing zero bytes follow
// the pixel array and are counted in the file and image sizes.
bool writeBmp24(const QImage& image, const QString& path, int trailing);

// Windows icon with one 32-bit image and its 1-bit mask (BMP form, no PNG).
bool writeIco32(const QImage& image, const QString& path);
