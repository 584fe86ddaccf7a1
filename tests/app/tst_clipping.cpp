// What the window shows is shown whole: in both languages, after the start
// and after each change of view, every visible label, button, radio button,
// check box, group-box title, header section and list item has room for its
// text (font metrics against the space the style gives it; a tree cell
// against what its delegate asks for), no spin box, combo box or line edit
// is squeezed below the height it needs, and no group-box title is drawn
// over the rows of its box or across its frame line; the kit-chain switch
// shows both its indicators on the black bar. A long sound name on the pad
// map, the pad settings, the hi-hat boxes or the preview row is drawn
// shortened and moves no cell, and its tooltip is readable.
//
// The GUI tests run on the offscreen platform. The same checks also run on
// an X server (the xcb platform under Xvfb, a 1920 x 1080 screen), where the
// fonts and sizes are those a user's desktop gives: the window takes the
// size the program gives it, the application font is the platform's, and
// the process's locale (which picks the fonts' fallbacks) is the language's.
// There, with ZQE_CLIPPING_CROPS=<folder>, pictures of the places that once
// cut their texts are kept in that folder.
#include "apptests.h"

#include "app/language.h"
#include "app/mainwindow1.h"
#include "app/startup.h"
#include "app/windowplacement.h"
#include "editor/elidedlabel.h"
#include "model/kitdocument.h"
#include "sounds/soundgroupscontroller.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTextDocument>
#include <QToolTip>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <cmath>

