#pragma once
// The entry into USB device mode: the disk chosen in the Select Disk window
// is checked, the module's sounds (with their parameter records), metronome
// sounds, global settings and 100 kits are loaded into a staging copy of the
// document behind a progress dialog, and only when all of it was read is
// the copy swapped in and the window switched to USB device mode. A failed
// entry shows its message and leaves the window offline with the document
// it had. Every message goes through DialogService.

#include "services/kitimportpages.h"
#include "model/modulelayout.h"
#include "model/moduleload.h"

#include <QObject>
#include <QPointer>
#include <QString>

class KitDocument;
class QProgressDialog;
class QWidget;

// What the entry asks of the window: the pages of the import (shown after
// the swap) and the mode switch.
class ModuleEntryPages : public KitImportPages {
public:
    // The window's mode: false once the module is the document.
    virtual void setOffline(bool offline) { Q_UNUSED(offline) }
};

class ModuleEntryController : public QObject {
    Q_OBJECT

public:
    ModuleEntryController(KitDocument& document, ModuleEntryPages& pages, QWidget* dialogParent,
                          QObject* parent = nullptr);
    ~ModuleEntryController() override;

    // The Select Disk window's text: a disk root, the default entry
    // (translated) or an empty string (Cancel). True when the window works on
    // the module now. The default entry, an empty text and a second entry
    // while online change nothing.
    bool recvFilePath(const QString& filePath);

    bool online() const { return m_online; }
    // The paths of the module entered (the disk root as received).
    const ModuleLayout::ModulePaths& paths() const { return m_paths; }
    const QString& currentDirPath() const { return m_currentDirPath; }
    // The progress dialog of the last entry; kept for later module work.
    QProgressDialog* progressDialog() const;

    // The messages of a sound load that failed, then "Import failed.".
    static void showSoundProblem(QWidget* parent, const ModuleLoad::SoundLoad& load);

signals:
    // The module is the document now.
    void entered();

private:
    void startProgress();
    void setProgress(int value);
    void endProgress();
    // Closes the progress dialog, then shows the boxes.
    void fail(const QString& title, const QString& text);

    KitDocument& m_doc;
    ModuleEntryPages& m_pages;
    QWidget* m_parent;
    QPointer<QProgressDialog> m_progress;
    ModuleLayout::ModulePaths m_paths;
    QString m_currentDirPath;
    bool m_online = false;
};
