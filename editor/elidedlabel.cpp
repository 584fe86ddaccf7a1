#include "editor/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace {

// The colours the window's buttons give their tips.
const QString TipSheet = QStringLiteral("QToolTip { background-color: white; color: black;}");

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::sizeHint() const
{
    // QLabel's hint while it has never held a text, as the form makes it:
    // a character's average width and a line's height, the margin on each
    // side, the frame and contents margins.
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const QMargins c = contentsMargins();
    return QSize(fm.averageCharWidth() + 2 * margin() + c.left() + c.right(),
                 fm.lineSpacing() + 2 * margin() + c.top() + c.bottom())
        .expandedTo(minimumSize());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return sizeHint();
}

QRect ElidedLabel::textRect() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int m = indent();
    if (m < 0 && frameWidth())
        m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (m > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + m);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - m);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + m);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - m);
    }
    return r;
}

QWidget* ElidedLabel::tipOwner()
{
    // A tip takes the style sheets of the widget it is shown for and of that
    // widget's parents: a cell or row whose sheet sets "color: white" would
    // give it white text on its light ground. Shown for this hidden child,
    // whose own sheet comes after all of those and sets the tip's colours,
    // the tip is readable wherever the label sits and whatever sheet the
    // label itself is given.
    if (!m_tipOwner) {
        m_tipOwner = new QWidget(this);
        m_tipOwner->hide();
        m_tipOwner->setStyleSheet(TipSheet);
    }
    return m_tipOwner;
}

QString ElidedLabel::shownText() const
{
    const QString whole = text();
    if (whole.isEmpty())
        return whole;
    return fontMetrics().elidedText(whole, Qt::ElideRight, qMax(0, textRect().width()));
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // The whole name while it is shortened; no tip otherwise.
        auto* help = static_cast<QHelpEvent*>(event);
        if (shortened())
            QToolTip::showText(help->globalPos(), text(), tipOwner());
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel draws a plain text, with the shortened text.
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption opt;
    opt.initFrom(this);
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment()))
                      | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, textRect(), flags, opt.palette, isEnabled(), shown, foregroundRole());
}
