#pragma once

#include "FilterBox.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "RegisterView.h"
#include "SpecsTab.h"
#include "TestApp.h"

#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <memory>

// A specification tab over a fresh database, with helpers that write
// specifications and cheques straight into the file.
struct SpecFixture {
    TestApp app;
    std::unique_ptr<SpecsTab> tab;

    // `server`: the register is on the private PostgreSQL server.
    explicit SpecFixture(bool server = false) : app(server) {
        tab = std::make_unique<SpecsTab>(app.specsServices());
        tab->setInitialDates(app.clock.today());
    }
    ~SpecFixture() { tab.reset(); }

    static QString julian(const QString& iso) {
        return QString::number(julian::fromDate(QDate::fromString(iso, Qt::ISODate)), 'f', 1);
    }
    static QDate day(const QString& iso) { return QDate::fromString(iso, Qt::ISODate); }

    int addSpec(int br, int firm, int drawee, int receiving, const QString& datum, double value) {
        return app.db.insert(
            QStringLiteral("insert into specifikacije (br,id_trasata,id_firme,id_prijemno,"
                           "datum,vrednost,dospece) values (%1,%2,%3,%4,%5,%6,%5)")
                .arg(br)
                .arg(drawee)
                .arg(firm)
                .arg(receiving)
                .arg(julian(datum), QString::number(value, 'g', 17)));
    }
    // A cheque already on a specification.
    int addRealised(int spec, int firm, int unit, int bank, double amount, const QString& serial) {
        const int id =
            app.db.addCheque(firm, unit, bank, amount, "2025-01-10", "2025-02-10", serial);
        app.db.exec(QStringLiteral("update cekovi set id_spec=%1,realizovano=true,"
                                   "d_realizacije=%2 where id=%3")
                        .arg(spec)
                        .arg(julian("2025-02-11"))
                        .arg(id));
        return id;
    }

    // The program keeps its transaction open; let another connection write.
    void release() { app.database.commitRetain(); }

    RegisterView* specList() const {
        return tab->findChild<RegisterView*>(QStringLiteral("specList"));
    }
    RegisterView* specChequeList() const {
        return tab->findChild<RegisterView*>(QStringLiteral("specChequeList"));
    }
    FilterBox* box(const char* name) const { return tab->findChild<FilterBox*>(name); }
    QDateEdit* date(const char* name) const { return tab->findChild<QDateEdit*>(name); }
    QPushButton* button(const char* name) const { return tab->findChild<QPushButton*>(name); }

    QStringList column(const QAbstractItemModel& m, int c) const {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, c).data().toString();
        return out;
    }
    // The "BR.SPEC." column of the list.
    QStringList numbers() const { return column(tab->specModel(), 2); }
    int count(const QString& sql) const { return app.db.scalar(sql).toInt(); }
};
