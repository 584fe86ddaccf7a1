// The window's kit editor: the controllers of the kit page (with the pad
// settings panel, the effects, the link groups and the pad map) and of the
// global page, built on the form's widgets, and the slots that forward to
// them.
#include "app/mainwindow1.h"

#include "app/mystyle.h"
#include "app/palettelook.h"
#include "editor/copykitfunc.h"
#include "editor/copypadfunc.h"
#include "editor/dropcontroller.h"
#include "editor/globalpagecontroller.h"
#include "editor/kitchainpagecontroller.h"
#include "editor/kitcopycontroller.h"
#include "editor/kitnamecontroller.h"
#include "editor/kitpagecontroller.h"
#include "editor/kitselection.h"
#include "editor/lineedit.h"
#include "editor/padlabel.h"
#include "model/kitdefaults.h"
#include "model/kitedits.h"
#include "model/kitnamerule.h"
#include "model/padvalues.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "ui_mainwindow1.h"
#if ZQE_FLAVOUR_MAC
#include "platform/macos/kittreeview.h"
#endif

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>

// Gathers the form's widgets into one KitEditorWidgets bundle and builds the kit page controller
// from it, then the kit-name and kit-copy controllers that lean on it, then the global page
// controller. doc is dereferenced, and hhWidgetGroup and padWidgetGroup must already hold their
// widgets, since their labels are copied here; every controller made here has the window as
// parent.
void MainWindow1::initKitEditor()
{
    KitEditorWidgets w;
    KitPageWidgets& p = w.page;
    p.dialogParent = this;
    p.views = ui->left_stackedWidget;
    p.kitNumber = ui->kitNumber;
    p.kitNo = ui->kitNoSpinBox;
    p.kitNameLabel = ui->kitNameLabel;
    p.kitName = ui->kitNameLineEdit;
    p.volume = ui->kitVolumeSpinBox;
    p.tempo = ui->kitTempoSpinBox;
    p.bottomColour = ui->bottomColorComboBox;
    p.workColour = ui->workColorComboBox;
    p.pedalType = ui->pedalType;
    for (int i = 0; i < HH_NUM_MAX; ++i)
        p.hhName[i] = hhWidgetGroup[i].lableA;
    p.hhLayer[0] = ui->hhLayer1SpinBox;
    p.hhLayer[1] = ui->hhLayer2SpinBox;
    p.hhLayer[2] = ui->hhLayer3SpinBox;
    p.hhLayer[3] = ui->hhLayer4SpinBox;
    p.hhLayer[4] = ui->hhLayer5SpinBox;
    p.layerLabel[0] = ui->labLayer1;
    p.layerLabel[1] = ui->labLayer2;
    p.layerLabel[2] = ui->labLayer3;
    p.layerLabel[3] = ui->labLayer4;

    PadPanelWidgets& d = w.pad;
    d.padNo = ui->padNoComboBox;
    d.midiCode = ui->midiCodeSpinBox;
    d.midiChannel = ui->midiChannelComboBox;
    d.midiGate = ui->midiGate;
    d.extCtrl = ui->extCtrl;
    d.padOutput = ui->padOutput;
    d.tempoSync = ui->tempoSync;
    d.waveAName = ui->waveAName;
    d.waveBName = ui->waveBName;
    d.waveAVolume = ui->waveAVolumeSpinBox;
    d.waveBVolume = ui->waveBVolumeSpinBox;
    d.waveAPan = ui->waveACenter;
    d.waveBPan = ui->waveBPan;
    d.waveAPitch = ui->waveAPitch;
    d.waveBPitch = ui->waveBPitch;
    d.waveADecay = ui->waveADecay;
    d.waveBDecay = ui->waveBDecay;
    d.muteGroup = ui->muteGroup;
    d.mode = ui->mode;
    d.loop = ui->loop;
    d.trigType = ui->trigType;
    d.velocity = ui->velocity;
    d.dynamic = ui->dynamic;
    d.polyMono = ui->polyMono;

    EffectWidgets& e = w.effects;
    e.dialogParent = this;
    e.type[0] = ui->kitEffect1;
    e.type[1] = ui->kitEffect2;
    e.type[2] = ui->kitEffect3;
    e.type[3] = ui->activeFx;
    e.number[0] = ui->effect1_no;
    e.number[1] = ui->effect2_no;
    e.number[2] = ui->effect3_no;
    e.number[3] = ui->effect4_no;
    // Rows are the four effect slots (the fourth chosen through activeFx), columns their three
    // controls; the same table is walked again at the end of this method to hook the range
    // warning, so both uses see the same twelve boxes.
    QSpinBox* const controls[4][3] = {{ui->effect1_ctrl1, ui->effect1_ctrl2, ui->effect1_ctrl3},
        {ui->effect2_ctrl1, ui->effect2_ctrl2, ui->effect2_ctrl3},
        {ui->effect3_ctrl1, ui->effect3_ctrl2, ui->effect3_ctrl3},
        {ui->effect4_ctrl1, ui->effect4_ctrl2, ui->effect4_ctrl3}};
    // Laid out like controls, so label [i][c] names spin box [i][c].
    QLabel* const labels[4][3] = {{ui->lab_effect1_ctrl1, ui->lab_effect1_ctrl2, ui->lab_effect1_ctrl3},
        {ui->lab_effect2_ctrl1, ui->lab_effect2_ctrl2, ui->lab_effect2_ctrl3},
        {ui->lab_effect3_ctrl1, ui->lab_effect3_ctrl2, ui->lab_effect3_ctrl3},
        {ui->lab_effect4_ctrl1, ui->lab_effect4_ctrl2, ui->lab_effect4_ctrl3}};
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            e.control[i][c] = controls[i][c];
            e.label[i][c] = labels[i][c];
        }
    }

    w.links.dialogParent = this;
    w.links.group = ui->linkGroupComboBox;
    w.links.first = ui->padLink1ComboBox;
    w.links.second = ui->padLink2ComboBox;

    // Both labels are handed over for every input; the pad map writes a B label only for inputs
    // below EXTEND_INPUT_NUM.
    for (int i = 0; i < PAD_NUM_MAX; ++i) {
        w.padMap.labelA[i] = padWidgetGroup[i].lableA;
        w.padMap.labelB[i] = padWidgetGroup[i].lableB;
    }
    // The same kit-name field also goes to the kit page bundle and, below, to the kit-name
    // controller, so all three write one widget.
    w.padMap.kitName = ui->kitNameLineEdit;
    w.padMap.kitNameLabel = ui->kitNameLabel;
    w.hiHat.pickView = ui->soundListTreeView;
    w.hiHat.viewStyle = myStyle;

    // Built first: the kit-name controller takes its selection and the kit-copy controller takes
    // the page itself.
    kitPage = new KitPageController(*doc, w, this);
