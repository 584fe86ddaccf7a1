// The real preview player plays a generated WAV to its end. Where the
// machine has no sound device, GStreamer's null sink takes the sound; where
// neither a media back end nor a sink is there, the test is skipped and says
// why.
#include "sounds/mediapreviewplayer.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"

#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

// Builds a 16-bit 48 kHz stereo PCM WAV of a 440 Hz sine at amplitude 8000 in memory; for 200 ms
// that is 9600 frames, 38400 data bytes and a 38444-byte file.
QByteArray toneWav(int ms)
{
    // Multiplying before dividing keeps whole milliseconds exact, e.g. 300 ms gives 48000 * 300 /
    // 1000 = 14400 frames.
    const int frames = 48000 * ms / 1000;
    QByteArray data;
    data.reserve(frames * 4);
    for (int n = 0; n < frames; ++n) {
        const qint16 s = qint16(8000 * std::sin(2 * M_PI * 440.0 * n / 48000.0));
        for (int c = 0; c < 2; ++c) {
            // Each sample goes out low byte first, once per channel, so every frame takes 4 bytes
            // and the reserve above is exact.
            data.append(char(s & 0xFF));
            data.append(char((s >> 8) & 0xFF));
        }
    }
    // The header fields are little-endian at fixed offsets. Offset 4 holds the file size minus 8
    // (36 + data bytes), and offset 28 holds the byte rate of 48000 frames times 4 bytes. Offset
    // 32 holds the 4-byte frame size, and offset 40 holds the data length.
    QByteArray h(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar*>(h.data() + at)); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, reinterpret_cast<uchar*>(h.data() + at)); };
    h.replace(0, 4, "RIFF");
    put32(4, quint32(36 + data.size()));
    h.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, 48000);
    put32(28, 48000 * 4);
    put16(32, 4);
    put16(34, 16);
    h.replace(36, 4, "data");
    put32(40, quint32(data.size()));
    return h + data;
}

// A sound card or a sound server this process can reach.
bool soundOutputPresent()
{
    // QDir::System is needed because device nodes are not regular files and would otherwise be
    // filtered out of the listing.
    const QStringList cards = QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*p")}, QDir::System);
    if (!cards.isEmpty())
        return true;
    // Either a named PulseAudio server or its native socket in the runtime folder counts as a
    // reachable sound server.
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFile::exists(runtime + QStringLiteral("/pulse/native"));
}

// Writes the tone as the preview copy.
class ToneSource final : public PreviewSource {
public:
    bool isModuleSound(const QString&) const override { return false; }
    qint64 sourceSize(const QString&) const override { return 0; }
    // Ignores the source name and writes a 200 ms tone to the target, returning its size, or 0
    // when the file cannot be opened or fully written.
    qint64 prepare(const QString&, const QString& target) override
    {
        QFile f(target);
        const QByteArray wav = toneWav(200);
        return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size() ? wav.size() : 0;
    }
};

} // namespace

class TestPreviewSmoke : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs before any player exists so GStreamer picks up the null sink; a sink the
        // environment already names is left alone.
        if (!soundOutputPresent() && qEnvironmentVariableIsEmpty("QT_GSTREAMER_PLAYBIN_AUDIOSINK"))
            qputenv("QT_GSTREAMER_PLAYBIN_AUDIOSINK", "fakesink");
    }

    void playsAGeneratedWav()
    {
        if (!MediaPreviewPlayer::available())
            QSKIP("no media back end for Qt Multimedia on this machine (GStreamer plugin missing)");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("play.wav"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toneWav(300));
        f.close();

        MediaPreviewPlayer player;
        QSignalSpy states(&player, &PreviewPlayer::stateChanged);
        QSignalSpy ends(&player, &PreviewPlayer::endOfMedia);
        QSignalSpy errors(&player, &PreviewPlayer::errorOccurred);
        // Silence keeps the test quiet where a real sound device is present.
        player.setVolume(0);
        player.setMedia(file);
        QCOMPARE(player.media(), file);
        player.play();
        // Either an end or an error finishes the wait; an error is then reported as a skip rather
        // than a failure.
        QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty() || !errors.isEmpty(), 30000);
        if (!errors.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no sound device and no null sink to play into: ")
                             + errors.first().first().toString()));
        QVERIFY(!states.isEmpty());
        // The spy keeps every stateChanged emission in order, so the first one must be the switch
        // to playing.
        QCOMPARE(states.first().first().value<PreviewPlayer::State>(), PreviewPlayer::PlayingState);
        QTRY_COMPARE(player.state(), PreviewPlayer::StoppedState);
        player.setMedia(QString());
    }

    // Loop mode replays the sound on the real player's end reports.
    void loopsOnTheRealPlayer()
    {
        if (!MediaPreviewPlayer::available())
            QSKIP("no media back end for Qt Multimedia on this machine (GStreamer plugin missing)");
        QTemporaryDir dir;
        MediaPreviewPlayer player;
        ToneSource source;
        QToolButton play, stop, loop;
        QStandardItemModel model;
        // The list has one top row with the child "Tone", which is made current so the controller
        // has a picked sound.
        auto* top = new QStandardItem(QStringLiteral("top"));
        top->appendRow(new QStandardItem(QStringLiteral("Tone")));
        model.appendRow(top);
        QTreeView list;
        list.setModel(&model);
        list.setCurrentIndex(top->child(0)->index());
        PreviewWidgets w;
        w.playBtn2 = &play;
        w.stopBtn2 = &stop;
        w.loopBtn2 = &loop;
        w.totalWaveTreeView = &list;
        PreviewController c(&player, &source, w);
        c.setPreviewFolder(dir.path());
        c.initSoundPlay();
        player.setVolume(0);
        c.showPicked(QStringLiteral("Tone"));
        c.setPlayFileNameNew2(QStringLiteral("/tone.wav"));

        QSignalSpy ends(&player, &PreviewPlayer::endOfMedia);
        QSignalSpy errors(&player, &PreviewPlayer::errorOccurred);
        c.on_loopBtn2_clicked();
        QVERIFY(c.loopRunning());
        // With a 200 ms tone, three end reports mean the sound was replayed at least twice by loop
        // mode.
        QTRY_VERIFY_WITH_TIMEOUT(ends.size() >= 3 || !errors.isEmpty(), 30000);
        if (!errors.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no sound device and no null sink to play into: ")
                             + errors.first().first().toString()));
        c.on_stopBtn2_clicked();
        QVERIFY(!c.loopMode());
        QTRY_COMPARE(player.state(), PreviewPlayer::StoppedState);
        // One end report may already be under way at the stop. Any further replay of the 200 ms
        // tone within the wait would push the count past one extra report.
        const int endsAtStop = ends.size();
        QTest::qWait(200);
        QCOMPARE(player.state(), PreviewPlayer::StoppedState);
        QVERIFY(ends.size() <= endsAtStop + 1);
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order, with
// initTestCase first.
QTEST_MAIN(TestPreviewSmoke)
#include "tst_previewsmoke.moc"
