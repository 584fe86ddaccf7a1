/*
 * Builds bare widgets parented to one root widget, filled with the item lists and ranges the
 * controller tests expect, then puts the kit page, global page, kit chain, kit name and kit copy
 * controllers over one shared document. The constructor connects the widgets' change signals
 * before it initialises any controller, so the values set during initialisation already travel
 * through those signals. The helper methods act as a user would: they set a widget and let it emit
 * its signal, or emit that signal themselves. viewsDisagree reads every view back against the
 * document, and kitChunkBytes serialises the document's kits.
 */
#include "editorfixture.h"

#include "editor/elidedlabel.h"
#include "editor/kitselection.h"
#include "editor/padlabel.h"
#include "model/kitbuilder.h"
#include "model/percussionpadfile1.h"

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <memory>

namespace {

// Returns the decimal texts from `from` to `to` inclusive. For example, numbers(1, 3) gives "1",
// "2", "3", and from greater than to gives an empty list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// Like numbers, but each text is put after prefix, so prefixed("PAD", 1, 2) gives "PAD1", "PAD2".
QStringList prefixed(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

EditorFixture::EditorFixture()
{
    // Every widget made here gets root as its Qt parent, so root deletes them all when the fixture
    // is destroyed. The lambdas only shorten the creation.
    auto combo = [this](const QStringList& items) {
        auto* c = new QComboBox(&root);
        c->addItems(items);
        return c;
    };
    // The range is set before the value. A new QSpinBox is ranged 0..99, so the first hi-hat
    // layer's 100 would be clamped to 99 if the order were reversed.
    auto spin = [this](int min, int max, int value) {
        auto* s = new QSpinBox(&root);
        s->setRange(min, max);
        s->setValue(value);
        return s;
    };
    auto label = [this](const QString& text) { return new QLabel(text, &root); };
    // The sound-name labels are of the form's classes.
    auto nameLabel = [this](const QString& text) {
        auto* l = new ElidedLabel(&root);
        l->setText(text);
        return l;
    };

    // Three empty pages make up the view stack: showPads picks index 0 and showSettings picks the
    // settings page.
    views = new QStackedWidget(&root);
    for (int i = 0; i < 3; ++i)
        views->addWidget(new QWidget(views));

    // Nineteen inputs: PAD1 to PAD9 at indexes 0 to 8, TRIG1 to TRIG8 at 9 to 16, and FS1 and FS2
    // at 17 and 18. The pad combo and the global input combo share this list.
    const QStringList inputs = prefixed("PAD", 1, 9) + prefixed("TRIG", 1, 8) + QStringList{"FS1", "FS2"};
    // The pans run from L16 down to L1, then Center, then R1 to R16: 33 entries, with Center at
    // index 16.
    QStringList pans = prefixed("L", 1, 16);
    std::reverse(pans.begin(), pans.end());
    pans << "Center" << prefixed("R", 1, 16);
    const QStringList colours{"OFF", "Red", "Green", "Blue", "Orange", "ZeOrange", "Yellow", "GreBlue", "MayGreen",
        "LigGreen", "LigBlue", "Cyan", "Purple", "AntPink", "HtViolet", "PrlViolet"};

    KitPageWidgets& p = w.page;
    p.views = views;
    // The kit number field and the kit spin box both start at the first kit, 1.
    p.kitNumber = new QLineEdit(QStringLiteral("1"), &root);
    p.kitNo = spin(1, 100, 1);
    p.kitNameLabel = label(QString());
    p.kitName = new QLineEdit(&root);
    p.volume = spin(0, 100, 0);
    p.tempo = spin(20, 240, 20);
    p.bottomColour = combo(colours);
    p.workColour = combo(colours);
    p.pedalType = combo(prefixed("HiHat-Control-PAD", 1, 9) + prefixed("HiHat-Control-TRIG", 1, 4)
        + QStringList{"HiHat-Control-TRIG5/TRIG6", "HiHat-Control-TRIG7/TRIG8"});
    for (auto*& n : p.hhName)
        n = nameLabel(QString());
    p.hhLayer[0] = spin(6, 126, 100);
    p.hhLayer[1] = spin(4, 124, 80);
    p.hhLayer[2] = spin(2, 122, 40);
    p.hhLayer[3] = spin(0, 0, 0);
    p.hhLayer[4] = spin(0, 127, 0);
    p.layerLabel[0] = label("127");
    p.layerLabel[1] = label("99");
    p.layerLabel[2] = label("79");
    p.layerLabel[3] = label("39");

    PadPanelWidgets& d = w.pad;
    d.padNo = combo(inputs);
    d.midiCode = spin(0, 127, 0);
    // Sixteen channel numbers, then "Global CH" at index 16.
    d.midiChannel = combo(numbers(1, 16) << "Global CH");
    d.midiGate = label("OFF");
    d.extCtrl = label("OFF");
    d.padOutput = label("1");
    d.tempoSync = label("OFF");
    d.waveAName = nameLabel("/");
    d.waveBName = nameLabel("/");
    d.waveAVolume = spin(0, 100, 0);
    d.waveBVolume = spin(0, 100, 0);
    d.waveAPan = combo(pans);
    d.waveBPan = combo(pans);
    d.waveAPitch = spin(-12, 12, 0);
    d.waveBPitch = spin(-12, 12, 0);
    d.waveADecay = combo({"OFF", "1", "2", "3", "4"});
    d.waveBDecay = combo({"OFF", "1", "2", "3", "4"});
    // OFF sits at index 0, so mute group k sits at index k.
    d.muteGroup = combo(QStringList{"OFF"} + numbers(1, 9));
    d.mode = combo({"Wave A Only", "Wave B Only", "Simultaneously", "Switch", "Round Robin"});
    d.loop = combo({"OFF", "*2", "*4", "*8", "Infinite"});
    d.trigType = combo({"Shot", "Alt"});
    d.velocity = spin(0, 255, 0);
    d.dynamic = combo({"OFF", "ON"});
    d.polyMono = combo({"Mono", "Poly"});

    EffectWidgets& e = w.effects;
    const QStringList kitTypes{"OFF", "DELAY", "REV1", "REV2", "PLATE", "GATE", "PA VOCAL", "CHORUS"};
    const QStringList activeTypes{"OFF", "DELAY", "ECHO_PITCH", "PITCH SHIFT", "PING PONG", "REV1", "REV2",
        "SPRING VERB", "PLATE", "GATE", "PA VOCAL", "CHORUS", "FLANGER", "REV_TREMELO", "REV_FLANGER",
        "REV_CHORUS"};
    // The first three effects get the shorter kit list and the rest get the active list. Each
    // effect has three control boxes with labels numbered from 1, such as "Effect1 Ctrl1:".
    for (int i = 0; i < EffectWidgets::Effects; ++i) {
        e.type[i] = combo(i < 3 ? kitTypes : activeTypes);
        e.number[i] = combo(numbers(0, 4));
        for (int c = 0; c < 3; ++c) {
            e.control[i][c] = spin(0, 999, 0);
            e.label[i][c] = label(QStringLiteral("Effect%1 Ctrl%2:").arg(i + 1).arg(c + 1));
        }
    }

    // OFF at index 0 moves every input up one: PAD1 is index 1 and Trig8 is index 17. The foot
    // switches are not in this list.
    const QStringList linkInputs = QStringList{"OFF"} + prefixed("PAD", 1, 9) + prefixed("Trig", 1, 8);
    w.links.group = combo(numbers(1, 5));
    w.links.first = combo(linkInputs);
    w.links.second = combo(linkInputs);

    // Object names are padded to two digits, so pad index 0 gets labPad01a and index 9 gets
    // labPad10a. Only pads below EXTEND_INPUT_NUM get a B label, and viewsDisagree skips a null B
    // label.
    for (int i = 0; i < KitModel::PAD_NUM_MAX; ++i) {
        // Named as the form names them.
        w.padMap.labelA[i] = new PadLabel(&root);
        w.padMap.labelA[i]->setObjectName(QStringLiteral("labPad%1a").arg(i + 1, 2, 10, QLatin1Char('0')));
        if (i < KitModel::EXTEND_INPUT_NUM) {
            w.padMap.labelB[i] = new PadLabel(&root);
            w.padMap.labelB[i]->setObjectName(QStringLiteral("labPad%1b").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
    }
    // The pad map uses the kit page's own name field and label, so both parts of w point at the
    // same two widgets.
    w.padMap.kitName = p.kitName;
    w.padMap.kitNameLabel = p.kitNameLabel;
    w.hiHat.pickView = new QTreeView(&root);

    c.kitList = new QTreeView(&root);
    // Each step label is a child of its step box, which is in turn a child of root.
    for (int i = 0; i < KitChains::STEP_COUNT; ++i) {
        c.stepBox[i] = new QGroupBox(&root);
        c.stepLabel[i] = new QLabel(c.stepBox[i]);
    }
    c.chainNo = spin(1, 8, 1);
    c.on = new QRadioButton(QStringLiteral("ON"), &root);
    c.off = new QRadioButton(QStringLiteral("OFF"), &root);

    g.version = label("1.01");
    g.editEffect = label("0");
    g.effectOff = label("0");
    g.masterEffect = combo(numbers(1, 64));
    g.effectNo = label("/");
    // This loop's c shadows the member c only inside the loop. Every effect control label starts
    // at "0".
    for (auto*& c : g.effectCtrl)
        c = label("0");
    g.input = combo(inputs);
    // All of these settings labels start as "?". Each pointer is taken by address so the loop can
    // create the label in place.
    for (QLabel** l : {&g.type, &g.sensivity, &g.curve, &g.maskTime, &g.retrigLevel, &g.antiCross, &g.threshold,
             &g.dynamicRange, &g.recLevel, &g.autoState, &g.loopClick, &g.loopQtz, &g.loopMeas, &g.loopMeasIndex,
             &g.recPad, &g.clickName, &g.clickInterval, &g.clickPan, &g.clickVolume, &g.clickOutput,
             &g.audioVolume, &g.btAudioVolume, &g.systanGain, &g.audioOutput, &g.globalCH, &g.midiExtCtrl,
             &g.midiSync, &g.softThru, &g.pcSw, &g.ccSw, &g.fxCtrl1CC, &g.fxCtrl2CC, &g.lcdContrast,
             &g.tempoIndicate})
        *l = label("?");
    g.clickSoundNo = spin(0, 99, 0);
    g.ledType = combo({"OFF", "Type1", "Type2"});
    g.ledLogo = combo({"OFF", "ColorFul", "Red", "Green", "Blue", "Orange", "ZeOrange", "Yellow", "GreBlue",
        "MayGreen", "LigGreen", "LigBlue", "Cyan", "Purple", "AntPink", "HtViolet", "PrlViolet"});

    // The controllers are made only after every widget exists. Each sub-panel's connectWidgets
    // hooks up its own widgets' signals.
    page.reset(new KitPageController(doc, w));
    page->padPanel().connectWidgets();
    page->effects().connectWidgets();
    page->links().connectWidgets();
    // The kit spin box and the kit number field reach the page controller through these two
    // connections, which typeKitNumber and viewsDisagree depend on.
    QObject::connect(p.kitNo, qOverload<int>(&QSpinBox::valueChanged), page.data(), &KitPageController::switchTo);
    QObject::connect(p.kitNumber, &QLineEdit::textEdited, page.data(), &KitPageController::kitNumberEdited);
    global.reset(new GlobalPageController(doc, g));
    global->connectWidgets();

    chains.reset(new KitChainPageController(doc, c));
    QObject::connect(c.chainNo, qOverload<int>(&QSpinBox::valueChanged), chains.data(),
        &KitChainPageController::chainChosen);
    QObject::connect(c.on, &QRadioButton::clicked, chains.data(), &KitChainPageController::onClicked);
    QObject::connect(c.off, &QRadioButton::clicked, chains.data(), &KitChainPageController::offClicked);

    KitNameWidgets n;
    n.field = p.kitName;
    n.settingsLabel = p.kitNameLabel;
    // The name controller takes the page controller's selection, so it can only be made after
    // page.
    names.reset(new KitNameController(doc, page->selection(), n));
    QObject::connect(p.kitName, &QLineEdit::editingFinished, names.data(), &KitNameController::editingFinished);
    copier.reset(new KitCopyController(doc, *page, nullptr));

    // Initialisation comes after every connection: the global page first, then the kit page, its
    // hi-hat pick list, and the chain page.
    global->initialise();
    page->initialise();
    page->hiHat().newPickList();
    chains->initialise();
}

// Once this body ends, members are destroyed in reverse order of declaration: copier, names,
// chains, global and page first, then doc, and root last with all its widgets. So the widgets
// still exist while the controllers are torn down.
EditorFixture::~EditorFixture()
{
    // The name field must not finish an edit into a controller being
    // destroyed.
    QObject::disconnect(w.page.kitName, nullptr, nullptr, nullptr);
}

// setText on its own never emits editingFinished, so the signal is emitted by hand. Through the
// connection made in the constructor, it reaches the name controller.
void EditorFixture::editKitName(const QString& name)
{
    w.page.kitName->setText(name);
    emit w.page.kitName->editingFinished();
}

// kitIndex is zero-based and must name an existing row, since a missing child is null. Column 1
// holds the name and column 0 the number. Setting the item's text changes the model, which is how
// the edit reaches the chain controller.
void EditorFixture::editListName(int kitIndex, const QString& name)
{
    chains->groupItem()->child(kitIndex, 1)->setText(name);
}

// The row's name cell, column 1, is the index made current.
void EditorFixture::selectListKit(int kitIndex)
{
    c.kitList->setCurrentIndex(chains->groupItem()->child(kitIndex, 1)->index());
}

QString EditorFixture::viewsDisagree() const
{
    QStringList out;
    // n is the one-based kit number held by the page controller's selection, and the document's
    // list is zero-based. For example, with kit 3 selected, the field and spin box must read 3,
    // while the record's kit_no and both name-list lookups use 2.
    const int n = const_cast<KitPageController&>(*page).selection().number();
    const KitModel::soundKit& kit = doc.kitAttrList.at(n - 1);
    auto expect = [&out](const QString& where, const QString& shown, const QString& wanted) {
        if (shown != wanted)
            out << QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(where, shown, wanted);
    };
    expect(QStringLiteral("kit number field"), w.page.kitNumber->text(), QString::number(n));
    expect(QStringLiteral("kit spin box"), QString::number(w.page.kitNo->value()), QString::number(n));
    expect(QStringLiteral("record kit_no"), QString::number(kit.kit_no), QString::number(n - 1));
    expect(QStringLiteral("kit-name field"), w.page.kitName->text(), kit.kit_name);
    expect(QStringLiteral("kit-name label"), w.page.kitNameLabel->text(), kit.kit_name);
    expect(QStringLiteral("main page's name list"), doc.kitNameList.value(n - 1), kit.kit_name);
    expect(QStringLiteral("kit chain page's name list"), doc.kitChainNameList.value(n - 1), kit.kit_name);
    // Every row of the kit list is checked, not only the current kit. A missing row's cells
    // compare as empty text.
    for (int k = 0; k < doc.kitAttrList.size(); ++k) {
        const QStandardItem* number = chains->groupItem()->child(k, 0);
        const QStandardItem* name = chains->groupItem()->child(k, 1);
        expect(QStringLiteral("kit list number of row %1").arg(k), number ? number->text() : QString(),
            QString::number(k + 1));
        expect(QStringLiteral("kit list name of row %1").arg(k), name ? name->text() : QString(),
            doc.kitAttrList.at(k).kit_name);
        expect(QStringLiteral("record kit_no of kit %1").arg(k + 1), QString::number(doc.kitAttrList.at(k).kit_no),
            QString::number(k));
    }
    // Pad labels are checked against the current kit's sound names: soundName0 for A and
    // soundName1 for B.
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
        expect(QStringLiteral("pad %1 A").arg(p + 1), w.padMap.labelA[p]->text(), kit.kpadChunk[p].soundName0);
        if (w.padMap.labelB[p])
            expect(QStringLiteral("pad %1 B").arg(p + 1), w.padMap.labelB[p]->text(), kit.kpadChunk[p].soundName1);
    }
    // Step names are worked out for the chain the chain spin box currently shows.
    for (int s = 0; s < KitChains::STEP_COUNT; ++s) {
        expect(QStringLiteral("step %1").arg(s + 1), c.stepLabel[s]->text(),
            KitChains::stepName(doc.kitChainList, doc.kitChainNameList, c.chainNo->value(), s));
    }
    // The mismatches are joined with "; ", so an empty string means every view agrees.
    return out.join(QStringLiteral("; "));
}

void EditorFixture::choosePad(int pad)
{
    // pad is a zero-based index into the 19 inputs. Qt emits the index-change signal only when the
    // index actually changes, so choosing the pad already shown reaches no controller.
    w.pad.padNo->setCurrentIndex(pad);
}

void EditorFixture::typeKitNumber(const QString& text)
{
    // setText does not emit textEdited, the signal the page controller listens on, so it is
    // emitted here with the same text.
    w.page.kitNumber->setText(text);
    emit w.page.kitNumber->textEdited(text);
}

QByteArray EditorFixture::kitChunkBytes() const
{
    // Each kit's records go into a fresh image attached to the file object, using the kit's own
    // kit_no and its kitIndexList entry. Where that list is too short, the entry defaults to 1.
    percussionpadfile cf;
    auto image = std::make_unique<KitModel::KitImage>();
    image->attach(cf, false);
    for (int k = 0; k < doc.kitAttrList.size(); ++k) {
        const KitModel::soundKit& kit = doc.kitAttrList.at(k);
        KitModel::fillKitRecords(kit, KitModel::KitFileKind::Bin, kit.kit_no, quint8(doc.kitIndexList.value(k, 1)),
            image->base0[k], image->pedal0[k], image->pad0[k]);
    }
    // The chunk is written to an in-memory buffer. A failed write returns an empty array rather
    // than a partial one.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!cf.writeSkitChunkKit(&out))
        return QByteArray();
    return out.data();
}
