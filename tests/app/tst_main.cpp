// Runs every registered test class of the shell; fails when one fails.
#include "apptests.h"

#include "app/startup.h"
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QScopedPointer>
#include <QtTest>

#include <cstdio>

QVector<std::pair<const char*, AppTestFactory>>& appTests()
{
    static QVector<std::pair<const char*, AppTestFactory>> tests;
    return tests;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Startup::registerSignalTypes();
    // The windows of the tests read and write their sound group file here.
    WindowFileSandbox sandbox;
    // ZQE_APP_TEST_CLASS=TestMainWindow runs that class alone (so that its
    // test functions can be named on the command line).
    const QByteArray only = qgetenv("ZQE_APP_TEST_CLASS");
    int failed = 0;
    int run = 0;
    for (const auto& t : appTests()) {
        if (!only.isEmpty() && only != t.first)
            continue;
        ++run;
        QScopedPointer<QObject> test(t.second());
        if (QTest::qExec(test.data(), argc, argv) != 0)
            ++failed;
    }
    if (run == 0) {
        // A misspelt name runs nothing: that is no pass.
        std::fprintf(stderr, "ZQE_APP_TEST_CLASS=%s names no test class\n", only.constData());
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
