#pragma once
// The preview player of the program: a QMediaPlayer (GStreamer on Linux).

#include "sounds/previewplayer.h"

#include <QMediaPlayer>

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

    QMediaPlayer* mediaPlayer() { return &m_player; }

private:
    QMediaPlayer m_player;
    QString m_media;
};
