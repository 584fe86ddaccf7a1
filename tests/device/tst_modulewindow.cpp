// The window in USB device mode on a fixture module: adding and deleting
// sounds through the write-through, the kit and kit-chain writes, renames,
// the module's disappearance, the close with its change and order lists,
// the progress dialog blocking the window, and no thread left after close.
// An in-process converter stands in for ffmpeg; a fake drive provider lists
// the module's folder as a removable drive.

#include "services/dialogservice.h"
#include "app/mainwindow1.h"
#include "app/startup.h"
#include "services/driveprovider.h"
#include "device/devicedetector.h"
#include "device/modulekitwrite.h"
#include "device/modulesyncservice.h"
#include "device/modulewritethrough.h"
#include "model/kitbuilder.h"
#include "model/modulelayout.h"
#include "model/modulesync.h"
#include "model/unsavededits.h"
#include "model/percussionpadfile1.h"
#include "model/soundlistrules.h"
#include "platform/applicationquit.h"
#include "modulefixture.h"
#include "sounds/soundlistcontroller.h"
#include "tests/support/sandbox.h"
#include "editor/kitchainpagecontroller.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMessageBox>
#include <QTextEdit>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QToolButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

using Outcome = UsbUpdate::ConversionOutcome;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray u16s(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    }
    return b;
}

struct ConverterState {
    QMutex mutex;
    QVector<QPointer<QThread>> threads;
    // Calls after the first `free` wait on the gate.
    int free = -1;
    QAtomicInt calls;
    QSemaphore gate;
};

// Writes a stored sound of 5 frames; a source whose name holds "bad" fails,
// one whose name holds "slow" waits on the gate first.
UsbUpdate::Converter fakeConverter(const std::shared_ptr<ConverterState>& state)
{
    return [state](const QString& source, const QString& target) {
        const int call = state->calls.fetchAndAddOrdered(1) + 1;
        {
            QMutexLocker lock(&state->mutex);
            state->threads.append(QPointer<QThread>(QThread::currentThread()));
        }
        if ((state->free >= 0 && call > state->free) || source.contains(QLatin1String("slow")))
            state->gate.acquire();
        if (source.contains(QLatin1String("bad")))
            return Outcome{Outcome::Failed, QStringLiteral("Invalid data found when processing input")};
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return Outcome{Outcome::Failed, QStringLiteral("cannot write")};
        out.write(ModuleFixture::wavBytes(5, 1));
        return Outcome{Outcome::Ok, QString()};
    };
}

// Runs the application's event loop until the window quits it (its close
// handler ends the program); false when nothing ended it within 20 s.
bool runUntilQuit()
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut]() {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(20000);
    const int rc = QApplication::exec();
    return !timedOut && rc == 0;
}

} // namespace

class TestModuleWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeThroughNeedsTheModule();
    void addThreeSounds();
    void addRepointsEveryUse();
    void workerFailureEndsTheAdd();
    void notAddedBoxFitsTheScreen();
    void deleteRemovesFilesAndRows();
    void progressBlocksTheWindow();
    void kitWrittenInPlace();
    void kitWriteThatCannotLandIsReported();
    void kitChainBlockOnly();
    void renameReachesTheModule();
    void unplugMidAdd();
    void requestAfterUnplugQuits();
    void closeWaitsAndWritesTheLists();
    void quitDuringTheCloseWaitWritesTheKits();
    void quitWithoutTheCloseEndsTheModeAsTheClose_data();
    void quitWithoutTheCloseEndsTheModeAsTheClose();
    void editedKitReachesTheModule_data();
    void editedKitReachesTheModule();
    void kitRenamedInTheKitListReachesTheModule();
    void onlyAnEntryThatLoadedTheModuleClearsTheEdits_data();
    void onlyAnEntryThatLoadedTheModuleClearsTheEdits();

private:
    bool enter(const QVector<int>& sounds);
    QString source(const QString& name) const { return QDir::toNativeSeparators(m_sources->filePath(name)); }
    bool waitIdle(int ms = 20000);
    int rowCount() const { return w->soundListPage->topItem()->rowCount(); }
    QString rowText(int row, int col) const { return w->soundListPage->topItem()->child(row, col)->text(); }

    std::unique_ptr<QTemporaryDir> m_disk;
    std::unique_ptr<QTemporaryDir> m_sources;
    ModuleFixture::Options m_options;
    FakeDriveProvider m_drives;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::shared_ptr<ConverterState> m_state;
    QPointer<MainWindow1> w;
};

bool TestModuleWindow::enter(const QVector<int>& sounds)
{
    m_disk = std::make_unique<QTemporaryDir>();
    m_options = ModuleFixture::Options();
    m_options.sounds = sounds;
    QString error;
    if (!ModuleFixture::write(m_disk->path(), m_options, &error)) {
        qWarning() << error;
        return false;
    }
    m_drives.setDrives({});
    m_drives.addDrive(m_disk->path());
    w->setModuleDriveProvider(&m_drives);
    w->moduleWrite->sync()->setConverter(fakeConverter(m_state));
    w->moduleWrite->sync()->setPresenceInterval(10);
    w->recvFilePath(m_disk->path());
    // The entry's own messages (the fixture's short metronome sounds) are
    // not under test here.
    dialogs->messages.clear();
    return !w->isUDiskFlag && w->moduleWrite->hasModule();
}

bool TestModuleWindow::waitIdle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (w && w->moduleWrite->sync()->isBusy() && t.elapsed() < ms)
        QTest::qWait(5);
    return w && !w->moduleWrite->sync()->isBusy();
}

void TestModuleWindow::init()
{
    dialogs = std::make_unique<ScriptedDialogs>();
    m_sources = std::make_unique<QTemporaryDir>();
    m_state = std::make_shared<ConverterState>();
    w = new MainWindow1;
}

