#pragma once
// Export Sound of the sound list: the selected sounds are written as WAV
// files into a folder the user chooses. A sound inside an opened kit file is
// copied out byte for byte under its name or the first free "~1" ... "~99"
// name; any other sound is converted, replacing a file of its name, unless
// what is under that name must be spared (the source of any sound of the
// sound list, of the user's sound groups or of a metronome sound, an opened
// kit file, a link, anything but a regular file: model/soundexportnames.h)
// or an earlier sound of the
// export was written there: then it too takes the first free "~1" ...
// "~99" name. Names are made safe first, so no write leaves the folder;
// every file is written as a new regular file under its name, never through
// a link, and only sounds actually written are listed. The sounds that find
// no free name are reported together, in one message.

#include "model/conversionresult.h"
#include "model/kitmodel.h"
#include "model/kitsoundcopy.h"

#include <QModelIndexList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

class SoundExporter {
public:
    // One selected row of the sound list.
    struct Row {
        QString name;
        QString file;
        bool isGroup = false; // the list's top item
    };

    // Where a sound address's bytes are, as the opened kit files say.
    using KitSoundLocator = std::function<KitModel::KitSoundWindow(const QString& address)>;

    struct Conversion {
        // Stopped: the application's quit stopped the conversions; the
        // export ends at once, names the file it did not write on the error
        // output and shows nothing more. WriteFailed: the sound was
        // converted, but its file could not be written (or ffmpeg's output
        // passed the file-size limit).
        enum Status { Ok, ProgramMissing, Failed, Stopped, WriteFailed };
        Status status = Failed;
        // What the message says after "Wrong data in file：", for Failed:
        // the source and why, in a line or two
        // (Conversion::failureDetail); why the file could not be written
        // (the system's reason), for WriteFailed.
        QString errorOutput;
    };
    using Converter = std::function<Conversion(const QString& source, const QString& target)>;
    // Told, once the folder is known, every conversion the export will ask
    // the converter for, in the order it will ask, so that they can be made
    // ahead, several at once.
    using Plan = std::function<void(const QVector<::Conversion::Job>& jobs)>;

    struct Result {
        QStringList names; // file names written, in selection order
        QString folder;    // the chosen folder, native separators
        bool stopped = false; // the application's quit stopped it
    };

    explicit SoundExporter(QWidget* parent = nullptr) : m_parent(parent) {}

    void setKitSoundLocator(KitSoundLocator locator) { m_locate = std::move(locator); }
    // Looks sound addresses up in the opened kit files (KitModel::findKitSound);
    // the list must outlive the exporter.
    void setOpenedKitFiles(const QVector<KitModel::READ_RVKD_FILE>* files);
    void setConverter(Converter converter) { m_convert = std::move(converter); }
    // Reports a sound to be converted whose file is gone (no regular file)
    // instead of converting it; the export goes on with the next sound.
    // Unset, every such sound goes to the converter.
    void setMissingSoundReport(std::function<void(const QString& file)> report) { m_missing = std::move(report); }
    void setPlan(Plan plan) { m_plan = std::move(plan); }
    // Files no sound of the export is written over, besides the sources of
    // the sounds given to run() (the metronome sounds' sources, the opened
    // kit files). Sound addresses stand for their kit file.
    void setSparedFiles(const QStringList& files) { m_spared = files; }
    // The files the sounds of the user's sound groups point at: no sound of
    // the export is written over one of them either (by file identity, as
    // the others), but each is looked at only where it can be the file
    // under a name the export writes (KitModel::ExportFolder), so that a
    // hundred thousand cost little. Sound addresses stand for their kit file.
    void setGroupFiles(const QStringList& files) { m_groupFiles = files; }
    // Start folder of the folder dialog (the user's documents folder when
    // empty).
    void setStartFolder(const QString& folder) { m_startFolder = folder; }

    // The rows of a selection of the sound list (columns number, name,
    // file), one per selected row in the order of first appearance.
    static QVector<Row> rowsFromSelection(const QModelIndexList& indexes);

    // Runs the export with its dialogs and messages. `sounds` is the whole
    // sound list: it gives the lock flags (a row whose file has a locked
    // record refuses the export), and no sound is written over the source
    // of any of them. An export that ends early (a kit file not open, a
    // sound beyond its table, no converter) returns what it wrote before. A
    // stop of the run (BusyRun::stopped()) is looked at before each row: the
    // export then writes nothing more and says nothing more (stopped).
    Result run(const QVector<Row>& rows, const QVector<KitModel::SOUND_INDEX>& sounds);

private:
    QWidget* m_parent;
    KitSoundLocator m_locate;
    Converter m_convert;
    std::function<void(const QString& file)> m_missing;
    Plan m_plan;
    QString m_startFolder;
    QStringList m_spared;
    QStringList m_groupFiles;
};
