#include "sounds/previewconversion.h"

#include "services/audioconverter.h"
#include "services/busyrun.h"

#include <QThread>

#include <memory>

namespace {

// The run whose conversion goes on (the newest; GUI thread only).
PreviewConversion* current = nullptr;

} // namespace

bool PreviewConversion::running()
{
    return current != nullptr;
}

void PreviewConversion::stopRunning()
{
    if (current)
        current->m_stop = true;
}

PreviewConversion::Result PreviewConversion::run(const ConversionReport::Setup& setup, const QString& inFile,
                                                 const QString& outFile)
{
    Result result;
    // The newest wins: the one converting is stopped, and this one starts
    // only once that one's ffmpeg has ended (both write the same file).
    if (PreviewConversion* older = current) {
        older->m_stop = true;
        if (BusyRun::wait(older, &PreviewConversion::ended, [older] { return older->m_done.load(); })
            != BusyRun::Done)
            return result;
    }

    PreviewConversion self;
    current = &self;
    QString errorOutput;
    Conversion::Judgement judgement;
    const auto work = [&self, &setup, &inFile, &outFile, &errorOutput, &judgement] {
        audioconverter conv;
        ConversionReport::apply(conv, setup);
        conv.setStopFlag(&self.m_stop);
        conv.audioConverterWaveRun(inFile, outFile, errorOutput);
        judgement = conv.judgeLastRun(errorOutput, outFile);
        self.m_done = true;
        emit self.ended();
    };
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    // No thread could be made (the system said why on the debug stream):
    // the sound is converted here, as it was before there was one.
    if (!thread->isRunning() && !thread->isFinished())
        work();

    const BusyRun busy;
    if (BusyRun::wait(&self, &PreviewConversion::ended, [&self] { return self.m_done.load(); }) != BusyRun::Done)
        self.m_stop = true;  // the application quits
    // Its ffmpeg has ended or ends within a fraction of a second of the stop.
    thread->wait();
    if (current == &self)
        current = nullptr;
    if (self.m_stop.load())
        return result;
    result.end = Ran;
    result.judgement = judgement;
    result.errorOutput = errorOutput;
    return result;
}
