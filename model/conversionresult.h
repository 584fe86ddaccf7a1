#pragma once
// How a run of the audio converter is judged, and what each caller reports.
// Every caller applies the same rule to the external program's error output,
// the run's exit and the output file.

#include <QString>
#include <QtGlobal>

namespace Conversion {

enum class Outcome {
    Success,
    ProgramMissing,     // the program did not run (no error output)
    InvalidData,        // "Invalid data found when processing input"
    ArgumentListError,  // "Error splitting the argument list"
    OptionNotFound,     // "Option not found"
    InvalidArgument,    // "Invalid argument"
    TooLarge,           // 4 GiB of samples or more: more than a sound file's lengths hold
    GeneralFailure,
    Stalled,            // stopped after showing no sign of work for the stall limit
    Signalled,          // ended by a signal (a crash, or ended by the system)
    NotExecutable,      // there, but the system could not execute it
    NoOutput,           // ended well but wrote no output
    NoSound,            // ended well but wrote no samples from a source that holds some
    FileSizeLimit,      // ended by SIGXFSZ: its output passed the file-size limit (`ulimit -f`)
};

// What the converter knows of one run besides the error output.
struct RunStatus {
    bool prepared = true;       // the run could be set up (its temporary file)
    bool programFound = true;   // there was a program to start
    QString startError;         // it could not be executed: the system's reason
    bool timedOut = false;      // the program was stopped (by a stop, or stalled)
    int stalledMs = 0;          // it was stopped after this long without any sign of work
    bool crashed = false;       // the program ended abnormally
    int exitCode = 0;           // its exit code; when crashed, the signal's number
    bool outputMade = true;     // the program's own output file exists after its end
    bool samplesWritten = true; // the program's output holds samples (false: it wrote none)
    bool sourceHasSamples = false; // the source's header claims samples (model/soundduration.h)
    bool sourceHasTooFew = false;  // its header claims none, or too few for ffmpeg to write any
    bool outputWritten = true;  // the converter's own writing of the output succeeded
    bool tooLarge = false;      // it was not written: the samples reach 4 GiB
};

// One conversion asked of the converter: the audio file and the file that
// receives the stored sound.
struct Job {
    QString source;
    QString target;
};

struct Judgement {
    Outcome outcome = Outcome::GeneralFailure;
    quint32 size = 0;  // size of the output file on success
    int stalledMs = 0;   // Stalled: how long it showed no sign of work
    int signal = 0;      // Signalled: the signal's number
    QString startError;  // NotExecutable: the system's reason

    bool ok() const { return outcome == Outcome::Success; }
};

// The rule, in this order (texts searched case-sensitively anywhere in
// errorOutput):
//   run could not be set up                         general failure
//   program stalled                                 stalled
//   program stopped                                 general failure
//   no program to start                             program missing
//   program could not be executed                   not executable
// A run ended by SIGXFSZ (a write past the file-size limit) failed for its
// output's size, whatever else it said. Any other run failed when it ended
// abnormally, with a non-zero exit code, with
// its output cut off ("Error writing trailer", "Error closing file": e.g. a
// full disk; some ffmpeg releases still exit with 0), or when it wrote no
// samples while saying one of the texts below or from a source that holds
// samples (noSoundCameOut). One that exits 0 having written samples
// succeeds, whatever ffmpeg said of damaged input on the way (a WAV ending
// in half a frame); one that wrote none from a source without samples
// (neither its header nor ffmpeg says it holds any), or whose header claims
// too few for ffmpeg's resampler, gives its header alone.
//   ended by SIGXFSZ                                file-size limit
//   failed, "Invalid data found when processing input"   failure 1
//   failed, "Error splitting the argument list"     failure 2
//   failed, "Option not found"                      failure 3
//   failed, "Invalid argument"                      failure 4
//   failed, "Conversion failed"                     general failure
//   failed, output cut off                          general failure
//   failed, ended by a signal                       signalled
//   failed, no samples from a source that holds some   no sound
//   failed otherwise (non-zero exit code)           general failure
//   samples of 4 GiB or more (run.tooLarge)         too large
//   converter could not write the output            general failure
//   program's output file missing, outFile missing or empty   no output
//   outFile exists, not empty, below 4 GiB          success, its size
//   outFile of 4 GiB or more                        too large
Judgement judge(const QString& errorOutput, const RunStatus& run, const QString& outFile);

// ffmpeg says it could not write its output whole (it may still end with
// exit code 0): what it wrote is cut off and must not be used.
bool outputCutOff(const QString& errorOutput);

// Whether a run that exited 0 failed all the same: it wrote no samples
// (run.samplesWritten is false) while ffmpeg said one of the texts of a
// known failure, or no sound came out of a source that holds some.
bool failedWithoutSamples(const QString& errorOutput, const RunStatus& run);

// The run wrote no samples though the source holds some: its header claims
// them (run.sourceHasSamples, also of a file cut short), or, where no
// header says (neither that nor run.sourceHasTooFew), ffmpeg's information
// on its input gives a duration ("Duration: 00:00:15.02", not "N/A" nor all
// zeros).
bool noSoundCameOut(const QString& errorOutput, const RunStatus& run);

// Why a judged run failed, in a line or two for a message: for a sound too
// large, that the stored format holds less than 4 GiB of samples
// (translated); past the file-size limit, the system's reason ("File too
// large"), as the program's own writes give it; otherwise ffmpeg's own
// last error lines (those it marks
// "[error]", "[fatal]" or "[panic]"; see audioconverter::inputArguments;
// when no sound came out, its "[warning]" lines too), at most two, each
// without its level and source marks and cut to 300 characters, one per
// line, after what happened to the program when it
// stalled, was ended by a signal, could not be executed, ended without
// output or without sound (translated: how long, which signal, the
// system's reason). Empty
// when nothing is known (and on success).
QString reason(const Judgement& judgement, const QString& errorOutput);

// The callers and where their reports go.
enum class Caller {
    RawFile,    // kit files being saved and preview copies
    Export,     // sound export
    ModuleAdd,  // sounds added to the module on the GUI thread
    Worker,     // the module's sync workers (no message box)
};

struct Report {
    bool box = false;    // an information box titled title
    bool debug = false;  // a line text to the debug stream only
    QString title;
    QString text;
};

// What a failure's message says after "Wrong data in file：" and its line
// break (see report()); empty when nothing is known of it. writeError: why
// the converted file could not be written (the system's reason), shown last.
QString failureDetail(Caller caller, const Judgement& judgement, const QString& inFile, const QString& errorOutput,
                      const QString& writeError = QString());

// The report of a judged run for a caller; nothing (neither box nor debug)
// on success. Texts are translated in the context "MainWindow1", except the
// four failure sentences that end in a period. A failure shows "Wrong data
// in file：" and, when it is known why, "File Location: ", inFile and the
// reason: for kit files and previews the failure's sentence followed by
// what reason() adds to it, for the others reason() (never ffmpeg's whole
// error output). Past the file-size limit the data is not at fault: "Failed
// to write the file" stands in the place of "Wrong data in file：".
Report report(Caller caller, const Judgement& judgement, const QString& inFile, const QString& errorOutput,
              const QString& writeError = QString());

} // namespace Conversion
