#pragma once
// A silent preview player for tests: it changes state as QMediaPlayer does
// and emits the same reports, and it counts what it was asked to do. The
// test ends a sound with finish() and moves its position with advance().
//
// With queuedReports set, state reports arrive after the call that caused
// them (on the next event-loop pass), as some media back ends do.

#include "sounds/previewplayer.h"

#include <QMetaObject>
#include <QStringList>

class FakePreviewPlayer final : public PreviewPlayer {
    Q_OBJECT
public:
    using PreviewPlayer::PreviewPlayer;

    qint64 duration = 2500;     // reported for every media that is set
    bool queuedReports = false; // state reports after the causing call

    int plays = 0;
    int pauses = 0;
    int stops = 0;
    QStringList mediaSet;       // every setMedia call, in order
    QList<qint64> seeks;        // every setPosition call
    int notifyInterval = 0;
    qint64 position = 0;

    State state() const override { return m_state; }

    void setMedia(const QString& localFile) override
    {
        mediaSet << localFile;
        changeState(StoppedState);
        m_media = localFile;
        position = 0;
        if (!localFile.isEmpty())
            emit durationChanged(duration);
    }
    QString media() const override { return m_media; }

    void play() override
    {
        ++plays;
        if (m_media.isEmpty()) {
            emit errorOccurred(QStringLiteral("no media"));
            return;
        }
        if (m_state == StoppedState)
            position = 0;
        changeState(PlayingState);
    }
    void pause() override
    {
        ++pauses;
        if (!m_media.isEmpty())
            changeState(PausedState);
    }
    void stop() override
    {
        ++stops;
        changeState(StoppedState);
    }
    void setPosition(qint64 ms) override
    {
        seeks << ms;
        position = ms;
    }
    void setVolume(int v) override { m_volume = v; }
    int volume() const override { return m_volume; }
    void setNotifyInterval(int ms) override { notifyInterval = ms; }

    // The sound plays to its end.
    void finish()
    {
        position = duration;
        changeState(StoppedState);
        emit endOfMedia();
    }
    // The position moves on while playing.
    void advance(qint64 ms)
    {
        position += ms;
        emit positionChanged(position);
    }

private:
    void changeState(State s)
    {
        if (m_state == s)
            return;
        m_state = s;
        if (queuedReports)
            QMetaObject::invokeMethod(this, [this, s] { emit stateChanged(s); }, Qt::QueuedConnection);
        else
            emit stateChanged(s);
    }

    State m_state = StoppedState;
    QString m_media;
    int m_volume = 100;
};