namespace {

const bool Mac = ZQE_FLAVOUR_MAC;

// Texts the window's own fixed geometry cannot hold in the fonts of the
// test machine, at the offscreen start size (1152 x 768), on a 1920 x 1080
// X server or both: object name, in which program and language, and why.
enum class Only { Both, Mac, Windows };
enum class In { Both, English, Chinese };
// Which check an exception excuses: all of them, or only the check that
// no group-box title is drawn across its frame line.
enum class Excuses { Everything, CaptionOnFrame };

struct Exception {
    const char* object;  // also excuses what lies inside it when it ends in '/'
    Only program;
    In language;
    Excuses excuses;
    const char* why;
};
const Exception exceptions[] = {
    // The paint handler holds the top-left box at 4/25 of the splitter's
    // width (184 pixels at 1152 x 768, about the same in the 1200-pixel
    // window of a 1920 x 1080 X server), shared by three buttons of 59 to 60
    // pixels; the macOS box's style sheet sets 13 points, at which
    // "Settings" and "Sounds" need 71 to 79. "Kit Chain" fits.
    {"btnKitMove", Only::Mac, In::English, Excuses::Everything, "13-point mode button in 4/25 of the splitter"},
    {"btnSoundKit", Only::Mac, In::English, Excuses::Everything, "13-point mode button in 4/25 of the splitter"},
    // Four order buttons share the right pane's width; "DEFAULT" in the
    // fallback for "Microsoft YaHei" (DejaVu Sans, wider than it) needs 6
    // pixels more than its share.
    {"defaultRbtn", Only::Windows, In::English, Excuses::Everything, "order row shares the right pane among four buttons"},
    // The hi-hat sound boxes' style sheet sets the caption on the frame
    // line: the frame starts 5 pixels down (margin-top), the title lies in
    // that margin at the top left, taller than it; the line stops behind
    // the caption.
    {"hh_wave1_groupBox", Only::Windows, In::Both, Excuses::CaptionOnFrame, "the box's sheet puts its caption on the frame line"},
    {"hh_wave2_groupBox", Only::Windows, In::Both, Excuses::CaptionOnFrame, "the box's sheet puts its caption on the frame line"},
    {"hh_wave3_groupBox", Only::Windows, In::Both, Excuses::CaptionOnFrame, "the box's sheet puts its caption on the frame line"},
    {"hh_wave4_groupBox", Only::Windows, In::Both, Excuses::CaptionOnFrame, "the box's sheet puts its caption on the frame line"},
    {"hh_wave5_groupBox", Only::Windows, In::Both, Excuses::CaptionOnFrame, "the box's sheet puts its caption on the frame line"},
    // The macOS pad page: the middle section keeps the 550 pixels of its
    // own minimum, not what its rows need; the window of a 1920-pixel
    // screen (1200 x 800 on an X server, 1152 x 768 offscreen) leaves the
    // page about 615 (580), while its rows need about 685 in the 20-pixel
    // lines of the Chinese font (Noto Sans CJK) and 615 in English. The
    // layout takes the shortage from the largest block, the pad settings,
    // and from the hi-hat layer block, whose spin boxes the form lets go
    // down to 16 pixels (an 11-pixel edit line for a 17-pixel font line).
    {"hhLayer1SpinBox", Only::Mac, In::Both, Excuses::Everything, "16-pixel layer spin box on a page short of room"},
    {"hhLayer2SpinBox", Only::Mac, In::Both, Excuses::Everything, "16-pixel layer spin box on a page short of room"},
    {"hhLayer3SpinBox", Only::Mac, In::Both, Excuses::Everything, "16-pixel layer spin box on a page short of room"},
    {"hhLayer4SpinBox", Only::Mac, In::Both, Excuses::Everything, "16-pixel layer spin box on a page short of room"},
    {"pedalType", Only::Mac, In::Chinese, Excuses::Everything, "pad page short of room in the Chinese font's lines"},
    {"padGroupBox/", Only::Mac, In::Both, Excuses::Everything, "pad page short of room"},
};

// Whether o is the object of the exception or, for one ending in '/', lies
// inside it.
bool names(const Exception& e, const QObject* o)
{
    const QLatin1String name(e.object);
    if (!name.endsWith(QLatin1Char('/')))
        return o->objectName() == name;
    const QString container = QString(name).chopped(1);
    for (const QObject* p = o; p; p = p->parent()) {
        if (p->objectName() == container)
            return true;
    }
    return false;
}

bool isException(const QObject* o, bool chinese, Excuses check = Excuses::Everything)
{
    for (const Exception& e : exceptions) {
        if (!names(e, o))
            continue;
        if ((e.program == Only::Mac && !Mac) || (e.program == Only::Windows && Mac))
            continue;
        if ((e.language == In::English && chinese) || (e.language == In::Chinese && !chinese))
            continue;
        if (e.excuses != Excuses::Everything && e.excuses != check)
            continue;
        return true;
    }
    return false;
}

// The widget and all its parents up to the window are shown.
bool shown(const QWidget* w)
{
    return w->isVisible() && !w->size().isEmpty();
}

QString where(const QObject* o)
{
    QString path = o->objectName();
    if (path.isEmpty())
        path = QString::fromLatin1(o->metaObject()->className());
    return path;
}

// The part of the widget's rectangle that is not cut off by its parents.
QRect openRect(const QWidget* w)
{
    QRect r = w->rect();
    QPoint offset;
    for (const QWidget* p = w; p->parentWidget() && !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        r &= p->parentWidget()->rect().translated(-offset);
    }
    return r;
}

QString quoted(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Room a text needs as a label, button or title draws it: the advance of
// its longest line across (what Qt elides by), and the height of its ink
// (the line spacing of a fallback font may overhang a tight row without
// cutting a glyph).
QSize textSize(const QFontMetrics& fm, const QString& text)
{
    const QString plain = QString(text).remove(QLatin1Char('&'));
    int width = 0;
    int inkHeight = 0;
    const QStringList lines = plain.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Blanks at the ends of a line show nothing.
        const QString shown = line.trimmed();
        width = qMax(width, fm.horizontalAdvance(shown));
        inkHeight += shown.isEmpty() ? 0 : fm.tightBoundingRect(shown).height();
    }
    inkHeight += (lines.size() - 1) * (fm.leading() + fm.descent());
    return QSize(width, inkHeight);
}

// The pixels a text paints: draw paints it (in the widget's coordinates)
// into a picture that reaches well beyond area on every side, so nothing is
// cut; the result is the rectangle of the pixels with some ink, in the same
// coordinates. Empty for a text without ink.
template <typename Draw>
QRect paintedInk(const QWidget* w, const QFont& font, const QRect& area, Draw draw)
{
    const int pad = qMax(64, 2 * QFontMetrics(font).height());
    QImage picture(area.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(qRound(w->logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(w->logicalDpiY() / 0.0254));
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.translate(pad - area.x(), pad - area.y());
        p.setFont(font);
        p.setPen(Qt::black);
        draw(p);
    }
    int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // A faint fringe of the smoothing is no glyph.
            if (qAlpha(line[x]) < 64)
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    if (bottom < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(area.x() - pad, area.y() - pad);
}

// The ink of a plain text drawn into room with the flags (alignment and
// mnemonics), as QPainter::drawText puts it: a label's text, a group-box
// title, a combo box's current text.
QRect drawnInk(const QWidget* w, const QFont& font, const QString& text, const QRect& room, int flags)
{
    return paintedInk(w, font, room, [&](QPainter& p) { p.drawText(room, flags, text); });
}

// WCAG's contrast ratio of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The tooltip on show, or none.
QWidget* shownTip()
{
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (t->inherits("QTipLabel") && t->isVisible())
            return t;
    }
    return nullptr;
}

// The tooltip of a shortened name as a hover shows it: its text, and the
// colours it is drawn in (the ground: what most of it is; the text: the
// colour farthest from the ground). Empty text when no tip shows.
struct Tip {
    QString text;
    QColor ground;
    QColor ink;
    QString describe() const
    {
        return QStringLiteral("%1 on %2 (contrast %3)")
            .arg(ink.name(), ground.name())
            .arg(contrast(ink, ground), 0, 'f', 2);
    }
};

Tip hoverTip(QLabel* label)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !shownTip(); }))
        return {};
    const QPoint at = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    QCoreApplication::sendEvent(label, &help);
    QWidget* tip = nullptr;
    if (!QTest::qWaitFor([&] { return (tip = shownTip()) != nullptr; }))
        return {};
    const QImage picture = tip->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    }
    Tip t;
    t.text = QToolTip::text();
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            t.ground = QColor(it.key());
        }
    }
    t.ink = t.ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrast(QColor(it.key()), t.ground) > contrast(t.ink, t.ground))
            t.ink = QColor(it.key());
    }
    QToolTip::hideText();
    return t;
}

