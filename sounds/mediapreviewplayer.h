#pragma once
// The preview player of the program: a QMediaPlayer (GStreamer on Linux).
//
// The QMediaPlayer lives in the module zqe_mediabackend (see
// sounds/mediabackend/qtmediabackend.h), which is loaded when a sound is
// first given to the player or played, not when the window starts: Qt
// Multimedia and the audio libraries it pulls in take a noticeable share of
// the start-up. Until then the player is stopped and keeps the volume and
// notify interval it is given. When the module cannot be loaded, play()
// reports errorOccurred and the player stays stopped.

#include "sounds/previewplayer.h"

#include <QPointer>

class MediaPreviewPlayer final : public PreviewPlayer {
    Q_OBJECT
public:
    explicit MediaPreviewPlayer(QObject* parent = nullptr);

    State state() const override;
    void setMedia(const QString& localFile) override;
    QString media() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 ms) override;
    void setVolume(int volume) override;
    int volume() const override;
    void setNotifyInterval(int ms) override;

    // True when the platform offers a media back end at all.
    static bool available();

    // True once the media back end was made.
    bool hasBackend() const { return m_backend != nullptr; }

    // Where the back end module is looked for: beside the program, then in
    // the build tree (for tests).
    static QStringList backendLocations();

private slots:
    void backendStateChanged(int state);

private:
    // The back end, made on first use; null when the module cannot be
    // loaded (then *why says why).
    QObject* backend(QString* why = nullptr);
    // Makes a new back end object, or null.
    static QObject* createBackend(QObject* parent, QString* why);

    QPointer<QObject> m_backend;
    bool m_backendFailed = false;
    QString m_media;
    int m_volume = 100;        // QMediaPlayer's own initial volume
    int m_notifyInterval = -1; // -1: the media player's default
};