void TestModuleWindow::cleanup()
{
    if (m_state)
        m_state->gate.release(1000);
    if (w) {
        w->isUDiskFlag = true;  // no question, no lists
        delete w.data();
    }
    dialogs.reset();
    m_disk.reset();
    m_sources.reset();
}

void TestModuleWindow::writeThroughNeedsTheModule()
{
    // Online without a module entered (as older tests set it): requests do nothing.
    w->isUDiskFlag = false;
    emit w->sendUpdate(2, 0);
    emit w->sendUpdate(3, 1);
    QVERIFY(dialogs->messages.isEmpty());
    QVERIFY(!w->moduleWrite->sync()->isBusy());
    w->isUDiskFlag = true;
}

void TestModuleWindow::addThreeSounds()
{
    QVERIFY(enter({1}));
    QCOMPARE(rowCount(), 1);
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    w->soundListPage->addFiles({source(QStringLiteral("Kick.wav")), source(QStringLiteral("Snare.wav")),
                                source(QStringLiteral("Ride.wav"))});
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(waitIdle());

    QCOMPARE(dialogs->shown(), QStringList());
    QCOMPARE(rowCount(), 4);
    const QByteArray wav = ModuleFixture::wavBytes(5, 1);
    const QStringList names = {QStringLiteral("Kick"), QStringLiteral("Snare"), QStringLiteral("Ride")};
    for (int i = 0; i < 3; ++i) {
        const int n = i + 2;
        const QString wavPath = ModuleFixture::wavPath(m_disk->path(), m_options, n);
        QCOMPARE(readAll(wavPath), wav);
        QCOMPARE(readAll(ModuleFixture::prmPath(m_disk->path(), m_options, n)),
                 ModuleFixture::prmBytes(quint16(n), names.at(i).toLatin1(), quint32(wav.size())));
        // The row: number, name, the module file with "/"; the record: native separators.
        QCOMPARE(rowText(n - 1, 0), QString::number(n));
        QCOMPARE(rowText(n - 1, 1), names.at(i));
        QCOMPARE(rowText(n - 1, 2), QDir::fromNativeSeparators(wavPath));
        const KitModel::SOUND_INDEX& r = w->waveLoadKitAttrList.at(n - 1);
        QCOMPARE(r.file, QDir::toNativeSeparators(wavPath));
        QCOMPARE(int(r.wave_No), n);
        QCOMPARE(SoundListRules::recordName(r), names.at(i));
    }
    QCOMPARE(w->addUsbWaveNumList, (QVector<quint16>{2, 3, 4}));
    QCOMPARE(w->soundList.size(), 4);
    QVERIFY(w->ui->right_stackedWidgetPage1->isEnabled());
    QVERIFY(w->moduleWrite->progressDialog());
    QVERIFY(!w->moduleWrite->progressDialog()->isVisible());
    QCOMPARE(w->moduleWrite->sync()->lastWorkerShares(), (QVector<int>{1, 2}));
    // The module still loads.
    ModuleLayout::ModulePaths again;
    QCOMPARE(ModuleLayout::scanModule(m_disk->path(), &again), ModuleLayout::ModuleCheck::Ok);
}

void TestModuleWindow::addRepointsEveryUse()
{
    QVERIFY(enter({1}));
    const QString kick = source(QStringLiteral("Kick.wav"));
    // Uses in a kit that is not shown, wave B of another and a hi-hat layer.
    w->kitAttrList[4].kpadChunk[0].soundFile0 = kick;
    w->kitAttrList[9].kpadChunk[3].soundFile1 = kick;
    w->kitAttrList[0].pedalChunk.hh_wave2_file = kick;
    const QByteArray kit5Before = readAll(QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k005.ini")));

    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    w->soundListPage->addFiles({kick});
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(waitIdle());

    const QString onModule = QDir::toNativeSeparators(ModuleFixture::wavPath(m_disk->path(), m_options, 2));
    const quint32 length = quint32(ModuleFixture::wavBytes(5, 1).size());
    const KitModel::KIT_PAD_SETTING& a = w->kitAttrList[4].kpadChunk[0];
    QCOMPARE(a.soundFile0, onModule);
    QCOMPARE(int(a.aWaveNo), 2);
    QCOMPARE(a.aWaveLength, length);
    const KitModel::KIT_PAD_SETTING& b = w->kitAttrList[9].kpadChunk[3];
    QCOMPARE(b.soundFile1, onModule);
    QCOMPARE(int(b.bWaveNo), 2);
    QCOMPARE(w->kitAttrList[0].pedalChunk.hh_wave2_file, onModule);
    // The kit's module file follows.
    const QByteArray kit5 = readAll(QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k005.ini")));
    QCOMPARE(kit5.size(), kit5Before.size());
    QCOMPARE(kit5.left(percussionpadfile::KIT_RECORD_SIZE), KitModel::moduleKitRecord(w->kitAttrList[4], 5));
}

void TestModuleWindow::workerFailureEndsTheAdd()
{
    QVERIFY(enter({1}));
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    w->soundListPage->addFiles({source(QStringLiteral("Kick.wav")), source(QStringLiteral("bad.wav")),
                                source(QStringLiteral("Ride.wav"))});
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(waitIdle());

    // The message names what was not added; the page is usable again.
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.at(0).title, QStringLiteral("Error"));
    QVERIFY2(dialogs->messages.at(0).text.startsWith(QStringLiteral("These sounds were not added to the 415 device:")),
             qPrintable(dialogs->messages.at(0).text));
    QVERIFY(dialogs->messages.at(0).text.contains(QStringLiteral("\r\nbad")));
    QVERIFY(w->ui->right_stackedWidgetPage1->isEnabled());
    QVERIFY(!w->moduleWrite->progressDialog()->isVisible());
    // "bad" (sound 3) failed; the sounds around it were written.
    QCOMPARE(rowCount(), 3);
    QCOMPARE(w->waveLoadKitAttrList.size(), 3);
    QCOMPARE(rowText(1, 1), QStringLiteral("Kick"));
    QCOMPARE(rowText(2, 1), QStringLiteral("Ride"));
    QVERIFY(!QFile::exists(ModuleFixture::wavPath(m_disk->path(), m_options, 3)));
    QCOMPARE(w->addUsbWaveNumList, (QVector<quint16>{2, 4}));
}

void TestModuleWindow::notAddedBoxFitsTheScreen()
{
    QVERIFY(enter({1}));
    // 300 sounds the converter refuses, some with names as long as a sound
    // name may be.
    QStringList files;
    for (int i = 0; i < 300; ++i) {
        const QString name = i % 7 == 0 ? QStringLiteral("bad sound no.%1").arg(i, 3, 10, QLatin1Char('0'))
                                         : QStringLiteral("bad%1").arg(i, 3, 10, QLatin1Char('0'));
        files << source(name + QStringLiteral(".wav"));
    }
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    w->soundListPage->addFiles(files);
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    QVERIFY(waitIdle());
    QVERIFY2(dialogs->messages.size() == 1, qPrintable(dialogs->shown().join(QLatin1Char('\n')).left(2000)));
    const DialogService::Message m = dialogs->messages.at(0);

    // The text names the first five with why; the rest are in the details.
    const QStringList lines = m.text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + ModuleSyncService::NOT_ADDED_SHOWN + 1);
    QCOMPARE(lines.first(), QStringLiteral("These sounds were not added to the 415 device:"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("bad001 - The file could not be read or converted.")),
             qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).endsWith(QStringLiteral("(Invalid data found when processing input)")), qPrintable(lines.at(2)));
    QCOMPARE(lines.last(), QStringLiteral("295 more sounds are listed in the details."));
    const QStringList details = m.detailedText.split(QLatin1Char('\n'));
    QCOMPARE(details.size(), 300);
    QVERIFY(details.last().startsWith(QStringLiteral("bad299 - ")));

    // The real box, with its details open, fits a 1366 x 768 screen.
    std::unique_ptr<QMessageBox> box(DialogService::createBox(m));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QAbstractButton* more = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QMessageBox::ActionRole)
            more = b;
    }
    QVERIFY(more);
    more->click();
    QApplication::processEvents();
    const QSize size = box->frameGeometry().size();
    QVERIFY2(size.width() <= 1366 && size.height() <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY(box->findChild<QTextEdit*>());
    QCOMPARE(box->findChild<QTextEdit*>()->toPlainText().count(QLatin1Char('\n')), 299);
}

