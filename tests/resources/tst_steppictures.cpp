// The kit-chain step pictures: the form gives step k the file
// "step (k+1).png" and step 20 "step (1).png", so file k + 1 must read
// NO. k and file 1 NO. 20. Each picture is compared with the picture
// generator's own drawing of every number; the closest must be the step's.
#include "tools/imagegen/drawing.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

// Sum of the channel differences of two pictures of the same size.
qint64 difference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += qAbs(qRed(pa[x]) - qRed(pb[x])) + qAbs(qGreen(pa[x]) - qGreen(pb[x]))
                + qAbs(qBlue(pa[x]) - qBlue(pb[x])) + qAbs(qAlpha(pa[x]) - qAlpha(pb[x]));
        }
    }
    return sum;
}

} // namespace

class TestStepPictures : public QObject {
    Q_OBJECT

private slots:
    void mapping_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("number");
        QTest::newRow("step (1).png") << 1 << 20;
        QTest::newRow("step (2).png") << 2 << 1;
        QTest::newRow("step (3).png") << 3 << 2;
        QTest::newRow("step (11).png") << 11 << 10;
        QTest::newRow("step (20).png") << 20 << 19;
    }

    void mapping()
    {
        QFETCH(int, file);
        QFETCH(int, number);
        QCOMPARE(stepCardNumber(file), number);
    }

    void picturesReadTheirStep_data()
    {
        QTest::addColumn<int>("file");
        for (int f = 1; f <= 20; ++f)
            QTest::newRow(qPrintable(QStringLiteral("step (%1).png").arg(f))) << f;
    }

    void picturesReadTheirStep()
    {
        QFETCH(int, file);
        const int step = file == 1 ? 20 : file - 1;
        const QString path = QDir(QStringLiteral(ZQE_RESOURCES_DIR "/common")).filePath(
            QStringLiteral("step (%1).png").arg(file));
        QImage picture;
        QVERIFY2(picture.load(path), qPrintable(path));
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), QSize(225, 145));

        int closest = 0;
        qint64 best = -1;
        for (int n = 1; n <= 20; ++n) {
            const QImage drawn = drawStepCard(225, 145, n).convertToFormat(QImage::Format_ARGB32);
            const qint64 d = difference(picture, drawn);
            if (best < 0 || d < best) {
                best = d;
                closest = n;
            }
        }
        QCOMPARE(closest, step);
    }
};

QTEST_MAIN(TestStepPictures)
#include "tst_steppictures.moc"
