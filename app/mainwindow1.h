#pragma once
// The editor's one main window: the form, the file images used for saving and
// the window's dialogs and helpers. The document (kits, kit chains, global
// settings, sound lists) is the KitDocument `doc`; the window keeps its
// members' names as references bound to it. The methods are spread over one
// source file per subsystem:
//   mainwindow1.cpp          construction and teardown
//   mainwindow1_init.cpp     window initialisation, start values, widget groups
//   mainwindow1_shell.cpp    view switching, menu actions, manual, close
//   mainwindow1_messages.cpp message boxes and the answers of small dialogs
//   mainwindow1_model.cpp    helpers of the kit model
//   appearance.cpp           light and dark appearance sets

#include "model/globalsettings.h"
#include "model/kitbuilder.h"
#include "model/kitdocument.h"
#include "model/kitmodel.h"
#include "model/modulesoundqueue.h"
#include "model/percussionpadfile1.h"
#include "services/privatetemp.h"
#include "sounds/soundfilexml.h"
#include "sounds/soundgroupautosave.h"
#include "sounds/soundpanelstate.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>

class CopyKitFunc;
class CopyPadFunc;
class CustomDialog;
class DeviceDetector;
class DropController;
class ModuleEntryController;
class ModuleEntryPages;
class ModuleWritePages;
class ModuleWriteThrough;
class DriveProvider;
class KitSaveController;
class SelectKitNo;
class GlobalPageController;
class KitChainPageController;
class KitCopyController;
class KitNameController;
class KitPageController;
class ImportTip;
class KitImportController;
class KitImportPages;
class MyStyle;
class PreviewController;
class PreviewPlayer;
class QModelIndex;
class FilePlace;
class SoundGroupFileLock;
class SoundGroupsController;
class SoundListController;
class SoundPreviewSource;
class SoundSelectionController;
class QCloseEvent;
class QEvent;
class QGroupBox;
class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QPaintEvent;
class QProgressDialog;
class QStandardItem;
class QStandardItemModel;
class Ui_MainWindow1;
class UnsavedEdits;
class WaveTreeView1;

// Limits shared by every file that uses the window.
const int WAVE_MAX_COUNT = KitModel::WAVE_MAX_COUNT;          // sounds in a file, list or module
const int SOUND_NAME_LENGTH = 20;                              // sound name field of the kit files' sound table
const int WAVE_MAX_COUNT1 = KitModel::WAVE_MAX_COUNT1;        // capacity of the sound tables
const int HH_NUM_MAX = KitModel::HH_NUM_MAX;                  // hi-hat sounds (layers) per kit
const int WAVE_MAX_LENGTH = 20;                                // sound name field of the kit files
const int MAX_THREAD_COUNT = 10;                               // module worker objects and threads
const int PAD_NUM_MAX = KitModel::PAD_NUM_MAX;                // inputs per kit
const int USER_KIT_CNT_MAX_DEFAULT = 100;                      // default number of user kits
const int EMPTY_KIT_NUM = 255;                                 // kit number that stands for no kit
const int NORMAL_PAD_NUM = KitModel::NORMAL_PAD_NUM;          // built-in pads, inputs 1 to 9
const int EXT_TRIG_NUM = KitModel::EXT_TRIG_NUM;              // external triggers, inputs 10 to 17
const int EXT_FOOT_SW_NUM = KitModel::EXT_FOOT_SW_NUM;        // foot switches, inputs 18 and 19
const int EXTEND_INPUT_NUM = KitModel::EXTEND_INPUT_NUM;      // pads plus external triggers
const int SOUND_NAME_LENGTH_MAX = KitModel::SOUND_NAME_LENGTH_MAX; // longest sound name kept
const quint64 RAW_DATA_LENGTH_MAX = Q_UINT64_C(4294967296);    // largest file or converted sound data
const int STEP_MAX_COUNT = 20;                                 // steps per kit chain
const int KIT_MAX_COUNT = KitModel::KIT_MAX_COUNT;            // kits per file and on the module
const int KIT_NAME_MAX = KitModel::KIT_NAME_MAX;              // longest kit name

class MainWindow1 : public QMainWindow {
    Q_OBJECT

public:
    // Value lists of the kit editor's records; the values are the stored numbers.
    enum { OFF = 0, ON = 1, RESERVED = 2 };
    enum { Tepy0 = 0, Tepy1 = 1, Tepy2 = 2 };
    enum {
        OF = 0, RED, GREEN, BLUE, ORANGE, ZEORANGE, YELLOW, GREBLUE, MAYGREEN, LIGGREEN, LIGBLUE, CYAN, PURPLE,
        ANTPINK, HTVIOLET, PRLVIOLET, WHITE
    };
    enum { Master_Phone = 0, Phone = 1 };
    enum { linear = 0, log = 1, exp = 2, max = 3 };
    enum { Single = 0, Dual = 1 };
    enum {
        off = 0, KIT_IN, KIT_DEC, CLICK, TAP_TEMPO, ALL_SOUND_OFF, MASTER_FX, KIT_FX1, KIT_FX2, KIT_FX3, PAD_CHECK
    };
    enum { Custom = 0, KX2207 = 1, KX318 = 2 };
    enum {
        WAVE_A_Only = 0, WAVE_B_Only = 1, Simultaneously = 2, Switch = 3, Round_Robin = 4, HHPedal = 5, Mix = 6,
        Fade = 7
    };
    enum { Shot = 0, ALT = 1 };
    enum { Mono = 0, Poly = 1 };

