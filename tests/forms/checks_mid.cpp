// Expectations on the middle pane of the main page: its page stack, the pad
// map (19 input cells with their sound-name labels) and the kit-chain steps
// page (20 step boxes). The kit editor reaches these widgets by name, so
// names, classes and parents are checked for every one of them.
#include "formchecks.h"

#include <QApplication>
#include <QFont>
#include <QSize>
#include <QSizePolicy>

namespace {

const char* const kYaHei = "Microsoft YaHei";
const char* const kPingFang = "PingFang SC";

QString padCell(int pad)
{
    return QStringLiteral("groupPad%1").arg(pad);
}

QString padLabel(int pad, char layer)
{
    return QStringLiteral("labPad%1%2").arg(pad, 2, 10, QLatin1Char('0')).arg(QLatin1Char(layer));
}

// The font of a widget whose family and point size (nullptr / 0: none) are
// set by the widget itself and otherwise come from the application font.
// Fonts that a widget takes from a parent carrying a style sheet are only
// passed down when the widget is polished, so the table checks fonts only
// where nothing between the widget and the window sets a font, or where the
// widget sets everything that matters itself.
QVariant resolvedFont(const char* family, int pointSize)
{
    QFont f;
    if (family)
        f.setFamily(QString::fromLatin1(family));
    if (pointSize > 0)
        f.setPointSize(pointSize);
    return f.resolve(QApplication::font());
}

QVariant centred()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
}

QVariant policy(QSizePolicy::Policy h, QSizePolicy::Policy v)
{
    return QSizePolicy(h, v);
}

// Style sheets of the pad cells, the input pictures. Several differ in
// blanks and line breaks; they are kept letter for letter.
QString padCellSheet(int pad)
{
    switch (pad) {
    case 12:
        return QStringLiteral("QWidget#groupPad12\n{\t\n\tborder-image: url(:/images/T3.png);\n}");
    case 13:
        return QStringLiteral("QWidget#groupPad13\n{\t\n\tborder-image: url(:/images/T4.png);\n}");
    case 15:
        return QStringLiteral("QWidget#groupPad15\n{\t\n\tborder-image: url(:/images/T6.png);\n}");
    case 17:
        return QStringLiteral("QWidget#groupPad17\n{\n\tborder-image: url(:/images/T8.png);\n}\n");
    case 18:
        return QStringLiteral("\nQWidget#groupPad18\n{\n\tborder-image: url(:/images/fs1.png);\n}\n");
    case 19:
        return QStringLiteral("QWidget#groupPad19\n{\nborder-image: url(:/images/FS2.png)\n}");
    default:
        break;
    }
    const QString picture = pad <= 9 ? QString::number(pad) : QStringLiteral("T%1").arg(pad - 9);
    return QStringLiteral("QWidget#groupPad%1\n{\n\tborder-image: url(:/images/%2.png);\n}").arg(pad).arg(picture);
}

// Step k shows "NO. k"; its picture file is numbered one higher, and the
// last step wraps to the first file.
QString stepSheet(int k)
{
    if (k == 1)
        return QStringLiteral("QGroupBox#groupStep1\n{\n\tborder-image: url(:/images/step (2).png);\n\tcolor:black;\n}\n");
    return QStringLiteral("QGroupBox#groupStep%1\n{\n\tborder-image: url(:/images/step (%2).png);\n}")
        .arg(k)
        .arg(k == 20 ? 1 : k + 1);
}

