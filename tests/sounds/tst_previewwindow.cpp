// The main window's preview row, sound information, order buttons, metronome
// list and sound export, driven through the window's own buttons and
// actions with a silent player and scripted dialogs.

#include "app/mainwindow1.h"
#include "kitfiles/kitsavecontroller.h"
#include "model/kitfileregistry.h"
#include "sounds/conversionreport.h"
#include "sounds/customdialog.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewconversion.h"
#include "sounds/previewsource.h"
#include "sounds/soundselection.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/totaltreeview.h"
#include "tests/support/fakepreviewplayer.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

constexpr bool mac = ZQE_FLAVOUR_MAC;

// Little-endian byte builder for the fixtures.
struct Bytes {
    QByteArray d;
    Bytes& id(const char* four) { d.append(four, 4); return *this; }
    Bytes& u8(quint8 v) { d.append(char(v)); return *this; }
    Bytes& u16(quint16 v) { u8(quint8(v & 0xff)); return u8(quint8(v >> 8)); }
    Bytes& u32(quint32 v) { u16(quint16(v & 0xffff)); return u16(quint16(v >> 16)); }
    Bytes& zeros(int n) { d.append(QByteArray(n, '\0')); return *this; }
    Bytes& text(const char* t, int width)
    {
        QByteArray f(t);
        f.resize(width);
        d.append(f);
        return *this;
    }
    Bytes& raw(const QByteArray& b) { d.append(b); return *this; }
};

