/*
 * Encodes images as PNG, 24-bit BMP or single-image 32-bit ICO. PNG goes through Qt's encoder. BMP
 * and ICO are assembled byte by byte in memory with the little-endian helpers and the shared
 * 40-byte image header, then passed to save. Every writer writes through QSaveFile, so the target
 * file is replaced only on a successful commit.
 */
#include "writers.h"

#include <QByteArray>
#include <QSaveFile>

namespace {

// Writes the low byte first, the little-endian order that both BMP and ICO use.
void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// cancelWriting on a short write discards the temporary file and leaves the old target in place.
// The return value of commit reports whether the replacement happened.
bool save(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// The header is 40 bytes. A positive height means the rows are stored bottom-up. 2835 pixels per
// metre is about 72 dpi (2835 × 0.0254 ≈ 72). The two zeros at the end mean no palette counts.
void putInfoHeader(QByteArray& out, int width, int height, int bits, quint32 imageSize, quint32 ppm)
{
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0); // no compression
    put32(out, imageSize);
    put32(out, ppm);
    put32(out, ppm);
    put32(out, 0);
    put32(out, 0);
}

} // namespace

bool writePngRgba(const QImage& image, const QString& path)
{
    // Converting to ARGB32 keeps the alpha channel in the PNG.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!argb.save(&f, "PNG")) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeBmp24(const QImage& image, const QString& path, int trailing)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    // Rows are padded to a multiple of four bytes. For a width of 179: 537 bytes round up to 540.
    // With a height of 67 and trailing = 2, imageSize = 540 × 67 + 2 = 36182.
    const int row = ((w * 3 + 3) / 4) * 4;
    const quint32 imageSize = quint32(row * h + trailing);
    QByteArray out;
    out.append("BM", 2);
    // The file size is the 14-byte file header plus the 40-byte info header plus imageSize. The
    // pixel data starts at offset 54.
    put32(out, 14 + 40 + imageSize);
    put32(out, 0);
    put32(out, 14 + 40);
    putInfoHeader(out, w, h, 24, imageSize, 2835);
    // Rows are written bottom-up, in blue, green, red order.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        out.append(QByteArray(row - w * 3, '\0'));
    }
    out.append(QByteArray(trailing, '\0'));
    return save(path, out);
}

bool writeIco32(const QImage& image, const QString& path)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    // The ICO directory stores each dimension in a single byte.
    if (w > 255 || h > 255)
        return false;
    // The mask has one bit per pixel, with rows padded to 32 bits. For 128 × 128: 16 bytes per
    // row, pixels = 65536, mask = 2048, and data = 67624.
    const int maskRow = ((w + 31) / 32) * 4;
    const quint32 pixels = quint32(w * h * 4);
    const quint32 mask = quint32(maskRow * h);
    const quint32 data = 40 + pixels + mask;

    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, 1); // one image
    out.append(char(w));
    out.append(char(h));
    out.append(char(0)); // no palette
    out.append(char(0));
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, data);
    // Image data starts after the 6-byte header and the single 16-byte directory entry.
    put32(out, 6 + 16);
    // The image header counts colour and mask rows together.
    putInfoHeader(out, w, h * 2, 32, pixels + mask, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    // A set bit, taken most significant bit first, marks a fully transparent pixel. Mask rows also
    // run bottom-up.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray bits(maskRow, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(bits);
    }
    return save(path, out);
}
