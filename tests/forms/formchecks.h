#pragma once
// Expectations on the built main window form, one table per area of the
// form. Each area file (checks_<area>.cpp) registers its table with
// ZQE_FORM_CHECKS; the inventory test runs every table in both flavours.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <utility>

struct FormCheck {
    QString object;     // object name, letter for letter
    QString className;  // metaObject()->className(); empty: not checked
    QString parent;     // object name of parent(); empty: not checked
    // Properties read back with QObject::property(name) and compared as
    // QVariant (texts, ranges, values, style sheets, sizes, fonts ...).
    QVector<std::pair<const char*, QVariant>> props;
    // Items of a QComboBox in order; empty: not checked.
    QStringList items;
};
using FormCheckList = QVector<FormCheck>;

// Builds the checks of one area; mac is true in the macOS program.
using FormCheckFactory = FormCheckList (*)(bool mac);

struct FormCheckArea {
    const char* name;
    FormCheckFactory factory;
};

QVector<FormCheckArea>& formCheckAreas();

struct FormCheckRegistrar {
    FormCheckRegistrar(const char* name, FormCheckFactory f) { formCheckAreas().push_back({name, f}); }
};

#define ZQE_FORM_CHECKS(area, factory) \
    static FormCheckRegistrar zqeFormChecks_##area(#area, factory)
