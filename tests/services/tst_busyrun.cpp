// While a save or an export converts, the window of each program behaves as
// if the work blocked it (services/busyrun.h): driven through the window
// with the fake ffmpeg made slow, input that comes through the window
// system (as QtTest's QWindow overloads and a real window system bring it,
// modality applies) reaches nothing of the window before the run ends, the
// progress window stays whatever Cancel key comes, a module result waits
// for the end of the save, work held for a run waits for a run that starts
// before it is delivered, a close waits until the run has written its file,
// and the application's quit ends the run promptly, leaving the old file
// and one line on the error output.

#include "app/mainwindow1.h"
#include "device/modulesyncservice.h"
#include "device/modulewritethrough.h"
#include "kitfiles/kitsavecontroller.h"
#include "platform/applicationquit.h"
#include "platform/quitsignals.h"
#include "services/busyrun.h"
#include "sounds/customdialog.h"
#include "sounds/soundexport.h"
#include "sounds/totaltreeview.h"
#include "tests/support/fakepreviewplayer.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <qpa/qwindowsysteminterface.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <ctime>
#include <csignal>
#include <unistd.h>

namespace {

// A sound file; the fake ffmpeg does not read it.
QByteArray audio()
{
    return QByteArrayLiteral("RIFF audio");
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

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

KitModel::SOUND_INDEX sound(const QString& name, quint16 number, const QString& file)
{
    KitModel::SOUND_INDEX s;
    const QByteArray n = name.toLatin1();
    std::memcpy(s.wave_name, n.constData(), qMin(size_t(n.size()), sizeof s.wave_name));
    s.wave_No = number;
    s.wave_lock = 1;
    s.file = file;
    return s;
}

// CPU time of the calling thread, in milliseconds.
qint64 threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Processes whose parent is this one, with their names.
QStringList childProcesses()
{
    QStringList out;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0)
            continue;
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const int close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self.toLatin1())
            out << QString::fromLatin1(stat.mid(stat.indexOf('(') + 1, close - stat.indexOf('(') - 1));
    }
    return out;
}

// Runs the application's event loop until something quits it (the test's
// own limit after `limitMs`); true when something else did.
bool runUntilQuit(int limitMs)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(limitMs);
    const int rc = QApplication::exec();
    return !timedOut && rc == 0;
}

// Records the warnings (the error output) while it lives; they still reach
// the error output.
class WarningRecorder final {
public:
    WarningRecorder() : m_previous(qInstallMessageHandler(&WarningRecorder::handle)) { current() = this; }
    ~WarningRecorder()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;
    QStringList lines;

private:
    static WarningRecorder*& current()
    {
        static WarningRecorder* recorder = nullptr;
        return recorder;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        WarningRecorder* r = current();
        if (r && type == QtWarningMsg)
            r->lines << text;
        if (r && r->m_previous)
            r->m_previous(type, context, text);
    }
    QtMessageHandler m_previous;
};

enum class Road { Export, Save };
enum class Delivery { ThroughQtTest, ThroughTheQueue };

// Records the input that reaches the window (any of its widgets, or its
// window) while a run goes on.
class InputRecorder final : public QObject {
public:
    explicit InputRecorder(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputRecorder() override { qApp->removeEventFilter(this); }
    QStringList duringRun;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        if (!BusyRun::active() || !m_window)
            return false;
        bool ours = watched == m_window->windowHandle();
        if (auto* widget = qobject_cast<QWidget*>(watched))
            ours = ours || widget == m_window || m_window->isAncestorOf(widget);
        if (ours)
            duringRun << QStringLiteral("%1 to %2").arg(int(event->type())).arg(watched->objectName());
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Delivery)

class TestBusyRun : public QObject {
    Q_OBJECT

    WindowFileSandbox sandbox;
    QString fakeFolder;  // the sounds and their ".fake" files
    QString tmp;         // the temporary folder (TMPDIR)
    QByteArray savedPath;
    QByteArray savedTmp;