void TestModuleWindow::deleteRemovesFilesAndRows()
{
    QVERIFY(enter({1, 2, 3, 17}));
    QCOMPARE(rowCount(), 4);
    QTreeView* view = w->ui->totalWaveTreeView;
    QItemSelectionModel* selection = view->selectionModel();
    QStandardItem* top = w->soundListPage->topItem();
    selection->select(top->child(1, 0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(top->child(3, 0)->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::deleteFinished);
    w->soundListPage->deleteSelected();
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(waitIdle());

    QCOMPARE(dialogs->shown(), QStringList());
    for (int n : {2, 17}) {
        QVERIFY(!QFile::exists(ModuleFixture::wavPath(m_disk->path(), m_options, n)));
        QVERIFY(!QFile::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
    }
    for (int n : {1, 3})
        QVERIFY(QFile::exists(ModuleFixture::prmPath(m_disk->path(), m_options, n)));
    QCOMPARE(rowCount(), 2);
    QCOMPARE(rowText(0, 0), QStringLiteral("1"));
    QCOMPARE(rowText(1, 0), QStringLiteral("3"));
    QCOMPARE(w->soundList.size(), 2);
    QCOMPARE(w->delUsbWaveNumList, (QVector<quint16>{17, 2}));
    QCOMPARE(w->delProgressValue, 0);
    // The dialog counted one step per queued path twice and is closed.
    QProgressDialog* d = w->soundListPage->deletionProgress();
    QVERIFY(d);
    QCOMPARE(d->maximum(), 4);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->windowModality(), Qt::WindowModal);
    QCOMPARE(d->parentWidget(), w.data());
}

void TestModuleWindow::progressBlocksTheWindow()
{
    QVERIFY(enter({1}));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QToolButton* button = w->ui->btnKitChain;
    QVERIFY(button->isVisible() && button->isEnabled());
    QSignalSpy clicks(button, &QToolButton::clicked);
    const QPoint at = button->mapTo(w, button->rect().center());

    m_state->free = 0;
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    w->soundListPage->addFiles({source(QStringLiteral("Kick.wav"))});
    QTRY_COMPARE(int(m_state->calls.loadAcquire()), 1);
    QProgressDialog* d = w->moduleWrite->progressDialog();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->parentWidget(), w.data());
    QCOMPARE(d->windowModality(), Qt::WindowModal);
    QCOMPARE(d->labelText(), QStringLiteral("Importing sound file..."));
    QCOMPARE(d->windowTitle(), QStringLiteral("Please wait..."));
    QCOMPARE(QApplication::activeModalWidget(), d);
    QVERIFY(!w->ui->right_stackedWidgetPage1->isEnabled());

    // A click on the window does not get through while the sync runs.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);

    m_state->gate.release(1);
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(waitIdle());
    QTRY_VERIFY(!d->isVisible());
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_COMPARE(clicks.count(), 1);
}

void TestModuleWindow::kitWrittenInPlace()
{
    QVERIFY(enter({1, 2}));
    const QDir kitDir(w->moduleWrite->paths().kitPath);
    QMap<QString, QByteArray> before;
    for (const QString& name : kitDir.entryList(QDir::Files))
        before.insert(name, readAll(kitDir.filePath(name)));
    // A trailing byte beyond the record stays.
    {
        QFile f(kitDir.filePath(QStringLiteral("k012.ini")));
        QVERIFY(f.open(QIODevice::Append));
        f.write("\x5a", 1);
    }
    before[QStringLiteral("k012.ini")].append('\x5a');

    // Kit 12 uses sound 2 under a stale number: the write refreshes it.
    KitModel::soundKit& kit = w->kitAttrList[11];
    kit.kpadChunk[2].soundFile0 = w->waveLoadKitAttrList.at(1).file;
    kit.kpadChunk[2].aWaveNo = 77;
    kit.kit_volume = 42;
    emit w->sendUpdate(3, 12);
    QCOMPARE(int(kit.kpadChunk[2].aWaveNo), 2);
    const QByteArray k12 = readAll(kitDir.filePath(QStringLiteral("k012.ini")));
    QCOMPARE(k12.size(), before.value(QStringLiteral("k012.ini")).size());
    QCOMPARE(k12.left(percussionpadfile::KIT_RECORD_SIZE), KitModel::moduleKitRecord(kit, 12));
    QCOMPARE(k12.right(1), QByteArray("\x5a"));

    // No other kit file changes; 101 and -1 write nothing.
    emit w->sendUpdate(3, 101);
    emit w->sendUpdate(3, -1);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != QStringLiteral("k012.ini"))
            QCOMPARE(readAll(kitDir.filePath(it.key())), it.value());
    }
    QVERIFY(dialogs->messages.isEmpty());
    // A kit file deleted from the module is not made again, and the user is
    // told which file could not be written.
    const QString k13 = kitDir.filePath(QStringLiteral("k013.ini"));
    QVERIFY(QFile::remove(k13));
    emit w->sendUpdate(3, 13);
    QVERIFY(!QFile::exists(k13));
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.at(0).title, QStringLiteral("Open Error"));
    QVERIFY2(dialogs->messages.at(0).text.startsWith(QStringLiteral("File location:") + QDir::toNativeSeparators(k13)
                                                     + QStringLiteral("\r\n")),
             qPrintable(dialogs->messages.at(0).text));
}