#if ZQE_FLAVOUR_MAC
    // Only the macOS build, in dark mode, replaces the pad panel's selector sheets.
    if (isDarkMode) {
        kitPage->padPanel().setStateSheets(
            PaletteLook::padSelectorDisabledSheet(true), PaletteLook::padSelectorEnabledSheet(true));
    }
#endif
    connect(kitPage, &KitPageController::kitLeft, this, &MainWindow1::recvKitLeft);
    // The sound library reaches the pick list through the window's members.
    connect(&kitPage->hiHat(), &HiHatPageController::pickListReplaced, this, [this](QStandardItemModel* model) {
        // Both members are refreshed on each replacement, so code reading hhSoundItemModel or
        // hhGroup sees the current pick list.
        hhSoundItemModel = model;
        hhGroup = kitPage->hiHat().pickGroup();
    });
    // currentKitNum follows the page's current kit, narrowed to quint8; dispPadList and
    // dispKitinList also write it.
    connect(kitPage, &KitPageController::currentKitChanged, this,
        [this](int index) { currentKitNum = quint8(index); });

    KitNameWidgets names;
    names.dialogParent = this;
    names.field = ui->kitNameLineEdit;
    names.settingsLabel = ui->kitNameLabel;
    // Takes the kit page's selection, so it works on whichever kit the page has selected.
    kitNames = new KitNameController(*doc, kitPage->selection(), names, this);
    kitCopier = new KitCopyController(*doc, *kitPage, this, this);
    // Each new copy source is re-emitted as sendSrcKit, which reaches the kit-name field here and
    // the Kit Copy dialog once makeCopyDialogs has run.
    connect(kitCopier, &KitCopyController::sourceChanged, this, &MainWindow1::sendSrcKit);

    // The kit-name field's own Kit Copy dialog: its entry asks for the
    // source kit, its answer comes back here.
    LineEdit* field = ui->kitNameLineEdit;
    connect(field, &LineEdit::sendClickRight, this, &MainWindow1::recvDstKitClick);
    connect(this, &MainWindow1::sendSrcKit, field, &LineEdit::recvSrcKit);
    connect(field, &LineEdit::sendMainDstKit, this, &MainWindow1::recvDstKit);
    // sendKitNameChanged feeds two slots in connection order: the name lists are updated first,
    // then kitNames stores the name, with the number narrowed to quint8.
    connect(this, &MainWindow1::sendKitNameChanged, this, &MainWindow1::recvKitNameList);
    connect(this, &MainWindow1::sendKitNameChanged, this,
        [this](const QString& name, int num) { updateKitNameAndNo(name, quint8(num)); });

    GlobalPageWidgets g;
    g.version = ui->version;
    g.editEffect = ui->labEditEffect;
    g.effectOff = ui->labEffectOFF;
    g.masterEffect = ui->masterEffectComboBox;
    g.effectNo = ui->effectType;
    g.effectCtrl[0] = ui->effectCtrl1;
    g.effectCtrl[1] = ui->effectCtrl2;
    g.effectCtrl[2] = ui->effectCtrl3;
    g.input = ui->globalPadComboBox;
    g.type = ui->labType;
    g.sensivity = ui->labSensivity;
    g.curve = ui->curveLabel;
    g.maskTime = ui->maskTimeLabel;
    g.retrigLevel = ui->labRetrigLevel;
    g.antiCross = ui->antiCrossLabel;
    g.threshold = ui->thresholdLabel;
    g.dynamicRange = ui->labDynamicRange;
    g.recLevel = ui->labRecLevel;
    g.autoState = ui->labAutoState;
    g.loopClick = ui->labLoopClick;
    g.loopQtz = ui->labLoopQtz;
    g.loopMeas = ui->labLoopMeas;
    g.loopMeasIndex = ui->labLoopMeasIndex;
    g.recPad = ui->labRecPad;
    g.clickSoundNo = ui->clickSoundNoSpinBox;
    g.clickName = ui->clickNameLab;
    g.clickInterval = ui->clickInterval;
    g.clickPan = ui->clickPan;
    g.clickVolume = ui->clickVolume;
    g.clickOutput = ui->clickOutput;
    g.audioVolume = ui->audioVolume;
    g.btAudioVolume = ui->btAudioVolume;
    g.systanGain = ui->systanGain;
    g.audioOutput = ui->audioOutput;
    g.globalCH = ui->globalCH;
    g.midiExtCtrl = ui->midiExtCtrl;
    g.midiSync = ui->midiSync;
    g.softThru = ui->softThru;
    g.pcSw = ui->pcSwLabel;
    g.ccSw = ui->ccSwLabel;
    g.fxCtrl1CC = ui->fxCtrl1CCLabel;
    g.fxCtrl2CC = ui->fxCtrl2CCLabel;
    g.lcdContrast = ui->lcdContrast;
    g.ledType = ui->ledTypeComboBox;
    g.ledLogo = ui->ledLogoComboBox;
    g.tempoIndicate = ui->tempoIndicateLabel;
    // Built on the same document as the kit page; initGlobalSet fills it later.
    globalPage = new GlobalPageController(*doc, g, this);

    // The range warning runs after each control row's own slot, which the
    // form connected by name.
    for (const auto& row : controls) {
        // Twelve boxes share this slot, which receives only the value, not which box changed.
        for (QSpinBox* box : row)
            connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &MainWindow1::on_valueChanged);
    }
}