class Checker {
public:
    QStringList faults;
    bool chinese = false;

    void check(QWidget* window)
    {
        const QList<QWidget*> widgets = window->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (!shown(w) || isException(w, chinese))
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                button(b);
            if (auto* g = qobject_cast<QGroupBox*>(w))
                groupBox(g);
            if (auto* h = qobject_cast<QHeaderView*>(w))
                header(h);
            if (auto* v = qobject_cast<QTreeView*>(w))
                items(v);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                lineEdit(e);
            else if (auto* c = qobject_cast<QComboBox*>(w))
                comboBox(c);
        }
    }

private:
    void fault(const QObject* o, const QString& text, const QString& what)
    {
        faults << where(o) + QLatin1Char(' ') + quoted(text) + QLatin1String(": ") + what;
    }

    // The text rectangle inside room, placed by alignment, must lie in room
    // and in the part of the widget its parents leave open.
    void fits(const QWidget* w, const QString& text, const QSize& need, const QRect& room, Qt::Alignment align,
              const QString& what)
    {
        const QRect r = QStyle::alignedRect(w->layoutDirection(), align, need, room);
        if (need.width() > room.width() || need.height() > room.height()) {
            fault(w, text,
                  QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                      .arg(what)
                      .arg(need.width())
                      .arg(need.height())
                      .arg(room.width())
                      .arg(room.height()));
            return;
        }
        const QRect open = openRect(w);
        if (!open.contains(r)) {
            fault(w, text,
                  QStringLiteral("%1 at %2,%3 %4 x %5 is cut off by the parents (open %6,%7 %8 x %9)")
                      .arg(what)
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .arg(open.x())
                      .arg(open.y())
                      .arg(open.width())
                      .arg(open.height()));
        }
    }

    void label(QLabel* l)
    {
        // A sound-name label draws what fits of its name.
        const auto* elided = qobject_cast<const ElidedLabel*>(l);
        const QString text = elided ? elided->shownText() : l->text();
        if (text.trimmed().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return;
        if (!l->pixmap(Qt::ReturnByValue).isNull())
            return;
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (l->wordWrap()) {
            QSize need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | Qt::TextShowMnemonic, text)
                             .size();
            need.setWidth(qMin(need.width(), room.width()));
            fits(l, text, need, room, align, QStringLiteral("text"));
            return;
        }
        // Across: the advance of the longest line (what Qt elides by).
        // Down: the ink where the painter puts it, the line boxes placed by
        // the alignment and each line's glyphs on its baseline; a line box
        // taller than the label is centred over it and its ink may be cut.
        const QSize need = textSize(fm, text);
        if (need.width() > room.width()) {
            fits(l, text, need, room, align, QStringLiteral("text"));
            return;
        }
        // The glyphs lie inside the label; a label lower than its text's
        // lines keeps them off its edges too (there, a pixel more or less
        // in another machine's rounding cuts them).
        const QRect ink = drawnInk(l, l->font(), text, room, int(align) | Qt::TextShowMnemonic);
        if (ink.isEmpty())
            return;
        const int lines = text.count(QLatin1Char('\n')) + 1;
        const bool low = room.height() < lines * fm.height() + (lines - 1) * fm.leading();
        const bool cut = ink.top() < room.top() || ink.bottom() > room.bottom();
        const bool onEdge = ink.top() == room.top() || ink.bottom() == room.bottom();
        if (cut || (low && onEdge)) {
            fault(l, text,
                  QStringLiteral("text ink at rows %1 to %2 (line height %3) is cut or on the edge of the label's rows %4 to %5")
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(fm.height())
                      .arg(room.top())
                      .arg(room.bottom()));
            return;
        }
        const QRect open = openRect(l);
        if (!open.contains(ink))
            fault(l, text,
                  QStringLiteral("text ink at %1,%2 %3 x %4 is cut off by the parents (open %5,%6 %7 x %8)")
                      .arg(ink.x())
                      .arg(ink.y())
                      .arg(ink.width())
                      .arg(ink.height())
                      .arg(open.x())
                      .arg(open.y())
                      .arg(open.width())
                      .arg(open.height()));
    }

    void button(QAbstractButton* b)
    {
        const QString text = b->text();
        if (text.trimmed().isEmpty())
            return;
        const QFontMetrics fm(b->font());
        const QSize t = textSize(fm, text);
        QStyle* style = b->style();
        if (auto* tb = qobject_cast<QToolButton*>(b)) {
            const Qt::ToolButtonStyle s = tb->toolButtonStyle();
            // A tool button without an icon shows its text whatever its style.
            if (!tb->icon().isNull() && (s == Qt::ToolButtonIconOnly || s == Qt::ToolButtonFollowStyle))
                return;
            QStyleOptionToolButton opt;
            opt.initFrom(tb);
            opt.text = text;
            opt.icon = tb->icon();
            opt.iconSize = tb->iconSize();
            opt.toolButtonStyle = s;
            opt.subControls = QStyle::SC_ToolButton;
            opt.features = QStyleOptionToolButton::None;
            QSize content = t;
            const bool icon = !tb->icon().isNull() && s != Qt::ToolButtonTextOnly;
            if (icon && s == Qt::ToolButtonTextBesideIcon)
                content = QSize(tb->iconSize().width() + 4 + t.width(), qMax(tb->iconSize().height(), t.height()));
            else if (icon && s == Qt::ToolButtonTextUnderIcon)
                content = QSize(qMax(tb->iconSize().width(), t.width()), tb->iconSize().height() + 4 + t.height());
            const QSize chrome = style->sizeFromContents(QStyle::CT_ToolButton, &opt, QSize(0, 0), tb);
            const QSize need = content + chrome;
            fits(tb, text, need, tb->rect(), Qt::AlignCenter, QStringLiteral("button"));
            return;
        }
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        QSize need = t;
        if (qobject_cast<QRadioButton*>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QCheckBox*>(b))
            contents = QStyle::SE_CheckBoxContents;
        if (!b->icon().isNull())
            need = QSize(b->iconSize().width() + 4 + t.width(), qMax(b->iconSize().height(), t.height()));
        const QRect room = style->subElementRect(contents, &opt, b);
        const Qt::Alignment align = contents == QStyle::SE_PushButtonContents ? Qt::AlignCenter
                                                                             : Qt::AlignLeft | Qt::AlignVCenter;
        fits(b, text, need, room, align, QStringLiteral("button"));
    }

    void groupBox(QGroupBox* g)
    {
        const QString title = g->title();
        if (title.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = title;
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        QStyle* style = g->style();
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The style sizes the title by the same measure.
        const QSize need = QFontMetrics(g->font()).boundingRect(title).size();
        if (need.width() > label.width())
            fault(g, title, QStringLiteral("title needs %1 px, has %2 px").arg(need.width()).arg(label.width()));
        if (!g->rect().contains(label.intersected(g->rect())) || !g->rect().contains(label)) {
            fault(g, title, QStringLiteral("title at %1,%2 %3 x %4 lies outside the box")
                                .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height()));
        }
        // The title is not set across the box's frame line: the frame's top
        // edge (the style's frame rectangle, with a border above the
        // contents) must not run through the rows of the title's glyphs.
        // Styles that draw their frame below the title report a frame that
        // starts at or above the title's top.
        const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
        const QRect contents = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g);
        const bool lineAbove = contents.top() > frame.top();
        if (lineAbove && frame.top() > label.top() && !isException(g, chinese, Excuses::CaptionOnFrame)) {
            const QRect ink = drawnInk(g, g->font(), title, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic);
            if (!ink.isEmpty() && frame.top() >= ink.top() && frame.top() <= ink.bottom())
                fault(g, title,
                      QStringLiteral("title's glyphs (rows %1 to %2) are drawn across the frame line at row %3")
                          .arg(ink.top())
                          .arg(ink.bottom())
                          .arg(frame.top()));
        }
        // No row of the box may lie under its title.
        const QList<QWidget*> inside = g->findChildren<QWidget*>();
        for (QWidget* c : inside) {
            if (!shown(c))
                continue;
            const bool content = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)
                || qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c);
            if (!content)
                continue;
            const QRect r(c->mapTo(g, QPoint(0, 0)), c->size());
            if (r.intersects(label))
                fault(g, title, QStringLiteral("title is drawn over %1").arg(where(c)));
        }
    }

    void header(QHeaderView* h)
    {
        QAbstractItemModel* model = h->model();
        if (!model || h->isHidden())
            return;
        const QFontMetrics fm(h->font());
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int extent = h->orientation() == Qt::Horizontal ? h->viewport()->width() : h->viewport()->height();
        const int count = h->count();
        for (int logical = 0; logical < count; ++logical) {
            if (h->isSectionHidden(logical))
                continue;
            const QString text = model->headerData(logical, h->orientation()).toString();
            if (text.isEmpty())
                continue;
            const int pos = h->sectionViewportPosition(logical);
            const int size = h->sectionSize(logical);
            if (pos >= extent || pos + size <= 0)
                continue;  // scrolled out of sight altogether
            const QRect section = h->orientation() == Qt::Horizontal ? QRect(pos, 0, size, h->height())
                                                                    : QRect(0, pos, h->width(), size);
            const QRect room = section.adjusted(margin, 0, -margin, 0);
            const QSize need = textSize(fm, text);
            const Qt::Alignment align = Qt::Alignment(
                model->headerData(logical, h->orientation(), Qt::TextAlignmentRole).toInt());
            const QRect r = QStyle::alignedRect(h->layoutDirection(), align ? align : h->defaultAlignment(), need, room);
            const QRect open = h->orientation() == Qt::Horizontal ? QRect(0, 0, extent, h->height())
                                                                 : QRect(0, 0, h->width(), extent);
            if (need.width() > room.width() || !open.contains(r))
                fault(h->parentWidget() ? h->parentWidget() : h, text,
                      QStringLiteral("header section %1 needs %2 px, shows %3 px")
                          .arg(logical)
                          .arg(need.width() + 2 * margin)
                          .arg((section & open).width()));
        }
    }

    // The options the view gives its delegate (QAbstractItemView::viewOptions).
    static QStyleOptionViewItem viewOptions(QTreeView* v)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(v);
        opt.state &= ~QStyle::State_MouseOver;
        opt.font = v->font();
        if (!v->hasFocus())
            opt.state &= ~QStyle::State_Active;
        opt.state &= ~QStyle::State_HasFocus;
        const int pm = v->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, v);
        opt.decorationSize = v->iconSize().isValid() ? v->iconSize() : QSize(pm, pm);
        opt.decorationPosition = QStyleOptionViewItem::Left;
        opt.decorationAlignment = Qt::AlignCenter;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.textElideMode = v->textElideMode();
        opt.showDecorationSelected = v->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, v);
        if (v->wordWrap())
            opt.features = QStyleOptionViewItem::WrapText;
        opt.locale = v->locale();
        opt.locale.setNumberOptions(QLocale::OmitGroupSeparator);
        opt.widget = v;
        return opt;
    }

    // Each cell in sight against what its delegate asks for: the cell is its
    // visual rectangle (after the indentation in the tree's column; a row
    // whose first column spans the row has the whole row in that cell).
    void items(QTreeView* v)
    {
        QAbstractItemModel* model = v->model();
        if (!model)
            return;
        const QStyleOptionViewItem opt = viewOptions(v);
        const QRect viewport = v->viewport()->rect();
        // The rows in sight, top to bottom.
        for (QModelIndex row = v->indexAt(QPoint(0, 0)); row.isValid(); row = v->indexBelow(row)) {
            const QRect rowRect = v->visualRect(row);
            if (rowRect.top() >= viewport.bottom())
                break;
            const bool spanned = v->isFirstColumnSpanned(row.row(), row.parent());
            const int columns = spanned ? 1 : model->columnCount(row.parent());
            for (int c = 0; c < columns; ++c) {
                if (v->isColumnHidden(c))
                    continue;
                const QModelIndex index = row.sibling(row.row(), c);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                const QRect cell = v->visualRect(index);
                if (cell.isEmpty())
                    continue;
                QStyleOptionViewItem o = opt;
                o.rect = cell;
                const QSize need = v->itemDelegate(index)->sizeHint(o, index);
                const QRect shownPart = cell & viewport;
                if (need.width() > cell.width() || shownPart.width() < need.width())
                    fault(v, text, QStringLiteral("item in column %1 needs %2 px, shows %3 px")
                                       .arg(c)
                                       .arg(need.width())
                                       .arg(shownPart.width()));
                else if (need.height() > cell.height())
                    fault(v, text, QStringLiteral("item in column %1 needs %2 px in height, has %3 px")
                                       .arg(c)
                                       .arg(need.height())
                                       .arg(cell.height()));
            }
        }
    }

    // The text of a line edit (also the one inside a spin box) and of a
    // combo box is whole and clear of the field's edges: its ink, where the
    // field draws it, lies inside the part the field clips its text to,
    // with a pixel to spare above and below (a squeezed field sets its text
    // on its frame or cuts it).
    void lineEdit(QLineEdit* e)
    {
        const QString text = e->displayText();
        if (text.trimmed().isEmpty())
            return;
        QWidget* owner = qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ? e->parentWidget() : e;
        if (isException(owner, chinese))
            return;
        // As QLineEdit::paintEvent places its text.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins m = e->textMargins();
        r.adjust(m.left(), m.top(), -m.right(), -m.bottom());
        const QFontMetrics fm(e->font());
        int top = r.y() + (r.height() - fm.height() + 1) / 2;
        const Qt::Alignment va = e->alignment() & Qt::AlignVertical_Mask;
        if (va == Qt::AlignTop)
            top = r.y() + 1;
        else if (va == Qt::AlignBottom)
            top = r.y() + r.height() - fm.height() - 1;
        const int baseline = top + fm.ascent();
        const QRect ink = paintedInk(e, e->font(), r, [&](QPainter& p) { p.drawText(QPoint(r.x() + 2, baseline), text); });
        fieldText(owner, text, ink, r, e);
    }

    void comboBox(QComboBox* c)
    {
        if (c->isEditable())
            return;  // its line edit is checked
        const QString text = c->currentText();
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.frame = c->hasFrame();
        opt.currentText = text;
        opt.subControls = QStyle::SC_All;
        const QRect edit = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // As QCommonStyle draws the label of a combo box.
        const QRect room = edit.adjusted(1, 0, -1, 0);
        const QRect ink = drawnInk(c, c->font(), text, room, Qt::AlignLeft | Qt::AlignVCenter);
        fieldText(c, text, ink, edit, c);
    }

    void fieldText(QWidget* owner, const QString& text, const QRect& ink, const QRect& clip, QWidget* in)
    {
        if (ink.isEmpty())
            return;
        if (ink.top() <= clip.top() || ink.bottom() >= clip.bottom()) {
            fault(owner, text,
                  QStringLiteral("field text ink at rows %1 to %2 is cut or on the edge of its rows %3 to %4 "
                                 "(field %5 px high)")
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(clip.top())
                      .arg(clip.bottom())
                      .arg(owner->height()));
            return;
        }
        const QRect open = openRect(in);
        if (!open.contains(ink))
            fault(owner, text, QStringLiteral("field text is cut off by the parents"));
    }
};

} // namespace

