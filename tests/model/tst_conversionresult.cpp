// The judging rule of a converter run and what each caller reports.

#include "conversionresult.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

using Conversion::Caller;
using Conversion::Outcome;

// Registers the three types so that QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(Conversion::Outcome)
Q_DECLARE_METATYPE(Conversion::Caller)
Q_DECLARE_METATYPE(Conversion::RunStatus)

namespace {

// Only the exit code is set. Every other field keeps RunStatus's default, which the rows treat as
// a clean run: run() with a whole output is judged Success.
Conversion::RunStatus run(int exitCode = 0)
{
    Conversion::RunStatus r;
    r.exitCode = exitCode;
    return r;
}

// A judgement as judge() makes it: a stall of a minute, signal 11, the
// system's reason of a program for another system.
Conversion::Judgement judged(Outcome o)
{
    // Fills only the field that each outcome's report reads. The stalled sentence turns 60000 ms
    // into 60 seconds, the signalled one prints 11, and the not-executable one quotes startError.
    Conversion::Judgement j;
    j.outcome = o;
    if (o == Outcome::Stalled)
        j.stalledMs = 60000;
    if (o == Outcome::Signalled)
        j.signal = 11;
    if (o == Outcome::NotExecutable)
        j.startError = QStringLiteral("execve: Exec format error");
    return j;
}

} // namespace

class TestConversionResult : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString output;   // 192,044 bytes
    QString empty;    // 0 bytes
    QString huge;     // 4 GiB, without data (a sparse file)

