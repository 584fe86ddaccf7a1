// The small widget classes of the window and the focus-frame style.
#include "app/customcombobox.h"
#include "app/loopprogress.h"
#include "app/mylabel.h"
#include "app/mystyle.h"
#include "editor/elidedlabel.h"
#include "editor/padlabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
public:
    // The press count is read by padLabelPress at the moment a click signal fires, to learn
    // whether the parent had already seen the press.
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            ++presses;
        // Returning false lets every event go on, so the filter only counts and never swallows a
        // press.
        return false;
    }
};

// renderSpinner renders onto a fully transparent premultiplied image. Since DrawWindowBackground
// is not passed, only what the spinner paints gets alpha, and the alpha tests below see the ring
// alone.
QImage renderSpinner(LoopProgress& lp)
{
    QImage img(lp.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    lp.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Each call invokes the rotation slot by name through the meta-object, as one timer tick would, so
// the tests can advance the spinner without waiting.
void step(LoopProgress& lp, int times)
{
    for (int i = 0; i < times; ++i)
        QVERIFY(QMetaObject::invokeMethod(&lp, "updaterRotation"));
}

// drawWith draws a single primitive with no widget onto a 60 x 40 transparent canvas. Pictures
// from two styles can then be compared pixel for pixel.
QImage drawWith(QStyle* style, QStyle::PrimitiveElement pe, const QStyleOption& opt)
{
    QImage img(60, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    style->drawPrimitive(pe, &opt, &p, nullptr);
    p.end();
    return img;
}

// blank is true when every pixel has alpha 0, that is, when nothing at all was drawn.
bool blank(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(img.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fusion is fixed as the base style so the pictures do not depend on the platform's
        // default style. The focus-frame test also needs a base style that visibly draws a frame.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void padLabelPress_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("lefts");
        // A left press gives clickLeft and a right press gives clickRight. A middle press gives
        // neither signal, but it still reaches the parent.
        QTest::newRow("left") << int(Qt::LeftButton) << 0 << 1;
        QTest::newRow("right") << int(Qt::RightButton) << 1 << 0;
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0 << 0;
    }

    void padLabelPress()
    {
        QFETCH(int, button);
        QFETCH(int, rights);
        QFETCH(int, lefts);
        QWidget cell;
        auto* label = new PadLabel(&cell);
        // The object name is the argument both click signals carry, and it is checked against the
        // spies below.
        label->setObjectName(QStringLiteral("labPad07b"));
        label->setText(QStringLiteral("Snare"));
        label->resize(80, 20);
        PressCounter counter;
        // The filter sits on the parent, so it sees the press only after the label has passed it
        // on.
        cell.installEventFilter(&counter);
        QSignalSpy right(label, &PadLabel::clickRight);
        QSignalSpy left(label, &PadLabel::clickLeft);
        // The signal goes out before QLabel has seen the press (which it
        // passes on to the parent).
        int pressesAtSignal = -1;
        auto record = [&] { pressesAtSignal = counter.presses; };
        connect(label, &PadLabel::clickRight, this, record);
        connect(label, &PadLabel::clickLeft, this, record);

        QTest::mousePress(label, Qt::MouseButton(button), Qt::NoModifier, QPoint(10, 10));

        QCOMPARE(right.count(), rights);
        QCOMPARE(left.count(), lefts);
        for (const QSignalSpy* spy : {&right, &left}) {
            if (!spy->isEmpty())
                QCOMPARE(spy->first().first().toString(), QStringLiteral("labPad07b"));
        }
        // A count of 0 when the signal fired shows that it was emitted before the press travelled
        // to the parent.
        if (rights + lefts > 0)
            QCOMPARE(pressesAtSignal, 0);
        // Every press reaches QLabel, which leaves it to the parent.
        QCOMPARE(counter.presses, 1);
    }

    void padLabelLooksLikeALabel()
    {
        PadLabel label;
        QVERIFY(label.styleSheet().isEmpty());
        QVERIFY(qobject_cast<QLabel*>(&label));
        MyLabel plain;
        QVERIFY(qobject_cast<QLabel*>(&plain));
        // className reports MyLabel only because the class has its own meta-object. With only
        // QLabel's, it would report QLabel.
        QCOMPARE(QString::fromLatin1(plain.metaObject()->className()), QStringLiteral("MyLabel"));
    }

    // A sound-name label asks for the room of an empty QLabel of the same
    // make, whatever its name; a name that does not fit is drawn shortened
    // with "…" and given whole in the tooltip, one that fits whole and
    // without a tooltip.
    void elidedLabelSizes_data()
    {
        // Each row sets one layout-related property and is applied to both labels alike. This
        // covers margin, indent, frame, a style sheet with border and padding, and alignment.
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("align");
        QTest::newRow("plain") << 0 << -1 << int(QFrame::NoFrame) << QString() << int(Qt::AlignCenter);
        QTest::newRow("margin") << 3 << -1 << int(QFrame::NoFrame) << QString() << int(Qt::AlignCenter);
        QTest::newRow("frame") << 0 << -1 << int(QFrame::Box) << QString() << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("indent") << 1 << 6 << int(QFrame::NoFrame) << QString() << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("style sheet") << 0 << -1 << int(QFrame::NoFrame)
                                     << QStringLiteral("QLabel{border:2px solid red; padding:4px 7px;}")
                                     << int(Qt::AlignCenter);
    }

    void elidedLabelSizes()
    {
        QFETCH(int, margin);
        QFETCH(int, indent);
        QFETCH(int, frame);
        QFETCH(QString, sheet);
        QFETCH(int, align);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* empty = new QLabel(&window);
        auto* named = new ElidedLabel(&window);
        // The empty QLabel and the ElidedLabel get the same font and settings, so the
        // ElidedLabel's size hints can be compared with the empty label's.
        for (QLabel* l : {empty, static_cast<QLabel*>(named)}) {
            l->setFont(QFont(QStringLiteral("Sans Serif"), 14));
            l->setMargin(margin);
            l->setIndent(indent);
            l->setFrameStyle(frame);
            l->setStyleSheet(sheet);
            l->setAlignment(Qt::Alignment(align));
            layout->addWidget(l);
        }
        empty->setText(QString());
        const QString name = QStringLiteral("Fifty characters of a sound name, dropped in 12345");
        named->setText(name);
        // The long name must not widen the hints. Otherwise the layout would grow the label to fit
        // all 50 characters.
        QCOMPARE(named->sizeHint(), empty->sizeHint());
        QCOMPARE(named->minimumSizeHint(), empty->minimumSizeHint());
        // In a 240-pixel window shared by two labels, a 50-character name at 14 points cannot fit,
        // so it must be shortened.
        window.resize(240, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(named->width(), empty->width());
        QCOMPARE(named->text(), name);
        QVERIFY(named->shortened());
        // The shown text ends in U+2026, and its advance width fits the contents rectangle after
        // margins, frame and padding.
        QVERIFY2(named->shownText().endsWith(QChar(0x2026)), qPrintable(named->shownText()));
        QVERIFY(named->fontMetrics().horizontalAdvance(named->shownText()) <= named->contentsRect().width());
        // Drawn shortened: the picture is not that of the whole name.
        const QImage shortened = named->grab().toImage();

        const QPoint at = named->rect().center();
        // The tooltip is asked for through the help event a hover would send. QTRY polls until
        // QToolTip shows the whole name.
        QHelpEvent tip(QEvent::ToolTip, at, named->mapToGlobal(at));
        QCoreApplication::sendEvent(named, &tip);
        QTRY_COMPARE(QToolTip::text(), name);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // Made again at each size: a wider window shows more of the name.
        const QString narrow = named->shownText();
        // The layout applies the new width asynchronously, so QTRY waits for the label to grow
        // past 800 before the shown text is checked.
        window.resize(1800, 60);
        QTRY_VERIFY(named->width() > 800);
        QCOMPARE(named->shownText(), name);
        QVERIFY(!named->shortened());
        QVERIFY(named->grab().toImage() != shortened);
        QVERIFY(narrow.size() < name.size());
        // Now the whole name is shown, so the same help event must bring up no tooltip.
        QHelpEvent none(QEvent::ToolTip, at, named->mapToGlobal(at));
        QCoreApplication::sendEvent(named, &none);
        QVERIFY(!QToolTip::isVisible());
    }

    // A name is text, never markup.
    void elidedLabelPlainText()
    {
        ElidedLabel label;
        label.resize(600, 40);
        // Tags in a name stay literal: the format is forced to PlainText, and the shown text keeps
        // the angle brackets.
        label.setText(QStringLiteral("<b>Kick</b>"));
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.shownText(), QStringLiteral("<b>Kick</b>"));
    }

    void comboAnnouncesEachOpening()
    {
        QWidget window;
        auto* combo = new CustomComboBox(&window);
        combo->addItems({QStringLiteral("PAD1"), QStringLiteral("PAD2")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(combo, &CustomComboBox::sendClick);
        // sendClick fires once for each showPopup and never for hidePopup, so the counts go 1,
        // then 1 after hiding, then 2 after the second opening.
        combo->showPopup();
        QCOMPARE(spy.count(), 1);
        combo->hidePopup();
        QCOMPARE(spy.count(), 1);
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(spy.count(), 2);
    }

    void spinnerSetUp()
    {
        LoopProgress lp;
        QCOMPARE(lp.size(), QSize(100, 100));
        QCOMPARE(lp.property("rotation").toDouble(), 0.0);
        const Qt::WindowFlags flags = lp.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(lp.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(lp.tickTimer());
        QVERIFY(!lp.tickTimer()->isActive());
        // The tick timer exists from construction but only runs once started, and it has no
        // QObject parent.
        QVERIFY(!lp.tickTimer()->parent());
    }

    void spinnerTurnsThreeDegreesAStep()
    {
        LoopProgress lp;
        step(lp, 1);
        // Each step adds 3 degrees, so 119 steps give 357. The 120th wraps to 0 rather than 360,
        // and a further 120 steps make a full turn back to 0.
        QCOMPARE(lp.property("rotation").toDouble(), 3.0);
        step(lp, 118);
        QCOMPARE(lp.property("rotation").toDouble(), 357.0);
        step(lp, 1);
        QCOMPARE(lp.property("rotation").toDouble(), 0.0);
        step(lp, 120);
        QCOMPARE(lp.property("rotation").toDouble(), 0.0);
    }

    void spinnerTimerDrivesIt()
    {
        LoopProgress lp;
        // A 1 ms interval lets QTRY see the rotation change almost at once. The timer is stopped
        // again before the spinner goes away.
        lp.tickTimer()->setInterval(1);
        lp.tickTimer()->start();
        QTRY_VERIFY(lp.property("rotation").toDouble() > 0);
        lp.tickTimer()->stop();
    }

    // 300 x 200: side 200, scale 1, centred on (150, 100); a three-quarter
    // ring of radii 30 to 40 whose open quarter is the lower right one.
    void spinnerDrawing()
    {
        LoopProgress lp;
        lp.resize(300, 200);
        QImage img = renderSpinner(lp);
        auto opaque = [&](int x, int y) { return qAlpha(img.pixel(x, y)) == 255; };
        auto clear = [&](int x, int y) { return qAlpha(img.pixel(x, y)) == 0; };
        QVERIFY(opaque(150 + 35, 100 - 2));  // right, just above the start
        QVERIFY(opaque(150, 100 - 35));      // top
        QVERIFY(opaque(150 - 35, 100));      // left
        QVERIFY(opaque(150 - 25, 100 + 25)); // lower left
        QVERIFY(clear(150 + 25, 100 + 25));  // lower right: the gap
        QVERIFY(clear(150, 100));            // the hole
        QVERIFY(clear(150 - 45, 100));       // outside the ring
        QVERIFY(clear(150 - 60, 100));       // would be inside at scale 1.5
        // A quarter turn later the gap is in the lower left.
        step(lp, 30);
        // 30 steps of 3 degrees make 90, which moves the gap from the lower right quarter to the
        // lower left.
        img = renderSpinner(lp);
        QVERIFY(clear(150 - 25, 100 + 25));
        QVERIFY(opaque(150 + 25, 100 + 25));
    }

    void styleDrawsNoFocusFrame()
    {
        MyStyle style(nullptr);
        QStyle* base = QApplication::style();
        QStyleOptionFocusRect focus;
        focus.rect = QRect(4, 4, 50, 30);
        focus.palette = QApplication::palette();
        // With focus, a keyboard focus change and the enabled state set, Fusion draws a focus
        // frame, which the first check below confirms.
        focus.state = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Enabled;
        QVERIFY2(!blank(drawWith(base, QStyle::PE_FrameFocusRect, focus)), "the base style draws no focus frame");
        // MyStyle draws nothing for a focused focus frame, so the whole canvas stays transparent.
        QVERIFY(blank(drawWith(&style, QStyle::PE_FrameFocusRect, focus)));
    }

    void styleLeavesEverythingElseToTheBase_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("state");
        const int kbd = int(QStyle::State_KeyboardFocusChange | QStyle::State_Enabled);
        // Every other row must match the base style exactly: a focus frame without focus, and
        // other elements that do have focus.
        QTest::newRow("focus frame without focus") << int(QStyle::PE_FrameFocusRect) << kbd;
        QTest::newRow("button panel with focus")
            << int(QStyle::PE_PanelButtonCommand) << int(kbd | QStyle::State_HasFocus);
        QTest::newRow("arrow with focus") << int(QStyle::PE_IndicatorArrowDown) << int(kbd | QStyle::State_HasFocus);
        QTest::newRow("line edit frame with focus") << int(QStyle::PE_FrameLineEdit) << int(kbd | QStyle::State_HasFocus);
    }

    void styleLeavesEverythingElseToTheBase()
    {
        QFETCH(int, element);
        QFETCH(int, state);
        MyStyle style(nullptr);
        QStyleOptionFocusRect opt;
        opt.rect = QRect(4, 4, 50, 30);
        opt.palette = QApplication::palette();
        opt.state = QStyle::State(state);
        const auto pe = QStyle::PrimitiveElement(element);
        const QImage expected = drawWith(QApplication::style(), pe, opt);
        QCOMPARE(drawWith(&style, pe, opt), expected);
        // This check guards against passing by comparing two empty pictures.
        QVERIFY2(!blank(expected), "the base style drew nothing to compare with");
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
