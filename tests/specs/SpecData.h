#pragma once

#include "Database.h"
#include "JulianDate.h"
#include "TestDb.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QString>
#include <QStringList>

// What the fixtures of the specification register share: specifications and
// cheques written straight into the register, and a few reads. `Fixture`
// names its register (testDb()) and the program's connection (programDb()).
template <class Fixture> struct SpecData {
    static QString julian(const QString& iso) {
        return QString::number(julian::fromDate(QDate::fromString(iso, Qt::ISODate)), 'f', 1);
    }
    static QDate day(const QString& iso) { return QDate::fromString(iso, Qt::ISODate); }

    int addSpec(int br, int firm, int drawee, int receiving, const QString& datum, double value) {
        return db().insert(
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
        const int id = db().addCheque(firm, unit, bank, amount, "2025-01-10", "2025-02-10", serial);
        db().exec(QStringLiteral("update cekovi set id_spec=%1,realizovano=true,"
                                 "d_realizacije=%2 where id=%3")
                      .arg(spec)
                      .arg(julian("2025-02-11"))
                      .arg(id));
        return id;
    }

    // The program keeps its transaction open; let another connection write.
    void release() { static_cast<Fixture*>(this)->programDb().commitRetain(); }
    int count(const QString& sql) const {
        return static_cast<const Fixture*>(this)->testDb().scalar(sql).toInt();
    }

    static QStringList column(const QAbstractItemModel& m, int c) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, c).data().toString();
        return out;
    }

private:
    TestDb& db() { return static_cast<Fixture*>(this)->testDb(); }
};