namespace {

// A kit file access whose writes never reach the file, either way.
struct NothingLands : ModuleKitWrite::FileAccess {
    int writes = 0;
    bool writeMapped(const QString&, const QByteArray&, QString*) override { return ++writes > 0; }
    bool writePositioned(const QString&, const QByteArray&, QString*) override { return ++writes > 0; }
};

} // namespace

void TestModuleWindow::kitWriteThatCannotLandIsReported()
{
    QVERIFY(enter({1, 2}));
    const QDir kitDir(w->moduleWrite->paths().kitPath);
    const QString k12 = kitDir.filePath(QStringLiteral("k012.ini"));
    const QString global = ModuleSync::globalIniPath(w->moduleWrite->paths());
    const QByteArray before12 = readAll(k12);
    w->kitAttrList[11].kit_volume = 42;
    w->kitChainList[0].isChainOpen = 1;
    w->kitChainList[0].kit_chain_No = 0;
    w->kitChainList[0].curKitChain[0][0] = 7;

    NothingLands nothing;
    ModuleKitWrite::setFileAccess(&nothing);
    emit w->sendUpdate(3, 12);
    QCOMPARE(nothing.writes, 2);  // the mapping, then the positioned write
    QCOMPARE(readAll(k12), before12);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.at(0).title, QStringLiteral("Open Error"));
    QCOMPARE(dialogs->messages.at(0).text, QStringLiteral("File location:") + QDir::toNativeSeparators(k12)
                                               + QStringLiteral("\r\nThe data read back differs from the data written."));

    // The write-through goes on with the next request.
    emit w->sendUpdate(2, 0);
    QCOMPARE(int(quint8(readAll(global).at(500))), 7);
    ModuleKitWrite::setFileAccess(nullptr);
    emit w->sendUpdate(3, 12);
    QCOMPARE(readAll(k12).left(percussionpadfile::KIT_RECORD_SIZE), KitModel::moduleKitRecord(w->kitAttrList[11], 12));
    QCOMPARE(dialogs->messages.size(), 1);
}

void TestModuleWindow::kitChainBlockOnly()
{
    QVERIFY(enter({1}));
    const QString global = w->moduleWrite->paths().globalIniFile;
    const QByteArray before = readAll(global);
    QVERIFY(before.size() >= 682);

    for (int c = 0; c < 9; ++c) {
        KitModel::KIT_CHAIN& chain = w->kitChainList[c];
        chain.isChainOpen = c == 2 ? 1 : 0;
        chain.kit_chain = quint8(c + 1);
        chain.kit_chain_No = quint8(c + 1);
        for (int s = 0; s < 20; ++s)
            chain.curKitChain[c][s] = quint8((c * 20 + s) % 101);
    }
    emit w->sendUpdate(2, 0);
    const QByteArray after = readAll(global);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(498), before.left(498));
    QCOMPARE(after.mid(682), before.mid(682));
    QCOMPARE(int(quint8(after.at(498))), 3);
    QCOMPARE(int(quint8(after.at(499))), 3);
    for (int c = 0; c < 9; ++c) {
        for (int s = 0; s < 20; ++s)
            QCOMPARE(int(quint8(after.at(500 + 20 * c + s))), (c * 20 + s) % 101);
    }
    QCOMPARE(after.mid(680, 2), QByteArray(2, '\0'));

    // No chain open: 0 and 0.
    w->kitChainList[2].isChainOpen = 0;
    emit w->sendUpdate(2, 0);
    QCOMPARE(readAll(global).mid(498, 2), QByteArray(2, '\0'));

    // A short global.ini is refused, with the file's name.
    QFile f(global);
    QVERIFY(f.resize(600));
    emit w->sendUpdate(2, 0);
    QCOMPARE(readAll(global).size(), 600);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.at(0).title, QStringLiteral("Open Error"));
    QCOMPARE(dialogs->messages.at(0).text, QStringLiteral("File location:") + global);
}

