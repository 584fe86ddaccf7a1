// Runs every registered controller test class; fails when one fails.
#include "editortests.h"

#include <QApplication>
#include <QScopedPointer>
#include <QtTest>

// The list is a function-local static, so it is built on the first call, whichever caller comes
// first.
QVector<std::pair<const char*, EditorTestFactory>>& editorTests()
{
    static QVector<std::pair<const char*, EditorTestFactory>> tests;
    return tests;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int failed = 0;
    for (const auto& t : editorTests()) {
        // Each factory returns a new test object; the scoped pointer deletes it after its run,
        // before the next class starts.
        QScopedPointer<QObject> test(t.second());
        if (QTest::qExec(test.data(), argc, argv) != 0)
            ++failed;
    }
    // Exit status is 1 if any class failed and 0 otherwise, however many classes failed.
    return failed == 0 ? 0 : 1;
}
