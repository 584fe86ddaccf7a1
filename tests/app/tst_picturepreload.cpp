// The start-up helpers for pictures: the style sheets' pictures decoded ahead
// into the pixmap cache, and the form icons read on first use.
#include "apptests.h"

#include "app/lazyicon.h"
#include "app/mainwindow1.h"
#include "app/picturepreload.h"
#include "tests/support/scripteddialogs.h"

#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <QtTest>

class TestPicturePreload : public QObject {
    Q_OBJECT

    static QStringList presentPictures()
    {
        QStringList files;
        for (const QString& f : PicturePreload::sheetPictures())
            if (QFile::exists(f))
                files << f;
        return files;
    }

private slots:
    void cleanup() { QPixmapCache::clear(); }

    // QPixmap::load files a picture under the key the preload uses, so the
    // sheets find the preloaded pictures.
    void keyIsTheOneQPixmapLoadUses()
    {
        const QStringList files = presentPictures();
        QVERIFY(files.size() >= 40);
        for (const QString& f : files) {
            QPixmapCache::clear();
            const QPixmap loaded(f);
            QVERIFY2(!loaded.isNull(), qPrintable(f));
            QPixmap cached;
            QVERIFY2(QPixmapCache::find(PicturePreload::cacheKey(f), &cached), qPrintable(f));
            QCOMPARE(cached.cacheKey(), loaded.cacheKey());
        }
    }

    // The preloaded pictures are pixel for pixel, and in the same format,
    // what QPixmap::load makes of the files.
    void preloadedPicturesEqualLoadedOnes()
    {
        const QStringList files = presentPictures();
        QStringList withMissing = files;
        withMissing << QStringLiteral(":/images/no such picture.png");
        {
            PicturePreload::Loader loader(withMissing);
            loader.finish();
        }
        QPixmap none;
        QVERIFY(!QPixmapCache::find(PicturePreload::cacheKey(QStringLiteral(":/images/no such picture.png")), &none));
        QHash<QString, QImage> preloaded;
        for (const QString& f : files) {
            QPixmap cached;
            QVERIFY2(QPixmapCache::find(PicturePreload::cacheKey(f), &cached), qPrintable(f));
            preloaded.insert(f, cached.toImage());
        }
        QPixmapCache::clear();
        for (const QString& f : files) {
            const QImage fresh = QPixmap(f).toImage();
            QCOMPARE(preloaded.value(f).format(), fresh.format());
            QVERIFY2(preloaded.value(f) == fresh, qPrintable(f));
        }
    }

    // A loader that is not finished waits for its workers and fills the
    // cache when it goes.
    void destructorFinishes()
    {
        const QString f = presentPictures().value(0);
        { PicturePreload::Loader loader({f}); }
        QPixmap cached;
        QVERIFY(QPixmapCache::find(PicturePreload::cacheKey(f), &cached));
    }

    // The window finishes the loader that is still pending when it builds
    // its form; a finished or destroyed loader is pending no more.
    void windowFinishesThePendingLoader()
    {
        const QString f = presentPictures().value(0);
        PicturePreload::Loader::finishPending();
        {
            PicturePreload::Loader loader({f});
            QPixmap cached;
            QVERIFY(!QPixmapCache::find(PicturePreload::cacheKey(f), &cached));
            PicturePreload::Loader::finishPending();
            QVERIFY(QPixmapCache::find(PicturePreload::cacheKey(f), &cached));
            QPixmapCache::clear();
            PicturePreload::Loader::finishPending();
            loader.finish();
            QVERIFY(!QPixmapCache::find(PicturePreload::cacheKey(f), &cached));
        }
        {
            PicturePreload::Loader loader({f});
        }
        PicturePreload::Loader::finishPending();
        {
            PicturePreload::Loader loader({f});
            ScriptedDialogs dialogs;
            MainWindow1 w;
            QPixmap cached;
            QVERIFY(QPixmapCache::find(PicturePreload::cacheKey(f), &cached));
        }
    }

    // Every picture a style sheet of the window names is preloaded.
    void listCoversTheWindowsSheets()
    {
        ScriptedDialogs dialogs;
        MainWindow1 w;
        const QStringList pictures = PicturePreload::sheetPictures();
        const QSet<QString> listed(pictures.begin(), pictures.end());
        const QRegularExpression url(QStringLiteral("url\\(\\s*([^;\\n]*?\\.png)\\s*\\)"));
        int named = 0;
        for (QWidget* widget : w.findChildren<QWidget*>()) {
            auto it = url.globalMatch(widget->styleSheet());
            while (it.hasNext()) {
                const QString file = it.next().captured(1);
                // The preview button's pictures are drawn only once a sound plays.
                if (file == QLatin1String(":/images/play.png") || file == QLatin1String(":/images/suspend.png"))
                    continue;
                ++named;
                QVERIFY2(listed.contains(file), qPrintable(file + QLatin1String(" of ") + widget->objectName()));
            }
        }
        QVERIFY2(named >= 40, qPrintable(QString::number(named)));
    }

    // One core is left to the GUI thread, which decodes beside the workers
    // once it waits for them; a handful of workers is enough.
    void workerCountLeavesTheGuiThreadACore_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("workers");
        QTest::newRow("unknown") << -1 << 1;
        QTest::newRow("one core") << 1 << 1;
        QTest::newRow("two cores") << 2 << 1;
        QTest::newRow("four cores") << 4 << 3;
        QTest::newRow("eight cores") << 8 << 4;
        QTest::newRow("64 cores") << 64 << 4;
    }
    void workerCountLeavesTheGuiThreadACore()
    {
        QFETCH(int, cores);
        QFETCH(int, workers);
        QCOMPARE(PicturePreload::workerCount(cores), workers);
    }

    // A lazy icon tells whether it has a picture as QIcon(file) does.
    void lazyIconIsNull()
    {
        QCOMPARE(LazyIcon::fromFile(QString()).isNull(), QIcon(QString()).isNull());
        QCOMPARE(LazyIcon::fromFile(QStringLiteral(":/images/no such picture.png")).isNull(),
            QIcon(QStringLiteral(":/images/no such picture.png")).isNull());
        const QIcon lazy = LazyIcon::fromFile(QStringLiteral(":/images/play.png"));
        QVERIFY(!lazy.isNull());
        QCOMPARE(lazy.pixmap(QSize(16, 16)).toImage(), QIcon(QStringLiteral(":/images/play.png")).pixmap(QSize(16, 16)).toImage());
        QVERIFY(!lazy.isNull());
    }
};

ZQE_APP_TEST(TestPicturePreload);

#include "tst_picturepreload.moc"
