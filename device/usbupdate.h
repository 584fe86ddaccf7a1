#pragma once
// The sync worker of USB device mode: writes new sounds onto the module
// (each converted into the stored sound format as WAV_DATA/NNN/NNN.wav with
// its 64-byte record WAV_PRM/NNN/NNN.prm) and deletes sounds with their
// records. One worker per thread, one job per worker: it is filled on the
// GUI thread, moved to its own QThread and started by a queued call of
// generateStandardWave or singleDelWaveFile. It never touches the window;
// it reports by signals and writes its failures to the debug stream.
//
// A sound is never written straight under its number: its .wav and .prm
// are made under temporary names in a folder of the module's own volume
// outside the numbered folders (the SYS folder) and renamed into place once
// both are complete, so an unplug or a kill leaves no half file under a real
// number. removeStaleTemporaries() clears what an interrupted run left.

#include <QAtomicInt>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class UsbUpdate final : public QObject
{
    Q_OBJECT

public:
    // What one conversion gave.
    struct ConversionOutcome {
        enum Kind { Ok, ProgramMissing, Failed };
        Kind kind = Failed;
        QString errorOutput;
    };
    // Converts `source` into the stored sound format at `target`. Runs on
    // the worker's thread; each call stands alone.
    using Converter = std::function<ConversionOutcome(const QString& source, const QString& target)>;

    // Why a sound was not written.
    enum Failure {
        None,              // written
        NumberOutOfRange,  // not 1 .. 9,999
        FolderFailed,      // a numbered folder is missing and cannot be made
        ProgramMissing,    // the converter program is missing
        ConversionFailed,  // the converter reported a failure
        InvalidWav,        // the conversion produced no stored WAV (too short, wrong format, too large)
        WriteFailed,       // the record or the renames into place failed
        NotAttempted,      // the job stopped before this sound (an earlier failure, a stop request)
    };
    Q_ENUM(Failure)

    explicit UsbUpdate(QObject* parent = nullptr);
    ~UsbUpdate() override;

    // The ffmpeg converter of the sound library, a converter object per
    // call; programFolder empty: beside the program, then the search path.
    // A temporary folder that saves refuse (PrivateTemp::usable) fails each
    // call with that refusal's text as the converter's output.
    static Converter ffmpegConverter(const QString& programFolder = QString());

    // Fills work list `index` (1 to 4): the module numbers, source files and
    // names, position by position; sets the module's WAV_DATA (dataFile) and
    // WAV_PRM (prmFile) folders. Any other index changes no list.
    void getSoundList(const QVector<int>& numList, const QVector<QString>& waveList,
                      const QVector<QString>& nameList, const QString& dataFile, const QString& prmFile, int index);

    // The folder where sounds are made before they are renamed into place;
    // on the module's volume, outside the numbered folders.
    void setTemporaryFolder(const QString& folder) { m_tempFolder = folder; }
    void setConverter(const Converter& converter) { m_converter = converter; }
    // Set to non-zero by another thread to stop the job before its next item.
    void setStopFlag(const std::shared_ptr<QAtomicInt>& stop) { m_stop = stop; }

    // Temporary files of the workers start with this prefix.
    static QString temporaryPrefix();
    // Removes the workers' temporary files from `folder`; the number removed.
    static int removeStaleTemporaries(const QString& folder);

    // false while singleDelWaveFile runs, true after it.
    bool is_done = false;

    QVector<QString> soundList1, soundList2, soundList3, soundList4;
    QVector<int> addNum1, addNum2, addNum3, addNum4;
    QVector<QString> addName1, addName2, addName3, addName4;
    QString outpath;      // WAV_DATA
    QString prmFilePath;  // WAV_PRM

public slots:
    // Writes the sounds of work list 1 or 2 (threadId); any other id does
    // nothing but report the job finished. False when the job stopped early.
    bool generateStandardWave(int threadId);
    // Deletes the .wav files of pathList and their .prm twins. waveDataList
    // and wavePrmList are the numbered folders of WAV_DATA and WAV_PRM,
    // position by position the same number; a path outside them, or not
    // named like a sound, is left alone. One sendDelProgress per path.
    bool singleDelWaveFile(QVector<QString> pathList, QVector<QString> waveDataList,
                           QVector<QString> wavePrmList, int threadId);

signals:
    // One step per sound written / per path handled; always 1.
    void sendProgress(int value);
    void sendDelProgress(int value);
    // Sound `position` of work list threadId is on the module, its .wav
    // byteLength bytes long.
    void sendSoundWritten(int threadId, int position, quint32 byteLength);
    // Sound `position` of work list threadId was not written (UsbUpdate::Failure).
    void sendSoundFailed(int threadId, int position, int failure);
    // Sent just before sendSoundFailed when the failure has a reason of the
    // system's (the converter's last line, a file's error, the folder).
    void sendSoundFailReason(int threadId, int position, const QString& reason);
    // A file to delete could not be removed.
    void sendDelFailed(const QString& path);
    // The job has ended; completed is false when it stopped early. Sent
    // exactly once per job, as its last signal.
    void sendJobFinished(int threadId, bool completed);

private:
    bool stopRequested() const { return m_stop && m_stop->loadAcquire() != 0; }
    Failure writeOne(int threadId, int number, const QString& source, const QString& name, quint32* byteLength,
                     QString* reason);

    QString m_tempFolder;
    Converter m_converter;
    std::shared_ptr<QAtomicInt> m_stop;
};
