// The preview player's row on bare widgets, with the silent player.
#include "model/kitfileregistry.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"
#include "tests/support/fakepreviewplayer.h"
#include "tests/support/scripteddialogs.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// A preparation going on: it says when it is destroyed.
class FakePreparation final : public PreviewPreparation {
public:
    // The callback receives this pointer from the destructor, so the owner can tell whether the
    // object being destroyed is the preparation still running.
    explicit FakePreparation(std::function<void(FakePreparation*)> gone) : m_gone(std::move(gone)) {}
    ~FakePreparation() override { m_gone(this); }

private:
    std::function<void(FakePreparation*)> m_gone;
};

// Writes a few bytes as the playable file, or fails when told to.
class FakeSource final : public PreviewSource {
public:
    QString modulePrefix;   // references under it are module sounds
    // Makes prepare return 0, the failure result, after the reference has been recorded.
    bool fail = false;
    bool stopped = false;   // the preparation is stopped (the application's quit)
    qint64 size = 0;        // reported source size
    QStringList prepared;   // references prepared, in order
    std::function<void()> during; // runs while a sound is prepared
    bool later = false;     // prepared later, by finishLater()
    bool endsAtOnce = false; // (later) converted before prepareLater() has returned
    Done done;              // the preparation going on (later)
    // Points at the preparation handed out by prepareLater, which the caller owns; it is only
    // compared, never dereferenced.
    FakePreparation* running = nullptr;
    // The file that finishLater writes into.
    QString laterTarget;
    int stops = 0;          // preparations destroyed while they went on

    // An empty prefix turns module classification off entirely, because every string starts with
    // an empty one.
    bool isModuleSound(const QString& r) const override
    {
        return !modulePrefix.isEmpty() && r.startsWith(modulePrefix);
    }
    qint64 sourceSize(const QString&) const override { return size; }
    // Returns -1 when stopped, 0 on failure, and otherwise the bytes written; "/sounds/kick.mp3"
    // writes "RIFF" plus 16 UTF-8 bytes and returns 20.
    qint64 prepare(const QString& r, const QString& target) override
    {
        // Recorded before any check, so failed and stopped preparations still count in
        // prepared.size().
        prepared << r;
        if (during)
            during();
        if (stopped)
            return -1;
        if (fail)
            return 0;
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        const QByteArray bytes = "RIFF" + r.toUtf8();
        f.write(bytes);
        return bytes.size();
    }
    // Returns null unless later is set, and the caller then prepares the sound at once with
    // prepare instead.
    std::unique_ptr<PreviewPreparation> prepareLater(const QString& r, const QString& target, Done d) override
    {
        if (!later)
            return nullptr;
        prepared << r;
        done = std::move(d);
        laterTarget = target;
        // A stop is counted only if the destroyed object is still the running one; finishLater
        // clears running first, so a preparation that ended normally is not counted when the
        // controller drops it.
        auto run = std::make_unique<FakePreparation>([this](FakePreparation* gone) {
            if (running != gone)
                return;
            ++stops;
            running = nullptr;
            done = nullptr;
        });
        running = run.get();
        // Finishes, and clears running, before the caller even receives the pointer, as a
        // conversion that completes inside prepareLater would.
        if (endsAtOnce)
            finishLater(true);
        return run;
    }
    // The preparation going on ends: the file written, or failed (its
    // message said).
    void finishLater(bool ok)
    {
        // done is moved out and cleared before it is called, so a callback that starts a new
        // preparation can set done again without it being overwritten.
        const Done d = std::move(done);
        done = nullptr;
        running = nullptr;
        // Stays 0 when ok is false or the target cannot be opened; 0 is the failure result passed
        // on.
        qint64 size = 0;
        QFile f(laterTarget);
        // "RIFF-later" is 10 bytes, so a successful finish reports 10.
        if (ok && f.open(QIODevice::WriteOnly))
            size = f.write("RIFF-later");
        // done is empty when nothing is going on or after the preparation was destroyed, since the
        // destruction callback clears it.
        if (d)
            d(size);
    }
};

// Icons are compared through their rendered 16x16 images.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// Members are destroyed in reverse order, so c, declared last, goes first while the player, source
// and widgets it was given still exist.
struct Row {
    QToolButton play, stop, loop;
    QSlider position{Qt::Horizontal};
    QSlider volume{Qt::Horizontal};
    QLabel elapsed, total, song;
    QTreeView groups, sounds, pickList;
    QStandardItemModel groupModel, soundModel, pickModel;
    FakePreviewPlayer player;
    FakeSource source;
    // Serves as the preview folder and is removed with the Row.
    QTemporaryDir tmp;
    std::unique_ptr<PreviewController> c;