// A 16-bit 48 kHz stereo WAV with a LIST chunk before "fmt ".
QByteArray wav(int dataBytes = 8)
{
    Bytes b;
    b.id("RIFF").u32(quint32(36 + 12 + dataBytes)).id("WAVE").id("LIST").u32(4).id("INFO");
    b.id("fmt ").u32(16).u16(1).u16(2).u32(48000).u32(192000).u16(4).u16(16);
    b.id("data").u32(quint32(dataBytes)).zeros(dataBytes);
    return b.d;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A kit INI holding one sound, "Kick", and its record as the loader keeps it.
struct KitIni {
    QString path;
    QByteArray kick = wav(16);
    QByteArray bytes;
    KitModel::READ_RVKD_FILE record;

    explicit KitIni(const QString& file) : path(file)
    {
        const int soun = 64;
        const int data = soun + 12 + 40;
        Bytes b;
        b.zeros(28).u32(quint32(soun)).zeros(soun - 32);
        b.id("SOUN").u32(12 + 40).u16(1).zeros(2);
        b.text("Kick", 20).u16(0).u8(1).u8(0).u32(0).u32(quint32(kick.size())).u32(quint32(data)).u32(0);
        b.raw(kick);
        bytes = b.d;
        writeFile(path, bytes);

        record.file = path;
        record.flag = 2;
        record.waveCount = 1;
        record.fileTotalLength = quint64(bytes.size());
        record.info.soundChunk.soundIndex = record.info.sound;
        record.info.soundChunk.soundCount = 1;
        std::memcpy(record.info.sound[0].wave_name, "Kick", 4);
        record.info.sound[0].wave_start = quint32(data);
        record.info.sound[0].wave_length = quint32(kick.size());
        KitFileRegistry::prepareRecord(record);
    }
    QString address() const { return path + QStringLiteral(":U00000"); }
};

KitModel::SOUND_INDEX sound(const char* name, quint16 number, const QString& file, quint8 lock = 1)
{
    KitModel::SOUND_INDEX s;
    std::memcpy(s.wave_name, name, qMin(std::strlen(name), sizeof s.wave_name));
    s.wave_No = number;
    s.wave_lock = lock;
    s.file = file;
    return s;
}

QStringList column(QStandardItemModel* model, int col)
{
    QStringList out;
    QStandardItem* top = model ? model->item(0) : nullptr;
    for (int r = 0; top && r < top->rowCount(); ++r)
        out << (top->child(r, col) ? top->child(r, col)->text() : QString());
    return out;
}

} // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT

    WindowFileSandbox sandbox;
    QPointer<FakePreviewPlayer> player;

    // A window with the silent player; the start-up messages are dropped.
    MainWindow1* makeWindow()
    {
        ScriptedDialogs startup;
        auto* w = new MainWindow1;
        player = qobject_cast<FakePreviewPlayer*>(w->player2);
        return w;
    }

    // The window's preview converts through the fake ffmpeg, which is
    // ended after stallLimitMs without a sign of work.
    static void convertThroughFakeFfmpeg(MainWindow1* w, int stallLimitMs)
    {
        ConversionReport::Setup setup;
        setup.programFolder = QStringLiteral(ZQE_FAKE_FFMPEG_DIR);
        setup.searchPath = false;
        setup.stallLimitMs = stallLimitMs;
        w->previewSource->setConverter(ConversionReport::previewConverter(w, setup));
    }

    // A sound file of the sandbox for the fake ffmpeg, which does what
    // `settings` say and writes its process id into the sound's path +
    // ".pid"; empty when it cannot be written.
    QString fakeSound(const QString& name, const QByteArray& settings)
    {
        const QString path = sandbox.path() + QLatin1Char('/') + name;
        QFile::remove(path + QStringLiteral(".pid"));
        const QByteArray pid = "FAKE_FFMPEG_PID=" + QFile::encodeName(path) + ".pid\n";
        if (!writeFile(path, "audio") || !writeFile(path + QStringLiteral(".fake"), settings + pid))
            return QString();
        return path;
    }

    // The fake ffmpeg of `sound` ran and is gone.
    static bool ffmpegEnded(const QString& sound)
    {
        const qint64 pid = readFile(sound + QStringLiteral(".pid")).trimmed().toLongLong();
        return pid > 0 && ::kill(pid_t(pid), 0) == -1;
    }

    // Selects row `row` of the sound list as a click would.
    static void pickSoundRow(MainWindow1* w, int row)
    {
        QTreeView* view = w->ui->totalWaveTreeView;
        const QModelIndex index = w->totalListItemModel->item(0)->child(row, 0)->index();
        view->setCurrentIndex(index);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sandbox.isValid());
        MainWindow1::setPreviewPlayerFactory([](QObject* parent) { return new FakePreviewPlayer(parent); });
    }

    void cleanupTestCase() { MainWindow1::setPreviewPlayerFactory(nullptr); }

    // A kit-file sound picked in the list shows its format, plays and stops
    // through the row's buttons; also where a cleaner of the temporary
    // folder removed the preview's folder while the window was open (the
    // preview makes it again).
    void playAndStopThroughTheButtons_data()
    {
        QTest::addColumn<bool>("folderRemoved");
        QTest::newRow("its folder there") << false;
        QTest::newRow("its folder removed") << true;
    }

    void playAndStopThroughTheButtons()
    {
        QFETCH(bool, folderRemoved);
        QScopedPointer<MainWindow1> w(makeWindow());
        QVERIFY(player);
        const KitIni kit(sandbox.path() + QStringLiteral("/kit1.ini"));
        w->rvkdFile = {kit.record};
        w->waveLoadKitAttrList = {sound("Kick", 1, kit.address())};
        w->ui->defaultRbtn->click();
        ScriptedDialogs dialogs;
        if (folderRemoved)
            QVERIFY(QDir(w->TempDirName2).removeRecursively());

        pickSoundRow(w.data(), 0);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(w->ui->waveInfoShow->text(), QStringLiteral("16bit/48000Hz/Stereo"));
        QCOMPARE(w->ui->songLabel2->text(), QStringLiteral("Kick"));
        QCOMPARE(w->preview->playFileNameNew2(), kit.address());
        QVERIFY(w->ui->playBtn2->isEnabled());

        w->ui->playBtn2->click();
        QCOMPARE(player->state(), PreviewPlayer::PlayingState);
        QCOMPARE(w->ui->playBtn2->styleSheet(), PreviewController::StylePlaying);
        QVERIFY(w->ui->stopBtn2->isEnabled());
        // The sound was copied out of the kit file into the preview folder.
        QCOMPARE(readFile(w->preview->previewFile()), kit.kick);
        QVERIFY(w->preview->previewFile().startsWith(w->TempPlayDirName2));

        w->ui->playBtn2->click();
        QCOMPARE(player->state(), PreviewPlayer::PausedState);
        w->ui->stopBtn2->click();
        QCOMPARE(player->state(), PreviewPlayer::StoppedState);
        QVERIFY(!w->ui->stopBtn2->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A sound that ffmpeg converts is converted off the window's thread
    // while the window takes input (the busy cursor meanwhile), and plays
    // when it has been converted. One whose ffmpeg shows no sign of work for
    // the stall limit is ended, with one message that names the sound and
    // says that ffmpeg stalled; a text named .wav gives one message with
    // ffmpeg's reason.
    void conversionRunsOffTheWindowsThread_data()
    {
        QTest::addColumn<QByteArray>("ffmpeg");  // the fake's settings for the previewed file; empty: the real ffmpeg
        QTest::addColumn<bool>("plays");
        QTest::newRow("stalled ffmpeg") << QByteArray("FAKE_FFMPEG_BYTES=none\nFAKE_FFMPEG_SLEEP_MS=600000\n") << false;
        QTest::newRow("slow ffmpeg") << QByteArray("FAKE_FFMPEG_DRIP=12:50\nFAKE_FFMPEG_BYTES=300\n") << true;
        QTest::newRow("text named .wav, real ffmpeg") << QByteArray() << false;
    }

    void conversionRunsOffTheWindowsThread()
    {
        QFETCH(QByteArray, ffmpeg);
        QFETCH(bool, plays);
        const bool real = ffmpeg.isEmpty();
        if (real && QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        QScopedPointer<MainWindow1> w(makeWindow());
        QString file;
        if (real) {
            ConversionReport::Setup setup;
            setup.programFolder = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).path();
            w->previewSource->setConverter(ConversionReport::previewConverter(w.data(), setup));
            file = sandbox.path() + QStringLiteral("/notes.wav");
            QVERIFY(writeFile(file, "These are notes, not a sound.\n"));
        } else {
            convertThroughFakeFfmpeg(w.data(), 400);
            file = fakeSound(QStringLiteral("slow.mp3"), ffmpeg);
        }
        QVERIFY(!file.isEmpty());
        const QString pidFile = file + QStringLiteral(".pid");
        ScriptedDialogs dialogs;

        // Ticks of a timer of the window's thread while ffmpeg runs.
        int ticks = 0;
        bool busyShown = false;
        QTimer tick;
        tick.setInterval(10);
        connect(&tick, &QTimer::timeout, this, [&] {
            if ((real || QFileInfo::exists(pidFile)) && w->preview->isConverting())
                ++ticks;
            if (w->preview->isConverting() && w->testAttribute(Qt::WA_SetCursor)
                && w->cursor().shape() == Qt::BusyCursor)
                busyShown = true;
        });
        tick.start();
        w->preview->setPlayFileNameNew2(file);
        w->preview->on_playBtn2_clicked();
        // The click has returned; the conversion goes on.
        QVERIFY(w->preview->isConverting());
        QTRY_VERIFY_WITH_TIMEOUT(!w->preview->isConverting(), 30000);
        tick.stop();
        if (!real) {
            QVERIFY(ticks > 0);
            QVERIFY(busyShown);
            // ffmpeg is gone, whichever way it ended.
            QVERIFY(ffmpegEnded(file));
        }
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        if (plays) {
            QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
            QCOMPARE(player->state(), PreviewPlayer::PlayingState);
            QCOMPARE(player->media(), w->preview->previewFile());
            QCOMPARE(QFileInfo(w->preview->previewFile()).size(), qint64(300));
            QCOMPARE(w->preview->playFileNameOld2(), file);
            return;
        }
        const QStringList shown = dialogs.shown();
        QCOMPARE(shown.size(), 1);
        if (real) {
            // The reason, as the save says it.
            QVERIFY2(shown.at(0).startsWith(QStringLiteral("Error|Wrong data in file\uFF1A\r\nFile Location: ") + file
                                            + QStringLiteral("\r\n")),
                     qPrintable(shown.at(0)));
            QVERIFY2(shown.at(0).contains(QStringLiteral("Invalid data found when processing input")),
                     qPrintable(shown.at(0)));
        } else {
            // The sound and ffmpeg's stall, nothing said of the file's data.
            QCOMPARE(shown.at(0), QStringLiteral("Error|File Location: ") + file
                                      + QStringLiteral("\r\nffmpeg showed no sign of work for 0.4 seconds and was stopped."));
        }
        QCOMPARE(player->state(), PreviewPlayer::StoppedState);
        QCOMPARE(player->media(), QString());
    }

    // The newest preview wins: one asked for while another converts stops
    // that one (its ffmpeg ended, nothing said of it) and plays.
    void newerPreviewStopsTheConvertingOne()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        convertThroughFakeFfmpeg(w.data(), 5000);
        const QString hung = fakeSound(QStringLiteral("hung.mp3"), "FAKE_FFMPEG_BYTES=none\nFAKE_FFMPEG_SLEEP_MS=600000\n");
        const QString quick = fakeSound(QStringLiteral("quick.mp3"), "FAKE_FFMPEG_BYTES=300\n");
        QVERIFY(!hung.isEmpty() && !quick.isEmpty());
        const QString hungPid = hung + QStringLiteral(".pid");
        ScriptedDialogs dialogs;

        w->preview->setPlayFileNameNew2(hung);
        w->preview->on_playBtn2_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(hungPid), 20000);
        QVERIFY(w->preview->isConverting());
        // Once the first one's ffmpeg runs, the second sound is asked for.
        w->preview->setPlayFileNameNew2(quick);
        w->preview->on_playBtn2_clicked();
        QVERIFY(ffmpegEnded(hung));
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PreviewPlayer::PlayingState, 20000);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(player->media(), w->preview->previewFile());
        QCOMPARE(QFileInfo(w->preview->previewFile()).size(), qint64(300));
        QCOMPARE(w->preview->playFileNameOld2(), quick);
        QVERIFY(!w->preview->isConverting());
    }

    // The window takes a click while a preview converts: a page button
    // shows its page, Stop is there to be pressed; each stops the
    // conversion (its ffmpeg ended, nothing said, nothing played).
    void windowTakesInputWhileConverting_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");  // left_stackedWidget's page after the click; -1: unchanged
        QTest::newRow("Kit Chain") << "btnKitChain" << 1;
        QTest::newRow("Pad Settings") << "btnSoundKit" << 2;
        QTest::newRow("Stop") << "stopBtn2" << -1;
    }

    void windowTakesInputWhileConverting()
    {
        QFETCH(QString, button);
        QFETCH(int, page);
        QScopedPointer<MainWindow1> w(makeWindow());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        convertThroughFakeFfmpeg(w.data(), 30000);
        const QString hung = fakeSound(QStringLiteral("clicked.mp3"), "FAKE_FFMPEG_BYTES=none\nFAKE_FFMPEG_SLEEP_MS=600000\n");
        QVERIFY(!hung.isEmpty());
        ScriptedDialogs dialogs;
        const int pageBefore = w->ui->left_stackedWidget->currentIndex();
        w->preview->setPlayFileNameNew2(hung);
        w->preview->on_playBtn2_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(hung + QStringLiteral(".pid")), 20000);
        QVERIFY(w->preview->isConverting());

        auto* target = w->findChild<QAbstractButton*>(button);
        QVERIFY(target);
        QVERIFY(target->isEnabled());
        // The click as the window system brings it.
        QWindow* window = w->windowHandle();
        const QPoint local = target->mapTo(w.data(), target->rect().center());
        const QPointF global = w->mapToGlobal(local);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        QTRY_VERIFY_WITH_TIMEOUT(!w->preview->isConverting(), 5000);
        QCOMPARE(w->ui->left_stackedWidget->currentIndex(), page < 0 ? pageBefore : page);
        QVERIFY(ffmpegEnded(hung));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(player->media(), QString());
        QCOMPARE(player->state(), PreviewPlayer::StoppedState);
        QVERIFY(!w->ui->stopBtn2->isEnabled());
    }

    // Play plays the sound picked after a conversion has stopped, whichever
    // way: A played, B converting, then a stop and A picked again, Play: A
    // is converted anew and plays. Where no thread can be made, the sound is
    // converted in place and its end still comes after the click: it plays,
    // and nothing is left converting.
    void playAfterAStoppedConversion_data()
    {
        QTest::addColumn<QString>("stop");  // the button pressed while B converts
        QTest::newRow("A picked") << "";
        QTest::newRow("Stop") << "stopBtn2";
        QTest::newRow("Kit Chain") << "btnKitChain";
        QTest::newRow("kit-file import") << "btnLoadFile";
        QTest::newRow("no thread") << "no thread";
    }

    void playAfterAStoppedConversion()
    {
        QFETCH(QString, stop);
        const bool noThread = stop == QLatin1String("no thread");
        QScopedPointer<MainWindow1> w(makeWindow());
        convertThroughFakeFfmpeg(w.data(), 30000);
        const QString a = fakeSound(QStringLiteral("played.mp3"), "FAKE_FFMPEG_BYTES=300\n");
        const QString b = noThread ? fakeSound(QStringLiteral("next.mp3"), "FAKE_FFMPEG_BYTES=200\n")
                                   : fakeSound(QStringLiteral("converting.mp3"),
                                               "FAKE_FFMPEG_BYTES=none\nFAKE_FFMPEG_SLEEP_MS=600000\n");
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        w->waveLoadKitAttrList = {sound("A", 1, a), sound("B", 2, b)};
        w->ui->defaultRbtn->click();
        ScriptedDialogs dialogs;

        pickSoundRow(w.data(), 0);
        w->ui->playBtn2->click();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), PreviewPlayer::PlayingState, 20000);
        QCOMPARE(w->preview->playFileNameOld2(), a);

        PreviewConversion::setThreadsRefused(noThread);
        const auto threads = qScopeGuard([] { PreviewConversion::setThreadsRefused(false); });
        pickSoundRow(w.data(), 1);
        w->ui->playBtn2->click();
        if (noThread) {
            QTRY_VERIFY_WITH_TIMEOUT(!w->preview->isConverting(), 20000);
            QCOMPARE(player->state(), PreviewPlayer::PlayingState);
            QCOMPARE(w->preview->playFileNameOld2(), b);
            QCOMPARE(QFileInfo(w->preview->previewFile()).size(), qint64(200));
            QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(b + QStringLiteral(".pid")), 20000);
            QVERIFY(w->preview->isConverting());
            if (!stop.isEmpty()) {
                auto* button = w->findChild<QAbstractButton*>(stop);
                QVERIFY(button);
                dialogs.answers << QMessageBox::Yes;  // the import's confirmation
                button->click();
                QVERIFY(!w->preview->isConverting());
                // The import, confirmed, asks for its files; none is chosen.
                dialogs.messages.clear();
                dialogs.answers.clear();
            }
        }
        pickSoundRow(w.data(), 0);
        QVERIFY(!w->preview->isConverting());
        if (!noThread)
            QVERIFY(ffmpegEnded(b));
        w->ui->playBtn2->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->preview->isConverting(), 20000);
        QCOMPARE(player->state(), PreviewPlayer::PlayingState);
        QCOMPARE(player->media(), w->preview->previewFile());
        QCOMPARE(QFileInfo(w->preview->previewFile()).size(), qint64(300));
        QCOMPARE(w->preview->playFileNameOld2(), a);
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
    }

    // A close of the window during a preview's conversion stops it at once
    // (its ffmpeg ended, nothing said of it), and the close goes on as any
    // close: without edits the program ends; with an edit it asks "Quit?"
    // first (Yes ends it, No keeps the window).
    void closeStopsAConvertingPreview_data()
    {
        QTest::addColumn<bool>("windowSystem");  // the window system's close; else QWidget::close
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");  // to "Quit?"
        QTest::newRow("window system's close") << true << false << 0;
        QTest::newRow("window system's close, an edit, Yes") << true << true << int(QMessageBox::Yes);
        QTest::newRow("window system's close, an edit, No") << true << true << int(QMessageBox::No);
        QTest::newRow("close()") << false << false << 0;
        QTest::newRow("close(), an edit, Yes") << false << true << int(QMessageBox::Yes);
    }

    void closeStopsAConvertingPreview()
    {
        QFETCH(bool, windowSystem);
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QPointer<MainWindow1> w = makeWindow();
        const auto dropWindow = qScopeGuard([&w] { delete w.data(); });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        if (edit) {
            w->ui->kitNameLineEdit->setText(QStringLiteral("Edited"));
            emit w->ui->kitNameLineEdit->editingFinished();
        }
        const QString tempFolder = w->TempDirName2;
        QVERIFY(QFileInfo(tempFolder).isDir());
        // Long past the end of the row: a close that waited for it fails.
        convertThroughFakeFfmpeg(w.data(), 60000);
        const QString hung = fakeSound(QStringLiteral("closed.mp3"), "FAKE_FFMPEG_BYTES=none\nFAKE_FFMPEG_SLEEP_MS=600000\n");
        QVERIFY(!hung.isEmpty());
        const QString pidFile = hung + QStringLiteral(".pid");
        ScriptedDialogs dialogs;
        if (answer)
            dialogs.answers << answer;
        const bool ends = answer != QMessageBox::No;

        w->preview->setPlayFileNameNew2(hung);
        w->preview->on_playBtn2_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pidFile), 20000);
        QVERIFY(w->preview->isConverting());
        bool stoppedAtTheClose = false;
        QTimer::singleShot(0, this, [&] {
            if (windowSystem)
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(w->windowHandle());
            else
                w->close();
        });
        // The window stays: the loop ends once the question has been
        // answered and handled.
        QTimer kept;
        kept.setInterval(20);
        connect(&kept, &QTimer::timeout, this, [&] {
            if (!dialogs.messages.isEmpty()) {
                stoppedAtTheClose = ffmpegEnded(hung);
                QCoreApplication::exit(0);
            }
        });
        if (!ends)
            kept.start();
        // A close that ends the program ends the application's loop.
        bool timedOut = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(99);
        });
        watchdog.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        kept.stop();

        QVERIFY(!w || !w->preview->isConverting());
        QVERIFY(ffmpegEnded(hung));
        QCOMPARE(player ? player->media() : QString(), QString());
        if (edit)
            QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Confirm|Quit?")});
        else
            QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (ends) {
            // The close went on: the window is gone, and with it its
            // temporary folder.
            QVERIFY(w.isNull());
            QVERIFY(!QFileInfo::exists(tempFolder));
        } else {
            QVERIFY(stoppedAtTheClose);
            QVERIFY(w);
            QVERIFY(w->isVisible());
            QVERIFY(!w->preview->isConverting());
        }
    }

    // Kit-file loading refuses while a preview plays, and stops it.
    void importStopsAPlayingPreview()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        const KitIni kit(sandbox.path() + QStringLiteral("/kit2.ini"));
        w->rvkdFile = {kit.record};
        w->waveLoadKitAttrList = {sound("Kick", 1, kit.address())};
        w->ui->defaultRbtn->click();
        pickSoundRow(w.data(), 0);
        w->ui->playBtn2->click();
        QCOMPARE(player->state(), PreviewPlayer::PlayingState);

        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Yes; // the import's confirmation
        w->ui->btnLoadFile->click();
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.shown().at(1),
                 QStringLiteral("Warning|Please stop playing the music before importing or saving the file."));
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(player->state(), PreviewPlayer::StoppedState);
        QCOMPARE(w->ui->songLabel2->text(), QStringLiteral("Sample"));
        QCOMPARE(w->ui->playBtn2->styleSheet(), PreviewController::StyleStopped);
    }

    // A save in loop mode leaves loop mode first and is refused.
    void saveLeavesLoopMode()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        const KitIni kit(sandbox.path() + QStringLiteral("/kit4.ini"));
        w->rvkdFile = {kit.record};
        w->waveLoadKitAttrList = {sound("Kick", 1, kit.address())};
        w->ui->defaultRbtn->click();
        pickSoundRow(w.data(), 0);
        w->ui->loopBtn2->click();
        QVERIFY(w->preview->singleLoop());
        player->stop(); // between two replays
        QVERIFY(!w->preview->isPlaying());

        // "Export sound library" (no kit selection dialog).
        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{sandbox.path() + QStringLiteral("/all.bin")};
        w->ui->actionExport_All->trigger();
        QCOMPARE(dialogs.shown(),
                 QStringList{QStringLiteral("Warning|Please stop playing the music before importing or saving the file.")});
        QVERIFY(!w->preview->singleLoop());
        QVERIFY(!w->preview->loopMode());
        QCOMPARE(player->state(), PreviewPlayer::StoppedState);
        QVERIFY(w->ui->topWidget->isEnabled());
        QVERIFY(!QFile::exists(sandbox.path() + QStringLiteral("/all.bin")));
    }

    // The order buttons show the rows (the pick list follows) and each
    // rebuild releases the model it replaces.
    void orderButtonsShowTheRows()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        w->waveLoadKitAttrList = {sound("Kick", 3, "/s/k3.wav"), sound("Kick", 12, "/s/k12.wav"),
                                  sound("kick2", 5, "/s/k5.wav"), sound("Kick 2", 7, "/s/k7.wav")};
        w->ui->defaultRbtn->click();
        QCOMPARE(column(w->totalListItemModel, 0), (QStringList{"3", "12", "5", "7"}));
        QPointer<QStandardItemModel> before = w->totalListItemModel;

        w->ui->upRbtn->click();
        QCOMPARE(column(w->totalListItemModel, 0), (QStringList{"7", "12", "3", "5"}));
        QCOMPARE(column(w->totalListItemModel, 2), (QStringList{"/s/k7.wav", "/s/k12.wav", "/s/k3.wav", "/s/k5.wav"}));
        QCOMPARE(column(w->hhSoundItemModel, 1), column(w->totalListItemModel, 2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(before.isNull());

        w->ui->DownRbtn->click();
        QCOMPARE(column(w->totalListItemModel, 0), (QStringList{"5", "3", "12", "7"}));
        QCOMPARE(column(w->hhSoundItemModel, 1), column(w->totalListItemModel, 2));

        // KIT: the sounds kit 1 uses first, then the others by number.
        QVERIFY(!w->kitAttrList.isEmpty());
        w->kitAttrList[0].kpadChunk[0].soundFile0 = QStringLiteral("/s/k5.wav");
        w->ui->kitRbtn->click();
        QCOMPARE(column(w->totalListItemModel, 0), (QStringList{"5", "3", "7", "12"}));

        w->ui->defaultRbtn->click();
        QCOMPARE(column(w->totalListItemModel, 0), (QStringList{"3", "12", "5", "7"}));
        // The records themselves never moved.
        QCOMPARE(w->waveLoadKitAttrList.at(1).wave_No, quint16(12));
    }

    // The selection sets Export and Delete and shows the format line.
    void selectionSetsActionsAndInformation()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        const QString wavFile = sandbox.path() + QStringLiteral("/a.wav");
        const QString mp3File = sandbox.path() + QStringLiteral("/b.mp3");
        QVERIFY(writeFile(wavFile, wav()));
        QVERIFY(writeFile(mp3File, QByteArray("ID3\x03 not a wave file")));
        w->waveLoadKitAttrList = {sound("A", 1, wavFile, 0), sound("B", 2, mp3File)};
        w->ui->defaultRbtn->click();
        ScriptedDialogs dialogs;
        QAction* exp = TotalTreeView::right_export_sound();
        QAction* del = TotalTreeView::right_del_sound();

        pickSoundRow(w.data(), 0);
        QCOMPARE(w->ui->waveInfoShow->text(), QStringLiteral("16bit/48000Hz/Stereo"));
        QVERIFY(!exp->isEnabled());
        QVERIFY(!del->isEnabled());

        pickSoundRow(w.data(), 1);
        QCOMPARE(w->ui->waveInfoShow->text(), mac ? QStringLiteral("This sound is not in wave format.")
                                                  : QStringLiteral("This sound is not in wave format"));
        QVERIFY(exp->isEnabled());
        QVERIFY(del->isEnabled());
        // Any audio file can still be previewed.
        QCOMPARE(w->preview->playFileNameNew2(), QDir::toNativeSeparators(mp3File));

        // A missing file is refused and named.
        QVERIFY(QFile::remove(wavFile));
        pickSoundRow(w.data(), 0);
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|A does not exist.\r\nPlease check path:") + wavFile});
        QVERIFY(w->ui->waveInfoShow->text().isEmpty());
        QVERIFY(!w->ui->playBtn2->isEnabled());
    }

    // A kit-file sound is copied out byte for byte; a name with separators
    // cannot leave the chosen folder; the result window lists it.
    void exportThroughTheMenu()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        QTemporaryDir dir;
        const KitIni kit(dir.filePath(QStringLiteral("kit3.ini")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(writeFile(out + QStringLiteral("/Kick.wav"), "old"));
        w->rvkdFile = {kit.record};
        w->waveLoadKitAttrList = {sound("Kick", 1, kit.address()), sound("../../evil", 2, kit.address())};
        w->ui->defaultRbtn->click();
        w->ui->totalWaveTreeView->selectAll();

        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{out};
        TotalTreeView::right_export_sound()->trigger();
        // The top item is selected too: said, and the sounds still go.
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Warning|The export of sound group name is not supported, "
                                                             "\r\nbut this will not affect the sound export.")});
        QCOMPARE(readFile(out + QStringLiteral("/Kick~1.wav")), kit.kick);
        QCOMPARE(readFile(out + QStringLiteral("/Kick.wav")), QByteArray("old"));
        const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written.size(), 3);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kit3.ini"});

        QVERIFY(w->custom);
        QVERIFY(w->custom->shownText().startsWith(QStringLiteral("Kick~1.wav,  ")));
        QVERIFY(w->custom->shownText().endsWith(QDir::toNativeSeparators(out)));
        QPointer<CustomDialog> result = w->custom;
        QMetaObject::invokeMethod(result, "on_btnOKSucc_clicked");
        QVERIFY(!w->custom);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(result.isNull());
    }

    // A right-click on the second of two sounds, the first selected: the
    // menu opens on the second, Export Sound writes it alone and Delete
    // Sound removes it alone.
    void listMenuActsOnTheRowPointedAt()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        QTemporaryDir dir;
        const KitIni kit(dir.filePath(QStringLiteral("kit3.ini")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        const QString out = dir.filePath(QStringLiteral("out"));
        w->rvkdFile = {kit.record};
        w->waveLoadKitAttrList = {sound("Kick", 1, kit.address()), sound("Snare", 2, kit.address())};
        w->ui->defaultRbtn->click();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        TotalTreeView* view = w->ui->totalWaveTreeView;
        QStandardItem* top = w->totalListItemModel->item(0);

        // Right-clicks the name of row `row` with only the first row
        // selected and chooses `action` in the menu that opens.
        auto rightClick = [&](int row, QAction* action) {
            pickSoundRow(w.data(), 0);
            bool chosen = false;
            QTimer chooser;
            connect(&chooser, &QTimer::timeout, view, [&] {
                if (chosen || !view->menu->isVisible())
                    return;
                chosen = true;
                QTest::mouseClick(view->menu, Qt::LeftButton, Qt::NoModifier,
                                  view->menu->actionGeometry(action).center());
            });
            chooser.start(20);
            const QPoint at = view->visualRect(top->child(row, 1)->index()).center();
            QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
            return chosen;
        };

        ScriptedDialogs dialogs;
        dialogs.fileAnswers << QStringList{out};
        QVERIFY(rightClick(1, TotalTreeView::right_export_sound()));
        QCOMPARE(dialogs.shown(), QStringList());
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"Snare.wav"});
        QCOMPARE(readFile(out + QStringLiteral("/Snare.wav")), kit.kick);
        if (w->custom)
            QMetaObject::invokeMethod(w->custom, "on_btnOKSucc_clicked");

        const QString a = sandbox.path() + QStringLiteral("/menu_a.wav");
        const QString b = sandbox.path() + QStringLiteral("/menu_b.wav");
        QVERIFY(writeFile(a, wav()));
        QVERIFY(writeFile(b, wav()));
        w->rvkdFile.clear();
        w->waveLoadKitAttrList = {sound("A", 1, a), sound("B", 2, b)};
        w->ui->defaultRbtn->click();
        top = w->totalListItemModel->item(0);
        QVERIFY(rightClick(1, TotalTreeView::right_del_sound()));
        QCOMPARE(column(w->totalListItemModel, 1), QStringList{"A"});
        QCOMPARE(w->waveLoadKitAttrList.size(), 1);
        QCOMPARE(w->waveLoadKitAttrList.at(0).file, a);
    }

    // A listed sound whose file was deleted: the save and the export name
    // it, the kits that use it (pads first, then hi-hat layers, ascending)
    // and its path, and make its row the list's current row.
    void missingSoundIsReported()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        const QString kick = dir.filePath(QStringLiteral("kick.wav"));
        const QString gone = dir.filePath(QStringLiteral("sub/Gone.wav"));
        QVERIFY(writeFile(kick, wav()));
        QVERIFY(writeFile(gone, wav()));
        w->clickList.clear();
        for (int q = 1; q <= 5; ++q) {
            const QString click = dir.filePath(QStringLiteral("c%1.wav").arg(q));
            QVERIFY(writeFile(click, wav()));
            w->clickList.append({QStringLiteral("Click%1").arg(q), click});
        }
        w->clickFlag = true;
        w->showClickRows();
        w->waveLoadKitAttrList = {sound("Kick", 1, kick), sound("Gone", 2, gone)};
        w->ui->defaultRbtn->click();
        w->kitAttrList[4].kpadChunk[0].soundFile0 = gone;
        w->kitAttrList[1].kpadChunk[3].soundFile1 = gone;
        w->kitAttrList[8].pedalChunk.hh_wave3_file = gone;
        w->kitAttrList[1].pedalChunk.hh_wave1_file = gone;
        QVERIFY(QFile::remove(gone));
        int conversions = 0;
        w->kitSave->hooks().convert = [&conversions](const QString& source, const QString& target) -> quint32 {
            ++conversions;
            const QByteArray bytes = readFile(source);
            return writeFile(target, bytes) ? quint32(bytes.size()) : 0;
        };
        const QString report = QString::fromUtf8("Error|Gone.wavsound exists in Kit 2\u30015\u30019\r\n"
                                                 "If you want to delete a sound, please find it in the right list "
                                                 "and press 'OK' to confirm.\r\nFile not found:")
                               + gone;

        // "Export sound library": the metronome sounds and Kick are converted,
        // then the missing sound ends the gathering, and with it the save.
        {
            ScriptedDialogs dialogs;
            const QString bin = dir.filePath(QStringLiteral("all.bin"));
            dialogs.fileAnswers << QStringList{bin};
            w->ui->actionExport_All->trigger();
            QCOMPARE(dialogs.shown(),
                     (QStringList{report, QStringLiteral("Error|Error in obtaining sound, the saving is failed.")}));
            QCOMPARE(conversions, 6);
            QVERIFY(!QFile::exists(bin));
            QVERIFY(w->ui->topWidget->isEnabled());
            const QModelIndex current = w->ui->totalWaveTreeView->currentIndex();
            QVERIFY(current.isValid());
            QCOMPARE(current.row(), 1);
            QCOMPARE(current.sibling(current.row(), 2).data().toString(), gone);
        }

        // The export of the row: the same report; nothing is written.
        w->ui->totalWaveTreeView->selectionModel()->clearCurrentIndex();
        ScriptedDialogs dialogs;
        pickSoundRow(w.data(), 1);  // the selection names the missing file itself
        dialogs.messages.clear();
        w->ui->totalWaveTreeView->selectionModel()->clearCurrentIndex();
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        dialogs.fileAnswers << QStringList{out};
        QVERIFY(QMetaObject::invokeMethod(w.data(), "exportWave"));
        QCOMPARE(dialogs.shown(), QStringList{report});
        QCOMPARE(w->ui->totalWaveTreeView->currentIndex().row(), 1);
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
        QVERIFY(!w->custom);

        // A missing sound no kit uses, whose row is gone from the list: no
        // kit number, and no current row.
        const QString nowhere = dir.filePath(QStringLiteral("nowhere.wav"));
        dialogs.messages.clear();
        w->soundListPage->reportMissingSound(nowhere);
        QCOMPARE(dialogs.shown(),
                 QStringList{QStringLiteral("Error|nowhere.wavsound exists in Kit \r\nIf you want to delete a sound, "
                                            "please find it in the right list and press 'OK' to confirm.\r\n"
                                            "File not found:")
                             + nowhere});
        QVERIFY(!w->ui->totalWaveTreeView->currentIndex().isValid());
    }

    // EXP SL writes the names shown to the desktop; IMP SL shows the rows
    // in a file's order and checks the hidden custom button.
    void orderFileThroughTheButtons()
    {
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QString fakeHome = sandbox.path() + QStringLiteral("/home");
        QVERIFY(QDir().mkpath(fakeHome + QStringLiteral("/Desktop")));
        qputenv("HOME", QFile::encodeName(fakeHome));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(fakeHome + QStringLiteral("/.config")));
        QScopedPointer<MainWindow1> w(makeWindow());
        w->waveLoadKitAttrList = {sound("Kick", 1, "/s/k.wav"), sound("Snare", 2, "/s/s.wav"),
                                  sound("Hat", 3, "/s/h.wav")};
        w->ui->upRbtn->click();
        ScriptedDialogs dialogs;
        w->ui->btnExportRightWave->click();
        const QString sortFile = fakeHome + QStringLiteral("/Desktop/wave_sort.txt");
        QCOMPARE(readFile(sortFile), QByteArray("Hat\nKick\nSnare\n"));
        QCOMPARE(dialogs.shown(),
                 QStringList{QStringLiteral("successfully exported.|File Location:\r\n") + sortFile});

        dialogs.messages.clear();
        QVERIFY(writeFile(sortFile, "Snare\r\n\r\nHat\r\nKick"));
        dialogs.fileAnswers << QStringList{sortFile};
        w->ui->btnImportRightWave->click();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        QCOMPARE(column(w->totalListItemModel, 1), (QStringList{"Snare", "Hat", "Kick"}));
        QCOMPARE(column(w->hhSoundItemModel, 1), (QStringList{"/s/s.wav", "/s/h.wav", "/s/k.wav"}));
        QVERIFY(w->ui->customRbtn->isChecked());
        QVERIFY(!w->ui->upRbtn->isChecked());
        QVERIFY(!w->ui->defaultRbtn->isChecked());

        // A line that names no sound changes nothing.
        QVERIFY(writeFile(sortFile, "Snare\nHat \nKick\n"));
        dialogs.fileAnswers << QStringList{sortFile};
        w->ui->btnImportRightWave->click();
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|Unable to find sound information in the sound "
                                                             "list. Import failed!")});
        QCOMPARE(column(w->totalListItemModel, 1), (QStringList{"Snare", "Hat", "Kick"}));

        qputenv("HOME", home);
        if (config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config);
    }

    // Renumbering numbers the records 1 to n in record order.
    void renumber()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        w->waveLoadKitAttrList = {sound("A", 1, "/s/a.wav"), sound("B", 3, "/s/b.wav"), sound("C", 4, "/s/c.wav"),
                                  sound("D", 6, "/s/d.wav")};
        w->ui->DownRbtn->click();
        w->ui->actionRenumber->trigger();
        QCOMPARE(column(w->totalListItemModel, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(w->totalListItemModel, 1), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(w->waveLoadKitAttrList.at(3).wave_No, quint16(4));
        QVERIFY(w->ui->DownRbtn->isChecked());
    }

    // A press on a sound starts its drag (name "*" file); a right press
    // starts none; in USB device mode the drag is marked as the list's.
    void pressStartsTheDrag()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        const QString file = sandbox.path() + QStringLiteral("/drag.wav");
        QVERIFY(writeFile(file, wav()));
        w->waveLoadKitAttrList = {sound("Kick", 1, file)};
        w->ui->defaultRbtn->click();
        QStringList drags;
        w->soundSelection->setDragRunner([&](QWidget*, QMimeData* data) {
            drags << QString::fromUtf8(data->data(QStringLiteral("mimeformat")));
            delete data;
            return Qt::MoveAction;
        });
        ScriptedDialogs dialogs;
        pickSoundRow(w.data(), 0);
        const QModelIndex index = w->ui->totalWaveTreeView->currentIndex();
        QVERIFY(QMetaObject::invokeMethod(w.data(), "on_totalWaveTreeView_pressed", Q_ARG(QModelIndex, index)));
        QCOMPARE(drags, QStringList{QStringLiteral("Kick*") + file});
        QVERIFY(!w->dropToPadOrRight);
        QCOMPARE(w->dragLeftOrRight, 0);

        w->ui->totalWaveTreeView->isRight = true;
        QVERIFY(QMetaObject::invokeMethod(w.data(), "on_totalWaveTreeView_pressed", Q_ARG(QModelIndex, index)));
        QCOMPARE(drags.size(), 1);

        w->ui->totalWaveTreeView->isRight = false;
        w->isUDiskFlag = false;
        QVERIFY(QMetaObject::invokeMethod(w.data(), "on_totalWaveTreeView_pressed", Q_ARG(QModelIndex, index)));
        QCOMPARE(drags.size(), 2);
        QCOMPARE(w->dragLeftOrRight, 1);
        w->isUDiskFlag = true;
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The metronome list: the count rules, the 4,096-byte limit, the click
    // flag, the spin box range and deleting.
    void metronomeImportAndDelete()
    {
        QScopedPointer<MainWindow1> w(makeWindow());
        w->clickList.clear();
        w->clickFlag = false;
        w->showClickRows();
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            files << sandbox.path() + QStringLiteral("/click%1.wav").arg(i);
            QVERIFY(writeFile(files.last(), QByteArray(i == 2 ? 4096 : 4097, 'x')));
        }

        ScriptedDialogs dialogs;
        dialogs.fileAnswers << files.mid(0, 4);
        w->ui->btnImportClickWave->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.at(0).text.startsWith(QStringLiteral("The list capacity is 5.")));
        QVERIFY(w->clickList.isEmpty());

        dialogs.messages.clear();
        dialogs.fileAnswers << files;
        w->ui->btnImportClickWave->click();
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Warning|click2.wavThe sound length is less than 4KB "
                                                             "and does not support import.")});
        QCOMPARE(w->clickList.size(), 4);
        QVERIFY(!w->clickFlag);
        QCOMPARE(w->ui->clickSoundNoSpinBox->maximum(), 4);
        QStandardItem* group = w->clickListItemModel->item(0);
        QCOMPARE(group->rowCount(), 4);
        QCOMPARE(group->child(3, 1)->text(), QStringLiteral("click4.wav"));

        dialogs.messages.clear();
        QVERIFY(writeFile(files.at(2), QByteArray(4097, 'x')));
        dialogs.fileAnswers << QStringList{files.at(2)};
        w->ui->btnImportClickWave->click();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(w->clickFlag);
        QCOMPARE(w->ui->clickSoundNoSpinBox->maximum(), 5);
        QCOMPARE(group->rowCount(), 5);

        w->ui->btnImportClickWave->click();
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Warning|The list is full. Please delete some metronome "
                                                             "sounds before importing more.")});

        // Pressing the third sound shows its number and name.
        w->ui->clickWaveTreeView->setCurrentIndex(group->child(2, 0)->index());
        QVERIFY(QMetaObject::invokeMethod(w.data(), "on_clickWaveTreeView_pressed",
                                          Q_ARG(QModelIndex, group->child(2, 0)->index())));
        QCOMPARE(w->ui->clickSoundNoSpinBox->value(), 3);
        QCOMPARE(w->ui->clickNameLab->text(), QStringLiteral("click3.wav"));

        // Deleting the middle sound: rows renumbered, the set incomplete.
        dialogs.messages.clear();
        w->ui->btnDelClick->click();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(group->rowCount(), 4);
        QCOMPARE(group->child(3, 0)->text(), QStringLiteral("4"));
        QCOMPARE(w->ui->clickWaveTreeView->currentIndex().row(), 2);
        QVERIFY(!w->clickFlag);
        QCOMPARE(w->ui->clickSoundNoSpinBox->maximum(), 4);

        // The group row cannot be deleted.
        w->ui->clickWaveTreeView->setCurrentIndex(group->index());
        w->ui->btnDelClick->click();
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Warning|Deleting group name is not supported.")});
        QCOMPARE(w->clickList.size(), 4);
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
