#pragma once
// The preview player of the bottom row: play/pause, stop, loop, volume, the
// position slider with the elapsed and total times, and the name of the
// sound picked last. Built from a player, a source of playable files and
// the row's widgets; MainWindow1's player slots forward here.
//
// Loop mode replays the sound each time the player reports its end, by the
// player's signals and a zero timer; nothing waits or spins.

#include "sounds/previewplayer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class PreviewPreparation;
class PreviewSource;
class QAbstractButton;
class QAbstractItemView;
class QLabel;
class QProgressDialog;
class QSlider;
class QTimer;
class QWidget;

class PrivateFolder;

struct PreviewWidgets {
    QAbstractButton* playBtn2 = nullptr;
    QAbstractButton* stopBtn2 = nullptr;
    QAbstractButton* loopBtn2 = nullptr;
    QSlider* waveHorizontalSlider2 = nullptr;   // position, ms
    QLabel* volumeProgTime_2 = nullptr;         // elapsed time
    QLabel* volumeTotalTime_2 = nullptr;        // total time
    QSlider* volumeHorizontalSlider2 = nullptr; // volume 0..100
    QLabel* songLabel2 = nullptr;               // name of the picked sound
    // The lists whose current sound row allows the loop button.
    QAbstractItemView* waveGroupTreeView = nullptr;
    QAbstractItemView* totalWaveTreeView = nullptr;
    QAbstractItemView* soundListTreeView = nullptr;
    // Parent of the message boxes and the progress dialog.
    QWidget* window = nullptr;
};

class PreviewController final : public QObject {
    Q_OBJECT
public:
    // The play button's style texts; code elsewhere compares them exactly.
    static const QString StyleStart;   // "border-image:url(:/images/play.png);"
    static const QString StylePlay;    // "border-image:url(:/images/play.png)"
    static const QString StyleResume; // "border-image:url(:/images/suspend.png)"
    static const QString StylePlaying; // "border-image: url(:/images/suspend.png);"
    static const QString StyleStopped; // "border-image: url(:/images/play.png);" (kit-file load and save)
    static const QString LoopIcon;     // ":/images/loop.png"
    static const QString LoopOnIcon;   // ":/images/blue_loop.png"

    // Sounds larger than this get a progress dialog while they are prepared.
    static constexpr qint64 BigSoundBytes = 1073741823;

    PreviewController(PreviewPlayer* player, PreviewSource* source, const PreviewWidgets& widgets,
                      QObject* parent = nullptr);
    ~PreviewController() override;

    // The start-up of the player (volume 50, connections, 10 ms position
    // reports, slider range, button style and size, nothing picked).
    void initSoundPlay();

    // Folder of the preview copy "play.wav"; empty when none could be made.
    void setPreviewFolder(const QString& folder);
    // The same, the subfolder of a folder of the program's own: made again
    // before a preview where it has gone, and written into only while it is
    // still the one made.
    void setPreviewFolder(PrivateFolder* folder);
    QString previewFolder() const { return m_previewFolder; }
    QString previewFile() const;

    // --- the bottom row --------------------------------------------------
    void on_playBtn2_clicked();
    void on_stopBtn2_clicked();
    void on_loopBtn2_clicked();
    void on_waveHorizontalSlider2_sliderMoved(int position);
    void on_volumeHorizontalSlider2_valueChanged(int value);

    // --- what the sound lists and the kit-file workflows use ---------------
    // Ends a running preview before a list picks another sound: leaves loop
    // mode, and stops the player while the button shows the playing style.
    void stopForSelection();
    // A sound was picked: play style, its name in the label (unless
    // showName is false: several sounds were picked at once); a running
    // player is stopped, a stopped one leaves the play button enabled.
    void showPicked(const QString& name, bool showName = true);
    // The picked sound is missing: player stopped, play and stop disabled.
    void refusePicked();
    // Before a kit file is loaded or saved: stops a playing preview, names
    // the label "Sample", gives the button the stopped style. True when a
    // preview was playing (the caller then warns).
    bool stopForFileWork();
    // True while the button shows the playing style.
    bool isPlaying() const;
    // The picked sound is being converted for the player (the window shows
    // the busy cursor meanwhile); it plays once converted.
    bool isConverting() const { return !m_converting.isEmpty(); }
    // Stops that conversion, with nothing said (the window's close, a page
    // change; Stop, another preview and kit-file work stop it too).
    void stopConverting();

    QString playFileNameNew2() const { return m_new; }
    void setPlayFileNameNew2(const QString& reference) { m_new = reference; }
    // The sound whose playable file the player holds; empty when it holds none.
    QString playFileNameOld2() const { return m_held; }
    int index2() const { return m_index2; }
    bool singleLoop() const { return m_singleLoop; }
    bool loopMode() const { return (m_index2 & 1) != 0; }
    // True while a loop run replays the sound at its end.
    bool loopRunning() const { return m_looping; }
    quint8 playerStrate2() const { return m_strate; }
    bool bigSizeWave() const { return m_bigSizeWave; }

signals:
    // Emitted by the loop button with the new loop counter.
    void sendLoopIndex2(int index);

public slots:
    // Loop mode changed to `index` (odd: on).
    void waveLoop2(int index);

private slots:
    void stateChanged2(PreviewPlayer::State state);
    void updatePosition2(qint64 position);
    void getduration2(qint64 duration);
    void mediaEnded();
    void replay();

private:
    enum class Prepared { Ready, Failed, Later };
    Prepared prepare(const QString& reference);
    void preparedLater(const QString& reference, const QString& target, qint64 size);
    void releasePlayer();
    void showBusy(bool busy);
    void openProgress();
    void finishProgress(int value);
    void closeProgress();
    void setPlayStyle(const QString& style);
    bool anySoundRowCurrent() const;

    PreviewPlayer* m_player;
    PreviewSource* m_source;
    PreviewWidgets m_w;
    QTimer* m_replay;
    QPointer<QProgressDialog> m_progress;
    QString m_previewFolder;
    PrivateFolder* m_privateFolder = nullptr;
    QString m_new;
    // The preview's state, kept here alone: the sound whose playable file
    // the player holds, and the sound being converted for it with its
    // conversion (which the player then holds no file for). The
    // conversion is recorded before it starts, and stopped by destroying it.
    QString m_held;
    QString m_converting;
    std::unique_ptr<PreviewPreparation> m_run;
    int m_index2 = 0;
    bool m_singleLoop = false;
    bool m_looping = false;
    quint8 m_strate = 0;
    bool m_bigSizeWave = false;
};