    // Kit, pad, hi-hat pedal and sound records of the model.
    using soundKit = KitModel::soundKit;
    using KIT_PAD_SETTING = KitModel::KIT_PAD_SETTING;
    using PEDAL_SETTING = KitModel::PEDAL_SETTING;
    using SOUND_INDEX = KitModel::SOUND_INDEX;
    using SOUND_LIST_INFO = KitModel::SOUND_LIST_INFO;
    using READ_RVKD_FILE = KitModel::READ_RVKD_FILE;

    // The nine kit chains of the global settings: chain i lives in row i.
    using KIT_CHAIN = KitModel::KIT_CHAIN;

    // The form widgets of one pad cell; FS1 and FS2 have no B label.
    struct strPadWidgetGroup {
        QWidget* group = nullptr;
        QLabel* lableA = nullptr;
        QLabel* lableB = nullptr;
    };
    // The form widgets of one hi-hat layer.
    struct strHHWidgetGroup {
        QGroupBox* group = nullptr;
        QLabel* lableA = nullptr;
    };
    // The form widgets of one kit-chain step.
    struct strStepWidgetGroup {
        QGroupBox* group = nullptr;
        QLabel* labStep = nullptr;
    };

    struct strSoundItem {
        QString index;
        QString name;
        QString file;
        QString lock;
    };
    struct strSoundGroup {
        QString name;
        QVector<strSoundItem>* itemList = nullptr;
    };
    struct waveKit {
        QString waveName;
        int waveIndex = 0;
        QVector<int> kitIndexList;
    };

    explicit MainWindow1(QWidget* parent = nullptr);
    ~MainWindow1() override;

    // Window initialisation.
    void initUi();
    void initValueAndList();
    void initUIFont();
    void initPadWidgetPoint();
    void initHHWidgetPoint();
    void initPadDisplayStyle();
    void setPadEventFilter();

    // The manual of the current language, opened in the web browser.
    void openHtmlFile();
    // File name of the manual of a language (cnOrEn: 1 Chinese, 0 English).
    static QString manualFileName(int language);

#if ZQE_FLAVOUR_MAC
    // Restyles the window for the light or dark look of the application
    // style's standard palette; run at construction and on every palette
    // change. Item icons change without any rename or message.
    void updateUI();
#endif

#if !ZQE_FLAVOUR_MAC
    bool isSystemDarkMode();

    // Modal boxes with buttons captioned through the translator.
    int qMessageBoxYesOrNo(QString title, QString text);
    int qMessageBoxOK(QString title, QString text);
#endif

    // Writes str into a fixed-width text field by the shared name rule
    // (model/namecodec.h): Latin-1 bytes, zero-filled, no terminator when the
    // text fills the field; a name that cannot be stored leaves it empty.
    void str2CharArray(QString str, char* charArray, unsigned char length);

    // The actions that need the temporary folders (saving, kit copy) are
    // switched off when a folder could not be made.
    bool tempDirsReady() const { return tempFoldersReady; }

    // ---- form, dialogs and auxiliary objects
    QFutureWatcher<void>* watcher = nullptr;
    Ui_MainWindow1* ui = nullptr;
    QProgressDialog* dialog = nullptr;
    QProgressDialog* usbDialog = nullptr;
    CustomDialog* custom = nullptr;
#if !ZQE_FLAVOUR_MAC
    ImportTip* impTip = nullptr;
#endif
    MyStyle* myStyle = nullptr;
    WaveTreeView1* curTreeView = nullptr;

    // ---- item models of the lists
    QStandardItemModel* soundListItemModel = nullptr;
    QStandardItemModel* totalListItemModel = nullptr;

    // ---- the document: kits, kit chains, global settings, sound lists,
    // metronome lists and sound order. The members below keep the names the
    // window has always used and are bound to it for the window's life.
    KitDocument* const doc = new KitDocument(this);

