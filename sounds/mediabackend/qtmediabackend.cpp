/*
 * Wraps a QMediaPlayer owned by the object and re-emits its reports as signals with plain types
 * (int state, qint64 times, QString error). A caller that reaches the object only through the
 * meta-object system therefore needs no Qt Multimedia types. Each invokable forwards straight to
 * the player, and the extern "C" factory at the end is what a loader resolves by name.
 */
#include "qtmediabackend.h"

#include <QMediaContent>
#include <QUrl>

QtMediaBackend::QtMediaBackend(QObject* parent)
    : QObject(parent)
    , m_player(this)
{
    // The enum is cast to int, so receivers compare it against the values of QMediaPlayer::State.
    connect(&m_player, &QMediaPlayer::stateChanged, this, [this](QMediaPlayer::State s) { emit stateChanged(int(s)); });
    connect(&m_player, &QMediaPlayer::positionChanged, this, &QtMediaBackend::positionChanged);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &QtMediaBackend::durationChanged);
    // Only EndOfMedia is passed on; loading, buffering and the other statuses are dropped.
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit endOfMedia();
    });
    // QOverload picks the signal out of the overloaded name, and the message is taken from
    // errorString() rather than from the enum value.
    connect(&m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error) { emit errorOccurred(m_player.errorString()); });
}

void QtMediaBackend::setMedia(const QString& localFile)
{
    // An empty path sets an empty QMediaContent, which unloads the current media instead of naming
    // a file.
    m_player.setMedia(localFile.isEmpty() ? QMediaContent() : QMediaContent(QUrl::fromLocalFile(localFile)));
}

void QtMediaBackend::play()
{
    m_player.play();
}

void QtMediaBackend::pause()
{
    m_player.pause();
}

void QtMediaBackend::stop()
{
    m_player.stop();
}

void QtMediaBackend::setPosition(qint64 ms)
{
    m_player.setPosition(ms);
}

void QtMediaBackend::setVolume(int volume)
{
    m_player.setVolume(volume);
}

int QtMediaBackend::volume() const
{
    return m_player.volume();
}

int QtMediaBackend::state() const
{
    return int(m_player.state());
}

void QtMediaBackend::setNotifyInterval(int ms)
{
    m_player.setNotifyInterval(ms);
}

bool QtMediaBackend::available() const
{
    return m_player.availability() == QMultimedia::Available;
}

QObject* zqe_create_media_backend(QObject* parent)
{
    return new QtMediaBackend(parent);
}
