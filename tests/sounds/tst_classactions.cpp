// Lifetime of the actions that all views of one class share: they can only
// be made once an application object exists, and they go away while it is
// torn down, so a later application object gets fresh ones.
#include "sounds/classactions.h"
#include "sounds/totaltreeview.h"
#include "sounds/wavetreeview1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <cstdio>

namespace {

int failures = 0;

void expect(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    } else {
        std::fprintf(stdout, "PASS: %s\n", what);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");

    expect(WaveTreeView1::del_sound() == nullptr, "no action before the application object exists");

    QPointer<QAction> first;
    {
        QApplication app(argc, argv);
        {
            TotalTreeView view;
            first = TotalTreeView::right_del_sound();
            expect(first && view.menu->actions().contains(first.data()), "the view shows the shared action");
        }
        expect(!first.isNull(), "the action outlives the views");
    }
    expect(first.isNull(), "the action is deleted with the application object");

    {
        QApplication app(argc, argv);
        TotalTreeView view;
        QAction* again = TotalTreeView::right_del_sound();
        expect(again && view.menu->actions().contains(again), "a new application object gets a new action");
    }
    std::fprintf(stdout, "%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