    // kits
    QVector<soundKit>& kitAttrList = doc->kitAttrList;
    QVector<int>& kitIndexList = doc->kitIndexList;
    // kit chains
    QVector<KIT_CHAIN>& kitChainList = doc->kitChainList;
    QVector<QString>& kitChainNameList = doc->kitChainNameList;
    // global settings
    quint16& version = doc->version;
    quint8& curEditEffect = doc->curEditEffect;
    quint8& curEffectOFF = doc->curEffectOFF;
    KitModel::M_NEW_MASTER_EFFECT (&meffChunk1)[KitModel::MASTER_EFFECT_COUNT] = doc->meffChunk1;
    KitModel::CLICK_SETTING& clckChunk = doc->clckChunk;
    KitModel::AUDIO_SETTING& audoChunk = doc->audoChunk;
    KitModel::MIDI_SETTING& midiChunk = doc->midiChunk;
    KitModel::LCD_LED_CHUNK& lcedChunk = doc->lcedChunk;
    QVector<KitModel::M_PAD_FS_TRIG_ATTR>& padTrigList1 = doc->padTrigList1;
    GlobalPage::LED_TYPE (&curLed)[GlobalPage::LED_RECORD_COUNT] = doc->curLed;
    quint8& curRecLevel = doc->curRecLevel;
    quint8& curAutoState = doc->curAutoState;
    quint8& curLoopClick = doc->curLoopClick;
    quint8& curLoopQtz = doc->curLoopQtz;
    quint8& curLoopMeas = doc->curLoopMeas;
    quint8& curLoopMeasIndex = doc->curLoopMeasIndex;
    quint8& curRecPad = doc->curRecPad;
    // sound lists
    QVector<SOUND_LIST_INFO>& waveList = doc->waveList;
    QVector<SOUND_INDEX>& waveAttrList = doc->waveAttrList;
    QVector<SOUND_INDEX>& waveLoadKitAttrList = doc->waveLoadKitAttrList;
    // metronome sounds
    QVector<SOUND_LIST_INFO>& clickList = doc->clickList;
    QVector<SOUND_LIST_INFO>& clickWaveList = doc->clickWaveList;
    QVector<SOUND_INDEX>& clickSetList = doc->clickSetList;
    bool& clickFlag = doc->clickFlag;  // the five metronome sounds are loaded
    // sound order
    QStringList& totalList = doc->totalList;
    QStringList& totalFileList = doc->totalFileList;
    QStringList& remainingList = doc->remainingList;
    QVector<quint16>& kitOrderList = doc->kitOrderList;
    // opened kit files
    QVector<READ_RVKD_FILE>& rvkdFile = doc->rvkdFile;
    QString& binFilePath = doc->binFilePath;
    QVector<QString>& recordKitFileList = doc->recordKitFileList;
    QVector<int>& recordKitIndexList = doc->recordKitIndexList;
    bool& loadClickFlag = doc->loadClickFlag;
    bool& clickDeviceFlag = doc->clickDeviceFlag;
    int& currentBinSoundCount = doc->currentBinSoundCount;

    // ---- kit editing state
    quint8 currentKitNum = 0;
    soundKit curKitAttr[KIT_MAX_COUNT];  // the loaders' working copy of each kit

    // ---- files, images and save state
    percussionpadfile cf;
    // The file form of the kits and of the sound table that cf's chunks
    // point at while saving and loading.
    const std::unique_ptr<KitModel::KitImage> fileImage = std::make_unique<KitModel::KitImage>();
    P_KIT_BASE_PARA (&base0)[KIT_MAX_COUNT] = fileImage->base0;
    P_PEDAL_SETTING (&pedal0)[KIT_MAX_COUNT] = fileImage->pedal0;
    P_KIT_PAD_SETTING (&pad0)[KIT_MAX_COUNT][PAD_NUM_MAX] = fileImage->pad0;
    P_SOUND_INDEX (&sound0)[WAVE_MAX_COUNT1] = fileImage->sound0;
    QString savePath;
    quint32 chunkID = 0;
    bool backFlag = false;

    // ---- sound tables and lists
    int index = 0;
    int wave_index = 0;
    quint8 playerStrate = 0;
    QVector<waveKit> waveIndexList;

    // ---- temporary folders
    QString TempDirName;
    QString TempPlayDirName;
    QString TempDirName2;
    QString TempPlayDirName2;
    // Named after this run (services/privatetemp.h), so that a later run
    // removes them should this one die; made again where a cleaner of the
    // temporary folder removes them while the window is open. The save
    // gathers into tmpDir itself (TempPlayDirName names a folder nothing
    // uses, and it is not made); the preview writes into tmpDir2's "PLAY".
    PrivateFolder tmpDir;
    PrivateFolder tmpDir2{QStringLiteral("PLAY")};
    // Why they could not be made at the start (the message shown then).
    QString tempFolderFailure;

    // ---- module connection: the online state and the queues of sounds
    // for the module (model/modulesoundqueue.h)
    ModuleSoundQueue moduleQueue;
    bool& isUDiskFlag = moduleQueue.isUDiskFlag;  // true while not in USB device mode
    QString& currentDirPath = moduleQueue.currentDirPath;
    QStringList& addUsbWaveList = moduleQueue.addUsbWaveList;
    QVector<quint16>& addUsbWaveNumList = moduleQueue.addUsbWaveNumList;
    QStringList& delUsbWaveList = moduleQueue.delUsbWaveList;
    QVector<quint16>& delUsbWaveNumList = moduleQueue.delUsbWaveNumList;
    int& delProgressValue = moduleQueue.delProgressValue;

    // ==== entering USB device mode (device/mainwindow1_device.cpp) ====
    // The File menu's "Select Disk..." refreshes the Select Disk window and
    // shows it; its choice reaches recvFilePath, which forwards to
    // moduleEntry: the module is checked and loaded into a copy of the
    // document, which is swapped in (and the window switched to USB device
    // mode) only when everything was read.
    DeviceDetector* myDetector = nullptr;
    ModuleEntryController* moduleEntry = nullptr;
    std::unique_ptr<ModuleEntryPages> moduleEntryPages;
    QAction* actionSelectDisk = nullptr;
    // currentDirPath (above, on the module queue): the disk root of the module entered.
    void initModuleEntry();
    // The module's sounds (WAV_DATA with the WAV_PRM records) into the
    // sound lists and the rows; 1 when all were read, 0 after a failure that
    // was shown (the lists unchanged). Only in USB device mode.
    int showSoundToInterface();
    // Kit slot kitIndex (0 to 99) of file's kit arrays, read from a module
    // kit file, becomes that kit, its layers resolved against the module's
    // sounds.
    void showKitToInterface(percussionpadfile* file, int kitIndex);

