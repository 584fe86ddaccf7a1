#pragma once
// The controller test classes, run one after the other by tst_main.cpp.

#include <QObject>
#include <QVector>
#include <utility>

using EditorTestFactory = QObject* (*)();

QVector<std::pair<const char*, EditorTestFactory>>& editorTests();

struct EditorTestRegistrar {
    EditorTestRegistrar(const char* name, EditorTestFactory f) { editorTests().push_back({name, f}); }
};

#define ZQE_EDITOR_TEST(Class) \
    static EditorTestRegistrar zqeEditorTest_##Class(#Class, []() -> QObject* { return new Class; })
