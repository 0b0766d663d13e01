#pragma once

#include <QObject>
#include <functional>
#include <vector>

// Several QtTest classes in one executable: each test file registers its
// class with TALIRO_TEST(Class); the shared main runs them all (or those
// named in TALIRO_TEST_CLASS), under a QGuiApplication when the test links
// taliro_testmain_core and under a QApplication when it links taliro_testmain.
namespace testmain {
using Factory = std::function<QObject*()>;
struct Entry {
    const char* name;
    Factory make;
};
std::vector<Entry>& registry();
struct Registrar {
    Registrar(const char* name, Factory f) { registry().push_back({name, std::move(f)}); }
};
} // namespace testmain

#define TALIRO_TEST(Class)                                                                        \
    static testmain::Registrar registrar_##Class(#Class, [] { return new Class; });
