#pragma once
// The right-hand sound list: the sounds that go into kit files and onto the
// module. Built from the document (its records waveLoadKitAttrList and the
// row names soundList), the module queue and the list's view; MainWindow1's
// sound-list methods and slots forward here.
//
// The model has one top item "waveList" whose child rows are the sounds:
// number (column 0, read-only, lock icon for a locked sound), name
// (column 1, renamed in place) and file (column 2, hidden). A sound is
// identified by its file text everywhere.
//
// Adding numbers a new sound after the largest number in use. Deleting and
// the in-use check look sounds and kits up through indexes built once per
// command. In USB device mode new and deleted sounds are queued on the
// module queue and the module write-through is requested (moduleUpdate);
// a rename there is undone unless the module takes the new name as well.

#include "model/soundlistorder.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QProgressDialog>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class KitDocument;
struct ModuleSoundQueue;
class QStyle;
class QTreeView;
class QWidget;

struct SoundListWidgets {
    QTreeView* view = nullptr;          // totalWaveTreeView
    QWidget* dialogParent = nullptr;    // parent of the boxes, the file dialog and the progress window
    QStyle* viewStyle = nullptr;        // the window's proxy style (no focus frame)
    bool mac = false;                   // the macOS program: its texts and column widths
};

class SoundListController : public QObject {
    Q_OBJECT
public:
    SoundListController(KitDocument& document, ModuleSoundQueue& module, const SoundListWidgets& widgets,
                        QObject* parent = nullptr);
    ~SoundListController() override;

    // The text of the top item.
    static QString groupText() { return QStringLiteral("waveList"); }

    QStandardItemModel* model() const { return m_model; }
    QStandardItem* topItem() const { return m_top; }

    // The pick list of pads and hi-hat layers, whose rows a rename reaches:
    // one model, or the model of the moment (the kit editor replaces it
    // when it rebuilds the list).
    void setPickList(QStandardItemModel* pickList) { m_pickList = pickList; }
    void setPickListSource(std::function<QStandardItemModel*()> source) { m_pickSource = std::move(source); }
    // The kit index shown in the kit editor (-1 for none), read by renames.
    void setCurrentKit(std::function<int()> currentKit) { m_currentKit = std::move(currentKit); }
    // The icon of locked sounds (it differs in the dark macOS appearance).
    void setLockIcon(const QIcon& icon) { m_lockIcon = icon; }

    // ---- the list
    // A new, empty list model on the view.
    void initTotalItemModel();
    // A new list model holding the rows (loading, order modes).
    void showRows(const QVector<KitModel::SoundRow>& rows);
    // soundList from the names of the rows, top to bottom.
    void getRightSoundList();
    // The model's itemChanged: a sound's name changed in its cell.
    void totalListItemModelChanged(QStandardItem* item);

    // ---- deleting, lock
    // The DEL button and the menu's Delete Sound: deletes the selected
    // sounds unless one is locked, in use or the top item is selected.
    void deleteSelected();
    // Locks or unlocks the selected sounds (not in USB device mode).
    void lockSelected(bool lock);
    // The progress window of a deletion in USB device mode (null offline);
    // the module code advances and closes it.
    QProgressDialog* deletionProgress() const { return m_delDialog; }

    // ---- adding
    // The add button: the file dialog, the duplicate check, then addFiles.
    void addFromDialog();
    // Adds the files, in order, as new sounds named after the files, each
    // name checked (a refused name gets a fallback name) and numbered after
    // the largest number in use, up to sound 9,999. In USB device mode the
    // sounds are queued for the module instead of listed. None of them when
    // one's name is not valid in the system's encoding
    // (SystemPath::namesItself): the user is told which.
    void addFiles(const QStringList& files);

    enum class Append {
        Added,   // a new sound (queued in USB device mode)
        Listed,  // a row of the list already holds the file
        Full,    // no number is left (the caller shows the limit warning)
    };
    // One sound named by a drop: listed (or queued) under its own name.
    Append appendSound(const QString& name, const QString& file);

    // ---- a sound whose file is gone
    // Says which sound it is, which kits use it and where it should be (an
    // information box titled "Error"), and makes its row the list's current
    // row (the first row whose file is `file`; none: no current row).
    void reportMissingSound(const QString& file);

    // ---- USB device mode: the module code lists the sounds it wrote and
    // takes away the rows of the sounds it deleted.
    // A row for a sound now on the module (unlocked); soundList follows.
    void listModuleSound(quint16 number, const QString& name, const QString& file);
    // Removes every row whose file, in native separators, is one of files;
    // soundList follows. Returns the rows removed.
    int removeRowsOfFiles(const QSet<QString>& files);

signals:
    // A new model is on the view with its rows; its selection model is new.
    void modelReplaced(QStandardItemModel* model);
    // USB device mode: 1 writes the queued sounds, 0 deletes them.
    void moduleUpdate(int flag, int kitNumber);
    // A rename reached the pads of the current kit or a hi-hat layer.
    void padsRenamed();

private:
    struct PickedRow {
        int row = -1;      // row under the top item; -1 for the top item itself
        QString number;
        QString name;
        QString file;
    };
    QVector<PickedRow> selectedRows() const;
    void setModel(QStandardItemModel* fresh, QStandardItem* top);
    QList<QStandardItem*> makeRow(const QString& number, const QString& name, const QString& file,
                                  bool locked) const;
    void addSound(const QString& name, const QString& file, quint16 number);
    void restoreName(QStandardItem* item, int row, const QString& refused);
    void applyName(QStandardItem* item, int row, const QString& name);

    KitDocument& doc;
    ModuleSoundQueue& module;
    SoundListWidgets w;
    QStandardItemModel* m_model = nullptr;
    QStandardItem* m_top = nullptr;
    QPointer<QStandardItemModel> m_pickList;
    std::function<QStandardItemModel*()> m_pickSource;
    QPointer<QProgressDialog> m_delDialog;
    std::function<int()> m_currentKit;
    QIcon m_lockIcon;
};
