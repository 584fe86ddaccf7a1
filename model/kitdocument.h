#pragma once
// The editor's document: the 100 kits, the kit chains, the global settings,
// the sound lists, the metronome lists and the sound order. One object of
// it lives for the whole run; the main window keeps the member names it has
// always used as references bound to it (kitAttrList, clickList, ...).
//
// The data are plain public members, grouped by area in KitDocumentData, so
// that code reads and writes them directly. Whoever changes them tells the
// listeners through the notify methods. A load builds a second document (or
// a KitDocumentData) aside and swaps it in once the whole file was read;
// references bound to the live document stay valid across the swap.
//
// Adding a member: put it into the section of its area in KitDocumentData
// with its start value; swap, copy and the staging document take it along.

#include "globalsettings.h"
#include "kiteditorrecords.h"
#include "kitconstants.h"
#include "kitmodel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace KitModel {

// The nine kit chains of the global settings: chain i lives in row i of the
// record at position i of kitChainList. A plain record (no member
// initialisers): `KIT_CHAIN c{}` is all zero.
struct KIT_CHAIN {
    quint8 isChainOpen;
    quint8 kit_chain;
    quint8 kit_chain_No;
    quint8 curKitChain[KIT_CHAIN_COUNT][KIT_CHAIN_STEPS];  // kit numbers 1 to 100, 0 for an empty step
};

} // namespace KitModel

// Everything the document holds, one section per area. The kit editor's
// per-kit records (kiteditorrecords.h) are one of them.
struct KitDocumentData : KitEditorRecords {
    using soundKit = KitModel::soundKit;
    using SOUND_INDEX = KitModel::SOUND_INDEX;
    using SOUND_LIST_INFO = KitModel::SOUND_LIST_INFO;
    using KIT_CHAIN = KitModel::KIT_CHAIN;

    // ---- kits
    QVector<soundKit> kitAttrList;  // the 100 kits, kit index 0 to 99
    QVector<int> kitIndexList;      // per kit, 0 when it is chosen for saving

    // ---- kit chains
    QVector<KIT_CHAIN> kitChainList;
    QVector<QString> kitChainNameList;  // kit names as the kit-chain view lists them

    // ---- global settings
    quint16 version = 0;  // version word written into a BIN
    quint8 curEditEffect = 0;
    quint8 curEffectOFF = 0;
    KitModel::M_NEW_MASTER_EFFECT meffChunk1[KitModel::MASTER_EFFECT_COUNT];
    KitModel::CLICK_SETTING clckChunk;
    KitModel::AUDIO_SETTING audoChunk;
    KitModel::MIDI_SETTING midiChunk;
    KitModel::LCD_LED_CHUNK lcedChunk;
    QVector<KitModel::M_PAD_FS_TRIG_ATTR> padTrigList1;  // trigger attributes of the 19 inputs
    quint8 curRecLevel = 60;
    quint8 curAutoState = 1;
    quint8 curLoopClick = 1;
    quint8 curLoopQtz = 1;
    quint8 curLoopMeas = 1;
    quint8 curLoopMeasIndex = 0;
    quint8 curRecPad = 0;

    // ---- sound lists
    QVector<SOUND_LIST_INFO> waveList;          // sounds of the loaded files and their data sources
    QVector<SOUND_INDEX> waveAttrList;          // sound records of the loaded files
    QVector<SOUND_INDEX> waveLoadKitAttrList;   // sound records of the right-hand list
    QVector<QString> soundList;                 // names of the right-hand list's rows, as before an edit

    // ---- metronome sounds
    QVector<SOUND_LIST_INFO> clickList;      // the metronome sounds
    QVector<SOUND_LIST_INFO> clickWaveList;  // their data sources
    QVector<SOUND_INDEX> clickSetList;       // their gathered records
    bool clickFlag = false;                  // the five metronome sounds are loaded

    // ---- opened kit files
    QVector<KitModel::READ_RVKD_FILE> rvkdFile;  // the opened BIN and kit INI files whose sounds stay in them
    QString binFilePath;                         // the BIN that is loaded; empty when none is
    QVector<QString> recordKitFileList;          // the kit INI files loaded, one per kit number
    QVector<int> recordKitIndexList;             // their kit numbers (1 to 100), in the same order
    bool loadClickFlag = false;    // the loaded BIN holds exactly five metronome sounds
    bool clickDeviceFlag = false;  // the metronome sounds come from the module
    int currentBinSoundCount = 0;  // entries of the loaded BIN's sound table

    // ---- sound order
    QStringList totalList;          // labels of every sound, those the kits use first
    QStringList totalFileList;      // distinct file texts the kits use, in order of first use
    QStringList remainingList;      // labels of the sounds no kit uses
    QVector<quint16> kitOrderList;  // wave numbers minus 1, in the order of totalList
};

class KitDocument : public QObject, public KitDocumentData
{
    Q_OBJECT

public:
    explicit KitDocument(QObject* parent = nullptr);
    ~KitDocument() override;

    KitDocumentData& data() { return *this; }
    const KitDocumentData& data() const { return *this; }

    // Exchanges every member with other; no signal is emitted (call
    // notifyAllChanged() on the live document afterwards).
    void swap(KitDocument& other);
    void swap(KitDocumentData& other);
    // Takes every member from other; no signal is emitted.
    void assign(const KitDocumentData& other);

    // ---- notify methods: the one way the signals below are emitted
    void notifyKitChanged(int index) { emit kitChanged(index); }
    void notifyKitsReset() { emit kitsReset(); }
    void notifyKitChainsChanged() { emit kitChainsChanged(); }
    void notifyGlobalChanged() { emit globalChanged(); }
    void notifySoundsChanged() { emit soundsChanged(); }
    void notifyClickSoundsChanged() { emit clickSoundsChanged(); }
    void notifyOrderChanged() { emit orderChanged(); }
    // Every signal but kitChanged, e.g. after a swap.
    void notifyAllChanged();

signals:
    void kitChanged(int index);  // kit index 0 to 99
    void kitsReset();            // the kit list as a whole (count, order, a load)
    void kitChainsChanged();
    void globalChanged();
    void soundsChanged();
    void clickSoundsChanged();
    void orderChanged();
};
