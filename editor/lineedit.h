#pragma once
// The kit-name field of the main page: a line edit with a context menu
// whose one entry, "Kit Copy", starts a copy of the current kit.
//
// A click takes the focus and selects the whole name (the cursor is never
// placed inside it); dragging with a button held gives the focus up, which
// finishes an edit. The context menu opens at the pointer; when it closes,
// whether or not its entry was chosen, the field's own Kit Copy dialog is
// shown with the source kit it last received. Choosing the entry first
// emits sendClickRight(1), through which the window sends the current kit
// number back (recvSrcKit), which reaches the dialog. The dialog's answer
// leaves the field as sendMainDstKit.

#include <QLineEdit>

class CopyKitFunc;
class QAction;
class QContextMenuEvent;
class QMenu;
class QMouseEvent;

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);
    ~LineEdit() override;

    // Style sheets of the field while it is being edited and after an edit.
    static QString editingStyle();
    static QString finishedStyle();

    QMenu* kit_menu = nullptr;      // the field's context menu (child of the field)
    QAction* kit_copy = nullptr;    // its only entry, "Kit Copy" (child of the field)
    CopyKitFunc* copy_kit = nullptr; // the field's own Kit Copy dialog (a window of its own, owned by the field)
    int current_kit_index = 0;      // the source kit number last received
    int dst_kit = 1;

signals:
    void sendClickRight(int);
    void sendSrcKit(int);
    void sendMainDstKit(int);

public slots:
    // Stores the source kit number and passes it on through sendSrcKit.
    void recvSrcKit(int kit);
    // The "Kit Copy" entry was chosen.
    void recvClickRight();
    // A destination kit was chosen in the field's kit-copy dialog.
    void recvDstCopyKit(int kit);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
