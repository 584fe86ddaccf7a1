#include "app/titleroom.h"

#include <QGroupBox>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace TitleRoom {

int topMarginFor(QGroupBox* box)
{
    QLayout* layout = box->layout();
    if (!layout)
        return 0;
    const QMargins margins = layout->contentsMargins();
    if (box->title().trimmed().isEmpty())
        return margins.top();
    box->ensurePolished();
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    // Rows start at the contents' top plus the layout's margin.
    const int below = title.bottom() + 1 - box->contentsRect().top();
    return qMax(margins.top(), below);
}

void makeRoom(QWidget* root)
{
    const QList<QGroupBox*> boxes = root->findChildren<QGroupBox*>();
    for (QGroupBox* box : boxes) {
        QLayout* layout = box->layout();
        if (!layout)
            continue;
        const int top = topMarginFor(box);
        QMargins m = layout->contentsMargins();
        if (top > m.top()) {
            m.setTop(top);
            layout->setContentsMargins(m);
            // A box held at a fixed minimum height gives its rows back the
            // room the title took, within its maximum height.
            const int need = qMin(layout->minimumSize().height(), box->maximumHeight());
            if (box->minimumHeight() > 0 && box->minimumHeight() < need)
                box->setMinimumHeight(need);
        }
    }
}

} // namespace TitleRoom
