#include "app/picturepreload.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QRunnable>

#include <algorithm>
#include <cstring>

namespace PicturePreload {

namespace {

// The bytes of a value as hexadecimal digits, low nibble first, in memory
// order: the form QPixmap::load writes the numbers of its cache key in.
template <typename T>
QString hexOf(T value)
{
    static const char digits[] = "0123456789abcdef";
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    QString out;
    out.reserve(int(2 * sizeof(T)));
    for (unsigned char b : bytes) {
        out += QLatin1Char(digits[b & 0xf]);
        out += QLatin1Char(digits[(b & 0xf0) >> 4]);
    }
    return out;
}

// The pixel type of an ordinary pixmap (QPlatformPixmap::PixmapType).
constexpr uint PixmapType = 0;

} // namespace

QStringList sheetPictures()
{
    QStringList files;
    for (int i = 1; i <= 9; ++i)
        files << QStringLiteral(":/images/%1.png").arg(i);
    for (int i = 1; i <= 8; ++i)
        files << QStringLiteral(":/images/T%1.png").arg(i);
    for (int i = 1; i <= 20; ++i)
        files << QStringLiteral(":/images/step (%1).png").arg(i);
    files << QStringLiteral(":/images/fs1.png") << QStringLiteral(":/images/FS2.png")
          << QStringLiteral(":/images/up.png") << QStringLiteral(":/images/down.png")
          << QStringLiteral(":/images/volume1.png");
    return files;
}

QString cacheKey(const QString& file)
{
    const QFileInfo info(file);
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
        + hexOf<uint>(uint(info.lastModified().toSecsSinceEpoch())) + hexOf<quint64>(quint64(info.size()))
        + hexOf<uint>(PixmapType);
}

Loader::Loader(const QStringList& files)
    : m_files(files)
    , m_images(files.size())
{
    m_pool.setMaxThreadCount(std::max(1, std::min(8, QThread::idealThreadCount())));
    for (int i = 0; i < m_files.size(); ++i) {
        const QString file = m_files.at(i);
        QImage* slot = &m_images[i];
        m_pool.start(QRunnable::create([file, slot]() {
            // Read as QPixmap::load reads, and bring the picture into the
            // format the pixmap keeps, which the pixmap would otherwise
            // convert to on the GUI thread.
            QImageReader reader(file);
            reader.setAutoTransform(true);
            QImage image = reader.read();
            if (image.format() == QImage::Format_ARGB32)
                image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            *slot = std::move(image);
        }));
    }
}

Loader::~Loader()
{
    finish();
}

void Loader::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_pool.waitForDone();
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_images.at(i).isNull())
            continue;
        const QPixmap pixmap = QPixmap::fromImage(std::move(m_images[i]));
        if (!pixmap.isNull())
            QPixmapCache::insert(cacheKey(m_files.at(i)), pixmap);
    }
    m_images.clear();
}

} // namespace PicturePreload
