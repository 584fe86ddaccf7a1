#include "sounds/previewconversion.h"

#include "platform/applicationquit.h"
#include "services/audioconverter.h"

#include <QPointer>
#include <QThread>

namespace {

// The run whose conversion goes on (GUI thread only).
PreviewConversion* current = nullptr;

} // namespace

bool PreviewConversion::running()
{
    return current != nullptr;
}

void PreviewConversion::stopRunning()
{
    PreviewConversion* run = current;
    if (!run)
        return;
    current = nullptr;
    // The queued report of its end, if any, goes with it.
    delete run;
}

PreviewConversion::~PreviewConversion()
{
    m_stop = true;
    // Its ffmpeg has ended or ends within a fraction of a second of the stop.
    if (m_thread)
        m_thread->wait();
}

void PreviewConversion::start(const ConversionReport::Setup& setup, const QString& inFile, const QString& outFile,
                              Ended ended)
{
    stopRunning();
    auto* self = new PreviewConversion;
    self->m_ended = std::move(ended);
    current = self;
    const auto work = [self, setup, inFile, outFile] {
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        conv.setStopFlag(&self->m_stop);
        QString errorOutput;
        conv.audioConverterWaveRun(inFile, outFile, errorOutput);
        self->m_result.judgement = conv.judgeLastRun(errorOutput, outFile);
        self->m_result.errorOutput = errorOutput;
        emit self->done();
    };
    connect(self, &PreviewConversion::done, self, &PreviewConversion::finish, Qt::QueuedConnection);
    // The application's quit stops the run (once for the application).
    static QPointer<ApplicationQuit> watched;
    ApplicationQuit* quit = ApplicationQuit::instance();
    if (quit && watched != quit) {
        watched = quit;
        connect(quit, &ApplicationQuit::quitAsked, quit, [] { stopRunning(); });
    }
    self->m_thread.reset(QThread::create(work));
    self->m_thread->start();
    // No thread could be made (the system said why on the debug stream):
    // the sound is converted here, as it was before there was one.
    if (!self->m_thread->isRunning() && !self->m_thread->isFinished()) {
        self->m_thread.reset();
        work();
        self->finish();
    }
}

void PreviewConversion::finish()
{
    if (current != this)
        return;
    if (m_thread)
        m_thread->wait();
    current = nullptr;
    const Ended ended = std::move(m_ended);
    const Result result = m_result;
    deleteLater();
    if (ended)
        ended(result);
}
