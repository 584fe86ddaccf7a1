// The judging rule of a converter run and what each caller reports.

#include "conversionresult.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Conversion::Caller;
using Conversion::Outcome;

Q_DECLARE_METATYPE(Conversion::Outcome)
Q_DECLARE_METATYPE(Conversion::Caller)
Q_DECLARE_METATYPE(Conversion::RunStatus)

namespace {

Conversion::RunStatus run(int exitCode = 0)
{
    Conversion::RunStatus r;
    r.exitCode = exitCode;
    return r;
}

Conversion::Judgement judged(Outcome o)
{
    Conversion::Judgement j;
    j.outcome = o;
    return j;
}

} // namespace

class TestConversionResult : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString output;   // 192,044 bytes
    QString empty;    // 0 bytes

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        output = dir.filePath(QStringLiteral("out.wav"));
        empty = dir.filePath(QStringLiteral("empty.wav"));
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray(192044, '\1')) == 192044);
        QFile e(empty);
        QVERIFY(e.open(QIODevice::WriteOnly));
    }

    void judging_data()
    {
        QTest::addColumn<QString>("mesg");
        QTest::addColumn<Conversion::RunStatus>("status");
        QTest::addColumn<QString>("file");  // "out", "empty" or "none"
        QTest::addColumn<Outcome>("outcome");

        const QString banner = QStringLiteral("ffmpeg version 5.1\n");
        Conversion::RunStatus unprepared = run();
        unprepared.prepared = false;
        Conversion::RunStatus late = run();
        late.timedOut = true;
        Conversion::RunStatus crashed = run();
        crashed.crashed = true;
        Conversion::RunStatus unwritten = run();
        unwritten.outputWritten = false;

        QTest::newRow("not set up") << banner << unprepared << "out" << Outcome::GeneralFailure;
        QTest::newRow("time limit, even with a listed text")
            << banner + QStringLiteral("Invalid argument") << late << "out" << Outcome::GeneralFailure;
        QTest::newRow("no error output") << QString() << run() << "out" << Outcome::ProgramMissing;
        QTest::newRow("no error output, non-zero exit") << QString() << run(1) << "none" << Outcome::ProgramMissing;
        QTest::newRow("invalid data") << banner + QStringLiteral("x: Invalid data found when processing input")
                                      << run(1) << "none" << Outcome::InvalidData;
        QTest::newRow("invalid data before every other text")
            << QStringLiteral("Error splitting the argument list: Option not found / Invalid argument / "
                              "Invalid data found when processing input")
            << run(1) << "none" << Outcome::InvalidData;
        QTest::newRow("argument list") << QStringLiteral("Error splitting the argument list: Option not found")
                                       << run(1) << "none" << Outcome::ArgumentListError;
        QTest::newRow("option before invalid argument") << QStringLiteral("Option not found\nInvalid argument")
                                                        << run(1) << "none" << Outcome::OptionNotFound;
        QTest::newRow("invalid argument") << QStringLiteral("in.wav: Invalid argument") << run(1) << "none"
                                          << Outcome::InvalidArgument;
        QTest::newRow("listed text wins over a good file") << QStringLiteral("Invalid argument") << run()
                                                           << "out" << Outcome::InvalidArgument;
        QTest::newRow("conversion failed") << QStringLiteral("Conversion failed!") << run() << "out"
                                           << Outcome::GeneralFailure;
        QTest::newRow("other case") << QStringLiteral("invalid argument") << run() << "out" << Outcome::Success;
        QTest::newRow("no such file, exit 1") << QStringLiteral("in.wav: No such file or directory") << run(1)
                                              << "out" << Outcome::GeneralFailure;
        QTest::newRow("permission denied, exit 1") << QStringLiteral("in.wav: Permission denied") << run(1)
                                                   << "out" << Outcome::GeneralFailure;
        QTest::newRow("crash") << banner << crashed << "out" << Outcome::GeneralFailure;
        QTest::newRow("output not written") << banner << unwritten << "out" << Outcome::GeneralFailure;
        QTest::newRow("empty output") << banner << run() << "empty" << Outcome::GeneralFailure;
        QTest::newRow("no output") << banner << run() << "none" << Outcome::GeneralFailure;
        QTest::newRow("success") << banner << run() << "out" << Outcome::Success;
    }

    void judging()
    {
        QFETCH(QString, mesg);
        QFETCH(Conversion::RunStatus, status);
        QFETCH(QString, file);
        QFETCH(Outcome, outcome);
        const QString path = file == QLatin1String("out") ? output
            : file == QLatin1String("empty")            ? empty
                                                         : dir.filePath(QStringLiteral("none.wav"));
        const Conversion::Judgement j = Conversion::judge(mesg, status, path);
        QCOMPARE(j.outcome, outcome);
        QCOMPARE(j.size, outcome == Outcome::Success ? 192044u : 0u);
        QCOMPARE(j.ok(), outcome == Outcome::Success);
    }

    void judgingAFolder()
    {
        QCOMPARE(Conversion::judge(QStringLiteral("x"), run(), dir.path()).outcome, Outcome::GeneralFailure);
    }

    void reports_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("text");

        const QString wrong = QStringLiteral("Wrong data in file\uFF1A\r\n");
        const QString at = wrong + QStringLiteral("File Location: /in/x y.mp3\r\n");
        const QString missing = QStringLiteral("Missing some files for the program!");
        const QString mesg = QStringLiteral("x: Invalid argument\n");

        QTest::newRow("raw: missing") << Caller::RawFile << Outcome::ProgramMissing << true << missing;
        QTest::newRow("raw: 1") << Caller::RawFile << Outcome::InvalidData << true
                                << at + QStringLiteral("Invalid data found when processing input.");
        QTest::newRow("raw: 2") << Caller::RawFile << Outcome::ArgumentListError << true
                                << at + QStringLiteral("Error splitting the argument list.");
        QTest::newRow("raw: 3") << Caller::RawFile << Outcome::OptionNotFound << true
                                << at + QStringLiteral("Option not found.");
        QTest::newRow("raw: 4") << Caller::RawFile << Outcome::InvalidArgument << true
                                << at + QStringLiteral("Invalid argument.");
        QTest::newRow("raw: general") << Caller::RawFile << Outcome::GeneralFailure << true << wrong;
        QTest::newRow("export: missing") << Caller::Export << Outcome::ProgramMissing << true << missing;
        QTest::newRow("export: 4") << Caller::Export << Outcome::InvalidArgument << true << wrong + mesg;
        QTest::newRow("export: general") << Caller::Export << Outcome::GeneralFailure << true << wrong + mesg;
        QTest::newRow("module: missing") << Caller::ModuleAdd << Outcome::ProgramMissing << false << missing;
        QTest::newRow("module: 1") << Caller::ModuleAdd << Outcome::InvalidData << true << wrong + mesg;
        QTest::newRow("module: general") << Caller::ModuleAdd << Outcome::GeneralFailure << true << wrong + mesg;
        QTest::newRow("worker: missing") << Caller::Worker << Outcome::ProgramMissing << false << missing;
        QTest::newRow("worker: 2") << Caller::Worker << Outcome::ArgumentListError << false << wrong + mesg;
        QTest::newRow("worker: general") << Caller::Worker << Outcome::GeneralFailure << false << wrong + mesg;
    }

    void reports()
    {
        QFETCH(Caller, caller);
        QFETCH(Outcome, outcome);
        QFETCH(bool, box);
        QFETCH(QString, text);
        const Conversion::Report r = Conversion::report(caller, judged(outcome), QStringLiteral("/in/x y.mp3"),
                                                        QStringLiteral("x: Invalid argument\n"));
        QCOMPARE(r.box, box);
        QCOMPARE(r.debug, !box);
        QCOMPARE(r.title, QStringLiteral("Error"));
        QCOMPARE(r.text, text);
    }

    void successReportsNothing()
    {
        for (Caller c : {Caller::RawFile, Caller::Export, Caller::ModuleAdd, Caller::Worker}) {
            const Conversion::Report r = Conversion::report(c, judged(Outcome::Success), QString(), QString());
            QVERIFY(!r.box);
            QVERIFY(!r.debug);
            QVERIFY(r.text.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestConversionResult)
#include "tst_conversionresult.moc"