    // The write-through of USB device mode: sendUpdate(flag, kit) reaches
    // recvUpdate (in both programs), which forwards to moduleWrite; the
    // sound jobs run on its worker threads behind window-modal progress.
    ModuleWriteThrough* moduleWrite = nullptr;
    std::unique_ptr<ModuleWritePages> moduleWritePages;
    std::unique_ptr<DriveProvider> moduleDrives;  // the system's removable drives
    void initModuleWrite();
    // The drives the module's presence checks ask (tests hand in a fake).
    void setModuleDriveProvider(const DriveProvider* drives);
    void addUsbWave();
    void deleteUsbWave();
    bool writeGlobalToDevice();
    // Kit kitNum (1 to 100) into its file in the module's KIT folder.
    void writeKitToDevice(QString outDir, int kitNum);
    bool getKitIndexFromWaveList(int kitNum);
    // The confirmed close in USB device mode: waits for the workers, saves
    // the shown kit and writes the change and order lists into SYS.
    bool generateOrderFile();
    // What the close does in USB device mode, once, whichever comes first:
    // the confirmed close, or endAtQuit().
    bool leaveDeviceMode(bool atQuit);
    // A quit that did not pass through the close (a quit signal): the module
    // still gets its change and order lists, without the question
    // (Startup::runWindow, before the window ends).
    void endAtQuit();
    // ==== end of entering USB device mode ====

    // ---- display and view state
    const QString MIME_FORMAT;
    QString FontFamily;
    QString FontFamilyTxt;
    quint16 fontSize_9 = 0;
    quint16 fontSize_12 = 0;
    quint16 fontSize_16 = 0;
    quint16 fontSize_20 = 0;
    strPadWidgetGroup padWidgetGroup[PAD_NUM_MAX];
    bool kitChainUiFlag = false;
    int original_width = 0;
    int original_kit_width = 0;
    int right_original_width = 0;
    quint8 dot = 0;  // current view: 0 Preset Sounds, 1 Kit Chain, 2 Pad Settings
    bool tempMainFlag = false;
    strHHWidgetGroup hhWidgetGroup[HH_NUM_MAX];
    strStepWidgetGroup stepWidgetGroup[STEP_MAX_COUNT];
    bool isDarkMode = false;
    bool isYesOrNo = false;

    // ==== chunk builders, sound order and the in-place module kit write ====
    // kitfiles/mainwindow1_kitfiles.cpp: forwarders into the pure builds of
    // model/kitsave (document in, image out), run on cf and the arrays
    // above; each applies afterwards what the save changes in the document
    // on purpose. The caller sets the file kind (FileKindScope) and runs
    // cf.initFileChunk() first.

    // Global-settings records of the global page.
    using CLICK_SETTING = KitModel::CLICK_SETTING;
    using AUDIO_SETTING = KitModel::AUDIO_SETTING;
    using MIDI_SETTING = KitModel::MIDI_SETTING;
    using LCD_LED_CHUNK = KitModel::LCD_LED_CHUNK;
    using M_NEW_MASTER_EFFECT = KitModel::M_NEW_MASTER_EFFECT;
    using M_PAD_FS_TRIG_ATTR = KitModel::M_PAD_FS_TRIG_ATTR;

    // Fills cf's current-layout global chunk from the document and the
    // global page's value texts; the global records take the page's values
    // and the metronome sound spin box the range 1 to 5.
    void setGlobalFileChunk();
    // Fills cf with all 100 kits, the sound table (5 metronome sounds, then
    // waveAttrList) and both node lists. Layers whose file text names no
    // sound of waveAttrList get no sound in the file and are reported; the
    // others keep the saved wave numbers in the document.
    KitModel::KitChunkReport setAllFileChunk();
    // Fills cf with kit kitIndex (0 to 99) and its sound table.
    KitModel::KitChunkReport setKitIniFileChunk(int kitIndex);
    // kitOrderList, totalList, remainingList, totalFileList from the kits and
    // waveLoadKitAttrList.
    void waveKitOrder();
    // The BIN's sound table and node lists; false (and a table without
    // sounds) when the lists cannot give the five metronome sounds and
    // waveNum sounds.
    bool getClickAndWave(int clicknum, int waveNum);
    // The kit INI's sound table; false when the lists cannot give num sounds.
    bool getWaveFromFile(int num);
    // Rewrites kit kitNum (1 to 100) in place in a module kit file. False,
    // with the file unchanged, when the file is missing, unwritable or
    // shorter than one kit record, or the kit does not exist.
    bool memoryMapExample(const QString& path, int kitNum);
    bool memoryMapExample(const char* path, int kitNum);  // path in UTF-8
    // Writes kit kitNum's packed module record into the first 1,987 bytes
    // of pBuf. False (nothing written) when the kit does not exist.
    bool updateKit(char* pBuf, int kitNum);

    // ==== end of chunk builders ====

    // ==== saving kit files (kitfiles/mainwindow1_kitfiles.cpp) ====
    // SAVE, the kit chain page's SAVE, "Export sound library" and the global
    // INI forward to the KitSaveController; the kit selection dialog skn
    // answers through recvIsClose and recvKitIndexState.
    SelectKitNo* skn = nullptr;
    KitSaveController* kitSave = nullptr;
    bool projectFlag = false;  // set while "Export sound library" runs
    bool isSaveClose = false;  // the kit selection dialog's last answer