// Builds nothing until both the sound list page and the sound groups exist; while drops is null,
// eventFilter passes every event on. The controller gets every pad, hi-hat and step box as well as
// both sound views.
void MainWindow1::initDrops()
{
    if (!soundListPage || !soundGroups)
        return;
    DropWidgets d;
    d.dialogParent = this;
    d.kitNumber = ui->kitNumber;
    d.kitNo = ui->kitNoSpinBox;
    for (int i = 0; i < PAD_NUM_MAX; ++i) {
        d.padGroup[i] = padWidgetGroup[i].group;
        d.padLabelA[i] = padWidgetGroup[i].lableA;
        d.padLabelB[i] = padWidgetGroup[i].lableB;
    }
    d.hiHatArea = ui->pedalWidget;
    for (int i = 0; i < HH_NUM_MAX; ++i)
        d.hiHatBox[i] = hhWidgetGroup[i].group;
    d.leftStack = ui->left_stackedWidget;
    d.stepArea = ui->stepWidget;
    for (int i = 0; i < STEP_MAX_COUNT; ++i)
        d.stepBox[i] = stepWidgetGroup[i].group;
    d.chainNo = ui->kitChainNoSpinBox;
    d.groupsArea = ui->left_stackedSoundWidget;
    d.groupsView = ui->waveGroupTreeView;
    d.rightStack = ui->right_stackedWidget;
    d.listArea = ui->right_stackedWidgetPage1;
    d.listView = ui->totalWaveTreeView;
    drops = new DropController(*doc, *soundListPage, *soundGroups, moduleQueue, soundPanel, d, this);
}

