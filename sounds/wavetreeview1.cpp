#include "sounds/wavetreeview1.h"

#include "sounds/classactions.h"

#include <QAction>
#include <QMenu>

QAction* WaveTreeView1::del_sound()
{
    // Not translated: the entry has always read the same in both languages.
    return ClassActions::get("WaveTreeView1::del_sound",
                             QString::fromLatin1(QT_TRANSLATE_NOOP("WaveTreeView1", "Delete Sound")));
}

WaveTreeView1::WaveTreeView1(QWidget* parent)
    : QTreeView(parent)
{
    menu = new QMenu(this);
    menu->setFixedWidth(200);
    menu->addAction(del_sound());
}

WaveTreeView1::~WaveTreeView1() = default;
