#pragma once
// The kit-name field of the main page: a line edit with a context menu
// whose one entry, "Kit Copy", starts a copy of the current kit.

#include <QLineEdit>

class QAction;
class QMenu;

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);
    ~LineEdit() override;

    QMenu* kit_menu = nullptr;   // the field's context menu (child of the field)
    QAction* kit_copy = nullptr; // its only entry, "Kit Copy" (child of the field)
    int current_kit_index = 0;   // the source kit number last received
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
};
