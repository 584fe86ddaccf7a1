#pragma once
// Decoding of the pictures the window's style sheets name, ahead of the
// window and on several threads. A style sheet reads its pictures when its
// widget is first polished, which for the window's form happens for every
// page at once, on the GUI thread, one picture after the other. The preload
// decodes them in parallel and hands them to the pixmap cache under the key
// QPixmap::load looks up, so that the sheets find them there. A picture whose
// key the cache does not know is simply decoded again by the sheet: the
// preload changes what is drawn in no case.

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace PicturePreload {

// The resource pictures that the two programs' forms name in style sheets.
QStringList sheetPictures();

// The pixmap cache key under which QPixmap::load (Qt 5.15) keeps a picture
// file it has read.
QString cacheKey(const QString& file);

// The number of worker threads a loader uses: one core is left to the GUI
// thread, and more than four do not pay for their start on this handful of
// small pictures.
int workerCount(int idealThreadCount);

// Decodes PNG files on worker threads from construction on; finish() (or
// the destructor) decodes what no worker has taken yet, waits for the rest
// and puts the pictures into the pixmap cache. Once the pictures are done, a
// worker loads the image format plugins, which the first reading of a
// picture by its contents (the window's icons) would otherwise load on the
// GUI thread; the destructor waits for that as well.
class Loader {
public:
    explicit Loader(const QStringList& files);
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Helps decoding, waits for the pictures and fills the cache (GUI
    // thread). Once only.
    void finish();

    // Finishes the loader made last, unless it is finished or gone. The
    // window calls it right before it builds its form, so that its first
    // widget and its own members are made while the pictures are decoded.
    static void finishPending();

private:
    struct Work;
    std::shared_ptr<Work> m_work;
    QThreadPool m_pool;
    bool m_finished = false;
};

} // namespace PicturePreload
