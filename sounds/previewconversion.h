#pragma once
// The preview's conversion of one sound: ffmpeg writes a WAV of its own
// (audioconverter::audioConverterWaveRun) on a thread of the run's, while
// the GUI thread waits as it does for a save (services/busyrun.h): it keeps
// painting and serving its timers and queued calls, takes no user input,
// and the application's quit ends the wait at once. The run is then
// stopped (ffmpeg and what it started are ended) and its thread waited for
// before run() returns.
//
//   const PreviewConversion::Result r = PreviewConversion::run(setup, in, out);
//   if (r.end == PreviewConversion::Stopped)
//       return;                 // a quit or a newer preview: nothing to say
//   ... r.judgement, r.errorOutput as for any run of the converter
//
// The newest preview wins: a run asked for while another one converts (a
// call from inside that one's wait) stops that one and waits for its end
// before it starts; the stopped one returns Stopped.
//
// Only the GUI thread calls it.

#include "model/conversionresult.h"
#include "sounds/conversionreport.h"

#include <QObject>
#include <QString>

#include <atomic>

class PreviewConversion final : public QObject {
    Q_OBJECT

public:
    enum End {
        Ran,      // ffmpeg ran to its end (or was ended for its stall): judge it
        Stopped,  // stopped by the application's quit or by a newer preview
    };
    struct Result {
        End end = Stopped;
        Conversion::Judgement judgement;
        QString errorOutput;
    };

    static Result run(const ConversionReport::Setup& setup, const QString& inFile, const QString& outFile);

    // A preview's conversion is going on.
    static bool running();
    // Stops the preview's conversion going on, if any (the window's close):
    // its run returns Stopped within a fraction of a second.
    static void stopRunning();

signals:
    // The run's thread has done its work (emitted on that thread).
    void ended();

private:
    PreviewConversion() = default;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
};
