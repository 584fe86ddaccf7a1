#include "app/picturepreload.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QRunnable>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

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

int workerCount(int idealThreadCount)
{
    return std::max(1, std::min(4, idealThreadCount - 1));
}

// What the workers and the GUI thread share: the files, their pictures and
// cache keys, the next file to take, and one count per picture done.
struct Loader::Work {
    explicit Work(const QStringList& list)
        : files(list)
        , images(size_t(list.size()))
        , keys(size_t(list.size()))
    {
    }

    // Decodes the next file nobody has taken; false once all are taken.
    bool decodeNext()
    {
        const int i = next.fetch_add(1);
        if (i >= files.size())
            return false;
        // Read as QPixmap::load reads a PNG file (the built-in reader; the
        // format is named, so the image plugins are not asked first), and
        // bring the picture into the format the pixmap keeps, which the
        // pixmap would otherwise convert to on the GUI thread.
        QImage image;
        QFile file(files.at(i));
        if (file.open(QIODevice::ReadOnly)) {
            QImageReader reader(&file, QByteArrayLiteral("png"));
            reader.setAutoDetectImageFormat(false);
            reader.setAutoTransform(true);
            image = reader.read();
        }
        if (image.format() == QImage::Format_ARGB32)
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull())
            keys[size_t(i)] = cacheKey(files.at(i));
        images[size_t(i)] = std::move(image);
        done.release();
        return true;
    }

    // Loads the image format plugins once: a reader that detects the
    // format asks every plugin whether it can read the file.
    void loadPlugins()
    {
        if (pluginsLoaded.exchange(true) || files.isEmpty())
            return;
        QImageReader reader(files.first());
        (void)reader.canRead();
    }

    const QStringList files;
    std::vector<QImage> images;
    std::vector<QString> keys;
    std::atomic<int> next{0};
    std::atomic<bool> pluginsLoaded{false};
    QSemaphore done;
};

namespace {

// The loader finishPending() finishes (GUI thread only).
Loader* pendingLoader = nullptr;

} // namespace

Loader::Loader(const QStringList& files)
    : m_work(std::make_shared<Work>(files))
{
    pendingLoader = this;
    if (files.isEmpty())
        return;
    const int workers = std::min(workerCount(QThread::idealThreadCount()), int(files.size()));
    m_pool.setMaxThreadCount(workers);
    const std::shared_ptr<Work> work = m_work;
    for (int k = 0; k < workers; ++k) {
        m_pool.start(QRunnable::create([work]() {
            while (work->decodeNext()) {
            }
            work->loadPlugins();
        }));
    }
}

Loader::~Loader()
{
    finish();
    m_pool.waitForDone();
}

void Loader::finishPending()
{
    if (pendingLoader)
        pendingLoader->finish();
}

void Loader::finish()
{
    if (pendingLoader == this)
        pendingLoader = nullptr;
    if (m_finished)
        return;
    m_finished = true;
    Work& work = *m_work;
    while (work.decodeNext()) {
    }
    work.done.acquire(work.files.size());
    for (int i = 0; i < work.files.size(); ++i) {
        QImage& image = work.images[size_t(i)];
        if (image.isNull())
            continue;
        const QPixmap pixmap = QPixmap::fromImage(std::move(image));
        if (!pixmap.isNull())
            QPixmapCache::insert(work.keys[size_t(i)], pixmap);
    }
    work.images.clear();
    work.keys.clear();
}

} // namespace PicturePreload
