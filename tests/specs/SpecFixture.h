#pragma once

#include "FilterBox.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "RegisterView.h"
#include "SpecData.h"
#include "SpecsTab.h"
#include "TestApp.h"

#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <memory>

// A specification tab over a fresh database, with helpers that write
// specifications and cheques straight into the file and find the tab's
// widgets.
struct SpecFixture : SpecData<SpecFixture> {
    TestApp app;
    std::unique_ptr<SpecsTab> tab;

    // `server`: the register is on the private PostgreSQL server.
    explicit SpecFixture(bool server = false) : app(server) {
        tab = std::make_unique<SpecsTab>(app.specsServices());
        tab->setInitialDates(app.clock.today());
    }
    ~SpecFixture() { tab.reset(); }

    TestDb& testDb() const { return app.db; }
    Database& programDb() { return app.database; }

    RegisterView* specList() const {
        return tab->findChild<RegisterView*>(QStringLiteral("specList"));
    }
    RegisterView* specChequeList() const {
        return tab->findChild<RegisterView*>(QStringLiteral("specChequeList"));
    }
    FilterBox* box(const char* name) const { return tab->findChild<FilterBox*>(name); }
    QDateEdit* date(const char* name) const { return tab->findChild<QDateEdit*>(name); }
    QPushButton* button(const char* name) const { return tab->findChild<QPushButton*>(name); }
    QToolButton* toolButton(const char* name) const { return tab->findChild<QToolButton*>(name); }

    // The "BR.SPEC." column of the list.
    QStringList numbers() const { return column(tab->specModel(), 2); }
};
