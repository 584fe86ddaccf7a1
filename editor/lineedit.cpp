/*
 * A kit-name field that owns its context menu and its own CopyKitFunc dialog and passes kit
 * numbers between them. recvSrcKit forwards a kit into the dialog, and the dialog's destination
 * comes back out as sendMainDstKit. The mouse handlers replace caret placing and drag selection
 * with a whole-name selection and the editing style.
 */
#include "editor/lineedit.h"

#include "editor/copykitfunc.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

LineEdit::LineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    kit_menu = new QMenu(this);
    kit_copy = new QAction(tr("Kit Copy"), this);
    kit_menu->addAction(kit_copy);
    // The dialog has no parent, which is why the destructor deletes it.
    copy_kit = new CopyKitFunc(nullptr);
    connect(kit_copy, &QAction::triggered, this, &LineEdit::recvClickRight);
    connect(this, &LineEdit::sendSrcKit, copy_kit, &CopyKitFunc::recvSrcKit1);
    connect(copy_kit, &CopyKitFunc::sendDstKit, this, &LineEdit::recvDstCopyKit);
}

LineEdit::~LineEdit()
{
    delete copy_kit;
}

QString LineEdit::editingStyle()
{
    return QStringLiteral("border:1px solid blue;");
}

QString LineEdit::finishedStyle()
{
    return QStringLiteral("border:0px;");
}

void LineEdit::recvSrcKit(int kit)
{
    current_kit_index = kit;
    emit sendSrcKit(kit);
}

void LineEdit::recvClickRight()
{
    emit sendClickRight(1);
}

void LineEdit::recvDstCopyKit(int kit)
{
    emit sendMainDstKit(kit);
}

void LineEdit::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    selectAll();
    setStyleSheet(editingStyle());
    event->accept();
}

void LineEdit::mouseMoveEvent(QMouseEvent* event)
{
    // Any move with a button held gives the focus up; accepting the event keeps the base class
    // from drag-selecting.
    if (event->buttons() != Qt::NoButton)
        clearFocus();
    event->accept();
}

void LineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes, and the dialog is shown afterwards whether or not the
    // entry was chosen.
    kit_menu->exec(event->globalPos());
    copy_kit->show();
    copy_kit->raise();
    copy_kit->activateWindow();
    event->accept();
}
