#pragma once
// The media back end of the preview player: a QMediaPlayer behind an
// interface reached only through Qt's meta-object system, built as a module
// of its own (zqe_mediabackend) that MediaPreviewPlayer loads when a sound is
// first played. Until then neither Qt Multimedia nor its audio libraries are
// loaded into the program.
//
// Invokable: setMedia(QString), play(), pause(), stop(), setPosition(qint64),
// setVolume(int), volume(), state() (the values of QMediaPlayer::State),
// setNotifyInterval(int), available().
// Signals: stateChanged(int), positionChanged(qint64), durationChanged(qint64),
// endOfMedia(), errorOccurred(QString).

#include <QMediaPlayer>
#include <QObject>
#include <QString>

class QtMediaBackend final : public QObject {
    Q_OBJECT
public:
    explicit QtMediaBackend(QObject* parent = nullptr);

    Q_INVOKABLE void setMedia(const QString& localFile);
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void setPosition(qint64 ms);
    Q_INVOKABLE void setVolume(int volume);
    Q_INVOKABLE int volume() const;
    Q_INVOKABLE int state() const;
    Q_INVOKABLE void setNotifyInterval(int ms);
    Q_INVOKABLE bool available() const;

signals:
    void stateChanged(int state);
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void endOfMedia();
    void errorOccurred(const QString& message);

private:
    QMediaPlayer m_player;
};

// The module's one entry point: a new back end with the given parent.
extern "C" Q_DECL_EXPORT QObject* zqe_create_media_backend(QObject* parent);
