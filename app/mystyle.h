#pragma once
// Proxy style for the tree views: a focused item is drawn without the dotted
// focus frame; everything else is left to the application's style.

#include <QProxyStyle>

class MyStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit MyStyle(QWidget* parent = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
