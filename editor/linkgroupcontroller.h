#pragma once
// The five link groups of the kit settings view: the group selector and the
// two input selectors. Every accepted choice is stored at once into the
// shown kit (its link list and its kit record); the two inputs of a group
// must differ unless one is "OFF".

#include <QObject>

class KitDocument;
class QComboBox;
class QWidget;

struct LinkWidgets {
    QWidget* dialogParent = nullptr;
    QComboBox* group = nullptr;   // "1" ... "5"
    QComboBox* first = nullptr;   // "OFF", "PAD1" ... "PAD9", "Trig1" ... "Trig8"
    QComboBox* second = nullptr;
};

class LinkGroupController : public QObject {
    Q_OBJECT

public:
    LinkGroupController(KitDocument& document, const LinkWidgets& widgets, QObject* parent = nullptr);

    // Start state: group 1 shown as OFF/OFF.
    void initialise(int kitIndex);
    // Shows the selected group of kit kitIndex (0 to 99).
    void showKit(int kitIndex);

    // The user chose group index (0 to 4).
    void groupChosen(int index);
    // The user chose an input on the first or second selector.
    void firstChosen(int input);
    void secondChosen(int input);

    int shownGroup() const { return group; }

    // See PadPanelController::connectWidgets.
    void connectWidgets();

private:
    void inputChosen(bool first, int input);
    void showGroup();

    KitDocument& doc;
    LinkWidgets w;
    int shownKit = -1;
    int group = 0;
};
