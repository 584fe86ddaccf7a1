#pragma once
// The save road of the window: SAVE, the kit chain page's SAVE, the menu's
// "Export sound library" (all kits as one BIN) and the global page's global
// INI. It asks for the kits and the target, stops a playing preview,
// checks the metronome sounds, gathers the sounds (converting audio files),
// checks the 4 GiB limit and writes the files through model/kitfilesave,
// with a progress window while a file is written and every message through
// DialogService. A file that exists is replaced only by a complete new one,
// written aside first (see model/safefilereplace.h). However a save ends
// (done, failed, stopped), the sounds it converted leave the gathering
// folder, and the loaded files it replaced (judged once the file is
// written: the file now under the target's name is the loaded one, whatever
// path or link led to it) are read again, after the work held for the save.
// The application's quit stops a save also while a file is written, between
// its blocks: the old file stays and the partial one goes.
//
// The controller reaches the rest of the window through hooks, so that it
// runs on bare widgets in the tests:
//
//   KitSaveController save(doc, window);
//   save.hooks().chooseKits = ...;   // the kit selection dialog
//   save.hooks().soundRows = ...;    // the right-hand sound list
//   save.save(false);

#include "model/kitdocument.h"
#include "model/kitfilesave.h"
#include "model/kitsave.h"
#include "sounds/conversionreport.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class PrivateFolder;
class QWidget;

class KitSaveController final : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // The save controls (top widget and five menu actions) on or off.
        std::function<void(bool enabled)> setControlsEnabled;
        // In USB device mode: the connection check; false when the module
        // has gone (the window has left USB device mode and said so).
        std::function<bool()> checkConnection;
        // Commits the page being edited (the pad settings page) first.
        std::function<void()> commitPages;
        // Shows the kit selection dialog with the kit names and the current
        // flags (0 = chosen); true with the confirmed flags in `flags`.
        std::function<bool(QVector<int>& flags)> chooseKits;
        // Stops a playing (or looping) preview; true when one was stopped.
        std::function<bool()> stopPreview;
        // Rows of the metronome list (the document's list when unset).
        std::function<int()> metronomeRows;
        // The right-hand list in order: display name, sound name.
        std::function<QVector<KitModel::SOUND_LIST_INFO>()> soundRows;
        // The values the pages keep as texts (version, backup mark, global page).
        std::function<KitSave::SavePage()> page;
        // Switches the right-hand list to its original order.
        std::function<void()> showOriginalOrder;
        // The loaded BIN and kit INI files, '/' separators.
        std::function<QString()> loadedBin;
        std::function<QStringList()> loadedKitInis;
        // The re-load of replaced files that are loaded, under the paths
        // the two hooks above gave.
        std::function<void(const QString& path)> reloadBin;
        std::function<void(const QStringList& paths)> reloadKitInis;
        // The whole document was written (a BIN): no edit is left unsaved.
        std::function<void()> documentSaved;
        // The converter of audio files, one at a time when asked (the
        // program's own, several at once, when unset).
        KitFileSave::Converter convert;
        // A sound to be converted whose file is gone (no regular file):
        // the report of it instead of the conversion; the save then ends.
        // Unset, such a sound goes to the converter.
        std::function<void(const QString& file)> missingSound;
        // The global INI was written to this path (the global page's line edit).
        std::function<void(const QString& path)> globalSaved;
        // Called between the blocks of a BIN or kit INI being written, before
        // the events are looked at and the quit is asked for (the tests'
        // way in to a quit in the middle of a write).
        std::function<void()> writeStep;
    };

    KitSaveController(KitDocument* doc, QWidget* window, QObject* parent = nullptr);
    ~KitSaveController() override;

    Hooks& hooks() { return m_hooks; }

    // The opened kit files whose sounds the files may carry (the window's rvkdFile).
    void setOpenedKitFiles(const QVector<KitModel::READ_RVKD_FILE>* files) { m_opened = files; }
    // The folder into which audio files are converted while saving.
    void setGatherFolder(const QString& folder) { m_gatherFolder = folder; }
    // The same, a folder of the program's own (the window's): each save
    // makes it again where it has gone, and writes into it and removes from
    // it only while it is still the one made.
    void setPrivateGatherFolder(PrivateFolder* folder);
    // The folder the file dialogs start in (the documents folder when empty).
    void setStartFolder(const QString& folder) { m_startFolder = folder; }
    // How the program's own converter is set up.
    void setConverterSetup(const ConversionReport::Setup& setup) { m_converterSetup = setup; }
    // Whether the sounds of one file are converted several at once, ahead
    // of need (the default), or one at a time when the gathering asks.
    void setParallelConversions(bool parallel) { m_parallel = parallel; }

    // SAVE: the kit selection dialog decides BIN (all 100 kits) or kit INI
    // files; allKits (the menu's "Export sound library") skips it and
    // writes the BIN. Nothing starts while a save or an export runs.
    void save(bool allKits = false);
    // The global INI of the global page.
    void saveGlobal();

    // The answers of the kit selection dialog (the window's recvIsClose and
    // recvKitIndexState forward here).
    void recvIsClose(bool confirmed);
    void recvKitIndexState(const QVector<int>& flags);

    bool isSaveClose() const { return m_isSaveClose; }
    QString globalPath() const { return m_globalPath; }
    // The progress window of the save that runs (or ran last).
    QProgressDialog* progressDialog() const { return m_progress; }
    // Whether the save controls are enabled as far as the controller knows.
    bool controlsEnabled() const { return m_enabled; }

