#pragma once
// The IMPORT button and the menu's "Import sound library": the user's road
// from kit files on the computer into the editor. It asks for confirmation,
// finds the files (a file dialog that starts in the SAVE folder of the
// first removable drive holding one), classifies and checks them, loads
// them into a staging copy of the document (model/kitfileload.h) and swaps
// it in only when everything chosen was read; then it has the pages show
// the new document. Every message and dialog goes through DialogService.
//
// Only the files chosen in one pass of the dialog are imported: a pass that
// picks nothing importable imports nothing (never the BIN of an earlier
// import again).

#include "model/globalload.h"
#include "model/kitfileload.h"
#include "services/kitimportpages.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class DriveProvider;
class KitDocument;
class PreviewController;
class QWidget;

class KitImportController : public QObject {
    Q_OBJECT

public:
    KitImportController(KitDocument& document, KitImportPages& pages, QWidget* dialogParent,
                        QObject* parent = nullptr);
    ~KitImportController() override;

    // Removable drives (the system's unless set; not owned).
    void setDriveProvider(DriveProvider* drives);
    // The preview of the right-hand list, stopped before a file is read.
    void setPreview(PreviewController* preview) { m_preview = preview; }
    // The Windows program refuses the import in USB device mode after a
    // connection check; the macOS program imports in either mode.
    void setUsbModeRefused(bool refused) { m_refuseInUsbMode = refused; }

    // The IMPORT button (on_btnLoadFile_clicked) and the menu action
    // (on_actionImport_All_triggered: one BIN through its own dialog).
    void importFiles();
    void importSoundLibrary();

    // The re-load after a save that replaced a loaded file: the BIN is read
    // again as the import reads it, without question or file choice; the
    // kit INI files (recorded already, under the same paths) are read again
    // into their kit slots.
    void reloadBin(const QString& path);
    void reloadKitInis(const QStringList& paths);

    // What one pass of the file dialog chose.
    struct Choice {
        QString bin;
        QString global;
        QVector<QString> kitInis;
        QStringList names;                  // every name chosen
        KitFileLoad::KitIniRecord record;   // the record of kit INIs with this pass's files
        QStringList vanished;               // recorded files gone from the disk
    };
    // One pass of the dialog, starting in folder path: false asks for the
    // dialog again (a file that cannot be read or is of no importable kind,
    // an outdated kit INI, two BIN files).
    bool openFilePath(const QString& path, Choice& choice);
    // True when folder path holds no sub-folder; else the warning and false.
    bool judgeIsAllFile(const QString& path);
    // The folder the dialog starts in: the first removable drive's SAVE
    // folder that holds no sub-folder; empty when there is none.
    QString startFolder();

    // The kits and sounds the last load renamed.
    const QVector<int>& kitMaxList() const { return m_kitMax; }
    const QVector<int>& soundKitMaxList() const { return m_soundMax; }

signals:
    // The document was replaced or changed by an import.
    void loaded();
    // The whole document was read from a BIN (emitted before loaded()); a
    // kit INI or global INI load leaves the rest of the document as it was.
    void binLoaded();

private:
    void run(bool fromMenu);
    void importBin(const QString& path);
    void importInis(const Choice& choice);
    bool checkBrand(const QString& path, KitFileLoad::FileType type);
    void showLoadProblem(KitFileLoad::LoadStatus status, const QString& path, KitFileLoad::SoundProblem sound,
                         bool binFile);
    void showRenameReports(const QVector<int>& sounds, const QVector<int>& kits);

    KitDocument& m_doc;
    KitImportPages& m_pages;
    QWidget* m_parent;
    DriveProvider* m_drives;
    std::unique_ptr<DriveProvider> m_systemDrives;
    PreviewController* m_preview = nullptr;
    bool m_refuseInUsbMode = true;
    QVector<int> m_kitMax;
    QVector<int> m_soundMax;
};
