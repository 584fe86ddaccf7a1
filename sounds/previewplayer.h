#pragma once
// The preview player behind a small interface: the program plays through Qt
// Multimedia (MediaPreviewPlayer); tests drive a silent stand-in that emits
// the same state changes.

#include <QObject>
#include <QString>

class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    // The values of QMediaPlayer::State.
    enum State { StoppedState = 0, PlayingState = 1, PausedState = 2 };
    Q_ENUM(State)

    explicit PreviewPlayer(QObject* parent = nullptr)
        : QObject(parent)
    {
        qRegisterMetaType<PreviewPlayer::State>("PreviewPlayer::State");
    }
    ~PreviewPlayer() override = default;

    virtual State state() const = 0;
    // A local file to play; an empty text releases the current one.
    virtual void setMedia(const QString& localFile) = 0;
    virtual QString media() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;
    // How often positionChanged is reported while playing.
    virtual void setNotifyInterval(int ms) = 0;

signals:
    void stateChanged(PreviewPlayer::State state);
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    // The sound has played to its end (the player is stopped).
    void endOfMedia();
    // The media back end could not play the media.
    void errorOccurred(const QString& message);
};