    Row()
    {
        // Each model gets one top item holding one "Kick" child, so item(0) is a group row and its
        // child(0) is a sound row.
        for (QStandardItemModel* m : {&groupModel, &soundModel, &pickModel}) {
            auto* top = new QStandardItem(QStringLiteral("top"));
            top->appendRow(new QStandardItem(QStringLiteral("Kick")));
            m->appendRow(top);
        }
        groups.setModel(&groupModel);
        sounds.setModel(&soundModel);
        pickList.setModel(&pickModel);
        PreviewWidgets w;
        w.playBtn2 = &play;
        w.stopBtn2 = &stop;
        w.loopBtn2 = &loop;
        w.waveHorizontalSlider2 = &position;
        w.volumeProgTime_2 = &elapsed;
        w.volumeTotalTime_2 = &total;
        w.volumeHorizontalSlider2 = &volume;
        w.songLabel2 = &song;
        w.waveGroupTreeView = &groups;
        w.totalWaveTreeView = &sounds;
        w.soundListTreeView = &pickList;
        // The controller gets plain pointers to the Row's own members and owns none of them.
        c = std::make_unique<PreviewController>(&player, &source, w);
        c->setPreviewFolder(tmp.path());
        c->initSoundPlay();
    }

    // A sound row becomes current in the sound list.
    void selectSoundRow() { sounds.setCurrentIndex(soundModel.item(0)->child(0)->index()); }

    // Follows the order of a selection: stop first, then show the name, then set the reference;
    // play becomes enabled only after this sequence.
    void pick(const QString& name, const QString& reference)
    {
        c->stopForSelection();
        c->showPicked(name);
        c->setPlayFileNameNew2(reference);
    }
};

} // namespace

class TestPreviewController : public QObject {
    Q_OBJECT

private slots:
    // These are the values left by initSoundPlay; play and stop stay disabled until a sound is
    // picked.
    void startState()
    {
        Row r;
        QCOMPARE(r.volume.minimum(), 0);
        QCOMPARE(r.volume.maximum(), 100);
        QCOMPARE(r.volume.value(), 50);
        QCOMPARE(r.player.volume(), 50);
        QCOMPARE(r.player.notifyInterval, 10);
        QCOMPARE(r.position.maximum(), 100000);
        // Style sheets are compared as exact text, and the spacing and trailing semicolon differ
        // between the play, playing and paused states.
        QCOMPARE(r.play.styleSheet(), QStringLiteral("border-image:url(:/images/play.png);"));
        QCOMPARE(r.play.size(), QSize(26, 26));
        QVERIFY(!r.play.isEnabled());
        QVERIFY(!r.stop.isEnabled());
        QVERIFY(r.c->playFileNameNew2().isEmpty());
        QVERIFY(r.c->playFileNameOld2().isEmpty());
    }

