// What the window shows is shown whole: in both languages, after the start
// and after each change of view, every visible label, button, radio button,
// check box, group-box title, header section and list item has room for its
// text (font metrics against the space the style gives it), and no group-box
// title is drawn over the rows of its box; the kit-chain switch shows both
// its indicators on the black bar.
#include "apptests.h"

#include "app/language.h"
#include "app/mainwindow1.h"
#include "app/windowplacement.h"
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
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QTextDocument>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

namespace {

const bool Mac = ZQE_FLAVOUR_MAC;

// Texts the window's own fixed geometry cannot hold at the start size
// (1152 x 768) in the fonts of the test machine: object name, in which
// program and language, and why.
struct Exception {
    const char* object;
    bool macOnly;
    bool windowsOnly;
    bool englishOnly;
    const char* why;
};
const Exception exceptions[] = {
    // The paint handler holds the top-left box at 4/25 of the splitter's
    // width (184 pixels here), shared by three buttons of about 59 pixels;
    // the macOS box's style sheet sets 13 points, at which "Settings" and
    // "Sounds" need 70 to 79.
    {"btnKitMove", true, false, true, "13-point mode button in 4/25 of the splitter"},
    {"btnSoundKit", true, false, true, "13-point mode button in 4/25 of the splitter"},
    {"btnKitChain", true, false, true, "13-point mode button in 4/25 of the splitter"},
    // Four order buttons share the right pane's width; "DEFAULT" in the
    // fallback for "Microsoft YaHei" (DejaVu Sans, wider than it) needs 6
    // pixels more than its share.
    {"defaultRbtn", false, true, true, "order row shares the right pane among four buttons"},
};

bool isException(const QObject* o, bool chinese)
{
    for (const Exception& e : exceptions) {
        if (o->objectName() != QLatin1String(e.object))
            continue;
        if ((e.macOnly && !Mac) || (e.windowsOnly && Mac) || (e.englishOnly && chinese))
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
        const QString text = l->text();
        if (text.trimmed().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return;
        if (!l->pixmap(Qt::ReturnByValue).isNull())
            return;
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        QSize need;
        if (l->wordWrap()) {
            need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | Qt::TextShowMnemonic, text)
                       .size();
            need.setWidth(qMin(need.width(), room.width()));
        } else {
            need = textSize(fm, text);
        }
        fits(l, text, need, room, QStyle::visualAlignment(l->layoutDirection(), l->alignment()), QStringLiteral("text"));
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

    void items(QTreeView* v)
    {
        QAbstractItemModel* model = v->model();
        if (!model)
            return;
        QStyleOptionViewItem opt;
        opt.initFrom(v->viewport());
        opt.font = v->font();
        opt.showDecorationSelected = v->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, v);
        const int pm = v->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, v);
        opt.decorationSize = v->iconSize().isValid() ? v->iconSize() : QSize(pm, pm);
        opt.decorationPosition = QStyleOptionViewItem::Left;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.features = QStyleOptionViewItem::None;
        const QRect viewport = v->viewport()->rect();
        // The rows in sight, top to bottom.
        for (QModelIndex row = v->indexAt(QPoint(0, 0)); row.isValid(); row = v->indexBelow(row)) {
            const QRect rowRect = v->visualRect(row);
            if (rowRect.top() >= viewport.bottom())
                break;
            for (int c = 0; c < model->columnCount(row.parent()); ++c) {
                if (v->isColumnHidden(c))
                    continue;
                const QModelIndex index = row.sibling(row.row(), c);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                const QRect cell = v->visualRect(index);
                if (cell.isEmpty())
                    continue;  // part of a spanned first column
                QStyleOptionViewItem o = opt;
                o.rect = cell;
                const QSize need = v->itemDelegate(index)->sizeHint(o, index);
                const QRect shownPart = cell & viewport;
                if (need.width() > cell.width() || shownPart.width() < need.width())
                    fault(v, text, QStringLiteral("item in column %1 needs %2 px, shows %3 px")
                                       .arg(c)
                                       .arg(need.width())
                                       .arg(shownPart.width()));
            }
        }
    }
};

} // namespace

class TestClipping : public QObject {
    Q_OBJECT

    QTranslator cn;
    QLocale previousLocale;
    int previousLanguage = 0;
    QFont previousFont;

    // The window as it starts on a 1920-pixel screen at 96 dots per inch.
    static QRect startRect()
    {
        WindowPlacement::Screen screen;
        screen.geometry = QRect(0, 0, 1920, 1080);
        screen.available = QRect(0, 0, 1920, 1040);
        screen.dpiX = 96;
        return WindowPlacement::windowRect(screen);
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
        const QLocale locale = chinese ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English);
        QLocale::setDefault(locale);
        Language::choose(&cn, locale);
        QCoreApplication::installTranslator(&cn);

        ScriptedDialogs dialogs;
        auto* w = new MainWindow1;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setGeometry(startRect());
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
        look(QStringLiteral("start"));
        w->ui->btnSoundKit->click();
        look(QStringLiteral("padsettings"));
        w->ui->btnKitChain->click();
        look(QStringLiteral("kitchain"));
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

    // Both buttons of the kit-chain switch show an indicator on the black
    // bar: the unselected one a light ring, whichever is selected.
    void chainSwitchShowsBothIndicators()
    {
        ScriptedDialogs dialogs;
        auto* w = new MainWindow1;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setGeometry(startRect());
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
