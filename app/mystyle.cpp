/*
 * Proxy style that skips the focus frame of focused items and leaves all other drawing to the base
 * style.
 */
#include "mystyle.h"

#include <QStyleOption>

MyStyle::MyStyle(QWidget*)
    : QProxyStyle()
{
}

void MyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    // A null option or an unfocused state falls through to the base style.
    if (element == QStyle::PE_FrameFocusRect && option && (option->state & QStyle::State_HasFocus))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