    // Creates the kit selection dialog and the save controller (once the
    // temporary folders exist).
    void initKitSave();
    // What the shown pages hold goes into the document, as a save takes it
    // first: a kit name still being typed, the pad settings panel and the
    // kit settings view, when shown.
    // The close does the same before it decides whether to ask.
    void commitShownPages();
    // The re-load after a save that replaced a loaded file, through the
    // import (autoLoadFile; autoLoadKit and autoLoadKitFile).
    void reloadSavedBin(const QString& path);
    void reloadSavedKitInis(const QStringList& paths);
    // The loaded BIN and kit INI files ('/' separators), as the import
    // records them.
    QString loadedBinPath() const;
    QStringList loadedKitIniPaths() const;
    // The same as SAVE. No widget bears the name btnExportAllFile, so it is
    // a method, not a slot connected by name.
    void on_btnExportAllFile_clicked();
    // ==== end of saving kit files ====

    // ==== opening kit files (kitfiles/mainwindow1_kitfiles.cpp) ====
    // The IMPORT button and the menu's "Import sound library" forward to
    // kitImport, which loads into a copy of the document, swaps it in once
    // every chosen file was read and then has the pages below show it
    // (kitImportPages: the window's side of KitImportPages).
    KitImportController* kitImport = nullptr;
    std::unique_ptr<KitImportPages> kitImportPages;
    void initKitImport();
    // Edits since the last open or the last save of the whole document
    // (a close outside USB device mode asks first when there are some).
    UnsavedEdits* unsavedEdits = nullptr;
    // ==== end of opening kit files ====

    // ==== sound library: names, the sound group file, sound use in kits ====
    //   sounds/mainwindow1_sounds.cpp
    // The rules themselves are widget-free: model/soundnames, model/sounduse;
    // the file and the panel models: sounds/soundfilexml, sounds/soundgroupmodel.

    // Sound names and look-ups in the two-level sound models.
    bool checkDisplayName(QString name);
    // The first fallback name free in column 0 (getDisplayName) or column 1
    // (getDisplayName2) of the model's sound rows.
    QString getDisplayName(QString name, QStandardItemModel* ItemModel, QString defaultPrefix, quint8 len);
    QString getDisplayName2(QString name, QStandardItemModel* ItemModel, QString defaultPrefix, quint8 len);
    bool findItemFromModel(QString value, QStandardItemModel* ItemModel, quint8 col);
    QString getNameFromFile(QString fileName);
    int getGroupIndexFromModel(QString group, QStandardItemModel* ItemModel);
    bool isSoundFile(const QString& path);

    // The sound group file and the group tree.
    void importSoundList(QVector<soundfilexml::strSoundGroup>& groupList, QStandardItemModel* ItemModel,
                         QString file);
    void soundListToItemModel(QVector<soundfilexml::strSoundGroup> soundGroupList, QStandardItemModel* ItemModel);
    // The writer of documents of the groups to the file at `place` (found
    // by the one walk of its path at the start; written in the folder that
    // walk ended in), called on the autosave's writing thread, also for the
    // last write when the window goes. It touches nothing of the window:
    // what it needs is its own. When keepAsideFirst (the file could not be
    // read at start-up), the file is kept aside before the first write, and
    // is not written over when it cannot be. A document larger than the
    // reader takes is not written. With a held `lock`, nothing is written
    // once the lock is no longer this editor's (refused).
    static SoundGroupAutosave::Writer soundListWriter(std::shared_ptr<const FilePlace> place, bool keepAsideFirst,
                                                      SoundGroupFileLock* lock = nullptr);
    // From now on each change of the groups is written shortly after it.
    void startSoundListWrites();
    // The close: the groups' last write, before the window goes. When it
    // fails the user sees why and tries again or quits without the changes.
    void finishSoundListWrites();
    // The user's answer to the read-only report: the other editor's lock is
    // taken over, and this editor writes the groups from then on.
    void takeOverSoundList();
    // The group file's lock is no longer this editor's: no more writes, the
    // groups read-only, and the user told once.
    void soundListLockLost();
    void updateSoundGroupList(QStandardItemModel* ItemModel, QVector<soundfilexml::strSoundGroup>& GroupList);
    // Start-up: the file's place for this program and its groups in the tree.
    void initSoundGroupFile();

    // Sound use in kits. type 0: rename from the groups panel, 1: from the
    // sound list. True when the current kit, a hi-hat layer or a list row
    // changed (the caller then redraws the pads).
    bool replaceNameToPadSetting(quint8 type, QString file0, QString name0);
    // The files of waveLoadKitAttrList that the kits use.
    QVector<QString> getSoundFileList();

    QString soundListFileName;
    // The kept names of the groups panel and the drag flags
    // (sounds/soundpanelstate.h).
    SoundPanelState soundPanel;
    QVector<soundfilexml::strSoundGroup>& soundGroupList = soundPanel.soundGroupList;
    QVector<QString>& leftGroupList = soundPanel.leftGroupList;        // group names, bottom row first
    QVector<QVector<QString>>& leftSoundList = soundPanel.leftSoundList; // entry i: sounds of group i
    bool& dropToPadOrRight = soundPanel.dropToPadOrRight;
    int& dragLeftOrRight = soundPanel.dragLeftOrRight;
    QStandardItemModel* hhSoundItemModel = nullptr;  // the pick list of pads and hi-hat layers
    QStandardItem* hhGroup = nullptr;                // its one top item
    QStandardItem* totalGroup = nullptr;             // the sound list's one top item
    QVector<QString>& soundList = doc->soundList;    // names of the sound list's rows