void TestModuleWindow::renameReachesTheModule()
{
    QVERIFY(enter({1, 2}));
    QStandardItem* name = w->soundListPage->topItem()->child(1, 1);
    name->setText(QStringLiteral("Crash"));
    QCOMPARE(dialogs->shown(), QStringList());
    const QByteArray prm = readAll(ModuleFixture::prmPath(m_disk->path(), m_options, 2));
    const QByteArray wav = readAll(ModuleFixture::wavPath(m_disk->path(), m_options, 2));
    QCOMPARE(prm, ModuleFixture::prmBytes(2, "Crash", quint32(wav.size())));
    QCOMPARE(SoundListRules::recordName(w->waveLoadKitAttrList.at(1)), QStringLiteral("Crash"));
}

void TestModuleWindow::unplugMidAdd()
{
    QVERIFY(enter({1}));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    m_state->free = 1;  // after the first sound each worker waits until the module is gone
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    w->soundListPage->addFiles({source(QStringLiteral("Kick.wav")), source(QStringLiteral("Snare.wav")),
                                source(QStringLiteral("Ride.wav")), source(QStringLiteral("Tom.wav"))});
    QTRY_COMPARE(int(m_state->calls.loadAcquire()), 3);  // one sound written, one per worker waiting
    const QString disk = m_disk->path();
    QTimer::singleShot(0, this, [this, disk]() {
        m_drives.removeDrive(disk);
        // The waiting conversion ends once the unplug was seen.
        QTimer::singleShot(50, this, [this]() { m_state->gate.release(100); });
    });
    QVERIFY(runUntilQuit());

    QCOMPARE(finished.count(), 1);
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(result.disconnected);
    QVERIFY(!result.notAdded.isEmpty());
    QVERIFY(w->isUDiskFlag);
    QVERIFY(!w->isVisible());
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.at(0).title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages.at(0).text, ModuleWriteThrough::disconnectText());
    QVERIFY(dialogs->messages.at(0).text.startsWith(
        QStringLiteral("The 415 device was disconnected. Tonvale Editor will quit.\r\nIf you want")));
    QCOMPARE(w->moduleWrite->sync()->activeThreadCount(), 0);
    QVERIFY(w->ui->right_stackedWidgetPage1->isEnabled());
    // What was written is complete; nothing stray in the numbered folders.
    for (const ModuleSyncService::AddedSound& s : result.added)
        QCOMPARE(readAll(s.wavPath), ModuleFixture::wavBytes(5, 1));
    ModuleLayout::ModulePaths again;
    QCOMPARE(ModuleLayout::scanModule(m_disk->path(), &again), ModuleLayout::ModuleCheck::Ok);
}

void TestModuleWindow::requestAfterUnplugQuits()
{
    QVERIFY(enter({1}));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    const QString kit1 = QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k001.ini"));
    const QByteArray before = readAll(kit1);
    w->kitAttrList[0].kit_volume = 11;
    m_drives.removeDrive(m_disk->path());
    QTimer::singleShot(0, this, [this]() { emit w->sendUpdate(3, 1); });
    QVERIFY(runUntilQuit());
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.at(0).text, ModuleWriteThrough::disconnectText());
    QVERIFY(w->isUDiskFlag);
    QVERIFY(!w->isVisible());
    QCOMPARE(readAll(kit1), before);
}

void TestModuleWindow::closeWaitsAndWritesTheLists()
{
    QVERIFY(enter({1, 2, 3}));
    // Sound 2 goes; two sounds come (4 and 5), still on their way at the close.
    QStandardItem* top = w->soundListPage->topItem();
    w->ui->totalWaveTreeView->selectionModel()->select(top->child(1, 0)->index(),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy deleted(w->moduleWrite->sync(), &ModuleSyncService::deleteFinished);
    w->soundListPage->deleteSelected();
    QVERIFY(deleted.count() == 1 || deleted.wait(20000));

    m_state->free = 0;
    w->soundListPage->addFiles({source(QStringLiteral("Kick.wav")), source(QStringLiteral("Snare.wav"))});
    QTRY_VERIFY(m_state->calls.loadAcquire() >= 1);
    QVERIFY(w->moduleWrite->sync()->isBusy());

    QPointer<MainWindow1> window = w;
    window->show();
    dialogs->answers << QMessageBox::Yes;  // "Quit?"
    QTimer::singleShot(0, window, [window]() { window->close(); });
    QTimer::singleShot(100, this, [this]() { m_state->gate.release(100); });
    QVERIFY(runUntilQuit());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);  // the window deleted itself

    QStringList titles;
    for (const DialogService::Message& m : dialogs->messages)
        titles << m.title + QLatin1Char('|') + m.text;
    QCOMPARE(titles, (QStringList{QStringLiteral("Confirm|Quit?"),
                                  QStringLiteral("Confirm|Disconnect the 415 device.\r\nWhen using the online mode "
                                                 "of Tonvale Editor again,\r\nreconnect the USB cable.")}));
    // The add finished before the lists were written.
    const QByteArray wav = ModuleFixture::wavBytes(5, 1);
    for (int n : {4, 5})
        QCOMPARE(readAll(ModuleFixture::wavPath(m_disk->path(), m_options, n)), wav);
    const QDir sys(m_disk->path() + QStringLiteral("/RM415/SYS"));
    QCOMPARE(readAll(sys.filePath(QStringLiteral("add.bin"))), u16s({4, 5}));
    QCOMPARE(readAll(sys.filePath(QStringLiteral("del.bin"))), u16s({2}));
    // List 1, 3, 4, 5: numbered from 0, then a link to L and the end marker.
    QCOMPARE(readAll(sys.filePath(QStringLiteral("list1.ini"))),
             u16s({0xFEFE, 0, 0, 2, 2, 3, 3, 4, 4, 5, 5, 0xFEFC}));
    // No kit uses a sound: the list order.
    QCOMPARE(readAll(sys.filePath(QStringLiteral("list2.ini"))),
             u16s({0xFEFE, 0, 0, 2, 2, 3, 3, 4, 4, 5, 5, 0xFEFC}));

    // No worker thread is left.
    QMutexLocker lock(&m_state->mutex);
    QVERIFY(!m_state->threads.isEmpty());
    for (const QPointer<QThread>& t : m_state->threads)
        QVERIFY(!t || t->isFinished());
}

