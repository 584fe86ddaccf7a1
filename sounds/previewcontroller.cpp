#include "sounds/previewcontroller.h"

#include "services/dialogservice.h"
#include "services/privatetemp.h"
#include "model/playtime.h"
#include "sounds/previewsource.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QSlider>
#include <QTimer>

#include <limits>

namespace {

QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

int clampToInt(qint64 v)
{
    return int(qBound<qint64>(0, v, std::numeric_limits<int>::max()));
}

void repaintNow(QWidget* w)
{
    if (w)
        w->repaint();
}

} // namespace

const QString PreviewController::StyleStart = QStringLiteral("border-image:url(:/images/play.png);");
const QString PreviewController::StylePlay = QStringLiteral("border-image:url(:/images/play.png)");
const QString PreviewController::StyleResume = QStringLiteral("border-image:url(:/images/suspend.png)");
const QString PreviewController::StylePlaying = QStringLiteral("border-image: url(:/images/suspend.png);");
const QString PreviewController::StyleStopped = QStringLiteral("border-image: url(:/images/play.png);");
const QString PreviewController::LoopIcon = QStringLiteral(":/images/loop.png");
const QString PreviewController::LoopOnIcon = QStringLiteral(":/images/blue_loop.png");

PreviewController::PreviewController(PreviewPlayer* player, PreviewSource* source, const PreviewWidgets& widgets,
                                     QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_source(source)
    , m_w(widgets)
    , m_replay(new QTimer(this))
{
    m_replay->setSingleShot(true);
    m_replay->setInterval(0);
    connect(m_replay, &QTimer::timeout, this, &PreviewController::replay);
    if (m_player) {
        connect(m_player, &PreviewPlayer::stateChanged, this, &PreviewController::stateChanged2);
        connect(m_player, &PreviewPlayer::positionChanged, this, &PreviewController::updatePosition2);
        connect(m_player, &PreviewPlayer::durationChanged, this, &PreviewController::getduration2);
        connect(m_player, &PreviewPlayer::endOfMedia, this, &PreviewController::mediaEnded);
    }
}

PreviewController::~PreviewController()
{
    closeProgress();
}

void PreviewController::initSoundPlay()
{
    if (m_w.volumeHorizontalSlider2) {
        m_w.volumeHorizontalSlider2->setRange(0, 100);
        m_w.volumeHorizontalSlider2->setValue(50);
        on_volumeHorizontalSlider2_valueChanged(m_w.volumeHorizontalSlider2->value());
    }
    if (m_player)
        m_player->setNotifyInterval(10);
    if (m_w.waveHorizontalSlider2)
        m_w.waveHorizontalSlider2->setRange(0, 100000);
    if (m_w.playBtn2) {
        m_w.playBtn2->setStyleSheet(StyleStart);
        m_w.playBtn2->setFixedSize(26, 26);
        m_w.playBtn2->setEnabled(false);
    }
    if (m_w.stopBtn2)
        m_w.stopBtn2->setEnabled(false);
    m_held.clear();
    m_new.clear();
}

void PreviewController::setPreviewFolder(const QString& folder)
{
    m_privateFolder = nullptr;
    m_previewFolder = folder;
}

void PreviewController::setPreviewFolder(PrivateFolder* folder)
{
    m_privateFolder = folder;
    m_previewFolder = folder ? folder->subPath() : QString();
}

QString PreviewController::previewFile() const
{
    if (m_previewFolder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir(m_previewFolder).filePath(QStringLiteral("play.wav")));
}

// --- preparing a sound -------------------------------------------------------

PreviewController::Prepared PreviewController::prepare(const QString& reference)
{
    // A newer preview: the conversion of the one before is not wanted.
    stopConverting();
    // The player lets go of the previous file first, so that "play.wav"
    // can be written again and a failed preparation never plays it.
    releasePlayer();
    m_replay->stop();

    QString target;
    qint64 size = 0;
    QString tempMessage;
    if (m_source && !reference.isEmpty()) {
        if (m_source->isModuleSound(reference)) {
            target = reference;
            const QFileInfo fi(reference);
            size = fi.isFile() ? fi.size() : 0;
        } else if (!PrivateTemp::usable(&tempMessage)
                   || (m_privateFolder && !m_privateFolder->ensure(&tempMessage))) {
            // The playable copy is written into the temporary folder:
            // refused at once, with the reason the window gives at its start
            // (its folder is made again where it has gone).
        } else if (!m_previewFolder.isEmpty()) {
            if (m_privateFolder)
                m_previewFolder = m_privateFolder->subPath();
            target = previewFile();
            if (QFileInfo::exists(target))
                QFile::remove(target);
            if (!QFileInfo::exists(target)) {
                if (m_source->sourceSize(reference) > BigSoundBytes) {
                    m_bigSizeWave = true;
                    openProgress();
                }
                // A conversion goes on while the window takes input; the
                // sound plays when it has ended. It is recorded before it
                // starts, so that its end finds it whenever that comes.
                m_converting = reference;
                QPointer<PreviewController> self(this);
                std::unique_ptr<PreviewPreparation> run =
                    m_source->prepareLater(reference, target, [self, reference, target](qint64 done) {
                        if (self)
                            self->preparedLater(reference, target, done);
                    });
                if (run) {
                    // (Unless it has ended already, and been handled.)
                    if (m_converting == reference) {
                        m_run = std::move(run);
                        showBusy(true);
                    }
                    return Prepared::Later;
                }
                m_converting.clear();
                size = m_source->prepare(reference, target);
                if (m_bigSizeWave)
                    finishProgress(96);
                if (size > 0 && !QFileInfo(target).isFile())
                    size = 0;
            }
        }
    }

    if (size < 0) {
        // Stopped by the application's quit or by a newer preview, which
        // has the player now: nothing to say, nothing to play.
        closeProgress();
        return Prepared::Failed;
    }
    if (size == 0) {
        closeProgress();
        DialogService::information(m_w.window, mw("Error"),
                                   tempMessage.isEmpty() ? mw("This sound is not in wave format!") : tempMessage);
        return Prepared::Failed;
    }
    if (m_player)
        m_player->setMedia(target);
    m_held = reference;
    return Prepared::Ready;
}

void PreviewController::preparedLater(const QString& reference, const QString& target, qint64 size)
{
    if (m_converting != reference)
        return;
    m_converting.clear();
    // The conversion has ended; its end may still be on the stack.
    if (PreviewPreparation* run = m_run.release())
        run->deleteLater();
    showBusy(false);
    if (m_bigSizeWave)
        finishProgress(96);
    // A failure has been said by the conversion itself.
    if (size > 0 && !QFileInfo(target).isFile()) {
        closeProgress();
        m_bigSizeWave = false;
        DialogService::information(m_w.window, mw("Error"), mw("This sound is not in wave format!"));
        return;
    }
    if (size <= 0 || !m_player) {
        closeProgress();
        m_bigSizeWave = false;
        return;
    }
    m_player->setMedia(target);
    m_held = reference;
    // The click that asked for it goes on: the sound plays (and loops in
    // loop mode).
    m_strate = quint8(m_player->state());
    finishProgress(100);
    m_looping = loopMode();
    m_player->play();
    m_bigSizeWave = false;
}

void PreviewController::stopConverting()
{
    if (m_converting.isEmpty())
        return;
    m_converting.clear();
    // Its ffmpeg is ended; its end never comes.
    m_run.reset();
    showBusy(false);
    closeProgress();
    m_bigSizeWave = false;
}

void PreviewController::releasePlayer()
{
    // Without its file the player plays nothing: the sound is prepared
    // again on the next play.
    if (m_player) {
        m_player->stop();
        m_player->setMedia(QString());
    }
    m_held.clear();
}

void PreviewController::showBusy(bool busy)
{
    // Stop is there to be pressed while the sound converts.
    if (m_w.stopBtn2)
        m_w.stopBtn2->setEnabled(busy || (m_player && m_player->state() != PreviewPlayer::StoppedState));
    if (!m_w.window)
        return;
    if (busy)
        m_w.window->setCursor(Qt::BusyCursor);
    else
        m_w.window->unsetCursor();
}

void PreviewController::openProgress()
{
    closeProgress();
    auto* d = new QProgressDialog(m_w.window);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The window takes input while the sound converts: its close, Stop or
    // a page button stop the conversion (and close this).
    d->setWindowModality(Qt::NonModal);
    d->setWindowTitle(mw("Please wait..."));
    d->setLabelText(mw("Loading..."));
    d->setCancelButton(nullptr);
    d->setMinimumDuration(5);
    d->setRange(0, 100);
    d->setValue(5);
    d->show();
    m_progress = d;
    // One pass so that the dialog is drawn before the long copy starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PreviewController::finishProgress(int value)
{
    if (!m_bigSizeWave || !m_progress)
        return;
    m_progress->setValue(value);
    if (value >= m_progress->maximum())
        closeProgress();
}

void PreviewController::closeProgress()
{
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress.clear();
    }
}

// --- the bottom row ------------------------------------------------------------

void PreviewController::on_playBtn2_clicked()
{
    if (!m_player || m_new.isEmpty())
        return;
    // The sound is still being converted: it plays when it is done.
    if (m_new == m_converting)
        return;
    m_bigSizeWave = false;
    if (m_new != m_held) {
        const Prepared p = prepare(m_new);
        if (p == Prepared::Later)
            return;
        if (p == Prepared::Failed) {
            m_bigSizeWave = false;
            return;
        }
    }

    m_strate = quint8(m_player->state());
    switch (m_player->state()) {
    case PreviewPlayer::PlayingState:
        m_player->pause();
        setPlayStyle(StylePlay);
        break;
    case PreviewPlayer::PausedState:
        if (!loopMode()) {
            finishProgress(100);
            m_player->play();
            setPlayStyle(StyleResume);
        } else if (m_w.playBtn2 && m_w.playBtn2->styleSheet() == StylePlay) {
            finishProgress(100);
            m_looping = true;
            m_player->play();
        }
        break;
    case PreviewPlayer::StoppedState:
        finishProgress(100);
        m_looping = loopMode();
        m_player->play();
        break;
    }
    m_bigSizeWave = false;
}

void PreviewController::on_stopBtn2_clicked()
{
    stopConverting();
    if (loopMode())
        on_loopBtn2_clicked();
    m_looping = false;
    m_replay->stop();
    if (m_player)
        m_player->stop();
}

void PreviewController::on_loopBtn2_clicked()
{
    if (!anySoundRowCurrent())
        return;
    m_singleLoop = false;
    const bool wasOn = loopMode();
    m_index2 = (m_index2 + 1) & 0x3FFFFFFF; // keeps the parity when it wraps
    if (m_w.loopBtn2)
        m_w.loopBtn2->setIcon(QIcon(wasOn ? LoopIcon : LoopOnIcon));
    m_singleLoop = !wasOn;
    emit sendLoopIndex2(m_index2);
    // Without a preview folder the button only switches its mode.
    if (!m_previewFolder.isEmpty())
        waveLoop2(m_index2);
}

void PreviewController::waveLoop2(int index)
{
    if (!m_player)
        return;
    if ((index & 1) == 0) {
        // Loop mode off: a running loop ends with the player stopped.
        m_strate = quint8(m_player->state());
        m_replay->stop();
        if (m_looping) {
            m_looping = false;
            m_player->stop();
        }
        return;
    }
    // Loop mode on: the picked sound is prepared afresh and replayed each
    // time it ends (once converted, where it is converted).
    if (prepare(m_new) != Prepared::Ready)
        return;
    m_strate = quint8(m_player->state());
    m_looping = true;
    m_player->play();
}

void PreviewController::on_waveHorizontalSlider2_sliderMoved(int position)
{
    if (m_player)
        m_player->setPosition(position);
    if (m_w.volumeProgTime_2)
        m_w.volumeProgTime_2->setText(KitModel::sliderPositionText(position));
}

void PreviewController::on_volumeHorizontalSlider2_valueChanged(int value)
{
    if (m_player)
        m_player->setVolume(value);
}

// --- player reports ---------------------------------------------------------------

void PreviewController::stateChanged2(PreviewPlayer::State state)
{
    switch (state) {
    case PreviewPlayer::PlayingState:
        setPlayStyle(StylePlaying);
        if (m_w.playBtn2)
            m_w.playBtn2->setEnabled(true);
        if (m_w.stopBtn2)
            m_w.stopBtn2->setEnabled(true);
        break;
    case PreviewPlayer::PausedState:
        setPlayStyle(StylePlay);
        if (m_w.stopBtn2)
            m_w.stopBtn2->setEnabled(true);
        break;
    case PreviewPlayer::StoppedState:
        setPlayStyle(StylePlay);
        if (m_w.stopBtn2)
            m_w.stopBtn2->setEnabled(false);
        if (m_player)
            m_player->setPosition(0);
        if (m_w.waveHorizontalSlider2)
            m_w.waveHorizontalSlider2->setValue(0);
        break;
    }
    repaintNow(m_w.playBtn2);
    repaintNow(m_w.stopBtn2);
    repaintNow(m_w.waveHorizontalSlider2);
}

void PreviewController::updatePosition2(qint64 position)
{
    if (m_w.waveHorizontalSlider2)
        m_w.waveHorizontalSlider2->setValue(clampToInt(position));
    if (m_w.volumeProgTime_2)
        m_w.volumeProgTime_2->setText(KitModel::playPositionText(position));
}

void PreviewController::getduration2(qint64 duration)
{
    if (m_w.waveHorizontalSlider2)
        m_w.waveHorizontalSlider2->setMaximum(clampToInt(duration));
    if (m_w.volumeTotalTime_2)
        m_w.volumeTotalTime_2->setText(KitModel::playDurationText(duration));
}

void PreviewController::mediaEnded()
{
    if (m_looping && loopMode())
        m_replay->start();
}

void PreviewController::replay()
{
    if (m_looping && loopMode() && m_player && m_player->state() == PreviewPlayer::StoppedState)
        m_player->play();
}

// --- the sound lists and the kit-file workflows ---------------------------------

void PreviewController::stopForSelection()
{
    stopConverting();
    if (loopMode())
        on_stopBtn2_clicked();
    if (isPlaying() && m_player)
        m_player->stop();
}

void PreviewController::showPicked(const QString& name, bool showName)
{
    stopConverting();
    setPlayStyle(StylePlay);
    if (showName && m_w.songLabel2)
        m_w.songLabel2->setText(name);
    if (m_player && m_player->state() != PreviewPlayer::StoppedState)
        on_stopBtn2_clicked();
    else if (m_w.playBtn2)
        m_w.playBtn2->setEnabled(true);
}

void PreviewController::refusePicked()
{
    on_stopBtn2_clicked();
    if (m_w.playBtn2)
        m_w.playBtn2->setEnabled(false);
    setPlayStyle(StylePlay);
    if (m_w.stopBtn2)
        m_w.stopBtn2->setEnabled(false);
}

bool PreviewController::stopForFileWork()
{
    stopConverting();
    if (!isPlaying())
        return false;
    if (m_singleLoop)
        on_stopBtn2_clicked();
    else if (m_player)
        m_player->stop();
    if (m_w.songLabel2)
        m_w.songLabel2->setText(mw("Sample"));
    setPlayStyle(StyleStopped);
    return true;
}

bool PreviewController::isPlaying() const
{
    return m_w.playBtn2 && m_w.playBtn2->styleSheet() == StylePlaying;
}

void PreviewController::setPlayStyle(const QString& style)
{
    if (m_w.playBtn2)
        m_w.playBtn2->setStyleSheet(style);
}

bool PreviewController::anySoundRowCurrent() const
{
    for (QAbstractItemView* v : {m_w.waveGroupTreeView, m_w.totalWaveTreeView, m_w.soundListTreeView}) {
        if (v && v->currentIndex().parent().isValid())
            return true;
    }
    return false;
}