    // ---- the sound list, adding sounds, the groups panel and the preview
    // (sounds/soundlistcontroller, sounds/soundgroupscontroller,
    // sounds/previewcontroller); the methods and slots below forward to them.
    SoundListController* soundListPage = nullptr;
    SoundGroupsController* soundGroups = nullptr;
    // Writes the group file shortly after each change of the groups, and a
    // last time when the window goes. None when another editor holds the
    // group file.
    SoundGroupAutosave* soundListAutosave = nullptr;
    // This editor's hold on the group file, from the start until after the
    // last write (sounds/soundgroupfilelock.h).
    std::unique_ptr<SoundGroupFileLock> soundListLock;
    // Where the group file lies: its path walked once at the start, the
    // folder it ended in held open for the lock, the reads and the writes
    // (model/fileplace.h).
    std::shared_ptr<const FilePlace> soundListPlace;
    bool soundListReadOnly() const;
    PreviewController* preview = nullptr;
    PreviewPlayer* player2 = nullptr;
    std::unique_ptr<SoundPreviewSource> previewSource;

    // The sound list: a new empty model (its top item "waveList"), the
    // name cache from the rows, lock and unlock of the selected sounds.
    void initTotalItemModel();
    void getRightSoundList();
    void lockSound();
    void unlockSound();
    // Adds the request's files: type 3 to the local group named in the
    // request, type 4 to the sound list (sound is not used).
    void addFileToGroupList(quint8 sound, strSoundGroup* group, QStandardItemModel* ItemModel, quint8 type);
    // The preview player, the sound group file and the "Default" group.
    void initSoundPlay();

    // The player the preview row plays through: Qt Multimedia unless a
    // factory was set before the window is built (tests set a silent one).
    using PreviewPlayerFactory = std::function<PreviewPlayer*(QObject* parent)>;
    static void setPreviewPlayerFactory(PreviewPlayerFactory factory);
    // Stops the preview's conversion of a sound, if any, with nothing said
    // (the close, a page change).
    void stopPreviewConversion();

    // ---- sound information on selection, sound order, metronome sounds and
    // sound export (sounds/mainwindow1_sounds.cpp; the logic lives in
    // sounds/soundselection, model/soundlistorder, sounds/soundorderfile,
    // sounds/metronomelist and sounds/soundexport).
    SoundSelectionController* soundSelection = nullptr;
    // Checks the sound and shows its format; true when it may be used.
    bool showWaveInfo(QString name, QString file);
    // The rows of the sound list in an order, with the pick list following.
    void showSoundOrder(int mode);
    // Kit sounds copied out of an opened kit file into outFileName; its
    // size, 0 on failure.
    qint64 getBinOrIniWaveFileSize(const QString& waveFileName, const QString& outFileName);

    // The metronome list of the global page.
    QStandardItemModel* clickListItemModel = nullptr;
    bool userFlag = true;  // the next import reads the program's metronome_sound folder
    void initClickItemModel();
    // The rows of the metronome list from clickList.
    void showClickRows();
    // ==== end of sound library ====

    // ==== kit editor: kit page, pad settings, effects, link groups, pad map,
    // global page (editor/mainwindow1_editor.cpp). The page logic lives in
    // the controllers of editor/; the methods and slots below forward to them.
    KitPageController* kitPage = nullptr;      // owns the one current kit
    GlobalPageController* globalPage = nullptr;
    KitChainPageController* chainPage = nullptr;
    KitNameController* kitNames = nullptr;
    KitCopyController* kitCopier = nullptr;
    // Sounds, kits and audio files dropped onto the window's drop targets
    // (editor/dropcontroller.h); the window's event filter forwards there.
    DropController* drops = nullptr;
    // The pad map's context menu and the two copy dialogs (windows of their
    // own, deleted with the window); made only when the temporary folders
    // exist.
    QMenu* pad_menu = nullptr;
    QAction* pad_copy = nullptr;
    QAction* pad_clear = nullptr;
    CopyPadFunc* copy_pad = nullptr;
    CopyKitFunc* kitCopy = nullptr;
    bool isUpdateKitNum = false;  // a typed kit number was already sent to the module

    // Start state of the global page and of the kit page (the 100 new kits).
    void initGlobalSet();
    void initKitSet();
    // Default MIDI note of input pad (0 to 18).
    quint8 searchDefaultMidiCode(unsigned char pad);

    // Commits the kit settings view into kit number kitNumber, which must be
    // the kit it shows; nothing when the view is not on screen.
    void on_btnSaveOneKitSet_clicked(quint8 kitNumber);
    // Commits the pad settings panel into the pad it shows.
    void on_savePadSetBtn_clicked(int padNum);
    void on_savePadSetBtn_clicked();
    // Shows kit number kitNumber (1 to 100) again from the document.
    void updateKitNo(int kitNumber);
    // Shows kit index of kits on the pad map; currentKitNum becomes 255 when
    // there is no such kit.
    void dispPadList(QVector<soundKit> kits, quint8 index);
    void disPad(soundKit* kit, quint8 pad);
    // With flag set, kit index becomes the pad map's kit and is shown.
    void dispKitinList(bool flag, quint8 index);
    // The pad map's context menu, built once.
    void initPadMenu();

    // Hi-hat page: slot hhNum (0 to 4) of kit, whose index kitnum is only
    // checked against the kits; the pick list new and empty, rebuilt from
    // the document's sound list, or without one row.
    void disHHList(soundKit* kit, quint8 kitnum, quint8 hhNum);
    void initHHListItemModel();
    void updateHHsoundList1();
    void updateHHsoundList(int row);

