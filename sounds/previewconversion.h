#pragma once
// The preview's conversion of one sound: ffmpeg writes a WAV of its own
// (audioconverter::audioConverterWaveRun) on a thread of the run's, while
// the window goes on as usual: it takes input, and its close, Stop, another
// preview, a page change or a save stop the run (stopRunning()).
//
//   PreviewConversion::start(setup, in, out, [](const PreviewConversion::Result& r) {
//       ... r.judgement, r.errorOutput as for any run of the converter
//   });
//
// `ended` is called on the GUI thread once ffmpeg has ended by itself or
// for its stall; never for a run that was stopped. One run goes on at a
// time: start() stops the one going on first (both write the same file).
// The application's quit stops the run.
//
// Only the GUI thread calls it.

#include "model/conversionresult.h"
#include "sounds/conversionreport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

class PreviewConversion final : public QObject {
    Q_OBJECT

public:
    struct Result {
        Conversion::Judgement judgement;
        QString errorOutput;
    };
    using Ended = std::function<void(const Result&)>;

    // Starts the conversion and returns at once; where no thread can be
    // made, converts here and calls `ended` before it returns.
    static void start(const ConversionReport::Setup& setup, const QString& inFile, const QString& outFile,
                      Ended ended);

    // A preview's conversion is going on.
    static bool running();
    // Stops the preview's conversion going on, if any: its ffmpeg (and what
    // that started) is ended and its thread waited for, which takes a
    // fraction of a second; its `ended` is not called.
    static void stopRunning();

    ~PreviewConversion() override;

signals:
    // The run's thread has done its work (emitted on that thread).
    void done();

private:
    PreviewConversion() = default;
    void finish();

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    Ended m_ended;
    Result m_result;
};
