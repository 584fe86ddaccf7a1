#include "sounds/totaltreeview.h"

#include "sounds/classactions.h"

#include <QAction>
#include <QMenu>

// The entries are not translated: they have always read the same in both
// languages.
QAction* TotalTreeView::right_export_sound()
{
    return ClassActions::get("TotalTreeView::right_export_sound",
                             QString::fromLatin1(QT_TRANSLATE_NOOP("TotalTreeView", "Export Sound")));
}

QAction* TotalTreeView::right_del_sound()
{
    return ClassActions::get("TotalTreeView::right_del_sound",
                             QString::fromLatin1(QT_TRANSLATE_NOOP("TotalTreeView", "Delete Sound")));
}

QString TotalTreeView::menuStyleSheet()
{
#if ZQE_FLAVOUR_MAC
    return QStringLiteral("QMenu::item:disabled{color:grey;}");
#else
    return QStringLiteral("QMenu::item:disabled{color: grey;}");
#endif
}

TotalTreeView::TotalTreeView(QWidget* parent)
    : QTreeView(parent)
{
    menu = new QMenu(this);
    menu->setFixedWidth(200);
    menu->setStyleSheet(menuStyleSheet());
    menu->setStyle(style());
    menu->addAction(right_export_sound());
    menu->addSeparator();
    menu->addAction(right_del_sound());
    dclFlag = false;
}

TotalTreeView::~TotalTreeView() = default;