// The hi-hat area and the step area install the window as their filter, so drops onto them arrive
// here; true from the drop controller ends the event's handling, anything else goes to
// QMainWindow.
bool MainWindow1::eventFilter(QObject* watched, QEvent* event)
{
    if (drops && drops->filter(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow1::initGlobalSet()
{
    globalPage->initialise();
}

// After the page is initialised, at most KIT_MAX_COUNT kit records are copied into curKitAttr;
// with a shorter kitAttrList the remaining entries keep their old contents.
void MainWindow1::initKitSet()
{
    kitPage->initialise();
    for (int k = 0; k < KIT_MAX_COUNT && k < kitAttrList.size(); ++k)
        curKitAttr[k] = kitAttrList.at(k);
}

quint8 MainWindow1::searchDefaultMidiCode(unsigned char pad)
{
    return KitDefaults::midiNote(pad);
}

// Reports the kit just left to the module as update type 3, never while isUDiskFlag is set. A
// typed departure is skipped the first time and sets isUpdateKitNum, which nothing here clears:
// typed departures from kit 4 and then kit 7 send only 7, while non-typed departures are always
// sent. The flag test comes first, so typed departures while isUDiskFlag is set do not use up the
// skip.
void MainWindow1::recvKitLeft(int kitNumber, bool typed)
{
    if (isUDiskFlag)
        return;
    // The module gets the kit just left; a typed number only from the
    // second one on.
    if (!typed || isUpdateKitNum)
        emit sendUpdate(3, kitNumber);
    if (typed)
        isUpdateKitNum = true;
}

// ---- kit switching and the kit commit

void MainWindow1::on_btnSaveOneKitSet_clicked(quint8 kitNumber)
{
    if (kitPage)
        kitPage->commitKit(kitNumber);
}

// Remembers the shown kit, switches, and reports the old kit only when the shown kit really
// changed, passing typed as false so it is always sent while isUDiskFlag is clear. Example:
// showing kit 3, value 5 leads to recvKitLeft(3, false) and update (3, 3); a value that leaves the
// shown kit unchanged sends nothing.
void MainWindow1::on_kitNoSpinBox_valueChanged(int value)
{
    if (!kitPage)
        return;
    // The kit settings view's own spin box: in USB device mode the kit left
    // goes to the module, as with the arrows.
    const int left = kitPage->shownKit();
    kitPage->switchTo(value);
    if (kitPage->shownKit() != left)
        recvKitLeft(left, false);
}

void MainWindow1::updateKitNo(int kitNumber)
{
    if (kitPage)
        kitPage->showKit(kitNumber);
}

void MainWindow1::on_upPageBtn_clicked()
{
    if (kitPage)
        kitPage->previousKit();
}

void MainWindow1::on_downPageBtn_clicked()
{
    if (kitPage)
        kitPage->nextKit();
}

void MainWindow1::on_kitNumber_textEdited(const QString& text)
{
    if (kitPage)
        kitPage->kitNumberEdited(text);
}

// ---- pad map

void MainWindow1::dispPadList(QVector<soundKit> kits, quint8 index)
{
    // kits arrives by value. When the pad map has no kit at index, it blanks the map and
    // currentKitNum becomes EMPTY_KIT_NUM; a valid index leaves currentKitNum alone.
    if (kitPage && !kitPage->padMap().showKit(kits, index))
        currentKitNum = EMPTY_KIT_NUM;
}

void MainWindow1::disPad(soundKit* kit, quint8 pad)
{
    // A null kit is ignored, and showPad ignores pad numbers outside the pad map's range.
    if (kitPage && kit)
        kitPage->padMap().showPad(*kit, pad);
}

// ---- pad settings

void MainWindow1::on_padNoComboBox_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->padPanel().padChosen(index);
}

// With pad 2 shown, padNum 4 commits nothing.
void MainWindow1::on_savePadSetBtn_clicked(int padNum)
{
    // The panel holds the values of the pad it shows, and only those.
    if (kitPage && padNum == kitPage->padPanel().currentPad())
        kitPage->padPanel().commit();
}

// Commits whichever pad the panel shows, with no pad check.
void MainWindow1::on_savePadSetBtn_clicked()
{
    if (kitPage)
        kitPage->padPanel().commit();
}

void MainWindow1::on_mode_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->padPanel().modeChosen(index);
}

// ---- effects

void MainWindow1::on_kitEffect1_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->effects().typeChosen(0, index);
}

void MainWindow1::on_kitEffect2_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->effects().typeChosen(1, index);
}

void MainWindow1::on_kitEffect3_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->effects().typeChosen(2, index);
}

void MainWindow1::on_activeFx_currentIndexChanged(int index)
{
    // The active effect is the fourth row, addressed by EffectsController::ActiveFx rather than by
    // a plain index.
    if (kitPage)
        kitPage->effects().typeChosen(EffectsController::ActiveFx, index);
}

