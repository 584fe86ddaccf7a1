#pragma once
// Shows what a caller of the audio converter reports about a judged run:
// an information box (through DialogService) or a line on the debug stream,
// as model/conversionresult.h decides for that caller.
//
//   audioconverter conv;
//   QString mesg;
//   conv.audioConverterRun(in, out, mesg);
//   const auto j = conv.judgeLastRun(mesg, out);
//   if (!ConversionReport::show(this, Conversion::Caller::Export, j, in, mesg))
//       return;

#include "model/conversionresult.h"
#include "services/audioconverter.h"
#include "sounds/previewsource.h"
#include "sounds/soundexport.h"

#include <QString>

#include <functional>

class ConversionQueue;
class QWidget;

namespace ConversionReport {

// Shows the caller's report of the judged run; true on success (nothing
// shown). writeError: why the converted file could not be written.
bool show(QWidget* parent, Conversion::Caller caller, const Conversion::Judgement& judgement, const QString& inFile,
          const QString& errorOutput, const QString& writeError = QString());

// Converts inFile into the stored format in outFile with conv, judges the
// run and shows the caller's report. The size of outFile, 0 on failure.
quint32 convertToStored(QWidget* parent, Conversion::Caller caller, audioconverter& conv, const QString& inFile,
                        const QString& outFile);

// How the converters below set up their audioconverter.
struct Setup {
    QString programFolder;  // empty: the program's own folder
    bool searchPath = true;
    int stallLimitMs = audioconverter::DefaultStallLimitMs;
    int concurrency = 0;  // runs at once in a ConversionQueue; 0: as many as the machine has cores
    // Bytes of converted samples a ConversionQueue may hold in the
    // temporary folder (made, not yet written into their targets); 0: the
    // default (ConversionQueue::defaultTempBudget() when the queue starts);
    // below 0: no bound (as many runs ahead as the concurrency allows).
    qint64 tempBudget = 0;
};

void apply(audioconverter& conv, const Setup& setup);

// The converter of the preview (SoundPreviewSource::setConverter): a WAV
// written by ffmpeg itself on a thread of its own while the window takes
// input (sounds/previewconversion.h); the preparation it gives is the run.
// Its done gets the WAV's size, or 0 after the one message of its failure:
// ffmpeg's stall, named with the sound and how long it showed no sign of
// work; otherwise the failure's report as for kit files. A stopped run
// reports nothing.
SoundPreviewSource::Converter previewConverter(QWidget* parent, const Setup& setup = Setup());

// The converter of the sound export (SoundExporter::setConverter): the
// stored format, judged; the exporter shows the export's messages itself.
// The target is written only as a new regular file under its own name:
// a link or anything but a regular file there (looked at right before the
// write) is not written, and a file that cannot be written is reported as
// WriteFailed with the reason, as is a run whose ffmpeg passed the
// file-size limit ("File too large").
SoundExporter::Converter exportConverter(const Setup& setup = Setup());
// The same, taking the runs made ahead by `queue` (see SoundExporter::setPlan);
// sets the queue to write plain targets only.
SoundExporter::Converter exportConverter(ConversionQueue& queue);

} // namespace ConversionReport
