#include "conversionresult.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <cerrno>
#include <csignal>

namespace Conversion {

namespace {

struct KnownFault {
    const char* text;
    Outcome outcome;
};

// What ffmpeg says when it could not write its output whole.
const char* const cutOffTexts[] = {"Error writing trailer", "Error closing file"};

// Searched in this order; the first match decides.
const KnownFault knownFaults[] = {
    {"Invalid data found when processing input", Outcome::InvalidData},
    {"Error splitting the argument list", Outcome::ArgumentListError},
    {"Option not found", Outcome::OptionNotFound},
    {"Invalid argument", Outcome::InvalidArgument},
    {"Conversion failed", Outcome::GeneralFailure},
    // The output could not be written whole (a full temporary folder); some
    // ffmpeg releases still end with exit code 0 and a cut-off file.
    {cutOffTexts[0], Outcome::GeneralFailure},
    {cutOffTexts[1], Outcome::GeneralFailure},
};

// Whether a program ended by `signal` wrote past the file-size limit: the
// system ends it so where the limit is not set aside (ffmpeg gets the
// signal's default action back at its start).
bool fileSizeSignal(int signal)
{
#ifdef SIGXFSZ
    return signal == SIGXFSZ;
#else
    Q_UNUSED(signal)
    return false;
#endif
}

// ffmpeg's text of a failure's outcome, as the rule searches it.
QString faultText(Outcome outcome)
{
    for (const KnownFault& f : knownFaults) {
        if (f.outcome == outcome && outcome != Outcome::GeneralFailure)
            return QLatin1String(f.text);
    }
    return QString();
}

// ffmpeg's levels, as it writes them before a line ("[error] ...").
bool isLevel(const QStringRef& mark, bool* isError)
{
    static const char* const errors[] = {"panic", "fatal", "error"};
    static const char* const others[] = {"quiet", "warning", "info", "verbose", "debug", "trace"};
    for (const char* e : errors) {
        if (mark == QLatin1String(e)) {
            *isError = true;
            return true;
        }
    }
    for (const char* o : others) {
        if (mark == QLatin1String(o))
            return true;
    }
    return false;
}

// The text of one line of ffmpeg's error output when it is an error line
// ("[mp3 @ 0x55d0] [error] text" or "[error] text"), or a warning line
// when `warnings`: the text without the marks before it; empty for any
// other line.
QString errorText(const QString& line, bool warnings)
{
    int at = 0;
    bool error = false;
    bool level = false;
    while (!level && at < line.size() && line.at(at) == QLatin1Char('[')) {
        const int close = line.indexOf(QLatin1Char(']'), at);
        if (close < 0)
            return QString();
        const QStringRef mark = line.midRef(at + 1, close - at - 1);
        if (isLevel(mark, &error)) {
            level = true;
            error = error || (warnings && mark == QLatin1String("warning"));
        }
        else if (!mark.contains(QLatin1String(" @ ")))
            return QString();  // neither a level nor a source: text of the line
        at = close + 1;
        while (at < line.size() && line.at(at) == QLatin1Char(' '))
            ++at;
    }
    return error ? line.mid(at).trimmed() : QString();
}

// Error lines a reason holds at most, and characters of each.
constexpr int ReasonLines = 2;
constexpr int ReasonLineLength = 300;

// The sentence appended, untranslated, to the file location.
QString faultSentence(Outcome outcome)
{
    switch (outcome) {
    case Outcome::InvalidData:
        return QStringLiteral("Invalid data found when processing input.");
    case Outcome::ArgumentListError:
        return QStringLiteral("Error splitting the argument list.");
    case Outcome::OptionNotFound:
        return QStringLiteral("Option not found.");
    case Outcome::InvalidArgument:
        return QStringLiteral("Invalid argument.");
    default:
        return QString();
    }
}

// What happened to the program, for the outcomes that say it; empty for
// the others.
QString programEnd(const Judgement& judgement)
{
    switch (judgement.outcome) {
    case Outcome::Stalled:
        return QCoreApplication::translate("MainWindow1",
                                           "ffmpeg showed no sign of work for %1 seconds and was stopped.")
            .arg(QString::number(judgement.stalledMs / 1000.0, 'g', 6));
    case Outcome::Signalled:
        return QCoreApplication::translate("MainWindow1", "ffmpeg was ended by signal %1.").arg(judgement.signal);
    case Outcome::NotExecutable:
        return QCoreApplication::translate("MainWindow1", "ffmpeg could not be executed: %1")
            .arg(judgement.startError);
    case Outcome::NoOutput:
        return QCoreApplication::translate("MainWindow1", "ffmpeg ended without writing any output.");
    case Outcome::NoSound:
        return QCoreApplication::translate("MainWindow1",
                                           "No sound came out of the file: ffmpeg ended without writing any "
                                           "samples, though the file holds sound.");
    default:
        return QString();
    }
}

} // namespace

Judgement judge(const QString& errorOutput, const RunStatus& run, const QString& outFile)
{
    Judgement j;
    if (!run.prepared)
        return j;
    if (run.timedOut) {
        if (run.stalledMs > 0) {
            j.outcome = Outcome::Stalled;
            j.stalledMs = run.stalledMs;
        }
        return j;
    }
    if (!run.programFound) {
        j.outcome = Outcome::ProgramMissing;
        return j;
    }
    if (!run.startError.isEmpty()) {
        j.outcome = Outcome::NotExecutable;
        j.startError = run.startError;
        return j;
    }
    if (run.crashed && fileSizeSignal(run.exitCode)) {
        j.outcome = Outcome::FileSizeLimit;
        return j;
    }
    if (run.crashed || run.exitCode != 0 || outputCutOff(errorOutput) || failedWithoutSamples(errorOutput, run)) {
        for (const KnownFault& f : knownFaults) {
            if (errorOutput.contains(QLatin1String(f.text), Qt::CaseSensitive)) {
                j.outcome = f.outcome;
                return j;
            }
        }
        if (run.crashed) {
            j.outcome = Outcome::Signalled;
            j.signal = run.exitCode;
        } else if (noSoundCameOut(errorOutput, run)) {
            j.outcome = Outcome::NoSound;
        }
        return j;
    }
    if (run.tooLarge) {
        j.outcome = Outcome::TooLarge;
        return j;
    }
    if (!run.outputWritten)
        return j;
    const QFileInfo info(outFile);
    if (!run.outputMade || !info.exists() || (info.isFile() && info.size() == 0)) {
        j.outcome = Outcome::NoOutput;
    } else if (info.isFile() && info.size() <= qint64(0xFFFFFFFF)) {
        j.outcome = Outcome::Success;
        j.size = quint32(info.size());
    } else if (info.isFile()) {
        j.outcome = Outcome::TooLarge;
    }
    return j;
}

bool failedWithoutSamples(const QString& errorOutput, const RunStatus& run)
{
    if (run.samplesWritten)
        return false;
    for (const KnownFault& f : knownFaults) {
        if (errorOutput.contains(QLatin1String(f.text), Qt::CaseSensitive))
            return true;
    }
    return noSoundCameOut(errorOutput, run);
}

bool noSoundCameOut(const QString& errorOutput, const RunStatus& run)
{
    if (run.samplesWritten || run.crashed || run.exitCode != 0)
        return false;
    if (run.sourceHasSamples)
        return true;
    if (run.sourceHasTooFew)
        return false;  // its header says: ffmpeg's estimate of its length is not asked
    // ffmpeg's information on its input comes before that on its output:
    // "[info]   Duration: 00:00:15.02, start: 0.000000, bitrate: 109 kb/s".
    const QString said = QStringLiteral("Duration: ");
    const int output = errorOutput.indexOf(QLatin1String("Output #"));
    const int input = errorOutput.lastIndexOf(said, output < 0 ? -1 : output);
    if (input < 0)
        return false;
    const int from = input + said.size();
    int to = from;
    while (to < errorOutput.size() && errorOutput.at(to) != QLatin1Char(',') && errorOutput.at(to) != QLatin1Char('\n')
           && errorOutput.at(to) != QLatin1Char('\r'))
        ++to;
    const QStringRef duration = errorOutput.midRef(from, to - from).trimmed();
    for (const QChar c : duration) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

bool outputCutOff(const QString& errorOutput)
{
    for (const char* text : cutOffTexts) {
        if (errorOutput.contains(QLatin1String(text), Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString reason(const Judgement& judgement, const QString& errorOutput)
{
    if (judgement.ok())
        return QString();
    if (judgement.outcome == Outcome::TooLarge)
        return QCoreApplication::translate("MainWindow1",
                                           "The sound is too long: a sound file holds less than 4 GiB of samples.");
    // The system's reason, as a write of the program's own past the limit
    // fails with it.
    if (judgement.outcome == Outcome::FileSizeLimit)
        return qt_error_string(EFBIG);
    // Progress lines end in a carriage return, the others in a line feed.
    QStringList lines;
    const QVector<QStringRef> all = errorOutput.splitRef(QRegularExpression(QStringLiteral("[\\r\\n]")),
                                                         Qt::SkipEmptyParts);
    const bool warnings = judgement.outcome == Outcome::NoSound;
    for (auto it = all.crbegin(); it != all.crend() && lines.size() < ReasonLines; ++it) {
        const QString text = errorText(it->toString(), warnings);
        if (!text.isEmpty())
            lines.prepend(text.left(ReasonLineLength));
    }
    const QString happened = programEnd(judgement);
    if (!happened.isEmpty())
        lines.prepend(happened);
    return lines.join(QLatin1Char('\n'));
}

QString failureDetail(Caller caller, const Judgement& judgement, const QString& inFile, const QString& errorOutput,
                      const QString& writeError)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QStringList detail;
    QString said;  // ffmpeg's text the sentence already says
    if (caller == Caller::RawFile) {
        const QString sentence = faultSentence(judgement.outcome);
        if (!sentence.isEmpty()) {
            detail << sentence;
            said = faultText(judgement.outcome);
        }
    }
    for (const QString& line : reason(judgement, errorOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (said.isEmpty() || !line.contains(said))
            detail << line;
    }
    if (!judgement.ok() && !writeError.isEmpty())
        detail << writeError;
    if (detail.isEmpty())
        return QString();
    return QCoreApplication::translate("MainWindow1", "File Location: ") + inFile + lineEnd + detail.join(lineEnd);
}

Report report(Caller caller, const Judgement& judgement, const QString& inFile, const QString& errorOutput,
              const QString& writeError)
{
    Report r;
    if (judgement.ok())
        return r;
    r.title = QCoreApplication::translate("MainWindow1", "Error");
    const QString lineEnd = QStringLiteral("\r\n");
    // Past the file-size limit, the output could not be written.
    const QString heading = judgement.outcome == Outcome::FileSizeLimit
                                ? QCoreApplication::translate("MainWindow1", "Failed to write the file")
                                : QCoreApplication::translate("MainWindow1", "Wrong data in file：");

    if (judgement.outcome == Outcome::ProgramMissing)
        r.text = QCoreApplication::translate("MainWindow1", "Missing some files for the program!");
    else
        r.text = heading + lineEnd + failureDetail(caller, judgement, inFile, errorOutput, writeError);

    const bool quietWhenMissing = caller == Caller::ModuleAdd || caller == Caller::Worker;
    if (caller == Caller::Worker || (quietWhenMissing && judgement.outcome == Outcome::ProgramMissing))
        r.debug = true;
    else
        r.box = true;
    return r;
}

} // namespace Conversion
