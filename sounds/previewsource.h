#pragma once
// Where the preview player gets a playable WAV for a sound reference: a
// sound inside an opened kit file is copied out, a sound file of the module
// is played where it lies, any other audio file is converted.

#include "model/kitmodel.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

// A preparation that goes on while the window takes input
// (PreviewSource::prepareLater). It is the preparation: destroying it stops
// it (its work ended, waited for where it takes long), and its done is
// then never called.
class PreviewPreparation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    // True for a sound file of the module, which is played where it lies.
    virtual bool isModuleSound(const QString& reference) const = 0;
    // Bytes the preparation has to read or convert (0 when unknown).
    virtual qint64 sourceSize(const QString& reference) const = 0;
    // Writes a playable WAV of the reference into `target` and returns its
    // size; 0 on failure (after any message of its own); below 0 when its
    // preparation was stopped (the application's quit), which is no
    // failure to report.
    virtual qint64 prepare(const QString& reference, const QString& target) = 0;

    // A conversion, which goes on while the window takes input: the
    // preparation once it has started for the reference, whose `done` is
    // called later on the GUI thread, never before this has returned, with
    // the size of the WAV, or 0 when it failed (its message has been
    // shown). Null: the reference is prepared at once by prepare().
    using Done = std::function<void(qint64 size)>;
    virtual std::unique_ptr<PreviewPreparation> prepareLater(const QString& /*reference*/, const QString& /*target*/,
                                                             Done /*done*/)
    {
        return nullptr;
    }
};

// The source of the program: the reference is classified by its form, not
// by words inside it.
//   - a sound address ("<kit file>:U" + five digits, model/soundaddress.h):
//     handed to the kit-sound writer;
//   - a path inside the module's WAV_DATA folder: played where it lies;
//   - anything else, a folder named "x.bin" included: handed to the
//     converter.
// With a missing-sound report set, a path that names no regular file is
// reported instead.
class SoundPreviewSource final : public PreviewSource {
public:
    using Writer = std::function<qint64(const QString& reference, const QString& target)>;
    // Starts the conversion of a sound into a WAV, which goes on while the
    // window takes input (prepareLater()).
    using Converter = std::function<std::unique_ptr<PreviewPreparation>(const QString& reference,
                                                                         const QString& target, Done done)>;

    void setKitSoundWriter(Writer writer) { m_kitSound = std::move(writer); }
    // Copies kit-file sounds out of the opened kit files (KitModel::findKitSound,
    // a bounded copy); the list must outlive the source.
    void setOpenedKitFiles(const QVector<KitModel::READ_RVKD_FILE>* files);
    // Converts any sound that is neither a kit-file sound nor a module
    // sound; without it such a sound cannot be prepared.
    void setConverter(Converter converter) { m_convert = std::move(converter); }
    // Reports a sound file that is gone (no regular file); prepare then
    // gives 0. Unset, such a file goes to the converter.
    void setMissingSoundReport(std::function<void(const QString& file)> report) { m_missing = std::move(report); }
    // The module's WAV_DATA folder in USB device mode; empty offline.
    void setModuleSoundFolder(const QString& folder) { m_moduleFolder = folder; }

    bool isModuleSound(const QString& reference) const override;
    qint64 sourceSize(const QString& reference) const override;
    qint64 prepare(const QString& reference, const QString& target) override;
    std::unique_ptr<PreviewPreparation> prepareLater(const QString& reference, const QString& target,
                                                     Done done) override;

    // True for the reference form of a sound inside a kit file.
    static bool isKitSoundReference(const QString& reference);

private:
    Writer m_kitSound;
    Converter m_convert;
    std::function<void(const QString& file)> m_missing;
    QString m_moduleFolder;
};
