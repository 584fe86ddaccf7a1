#pragma once
// The kit settings view and kit switching. It owns the one current kit
// (KitSelection), shows it on the kit page, the pad settings panel, the
// effects, the link groups and the pad map, and commits the view back into
// the kit it shows.
//
// Both kit controls, the main page's kit number field and the view's spin
// box, always show the current kit; every switch commits the kit the view
// shows (when the view is on screen and no file is being loaded) before it
// shows the next one. A commit writes only the widgets the user changed since
// the kit was shown, plus the fields every commit normalises (reserved bytes
// and hi-hat sound positions 0, the pads' settings from the panel's copy).
// The document hears of a commit (notifyKitChanged) only when it changed a
// value of the kit; zeroed reserved bytes and positions alone are no edit.
//
// When the document says the current kit changed (a pad cleared or copied, a
// rename, a drop), the pad map and the kit's name show it again; the name
// field is left alone while the user edits it.

#include "editor/effectscontroller.h"
#include "editor/hihatpagecontroller.h"
#include "editor/linkgroupcontroller.h"
#include "editor/padmapcontroller.h"
#include "editor/padmenucontroller.h"
#include "editor/padpanelcontroller.h"
#include "model/kitconstants.h"

#include <QObject>
#include <QString>

class KitDocument;
class KitSelection;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QWidget;

struct KitPageWidgets {
    static constexpr int SettingsPage = 2;  // page of the kit settings view
    QWidget* dialogParent = nullptr;
    QStackedWidget* views = nullptr;        // left_stackedWidget
    QLineEdit* kitNumber = nullptr;         // main page
    QSpinBox* kitNo = nullptr;              // kit settings view
    QLabel* kitNameLabel = nullptr;
    QLineEdit* kitName = nullptr;           // main page's kit-name field
    QSpinBox* volume = nullptr;
    QSpinBox* tempo = nullptr;
    QComboBox* bottomColour = nullptr;
    QComboBox* workColour = nullptr;
    QComboBox* pedalType = nullptr;
    QLabel* hhName[KitModel::HH_NUM_MAX] = {};
    QSpinBox* hhLayer[KitModel::HH_NUM_MAX] = {};
    QLabel* layerLabel[4] = {};             // labLayer1 ... labLayer4
};

struct KitEditorWidgets {
    KitPageWidgets page;
    PadPanelWidgets pad;
    EffectWidgets effects;
    LinkWidgets links;
    PadMapWidgets padMap;
    // The pick list of the hi-hat page; the slot names, threshold boxes and
    // labels are the kit page's.
    HiHatWidgets hiHat;
};

class KitPageController : public QObject {
    Q_OBJECT

public:
    KitPageController(KitDocument& document, const KitEditorWidgets& widgets, QObject* parent = nullptr);
    ~KitPageController() override;

    KitSelection& selection() { return *kits; }
    PadPanelController& padPanel() { return *pad; }
    EffectsController& effects() { return *fx; }
    LinkGroupController& links() { return *link; }
    PadMapController& padMap() { return map; }
    PadMenuController& padMenu() { return *menu; }
    HiHatPageController& hiHat() { return *hh; }

    // Creates the 100 new kits of the document with their records and puts
    // every widget of the kit page into its start state, showing kit 1.
    void initialise();

    // While set (a file is being loaded), switching kits commits nothing.
    void setLoading(bool loading) { loadingKits = loading; }
    bool loading() const { return loadingKits; }

    // Whether the kit settings view is on screen.
    bool settingsShown() const;
    // Kit number (1 to 100) whose values the kit settings view shows.
    int shownKit() const { return shownNumber; }

    // Commits the kit settings view into kit number, which must be the kit
    // it shows; nothing when the view is not on screen or shows another kit.
    void commitKit(int number);
    // Commits the pad panel and the kit settings view (when on screen).
    void commitShown();

    // Makes kit number current: commits the kit shown unless a file is being
    // loaded, then shows kit number on every view with its first pad.
    void switchTo(int number);
    // Shows kit number again from the document (after a load or a change of
    // view), keeping the pad shown; commits nothing.
    void showKit(int number);
    // A loader's own typed number after it swapped in new kits: shows kit
    // number with its first pad, commits nothing, and counts as a typed kit
    // number (kitLeft with the kit shown before and typed true).
    void showLoaded(int number);

    // The previous and next arrows, and a number typed into the kit number
    // field (warnings as the messages say).
    void previousKit();
    void nextKit();
    void kitNumberEdited(const QString& text);

signals:
    // The user left kit number by the arrows (typed false) or by a number
    // typed into the kit number field (typed true).
    void kitLeft(int number, bool typed);
    // The current kit changed (kit index 0 to 99).
    void currentKitChanged(int index);

private:
    struct Shown {
        QString name;
        int volume = 0, tempo = 0;
        int bottom = -1, work = -1, pedal = -1;
        QString hhName[KitModel::HH_NUM_MAX];
        int hhLayer[KitModel::HH_NUM_MAX] = {};
    };
    Shown current() const;
    void display(int number, int pad);
    void stepKit(int delta, int limit);
    void kitChanged(int index);

    KitDocument& doc;
    KitPageWidgets w;
    KitSelection* kits;
    PadPanelController* pad;
    EffectsController* fx;
    LinkGroupController* link;
    PadMapController map;
    PadMenuController* menu;
    HiHatPageController* hh;
    Shown shown;
    int shownNumber = 1;
    bool loadingKits = false;
};
