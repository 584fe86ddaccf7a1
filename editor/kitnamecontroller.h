#pragma once
// The kit-name field of the main page. When an edit of the field finishes
// (focus lost or Return), the name is checked by the kit-name rule (blank,
// characters, length, in this order): a refused name gives way to the stored
// one and its message is shown; an accepted name reaches the current kit's
// record, the main page's name list and the kit chain page's list, and the
// document is told when the name was new (the other views follow from there).

#include <QObject>
#include <QString>

class KitDocument;
class KitSelection;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QWidget;

struct KitNameWidgets {
    QWidget* dialogParent = nullptr;
    QLineEdit* field = nullptr;          // kitNameLineEdit
    QLabel* settingsLabel = nullptr;     // kitNameLabel of the kit settings view
};

class KitNameController : public QObject {
    Q_OBJECT

public:
    KitNameController(KitDocument& document, const KitSelection& selection, const KitNameWidgets& widgets,
        QObject* parent = nullptr);

    // The field's style sheet once an edit finished, accepted or refused.
    static QString finishedStyle();

    // Whether some child row of some top row of model holds value in column
    // column, both compared trimmed.
    static bool modelHolds(const QString& value, const QStandardItemModel* model, int column);

    // The field's edit finished: the name is taken or refused.
    void editingFinished();
    // The rename button: the field takes the focus (the name is taken when
    // the edit finishes).
    void renameRequested();

    // A kit's name from elsewhere (a loaded kit file, a kit copy): kit
    // index's record and both name lists take name as it stands. False for
    // an index that is no kit.
    bool store(int kitIndex, const QString& name);

private:
    KitDocument& doc;
    const KitSelection& selection;
    KitNameWidgets w;
    bool busy = false;
};
