#include "conversionresult.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Conversion {

namespace {

struct KnownFault {
    const char* text;
    Outcome outcome;
};

// Searched in this order; the first match decides.
const KnownFault knownFaults[] = {
    {"Invalid data found when processing input", Outcome::InvalidData},
    {"Error splitting the argument list", Outcome::ArgumentListError},
    {"Option not found", Outcome::OptionNotFound},
    {"Invalid argument", Outcome::InvalidArgument},
    {"Conversion failed", Outcome::GeneralFailure},
};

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

} // namespace

Judgement judge(const QString& errorOutput, const RunStatus& run, const QString& outFile)
{
    Judgement j;
    if (!run.prepared || run.timedOut)
        return j;
    if (errorOutput.isEmpty()) {
        j.outcome = Outcome::ProgramMissing;
        return j;
    }
    for (const KnownFault& f : knownFaults) {
        if (errorOutput.contains(QLatin1String(f.text), Qt::CaseSensitive)) {
            j.outcome = f.outcome;
            return j;
        }
    }
    if (run.crashed || run.exitCode != 0 || !run.outputWritten)
        return j;
    const QFileInfo info(outFile);
    if (info.isFile() && info.size() > 0 && info.size() <= qint64(0xFFFFFFFF)) {
        j.outcome = Outcome::Success;
        j.size = quint32(info.size());
    }
    return j;
}

Report report(Caller caller, const Judgement& judgement, const QString& inFile, const QString& errorOutput)
{
    Report r;
    if (judgement.ok())
        return r;
    r.title = QCoreApplication::translate("MainWindow1", "Error");
    const QString lineEnd = QStringLiteral("\r\n");
    const QString wrongData = QCoreApplication::translate("MainWindow1", "Wrong data in file：");

    if (judgement.outcome == Outcome::ProgramMissing) {
        r.text = QCoreApplication::translate("MainWindow1", "Missing some files for the program!");
    } else if (caller == Caller::RawFile) {
        const QString sentence = faultSentence(judgement.outcome);
        if (sentence.isEmpty())
            r.text = wrongData + lineEnd;
        else
            r.text = wrongData + lineEnd + QCoreApplication::translate("MainWindow1", "File Location: ") + inFile + lineEnd
                + sentence;
    } else {
        r.text = wrongData + lineEnd + errorOutput;
    }

    const bool quietWhenMissing = caller == Caller::ModuleAdd || caller == Caller::Worker;
    if (caller == Caller::Worker || (quietWhenMissing && judgement.outcome == Outcome::ProgramMissing))
        r.debug = true;
    else
        r.box = true;
    return r;
}

} // namespace Conversion