// Each expansion defines one form slot named with its 1-based effect and control and passes both
// 0-based: on_effect2_ctrl3_valueChanged calls controlChanged(1, 2, value).
#define ZQE_EFFECT_CONTROL_SLOT(effect, control)                                  \
    void MainWindow1::on_effect##effect##_ctrl##control##_valueChanged(int value) \
    {                                                                             \
        if (kitPage)                                                              \
            kitPage->effects().controlChanged(effect - 1, control - 1, value);    \
    }
ZQE_EFFECT_CONTROL_SLOT(1, 1)
ZQE_EFFECT_CONTROL_SLOT(1, 2)
ZQE_EFFECT_CONTROL_SLOT(1, 3)
ZQE_EFFECT_CONTROL_SLOT(2, 1)
ZQE_EFFECT_CONTROL_SLOT(2, 2)
ZQE_EFFECT_CONTROL_SLOT(2, 3)
ZQE_EFFECT_CONTROL_SLOT(3, 1)
ZQE_EFFECT_CONTROL_SLOT(3, 2)
ZQE_EFFECT_CONTROL_SLOT(3, 3)
ZQE_EFFECT_CONTROL_SLOT(4, 1)
ZQE_EFFECT_CONTROL_SLOT(4, 2)
ZQE_EFFECT_CONTROL_SLOT(4, 3)
#undef ZQE_EFFECT_CONTROL_SLOT

void MainWindow1::on_valueChanged(int value)
{
    // Connected in initKitEditor to the twelve effect control boxes only.
    if (kitPage)
        kitPage->effects().warnIfOutOfRange(value);
}

// ---- link groups

void MainWindow1::on_linkGroupComboBox_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->links().groupChosen(index);
}

void MainWindow1::on_padLink1ComboBox_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->links().firstChosen(index);
}

void MainWindow1::on_padLink2ComboBox_currentIndexChanged(int index)
{
    if (kitPage)
        kitPage->links().secondChosen(index);
}

// ---- global page

void MainWindow1::on_globalPadComboBox_currentIndexChanged(int index)
{
    if (globalPage)
        globalPage->showInput(index);
}

void MainWindow1::on_masterEffectComboBox_currentIndexChanged(int index)
{
    if (globalPage)
        globalPage->showMasterEffect(index);
}

// ---- value tables

quint8 MainWindow1::searchPanIndex(QString pan)
{
    return PadValues::panValue(pan);
}

quint8 MainWindow1::searchWavePitch(qint8 key)
{
    return PadValues::pitchValue(key);
}

// The value-table lookups forward to PadValues; only this one narrows its result, to qint8.
qint8 MainWindow1::searchWavePitchKey(quint8 value)
{
    return qint8(PadValues::pitchKey(value));
}

QString MainWindow1::searchLoop(quint8 value)
{
    return PadValues::loop().text(value);
}

QString MainWindow1::searchMidiGate(quint8 value)
{
    return PadValues::midiGate().text(value);
}

QString MainWindow1::searchKitPadMode(quint8 value)
{
    return PadValues::padMode().text(value);
}

quint8 MainWindow1::searchColorIndex(int position)
{
    return PadValues::colourCode(position);
}

// Walks the LED colour table and returns the value of the first entry whose shown name equals
// colour: OFF and MayGreen are compared as stored, every other name through tr. No match gives 0.
int MainWindow1::searchColor(QString colour)
{
    // "OFF" and "MayGreen" as they stand, the other names translated.
    const PadValues::ValueTable& t = PadValues::ledColour();
    for (int i = 0; i < t.size(); ++i) {
        const QString& name = t.at(i).text;
        const bool plain = name == QLatin1String("OFF") || name == QLatin1String("MayGreen");
        // The byte array is held in a variable so constData stays valid while tr reads it.
        const QByteArray source = name.toLatin1();
        if (colour == (plain ? name : tr(source.constData())))
            return t.at(i).value;
    }
    return 0;
}

// ---- pad map menu and CLEAR

void MainWindow1::initPadMenu()
{
    pad_menu = new QMenu(this);
    pad_copy = new QAction(tr("Pad Copy "), this);
    pad_clear = new QAction(tr("Clear Assignments"), this);
    pad_menu->addAction(pad_copy);
    pad_menu->addSeparator();
    pad_menu->addAction(pad_clear);
    pad_menu->setFixedSize(150, 60);
    for (const strPadWidgetGroup& pad : padWidgetGroup) {
        for (QLabel* label : {pad.lableA, pad.lableB}) {
            if (auto* l = qobject_cast<PadLabel*>(label)) {
                connect(l, &PadLabel::clickRight, this, &MainWindow1::rightMenu);
                connect(l, &PadLabel::clickLeft, this, &MainWindow1::recvInteration);
            }
        }
    }
    connect(pad_clear, &QAction::triggered, this, &MainWindow1::clearPad);
    connect(pad_copy, &QAction::triggered, this, &MainWindow1::copyPad);
    if (kitPage)
        kitPage->padMenu().setMenu(pad_menu, pad_copy, pad_clear);
}

