/*
 * Chooses how the preview gets a playable WAV for a sound reference. Kit-file addresses go to the
 * kit-sound writer, module sounds are played where they lie, and gone files are reported when a
 * missing-sound report is set. Any other sound is left to the converter, which only prepareLater()
 * starts; prepare() returns 0 for it. A null result from prepareLater() tells the caller to use
 * prepare() instead, so the two split the cases between them.
 */
#include "sounds/previewsource.h"

#include "model/kitsoundcopy.h"
#include "model/regularfile.h"
#include "model/soundaddress.h"
#include "model/systempath.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<PreviewPreparation> SoundPreviewSource::prepareLater(const QString& reference, const QString& target,
                                                                     Done done)
{
    // Only a conversion takes long: the rest is prepared at once.
    if (!m_convert || reference.isEmpty() || target.isEmpty() || isKitSoundReference(reference)
        || (m_missing && !RegularFile::isRegular(reference)) || isModuleSound(reference))
        return nullptr;
    return m_convert(reference, target, std::move(done));
}

void SoundPreviewSource::setOpenedKitFiles(const QVector<KitModel::READ_RVKD_FILE>* files)
{
    if (!files) {
        m_kitSound = nullptr;
        return;
    }
    // The lambda keeps only the pointer to the list, so the list must outlive the source.
    m_kitSound = [files](const QString& reference, const QString& target) -> qint64 {
        const KitModel::KitSoundWindow w = KitModel::findKitSound(*files, reference);
        // A zero-length sound is refused, because a returned 0 means failure to the caller.
        if (w.status != KitModel::KitSoundWindow::Found || w.length == 0)
            return 0;
        const KitModel::KitSoundCopyStatus copied =
            KitModel::copyKitSoundToFile(w.kitFile, w.offset, w.length, target, w.kitSize);
        return copied == KitModel::KitSoundCopyStatus::Ok ? qint64(w.length) : 0;
    };
}

bool SoundPreviewSource::isKitSoundReference(const QString& reference)
{
    return SoundAddress::isAddress(reference);
}

bool SoundPreviewSource::isModuleSound(const QString& reference) const
{
    if (m_moduleFolder.isEmpty() || reference.isEmpty() || isKitSoundReference(reference))
        return false;
    // Judged by the file the system opens, as the converter reads it: a
    // path whose text only seems to lead into the module is converted.
    return SystemPath::resolved(reference).startsWith(SystemPath::resolved(m_moduleFolder) + QLatin1Char('/'));
}

qint64 SoundPreviewSource::sourceSize(const QString& reference) const
{
    if (isKitSoundReference(reference))
        return 0;
    const QFileInfo fi(reference);
    return fi.isFile() ? fi.size() : 0;
}

qint64 SoundPreviewSource::prepare(const QString& reference, const QString& target)
{
    if (reference.isEmpty() || target.isEmpty())
        return 0;
    if (isKitSoundReference(reference))
        return m_kitSound ? m_kitSound(reference, target) : 0;
    // This is checked before the module test, so a module file that is gone is reported rather
    // than played.
    if (m_missing && !RegularFile::isRegular(reference)) {
        m_missing(reference);
        return 0;
    }
    if (isModuleSound(reference)) {
        const QFileInfo fi(reference);
        return fi.isFile() ? fi.size() : 0;
    }
    // Converted only by prepareLater().
    return 0;
}
