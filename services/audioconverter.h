#pragma once
// Brings an audio file of any format the external ffmpeg program reads into
// the stored sound format (see model/storedsound.h), or has ffmpeg write a
// WAV file of its own for previews. It decodes nothing itself: it starts
// ffmpeg with a fixed argument list, waits for it while it makes progress,
// and hands ffmpeg's error output back. The caller judges the run with
// judgeLastRun() (the rule of model/conversionresult.h).
//
//   audioconverter conv;
//   QString mesg;
//   conv.audioConverterRun(in, out, mesg);
//   const Conversion::Judgement j = conv.judgeLastRun(mesg, out);
//
// ffmpeg is looked for beside the program first (or in the folder given to
// setProgramFolder), then on the search path. A run blocks the calling
// thread until ffmpeg ends. A long conversion is never cut short while
// ffmpeg keeps working (its output file grows or it writes to its error
// output); one that shows no sign of work for the stall limit is taken for
// hung: ffmpeg is killed and the run fails. ffmpeg is a BoundProcess
// (services/boundprocess.h): it runs in a process group of its own, so that
// what it started ends with it (after every run, or with its stop), it inherits no descriptor of the
// program's but its pipes, and it is bound to the program from the fork on,
// so that no process of the program outlives it. On Linux it ends with the
// thread that started it: a run is started and waited for on one thread
// (the GUI thread, a conversion queue's or a module worker's), which never
// ends before its run has.

#include "model/conversionresult.h"
#include "model/storedsound.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class BoundProcess;

namespace TempFolderOps {
class OpenFile;
}

class audioconverter {
public:
    class RunFolder;
    using WAVE_PARA = StoredSound::WaveParams;

    // Longest stretch without any sign of work before ffmpeg is stopped.
    static constexpr int DefaultStallLimitMs = 60000;

    audioconverter();
    ~audioconverter();
    audioconverter(const audioconverter&) = delete;
    audioconverter& operator=(const audioconverter&) = delete;

    // The stored format: ffmpeg writes raw samples into a temporary file in
    // a folder of the run's own in the system's temporary folder (made, used
    // and removed by its identity; the file is made there by the converter
    // and handed to ffmpeg open), which is then written behind the 44-byte
    // header into outFile. The result is written beside outFile and put in
    // its place only when complete; outFile is left as it was when ffmpeg
    // fails to run, is stopped, ends with a non-zero exit code or says its
    // output was cut off (Conversion::outputCutOff: a full temporary
    // folder), ends without making its output file, writes no samples
    // from a source that holds some (Conversion::noSoundCameOut: by what
    // the source's header claims, also of a file cut short, or ffmpeg's
    // information on it; a source whose header claims too few frames for
    // ffmpeg's resampler gives the header alone), or the result cannot be
    // written. mesg receives ffmpeg's whole error output.
    void audioConverterRun(const QString& inFile, const QString& outFile, QString& mesg);
    // The same run in two halves, so that ffmpeg's part can run ahead on
    // another thread and outFile be written later by the thread that wants
    // it: runToRaw leaves ffmpeg's raw samples in a temporary folder of the
    // run's own, writeStored writes them behind the header into outFile (as
    // audioConverterRun does) and releases the folder.
    struct RawRun {
        QString errorOutput;
        Conversion::RunStatus status;
        bool samplesReady = false;  // ffmpeg ended well: the samples may be written
        QString writeError;         // why writeStored could not write outFile (the system's reason), if it says
        QString rawPath;                    // the samples' file (never opened by this name)
        std::shared_ptr<RunFolder> folder;  // holds the samples' file, open; removed with the last copy
        // The size of the samples' file now (-1 when there is none).
        qint64 rawSize() const;
    };
    RawRun runToRaw(const QString& inFile);
    static void writeStored(RawRun& run, const QString& inFile, const QString& outFile);
    // The same into a folder of the user's (the sound export): outFile is
    // made as a new regular file in its folder and renamed over its name,
    // which replaces a link there itself, never the file it leads to. A
    // folder, FIFO or device there is not written (writeError says why) and
    // the samples are let go.
    static void writePlainStored(RawRun& run, const QString& inFile, const QString& outFile);

    // ffmpeg writes outFile as a WAV file at 48,000 Hz, two channels: the
    // file is opened here (never through a link at its name) and handed to
    // ffmpeg open; its lengths are written once ffmpeg has ended well, as
    // ffmpeg writes them into a file of its own. One made here goes again
    // when the run fails, ffmpeg wrote nothing or no sound came out of a
    // source that holds some.
    void audioConverterWaveRun(const QString& inFile, const QString& outFile, QString& mesg);