// The application's quit (a shutdown) while the close waits for an add
// still on its way: the add stops after its current sounds, but the module
// is still there, so the kit that uses a sound it has received is written
// again with the sound's module reference, and no box tells of the sounds
// not added.
void TestModuleWindow::quitDuringTheCloseWaitWritesTheKits()
{
    QVERIFY(enter({1}));
    const QString kick = source(QStringLiteral("Kick.wav"));
    w->kitAttrList[4].kpadChunk[0].soundFile0 = kick;  // kit 5, not shown
    const QString k005 = QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k005.ini"));
    const QByteArray before = readAll(k005);
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    QSignalSpy added(w->moduleWrite->sync(), &ModuleSyncService::addProgress);
    // Kick reaches the module; the slow sound is still converting at the close.
    w->soundListPage->addFiles({kick, source(QStringLiteral("slow.wav"))});
    QTRY_VERIFY(m_state->calls.loadAcquire() >= 2 && added.count() >= 1);
    QVERIFY(w->moduleWrite->sync()->isBusy());

    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    dialogs->answers << QMessageBox::Yes;  // "Quit?"
    QTimer::singleShot(0, w, [this]() { w->close(); });
    QTimer::singleShot(100, this, [this]() {
        QVERIFY(w->moduleWrite->sync()->isBusy());  // the close waits for the add
        ApplicationQuit::quit();
        m_state->gate.release(100);  // the conversion at hand ends
    });
    QVERIFY(runUntilQuit());

    QCOMPARE(finished.count(), 1);
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(!result.disconnected);
    QVERIFY(result.stopped);
    QVERIFY(!result.added.isEmpty());
    QCOMPARE(result.added.at(0).source, kick);
    const QString onModule = QDir::toNativeSeparators(ModuleFixture::wavPath(m_disk->path(), m_options, 2));
    QCOMPARE(w->kitAttrList[4].kpadChunk[0].soundFile0, onModule);
    const QByteArray k5 = readAll(k005);
    QCOMPARE(k5.size(), before.size());
    QVERIFY(k5 != before);
    QCOMPARE(k5.left(percussionpadfile::KIT_RECORD_SIZE), KitModel::moduleKitRecord(w->kitAttrList[4], 5));
    for (const DialogService::Message& m : dialogs->messages)
        QVERIFY2(m.title != QStringLiteral("Error"), qPrintable(m.text));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->moduleWrite->sync()->activeThreadCount(), 0);
}

// The program quits without its close (a quit signal, the platform's end):
// once its loop has returned, Startup::runWindow gives the module what the
// close gives it, without the question and without the advice box: the
// sounds on their way end as at a quit during the close's wait (a kit that
// uses a sound the module received is written again), and the change and
// order lists are written. After a close that did it already, nothing
// more happens.
void TestModuleWindow::quitWithoutTheCloseEndsTheModeAsTheClose_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("quit, the add done") << "done";
    QTest::newRow("quit during an add") << "adding";
    QTest::newRow("the close first") << "closed";
    // Nothing stops the quit before the lists: a line on the error output
    // for what fails, no box.
    QTest::newRow("quit, the shown kit's file cannot be written") << "kit fails";
    QTest::newRow("quit, the module reported gone") << "gone";
}

