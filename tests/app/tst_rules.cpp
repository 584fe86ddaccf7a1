// Rules of the shell that need no window: placement, kit number, language,
// dark mode.
#include "apptests.h"

#include "app/appearance.h"
#include "app/kitnumbervalidator.h"
#include "app/language.h"
#include "app/windowplacement.h"
#include "model/kitnumber.h"
#include "platform/themequery.h"

#include <QRegExpValidator>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <limits>

using WindowPlacement::Screen;

// The table in targetInches_data maps a screen's physical width in inches to the window width the
// rule aims for, and each row sits at an edge of a band: 26 and more give 15, 22 to 25 give 14, 17
// to 21 give 12, 12 to 16 give 11, 11 gives 10, 8 to 10 give 8, and widths below 8 pass through
// unchanged (5 stays 5, 1 stays 1).
class TestRules : public QObject {
    Q_OBJECT

private slots:
    void targetInches_data()
    {
        QTest::addColumn<int>("inches");
        QTest::addColumn<int>("target");
        const int rows[][2] = {{40, 15}, {26, 15}, {25, 14}, {22, 14}, {21, 12}, {17, 12}, {16, 11}, {12, 11},
            {11, 10}, {10, 8}, {9, 8}, {8, 8}, {5, 5}, {1, 1}};
        for (const auto& r : rows)
            QTest::addRow("%d in", r[0]) << r[0] << r[1];
    }
    void targetInches()
    {
        QFETCH(int, inches);
        QFETCH(int, target);
        QCOMPARE(WindowPlacement::targetInches(inches), target);
    }

