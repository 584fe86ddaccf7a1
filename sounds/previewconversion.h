#pragma once
// The preview's conversion of one sound: ffmpeg writes a WAV of its own
// (audioconverter::audioConverterWaveRun) on a thread of the run's, while
// the window goes on as usual: it takes input, and its close, Stop, another
// preview, a page change or a save stop the run by destroying it.
//
//   std::unique_ptr<PreviewConversion> run =
//       PreviewConversion::start(setup, in, out, [](const PreviewConversion::Result& r) {
//           ... r.judgement, r.errorOutput as for any run of the converter
//       });
//
// The run is the conversion: whoever started it keeps it while it goes on
// and destroys it to stop it. `ended` is called on the GUI thread once
// ffmpeg has ended by itself or for its stall, always after start() has
// returned (a queued end, also where the sound is converted in place);
// never for a run that was stopped (destroyed, or the application's quit).
//
// Only the GUI thread calls it.

#include "model/conversionresult.h"
#include "sounds/conversionreport.h"
#include "sounds/previewsource.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

class PreviewConversion final : public PreviewPreparation {
    Q_OBJECT

public:
    struct Result {
        Conversion::Judgement judgement;
        QString errorOutput;
    };
    using Ended = std::function<void(const Result&)>;

    // Starts the conversion and returns at once; where no thread can be
    // made, converts here before it returns (and still calls `ended` later).
    static std::unique_ptr<PreviewConversion> start(const ConversionReport::Setup& setup, const QString& inFile,
                                                    const QString& outFile, Ended ended);

    // Tests only: no thread can be made, as under a process limit.
    static void setThreadsRefused(bool refused);

    // Stops the run: its ffmpeg (and what that started) is ended and its
    // thread waited for, which takes a fraction of a second.
    ~PreviewConversion() override;

signals:
    // The run's work is done (emitted on the thread that did it).
    void done();

private:
    PreviewConversion() = default;
    void stop();
    void finish();

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    Ended m_ended;
    Result m_result;
};