    // Each case runs twice: queuedReports decides whether the fake player reports state changes
    // inside the call or afterwards, and the processEvents calls deliver the late ones.
    void playPauseResume_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("reports during the call") << false;
        QTest::newRow("reports afterwards") << true;
    }
    void playPauseResume()
    {
        QFETCH(bool, queued);
        ScriptedDialogs dialogs;
        Row r;
        r.player.queuedReports = queued;
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.mp3"));
        QVERIFY(r.play.isEnabled());
        QCOMPARE(r.song.text(), QStringLiteral("Kick"));

        r.c->on_playBtn2_clicked();
        // Delivers queued state reports, so the button style matches the Playing state in both
        // cases.
        QCoreApplication::processEvents();
        QCOMPARE(r.source.prepared, QStringList{QStringLiteral("/sounds/kick.mp3")});
        // The player gets the prepared copy, a play.wav in the preview folder, not the reference
        // itself.
        QCOMPARE(r.player.media(), r.c->previewFile());
        QVERIFY(r.c->previewFile().endsWith(QStringLiteral("play.wav")));
        // The reference now loaded in the player; because it matches on the next press, that press
        // does not prepare again.
        QCOMPARE(r.c->playFileNameOld2(), QStringLiteral("/sounds/kick.mp3"));
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
        QCOMPARE(r.play.styleSheet(), QStringLiteral("border-image: url(:/images/suspend.png);"));
        QVERIFY(r.stop.isEnabled());
        QVERIFY(r.c->isPlaying());

        r.c->on_playBtn2_clicked();
        QCoreApplication::processEvents();
        QCOMPARE(r.player.state(), PreviewPlayer::PausedState);
        // The paused style has no space after the colon and no semicolon, unlike the playing
        // style.
        QCOMPARE(r.play.styleSheet(), QStringLiteral("border-image:url(:/images/play.png)"));
        QVERIFY(r.stop.isEnabled());

        r.c->on_playBtn2_clicked();
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
        // With queued reports the style changes only once the event loop runs, which this step
        // never does, so it is checked only in the direct case.
        if (!queued)
            QCOMPARE(r.play.styleSheet(), QStringLiteral("border-image:url(:/images/suspend.png)"));
        QCOMPARE(r.source.prepared.size(), 1); // the same reference is not prepared again
        QVERIFY(dialogs.messages.isEmpty());
    }

    void stopReturnsToStart()
    {
        Row r;
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        r.c->on_playBtn2_clicked();
        // The slider follows the fake player's position one to one.
        r.player.advance(1500);
        QCOMPARE(r.position.value(), 1500);
        r.c->on_stopBtn2_clicked();
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        QCOMPARE(r.position.value(), 0);
        // Stop seeks the player back to 0 as well as resetting the slider.
        QCOMPARE(r.player.seeks.last(), qint64(0));
        QVERIFY(!r.stop.isEnabled());
        QCOMPARE(r.play.styleSheet(), PreviewController::StylePlay);
    }

    // A failed preparation says so; a stopped one (the application's quit,
    // a newer preview) says nothing. Neither plays, and play tries again.
    void failedPreparationTriesAgain_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("failed") << false;
        QTest::newRow("stopped") << true;
    }

    void failedPreparationTriesAgain()
    {
        QFETCH(bool, stopped);
        ScriptedDialogs dialogs;
        Row r;
        // The two flags are exclusive here: fail makes prepare return 0, stopped makes it return
        // -1.
        r.source.fail = !stopped;
        r.source.stopped = stopped;
        r.pick(QStringLiteral("Gone"), QStringLiteral("/sounds/gone.wav"));
        r.c->on_playBtn2_clicked();
        // Each shown message is its title and text joined by '|'.
        const QStringList said =
            stopped ? QStringList() : QStringList{QStringLiteral("Error|This sound is not in wave format!")};
        QCOMPARE(dialogs.shown(), said);
        // Nothing counts as loaded after a failure, so the second press prepares again and any
        // message repeats.
        QVERIFY(r.c->playFileNameOld2().isEmpty());
        QVERIFY(r.player.media().isEmpty());
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        QCOMPARE(r.player.plays, 0);
        QVERIFY(r.play.isEnabled());
        r.c->on_playBtn2_clicked();
        QCOMPARE(r.source.prepared.size(), 2);
        QCOMPARE(dialogs.shown(), said + said);
    }

    // A sound converted while the window takes input: Stop is there to be
    // pressed meanwhile, and the sound plays once converted. A conversion
    // that failed has said why: nothing more is said. Stop, another pick
    // and kit-file work stop it, and nothing plays.
    void preparedLater_data()
    {
        // meanwhile picks the action taken during the conversion, converted is the outcome passed
        // to finishLater, and plays is the expected end.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<bool>("plays");
        QTest::newRow("converted") << "" << true << true;
        QTest::newRow("failed") << "" << false << false;
        QTest::newRow("play pressed again") << "play" << true << true;
        QTest::newRow("Stop") << "stop" << true << false;
        QTest::newRow("another sound picked") << "pick" << true << false;
        QTest::newRow("kit-file work") << "file work" << true << false;
    }

    void preparedLater()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, converted);
        QFETCH(bool, plays);
        ScriptedDialogs dialogs;
        Row r;
        r.source.later = true;
        r.pick(QStringLiteral("A"), QStringLiteral("/sounds/a.mp3"));
        r.c->on_playBtn2_clicked();
        // Converting lasts from prepareLater returning a preparation until done is called or the
        // preparation is dropped.
        QVERIFY(r.c->isConverting());
        QVERIFY(r.stop.isEnabled());
        QCOMPARE(r.player.plays, 0);
        if (meanwhile == QLatin1String("play"))
            r.c->on_playBtn2_clicked();  // still converting: nothing new
        else if (meanwhile == QLatin1String("stop"))
            r.c->on_stopBtn2_clicked();
        else if (meanwhile == QLatin1String("pick"))
            r.pick(QStringLiteral("B"), QStringLiteral("/sounds/b.mp3"));
        else if (meanwhile == QLatin1String("file work"))
            QVERIFY(!r.c->stopForFileWork());
        // Even in the pick case nothing is prepared for B, since picking only sets the reference
        // and play is not pressed.
        QCOMPARE(r.source.prepared, QStringList{QStringLiteral("/sounds/a.mp3")});
        // For "Stop", plays is false and converted is true, so one stop is counted and nothing is
        // converting; for "failed", converted is false, so nothing was stopped and the conversion
        // still runs.
        QCOMPARE(r.source.stops, plays || !converted ? 0 : 1);
        QCOMPARE(r.c->isConverting(), plays || !converted);
        // In the stopped cases done was already cleared by the destruction callback, so the file
        // is written but nothing is called and nothing plays.
        r.source.finishLater(converted);
        QVERIFY(!r.c->isConverting());
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
        if (plays) {
            QCOMPARE(r.player.plays, 1);
            QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
            QCOMPARE(r.player.media(), r.c->previewFile());
            QCOMPARE(r.c->playFileNameOld2(), QStringLiteral("/sounds/a.mp3"));
            QVERIFY(r.stop.isEnabled());
        } else {
            QCOMPARE(r.player.plays, 0);
            QVERIFY(r.player.media().isEmpty());
            QVERIFY(r.c->playFileNameOld2().isEmpty());
            QVERIFY(!r.stop.isEnabled());
        }
    }

    // After a conversion stops, whichever way, Play plays the sound picked:
    // the sound played before, whose file the player let go of when the
    // conversion started, is prepared again. A conversion that ends before
    // its start has returned is not left converting.
    void playAfterAStoppedConversion_data()
    {
        // Each case ends B's conversion a different way before A is picked again.
        QTest::addColumn<QString>("stop");
        QTest::newRow("Stop") << "stop";
        QTest::newRow("the sound played before picked") << "pick";
        QTest::newRow("a page shown") << "page";
        QTest::newRow("kit-file work") << "file work";
        QTest::newRow("its end before its start returned") << "at once";
    }

    void playAfterAStoppedConversion()
    {
        QFETCH(QString, stop);
        ScriptedDialogs dialogs;
        Row r;
        r.source.later = true;
        const QString a = QStringLiteral("/sounds/a.mp3");
        const QString b = QStringLiteral("/sounds/b.mp3");
        r.pick(QStringLiteral("A"), a);
        r.c->on_playBtn2_clicked();
        // A is converted and played first, so the player holds A's copy.
        r.source.finishLater(true);
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
        QCOMPARE(r.c->playFileNameOld2(), a);

        // Makes B's conversion finish inside prepareLater, before the controller holds the
        // preparation object.
        r.source.endsAtOnce = stop == QLatin1String("at once");
        r.pick(QStringLiteral("B"), b);
        r.c->on_playBtn2_clicked();
        if (r.source.endsAtOnce) {
            // B has been converted and plays; nothing converts any more.
            QVERIFY(!r.c->isConverting());
            QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
            QCOMPARE(r.c->playFileNameOld2(), b);
            QVERIFY(r.stop.isEnabled());
            r.source.endsAtOnce = false;
        } else {
            QVERIFY(r.c->isConverting());
            // Once B's conversion has started, no reference counts as loaded, not even A.
            QVERIFY(r.c->playFileNameOld2().isEmpty());
            if (stop == QLatin1String("stop"))
                r.c->on_stopBtn2_clicked();
            else if (stop == QLatin1String("page"))
                r.c->stopConverting();
            else if (stop == QLatin1String("file work"))
                QVERIFY(!r.c->stopForFileWork());
        }
        // In the pick case this pick stops B's conversion; in the others it was stopped already.
        // So one stop is counted except "at once", where nothing was left running.
        r.pick(QStringLiteral("A"), a);
        QVERIFY(!r.c->isConverting());
        QCOMPARE(r.source.stops, stop == QLatin1String("at once") ? 0 : 1);
        // A is prepared again even though it played before, since the loaded reference was
        // cleared; prepared ends as a, b, a.
        r.c->on_playBtn2_clicked();
        QVERIFY(r.c->isConverting());
        r.source.finishLater(true);
        QVERIFY(!r.c->isConverting());
        QCOMPARE(r.source.prepared, (QStringList{a, b, a}));
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
        QCOMPARE(r.player.media(), r.c->previewFile());
        QCOMPARE(r.c->playFileNameOld2(), a);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.shown().join(QLatin1Char('\n'))));
    }

    // A failed preparation never plays the preview copy of the sound before.
    void failedPreparationPlaysNoStaleFile()
    {
        ScriptedDialogs dialogs;
        Row r;
        r.pick(QStringLiteral("A"), QStringLiteral("/sounds/a.wav"));
        r.c->on_playBtn2_clicked();
        QVERIFY(QFile::exists(r.c->previewFile()));
        r.source.fail = true;
        r.pick(QStringLiteral("B"), QStringLiteral("/kits/x.bin/b.wav"));
        r.c->on_playBtn2_clicked();
        QCOMPARE(dialogs.messages.size(), 1);
        // B's failure leaves no file at previewFile(), so A's old copy cannot be played in B's
        // place.
        QVERIFY(!QFile::exists(r.c->previewFile()));
        QVERIFY(r.player.media().isEmpty());
        // Still 1: only A's earlier play.
        QCOMPARE(r.player.plays, 1);
        // The player holds nothing: A picked again is prepared again, and plays.
        QVERIFY(r.c->playFileNameOld2().isEmpty());
        r.source.fail = false;
        r.pick(QStringLiteral("A"), QStringLiteral("/sounds/a.wav"));
        r.c->on_playBtn2_clicked();
        // The third preparation: A, B, then A again.
        QCOMPARE(r.source.prepared.size(), 3);
        QCOMPARE(r.player.media(), r.c->previewFile());
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
        QCOMPARE(r.c->playFileNameOld2(), QStringLiteral("/sounds/a.wav"));
    }

    void moduleSoundPlaysWhereItLies()
    {
        Row r;
        // A file inside the module folder: with modulePrefix set, the controller plays it where it
        // lies, prepares nothing and writes no preview copy.
        const QString file = r.tmp.filePath(QStringLiteral("RM415/WAV_DATA/001/001.wav"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF....");
        f.close();
        r.source.modulePrefix = r.tmp.filePath(QStringLiteral("RM415/WAV_DATA"));
        r.pick(QStringLiteral("001"), file);
        r.c->on_playBtn2_clicked();
        QCOMPARE(r.player.media(), file);
        QVERIFY(r.source.prepared.isEmpty());
        QVERIFY(!QFile::exists(r.c->previewFile()));
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
    }

    void withoutPreviewFolderNothingIsWritten()
    {
        ScriptedDialogs dialogs;
        Row r;
        // An empty preview folder makes play refuse before preparing, with the same message as a
        // failed preparation.
        r.c->setPreviewFolder(QString());
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        r.c->on_playBtn2_clicked();
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|This sound is not in wave format!")});
        QVERIFY(r.source.prepared.isEmpty());
        // The loop button only switches its mode.
        r.selectSoundRow();
        r.c->on_loopBtn2_clicked();
        QVERIFY(r.c->loopMode());
        QCOMPARE(r.player.plays, 0);
        // Still one message: the loop press showed nothing.
        QCOMPARE(dialogs.messages.size(), 1);
    }

    // Without a temporary folder to write the playable copy in (TMPDIR
    // names a missing folder, or a file), the preview refuses before the
    // sound is prepared, with the reason the window gives at its start;
    // a module sound still plays where it lies.
    void refusedWithoutTemporaryFolder_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << true;
        QTest::newRow("a file") << false;
    }
    void refusedWithoutTemporaryFolder()
    {
        QFETCH(bool, missing);
        ScriptedDialogs dialogs;
        Row r;
        // In the "a file" case a 6-byte file is written under this name, so the name exists but is
        // not a folder.
        const QString named = r.tmp.filePath(QStringLiteral("gone"));
        if (!missing) {
            QFile f(named);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("a file") == 6);
        }
        // qgetenv gives a null array when TMPDIR is unset, which the guard uses to unset it again
        // instead of setting it empty.
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(named));
        // The guard restores TMPDIR on every return, including the early return a failed QCOMPARE
        // makes.
        const auto restore = qScopeGuard([&] {
            if (saved.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", saved);
        });
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        r.c->on_playBtn2_clicked();
        // The message is fixed text, then the system's string for the errno (ENOENT when missing,
        // ENOTDIR when a file), then the TMPDIR value.
        QCOMPARE(dialogs.shown(), QStringList{QStringLiteral("Error|Failed to create temporary directory!\n")
                                              + qt_error_string(missing ? ENOENT : ENOTDIR)
                                              + QStringLiteral("\nTemporary folder (TMPDIR): ") + named});
        QVERIFY(r.source.prepared.isEmpty());
        QVERIFY(r.player.media().isEmpty());

        const QString file = r.tmp.filePath(QStringLiteral("RM415/WAV_DATA/001/001.wav"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF....");
        f.close();
        r.source.modulePrefix = r.tmp.filePath(QStringLiteral("RM415/WAV_DATA"));
        // A module sound needs no temporary folder: it plays, and no new message is added.
        r.pick(QStringLiteral("001"), file);
        r.c->on_playBtn2_clicked();
        QCOMPARE(r.player.media(), file);
        QCOMPARE(dialogs.messages.size(), 1);
    }

    void loopReplaysAtEachEnd_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("reports during the call") << false;
        QTest::newRow("reports afterwards") << true;
    }
    void loopReplaysAtEachEnd()
    {
        QFETCH(bool, queued);
        Row r;
        r.player.queuedReports = queued;
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        r.selectSoundRow();
        QSignalSpy loopIndex(r.c.get(), &PreviewController::sendLoopIndex2);

        // With a sound row current, the loop press plays at once: one sendLoopIndex2 carrying 1,
        // loop mode on, one preparation and one play.
        r.c->on_loopBtn2_clicked();
        // The handler has returned with the sound playing: nothing waits.
        QCOMPARE(loopIndex.size(), 1);
        QCOMPARE(loopIndex.at(0).at(0).toInt(), 1);
        QVERIFY(r.c->loopMode());
        QVERIFY(r.c->singleLoop());
        QVERIFY(r.c->loopRunning());
        // Checking that the resource exists keeps the icon comparison from passing on two null
        // images.
        QVERIFY(QFile::exists(PreviewController::LoopOnIcon));
        QCOMPARE(iconImage(r.loop.icon()), iconImage(QIcon(PreviewController::LoopOnIcon)));
        QCOMPARE(r.source.prepared.size(), 1);
        QCOMPARE(r.player.plays, 1);
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);

        // Each finish ends the sound; QTRY_COMPARE spins the event loop until the controller has
        // restarted it, so plays counts 2, 3 and 4.
        for (int end = 1; end <= 3; ++end) {
            r.player.finish();
            QTRY_COMPARE(r.player.state(), PreviewPlayer::PlayingState);
            QCOMPARE(r.player.plays, end + 1);
        }
        // Idle passes start nothing more: one start per end.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(r.player.plays, 4);

        // The second loop press leaves loop mode and stops the player.
        r.c->on_loopBtn2_clicked();
        QCoreApplication::processEvents();
        QVERIFY(!r.c->loopMode());
        QVERIFY(!r.c->singleLoop());
        QVERIFY(!r.c->loopRunning());
        QCOMPARE(iconImage(r.loop.icon()), iconImage(QIcon(PreviewController::LoopIcon)));
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        // With loop mode off, a play and finish done by hand restart nothing: plays moves from 4
        // to 5 only through this play() call.
        r.player.play();
        r.player.finish();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        QCOMPARE(r.player.plays, 5);
    }

    void loopWithoutSoundRowDoesNothing()
    {
        Row r;
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        const QImage before = iconImage(r.loop.icon());
        // The top item is a group row, so the loop press does nothing: index2 stays 0 and the icon
        // is unchanged.
        r.sounds.setCurrentIndex(r.soundModel.item(0)->index()); // the top item
        r.c->on_loopBtn2_clicked();
        QCOMPARE(r.c->index2(), 0);
        QVERIFY(!r.c->singleLoop());
        QCOMPARE(iconImage(r.loop.icon()), before);
        QCOMPARE(r.player.plays, 0);
    }

    void stopLeavesLoopModeFirst()
    {
        Row r;
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        r.selectSoundRow();
        r.c->on_loopBtn2_clicked();
        r.player.advance(700);
        // Stop during a loop leaves loop mode before stopping, so the later finish restarts
        // nothing.
        r.c->on_stopBtn2_clicked();
        QVERIFY(!r.c->loopMode());
        QCOMPARE(r.c->index2(), 2);
        QCOMPARE(iconImage(r.loop.icon()), iconImage(QIcon(PreviewController::LoopIcon)));
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        QCOMPARE(r.position.value(), 0);
        QVERIFY(!r.stop.isEnabled());
        r.player.finish();
        QCoreApplication::processEvents();
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
    }

    // Pressing play during a loop pauses it; pressing again resumes it and
    // the loop goes on.
    void playPausesAndResumesALoop()
    {
        Row r;
        r.pick(QStringLiteral("Kick"), QStringLiteral("/sounds/kick.wav"));
        r.selectSoundRow();
        r.c->on_loopBtn2_clicked();
        r.c->on_playBtn2_clicked();
        QCOMPARE(r.player.state(), PreviewPlayer::PausedState);
        // playerStrate2 reads 1 while a loop is paused.
        QCOMPARE(r.c->playerStrate2(), quint8(1));
        r.c->on_playBtn2_clicked();
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
        r.player.finish();
        // The resumed loop still restarts at its end.
        QTRY_COMPARE(r.player.state(), PreviewPlayer::PlayingState);
    }

    void times_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("dragged");
        // 3723000 ms is 1 h 2 min 3 s, so total and elapsed show "01:02:03" while the dragged
        // label drops the hour and shows "02:03"; 3599999 shows as "59:59", and exactly 3600000
        // drags as "00:00".
        QTest::newRow("zero") << qint64(0) << "00:00" << "00:00" << "00:00";
        QTest::newRow("one ms below an hour") << qint64(3599999) << "59:59" << "59:59" << "59:59";
        QTest::newRow("one hour") << qint64(3600000) << "01:00:00" << "01:00:00" << "00:00";
        QTest::newRow("past an hour") << qint64(3723000) << "01:02:03" << "01:02:03" << "02:03";
    }
    void times()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, total);
        QFETCH(QString, elapsed);
        QFETCH(QString, dragged);
        Row r;
        r.player.duration = ms;
        // The signals are emitted directly on the fake player, to drive the controller's handlers
        // without playing anything.
        emit r.player.durationChanged(ms);
        QCOMPARE(r.total.text(), total);
        QCOMPARE(r.position.maximum(), int(ms));
        emit r.player.positionChanged(ms);
        QCOMPARE(r.elapsed.text(), elapsed);
        QCOMPARE(r.position.value(), int(ms));
        // Dragging both updates the elapsed label and seeks the player to the new position.
        r.c->on_waveHorizontalSlider2_sliderMoved(int(ms));
        QCOMPARE(r.elapsed.text(), dragged);
        QCOMPARE(r.player.seeks.last(), ms);
    }

    void volumeFollowsTheSlider()
    {
        Row r;
        r.c->on_volumeHorizontalSlider2_valueChanged(80);
        QCOMPARE(r.player.volume(), 80);
    }

    void bigSoundShowsProgress()
    {
        Row r;
        // One byte over BigSoundBytes is enough to bring up the progress dialog.
        r.source.size = PreviewController::BigSoundBytes + 1;
        QString title, label;
        bool visible = false;
        // Runs inside prepare, while the controller waits: it looks for a visible progress dialog
        // among the top-level widgets and checks that bigSizeWave is set then.
        r.source.during = [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                    visible = true;
                    title = d->windowTitle();
                    label = d->labelText();
                }
            }
            QVERIFY(r.c->bigSizeWave());
        };
        r.pick(QStringLiteral("Big"), QStringLiteral("/sounds/big.wav"));
        r.c->on_playBtn2_clicked();
        QVERIFY(visible);
        QCOMPARE(title, QStringLiteral("Please wait..."));
        QCOMPARE(label, QStringLiteral("Loading..."));
        // After preparing, the flag is cleared and the dialog is hidden.
        QVERIFY(!r.c->bigSizeWave());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QProgressDialog*>(w))
                QVERIFY(!d->isVisible());
        }
        QCOMPARE(r.player.state(), PreviewPlayer::PlayingState);
    }

    void pickWhilePlayingStops()
    {
        Row r;
        r.pick(QStringLiteral("A"), QStringLiteral("/sounds/a.wav"));
        r.c->on_playBtn2_clicked();
        r.c->on_playBtn2_clicked(); // paused: the selection step leaves it
        r.pick(QStringLiteral("B"), QStringLiteral("/sounds/b.wav"));
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        QCOMPARE(r.song.text(), QStringLiteral("B"));
        // Refusing the pick disables both buttons and restores the play style.
        r.c->refusePicked();
        QVERIFY(!r.play.isEnabled());
        QVERIFY(!r.stop.isEnabled());
        QCOMPARE(r.play.styleSheet(), PreviewController::StylePlay);
    }

    // References are told apart by their form, not by words inside them.
    void sourceClassifiesReferences_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("goesTo");
        // Only a name ending in ":U" plus exactly five digits is a kit sound; four digits or any
        // suffix goes to conversion, and a folder named .bin or .ini does not make a kit
        // reference.
        QTest::newRow("BIN sound") << "/kits/a.bin:U00003" << "kit";
        QTest::newRow("kit INI sound, upper case") << "/kits/A.INI:U00012" << "kit";
        QTest::newRow("metronome sound") << "/kits/a.bin:U10004" << "kit";
        QTest::newRow("folder named .bin") << "/tmp/x.bin/kick.wav" << "convert";
        QTest::newRow("folder named .ini") << "/tmp/y.ini/kick.wav" << "convert";
        QTest::newRow("four digits") << "/kits/a.bin:U0003" << "convert";
        QTest::newRow("five digits at the end only") << "/kits/a.bin:U00003.wav" << "convert";
        // Only paths inside WAV_DATA are module sounds; WAV_DATA2 shares the text prefix but is a
        // different folder.
        QTest::newRow("module sound") << "/media/m/RM415/WAV_DATA/001/002.wav" << "module";
        QTest::newRow("beside the module folder") << "/media/m/RM415/WAV_DATA2/002.wav" << "convert";
    }
    void sourceClassifiesReferences()
    {
        QFETCH(QString, reference);
        QFETCH(QString, goesTo);
        SoundPreviewSource source;
        QString used;
        // The writer returns 10, so its use can be recognised from prepare's result.
        source.setKitSoundWriter([&](const QString&, const QString&) {
            used = QStringLiteral("kit");
            return qint64(10);
        });
        source.setConverter([&](const QString&, const QString&, const PreviewSource::Done&) {
            used = QStringLiteral("convert");
            return std::make_unique<PreviewPreparation>();
        });
        source.setModuleSoundFolder(QStringLiteral("/media/m/RM415/WAV_DATA"));
        const bool module = source.isModuleSound(reference);
        QCOMPARE(module, goesTo == QLatin1String("module"));
        if (!module) {
            // A conversion is started to go on; the rest is prepared at once.
            const QString target = QStringLiteral("/tmp/play.wav");
            // prepareLater returns null for kit references, so prepare runs and must give the
            // writer's 10; for a conversion it returns a preparation and prepare is never called.
            if (!source.prepareLater(reference, target, nullptr))
                QCOMPARE(source.prepare(reference, target), qint64(10));
            QCOMPARE(used, goesTo);
        }
    }

    // A module sound is one the system finds in the module's folder: a ".."
    // after a linked folder is taken where that folder leads, not folded
    // away with the name before it.
    void moduleSoundByTheFileTheSystemOpens()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes \"..\" by the path's text");