private slots:
    // Builds three files once for all rows: 192,044 bytes of 0x01, an empty file, and one resized
    // to 0xFFFFFFFF + 1 = 4,294,967,296 bytes, one past what 32 bits hold.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        output = dir.filePath(QStringLiteral("out.wav"));
        empty = dir.filePath(QStringLiteral("empty.wav"));
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray(192044, '\1')) == 192044);
        QFile e(empty);
        // Opening for writing creates the file with no bytes. Nothing is ever written to it.
        QVERIFY(e.open(QIODevice::WriteOnly));
        huge = dir.filePath(QStringLiteral("huge.wav"));
        QFile h(huge);
        QVERIFY(h.open(QIODevice::WriteOnly));
        // resize lengthens the file without writing data, so it has the length without the data.
        QVERIFY(h.resize(qint64(0xFFFFFFFF) + 1));
    }

    // Taken together, the rows fix which cause judge reports when several meet, and each row's
    // name says which one wins.
    void judging_data()
    {
        QTest::addColumn<QString>("mesg");
        QTest::addColumn<Conversion::RunStatus>("status");
        QTest::addColumn<QString>("file");  // "out", "empty" or "none"
        QTest::addColumn<Outcome>("outcome");

        // The banner carries none of the listed texts, so rows built on it test the status fields
        // alone.
        const QString banner = QStringLiteral("ffmpeg version 5.1\n");
        Conversion::RunStatus unprepared = run();
        unprepared.prepared = false;
        Conversion::RunStatus late = run();
        late.timedOut = true;
        Conversion::RunStatus crashed = run();
        crashed.crashed = true;
        Conversion::RunStatus unwritten = run();
        unwritten.outputWritten = false;
        // stalled copies late, so a stall is a time-out with stalledMs set. The rows expect
        // stalledMs to turn GeneralFailure into Stalled even when a listed text is present.
        Conversion::RunStatus stalled = late;
        stalled.stalledMs = 60000;
        Conversion::RunStatus missing = run();
        missing.programFound = false;
        Conversion::RunStatus notExecutable = run();
        notExecutable.startError = QStringLiteral("execve: Permission denied");
        Conversion::RunStatus nothingMade = run();
        nothingMade.outputMade = false;
        const QString damaged = QStringLiteral("[error] x.wav: Invalid data found when processing input\n");

        // A run that was not prepared fails even with exit code 0 and a whole output file.
        QTest::newRow("not set up") << banner << unprepared << "out" << Outcome::GeneralFailure;
        QTest::newRow("time limit, even with a listed text")
            << banner + QStringLiteral("Invalid argument") << late << "out" << Outcome::GeneralFailure;
        QTest::newRow("stalled, even with a listed text")
            << banner + QStringLiteral("Invalid argument") << stalled << "out" << Outcome::Stalled;
        QTest::newRow("no program") << QString() << missing << "none" << Outcome::ProgramMissing;
        QTest::newRow("not executable") << QString() << notExecutable << "none" << Outcome::NotExecutable;
        QTest::newRow("no error output, output written") << QString() << run() << "out" << Outcome::Success;
        QTest::newRow("no error output, non-zero exit") << QString() << run(1) << "none" << Outcome::GeneralFailure;
        // Input damage with exit 0 and a whole output is accepted. The next row adds a failed
        // close, which turns the same text into InvalidData.
        QTest::newRow("damaged input, exit 0, output whole") << damaged << run() << "out" << Outcome::Success;
        QTest::newRow("damaged input, exit 0, output cut off")
            << damaged + QStringLiteral("[error] Error closing file file:/t/Ab3De9z: No space left on device\n")
            << run() << "out" << Outcome::InvalidData;
        QTest::newRow("invalid data") << banner + QStringLiteral("x: Invalid data found when processing input")
                                      << run(1) << "none" << Outcome::InvalidData;
        // All three listed texts appear on one line. InvalidData ranks first, ahead of
        // ArgumentListError, OptionNotFound and InvalidArgument, whose order the next rows show
        // pair by pair.
        QTest::newRow("invalid data before every other text")
            << QStringLiteral("Error splitting the argument list: Option not found / Invalid argument / "
                              "Invalid data found when processing input")
            << run(1) << "none" << Outcome::InvalidData;
        QTest::newRow("argument list") << QStringLiteral("Error splitting the argument list: Option not found")
                                       << run(1) << "none" << Outcome::ArgumentListError;
        QTest::newRow("option before invalid argument") << QStringLiteral("Option not found\nInvalid argument")
                                                        << run(1) << "none" << Outcome::OptionNotFound;
        QTest::newRow("invalid argument") << QStringLiteral("in.wav: Invalid argument") << run(1) << "none"
                                          << Outcome::InvalidArgument;
        // With a non-zero exit, the listed text decides even over a whole output file. With exit
        // 0, as in the next row, the file decides and the run succeeds.
        QTest::newRow("listed text wins over a good file, non-zero exit")
            << QStringLiteral("Invalid argument") << run(1) << "out" << Outcome::InvalidArgument;
        QTest::newRow("listed text, exit 0, good file") << QStringLiteral("Invalid argument") << run() << "out"
                                                        << Outcome::Success;
        QTest::newRow("conversion failed") << QStringLiteral("Conversion failed!") << run(1) << "out"
                                           << Outcome::GeneralFailure;
        // ffmpeg exits 0 here but reports failing to write the trailer and to close the file, so
        // the output on disk is not accepted.
        QTest::newRow("output cut off, exit 0")
            << QStringLiteral("[error] Error writing trailer of file:/t/Ab3De9z: No space left on device\n"
                              "[error] Error closing file file:/t/Ab3De9z: No space left on device\n")
            << run() << "out" << Outcome::GeneralFailure;
        QTest::newRow("output not closed, exit 0")
            << QStringLiteral("[error] Error closing file file:/t/Ab3De9z: No space left on device\n") << run()
            << "out" << Outcome::GeneralFailure;
        // Texts are matched by case: a lower-case form of a listed text is not recognised.
        QTest::newRow("other case") << QStringLiteral("invalid argument") << run() << "out" << Outcome::Success;
        // Messages outside the list, with exit 1, fall through to GeneralFailure.
        QTest::newRow("no such file, exit 1") << QStringLiteral("in.wav: No such file or directory") << run(1)
                                              << "out" << Outcome::GeneralFailure;
        QTest::newRow("permission denied, exit 1") << QStringLiteral("in.wav: Permission denied") << run(1)
                                                   << "out" << Outcome::GeneralFailure;
        // A crash without a listed text is Signalled. The next row shows that a listed text is
        // judged before the crash.
        QTest::newRow("crash") << banner << crashed << "out" << Outcome::Signalled;
        QTest::newRow("crash, listed text first") << banner + QStringLiteral("Invalid argument") << crashed << "out"
                                                  << Outcome::InvalidArgument;
#ifdef SIGXFSZ
        // Ended by the system for writing past the file-size limit: the
        // output's size is at fault, whatever ffmpeg said of its input.
        Conversion::RunStatus pastTheLimit = crashed;
        // With crashed set, exitCode carries the signal number. SIGXFSZ then wins over any listed
        // text.
        pastTheLimit.exitCode = SIGXFSZ;
        QTest::newRow("past the file-size limit, even with a listed text")
            << banner + QStringLiteral("Invalid argument") << pastTheLimit << "none" << Outcome::FileSizeLimit;
#endif
        // outputWritten false fails the run even though a whole file is present.
        QTest::newRow("output not written") << banner << unwritten << "out" << Outcome::GeneralFailure;
        QTest::newRow("empty output") << banner << run() << "empty" << Outcome::NoOutput;
        QTest::newRow("no output") << banner << run() << "none" << Outcome::NoOutput;
        // outputMade false counts as no output even though the file exists on disk.
        QTest::newRow("program wrote no output") << banner << nothingMade << "out" << Outcome::NoOutput;
        Conversion::RunStatus tooLarge = unwritten;
        tooLarge.tooLarge = true;
        Conversion::RunStatus tooLargeExit = tooLarge;
        tooLargeExit.exitCode = 1;
        // tooLarge beats a listed text only with exit 0. With exit 1 the listed text wins, and
        // with exit 1 and no listed text the exit code wins.
        QTest::newRow("samples of 4 GiB") << banner << tooLarge << "none" << Outcome::TooLarge;
        QTest::newRow("samples of 4 GiB, listed text first") << QStringLiteral("Invalid argument") << tooLargeExit
                                                              << "none" << Outcome::InvalidArgument;
        QTest::newRow("samples of 4 GiB, listed text with exit 0") << QStringLiteral("Invalid argument") << tooLarge
                                                                    << "none" << Outcome::TooLarge;
        QTest::newRow("samples of 4 GiB, non-zero exit first") << banner << tooLargeExit << "none"
                                                                << Outcome::GeneralFailure;
        // The 4 GiB file on disk is judged TooLarge from its size alone, with a clean status.
        QTest::newRow("output of 4 GiB") << banner << run() << "huge" << Outcome::TooLarge;
        Conversion::RunStatus noSamples = run();
        noSamples.samplesWritten = false;
        // When no samples were written, a listed text counts even with exit 0, unlike the rows
        // above where the output was whole.
        QTest::newRow("damaged input, exit 0, no samples") << damaged << noSamples << "out" << Outcome::InvalidData;
        QTest::newRow("listed text, exit 0, no samples") << QStringLiteral("Option not found\nInvalid argument")
                                                         << noSamples << "out" << Outcome::OptionNotFound;
        // No samples and nothing else known: the output is taken as a header-only file and
        // accepted.
        QTest::newRow("no samples, no listed text: the header alone") << banner << noSamples << "out"
                                                                      << Outcome::Success;
        // No samples came out of a source that holds some, by its header or
        // by ffmpeg's information on its input (a FLAC of damaged frames:
        // ffmpeg 5.1 exits 0 with a warning alone).
        Conversion::RunStatus holdsSamples = noSamples;
        holdsSamples.sourceHasSamples = true;
        // %1 takes the Duration value, and the rows below vary only that.
        const QString input = QStringLiteral("[info] Input #0, flac, from 'file:/in/x.flac':\n"
                                             "[info]   Duration: %1, bitrate: 103 kb/s\n"
                                             "[info]   Stream #0:0: Audio: flac, 44100 Hz, stereo, s16\n"
                                             "[info] Output #0, s16le, to 'pipe:3':\n");
        const QString empty = QStringLiteral("[warning] Output file is empty, nothing was encoded\n");
        QTest::newRow("no samples from a source whose header holds some") << banner << holdsSamples << "out"
                                                                           << Outcome::NoSound;
        // An input duration above zero, even 20 ms, shows the source holds sound, so an output
        // with no samples is NoSound.
        QTest::newRow("no samples, ffmpeg read a duration")
            << input.arg(QStringLiteral("00:00:15.00")) + empty << noSamples << "out" << Outcome::NoSound;
        QTest::newRow("no samples, ffmpeg read 20 ms") << input.arg(QStringLiteral("00:00:00.02")) + empty
                                                       << noSamples << "out" << Outcome::NoSound;
        // N/A or a zero duration is no such sign, so the header-only output is accepted.
        QTest::newRow("no samples, no duration: the header alone")
            << input.arg(QStringLiteral("N/A")) + empty << noSamples << "out" << Outcome::Success;
        QTest::newRow("no samples, a duration of nothing: the header alone")
            << input.arg(QStringLiteral("00:00:00.00")) + empty << noSamples << "out" << Outcome::Success;
        // A Duration line after the Output line belongs to the output, not the input, so it is not
        // taken as a sign of sound.
        QTest::newRow("no samples, a duration said of the output alone")
            << input.arg(QStringLiteral("N/A")) + QStringLiteral("[info]   Duration: 00:00:05.00\n") + empty
            << noSamples << "out" << Outcome::Success;
        // A header that claims too few frames for ffmpeg's resampler (16
        // frames at 1,000 Hz: ffmpeg says 20 ms) has its word over ffmpeg's.
        Conversion::RunStatus tooFew = noSamples;
        // sourceHasTooFew outweighs ffmpeg's 20 ms, and the run is accepted.
        tooFew.sourceHasTooFew = true;
        QTest::newRow("no samples from a source whose header claims too few: the header alone")
            << input.arg(QStringLiteral("00:00:00.02")) + empty << tooFew << "out" << Outcome::Success;
        // A non-zero exit is judged before the missing samples.
        Conversion::RunStatus holdsSamplesExit1 = holdsSamples;
        holdsSamplesExit1.exitCode = 1;
        QTest::newRow("no samples from a source that holds some, non-zero exit")
            << banner << holdsSamplesExit1 << "none" << Outcome::GeneralFailure;
        Conversion::RunStatus written = run();
        written.sourceHasSamples = true;
        QTest::newRow("samples from a source that holds some") << banner << written << "out" << Outcome::Success;
        QTest::newRow("success") << banner << run() << "out" << Outcome::Success;
    }

    void judging()
    {
        QFETCH(QString, mesg);
        QFETCH(Conversion::RunStatus, status);
        QFETCH(QString, file);
        QFETCH(Outcome, outcome);
        // Any name other than out, empty and huge maps to none.wav, which initTestCase never
        // creates.
        const QString path = file == QLatin1String("out") ? output
            : file == QLatin1String("empty")            ? empty
            : file == QLatin1String("huge")             ? huge
                                                         : dir.filePath(QStringLiteral("none.wav"));
        const Conversion::Judgement j = Conversion::judge(mesg, status, path);
        QCOMPARE(j.outcome, outcome);
        // size is the output's byte count only on success. Every failure reports 0, even when
        // out.wav exists.
        QCOMPARE(j.size, outcome == Outcome::Success ? 192044u : 0u);
        QCOMPARE(j.ok(), outcome == Outcome::Success);
    }

    void judgingAFolder()
    {
        // A folder at the output path is never a success, even with a clean status.
        QCOMPARE(Conversion::judge(QStringLiteral("x"), run(), dir.path()).outcome, Outcome::GeneralFailure);
    }

    // A failure says where and why in a line or two: the sentence of a
    // known failure (kit files and previews) and ffmpeg's last error lines,
    // never its banner, its stream notes or its progress.
    void reports_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("mesg");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("text");

        // Every report that names a file opens with this line and then a File Location line. The
        // report's lines are joined with \r\n.
        const QString wrong = QStringLiteral("Wrong data in file\uFF1A\r\n");
        const QString at = wrong + QStringLiteral("File Location: /in/x y.mp3\r\n");
        const QString missing = QStringLiteral("Missing some files for the program!");
        const QString mesg = QStringLiteral("[info] Input #0, concat, from 'file:/in/x y.mp3':\n"
                                            "[concat @ 0x55d0c8e1a980] [error] Format not on whitelist 'wav'\n"
                                            "[error] x: Invalid argument\n");
        // why is the pair of error lines that reason() takes from mesg, with their levels and
        // source marks removed, joined here with \r\n.
        const QString why = QStringLiteral("Format not on whitelist 'wav'\r\nx: Invalid argument");
        // notes holds an info line, a warning and a progress line ending in \r. None of them is an
        // error line, so reports built from notes carry no ffmpeg lines, except the NoSound ones
        // below, which keep warnings.
        const QString notes = QStringLiteral("[info] Input #0, wav, from 'file:/in/x y.mp3':\n"
                                             "[warning] Guessed Channel Layout\n[info] size=       9kB\r");
        const QString tooLong = QStringLiteral("The sound is too long: a sound file holds less than 4 GiB of samples.");

        // A missing program gives one fixed sentence and no file line.
        QTest::newRow("raw: missing") << Caller::RawFile << Outcome::ProgramMissing << QString() << true << missing;
        // For the raw file caller, a listed-text outcome puts its sentence before ffmpeg's lines.
        QTest::newRow("raw: 1") << Caller::RawFile << Outcome::InvalidData << mesg << true
                                << at + QStringLiteral("Invalid data found when processing input.\r\n") + why;
        QTest::newRow("raw: 2") << Caller::RawFile << Outcome::ArgumentListError << notes << true
                                << at + QStringLiteral("Error splitting the argument list.");
        QTest::newRow("raw: 3") << Caller::RawFile << Outcome::OptionNotFound << notes << true
                                << at + QStringLiteral("Option not found.");
        // The InvalidArgument sentence already covers ffmpeg's "x: Invalid argument" line, so that
        // line is dropped and only the other error line follows.
        QTest::newRow("raw: 4, its sentence not said twice")
            << Caller::RawFile << Outcome::InvalidArgument << mesg << true
            << at + QStringLiteral("Invalid argument.\r\nFormat not on whitelist 'wav'");
        // A general failure adds no sentence of its own. When mesg has no error lines, as in the
        // next row, even the File Location line is left out.
        QTest::newRow("raw: general") << Caller::RawFile << Outcome::GeneralFailure << mesg << true << at + why;
        QTest::newRow("raw: general, no error line") << Caller::RawFile << Outcome::GeneralFailure << notes << true
                                                     << wrong;
        // TooLarge puts its own sentence in place of ffmpeg's lines.
        QTest::newRow("raw: too large") << Caller::RawFile << Outcome::TooLarge << notes << true << at + tooLong;
        QTest::newRow("export: missing") << Caller::Export << Outcome::ProgramMissing << QString() << true << missing;
        // Export adds no listed-text sentence, so InvalidArgument reads like a general failure.
        QTest::newRow("export: 4") << Caller::Export << Outcome::InvalidArgument << mesg << true << at + why;
        QTest::newRow("export: general") << Caller::Export << Outcome::GeneralFailure << mesg << true << at + why;
        QTest::newRow("export: general, no error line") << Caller::Export << Outcome::GeneralFailure << notes << true
                                                        << wrong;
        QTest::newRow("export: too large") << Caller::Export << Outcome::TooLarge << mesg << true << at + tooLong;
        // stalledMs of 60000 is printed as 60 seconds. notes has no error line, so nothing follows
        // the sentence.
        QTest::newRow("raw: stalled") << Caller::RawFile << Outcome::Stalled << notes << true
                                      << at + QStringLiteral("ffmpeg showed no sign of work for 60 seconds and was stopped.");
        QTest::newRow("raw: signalled") << Caller::RawFile << Outcome::Signalled << mesg << true
                                        << at + QStringLiteral("ffmpeg was ended by signal 11.\r\n") + why;
        QTest::newRow("raw: not executable") << Caller::RawFile << Outcome::NotExecutable << QString() << true
                                             << at + QStringLiteral("ffmpeg could not be executed: execve: Exec "
                                                                    "format error");
        QTest::newRow("raw: no output") << Caller::RawFile << Outcome::NoOutput << QString() << true
                                        << at + QStringLiteral("ffmpeg ended without writing any output.");
        // ffmpeg's warnings too: they alone may say what went wrong.
        const QString noSound = QStringLiteral("No sound came out of the file: ffmpeg ended without writing any "
                                               "samples, though the file holds sound.");
        const QString empty = notes + QStringLiteral("[flac @ 0x1] [error] invalid sync code\n"
                                                     "[warning] Output file is empty, nothing was encoded\n");
        // After the sentence come the error line and then the warning, in file order, each
        // stripped of its marks.
        QTest::newRow("raw: no sound") << Caller::RawFile << Outcome::NoSound << empty << true
                                       << at + noSound + QStringLiteral("\r\ninvalid sync code\r\nOutput file is "
                                                                        "empty, nothing was encoded");
        QTest::newRow("export: no sound, nothing said") << Caller::Export << Outcome::NoSound << QString() << true
                                                        << at + noSound;
        // Past the file-size limit the file could not be written, with the
        // system's reason, as the program's own writes say it.
        QTest::newRow("raw: past the file-size limit")
            << Caller::RawFile << Outcome::FileSizeLimit << mesg << true
            << QStringLiteral("Failed to write the file\r\nFile Location: /in/x y.mp3\r\n") + qt_error_string(EFBIG);
        QTest::newRow("export: not executable") << Caller::Export << Outcome::NotExecutable << QString() << true
                                                << at + QStringLiteral("ffmpeg could not be executed: execve: Exec "
                                                                       "format error");
        // ModuleAdd sends a missing program to the debug output rather than a box, while its other
        // failures use a box.
        QTest::newRow("module: missing") << Caller::ModuleAdd << Outcome::ProgramMissing << QString() << false
                                         << missing;
        QTest::newRow("module: 1") << Caller::ModuleAdd << Outcome::InvalidData << mesg << true << at + why;
        QTest::newRow("module: general") << Caller::ModuleAdd << Outcome::GeneralFailure << mesg << true << at + why;
        // Worker never uses a box: each of its reports goes to the debug output.
        QTest::newRow("worker: missing") << Caller::Worker << Outcome::ProgramMissing << QString() << false
                                         << missing;
        QTest::newRow("worker: 2") << Caller::Worker << Outcome::ArgumentListError << mesg << false << at + why;
        QTest::newRow("worker: general") << Caller::Worker << Outcome::GeneralFailure << mesg << false << at + why;
        QTest::newRow("worker: stalled") << Caller::Worker << Outcome::Stalled << mesg << false
                                         << at + QStringLiteral("ffmpeg showed no sign of work for 60 seconds and "
                                                                "was stopped.\r\n") + why;
        QTest::newRow("worker: too large") << Caller::Worker << Outcome::TooLarge << notes << false << at + tooLong;
    }

    void reports()
    {
        QFETCH(Caller, caller);
        QFETCH(Outcome, outcome);
        QFETCH(QString, mesg);
        QFETCH(bool, box);
        QFETCH(QString, text);
        // Every row passes the same file path, so the text varies only with caller, outcome and
        // mesg.
        const Conversion::Report r = Conversion::report(caller, judged(outcome), QStringLiteral("/in/x y.mp3"), mesg);
        QCOMPARE(r.box, box);
        // box and debug exclude each other for every failure: a report either shows a box or goes
        // to the debug output.
        QCOMPARE(r.debug, !box);
        QCOMPARE(r.title, QStringLiteral("Error"));
        QCOMPARE(r.text, text);
    }

    // ffmpeg's error lines (each begins with its level, maybe after its
    // source), the last two, each cut to 300 characters.
    void reasons_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("mesg");
        QTest::addColumn<QString>("reason");

        // long400 is 400 'x' characters, and the row below expects only the first 300.
        const QString long400(400, QLatin1Char('x'));
        QTest::newRow("nothing but notes") << Outcome::GeneralFailure
                                           << QStringLiteral("[info] Input #0\n[warning] Guessed layout\n") << QString();
        // Of three error-level lines, only the last two are kept. [fatal] counts as an error
        // level, while the [info] lines around them are skipped.
        QTest::newRow("the last two error lines")
            << Outcome::GeneralFailure
            << QStringLiteral("[error] first\n[info] between\n[error] second\n[fatal] third\n[info] after\n")
            << QStringLiteral("second\nthird");
        // The progress line ends in \r rather than \n, yet the error that follows it on the same
        // physical line is still found.
        QTest::newRow("after a progress line") << Outcome::GeneralFailure
                                               << QStringLiteral("[info] size=       9kB time=00:00:00.04    \r"
                                                                 "[error] Error writing trailer of file:/t/Ab3De9z: "
                                                                 "No space left on device\n")
                                               << QStringLiteral("Error writing trailer of file:/t/Ab3De9z: No space "
                                                                 "left on device");
        // The source mark and the level are both removed, and the trailing \r\n does not stay in
        // the reason.
        QTest::newRow("its source mark goes") << Outcome::InvalidArgument
                                              << QStringLiteral("[mp3 @ 0x5617668b28c0] [error] Failed to read frame "
                                                                "size: Could not seek to 4023.\r\n")
                                              << QStringLiteral("Failed to read frame size: Could not seek to 4023.");
        QTest::newRow("panic") << Outcome::GeneralFailure << QStringLiteral("[panic] Assertion failed\n")
                               << QStringLiteral("Assertion failed");
        // A level counts only in brackets at the line's start or right after a source mark.
        // Neither "[q]" nor a source mark followed by plain text counts as one.
        QTest::newRow("lines without a level are not ffmpeg's errors")
            << Outcome::GeneralFailure
            << QStringLiteral("ffmpeg version 5.1 Copyright (c) 2000-2022\n  configuration: --enable-gpl\n"
                              "[q] to stop\n[mp3 @ 0x1] text\n")
            << QString();
        QTest::newRow("a long line is cut") << Outcome::GeneralFailure << QStringLiteral("[error] ") + long400
                                            << long400.left(300);
        QTest::newRow("too large, whatever ffmpeg said")
            << Outcome::TooLarge << QStringLiteral("[error] x\n")
            << QStringLiteral("The sound is too long: a sound file holds less than 4 GiB of samples.");
        // Success has no reason even when mesg holds an error line.
        QTest::newRow("success") << Outcome::Success << QStringLiteral("[error] x\n") << QString();
    }
    void reasons()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QString, mesg);
        QFETCH(QString, reason);
        QCOMPARE(Conversion::reason(judged(outcome), mesg), reason);
    }

    // For every caller, success gives no box, no debug output and no text.
    void successReportsNothing()
    {
        for (Caller c : {Caller::RawFile, Caller::Export, Caller::ModuleAdd, Caller::Worker}) {
            const Conversion::Report r = Conversion::report(c, judged(Outcome::Success), QString(), QString());
            QVERIFY(!r.box);
            QVERIFY(!r.debug);
            QVERIFY(r.text.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestConversionResult)
#include "tst_conversionresult.moc"
