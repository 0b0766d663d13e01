#pragma once

#include "JulianDate.h"
#include "PgServer.h"
#include "TestDb.h"

#include <QDate>
#include <QList>
#include <QString>
#include <sqlite3.h>

// A small register for the printed documents and the payment orders, in a
// fresh baza.db (TestDb): the templates' program directory is db.dir().
//
//   firms     Alfa (units Centar "C1", then Liman "L2"), Beta (unit "B1")
//   banks     drawees Komercijalna and Intesa; receiving banks Poštanska
//             štedionica and NLB
//   specs     of Alfa, 2025, received by Poštanska:
//               s1  br 1, Komercijalna, 2 cheques (Centar, Liman)
//               s2  br 2, Intesa, 30 cheques (Centar, Liman, no unit)
//               s3  br 3, Komercijalna, no cheques
//             s4  Alfa br 4, Komercijalna, received by NLB, 1 cheque (Centar)
//             s5  Alfa br 5, Komercijalna, Poštanska, dated 2024, 1 cheque (Liman)
//             s6  Beta br 1, Komercijalna, Poštanska, 1 cheque (B1)
//   cheques   besides those: one of Alfa's Centar not on any specification,
//             received in 2025
//
// Every specification's vrednost is the sum of its cheques.
struct DocumentDb {
    TestDb db;
    int alfa = 0, beta = 0;
    int centar = 0, liman = 0, betaUnit = 0;
    int komercijalna = 0, intesa = 0, postanska = 0, nlb = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
    int loose = 0; // Alfa's cheque on no specification

    static QDate yearFrom() { return QDate(2025, 1, 1); }
    static QDate yearTo() { return QDate(2025, 12, 31); }

    // `server`: on the private PostgreSQL server instead of baza.db.
    explicit DocumentDb(bool server = false) : db(server) {
        alfa =
            db.insert("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) VALUES "
                      "('Alfa d.o.o.','Kneza Miloša 12','Novi Sad','160-0000000123456-78','',0)");
        beta = db.insert("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) VALUES "
                         "('Beta a.d.','Bulevar 3','Niš','170-0000000000999-11','',0)");
        centar = db.addUnit(alfa, "Prodavnica Centar", "C1");
        liman = db.addUnit(alfa, "Prodavnica Liman", "L2");
        betaUnit = db.addUnit(beta, "Beta prodavnica", "B1");
        komercijalna = bank("Komercijalna banka", "Beograd", "205-0000000000001-23");
        intesa = bank("Banca Intesa", "Čačak", "160-0000000000004-56");
        postanska = bank("Poštanska štedionica", "Beograd", "200-0000000000002-34");
        nlb = bank("NLB banka", "Kragujevac", "310-0000000000005-67");

        s1 = spec(alfa, 1, komercijalna, postanska, "2025-02-10");
        cheque(s1, alfa, centar, komercijalna, 12345.67, "2025-01-05", "AA1001");
        cheque(s1, alfa, liman, komercijalna, 2500, "2025-01-06", "AA1002");
        s2 = spec(alfa, 2, intesa, postanska, "2025-02-11");
        for (int i = 0; i < 30; ++i) {
            const int unit = i % 3 == 0 ? centar : i % 3 == 1 ? liman : -1;
            cheque(s2, alfa, unit, intesa, 1000 + 37.25 * i,
                   QDate(2025, 1, 7).addDays(i).toString(Qt::ISODate),
                   QStringLiteral("BB%1").arg(2001 + i));
        }
        s3 = spec(alfa, 3, komercijalna, postanska, "2025-02-12");
        s4 = spec(alfa, 4, komercijalna, nlb, "2025-02-12");
        cheque(s4, alfa, centar, komercijalna, 4000, "2025-01-20", "CC3001");
        s5 = spec(alfa, 5, komercijalna, postanska, "2024-12-01");
        cheque(s5, alfa, liman, komercijalna, 700, "2024-11-02", "DD4001");
        s6 = spec(beta, 1, komercijalna, postanska, "2025-02-10");
        cheque(s6, beta, betaUnit, komercijalna, 999.99, "2025-01-09", "EE5001");
        loose =
            db.addCheque(alfa, centar, komercijalna, 50000, "2025-01-15", "2025-03-01", "FF6001");
        db.exec("UPDATE specifikacije SET vrednost=(SELECT coalesce(sum(iznos),0) FROM cekovi "
                "WHERE id_spec=specifikacije.id)");
    }

    static QString julianText(const QString& iso) {
        return QString::number(julian::fromDate(QDate::fromString(iso, Qt::ISODate)), 'f', 1);
    }

    int bank(const QString& name, const QString& town, const QString& account) {
        return db.insert(
            QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn) VALUES ('%1','%2','%3')")
                .arg(name, town, account));
    }

    // Dated `datum`, paid four days later; vrednost is summed at the end.
    int spec(int firm, int br, int drawee, int receiving, const QString& datum) {
        const QDate day = QDate::fromString(datum, Qt::ISODate);
        return db.insert(
            QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,"
                           "datum,vrednost,dospece) VALUES (%1,%2,%3,%4,%5,0,%6)")
                .arg(br)
                .arg(drawee)
                .arg(firm)
                .arg(receiving)
                .arg(julianText(datum), julianText(day.addDays(4).toString(Qt::ISODate))));
    }

    // A realised cheque on specification `spec`.
    int cheque(int spec, int firm, int unit, int bank, double amount, const QString& received,
               const QString& serial) {
        const QDate day = QDate::fromString(received, Qt::ISODate);
        const int id = db.addCheque(firm, unit, bank, amount, received,
                                    day.addDays(30).toString(Qt::ISODate), serial);
        db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1,realizovano=true WHERE id=%2")
                    .arg(spec)
                    .arg(id));
        return id;
    }

    // Whether another program could take baza.db for writing right now: no
    // connection holds even a read lock on it. On a server: no connection of
    // the program keeps a transaction open.
    bool othersCanWrite() const {
        if (db.isServer())
            return PgServer::query(db.settings(),
                                   "SELECT count(*) FROM pg_stat_activity WHERE "
                                   "datname=current_database() AND application_name='TALIRO' "
                                   "AND state LIKE 'idle in transaction%'")
                       .value(0)
                       .value(0)
                       .toInt() == 0;
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(db.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(other);
            return false;
        }
        sqlite3_busy_timeout(other, 0);
        const bool ok =
            sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(other);
        return ok;
    }

    double sum(const QString& sql) const { return db.scalar(sql).toDouble(); }
    // The total of a specification's cheques.
    double chequesOf(int spec) const {
        return sum(
            QStringLiteral("SELECT coalesce(sum(iznos),0) FROM cekovi WHERE id_spec=%1").arg(spec));
    }
};