// The two copy dialogs are made without a parent, so they are separate top-level windows. The
// menu's padCopyRequested is forwarded as sendInitPad to the Pad Copy dialog, whose answer returns
// through recvDstPad; the Kit Copy dialog is fed by sendSrcKit and answers through recvDstKit. The
// closing emit gives both the dialog and the name field the current source.
void MainWindow1::makeCopyDialogs()
{
    copy_pad = new CopyPadFunc(nullptr);
    connect(this, &MainWindow1::sendInitPad, copy_pad, &CopyPadFunc::recvSrcPad);
    connect(copy_pad, &CopyPadFunc::sendDstPad, this, &MainWindow1::recvDstPad);
    kitCopy = new CopyKitFunc(nullptr);
    connect(kitCopy, &CopyKitFunc::sendDstKit, this, &MainWindow1::recvDstKit);
    connect(this, &MainWindow1::sendSrcKit, kitCopy, &CopyKitFunc::recvSrcKit1);
    if (kitPage) {
        PadMenuController& menu = kitPage->padMenu();
        menu.setCopyDialog(copy_pad);
        connect(&menu, &PadMenuController::padCopyRequested, this, &MainWindow1::sendInitPad);
    }
    if (kitCopier)
        emit sendSrcKit(kitCopier->source());
}

void MainWindow1::dispKitinList(bool flag, quint8 index)
{
    // A false flag changes nothing; otherwise currentKitNum takes index before the pad map is
    // drawn, and dispPadList sets it to EMPTY_KIT_NUM if kitAttrList has no kit at index.
    if (!flag)
        return;
    currentKitNum = index;
    dispPadList(kitAttrList, index);
}

void MainWindow1::rightMenu(QString objectName)
{
    // Pops the menu at the mouse position; nothing appears when the name belongs to no pad label
    // or no kit is selected.
    if (kitPage)
        kitPage->padMenu().rightPress(objectName, QCursor::pos());
}

void MainWindow1::recvInteration(QString)
{
    // The label name is ignored: any left press clears the highlight sheet from every pad label.
    if (kitPage)
        kitPage->padMenu().leftPress();
}

void MainWindow1::clearPad()
{
    if (kitPage)
        kitPage->padMenu().clearLayer();
}

void MainWindow1::copyPad()
{
    if (kitPage)
        kitPage->padMenu().openPadCopy();
}

void MainWindow1::recvDstPad(int kit, int srcPad, int dstPad)
{
    // The numbers are 1-based; the pad menu controller takes an answer of all zeros as no copy.
    if (kitPage)
        kitPage->padMenu().padCopyAnswered(kit, srcPad, dstPad);
}

void MainWindow1::on_btnClear_clicked()
{
    // Commits the shown kit, then clears the selected kit's sounds through KitEdits.
    if (kitPage)
        kitPage->padMenu().clearKit();
}

// ---- hi-hat page

void MainWindow1::disHHList(soundKit* kit, quint8 kitnum, quint8 hhNum)
{
    // A null kit is ignored; kitnum and hhNum are passed on unchanged.
    if (kitPage && kit)
        kitPage->hiHat().showSlot(*kit, kitnum, hhNum);
}

void MainWindow1::initHHListItemModel()
{
    // Makes the hi-hat pick list, then lets the pedal area take drops, which reach the drop
    // controller through eventFilter.
    if (kitPage)
        kitPage->hiHat().newPickList();
    // Sounds dropped onto the hi-hat slots pass the window's event filter.
    ui->pedalWidget->setAcceptDrops(true);
    ui->pedalWidget->installEventFilter(this);
}

void MainWindow1::updateHHsoundList1()
{
    // The pick list mirrors the right-hand list's model from now on (the
    // document's sound records while there is none).
    if (kitPage)
        kitPage->hiHat().setSoundList(totalListItemModel);
}

void MainWindow1::updateHHsoundList(int row)
{
    if (kitPage)
        kitPage->hiHat().removePickListRow(row);
}

void MainWindow1::on_btnClearHHWave_clicked()
{
    if (kitPage)
        kitPage->hiHat().clear();
}

void MainWindow1::on_hhLayer1SpinBox_editingFinished()
{
    // Only the first three hi-hat layer boxes have editingFinished slots here; the index passed is
    // 0-based.
    if (kitPage)
        kitPage->hiHat().layerEdited(0);
}

