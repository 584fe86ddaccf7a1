/*
 * Implements the preview player by loading the back-end module on demand and reaching the object
 * it creates only through QMetaObject::invokeMethod and string-based connections. backend()
 * creates that object at most once per player: a failure is remembered and not retried. On success
 * it pushes the cached volume and notify interval and wires the back end's signals to this
 * object's. Until then, calls that need a running player do nothing, and state() and volume()
 * answer from cached values. available() builds a separate throwaway back end just to ask the
 * platform.
 */
#include "sounds/mediapreviewplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#ifndef ZQE_MEDIA_BACKEND_DIR
// With an empty build-tree directory, only the program's own directory is searched.
#define ZQE_MEDIA_BACKEND_DIR ""
#endif

namespace {

using Factory = QObject* (*)(QObject*);

QString moduleName()
{
    return QStringLiteral("zqe_mediabackend");
}

// Runs on the calling thread; if the invocation fails, the result stays 0.
int callInt(QObject* o, const char* method)
{
    int value = 0;
    QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(int, value));
    return value;
}

} // namespace

MediaPreviewPlayer::MediaPreviewPlayer(QObject* parent)
    : PreviewPlayer(parent)
{
}

QStringList MediaPreviewPlayer::backendLocations()
{
    QStringList dirs;
    // applicationDirPath needs an application object, so it is skipped before one exists.
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
    const QString built = QStringLiteral(ZQE_MEDIA_BACKEND_DIR);
    if (!built.isEmpty() && !dirs.contains(built))
        dirs << built;
    return dirs;
}

QObject* MediaPreviewPlayer::createBackend(QObject* parent, QString* why)
{
    QStringList errors;
    // The first directory whose module loads, exports the factory and returns an object wins; each
    // failure's message is collected for the final report.
    for (const QString& dir : backendLocations()) {
        // The module stays loaded for the rest of the run.
        QLibrary library(QDir(dir).filePath(moduleName()));
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        const auto create = reinterpret_cast<Factory>(library.resolve("zqe_create_media_backend"));
        if (!create) {
            errors << library.errorString();
            continue;
        }
        if (QObject* object = create(parent))
            return object;
    }
    // Example: two directories that both fail give "The media back end cannot be loaded: <first
    // error>; <second error>".
    if (why)
        *why = QStringLiteral("The media back end cannot be loaded: ") + errors.join(QStringLiteral("; "));
    return nullptr;
}

QObject* MediaPreviewPlayer::backend(QString* why)
{
    // After one failure no load is attempted again and null comes back with no new message in
    // *why.
    if (m_backend || m_backendFailed)
        return m_backend;
    QObject* b = createBackend(this, why);
    if (!b) {
        m_backendFailed = true;
        return nullptr;
    }
    m_backend = b;
    // The volume and interval given before the back end existed are replayed here, so the first
    // sound uses them.
    QMetaObject::invokeMethod(b, "setVolume", Qt::DirectConnection, Q_ARG(int, m_volume));
    if (m_notifyInterval >= 0)
        QMetaObject::invokeMethod(b, "setNotifyInterval", Qt::DirectConnection, Q_ARG(int, m_notifyInterval));
    // SIGNAL/SLOT strings are used because the back end's type is not known here; state goes
    // through a slot to become a State, the others are forwarded signal to signal.
    connect(b, SIGNAL(stateChanged(int)), this, SLOT(backendStateChanged(int)));
    connect(b, SIGNAL(positionChanged(qint64)), this, SIGNAL(positionChanged(qint64)));
    connect(b, SIGNAL(durationChanged(qint64)), this, SIGNAL(durationChanged(qint64)));
    connect(b, SIGNAL(endOfMedia()), this, SIGNAL(endOfMedia()));
    connect(b, SIGNAL(errorOccurred(QString)), this, SIGNAL(errorOccurred(QString)));
    return b;
}

void MediaPreviewPlayer::backendStateChanged(int state)
{
    emit stateChanged(State(state));
}

PreviewPlayer::State MediaPreviewPlayer::state() const
{
    return m_backend ? State(callInt(m_backend, "state")) : StoppedState;
}

void MediaPreviewPlayer::setMedia(const QString& localFile)
{
    m_media = localFile;
    // Clearing needs no back end.
    QObject* b = localFile.isEmpty() ? m_backend.data() : backend();
    if (b)
        QMetaObject::invokeMethod(b, "setMedia", Qt::DirectConnection, Q_ARG(QString, localFile));
}

QString MediaPreviewPlayer::media() const
{
    return m_media;
}

void MediaPreviewPlayer::play()
{
    QString why;
    // Captured before backend() so the load failure is reported once, on the play that first
    // fails, and later plays stay silent.
    const bool failedBefore = m_backendFailed;
    if (QObject* b = backend(&why))
        QMetaObject::invokeMethod(b, "play", Qt::DirectConnection);
    else if (!failedBefore)
        emit errorOccurred(why);
}

void MediaPreviewPlayer::pause()
{
    if (m_backend)
        QMetaObject::invokeMethod(m_backend, "pause", Qt::DirectConnection);
}

void MediaPreviewPlayer::stop()
{
    if (m_backend)
        QMetaObject::invokeMethod(m_backend, "stop", Qt::DirectConnection);
}

void MediaPreviewPlayer::setPosition(qint64 ms)
{
    if (m_backend)
        QMetaObject::invokeMethod(m_backend, "setPosition", Qt::DirectConnection, Q_ARG(qint64, ms));
}

void MediaPreviewPlayer::setVolume(int volume)
{
    // The cached value is clamped to 0..100; for example, 150 is kept as 100.
    m_volume = qBound(0, volume, 100);
    if (m_backend)
        QMetaObject::invokeMethod(m_backend, "setVolume", Qt::DirectConnection, Q_ARG(int, volume));
}

int MediaPreviewPlayer::volume() const
{
    return m_backend ? callInt(m_backend, "volume") : m_volume;
}

void MediaPreviewPlayer::setNotifyInterval(int ms)
{
    m_notifyInterval = ms;
    if (m_backend)
        QMetaObject::invokeMethod(m_backend, "setNotifyInterval", Qt::DirectConnection, Q_ARG(int, ms));
}

bool MediaPreviewPlayer::available()
{
    // The probe has no parent and is deleted here, so it never touches this player's back end or
    // its failure flag.
    QObject* probe = createBackend(nullptr, nullptr);
    if (!probe)
        return false;
    bool ok = false;
    QMetaObject::invokeMethod(probe, "available", Qt::DirectConnection, Q_RETURN_ARG(bool, ok));
    delete probe;
    return ok;
}