void TestModuleWindow::quitWithoutTheCloseEndsTheModeAsTheClose()
{
    QFETCH(QString, way);
    QVERIFY(enter({1, 2, 3}));
    const QDir sys(m_disk->path() + QStringLiteral("/RM415/SYS"));
    // Sound 2 goes.
    QStandardItem* top = w->soundListPage->topItem();
    w->ui->totalWaveTreeView->selectionModel()->select(top->child(1, 0)->index(),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy deleted(w->moduleWrite->sync(), &ModuleSyncService::deleteFinished);
    w->soundListPage->deleteSelected();
    QVERIFY(deleted.count() == 1 || deleted.wait(20000));

    const QString kick = source(QStringLiteral("Kick.wav"));
    w->kitAttrList[4].kpadChunk[0].soundFile0 = kick;  // kit 5, not shown
    const QString k005 = QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k005.ini"));
    const QByteArray before = readAll(k005);
    QSignalSpy finished(w->moduleWrite->sync(), &ModuleSyncService::addFinished);
    QSignalSpy added(w->moduleWrite->sync(), &ModuleSyncService::addProgress);
    if (way == QLatin1String("adding")) {
        // Two workers: Kick (number 4) reaches the module and slow A (5) is
        // converting on the first; slow B (6) on the second, Later (7)
        // waits behind it.
        w->soundListPage->addFiles({kick, source(QStringLiteral("slowA.wav")), source(QStringLiteral("slowB.wav")),
                                    source(QStringLiteral("Later.wav"))});
        QCOMPARE(w->moduleWrite->sync()->lastWorkerShares(), (QVector<int>{2, 2}));
        QTRY_VERIFY(m_state->calls.loadAcquire() >= 3 && added.count() >= 1);
        QVERIFY(w->moduleWrite->sync()->isBusy());
    } else {
        w->soundListPage->addFiles({kick, source(QStringLiteral("Snare.wav"))});
        QVERIFY(waitIdle());
    }
    QCOMPARE(readAll(sys.filePath(QStringLiteral("add.bin"))), QByteArray());

    if (way == QLatin1String("kit fails")) {
        // The shown kit's file is a folder: its write fails.
        QCOMPARE(w->ui->kitNumber->text().toInt(), 1);
        const QString k001 = QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k001.ini"));
        QVERIFY(QFile::remove(k001));
        QVERIFY(QDir().mkdir(k001));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The quit could not write .*k001\\.ini\\.")));
    } else if (way == QLatin1String("gone")) {
        // The drive list no longer names the module; its files are still
        // there to take the lists.
        m_drives.removeDrive(m_disk->path());
        QTest::ignoreMessage(QtWarningMsg, "The quit found the 415 device gone.");
    }
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    if (way == QLatin1String("closed")) {
        dialogs->answers << QMessageBox::Yes;  // "Quit?"
        QTimer::singleShot(0, w, [this]() { w->close(); });
    } else {
        QTimer::singleShot(0, this, [] { ApplicationQuit::quit(); });
    }
    QPointer<MainWindow1> window = w;
    QByteArray kitRecord;
    QString kitSound;
    int threadsLeft = -1;
    int ends = 0;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(20000);
    const int code = Startup::runWindow(window, [&] {
        ++ends;
        // The conversions at hand end once the end has stopped the add.
        // This row's gate: the timer may fire after the next row has begun.
        QTimer::singleShot(50, this, [state = m_state] { state->gate.release(100); });
        window->endAtQuit();
        kitRecord = KitModel::moduleKitRecord(window->kitAttrList[4], 5);
        kitSound = window->kitAttrList[4].kpadChunk[0].soundFile0;
        threadsLeft = window->moduleWrite->sync()->activeThreadCount();
    });
    QCOMPARE(code, 0);
    QCOMPARE(ends, 1);
    QVERIFY(!window);  // runWindow ended it
    QCOMPARE(threadsLeft, 0);

    QStringList shown;
    for (const DialogService::Message& m : dialogs->messages)
        shown << m.title + QLatin1Char('|') + m.text.section(QStringLiteral("\r\n"), 0, 0);
    if (way == QLatin1String("closed"))
        QCOMPARE(shown, (QStringList{"Confirm|Quit?", "Confirm|Disconnect the 415 device."}));
    else
        QCOMPARE(shown, QStringList());

    const QString onModule = QDir::toNativeSeparators(ModuleFixture::wavPath(m_disk->path(), m_options, 4));
    QCOMPARE(finished.count(), 1);
    const auto result = finished.at(0).at(0).value<ModuleSyncService::AddResult>();
    QVERIFY(!result.disconnected);
    QCOMPARE(kitSound, onModule);
    const QByteArray k5 = readAll(k005);
    QCOMPARE(k5.size(), before.size());
    QCOMPARE(k5.left(percussionpadfile::KIT_RECORD_SIZE), kitRecord);
    QVERIFY(k5 != before);
    QCOMPARE(readAll(sys.filePath(QStringLiteral("del.bin"))), u16s({2}));
    if (way == QLatin1String("adding")) {
        // The sounds at hand end; the one behind them never starts.
        QVERIFY(result.stopped);
        QCOMPARE(result.added.size(), 3);
        QCOMPARE(result.notAdded.size(), 1);
        QCOMPARE(result.notAdded.at(0).number, quint16(7));
        // In the order the sounds arrived: Kick first.
        const QByteArray arrived = readAll(sys.filePath(QStringLiteral("add.bin")));
        QVERIFY(arrived == u16s({4, 5, 6}) || arrived == u16s({4, 6, 5}));
        QVERIFY(!readAll(sys.filePath(QStringLiteral("list1.ini"))).isEmpty());
    } else {
        QVERIFY(!result.stopped);
        QCOMPARE(result.added.size(), 2);
        QCOMPARE(readAll(sys.filePath(QStringLiteral("add.bin"))), u16s({4, 5}));
        QCOMPARE(readAll(sys.filePath(QStringLiteral("list1.ini"))),
                 u16s({0xFEFE, 0, 0, 2, 2, 3, 3, 4, 4, 5, 5, 0xFEFC}));
    }
}

// Kit 1 edited on the kit settings view right after the entry (the entry's
// own kit number is the first edit), then left by every way there is: the
// module's k001.ini holds the edit, byte for byte, and k002.ini is as it was.
void TestModuleWindow::editedKitReachesTheModule_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("typed kit number") << "typed";
    QTest::newRow("next arrow") << "arrow";
    QTest::newRow("kit list page, then a typed number") << "list";
    QTest::newRow("settings view's spin box") << "spin";
    QTest::newRow("kit chain page") << "chain";
}

