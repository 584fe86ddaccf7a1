/*
 * Turns judged conversion runs into what each caller shows or returns. show() passes a judgement
 * through Conversion::report, which picks an information box, a debug line or nothing.
 * convertToStored runs and writes one file at a time. previewConverter hands the run to
 * PreviewConversion and reports from its callback. The two exportConverter overloads map a
 * judgement into a SoundExporter::Conversion through exportResult: one runs ffmpeg itself, the
 * other takes runs made ahead by a ConversionQueue. apply() carries a Setup into an
 * audioconverter, both here and in the queue's runs.
 */
#include "sounds/conversionreport.h"

#include "services/dialogservice.h"
#include "services/audioconverter.h"
#include "sounds/conversionqueue.h"
#include "sounds/previewconversion.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace ConversionReport {

bool show(QWidget* parent, Conversion::Caller caller, const Conversion::Judgement& judgement, const QString& inFile,
          const QString& errorOutput, const QString& writeError)
{
    // A run judged ok returns true before any report is built.
    if (judgement.ok())
        return true;
    const Conversion::Report r = Conversion::report(caller, judgement, inFile, errorOutput, writeError);
    // When the report asks for neither a box nor a debug line, nothing is shown, but the failure
    // still returns false.
    if (r.box)
        DialogService::information(parent, r.title, r.text);
    else if (r.debug)
        qDebug().noquote() << r.text;
    return false;
}

quint32 convertToStored(QWidget* parent, Conversion::Caller caller, audioconverter& conv, const QString& inFile,
                        const QString& outFile)
{
    // The run and the write apart, so that a write's own failure (the
    // system's reason) reaches the report.
    audioconverter::RawRun run = conv.runToRaw(inFile);
    audioconverter::writeStored(run, inFile, outFile);
    const Conversion::Judgement j = Conversion::judge(run.errorOutput, run.status, outFile);
    // The size counts only when show() reports success, so a failed run yields 0 even if outFile
    // exists with some size.
    return show(parent, caller, j, inFile, run.errorOutput, run.writeError) ? j.size : 0;
}

void apply(audioconverter& conv, const Setup& setup)
{
    conv.setProgramFolder(setup.programFolder);
    conv.setSearchPathUsed(setup.searchPath);
    conv.setStallLimit(setup.stallLimitMs);
}

namespace {

// The order of checks matters: ProgramMissing wins over a write error, and a write error wins over
// FileSizeLimit. Both write cases become WriteFailed.
SoundExporter::Conversion exportResult(const Conversion::Judgement& j, const QString& inFile, const QString& mesg,
                                       const QString& writeError)
{
    SoundExporter::Conversion c;
    if (j.ok())
        c.status = SoundExporter::Conversion::Ok;
    else if (j.outcome == Conversion::Outcome::ProgramMissing)
        c.status = SoundExporter::Conversion::ProgramMissing;
    else if (!writeError.isEmpty())
        c.status = SoundExporter::Conversion::WriteFailed;  // ffmpeg did its part; the file could not be written
    else if (j.outcome == Conversion::Outcome::FileSizeLimit)
        c.status = SoundExporter::Conversion::WriteFailed;  // ffmpeg's output passed the file-size limit
    else
        c.status = SoundExporter::Conversion::Failed;
    // For WriteFailed the detail is the system's reason; when writeError is empty (the file-size
    // case), Conversion::reason is used instead.
    if (c.status != SoundExporter::Conversion::WriteFailed)
        c.errorOutput = Conversion::failureDetail(Conversion::Caller::Export, j, inFile, mesg);
    else
        c.errorOutput = writeError.isEmpty() ? Conversion::reason(j, mesg) : writeError;
    return c;
}

} // namespace

SoundPreviewSource::Converter previewConverter(QWidget* parent, const Setup& setup)
{
    // QPointer tells "no window given" apart from "window deleted during the run". The first still
    // reports, with a null parent; the second reports nothing and never calls done.
    QPointer<QWidget> window(parent);
    return [window, hasWindow = parent != nullptr, setup](const QString& inFile, const QString& outFile,
                                                           const PreviewSource::Done& done) {
        return PreviewConversion::start(setup, inFile, outFile, [window, hasWindow, inFile, done](const PreviewConversion::Result& r) {
            if (hasWindow && !window)
                return;  // the window has gone meanwhile
            bool ok = r.judgement.ok();
            if (!ok && r.judgement.outcome == Conversion::Outcome::Stalled) {
                // ffmpeg stalled: the sound and what happened to ffmpeg,
                // nothing said of the file's data.
                DialogService::information(window, QCoreApplication::translate("MainWindow1", "Error"),
                                           Conversion::failureDetail(Conversion::Caller::RawFile, r.judgement, inFile,
                                                                     r.errorOutput));
            } else {
                ok = show(window, Conversion::Caller::RawFile, r.judgement, inFile, r.errorOutput);
            }
            // done gets the judged size only after success; a failure that was reported gives 0.
            if (done)
                done(ok ? qint64(r.judgement.size) : 0);
        });
    };
}

SoundExporter::Converter exportConverter(const Setup& setup)
{
    return [setup](const QString& inFile, const QString& outFile) {
        audioconverter conv;
        apply(conv, setup);
        audioconverter::RawRun run = conv.runToRaw(inFile);
        // The target is written only as a new regular file under its own
        // name, never through a link (checked right before the write).
        audioconverter::writePlainStored(run, inFile, outFile);
        return exportResult(Conversion::judge(run.errorOutput, run.status, outFile), inFile, run.errorOutput,
                            run.writeError);
    };
}

SoundExporter::Converter exportConverter(ConversionQueue& queue)
{
    queue.setPlainTargetsOnly(true);
    // The queue is captured by reference, so it must outlive the returned converter.
    return [&queue](const QString& inFile, const QString& outFile) {
        QString mesg;
        QString writeError;
        const Conversion::Judgement j = queue.take(inFile, outFile, &mesg, &writeError);
        // This is checked before the judgement: a take ended by a quit returns Stopped with no
        // error output, which ends the export quietly.
        if (queue.wasStopped()) {
            SoundExporter::Conversion stopped;
            stopped.status = SoundExporter::Conversion::Stopped;
            return stopped;
        }
        // Without the program the export ends: nothing more is wanted.
        if (j.outcome == Conversion::Outcome::ProgramMissing)
            queue.stop();
        return exportResult(j, inFile, mesg, writeError);
    };
}

} // namespace ConversionReport