    // Kit names: the kit-name rule, and a kit's new name reaching its record
    // and the name lists (the receivers of sendKitNameChanged).
    bool checkDisplayKitName(QString name);
    void recvKitNameList(QString name, int num);
    void updateKitNameAndNo(QString name, quint8 num);
    // Whether a child row of a top row of model holds value (trimmed) in
    // column col; a name not yet in column 1 of model, made from name.
    bool findKitItemFromModel(QString value, QStandardItemModel* model, quint8 col);
    QString getDisplayKitName(QString name, QStandardItemModel* model, QString defaultPrefix, quint8 len);

    // Kit chain page: set-up, its step widgets, the steps of the chain
    // shown, the kit list's rows from the page's names, the page's names
    // handed to the kits, and the chains of a loaded file.
    void initKitChainSet();
    void initKitChainStep();
    void disKitStep();
    // Shows step (0 to 19) of the chain shown; chain is the record shown.
    void disKit(KIT_CHAIN* chain, int step);
    void updateKitChainNameList();
    void updateKitNameToMainInterface();
    void recvKitChainMeg(QVector<KIT_CHAIN> chains);

    // Value tables of the pad page.
    quint8 searchPanIndex(QString pan);
    quint8 searchWavePitch(qint8 key);
    qint8 searchWavePitchKey(quint8 value);
    QString searchLoop(quint8 value);
    QString searchMidiGate(quint8 value);
    QString searchKitPadMode(quint8 value);
    quint8 searchColorIndex(int position);
    int searchColor(QString colour);
    // ==== end of kit editor ====

signals:
    void sendTipMes(QString tipMes);
    // Hands the kit chains and kit names of the Kit Chain view to the kit editor.
    void sendKitChainInfo(QVector<KIT_CHAIN> chains, QVector<QString> names);
    void sendLabelSize(int width, int flag);
    void sendWave1G();
    void sendWaveDone();
    // In USB device mode: flag 0 deletes, 1 adds the queued sounds, 2 writes
    // the global settings, 3 only checks the connection; a kit number 1 to
    // 100 then writes that kit.
    void sendUpdate(int flag, int kitNumber);
    void themeChanged();
    // The kit selection dialog's names and flags (0 = chosen).
    void sendKitNameList(QVector<QString> names);
    void sendKitIndexList(QVector<int> flags);
    // Kit index num is now called name (a loaded kit, a copy).
    void sendKitNameChanged(QString name, int num);
    // The kit chains of a loaded file (nine records).
    void sendKitChainMeg(QVector<KIT_CHAIN> chains);
    // The source kit number of the Kit Copy dialogs.
    void sendSrcKit(int kitNumber);
    // The kit number and pad number (1 to 9) of a Pad Copy.
    void sendInitPad(int kitNumber, int padNumber);
    // The exported file names and their folder, for the result window.
    void sendAllNameList(QStringList names, QString folder);
    // Runs the import after a wait (recvLoadSave); nothing emits it yet.
    void sendLoadSave(bool flag);
#if ZQE_FLAVOUR_MAC
    // Announces a drag of the sound lists; nothing emits it yet.
    void sendDragItem(bool moving);
#endif

protected:
    // Drag and drop on the pads, hi-hat layers, kit-chain steps, the sound
    // list and the sound groups (editor/mainwindow1_editor.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void initDisplay(int wd, int flag);

    void on_btnKitMove_clicked();
    void on_btnKitChain_clicked();
    void on_btnSoundKit_clicked();
    void on_actionGlobal_Setting_triggered();
    void on_actionBack_to_main_interface_triggered();
    void on_actionKit_Setiing_triggered();
    void on_actionAbout_Tonvale_Editor_triggered();

    // Saving kit files (kitfiles/mainwindow1_kitfiles.cpp).
    void on_btnSave_clicked();
    void on_btnKitChainSave_clicked();
    void on_actionExport_All_triggered();
    void on_btnGlobal_clicked();
    void on_rbtBack_clicked();
    void recvIsClose(bool confirmed);
    void recvKitIndexState(QVector<int> flags);

    // Kit editor (editor/mainwindow1_editor.cpp).
    void on_kitNoSpinBox_valueChanged(int value);
    void on_upPageBtn_clicked();
    void on_downPageBtn_clicked();
    void on_kitNumber_textEdited(const QString& text);
    void on_padNoComboBox_currentIndexChanged(int index);
    void on_mode_currentIndexChanged(int index);
    void on_kitEffect1_currentIndexChanged(int index);
    void on_kitEffect2_currentIndexChanged(int index);
    void on_kitEffect3_currentIndexChanged(int index);
    void on_activeFx_currentIndexChanged(int index);
    void on_effect1_ctrl1_valueChanged(int value);
    void on_effect1_ctrl2_valueChanged(int value);
    void on_effect1_ctrl3_valueChanged(int value);
    void on_effect2_ctrl1_valueChanged(int value);
    void on_effect2_ctrl2_valueChanged(int value);
    void on_effect2_ctrl3_valueChanged(int value);
    void on_effect3_ctrl1_valueChanged(int value);
    void on_effect3_ctrl2_valueChanged(int value);
    void on_effect3_ctrl3_valueChanged(int value);
    void on_effect4_ctrl1_valueChanged(int value);
    void on_effect4_ctrl2_valueChanged(int value);
    void on_effect4_ctrl3_valueChanged(int value);
    void on_valueChanged(int value);
    void on_linkGroupComboBox_currentIndexChanged(int index);
    void on_padLink1ComboBox_currentIndexChanged(int index);
    void on_padLink2ComboBox_currentIndexChanged(int index);
    void on_globalPadComboBox_currentIndexChanged(int index);
    void on_masterEffectComboBox_currentIndexChanged(int index);
    void on_btnClear_clicked();
    void on_btnClearHHWave_clicked();
    void on_hhLayer1SpinBox_editingFinished();
    void on_hhLayer2SpinBox_editingFinished();
    void on_hhLayer3SpinBox_editingFinished();
    void on_kitNameLineEdit_editingFinished();
    void on_btnRenameKit_clicked();
    void on_btnCopyKit_clicked();
    void on_kitChainNoSpinBox_valueChanged(int chain);
    void on_rBtnKitChainOn_clicked();
    void on_rBtnKitChainOff_clicked();
    void on_btnSureKitChain_clicked();
    void on_btnClearStep_clicked();
    void on_kitListtreeView_pressed(const QModelIndex& index);
    void on_moveUpKit_clicked();
    void on_moveDownKit_clicked();

