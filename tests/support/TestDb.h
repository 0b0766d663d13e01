#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

// A temporary program directory holding a fresh baza.db made from
// resources/schema.sql. The helpers read and write the file through a
// connection of their own, so a test sees only what the program committed.
class TestDb {
public:
    TestDb();
    ~TestDb();

    QString dir() const { return dir_.path(); }
    QString path() const;

    // Runs statements (several allowed) and commits them.
    void exec(const QString& sql);
    // The first column of the first row, or an invalid value with no row.
    QVariant scalar(const QString& sql) const;
    // Every row, every column.
    QList<QVariantList> rows(const QString& sql) const;
    qint64 lastId() const { return lastId_; }

    // Small insert helpers; they return the new id. Dates as yyyy-mm-dd.
    int addFirm(const QString& name, const QString& town = "Beograd");
    int addUnit(int firm, const QString& name, const QString& code = {},
                const QString& wings = {});
    int addBank(const QString& name, const QString& account = "908-16001-87");
    int addCheque(int firm, int unit, int bank, double amount, const QString& received,
                  const QString& due, const QString& serial = "A1",
                  const QString& account = "160-0000000123456-54");

    static QString schemaPath();
    // The rows of a query on any database file (an end-to-end test's copy).
    static QList<QVariantList> rowsIn(const QString& dbPath, const QString& sql);

private:
    sqlite3* open() const;
    QTemporaryDir dir_;  // a path without blanks: taliro-XXXXXX
    qint64 lastId_ = 0;
};