void MainWindow1::on_hhLayer2SpinBox_editingFinished()
{
    if (kitPage)
        kitPage->hiHat().layerEdited(1);
}

void MainWindow1::on_hhLayer3SpinBox_editingFinished()
{
    if (kitPage)
        kitPage->hiHat().layerEdited(2);
}

// ---- kit names

bool MainWindow1::checkDisplayKitName(QString name)
{
    return KitNameRule::matchesPattern(name);
}

void MainWindow1::recvKitNameList(QString name, int num)
{
    // num is a 0-based index into the document's kit name list; an out-of-range num changes
    // nothing, and the kit chain's name list is updated only when it is long enough.
    if (num < 0 || num >= doc->kitNameList.size())
        return;
    doc->kitNameList[num] = name;
    if (num < kitChainNameList.size())
        kitChainNameList[num] = name;
}

void MainWindow1::updateKitNameAndNo(QString name, quint8 num)
{
    if (kitNames)
        kitNames->store(num, name);
}

bool MainWindow1::findKitItemFromModel(QString value, QStandardItemModel* model, quint8 col)
{
    return KitNameController::modelHolds(value, model, col);
}

QString MainWindow1::getDisplayKitName(QString name, QStandardItemModel* model, QString defaultPrefix, quint8 len)
{
    // Asks KitNameRule for a unique name, testing each candidate against column 1 of model.
    return KitNameRule::uniqueName(name, defaultPrefix, len,
        [model](const QString& candidate) { return KitNameController::modelHolds(candidate, model, 1); });
}

void MainWindow1::on_kitNameLineEdit_editingFinished()
{
    if (kitNames)
        kitNames->editingFinished();
}

void MainWindow1::on_btnRenameKit_clicked()
{
    if (kitNames)
        kitNames->renameRequested();
}

// ---- kit copy

void MainWindow1::on_btnCopyKit_clicked()
{
    // Needs both the controller and the dialog. The current source is sent before showing, so the
    // dialog opens on it; show, raise and activateWindow bring it to the front even when it is
    // already open.
    if (!kitCopy || !kitCopier)
        return;
    emit sendSrcKit(kitCopier->source());
    kitCopy->show();
    kitCopy->raise();
    kitCopy->activateWindow();
}

void MainWindow1::recvDstKitClick(int)
{
    // A right click on the kit-name field only refreshes the copy source the field holds; the int
    // is unused.
    if (kitCopier)
        emit sendSrcKit(kitCopier->source());
}

void MainWindow1::recvDstKit(int kitNumber)
{
    // Both Kit Copy dialogs answer here. The destination kit goes to the module as update type 3
    // only when the copier accepts the answer and isUDiskFlag is clear.
    if (kitCopier && kitCopier->answer(kitNumber) && !isUDiskFlag)
        emit sendUpdate(3, kitNumber);
}

// ---- kit chain page

void MainWindow1::initKitChainSet()
{
    // Runs first because the step boxes and labels are read from stepWidgetGroup just below.
    initKitChainStep();
    KitChainWidgets c;
    c.dialogParent = this;
    c.kitList = ui->kitListtreeView;
    for (int i = 0; i < STEP_MAX_COUNT; ++i) {
        c.stepBox[i] = stepWidgetGroup[i].group;
        c.stepLabel[i] = stepWidgetGroup[i].labStep;
    }
    c.chainNo = ui->kitChainNoSpinBox;
    c.on = ui->rBtnKitChainOn;
    c.off = ui->rBtnKitChainOff;
    c.viewStyle = myStyle;
    chainPage = new KitChainPageController(*doc, c, this);
    connect(chainPage, &KitChainPageController::kitMoved, this, &MainWindow1::recvKitMoved);
    // In USB device mode a kit renamed in the kit list goes to the module.
    connect(chainPage, &KitChainPageController::kitRenamed, this, [this](int k) {
        // k is 0-based; the module is sent the 1-based kit number.
        if (!isUDiskFlag)
            emit sendUpdate(3, k + 1);
    });
    // Both signals are connected before initialise, so anything it emits already reaches the
    // window.
    chainPage->initialise();
    // Kits dropped onto the steps pass the window's event filter.
    ui->stepWidget->setAcceptDrops(true);
    ui->stepWidget->installEventFilter(this);

    // The window connects these to itself, so emitting sendKitChainInfo runs recvKitChainInfo
    // straight away in the same thread.
    connect(this, &MainWindow1::sendKitChainInfo, this, &MainWindow1::recvKitChainInfo);
    connect(this, &MainWindow1::sendKitChainMeg, this, &MainWindow1::recvKitChainMeg);
}

