#pragma once
// The test classes of the shell, run one after the other by tst_main.cpp in
// one executable per program flavour.

#include <QObject>
#include <QVector>
#include <utility>

using AppTestFactory = QObject* (*)();

QVector<std::pair<const char*, AppTestFactory>>& appTests();

struct AppTestRegistrar {
    AppTestRegistrar(const char* name, AppTestFactory f) { appTests().push_back({name, f}); }
};

#define ZQE_APP_TEST(Class) \
    static AppTestRegistrar zqeAppTest_##Class(#Class, []() -> QObject* { return new Class; })