    // The argument lists, each item one argument. Input and output are
    // named as local files (localFileArgument) and ffmpeg may open nothing
    // but local files; the input is read only by the formats of
    // inputFormatList().
    // The raw list ends ffmpeg's output once it has passed the largest
    // sample data the stored format holds (rawSizeLimit()): a longer sound
    // writes no more than that into the temporary folder, and its write
    // then fails as too large.
    static QStringList rawArguments(const QString& inFile, const QString& rawFile);
    static qint64 rawSizeLimit();
    static QStringList waveArguments(const QString& inFile, const QString& outFile);
    // What both lists begin with: no banner, ffmpeg's level before each
    // line of its error output, the allowed protocol and input formats,
    // then the input.
    static QStringList inputArguments(const QString& inFile);
    // What both lists end with: 48,000 Hz, two channels, in `format`, into
    // outFile, or, when it is empty, into the file the run hands ffmpeg open
    // (its "pipe:N" output, N as BoundProcess::outputNumber()). The runs
    // here use the latter: ffmpeg opens nothing by name for its output.
    static QStringList outputArguments(const QString& format, const QString& outFile);
    // The ffmpeg input formats that read a sound file with this suffix
    // (any case); empty for a suffix the program does not accept.
    static QStringList inputFormatsFor(const QString& suffix);
    // Those of every suffix the program accepts, comma-separated: all that
    // ffmpeg may read an input as.
    static QString inputFormatList();
    // "file:" and the absolute path in native separators: ffmpeg reads it as
    // a local file whatever it looks like (a URL, a leading "-"). A relative
    // path is joined to the working folder; the text is not cleaned (a ".."
    // stays for the system to take).
    static QString localFileArgument(const QString& path);
    // The same for an input, named by the file the system resolves `path`
    // to (links followed, a ".." after a linked folder taken in the folder
    // it leads to: realpath), so that ffmpeg reads the very file the
    // program looked at, never one found by cleaning the path's text. A
    // path that resolves to nothing (missing, a loop of links) is named as
    // localFileArgument names it; ffmpeg then says why it cannot open it.
    static QString inputFileArgument(const QString& path);

    // The header of the stored format and its little-endian stores.
    static void getWaveHead(char* head, WAVE_PARA para, quint32 len);
    static void write16bit(char* arr, quint16 data);
    static void write32bit(char* arr, quint32 data);
    static void writeFlag(char* arr, const QString& flag);

    // length characters drawn uniformly from A-Z, a-z and 0-9.
    static QString randomQString(int length);

    // Where ffmpeg is looked for: the folder first (the program's own
    // folder unless set), then, unless switched off, the search path.
    void setProgramFolder(const QString& folder);
    QString programFolder() const;
    void setSearchPathUsed(bool used);
    // The program a run would start; empty when there is none.
    QString programPath() const;

    // Longest stretch in which ffmpeg neither makes its output file grow
    // nor writes to its error output before it is killed (milliseconds).
    void setStallLimit(int milliseconds);
    int stallLimit() const;

    // A flag that, once set (from any thread), stops a running ffmpeg; the
    // run then fails as a stopped one.
    void setStopFlag(const std::atomic<bool>* stop);
    // A counter that receives, while ffmpeg runs, the size its output file
    // has reached (from the run's thread; read from any).
    void setOutputWatch(std::atomic<qint64>* size);

    // The latest run as the judging rule needs it.
    const Conversion::RunStatus& lastRun() const { return m_status; }
    Conversion::Judgement judgeLastRun(const QString& mesg, const QString& outFile) const;

    // The child process of the latest run (each run makes its own).
    BoundProcess* po = nullptr;

private:
    // Starts the program and waits for it while it works: its error output
    // or the file `watched` (its output) keeps changing. False when it did
    // not start or was stopped.
    bool runProgram(const QStringList& arguments, const TempFolderOps::OpenFile& output, QString& mesg);

    QString m_folder;
    bool m_searchPath = true;
    int m_stallLimit = DefaultStallLimitMs;
    const std::atomic<bool>* m_stopFlag = nullptr;
    std::atomic<qint64>* m_outputWatch = nullptr;
    Conversion::RunStatus m_status;
};
