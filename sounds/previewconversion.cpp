#include "sounds/previewconversion.h"

#include "platform/applicationquit.h"
#include "services/audioconverter.h"

#include <QThread>

namespace {

// Set by tests: start() then converts in place, as where no thread can be made.
bool threadsRefused = false;

} // namespace

void PreviewConversion::setThreadsRefused(bool refused)
{
    threadsRefused = refused;
}

PreviewConversion::~PreviewConversion()
{
    stop();
}

void PreviewConversion::stop()
{
    m_stop = true;
    m_ended = nullptr;
    // Its ffmpeg has ended or ends within a fraction of a second of the stop.
    if (m_thread)
        m_thread->wait();
}

std::unique_ptr<PreviewConversion> PreviewConversion::start(const ConversionReport::Setup& setup,
                                                            const QString& inFile, const QString& outFile,
                                                            Ended ended)
{
    std::unique_ptr<PreviewConversion> self(new PreviewConversion);
    PreviewConversion* run = self.get();
    run->m_ended = std::move(ended);
    const auto work = [run, setup, inFile, outFile] {
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        conv.setStopFlag(&run->m_stop);
        QString errorOutput;
        conv.audioConverterWaveRun(inFile, outFile, errorOutput);
        run->m_result.judgement = conv.judgeLastRun(errorOutput, outFile);
        run->m_result.errorOutput = errorOutput;
        emit run->done();
    };
    // Queued also when the work is done here: its end comes after the
    // caller has the run.
    connect(run, &PreviewConversion::done, run, &PreviewConversion::finish, Qt::QueuedConnection);
    // The application's quit stops the run.
    if (ApplicationQuit* quit = ApplicationQuit::instance())
        connect(quit, &ApplicationQuit::quitAsked, run, &PreviewConversion::stop);
    if (!threadsRefused) {
        run->m_thread.reset(QThread::create(work));
        run->m_thread->start();
    }
    // No thread could be made (the system said why on the debug stream):
    // the sound is converted here, as it was before there was one.
    if (!run->m_thread || (!run->m_thread->isRunning() && !run->m_thread->isFinished())) {
        run->m_thread.reset();
        work();
    }
    return self;
}

void PreviewConversion::finish()
{
    if (m_stop)
        return;
    if (m_thread)
        m_thread->wait();
    // Its end may destroy the run: nothing of it is used after.
    const Ended ended = std::move(m_ended);
    m_ended = nullptr;
    const Result result = m_result;
    if (ended)
        ended(result);
}