void addPane(FormCheckList& list, bool mac)
{
    list << FormCheck{QStringLiteral("midWaveWidget"), QStringLiteral("QWidget"), QStringLiteral("splitter"),
                      {{"styleSheet", mac ? QString() : QStringLiteral("border:none;\n")}}, {}};
    FormCheck layout{QStringLiteral("mid_vl_wave"), QStringLiteral("QVBoxLayout"), QStringLiteral("midWaveWidget"), {}, {}};
    if (!mac)
        layout.props.push_back({"spacing", 0});
    list << layout;
    list << FormCheck{QStringLiteral("midStackedWidget"), QStringLiteral("QStackedWidget"), QStringLiteral("midWaveWidget"),
                      {{"count", 3},
                       {"currentIndex", 0},
                       {"sizePolicy", mac ? policy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                          : policy(QSizePolicy::Expanding, QSizePolicy::Preferred)},
                       {"minimumSize", mac ? QSize(500, 0) : QSize(640, 550)},
                       {"maximumSize", mac ? QSize(1200, 16777215) : QSize(16777215, 16777215)}},
                      {}};
    list << FormCheck{QStringLiteral("midStackedWidgetPad3"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidget"), {}, {}};
}

void addPadMap(FormCheckList& list, bool mac)
{
    list << FormCheck{QStringLiteral("midStackedWidgetPage1"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidget"),
                      {{"sizePolicy", mac ? policy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                          : policy(QSizePolicy::Expanding, QSizePolicy::Preferred)},
                       {"minimumSize", mac ? QSize(0, 0) : QSize(640, 550)}},
                      {}};
    list << FormCheck{QStringLiteral("mid_vl_padmap"), QStringLiteral("QVBoxLayout"), QStringLiteral("midStackedWidgetPage1"),
                      {{"spacing", 2}}, {}};
    list << FormCheck{QStringLiteral("mid_top_widget"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidgetPage1"),
                      {{"focusPolicy", QVariant::fromValue(Qt::ClickFocus)},
                       {"styleSheet", QStringLiteral("color:black;")},
                       {"font", mac ? resolvedFont(kPingFang, 13) : resolvedFont(nullptr, 0)}},
                      {}};
    list << FormCheck{QStringLiteral("mid_gl_pads"), QStringLiteral("QGridLayout"), QStringLiteral("mid_top_widget"),
                      {{"spacing", 5}}, {}};
    list << FormCheck{QStringLiteral("mid_mid_widget"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidgetPage1"),
                      {{"sizePolicy", mac ? policy(QSizePolicy::Expanding, QSizePolicy::Expanding)
                                          : policy(QSizePolicy::Expanding, QSizePolicy::Preferred)},
                       {"focusPolicy", QVariant::fromValue(Qt::ClickFocus)},
                       {"styleSheet", QStringLiteral("color:white;")},
                       {"font", mac ? resolvedFont(kPingFang, 10) : resolvedFont(nullptr, 6)}},
                      {}};
    list << FormCheck{QStringLiteral("mid_gl_triggers"), QStringLiteral("QGridLayout"), QStringLiteral("mid_mid_widget"),
                      {{"spacing", 0}}, {}};

    for (int pad = 1; pad <= 19; ++pad) {
        const bool top = pad <= 9;
        const bool footSwitch = pad >= 18;

        // The cell.
        FormCheck cell{padCell(pad), QStringLiteral("QWidget"),
                       top ? QStringLiteral("mid_top_widget") : QStringLiteral("mid_mid_widget"),
                       {{"styleSheet", padCellSheet(pad)},
                        {"acceptDrops", pad == 1},
                        {"minimumSize", footSwitch ? QSize(75, 0) : QSize(0, 0)}},
                       {}};
        if (!mac && top)
            cell.props.push_back({"font", resolvedFont(nullptr, 0)});
        else if (!mac && pad == 10)
            cell.props.push_back({"font", resolvedFont(nullptr, 10)});
        list << cell;

        // Its vertical layout; the spacing where the form sets one.
        FormCheck cellLayout{QStringLiteral("mid_vl_pad%1").arg(pad), QStringLiteral("QVBoxLayout"), padCell(pad), {}, {}};
        if (pad >= 7 && pad <= 9)
            cellLayout.props.push_back({"spacing", 6});
        else if (pad >= 10)
            cellLayout.props.push_back({"spacing", mac && (pad == 15 || footSwitch) ? 6 : 5});
        list << cellLayout;

        // One row per layer, each holding one label.
        const QByteArray layers = footSwitch ? QByteArrayLiteral("a") : QByteArrayLiteral("ab");
        for (const char layer : layers) {
            const QString name = padLabel(pad, layer);
            list << FormCheck{QStringLiteral("mid_hl_pad%1%2").arg(pad, 2, 10, QLatin1Char('0')).arg(QLatin1Char(layer)),
                              QStringLiteral("QHBoxLayout"), QStringLiteral("mid_vl_pad%1").arg(pad), {}, {}};

            FormCheck lab{name, QStringLiteral("PadLabel"), padCell(pad),
                          {{"text", QString()}, {"alignment", centred()}}, {}};

            QString sheet;
            if (pad >= 10 && layer == 'b')
                sheet = mac ? QStringLiteral("border-bottom:8px;") : QStringLiteral("margin-bottom: 8px;");
            lab.props.push_back({"styleSheet", sheet});

            // Labels that set family and size themselves (Windows form):
            // pads 1-9 and the two 9-point trigger labels. The others take
            // their size (and in the macOS form their family) from the cell.
            if (!mac && top)
                lab.props.push_back({"font", resolvedFont(kYaHei, 10)});
            else if (!mac && (name == QLatin1String("labPad11b") || name == QLatin1String("labPad12b")))
                lab.props.push_back({"font", resolvedFont(kYaHei, 9)});

            lab.props.push_back({"scaledContents", pad == 10 && !mac});
            lab.props.push_back({"minimumSize", footSwitch ? QSize(75, 18) : QSize(0, 0)});
            if (name == QLatin1String("labPad11b"))
                lab.props.push_back({"indent", 20});
            list << lab;
        }
    }
}

void addKitChainSteps(FormCheckList& list, bool mac)
{
    list << FormCheck{QStringLiteral("midStackedKitChainStep"), QStringLiteral("QWidget"), QStringLiteral("midStackedWidget"),
                      {{"sizePolicy", mac ? policy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                          : policy(QSizePolicy::Expanding, QSizePolicy::Preferred)},
                       {"styleSheet", QStringLiteral("color: black;")}},
                      {}};
    FormCheck pageLayout{QStringLiteral("mid_gl_chainpage"), QStringLiteral("QGridLayout"),
                         QStringLiteral("midStackedKitChainStep"), {}, {}};
    if (!mac)
        pageLayout.props.push_back({"spacing", 5});
    list << pageLayout;
    // The drop code maps a position in stepWidget to a step by the boxes'
    // geometry, so the boxes must be its direct children.
    list << FormCheck{QStringLiteral("stepWidget"), QStringLiteral("QWidget"), QStringLiteral("midStackedKitChainStep"),
                      {{"styleSheet", QStringLiteral("color:black;")}}, {}};
    list << FormCheck{QStringLiteral("mid_gl_steps"), QStringLiteral("QGridLayout"), QStringLiteral("stepWidget"),
                      {{"spacing", 5}}, {}};

    for (int k = 1; k <= 20; ++k) {
        const QString box = QStringLiteral("groupStep%1").arg(k);
        list << FormCheck{box, QStringLiteral("QGroupBox"), QStringLiteral("stepWidget"),
                          {{"title", QString()}, {"styleSheet", stepSheet(k)}}, {}};
        list << FormCheck{QStringLiteral("mid_hl_step%1").arg(k), QStringLiteral("QHBoxLayout"), box, {}, {}};
        list << FormCheck{QStringLiteral("step%1Lab").arg(k), QStringLiteral("QLabel"), box,
                          {{"text", QString()},
                           {"alignment", centred()},
                           {"styleSheet", k == 1 ? QStringLiteral("color:black;") : QString()},
                           {"font", mac ? resolvedFont(nullptr, 0) : resolvedFont(kYaHei, 0)}},
                          {}};
    }
}

FormCheckList midChecks(bool mac)
{
    FormCheckList list;
    addPane(list, mac);
    addPadMap(list, mac);
    addKitChainSteps(list, mac);
    return list;
}

} // namespace

ZQE_FORM_CHECKS(mid, midChecks);
