#include "sounds/mediapreviewplayer.h"

#include <QMediaContent>
#include <QUrl>

MediaPreviewPlayer::MediaPreviewPlayer(QObject* parent)
    : PreviewPlayer(parent)
    , m_player(this)
{
    connect(&m_player, &QMediaPlayer::stateChanged, this,
            [this](QMediaPlayer::State s) { emit stateChanged(State(int(s))); });
    connect(&m_player, &QMediaPlayer::positionChanged, this, &PreviewPlayer::positionChanged);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &PreviewPlayer::durationChanged);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit endOfMedia();
    });
    connect(&m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error) { emit errorOccurred(m_player.errorString()); });
}

PreviewPlayer::State MediaPreviewPlayer::state() const
{
    return State(int(m_player.state()));
}

void MediaPreviewPlayer::setMedia(const QString& localFile)
{
    m_media = localFile;
    m_player.setMedia(localFile.isEmpty() ? QMediaContent() : QMediaContent(QUrl::fromLocalFile(localFile)));
}

QString MediaPreviewPlayer::media() const
{
    return m_media;
}

void MediaPreviewPlayer::play()
{
    m_player.play();
}

void MediaPreviewPlayer::pause()
{
    m_player.pause();
}

void MediaPreviewPlayer::stop()
{
    m_player.stop();
}

void MediaPreviewPlayer::setPosition(qint64 ms)
{
    m_player.setPosition(ms);
}

void MediaPreviewPlayer::setVolume(int volume)
{
    m_player.setVolume(volume);
}

int MediaPreviewPlayer::volume() const
{
    return m_player.volume();
}

void MediaPreviewPlayer::setNotifyInterval(int ms)
{
    m_player.setNotifyInterval(ms);
}

bool MediaPreviewPlayer::available()
{
    QMediaPlayer probe;
    return probe.availability() == QMultimedia::Available;
}