#endif
        QTemporaryDir root;
        const QDir r(root.path());
        QVERIFY(r.mkpath(QStringLiteral("RM415/WAV_DATA/001")) && r.mkpath(QStringLiteral("elsewhere/sub")));
        const QString module = r.filePath(QStringLiteral("RM415/WAV_DATA"));
        // Makes 002.wav and x.wav inside the module folder, x.wav in elsewhere, and 002.wav at the
        // root.
        for (const char* name : {"RM415/WAV_DATA/002.wav", "RM415/WAV_DATA/x.wav", "elsewhere/x.wav", "002.wav"}) {
            QFile f(r.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // module/link leads to elsewhere/sub, so link/.. resolves to elsewhere.
        QVERIFY(QFile::link(r.filePath(QStringLiteral("elsewhere/sub")), module + QStringLiteral("/link")));
        // root/into leads to the module's 001, so into/.. resolves to the module folder.
        QVERIFY(QFile::link(module + QStringLiteral("/001"), r.filePath(QStringLiteral("into"))));
        SoundPreviewSource source;
        source.setModuleSoundFolder(module);
        // The text says the module's x.wav; the system opens elsewhere/x.wav.
        QVERIFY(!source.isModuleSound(module + QStringLiteral("/link/../x.wav")));
        // The text says a 002.wav beside the module; the system opens the module's.
        QVERIFY(source.isModuleSound(r.filePath(QStringLiteral("into/../002.wav"))));
        QVERIFY(source.isModuleSound(module + QStringLiteral("/x.wav")));
        QVERIFY(!source.isModuleSound(r.filePath(QStringLiteral("elsewhere/x.wav"))));
    }

    // With the report set, a sound file that is gone (or a folder) is
    // reported, never converted; a module sound file that is gone as well.
    void sourceReportsMissingFiles()
    {
        QTemporaryDir root;
        // A folder under a sound's name: the name exists but is not a file.
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("folder.wav"))));
        SoundPreviewSource source;
        int conversions = 0;
        source.setConverter([&](const QString&, const QString&, const PreviewSource::Done&) {
            ++conversions;
            return std::make_unique<PreviewPreparation>();
        });
        QStringList reported;
        source.setMissingSoundReport([&](const QString& file) { reported << file; });
        // The module folder is never created, so the module reference is missing too.
        source.setModuleSoundFolder(root.filePath(QStringLiteral("RM415/WAV_DATA")));
        const QStringList gone = {root.filePath(QStringLiteral("gone.wav")), root.filePath(QStringLiteral("folder.wav")),
                                  root.filePath(QStringLiteral("RM415/WAV_DATA/001/002.wav"))};
        for (const QString& reference : gone) {
            // prepareLater gives null and prepare gives 0 for each; each reference is reported
            // once across both calls, since reported ends equal to gone.
            QVERIFY(!source.prepareLater(reference, root.filePath(QStringLiteral("play.wav")), nullptr));
            QCOMPARE(source.prepare(reference, root.filePath(QStringLiteral("play.wav"))), qint64(0));
        }
        QCOMPARE(reported, gone);
        QCOMPARE(conversions, 0);
        // A file that is there is converted.
        const QString there = root.filePath(QStringLiteral("there.wav"));
        QFile file(there);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        QVERIFY(source.prepareLater(there, root.filePath(QStringLiteral("play.wav")), nullptr));
        QCOMPARE(conversions, 1);
    }

    // A kit-file sound is copied out of the opened kit file, within the
    // window its table gives; a kit file that changed size is refused.
    void sourceCopiesKitSounds()
    {
        QTemporaryDir dir;
        const QString kitPath = dir.filePath(QStringLiteral("k1.ini"));
        QFile kit(kitPath);
        QVERIFY(kit.open(QIODevice::WriteOnly));
        // 100 header bytes, 16 sound bytes and 20 trailing bytes make 136, matching
        // fileTotalLength; the table places sound 0 at offset 100 with length 16.
        kit.write(QByteArray(100, 'h') + QByteArray("RIFF-sound-bytes") + QByteArray(20, 't'));
        kit.close();
        QVector<KitModel::READ_RVKD_FILE> files(1);
        files[0].file = kitPath;
        files[0].flag = 2;
        files[0].fileTotalLength = 136;
        // soundIndex points at the record's own sound array.
        files[0].info.soundChunk.soundIndex = files[0].info.sound;
        files[0].info.soundChunk.soundCount = 1;
        files[0].info.sound[0].wave_start = 100;
        files[0].info.sound[0].wave_length = 16;
        QVERIFY(KitFileRegistry::prepareRecord(files[0]));

        SoundPreviewSource source;
        source.setOpenedKitFiles(&files);
        const QString target = dir.filePath(QStringLiteral("play.wav"));
        // ":U00000" selects sound 0, and its 16 bytes are copied out.
        QCOMPARE(source.prepare(kitPath + QStringLiteral(":U00000"), target), qint64(16));
        QFile out(target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("RIFF-sound-bytes"));
        // Sound 1 lies beyond soundCount 1 and is refused with 0.
        QCOMPARE(source.prepare(kitPath + QStringLiteral(":U00001"), target), qint64(0));
        // 137 no longer matches the file's 136 bytes, so the copy is refused.
        files[0].fileTotalLength = 137;
        QCOMPARE(source.prepare(kitPath + QStringLiteral(":U00000"), target), qint64(0));
    }

    void fileWorkStopsAPlayingPreview()
    {
        Row r;
        // Returns false when nothing is playing.
        QVERIFY(!r.c->stopForFileWork());
        r.pick(QStringLiteral("A"), QStringLiteral("/sounds/a.wav"));
        r.c->on_playBtn2_clicked();
        QVERIFY(r.c->stopForFileWork());
        QCOMPARE(r.player.state(), PreviewPlayer::StoppedState);
        // The label goes back to "Sample", and the play style here has a space after the colon and
        // a trailing semicolon.
        QCOMPARE(r.song.text(), QStringLiteral("Sample"));
        QCOMPARE(r.play.styleSheet(), QStringLiteral("border-image: url(:/images/play.png);"));
        QVERIFY(!r.c->isPlaying());
    }
};

QTEST_MAIN(TestPreviewController)
#include "tst_previewcontroller.moc"