void MainWindow1::initKitChainStep()
{
    // Pairs the twenty step group boxes with their labels by step index in stepWidgetGroup.
    QGroupBox* const boxes[STEP_MAX_COUNT] = {ui->groupStep1, ui->groupStep2, ui->groupStep3, ui->groupStep4,
        ui->groupStep5, ui->groupStep6, ui->groupStep7, ui->groupStep8, ui->groupStep9, ui->groupStep10,
        ui->groupStep11, ui->groupStep12, ui->groupStep13, ui->groupStep14, ui->groupStep15, ui->groupStep16,
        ui->groupStep17, ui->groupStep18, ui->groupStep19, ui->groupStep20};
    QLabel* const labels[STEP_MAX_COUNT] = {ui->step1Lab, ui->step2Lab, ui->step3Lab, ui->step4Lab, ui->step5Lab,
        ui->step6Lab, ui->step7Lab, ui->step8Lab, ui->step9Lab, ui->step10Lab, ui->step11Lab, ui->step12Lab,
        ui->step13Lab, ui->step14Lab, ui->step15Lab, ui->step16Lab, ui->step17Lab, ui->step18Lab, ui->step19Lab,
        ui->step20Lab};
    for (int i = 0; i < STEP_MAX_COUNT; ++i)
        stepWidgetGroup[i] = {boxes[i], labels[i]};
}

void MainWindow1::disKitStep()
{
    if (chainPage)
        chainPage->showSteps();
}

void MainWindow1::disKit(KIT_CHAIN*, int step)
{
    if (chainPage)
        chainPage->showStep(step);
}

void MainWindow1::updateKitChainNameList()
{
    if (chainPage)
        chainPage->rebuildList();
}

void MainWindow1::updateKitNameToMainInterface()
{
    if (chainPage)
        chainPage->takeBack(kitChainList, kitChainNameList);
}

void MainWindow1::recvKitChainMeg(QVector<KIT_CHAIN> chains)
{
    if (chainPage)
        chainPage->takeLoadedChains(chains);
}

void MainWindow1::recvKitChainInfo(QVector<KIT_CHAIN> chains, QVector<QString> names)
{
    // Returns if either page is missing. The selection number is 1-based: number 4 shows kit 4 and
    // pad list index 3.
    if (!chainPage || !kitPage)
        return;
    chainPage->takeBack(chains, names);
    // The kit pages show the current kit with the names handed over.
    const int n = kitPage->selection().number();
    kitPage->showKit(n);
    dispPadList(kitAttrList, quint8(n - 1));
}

void MainWindow1::on_kitChainNoSpinBox_valueChanged(int chain)
{
    if (chainPage)
        chainPage->chainChosen(chain);
}

void MainWindow1::on_rBtnKitChainOn_clicked()
{
    if (chainPage)
        chainPage->onClicked();
}

void MainWindow1::on_rBtnKitChainOff_clicked()
{
    if (chainPage)
        chainPage->offClicked();
}

void MainWindow1::on_btnSureKitChain_clicked()
{
    if (!chainPage)
        return;
    // Confirms the chain and hands the lists to recvKitChainInfo through the self-connection;
    // then, while isUDiskFlag is clear, sends update type 2 with 0.
    chainPage->confirm();
    emit sendKitChainInfo(kitChainList, kitChainNameList);
    if (!isUDiskFlag)
        emit sendUpdate(2, 0);
}

void MainWindow1::on_btnClearStep_clicked()
{
    if (chainPage)
        chainPage->clearSteps();
}

void MainWindow1::on_kitListtreeView_pressed(const QModelIndex& index)
{
#if ZQE_FLAVOUR_MAC
    // A double click edits the name cell instead of dragging the kit.
    if (isKitDoubleClick) {
        // One press uses up the double-click flag.
        isKitDoubleClick = false;
        return;
    }
#endif
    if (!chainPage)
        return;
    // Null mime data means there is no draggable kit at index, so no drag starts. exec blocks
    // until the drop ends, and the QDrag takes ownership of the data.
    QMimeData* data = chainPage->dragData(index);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void MainWindow1::on_moveUpKit_clicked()
{
    // Unsaved edits of the shown kit go into the document before the kits are reordered.
    if (kitPage)
        kitPage->commitShown();
    if (chainPage)
        chainPage->moveKit(KitEdits::Direction::Up);
}

void MainWindow1::on_moveDownKit_clicked()
{
    if (kitPage)
        kitPage->commitShown();
    if (chainPage)
        chainPage->moveKit(KitEdits::Direction::Down);
}

void MainWindow1::recvKitMoved(int from, int to)
{
    // The moved kit is the current kit at its new place.
    if (kitPage)
        kitPage->showKit(to + 1);
    if (!isUDiskFlag) {
        emit sendUpdate(3, from + 1);
        emit sendUpdate(3, to + 1);
    }
}