    // Screens of the usual kinds: width, physical resolution, available area
    // at the desktop's origin, and the window that the rule gives.
    void windowRect_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // Worked case: 1920 pixels at 96 dpi is 20 inches, so the target is 12 inches, which is
        // 1152 pixels wide and two thirds of that, 768, high. It is centred in the available area:
        // x = (1920 - 1152) / 2 = 384 and y = (1040 - 768) / 2 = 136.
        QTest::newRow("1920 at 96") << 1920 << 96.0 << QRect(0, 0, 1920, 1040) << QRect(384, 136, 1152, 768);
        QTest::newRow("1920 at 92.6") << 1920 << 92.6 << QRect(0, 0, 1920, 1040) << QRect(405, 150, 1111, 740);
        // 2560 / 108.8 is about 23.5 inches, so the target is 14 inches, about 1523 pixels. That
        // is over the cap, so the window becomes 1080 x 720, centred at x = (2560 - 1080) / 2 =
        // 740.
        QTest::newRow("2560 capped") << 2560 << 108.8 << QRect(0, 0, 2560, 1400) << QRect(740, 340, 1080, 720);
        // 1366 / 135 is about 10.1 inches, so the target is 8 inches, which at 135 dpi is exactly
        // 1080 pixels with a height of 720. That leaves y = (728 - 720) / 2 = 4.
        QTest::newRow("1366 small screen") << 1366 << 135.0 << QRect(0, 0, 1366, 728) << QRect(143, 4, 1080, 720);
        // 732 pixels do not fit into 680: the title bar stays at the top of
        // the available area instead of 26 pixels above it.
        QTest::newRow("1280 taller than available") << 1280 << 100.0 << QRect(0, 0, 1280, 680)
                                                    << QRect(90, 0, 1100, 732);
        QTest::newRow("1440 capped") << 1440 << 110.0 << QRect(0, 0, 1440, 860) << QRect(180, 70, 1080, 720);
        // These two rows mark the edge of the cap. At 99.95 dpi, 2000 pixels is just over 20
        // inches, so the target is 12 inches, about 1199 pixels, and that width is kept. At 100
        // dpi it would be 1200, which is replaced by 1080 x 720.
        QTest::newRow("1199 stays") << 2000 << 99.95 << QRect(0, 0, 2000, 1100) << QRect(401, 152, 1199, 796);
        QTest::newRow("1200 becomes 1080") << 2000 << 100.0 << QRect(0, 0, 2000, 1100)
                                           << QRect(460, 190, 1080, 720);
        QTest::newRow("available narrower than target") << 1920 << 96.0 << QRect(0, 0, 1000, 600)
                                                        << QRect(0, 0, 1000, 664);
        // The available area's origin is added: a panel on the left or on
        // top, a second screen to the right.
        QTest::newRow("panel on top") << 1920 << 96.0 << QRect(0, 40, 1920, 1040) << QRect(384, 176, 1152, 768);
        // The area's left offset is added to the centring: x = 64 + (1856 - 1152) / 2 = 416. The
        // area is the full 1080 high, so y = (1080 - 768) / 2 = 156.
        QTest::newRow("panel on the left") << 1920 << 96.0 << QRect(64, 0, 1856, 1080)
                                           << QRect(64 + 352, 156, 1152, 768);
        QTest::newRow("second screen") << 1920 << 96.0 << QRect(1920, 0, 1920, 1040)
                                       << QRect(1920 + 384, 136, 1152, 768);
        // A too-tall window is placed at the available area's top, 27, and not at its centre,
        // which would be 27 - 26 = 1.
        QTest::newRow("panel on top, too tall") << 1280 << 100.0 << QRect(0, 27, 1280, 680)
                                                << QRect(90, 27, 1100, 732);
    }
    void windowRect()
    {
        QFETCH(int, screenWidth);
        QFETCH(double, dpi);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        // The Screen is built so that its geometry starts at the available area's left edge,
        // begins at y 0 and ends where the available area ends. The physical width then comes only
        // from screenWidth and dpi.
        Screen s;
        s.available = available;
        s.geometry = QRect(available.x(), 0, screenWidth, available.bottom() + 1);
        s.dpiX = dpi;
        QCOMPARE(WindowPlacement::windowRect(s), expected);
    }

    // A missing or absurd resolution never gives an empty window, and the
    // window stays inside the available area.
    void windowRectOfBrokenScreens_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QRect>("available");
        // NaN and infinity reach the rule through dpiX just as the zero and negative rows do. Each
        // must still give a non-empty window.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("dpi 0") << QRect(0, 0, 1920, 1080) << 0.0 << QRect(0, 0, 1920, 1040);
        QTest::newRow("negative dpi") << QRect(0, 0, 1920, 1080) << -96.0 << QRect(0, 0, 1920, 1040);
        QTest::newRow("dpi NaN") << QRect(0, 0, 1920, 1080) << nan << QRect(0, 0, 1920, 1040);
        QTest::newRow("dpi infinite") << QRect(0, 0, 1920, 1080) << inf << QRect(0, 0, 1920, 1040);
        QTest::newRow("screen narrower than an inch") << QRect(0, 0, 1920, 1080) << 5000.0
                                                      << QRect(0, 0, 1920, 1040);
        QTest::newRow("tiny dpi") << QRect(0, 0, 1920, 1080) << 0.001 << QRect(0, 0, 1920, 1040);
        QTest::newRow("no geometry") << QRect() << 96.0 << QRect(0, 0, 1920, 1040);
        QTest::newRow("no available area") << QRect(0, 0, 1920, 1080) << 96.0 << QRect();
        QTest::newRow("nothing at all") << QRect() << 0.0 << QRect();
        QTest::newRow("tiny screen") << QRect(0, 0, 4, 3) << 96.0 << QRect(0, 0, 4, 3);
    }
    void windowRectOfBrokenScreens()
    {
        QFETCH(QRect, geometry);
        QFETCH(double, dpi);
        QFETCH(QRect, available);
        Screen s;
        s.geometry = geometry;
        s.available = available;
        s.dpiX = dpi;
        const QRect r = WindowPlacement::windowRect(s);
        QVERIFY2(r.width() > 0 && r.height() > 0, qPrintable(QStringLiteral("empty window %1x%2")
                                                                 .arg(r.width())
                                                                 .arg(r.height())));
        // When the available area is invalid, the checks fall back to the geometry. Containment is
        // only checked for an area at least 6 pixels wide. The "nothing at all" row has neither
        // area, so it is only checked for being non-empty.
        const QRect area = available.isValid() ? available : geometry;
        if (area.isValid() && area.width() >= 6) {
            QVERIFY2(area.contains(r.topLeft()), "the window's top left corner lies outside the available area");
            QVERIFY(r.width() <= area.width());
        }
    }

    void kitNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("number");
        // Only 1 to 100 written without a sign, blank or leading zero is Acceptable. Every Invalid
        // text parses to 0, so 0 also stands for a rejected number.
        const int ok = QValidator::Acceptable;
        const int bad = QValidator::Invalid;
        QTest::newRow("1") << "1" << ok << 1;
        QTest::newRow("9") << "9" << ok << 9;
        QTest::newRow("10") << "10" << ok << 10;
        QTest::newRow("55") << "55" << ok << 55;
        QTest::newRow("99") << "99" << ok << 99;
        QTest::newRow("100") << "100" << ok << 100;
        QTest::newRow("0") << "0" << bad << 0;
        QTest::newRow("101") << "101" << bad << 0;
        QTest::newRow("200") << "200" << bad << 0;
        QTest::newRow("1000") << "1000" << bad << 0;
        QTest::newRow("leading zero") << "01" << bad << 0;
        QTest::newRow("00") << "00" << bad << 0;
        QTest::newRow("plus") << "+1" << bad << 0;
        QTest::newRow("minus") << "-1" << bad << 0;
        QTest::newRow("blank") << " 5" << bad << 0;
        QTest::newRow("letter") << "5a" << bad << 0;
        // Empty text is Intermediate rather than Invalid, so a line edit with this validator lets
        // the field be cleared while typing. It still parses to 0.
        QTest::newRow("empty") << "" << int(QValidator::Intermediate) << 0;
    }
    void kitNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(int, number);
        // The validator is made with no parent and is deleted by the scoped pointer.
        QScopedPointer<QValidator> v(KitNumber::makeValidator(nullptr));
        int pos = 0;
        // validate takes the text and position by reference and may change them. A copy is passed
        // so that parse still sees the row's original text.
        QString t = text;
        QCOMPARE(int(v->validate(t, pos)), state);
        QCOMPARE(KitNumber::parse(text), number);
    }

    void language_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("chinese");
        // Every Chinese region counts as Chinese. Other languages, and the C locale, give 0 and
        // the English translation file.
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << 1;
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << 1;
        QTest::newRow("zh_HK") << QLocale(QLocale::Chinese, QLocale::HongKong) << 1;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << 0;
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << 0;
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << 0;
        QTest::newRow("C") << QLocale::c() << 0;
    }
    void language()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, chinese);
        QTranslator t;
        // choose returns the flag and also sets the global cnOrEn, which the next line checks.
        QCOMPARE(Language::choose(&t, locale), chinese);
        QCOMPARE(cnOrEn, chinese);
        QCOMPARE(Language::translationFor(locale), chinese ? QStringLiteral(":/cn.qm") : QStringLiteral(":/en.qm"));
        // cnOrEn is set back to 1 after each row, so a row that left 0 does not carry into later
        // rows or test functions.
        cnOrEn = 1;
    }

    void darkModeRule()
    {
        using ThemeQuery::Answer;
        using ThemeQuery::Status;
        // Only the value 0 counts as dark, as the value reads "apps use light theme". The values
        // 1, 2 and the largest unsigned value are all light.
        QCOMPARE(ThemeQuery::isDark(Answer{Status::Value, 0}), true);
        QCOMPARE(ThemeQuery::isDark(Answer{Status::Value, 1}), false);
        QCOMPARE(ThemeQuery::isDark(Answer{Status::Value, 2}), false);
        QCOMPARE(ThemeQuery::isDark(Answer{Status::Value, 0xFFFFFFFFu}), false);
        // A missing key and an unreadable value both fall back to light. The NoValue case is
        // expected to log this debug line.
        QCOMPARE(ThemeQuery::isDark(Answer{Status::NoKey, 0}), false);
        QTest::ignoreMessage(QtDebugMsg, "Failed to query value.");
        QCOMPARE(ThemeQuery::isDark(Answer{Status::NoValue, 0}), false);
    }

    void darkModeFromGtkSettings()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        auto write = [&](const QByteArray& content) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        };
        using ThemeQuery::Status;

        // The file has not been written yet, so the result is NoKey.
        QCOMPARE(ThemeQuery::appsUseLightThemeFromGtkSettings(file).status, Status::NoKey);

        // The file exists but lacks the key, so the result is NoValue rather than NoKey.
        write("[Settings]\ngtk-theme-name=Adwaita\n");
        QCOMPARE(ThemeQuery::appsUseLightThemeFromGtkSettings(file).status, Status::NoValue);

        // GTK's "prefer dark" flag is turned into the light-theme sense: 1 becomes value 0, which
        // isDark reads as dark. The next case shows that "true" is read the same way.
        write("[Settings]\ngtk-application-prefer-dark-theme=1\n");
        auto a = ThemeQuery::appsUseLightThemeFromGtkSettings(file);
        QCOMPARE(a.status, Status::Value);
        QCOMPARE(a.value, 0u);
        QVERIFY(ThemeQuery::isDark(a));

        write("[Settings]\ngtk-application-prefer-dark-theme=true\n");
        QVERIFY(ThemeQuery::isDark(ThemeQuery::appsUseLightThemeFromGtkSettings(file)));

        write("[Settings]\ngtk-application-prefer-dark-theme=0\n");
        a = ThemeQuery::appsUseLightThemeFromGtkSettings(file);
        QCOMPARE(a.status, Status::Value);
        QCOMPARE(a.value, 1u);
        QVERIFY(!ThemeQuery::isDark(a));

        // A word that is neither a number nor a known boolean gives NoValue rather than a guess.
        write("[Settings]\ngtk-application-prefer-dark-theme=maybe\n");
        QCOMPARE(ThemeQuery::appsUseLightThemeFromGtkSettings(file).status, Status::NoValue);
    }

    void darkWindowColor()
    {
        // A grey window colour is dark up to 127 and light from 128, so the threshold lies between
        // those two.
        QVERIFY(ThemeQuery::isDarkWindowColor(QColor(35, 35, 35)));
        QVERIFY(ThemeQuery::isDarkWindowColor(QColor(127, 127, 127)));
        QVERIFY(!ThemeQuery::isDarkWindowColor(QColor(128, 128, 128)));
        QVERIFY(!ThemeQuery::isDarkWindowColor(QColor(236, 236, 236)));
    }

    void listEntryNumber()
    {
        QCOMPARE(Appearance::listEntryNumber(QStringLiteral("5")), quint16(5));
        QCOMPARE(Appearance::listEntryNumber(QStringLiteral("65535")), quint16(65535));
        // Numbers past 65535 wrap modulo 65536, so 70000 - 65536 = 4464. Text that is not a number
        // gives 0.
        QCOMPARE(Appearance::listEntryNumber(QStringLiteral("70000")), quint16(4464));
        QCOMPARE(Appearance::listEntryNumber(QStringLiteral("SOUND")), quint16(0));
    }
};

ZQE_APP_TEST(TestRules);

#include "tst_rules.moc"