    // The window with five metronome sounds and `rows` list sounds, each
    // converted by the fake ffmpeg in `sleepMs`.
    MainWindow1* makeWindow(int rows, int sleepMs)
    {
        MainWindow1* w = nullptr;
        {
            ScriptedDialogs startup;
            w = new MainWindow1;
        }
        auto fake = [this, sleepMs](const QString& file, int k) {
            const QString path = QDir(fakeFolder).filePath(file);
            writeFile(path, audio());
            writeFile(path + QStringLiteral(".fake"),
                      QStringLiteral("FAKE_FFMPEG_SLEEP_MS=%1\nFAKE_FFMPEG_BYTES=%2\n").arg(sleepMs).arg(400 + 4 * k).toUtf8());
            return path;
        };
        w->clickList.clear();
        for (int q = 1; q <= 5; ++q)
            w->clickList.append({QStringLiteral("Click%1").arg(q), fake(QStringLiteral("c%1.wav").arg(q), q)});
        w->clickFlag = true;
        w->showClickRows();
        w->waveLoadKitAttrList.clear();
        for (int r = 0; r < rows; ++r) {
            const QString file = fake(QStringLiteral("s%1.wav").arg(r), 10 + r);
            w->waveLoadKitAttrList.append(sound(QStringLiteral("S%1").arg(r), quint16(r + 1), file));
        }
        w->ui->defaultRbtn->click();
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning() << "the window was not exposed";
        return w;
    }

    // "Export sound library": the whole BIN into `bin`.
    static void saveBin(MainWindow1* w, ScriptedDialogs& dialogs, const QString& bin)
    {
        dialogs.fileAnswers << QStringList{bin};
        w->ui->actionExport_All->trigger();
    }

    // Export of every row, the group row first.
    static void exportAll(MainWindow1* w, ScriptedDialogs& dialogs, const QString& folder)
    {
        QItemSelectionModel* selection = w->ui->totalWaveTreeView->selectionModel();
        QStandardItem* group = w->totalListItemModel->item(0);
        selection->select(group->index(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int r = 0; r < group->rowCount(); ++r)
            selection->select(group->child(r)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QVector<SoundExporter::Row> rows = SoundExporter::rowsFromSelection(selection->selectedIndexes());
        QVERIFY(!rows.isEmpty() && rows.first().isGroup);
        dialogs.fileAnswers << QStringList{folder};
        TotalTreeView::right_export_sound()->trigger();
    }

    static QProgressDialog* shownProgress(MainWindow1* w)
    {
        for (QProgressDialog* d : w->findChildren<QProgressDialog*>()) {
            if (d->isVisible())
                return d;
        }
        return nullptr;
    }

    // Input to the window as the window system brings it.
    static void click(QWidget* target, Delivery delivery)
    {
        QWidget* top = target->window();
        QWindow* window = top->windowHandle();
        const QPoint local = target->mapTo(top, target->rect().center());
        if (delivery == Delivery::ThroughQtTest) {
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, local);
            return;
        }
        const QPointF global = top->mapToGlobal(local);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    }

    static void key(QWindow* window, Qt::Key k, Delivery delivery, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (delivery == Delivery::ThroughQtTest) {
            QTest::keyClick(window, k, modifiers);
            return;
        }
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, QEvent::KeyPress,
                                                                                            k, modifiers);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyRelease, k, modifiers);
    }

    // The first chord of a key sequence, as the window system brings it.
    static void key(QWindow* window, const QKeySequence& sequence, Delivery delivery)
    {
        const int chord = sequence[0];
        key(window, Qt::Key(chord & ~Qt::KeyboardModifierMask), delivery,
            Qt::KeyboardModifiers(chord & Qt::KeyboardModifierMask));
    }

    static void closeFromTheWindowManager(QWindow* window, Delivery delivery)
    {
        if (delivery == Delivery::ThroughQtTest)
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
        else
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
    }