void TestModuleWindow::editedKitReachesTheModule()
{
    QFETCH(QString, way);
    QVERIFY(enter({1}));
    const QDir kitDir(w->moduleWrite->paths().kitPath);
    const QString k001 = kitDir.filePath(QStringLiteral("k001.ini"));
    const QString k002 = kitDir.filePath(QStringLiteral("k002.ini"));
    const QByteArray before1 = readAll(k001);
    const QByteArray before2 = readAll(k002);
    QCOMPARE(int(quint8(before1.at(14))), 100);  // the volume byte after the 13-byte name and the kit number

    w->ui->btnSoundKit->click();
    QCOMPARE(w->ui->left_stackedWidget->currentIndex(), 2);
    QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("1"));
    w->ui->kitVolumeSpinBox->setValue(37);
    QCOMPARE(readAll(k001), before1);  // not written yet

    auto type = [this](const QString& number) {
        w->ui->kitNumber->clear();
        QTest::keyClicks(w->ui->kitNumber, number);
    };
    if (way == QLatin1String("typed")) {
        type(QStringLiteral("2"));
    } else if (way == QLatin1String("arrow")) {
        w->ui->downPageBtn->click();
    } else if (way == QLatin1String("list")) {
        w->ui->btnKitMove->click();
        QCOMPARE(w->ui->left_stackedWidget->currentIndex(), 0);
        type(QStringLiteral("2"));
    } else if (way == QLatin1String("spin")) {
        w->ui->kitNoSpinBox->setValue(2);
    } else {
        w->ui->btnKitChain->click();
        QCOMPARE(w->ui->left_stackedWidget->currentIndex(), 1);
    }
    if (way != QLatin1String("chain"))
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("2"));

    QCOMPARE(int(w->kitAttrList.at(0).kit_volume), 37);
    const QByteArray after1 = readAll(k001);
    QCOMPARE(after1.size(), before1.size());
    QStringList changed;
    for (int i = 0; i < after1.size(); ++i) {
        if (after1.at(i) != before1.at(i))
            changed << QStringLiteral("%1: %2 -> %3").arg(i).arg(int(quint8(before1.at(i)))).arg(int(quint8(after1.at(i))));
    }
    // The volume (byte 14, after the 13-byte name and the kit number), and
    // the pitch cents of the pad shown (bytes 23 and 44 of pad 1's record at
    // 182), which every commit of the pad settings panel stores as 50.
    QCOMPARE(changed.join(QStringLiteral("; ")), QStringLiteral("14: 100 -> 37; 205: 0 -> 50; 226: 0 -> 50"));
    QCOMPARE(readAll(k001).left(percussionpadfile::KIT_RECORD_SIZE), KitModel::moduleKitRecord(w->kitAttrList[0], 1));
    QCOMPARE(readAll(k002), before2);
    QCOMPARE(dialogs->shown(), QStringList());
}

// A kit renamed in the kit chain page's kit list reaches the module at once.
void TestModuleWindow::kitRenamedInTheKitListReachesTheModule()
{
    QVERIFY(enter({1}));
    const QString k003 = QDir(w->moduleWrite->paths().kitPath).filePath(QStringLiteral("k003.ini"));
    const QByteArray before = readAll(k003);
    QCOMPARE(before.left(13), QByteArray("K003\0\0\0\0\0\0\0\0\0", 13));

    w->ui->btnKitChain->click();
    QStandardItem* group = w->chainPage->model()->item(0);
    QVERIFY(group && group->rowCount() == 100);
    group->child(2, 1)->setText(QStringLiteral("Funk"));

    QCOMPARE(w->kitAttrList.at(2).kit_name, QStringLiteral("Funk"));
    QByteArray expected = before;
    expected.replace(0, 13, QByteArray("Funk\0\0\0\0\0\0\0\0\0", 13));
    QCOMPARE(readAll(k003), expected);
    // Leaving the page hands the names back; the module keeps the name.
    w->ui->btnKitMove->click();
    QCOMPARE(readAll(k003), expected);
    QCOMPARE(dialogs->shown(), QStringList());
}

// Offline edits (a rename, a kit volume held by the shown kit settings page)
// stay marked through a Select Disk that was cancelled or failed, early or
// after the shown page was committed; only an entry that loaded the module
// clears the mark.
void TestModuleWindow::onlyAnEntryThatLoadedTheModuleClearsTheEdits_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<bool>("entered");
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("the default entry") << "default" << false;
    QTest::newRow("a folder that is no module") << "folder" << false;
    QTest::newRow("a module without sounds") << "no sounds" << false;
    QTest::newRow("a module without its global settings") << "no global" << false;
    QTest::newRow("a module") << "module" << true;
}

void TestModuleWindow::onlyAnEntryThatLoadedTheModuleClearsTheEdits()
{
    QFETCH(QString, disk);
    QFETCH(bool, entered);
    QVERIFY(!w->unsavedEdits->any());
    w->ui->kitNameLineEdit->setText(QStringLiteral("Edited"));
    emit w->ui->kitNameLineEdit->editingFinished();
    w->ui->btnSoundKit->click();
    QCOMPARE(w->ui->left_stackedWidget->currentIndex(), 2);
    w->ui->kitVolumeSpinBox->setValue(37);
    QVERIFY(w->unsavedEdits->any());

    m_disk = std::make_unique<QTemporaryDir>();
    m_options = ModuleFixture::Options();
    m_options.sounds = {1};
    if (disk == QLatin1String("no sounds"))
        m_options.sounds.clear();
    if (disk == QLatin1String("no global"))
        m_options.globalIni = false;
    QString error;
    if (disk != QLatin1String("folder"))
        QVERIFY2(ModuleFixture::write(m_disk->path(), m_options, &error), qPrintable(error));
    QString sent = m_disk->path();
    if (disk == QLatin1String("cancel"))
        sent.clear();
    else if (disk == QLatin1String("default"))
        sent = DeviceDetector::defaultEntryText();
    emit w->myDetector->sendCurFilePath(sent);

    QCOMPARE(w->isUDiskFlag, !entered);
    QCOMPARE(w->unsavedEdits->any(), !entered);
    if (entered) {
        QCOMPARE(w->kitAttrList.at(0).kit_name, ModuleFixture::kitName(1));
        return;
    }
    QCOMPARE(w->kitAttrList.at(0).kit_name, QStringLiteral("Edited"));
    // The volume is in the document, or still on the page for the close
    // (and a save) to take in.
    w->commitShownPages();
    QCOMPARE(int(w->kitAttrList.at(0).kit_volume), 37);
    QVERIFY(w->unsavedEdits->any());
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Startup::registerSignalTypes();
    WindowFileSandbox sandbox;
    TestModuleWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modulewindow.moc"