class TestClipping : public QObject {
    Q_OBJECT

    QTranslator cn;
    QLocale previousLocale;
    int previousLanguage = 0;
    QFont previousFont;

    // On an X server, the platform's fonts and screen are what a user gets.
    static bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    // The window as it starts on a 1920-pixel screen at 96 dots per inch; on
    // an X server, placed by the program's own rule on the real screen.
    static void place(QWidget* w)
    {
        if (onX()) {
            Startup::placeWindow(w);
            return;
        }
        WindowPlacement::Screen screen;
        screen.geometry = QRect(0, 0, 1920, 1080);
        screen.available = QRect(0, 0, 1920, 1040);
        screen.dpiX = 96;
        w->setGeometry(WindowPlacement::windowRect(screen));
    }

    // The program's language chosen as at its start, in Chinese or English.
    void speak(bool chinese)
    {
        const QLocale locale = chinese ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English);
        QLocale::setDefault(locale);
        Language::choose(&cn, locale);
        QCoreApplication::installTranslator(&cn);
    }

    // Keeps a picture of the part of the window that widget covers, as the
    // window draws it, under folder as <program>[_zh]_<name>.png.
    static void keepCrop(const QString& folder, QWidget* window, QWidget* widget, bool chinese, const QString& name)
    {
        if (folder.isEmpty() || !widget || !shown(widget))
            return;
        QCoreApplication::processEvents();
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const QString file = QStringLiteral("%1%2_%3.png")
                                 .arg(Mac ? QStringLiteral("Zeltor_QMX_Editor_mac") : QStringLiteral("Zeltor_QMX_Editor"),
                                      chinese ? QStringLiteral("_zh") : QString(), name);
        QVERIFY2(window->grab(area).save(QDir(folder).filePath(file)), qPrintable(file));
    }

