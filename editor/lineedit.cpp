#include "editor/lineedit.h"

#include <QAction>
#include <QMenu>

LineEdit::LineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    kit_menu = new QMenu(this);
    kit_copy = new QAction(tr("Kit Copy"), this);
    kit_menu->addAction(kit_copy);
    connect(kit_copy, &QAction::triggered, this, &LineEdit::recvClickRight);
}

LineEdit::~LineEdit() = default;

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