    // Pad menu, kit copy and kit chains (connected in the constructor).
    void rightMenu(QString objectName);
    void recvInteration(QString objectName);
    void clearPad();
    void copyPad();
    void recvDstPad(int kit, int srcPad, int dstPad);
    void recvDstKitClick(int flag);
    void recvDstKit(int kitNumber);
    void recvKitChainInfo(QVector<KIT_CHAIN> chains, QVector<QString> names);

#if !ZQE_FLAVOUR_MAC
    void checkTheme(bool mode);
    void recvYesOrNo(int flag);
#endif
#if ZQE_FLAVOUR_MAC
    // Drag and selection hooks of the sound-group list (macOS program).
    void dragMoveItem(bool moving);
    void handleSelectiongChanged();
    // Shows the texts of the sound-group list's selected cells on the status bar.
    void processSelection();
#endif
    void recvOK();

    // Sound library (sounds/mainwindow1_sounds.cpp).
    void on_addWaveGroup_clicked();
    void on_delWaveGroup_clicked();
    void on_addWaveFile_clicked();
    void on_waveGroupTreeView_pressed(const QModelIndex& index);
    void on_soundListTreeView_pressed(const QModelIndex& index);
    void on_tbtAddWave_clicked();
    void on_tbtDel_clicked();
    void deleteWaveFromList();
    void deleteWaveFromList1();
    void soundListItemModelChanged(QStandardItem* item);
    void hhListItemModelChanged(QStandardItem* item);
    void totalListItemModelChanged(QStandardItem* item);
    void on_playBtn2_clicked();
    void on_stopBtn2_clicked();
    void on_loopBtn2_clicked();
    void on_waveHorizontalSlider2_sliderMoved(int position);
    void on_volumeHorizontalSlider2_valueChanged(int value);
    // Sound information, order, metronome and export.
    void selectItemChanged(const QModelIndex& index);
    void on_totalWaveTreeView_pressed(const QModelIndex& index);
    void recvSelectItem(bool flag);
    void leftSelectItemChanged(const QModelIndex& index);
    void leftHHSelectItemChanged(const QModelIndex& index);
    void on_defaultRbtn_clicked();
    void on_kitRbtn_clicked();
    void on_upRbtn_clicked();
    void on_DownRbtn_clicked();
    void on_customRbtn_clicked();
    void on_btnImportRightWave_clicked();
    void on_btnExportRightWave_clicked();
    void on_actionRenumber_triggered();
    void on_btnImportClickWave_clicked();
    void on_btnDelClick_clicked();
    void on_clickWaveTreeView_pressed(const QModelIndex& index);
    void on_clickSoundNoSpinBox_valueChanged(int value);
    void exportWave();
public slots:
    // The Select Disk window's choice (device/mainwindow1_device.cpp).
    void recvFilePath(QString filePath);
    // The write-through request (device/mainwindow1_device.cpp).
    void recvUpdate(int addOrDelFlag, int kitIndex);

private slots:
    void showSelectDisk();

    // Opening kit files (kitfiles/mainwindow1_kitfiles.cpp).
    void on_btnLoadFile_clicked();
    void on_actionImport_All_triggered();
    void recvLoadSave(bool flag);

private:
    void initSoundPanels();
    void soundListReplaced(QStandardItemModel* model);
    void connectPickList();
    void redrawCurrentKit();
    void attachSoundListSelection();
    void attachPickListSelection();
    QString moduleSoundFolder() const;

    void initKitEditor();
    void initDrops();
    void makeCopyDialogs();
    void recvKitLeft(int kitNumber, bool typed);
    void recvKitMoved(int from, int to);
    void makeTempFolders();
    void disableTempFolderActions();
    void storeKitNameOfField(int kitNumber);

    bool tempFoldersReady = false;
    // A close came during a save or an export and waits for its end.
    bool closeHeld = false;
    bool deviceModeLeft = false;  // leaveDeviceMode() has run
#if ZQE_FLAVOUR_MAC
    // The look of the tool buttons' icons (the form's are the light ones).
    bool buttonIconsDark = false;
#endif
    // The sound group file existed at start-up but could not be read; it is
    // kept aside before the file is written again (by the writer, which
    // keeps its own flag from then on).
    bool soundListUnreadable = false;
};
