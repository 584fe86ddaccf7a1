#pragma once
// The write-through of USB device mode: every edit the window requests with
// sendUpdate(flag, kit) reaches the module. Flag 1 writes the queued sounds
// (numbered anew above every number in use or being deleted), 0 deletes the
// queued sounds, 2 rewrites the kit-chain block of global.ini, 3 does
// nothing of its own; a kit number 1 .. 100 then rewrites that kit's file in
// place after its sound numbers were refreshed from the sound list. Every
// request first checks that the module's drive is still there; when it is
// gone the user is told, the workers are waited for and the window closes.
//
// The sound jobs run on ModuleSyncService's worker threads behind a
// window-modal progress dialog (parent: the window), so that no other edit
// can start while one runs. Closing the window in USB device mode waits for
// the workers and writes the change and order lists (generateOrderFile).
//
//   ModuleWriteThrough wt(doc, queue, pages, window, &drives);
//   wt.setModule(entry.paths());     // once the module is the document
//   connect(window, &W::sendUpdate, &wt, &ModuleWriteThrough::recvUpdate);

#include "device/modulekitwrite.h"
#include "device/modulesyncservice.h"
#include "model/kitmodel.h"
#include "model/modulelayout.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

class DriveProvider;
class KitDocument;
class QProgressDialog;
class QWidget;
struct ModuleSoundQueue;

// What the write-through asks of the window.
class ModuleWritePages {
public:
    virtual ~ModuleWritePages() = default;
    // The sound list's page, disabled while sounds are added.
    virtual void setSoundPageEnabled(bool enabled) { Q_UNUSED(enabled) }
    // A sound that reached the module gets its row (file with "/").
    virtual void appendSoundRow(quint16 number, const QString& name, const QString& file)
    {
        Q_UNUSED(number) Q_UNUSED(name) Q_UNUSED(file)
    }
    // The rows of sounds deleted from the module go (files in native form).
    virtual void removeSoundRows(const QSet<QString>& files) { Q_UNUSED(files) }
    // After rows came or went: the names and the pick list follow.
    virtual void soundRowsChanged() {}
    // Kits were re-pointed at module files: the pad map shows them again.
    virtual void kitsChanged(const QVector<int>& kits) { Q_UNUSED(kits) }
    // The deletion's progress dialog, opened by the sound list.
    virtual QProgressDialog* deletionProgress() { return nullptr; }
    virtual void setOffline(bool offline) { Q_UNUSED(offline) }
    // The module has gone and the warning said the editor quits: the
    // window closes without asking.
    virtual void closeWindow() {}
    // The kit being edited when the window closes: committed when the kit
    // settings view shows it and requested with (3, its number); nothing on
    // the kit chain view.
    virtual void saveShownKit() {}
};

class ModuleWriteThrough final : public QObject {
    Q_OBJECT

public:
    ModuleWriteThrough(KitDocument& document, ModuleSoundQueue& queue, ModuleWritePages& pages,
                       QWidget* dialogParent, const DriveProvider* drives, QObject* parent = nullptr);
    ~ModuleWriteThrough() override;

    // The module entered; stale temporaries of an earlier run are removed.
    void setModule(const ModuleLayout::ModulePaths& paths);
    bool hasModule() const { return m_hasModule; }
    const ModuleLayout::ModulePaths& paths() const { return m_paths; }
    void setDriveProvider(const DriveProvider* drives);

    ModuleSyncService* sync() const { return m_sync; }
    // The module progress dialog (adding sounds, the change lists).
    QProgressDialog* progressDialog() const;

    // --- the requests
    // The presence check, then the request; nothing without a module or offline.
    void recvUpdate(int flag, int kitIndex);
    void addUsbWave();
    void deleteUsbWave();
    bool writeGlobalToDevice();
    // Kit kitNumber (1 .. 100) into its module file; false when not
    // written, and the user has been told which kit file and why.
    bool writeKitToDevice(int kitNumber);
    // Kit kitNumber's sound numbers from the sound list; waveList holds the rows used.
    bool getKitIndexFromWaveList(int kitNumber);
    // A rename of a module sound: the name bytes of its .prm record. False
    // (nothing changed) for a name the record cannot hold or a record that
    // cannot be written.
    bool renameOnModule(const KitModel::SOUND_INDEX& sound, const QString& newName);

    // --- leaving
    // True when the module's drive is there; otherwise the disconnect
    // handling runs (message, offline, workers waited for, window closed).
    bool checkPresence();
    enum class Leave {
        Close,   // the confirmed close
        AtQuit,  // the program quits without the close (a quit signal)
    };
    // USB device mode's end. The close waits for the workers (their
    // progress stays up), then gives the advice to disconnect the module
    // (or the warning that it is gone), the shown kit and add.bin, del.bin,
    // list1.ini and list2.ini. At the quit the jobs stop after their sound
    // at hand as at a quit during the close's wait, and nothing waits for
    // an answer before the lists: no advice and no box; what fails (the
    // shown kit's file, a module that has gone) is a line on the error
    // output, and the lists are written (tried) all the same. False when
    // the module was gone.
    bool generateOrderFile(Leave how = Leave::Close);
    // Runs the event loop until every sound job has ended.
    void waitForWorkers();

    // The four-line disconnect message.
    static QString disconnectText();

private:
    void onAddProgress(int done, int total);
    void onAddFinished(const ModuleSyncService::AddResult& result);
    void onDeleteProgress(int done, int total);
    void onDeleteFinished(const ModuleSyncService::DeleteResult& result);
    void moduleGone();
    void reportKitWrite(const ModuleKitWrite::Outcome& outcome);
    QProgressDialog* prepareDialog(const QString& label, int maximum);
    void showProgress(QProgressDialog* dialog, int value);
    void endDialog();

    KitDocument& m_doc;
    ModuleSoundQueue& m_queue;
    ModuleWritePages& m_pages;
    QWidget* m_parent;
    ModuleSyncService* m_sync;
    ModuleLayout::ModulePaths m_paths;
    bool m_hasModule = false;
    bool m_gone = false;
    bool m_closing = false;  // the window is closing: a disconnect does not close it again
    bool m_quitting = false; // the end at a quit: failures are lines on the error output, no box
    QPointer<QProgressDialog> m_dialog;
    // The deletion in progress: its queued paths count one step each on top
    // of the steps the sound list counted.
    int m_deleteBase = 0;
    int m_progressValue = 0;
    bool m_inProgress = false;
};