private slots:
    void initTestCase()
    {
        previousLocale = QLocale();
        previousLanguage = cnOrEn;
        // The texts are measured in the fonts the Debian packages of the
        // install script bring (fonts-dejavu-core, fonts-noto-cjk).
        QVERIFY2(QFontDatabase().families().contains(QStringLiteral("Noto Sans CJK SC")),
                 "the Chinese font (Debian package fonts-noto-cjk) is not installed");
        // The offscreen platform's own default font is larger than the one a
        // desktop gives (the X11 platform: "Sans Serif", 9 points).
        previousFont = QApplication::font();
        if (!onX())
            QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    }

    void cleanupTestCase()
    {
        QApplication::setFont(previousFont);
        QLocale::setDefault(previousLocale);
        cnOrEn = previousLanguage;
    }

    void textsShowWhole_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }

    void textsShowWhole()
    {
        QFETCH(bool, chinese);
        speak(chinese);

        ScriptedDialogs dialogs;
        auto* w = new MainWindow1;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        place(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QStringList faults;
        // ZQE_CLIPPING_PICTURES=<folder> keeps a picture of every view checked.
        const QString dump = qEnvironmentVariable("ZQE_CLIPPING_PICTURES");
        auto look = [&](const QString& view) {
            QCoreApplication::processEvents();
            Checker c;
            c.chinese = chinese;
            c.check(w);
            for (const QString& f : qAsConst(c.faults))
                faults << view + QLatin1String(": ") + f;
            if (!dump.isEmpty())
                w->grab().save(QDir(dump).filePath(QStringLiteral("%1_%2_%3.png")
                                                       .arg(Mac ? QStringLiteral("mac") : QStringLiteral("win"),
                                                            chinese ? QStringLiteral("zh") : QStringLiteral("en"),
                                                            view)));
        };
        // The places that cut their texts on an X server once: the bottom
        // player, the hi-hat boxes and the pad settings, and the end of the
        // kit list.
        const QString crops = onX() ? qEnvironmentVariable("ZQE_CLIPPING_CROPS") : QString();
        if (!crops.isEmpty())
            QVERIFY(QDir().mkpath(crops));
        look(QStringLiteral("start"));
        keepCrop(crops, w, w->ui->bottomWaveWidget, chinese, QStringLiteral("bottomWaveWidget"));
        w->ui->btnSoundKit->click();
        look(QStringLiteral("padsettings"));
        keepCrop(crops, w, w->ui->pedalWidget, chinese, QStringLiteral("pedalWidget"));
        keepCrop(crops, w, w->ui->padGroupBox, chinese, QStringLiteral("padGroupBox"));
        w->ui->btnKitChain->click();
        look(QStringLiteral("kitchain"));
        // The kit list scrolled to its end (kit 100), then back.
        w->ui->kitListtreeView->scrollToBottom();
        look(QStringLiteral("kitchain_end"));
        keepCrop(crops, w, w->ui->kitListtreeView, chinese, QStringLiteral("kitListtreeView"));
        w->ui->kitListtreeView->scrollToTop();
        w->ui->actionGlobal_Setting->trigger();
        look(QStringLiteral("global"));
        w->ui->actionBack_to_main_interface->trigger();
        w->ui->btnKitMove->click();
        look(QStringLiteral("soundlibrary"));

        w->isUDiskFlag = true;
        delete w;
        QCoreApplication::removeTranslator(&cn);
        faults.removeDuplicates();
        for (const QString& f : qAsConst(faults))
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not show whole (listed above)").arg(faults.size())));
    }

    // A 50-character name on PAD1, TRIG1, FS1, the hi-hat's first sound and
    // the pad settings leaves every cell where the form puts it with empty
    // labels; the labels show it shortened with "…", the tooltip and text()
    // the whole name, and a narrower window shortens it again. The tooltip
    // draws dark text on a light ground wherever the label sits (the
    // triggers and foot switches lie on a sheet of white text). A
    // 114-character name, then an 80-character Chinese one, picked in the
    // groups leaves the window, the preview row and its sliders as a
    // 4-character name does, shown shortened; a short name again shows
    // whole.
    void longNamesKeepTheCells_data()
    {
        textsShowWhole_data();
    }

    void longNamesKeepTheCells()
    {
        QFETCH(bool, chinese);
        speak(chinese);
        // Capitals: the low name labels of the pad settings and the hi-hat
        // boxes leave a descender on their bottom edge.
        const QString name = QStringLiteral("FIFTY CHARACTERS OF A SOUND NAME THAT WIDENS CELLS");
        QCOMPARE(name.size(), 50);

        ScriptedDialogs dialogs;
        auto* w = new MainWindow1;
        // Also when a check fails: the next row's window takes the sound
        // group file.
        const auto end = qScopeGuard([&] {
            w->isUDiskFlag = true;
            delete w;
            QCoreApplication::removeTranslator(&cn);
        });
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        place(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto settle = [] {
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
        };
        // Where every pad cell lies on the start view, and every hi-hat box
        // and pad-settings column on the settings view.
        auto cells = [&](bool settings) {
            QStringList out;
            QList<QWidget*> boxes;
            if (!settings) {
                for (const MainWindow1::strPadWidgetGroup& pad : w->padWidgetGroup)
                    boxes << pad.group;
            } else {
                boxes << w->ui->hh_wave1_groupBox << w->ui->hh_wave2_groupBox << w->ui->hh_wave3_groupBox
                      << w->ui->hh_wave4_groupBox << w->ui->hh_wave5_groupBox << w->ui->wave1Widget
                      << w->ui->wave2Widget;
            }
            for (QWidget* b : qAsConst(boxes)) {
                const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
                out << QStringLiteral("%1 %2,%3 %4x%5")
                           .arg(b->objectName())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height());
            }
            return out;
        };
        settle();
        const QStringList mainEmpty = cells(false);
        w->ui->btnSoundKit->click();
        settle();
        const QStringList settingsEmpty = cells(true);

        KitModel::soundKit& kit = w->kitAttrList[0];
        kit.kpadChunk[0].soundName0 = name;   // PAD1 A
        kit.kpadChunk[9].soundName1 = name;   // TRIG1 B
        kit.kpadChunk[17].soundName0 = name;  // FS1
        kit.pedalChunk.hh_wave1_name = name;
        w->doc->notifyKitChanged(0);
        w->dispPadList(w->kitAttrList, 0);
        settle();
        QCOMPARE(cells(true), settingsEmpty);

        QLabel* const labels[] = {w->ui->labPad01a, w->ui->labPad10b, w->ui->labPad18a, w->ui->hh_wave1_name,
                                  w->ui->waveAName};
        for (QLabel* l : labels) {
            auto* e = qobject_cast<ElidedLabel*>(l);
            QVERIFY2(e, qPrintable(l->objectName()));
            QCOMPARE(l->text(), name);
            QVERIFY2(e->shownText().endsWith(QChar(0x2026)), qPrintable(l->objectName() + ": " + e->shownText()));
            QVERIFY(e->shownText().size() < name.size());
        }
        // Everything the window shows fits its place.
        Checker c;
        c.chinese = chinese;
        c.check(w);
        QVERIFY2(c.faults.isEmpty(), qPrintable(c.faults.join(QLatin1Char('\n'))));

        QLabel* pad1 = w->ui->labPad01a;
        const QPoint at = pad1->rect().center();
        QHelpEvent tip(QEvent::ToolTip, at, pad1->mapToGlobal(at));
        QCoreApplication::sendEvent(pad1, &tip);
        QTRY_COMPARE(QToolTip::text(), name);
        QToolTip::hideText();
        // A tip's text stands out from its ground (WCAG's 4.5).
        QStringList unreadable;
        auto readable = [&](QLabel* l) {
            const Tip t = hoverTip(l);
            if (t.text != l->text() || contrast(t.ink, t.ground) < 4.5)
                unreadable << QStringLiteral("%1: \"%2\" %3").arg(l->objectName(), t.text, t.describe());
        };
        readable(w->ui->hh_wave1_name);
        readable(w->ui->waveAName);

        // The start view keeps its cells too; a narrower window shortens
        // the name again.
        w->ui->btnKitMove->click();
        settle();
        QCOMPARE(cells(false), mainEmpty);
        readable(w->ui->labPad10b);  // TRIG1
        readable(w->ui->labPad18a);  // FS1
        readable(pad1);

        // Names picked in the groups: the preview row as with a short name.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString longName = QStringLiteral("A HUNDRED AND FOURTEEN CHARACTERS OF A SOUND NAME PICKED "
                                                "IN THE GROUPS THAT WIDENED THE WINDOW, SQUEEZED THE SLIDE");
        QCOMPARE(longName.size(), 114);
        const QString chineseName = QStringLiteral("八十个字的中文声音名字曾经把音量推出窗口").repeated(4);
        QCOMPARE(chineseName.size(), 80);
        const QStringList names{QStringLiteral("Kick"), longName, chineseName, QStringLiteral("Kick")};
        for (const QString& n : names) {
            QFile f(dir.filePath(n + QStringLiteral(".wav")));
            QVERIFY2(f.open(QIODevice::WriteOnly) && f.write("RIFF") == 4, qPrintable(f.fileName()));
        }
        w->soundGroups->setDragRunner([](QWidget*, QMimeData* data) {
            delete data;
            return Qt::IgnoreAction;
        });
        QTreeView* groups = w->ui->waveGroupTreeView;
        auto row = [&] {
            QStringList out{QString::number(w->width())};
            const QList<QWidget*> parts{w->ui->songLabel2, w->ui->waveHorizontalSlider2,
                                        w->ui->volumeHorizontalSlider2};
            for (QWidget* part : parts) {
                const QRect r(part->mapTo(w, QPoint(0, 0)), part->size());
                out << QStringLiteral("%1 %2,%3 %4x%5")
                           .arg(part->objectName())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height());
            }
            return out;
        };
        QStringList shortRow;
        for (const QString& n : names) {
            w->soundGroups->addFilesToRow(0, {dir.filePath(n + QStringLiteral(".wav"))});
            groups->expandAll();
            QStandardItem* group = w->soundListItemModel->item(0);
            QStandardItem* sound = group->child(group->rowCount() - 1, 0);
            QCOMPARE(sound->text(), n);
            groups->scrollTo(sound->index());
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, Qt::NoModifier,
                              groups->visualRect(sound->index()).center());
            settle();
            QCOMPARE(w->ui->songLabel2->text(), n);
            if (shortRow.isEmpty())
                shortRow = row();
            QCOMPARE(row(), shortRow);
            auto* song = qobject_cast<ElidedLabel*>(w->ui->songLabel2);
            QCOMPARE(song && song->shortened(), n.size() > 4);
            if (song && song->shortened()) {
                QVERIFY2(song->shownText().endsWith(QChar(0x2026)), qPrintable(song->shownText()));
                readable(song);
            }
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
        const QString wide = static_cast<ElidedLabel*>(pad1)->shownText();
        const int before = pad1->width();
        w->resize(w->width() - 300, w->height());
        settle();
        QVERIFY2(pad1->width() < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(pad1->width())));
        const QString narrow = static_cast<ElidedLabel*>(pad1)->shownText();
        QVERIFY2(narrow.size() < wide.size() && narrow.endsWith(QChar(0x2026)), qPrintable(wide + " / " + narrow));
        QCOMPARE(pad1->text(), name);
    }

    // Both buttons of the kit-chain switch show an indicator on the black
    // bar: the unselected one a light ring, whichever is selected.
    void chainSwitchShowsBothIndicators()
    {
        ScriptedDialogs dialogs;
        auto* w = new MainWindow1;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        place(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->ui->btnKitChain->click();
        QRadioButton* const buttons[] = {w->ui->rBtnKitChainOn, w->ui->rBtnKitChainOff};
        for (QRadioButton* selected : buttons) {
            selected->click();
            for (QRadioButton* b : buttons) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                const QRect indicator = b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b);
                QVERIFY(!indicator.isEmpty());
                const QImage shot = b->grab().toImage();
                int light = 0;
                for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                    for (int x = indicator.left(); x <= indicator.right(); ++x) {
                        if (QColor(shot.pixel(x, y)).lightness() > 160)
                            ++light;
                    }
                }
                QVERIFY2(light >= indicator.width(),
                         qPrintable(QStringLiteral("%1 shows no indicator (%2 light pixels)")
                                        .arg(b->objectName())
                                        .arg(light)));
            }
        }
        w->isUDiskFlag = true;
        delete w;
    }
};

ZQE_APP_TEST(TestClipping);

#include "tst_clipping.moc"