private:
    void saveBin(const QString& target);
    void saveKitInis(const QVector<int>& kits, const QString& folder);

    void enableControls(bool enabled);
    bool refusePlaying();
    void openProgress(const QString& label, int value);
    void setProgress(int value);
    void hideProgress();
    // The application's quit stopped the save's conversions: the save ends
    // as it stands, without writing and without a message box; one line on
    // the error output names the files (unwritten) it did not write.
    bool stoppedRun(const ConversionQueue& queue, const QStringList& unwritten);
    void endStoppedSave(const QStringList& unwritten);
    // The stop the file writers ask between blocks: the pending events
    // (not user input) are handled at most every few milliseconds, which is
    // where a quit signal reaches the program, and the run is asked whether
    // the application's quit came.
    KitFileWriter::Stop writeStop();
    // The parent of the messages shown while the progress window is up.
    QWidget* messageParent() const;
    bool showFailure(const KitFileSave::Failure& failure);
    void showGatherFailure(const KitFileSave::Failure& failure, const QString& roadMessage);
    // Ends a save that failed: the progress window goes, the failure is
    // reported (after a failed gathering, with that road's own message
    // after the gathering's report) and the save controls come back.
    void endFailedSave(const KitFileSave::Failure& failure, const QString& gatherMessage = QString());
    KitFileSave::Sources sources(ConversionQueue* queue) const;
    // Before a save's gathering: the private gathering folder made again
    // where it has gone; why it cannot be is said at the first conversion.
    void prepareGatherFolder();
    // Whether the gathering folder is the one the save may write into and
    // remove from; *message says why not.
    bool gatherFolderIntact(QString* message) const;
    // Before anything is converted: the target's folder takes the file;
    // when not, the failure is shown (as a kit INI's with `kitIni`).
    bool refuseTarget(const QString& target, bool kitIni = false);

    // The loaded files that the file now at `target` is, judged by file
    // identity (a link to a loaded file is that file). Asked once the save
    // has written `target`: the new file is a loaded one when a loaded path
    // leads to it now. A loaded file that was only another name of the old
    // file (a hard link) still holds the old bytes and is not replaced.
    struct Loaded {
        QString bin;
        QStringList kitInis;
        bool isEmpty() const { return bin.isEmpty() && kitInis.isEmpty(); }
    };
    Loaded loadedAt(const QString& target) const;
    // The save has replaced `loaded`: read again when the save ends.
    void noteReplaced(const Loaded& loaded);
    // Every end of a save (done, failed, stopped): its converted sounds
    // leave the gathering folder, and the loaded files it replaced are read
    // again once the work held for the save (module results, computed for
    // the document as it was) has been done.
    void endSave();
    void removeConverted();

    KitDocument* m_doc;
    QWidget* m_window;
    Hooks m_hooks;
    const QVector<KitModel::READ_RVKD_FILE>* m_opened = nullptr;
    QString m_gatherFolder;
    PrivateFolder* m_privateGather = nullptr;
    QString m_gatherMessage;  // why the private gathering folder could not be made again
    QString m_startFolder;
    ConversionReport::Setup m_converterSetup;
    bool m_parallel = true;
    QString m_globalPath;
    QPointer<QProgressDialog> m_progress;
    // The loaded files the running save has replaced.
    Loaded m_replaced;
    // The files the running save's conversions wrote into the gathering folder.
    mutable QSet<QString> m_converted;
    // Whether the temporary folder was found usable for this save's
    // conversions: not yet looked at, usable, or refused (said once).
    enum class TempCheck { NotYet, Usable, Refused };
    mutable TempCheck m_tempCheck = TempCheck::NotYet;
    bool tempRefused() const { return m_tempCheck == TempCheck::Refused; }
    bool m_isSaveClose = false;
    bool m_enabled = true;
};