    static void addDeliveryRows(const char* name)
    {
        QTest::newRow(qPrintable(QStringLiteral("%1, through QtTest").arg(QLatin1String(name))))
            << Delivery::ThroughQtTest;
        QTest::newRow(qPrintable(QStringLiteral("%1, through the window system's queue").arg(QLatin1String(name))))
            << Delivery::ThroughTheQueue;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sandbox.isValid());
        MainWindow1::setPreviewPlayerFactory([](QObject* parent) { return new FakePreviewPlayer(parent); });
        // The fake ffmpeg is the one the program finds on the search path.
        savedPath = qgetenv("PATH");
        qputenv("PATH", QByteArray(ZQE_FAKE_FFMPEG_DIR) + ':' + savedPath);
        fakeFolder = sandbox.path() + QStringLiteral("/sounds");
        tmp = sandbox.path() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(fakeFolder));
        QVERIFY(QDir().mkpath(tmp));
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
    }

    void cleanupTestCase()
    {
        MainWindow1::setPreviewPlayerFactory(nullptr);
        qputenv("PATH", savedPath);
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }

    // Clicks, keys and a Cancel key of the platform (each of them: Escape,
    // and Cmd+. on macOS) on the progress window come while an export (its
    // group row first) or a save converts: none reaches the window before
    // the run ends, the progress window stays shown throughout, no file
    // dialog opens, and what is written is complete.
    void inputWaitsForTheRun_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<QKeySequence>("cancelFirst");
        QTest::addColumn<Delivery>("delivery");
        const QList<QKeySequence> cancelKeys = QKeySequence::keyBindings(QKeySequence::Cancel);
        QVERIFY(!cancelKeys.isEmpty());
        for (Delivery d : {Delivery::ThroughQtTest, Delivery::ThroughTheQueue}) {
            const QString how = d == Delivery::ThroughQtTest ? QStringLiteral("through QtTest")
                                                             : QStringLiteral("through the window system's queue");
            QTest::newRow(qPrintable(QStringLiteral("export, group row first, ") + how))
                << Road::Export << QKeySequence() << d;
            QTest::newRow(qPrintable(QStringLiteral("save, ") + how)) << Road::Save << QKeySequence() << d;
            for (const QKeySequence& cancel : cancelKeys) {
                const QString after = QStringLiteral(" after %1, ").arg(cancel.toString(QKeySequence::PortableText));
                QTest::newRow(qPrintable(QStringLiteral("export") + after + how)) << Road::Export << cancel << d;
                QTest::newRow(qPrintable(QStringLiteral("save") + after + how)) << Road::Save << cancel << d;
            }
        }
    }

    void inputWaitsForTheRun()
    {
        QFETCH(Road, road);
        QFETCH(QKeySequence, cancelFirst);
        QFETCH(Delivery, delivery);
        QPointer<MainWindow1> w = makeWindow(3, 700);
        // A failed check ends the row early: its window (and the group file it
        // holds) goes with it, so the next row starts as the first did.
        const auto dropWindow = qScopeGuard([&w] { delete w.data(); });
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        InputRecorder recorder(w);
        ScriptedDialogs dialogs;

        int ticks = 0;
        int ticksWithoutProgress = 0;
        bool posted = false;
        QTimer tick;
        tick.setInterval(40);
        connect(&tick, &QTimer::timeout, this, [&] {
            // While the conversions run (the fake ffmpeg is there).
            if (!BusyRun::active() || childProcesses().isEmpty())
                return;
            ++ticks;
            QProgressDialog* progress = shownProgress(w);
            if (!progress)
                ++ticksWithoutProgress;
            if (posted)
                return;
            posted = true;
            if (!cancelFirst.isEmpty() && progress)
                key(progress->windowHandle(), cancelFirst, delivery);
            click(w->ui->addWaveFile, delivery);
            click(w->ui->btnKitChain, delivery);
            key(w->windowHandle(), Qt::Key_Delete, delivery);
        });
        // The buttons are there to be clicked: the sound groups' add button
        // (its file dialog) and a mode button.
        for (QWidget* target : {static_cast<QWidget*>(w->ui->addWaveFile), static_cast<QWidget*>(w->ui->btnKitChain)}) {
            QVERIFY2(target->isVisible() && target->isEnabled(), qPrintable(target->objectName()));
            QCOMPARE(w->childAt(target->mapTo(w, target->rect().center())), target);
        }
        QSignalSpy modeClicks(w->ui->btnKitChain, &QAbstractButton::clicked);
        tick.start();

        const QString out = sandbox.path() + QStringLiteral("/out");
        QDir(out).removeRecursively();
        QVERIFY(QDir().mkpath(out));
        const QString bin = out + QStringLiteral("/all.bin");
        if (road == Road::Export)
            exportAll(w, dialogs, out);
        else
            saveBin(w, dialogs, bin);
        tick.stop();

        QVERIFY(posted);
        QVERIFY(ticks > 3);
        QVERIFY2(recorder.duringRun.isEmpty(), qPrintable(recorder.duringRun.join(QLatin1Char(','))));
        QCOMPARE(ticksWithoutProgress, 0);
        QCOMPARE(dialogs.fileRequests.size(), 1);  // the run's own
        QCOMPARE(modeClicks.count(), 0);
        if (road == Road::Export) {
            QCOMPARE(everything(out), (QStringList{"S0.wav", "S1.wav", "S2.wav"}));
            QCOMPARE(dialogs.shown().first(), QStringLiteral("Warning|The export of sound group name is not supported, "
                                                            "\r\nbut this will not affect the sound export."));
            QVERIFY(w->custom);
            w->custom->close();
        } else {
            QVERIFY(QFileInfo(bin).size() > 0);
            QCOMPARE(everything(out), QStringList{"all.bin"});
            QVERIFY(dialogs.shown().last().startsWith(QStringLiteral("successfully saved.|")));
        }
        QVERIFY(!BusyRun::active());
        // What came through the queue is handled now; nothing was shown of it
        // (the add buttons' file dialogs are scripted).
        QTest::qWait(50);
        delete w.data();
    }

    // Escape on the save's progress, then a close of the window from the
    // window manager: the window outlives the save, which writes the file
    // it writes without them; a close that reaches the window later ends the
    // program as a close does.
    void closeAfterEscapeDuringSave_data()
    {
        QTest::addColumn<Delivery>("delivery");
        addDeliveryRows("close after Escape");
    }

    void closeAfterEscapeDuringSave()
    {
        QFETCH(Delivery, delivery);
        const QString out = sandbox.path() + QStringLiteral("/close");
        QDir(out).removeRecursively();
        QVERIFY(QDir().mkpath(out));

        // The file a quiet save writes.
        QByteArray expected;
        {
            QScopedPointer<MainWindow1> quiet(makeWindow(3, 300));
            quiet->setAttribute(Qt::WA_DeleteOnClose, false);
            ScriptedDialogs dialogs;
            saveBin(quiet.data(), dialogs, out + QStringLiteral("/quiet.bin"));
            expected = readFile(out + QStringLiteral("/quiet.bin"));
            QVERIFY(!expected.isEmpty());
        }

        QPointer<MainWindow1> w = makeWindow(3, 700);
        // A failed check ends the row early: its window (and the group file it
        // holds) goes with it, so the next row starts as the first did.
        const auto dropWindow = qScopeGuard([&w] { delete w.data(); });
        ScriptedDialogs dialogs;
        const QString bin = out + QStringLiteral("/all.bin");
        bool posted = false;
        bool saveReturned = false;
        QTimer tick;
        tick.setInterval(40);
        connect(&tick, &QTimer::timeout, this, [&] {
            QProgressDialog* progress = w ? shownProgress(w) : nullptr;
            if (posted || !BusyRun::active() || !progress)
                return;
            posted = true;
            key(progress->windowHandle(), Qt::Key_Escape, delivery);
            closeFromTheWindowManager(w->windowHandle(), delivery);
        });
        tick.start();
        // A close that was dropped (modality) never ends the loop; the timer
        // goes with the test, so it never quits a later one.
        QTimer end;
        end.setSingleShot(true);
        connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(0, this, [&] {
            saveBin(w, dialogs, bin);
            saveReturned = true;
            end.start(300);
        });
        QVERIFY(runUntilQuit(30000));
        tick.stop();
        QVERIFY(posted);
        QVERIFY(saveReturned);
        QCOMPARE(readFile(bin), expected);
        QCOMPARE(everything(out), (QStringList{"all.bin", "quiet.bin"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
    }

    // QWidget::close (as a log-out closing every window brings it) while a
    // save or an export converts: the run goes on, writes every file whole
    // and shows its result as usual; the close is handled afterwards as any
    // close (offline it ends the program).
    void closeWaitsForTheRun_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("BIN save") << Road::Save;
        QTest::newRow("export") << Road::Export;
    }

    void closeWaitsForTheRun()
    {
        QFETCH(Road, road);
        const QString quiet = sandbox.path() + QStringLiteral("/close-quiet");
        const QString out = sandbox.path() + QStringLiteral("/close-run");
        for (const QString& folder : {quiet, out}) {
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
        }
        const QString bin = QStringLiteral("/all.bin");
        // What a run without a close writes.
        {
            QScopedPointer<MainWindow1> w(makeWindow(3, 300));
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            ScriptedDialogs dialogs;
            if (road == Road::Save)
                saveBin(w.data(), dialogs, quiet + bin);
            else
                exportAll(w.data(), dialogs, quiet);
            if (w->custom)
                w->custom->close();
        }
        const QStringList expectedFiles = everything(quiet);
        QCOMPARE(expectedFiles.size(), road == Road::Save ? 1 : 3);

        QPointer<MainWindow1> w = makeWindow(3, 700);
        // A failed check ends the row early: its window (and the group file it
        // holds) goes with it, so the next row starts as the first did.
        const auto dropWindow = qScopeGuard([&w] { delete w.data(); });
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        ScriptedDialogs dialogs;
        // The run's first box, then a "Quit?" should the close ask it.
        dialogs.answers << QMessageBox::Ok << QMessageBox::Yes;
        bool closeCame = false;
        bool closedAtOnce = true;
        bool shownAfterClose = false;
        int messagesAtHide = -1;
        bool runAtHide = true;
        bool resultWindowAtHide = false;
        struct HideWatch : QObject {
            std::function<void()> onHide;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Hide && onHide)
                    onHide();
                return false;
            }
        } hideWatch;
        hideWatch.onHide = [&] {
            if (messagesAtHide >= 0)
                return;
            messagesAtHide = dialogs.messages.size();
            runAtHide = BusyRun::active();
            resultWindowAtHide = w && w->custom;
        };
        w->installEventFilter(&hideWatch);
        QTimer tick;
        tick.setInterval(40);
        connect(&tick, &QTimer::timeout, this, [&] {
            // While the conversions run (the fake ffmpeg is there).
            if (closeCame || !BusyRun::active() || childProcesses().isEmpty())
                return;
            closeCame = true;
            closedAtOnce = w->close();
            shownAfterClose = w->isVisible();
        });
        tick.start();
        QTimer::singleShot(0, this, [&] {
            if (road == Road::Save)
                saveBin(w, dialogs, out + bin);
            else
                exportAll(w, dialogs, out);
        });
        // The close ends the program.
        QVERIFY(runUntilQuit(30000));
        tick.stop();
        QVERIFY(closeCame);
        QVERIFY(!closedAtOnce);
        QVERIFY(shownAfterClose);
        // Every file whole, as without the close.
        QCOMPARE(everything(out), expectedFiles);
        for (const QString& name : expectedFiles)
            QCOMPARE(readFile(QDir(out).filePath(name)), readFile(QDir(quiet).filePath(name)));
        // The window closed after the run had ended and shown its result.
        QVERIFY(!w->isVisible());
        QVERIFY(!runAtHide);
        QVERIFY(messagesAtHide >= 1);
        if (road == Road::Save) {
            QVERIFY(dialogs.shown().at(0).startsWith(QStringLiteral("successfully saved.|")));
        } else {
            QVERIFY(resultWindowAtHide);
            w->custom->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
    }

    // Work held for a run (module results, a close) is posted when the run
    // ends and checked again when delivered: a run that has started in
    // between holds it again until its own end; the order stays, and work
    // whose object is gone is dropped.
    void heldWorkWaitsForEveryRun_data()
    {
        QTest::addColumn<bool>("secondRun");
        QTest::addColumn<bool>("contextGone");
        QTest::newRow("delivered after the run") << false << false;
        QTest::newRow("delivered while a second run goes on") << true << false;
        QTest::newRow("its object gone") << false << true;
    }

    void heldWorkWaitsForEveryRun()
    {
        QFETCH(bool, secondRun);
        QFETCH(bool, contextGone);
        QStringList done;
        auto context = std::make_unique<QObject>();
        {
            const BusyRun first;
            BusyRun::later(context.get(), [&done] { done << QStringLiteral("a"); });
            BusyRun::later(context.get(), [&done] { done << QStringLiteral("b"); });
            QVERIFY(done.isEmpty());
        }
        QVERIFY(done.isEmpty());  // posted, not run inside the destructor
        if (contextGone)
            context.reset();
        if (secondRun) {
            {
                const BusyRun second;
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                QCOMPARE(done, QStringList());  // held again
            }
            QCOMPARE(done, QStringList());
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(done, contextGone ? QStringList() : (QStringList{"a", "b"}));
        // Without a run it runs at once.
        if (context) {
            BusyRun::later(context.get(), [&done] { done << QStringLiteral("c"); });
            QCOMPARE(done.last(), QStringLiteral("c"));
        }
    }

    // The application's quit during the conversions of a save or an
    // export: the run ends within a moment without spinning, stops the
    // running conversions and leaves the old file, the folder and the
    // temporary folder as they were, shows nothing, and says on the error
    // output, in one line, which file it did not write.
    void quitDuringTheRun_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("BIN save") << Road::Save;
        QTest::newRow("export") << Road::Export;
    }

    void quitDuringTheRun()
    {
        QFETCH(Road, road);
        const QString out = sandbox.path() + QStringLiteral("/quit");
        QDir(out).removeRecursively();
        QVERIFY(QDir().mkpath(out));
        const QString old = out + (road == Road::Save ? QStringLiteral("/all.bin") : QStringLiteral("/S0.wav"));
        QVERIFY(writeFile(old, "the old file"));

        // Sixteen conversions of 4 s each: at least 8 s of work.
        QPointer<MainWindow1> w = makeWindow(11, 4000);
        // A failed check ends the row early: its window (and the group file it
        // holds) goes with it, so the next row starts as the first did.
        const auto dropWindow = qScopeGuard([&w] { delete w.data(); });
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const QStringList temporaries = everything(tmp);
        ScriptedDialogs dialogs;

        WarningRecorder warnings;
        QElapsedTimer clock;
        qint64 quitAt = -1;
        qint64 returnedAt = -1;
        QTimer::singleShot(0, this, [&] {
            if (road == Road::Save)
                saveBin(w, dialogs, old);
            else
                exportAll(w, dialogs, out);
            returnedAt = clock.elapsed();
        });
        QTimer::singleShot(600, this, [&] {
            QVERIFY(BusyRun::active());
            QVERIFY(!childProcesses().isEmpty());
            quitAt = clock.elapsed();
            ApplicationQuit::quit();
        });
        const qint64 cpuBefore = threadCpuMs();
        clock.start();
        QVERIFY(runUntilQuit(60000));
        const qint64 ended = clock.elapsed();
        const qint64 cpu = threadCpuMs() - cpuBefore;

        QVERIFY(quitAt > 0);
        QVERIFY(returnedAt >= quitAt);
        // Liveness bounds, far below the work the run had left.
        QVERIFY2(ended - quitAt < 3000, qPrintable(QString::number(ended - quitAt)));
        QVERIFY2(cpu < 1500, qPrintable(QString::number(cpu)));
        QVERIFY(!BusyRun::active());
        QCOMPARE(childProcesses(), QStringList());
        QCOMPARE(readFile(old), QByteArray("the old file"));
        QCOMPARE(everything(out), QStringList{QFileInfo(old).fileName()});
        QCOMPARE(everything(tmp), temporaries);
        const QStringList notWritten = warnings.lines.filter(QStringLiteral("not written"));
        const QString line = road == Road::Save ? QStringLiteral("The quit stopped the save: %1 was not written.")
                                                : QStringLiteral("The quit stopped the export: %1 was not written.");
        QCOMPARE(notWritten, QStringList{line.arg(QDir::toNativeSeparators(old))});
        if (road == Road::Save) {
            QCOMPARE(dialogs.shown(), QStringList());
        } else {
            // The group row's warning came before; no result window.
            QCOMPARE(dialogs.shown().size(), 1);
            QVERIFY(!w->custom);
        }
        QVERIFY(w->ui->topWidget->isEnabled());
        delete w.data();
    }

    // Every way the application quits stops a run and ends its wait at
    // once: a QEvent::Quit posted to the application (as the platform's
    // termination request brings it), ApplicationQuit::quit(), the last
    // window closing, a quit signal; also while a message box of the run is
    // open (the box closes, the wait that follows ends as stopped). Once the
    // application's loop has returned the quit is over: the next run goes on.
    void quitEndsTheWait_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inBox");
        // (The box is a window: closing another one is not the last.)
        QTest::newRow("last window closed") << QStringLiteral("last window closed") << false;
        for (const char* how : {"posted QEvent::Quit", "ApplicationQuit::quit()"}) {
            QTest::newRow(how) << QString::fromLatin1(how) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, in a message box").arg(QLatin1String(how))))
                << QString::fromLatin1(how) << true;
        }
#ifdef Q_OS_UNIX
        // Once per process: a signal taken in keeps the default action.
        QTest::newRow("SIGTERM") << QStringLiteral("SIGTERM") << false;
#endif
    }

    void quitEndsTheWait()
    {
        QFETCH(QString, how);
        QFETCH(bool, inBox);
        // No window of an earlier test would refuse the application's quit.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
        QPointer<QWidget> last;
        // The Windows program's window turns the quit after the last window
        // off (only its close handler quits); the macOS program keeps it.
        const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
        const auto restore = qScopeGuard([quitOnLast] { QGuiApplication::setQuitOnLastWindowClosed(quitOnLast); });
        if (how == QLatin1String("last window closed")) {
            QGuiApplication::setQuitOnLastWindowClosed(true);
            last = new QWidget;
            last->setAttribute(Qt::WA_DeleteOnClose);
            last->show();
            QVERIFY(QTest::qWaitForWindowExposed(last));
        }
#ifdef Q_OS_UNIX
        if (how == QLatin1String("SIGTERM")) {
            QString reason;
            QVERIFY2(QuitSignals::install(&reason), qPrintable(reason));
        }
#endif
        auto quit = [&] {
            if (how == QLatin1String("posted QEvent::Quit")) {
                QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
            } else if (how == QLatin1String("ApplicationQuit::quit()")) {
                ApplicationQuit::quit();
            } else if (how == QLatin1String("last window closed")) {
                if (last)
                    last->close();
            } else {
#ifdef Q_OS_UNIX
                ::kill(::getpid(), SIGTERM);
#endif
            }
        };

        QTimer never;  // the signal the wait wakes on; it never comes here
        bool returned = false;
        bool stoppedAtTheEnd = false;
        BusyRun::WaitEnd end = BusyRun::Done;
        QTimer::singleShot(0, this, [&] {
            const BusyRun run;
            QTimer::singleShot(100, this, quit);
            if (inBox) {
                // A real box, as the program shows it.
                DialogService::warning(nullptr, QStringLiteral("Error"), QStringLiteral("a message of the run"));
            }
            end = BusyRun::wait(&never, &QTimer::timeout, [] { return false; });
            stoppedAtTheEnd = BusyRun::stopped();
            returned = true;
        });
        QVERIFY(runUntilQuit(20000));
        QVERIFY(returned);
        QCOMPARE(int(end), int(inBox ? BusyRun::Stopped : BusyRun::Quit));
        QVERIFY(stoppedAtTheEnd);
        QVERIFY(!BusyRun::active());
        QVERIFY(!last);
        // The quit is over with the application's loop.
        QVERIFY(!ApplicationQuit::asked());
        {
            const BusyRun next;
            QVERIFY(!BusyRun::stopped());
            never.setSingleShot(true);
            never.start(10);
            QCOMPARE(int(BusyRun::wait(&never, &QTimer::timeout, [&] { return !never.isActive(); })),
                     int(BusyRun::Done));
        }
    }

    // Results of the module's write-through come while a save converts:
    // the save writes what it gathered, and the results are applied once
    // it is over; the module's disconnect closes the window only then.
    void moduleResultsWaitForTheSave_data()
    {
        QTest::addColumn<QString>("result");
        QTest::newRow("sounds added") << QStringLiteral("added");
        QTest::newRow("sounds deleted") << QStringLiteral("deleted");
        QTest::newRow("module disconnected") << QStringLiteral("disconnected");
    }

    void moduleResultsWaitForTheSave()
    {
        QFETCH(QString, result);
        const QString out = sandbox.path() + QStringLiteral("/module");
        QDir(out).removeRecursively();
        QVERIFY(QDir().mkpath(out));

        QPointer<MainWindow1> w = makeWindow(3, 500);
        // A failed check ends the row early: its window (and the group file it
        // holds) goes with it, so the next row starts as the first did.
        const auto dropWindow = qScopeGuard([&w] { delete w.data(); });
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const QString quiet = out + QStringLiteral("/quiet.bin");
        {
            ScriptedDialogs dialogs;
            saveBin(w, dialogs, quiet);
        }
        const QByteArray expected = readFile(quiet);
        QVERIFY(!expected.isEmpty());
        const QString firstFile = w->waveLoadKitAttrList.at(0).file;
        const int rowsBefore = w->waveLoadKitAttrList.size();
        auto listRows = [&w] { return w->totalListItemModel->item(0)->rowCount(); };
        const int listRowsBefore = listRows();

        ModuleSyncService* sync = w->moduleWrite->sync();
        if (result == QStringLiteral("disconnected")) {
            ModuleLayout::ModulePaths paths;
            paths.moduleDir = out + QStringLiteral("/gone");
            w->moduleWrite->setModule(paths);
        }
        ScriptedDialogs dialogs;
        const QString bin = out + QStringLiteral("/all.bin");
        bool emitted = false;
        int changedDuringRun = 0;
        QTimer tick;
        tick.setInterval(40);
        connect(&tick, &QTimer::timeout, this, [&] {
            if (!BusyRun::active())
                return;
            if (w->waveLoadKitAttrList.size() != rowsBefore || w->waveLoadKitAttrList.at(0).file != firstFile
                || listRows() != listRowsBefore)
                ++changedDuringRun;
            if (emitted)
                return;
            emitted = true;
            if (result == QStringLiteral("added")) {
                ModuleSyncService::AddResult r;
                ModuleSyncService::AddedSound s;
                s.number = 1;
                s.source = firstFile;
                s.name = QStringLiteral("S0");
                s.wavPath = QStringLiteral("/module/DATA/0001.wav");
                s.prmPath = QStringLiteral("/module/PRM/0001.prm");
                s.byteLength = 8;
                r.added << s;
                ModuleSyncService::NotAdded n;
                n.number = 2;
                n.source = w->waveLoadKitAttrList.at(1).file;
                n.reason = UsbUpdate::WriteFailed;
                r.notAdded << n;
                emit sync->addFinished(r);
            } else if (result == QStringLiteral("deleted")) {
                ModuleSyncService::DeleteResult r;
                r.paths << w->waveLoadKitAttrList.at(1).file;
                r.numbers << 2;
                r.handled = 1;
                emit sync->deleteFinished(r);
            } else {
                emit sync->moduleDisconnected();
            }
        });
        tick.start();
        bool saved = false;
        QTimer end;
        end.setSingleShot(true);
        connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(0, this, [&] {
            saveBin(w, dialogs, bin);
            saved = true;
            if (result != QStringLiteral("disconnected"))
                end.start(200);
        });
        QVERIFY(runUntilQuit(30000));
        tick.stop();
        QVERIFY(emitted);
        QVERIFY(saved);
        QCOMPARE(changedDuringRun, 0);
        QCOMPARE(readFile(bin), expected);
        QVERIFY(!dialogs.shown().isEmpty());
        QVERIFY(dialogs.shown().first().startsWith(QStringLiteral("successfully saved.|")));
        if (result == QStringLiteral("added")) {
            // Applied after the save: the first row is the module's sound,
            // the second (not added) is gone, and the failure is told.
            QCOMPARE(w->waveLoadKitAttrList.at(0).file, QDir::toNativeSeparators(QStringLiteral("/module/DATA/0001.wav")));
            QCOMPARE(w->waveLoadKitAttrList.size(), rowsBefore - 1);
            QCOMPARE(dialogs.messages.size(), 2);
        } else if (result == QStringLiteral("deleted")) {
            // Applied after the save: the deleted sound's row is gone.
            QCOMPARE(listRows(), listRowsBefore - 1);
        } else if (result == QStringLiteral("disconnected")) {
            // After the save: the message, then the window closes.
            QCOMPARE(dialogs.messages.size(), 2);
            QCOMPARE(dialogs.messages.at(1).text, ModuleWriteThrough::disconnectText());
            QVERIFY(!w->isVisible());
        }
        delete w.data();
    }
};

QTEST_MAIN(TestBusyRun)
#include "tst_busyrun.moc"
