#pragma once

#include "PgServer.h"
#include "RegisterView.h"
#include "TestDb.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// Small helpers shared by the master-data tests: they drive dialogs through
// their controls, as a user would.
namespace md {

inline QLineEdit* edit(QDialog& d, const char* name) {
    auto* e = d.findChild<QLineEdit*>(QLatin1String(name));
    if (!e)
        qFatal("no edit %s", name);
    return e;
}

inline void setText(QDialog& d, const char* name, const QString& text) {
    edit(d, name)->setText(text);
}

inline QPushButton* button(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(QLatin1String(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

inline void clickOk(QDialog& d) {
    button(d, "okButton")->click();
}

// The texts of one column, top to bottom.
inline QStringList column(const QAbstractItemModel& m, int col) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, col).data().toString();
    return out;
}

// Shows a dialog (inside a dialog answer) and makes it the active window, so
// focus and keys behave as for the user.
inline bool activate(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// The column "text" with the texts a name, address or account may hold and
// that must be stored and shown exactly as typed, each on both engines (the
// column "server" first).
inline void addOddTexts() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("text");
    for (bool server : kEngines) {
        engineRow("quotes", server) << QStringLiteral("O'Brien \"Trgovina\" d.o.o.");
        engineRow("sql", server) << QStringLiteral("x'); DELETE FROM firme; DROP TABLE banke; --");
        engineRow("percent and semicolons", server) << QStringLiteral("100% _popust_ % ;;");
        engineRow("serbian", server) << QStringLiteral("šđčćž ŠĐČĆŽ Ćevabdžinica Đurđa");
        engineRow("blanks", server) << QStringLiteral("  razmak  ");
        engineRow("long latin", server) << QString(10000, QLatin1Char('M'));
        engineRow("long serbian", server) << QString(10000, QChar(0x0161));
    }
}

// A specification of the firm (number `br`) with its drawee and receiving
// bank, holding the cheques `cheques` (realised with it); gives its id.
inline int addSpecification(TestDb& db, int firm, int drawee, int receiving, int br,
                            const QList<int>& cheques = {}) {
    const int id = db.insert(QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,"
                                            "id_prijemno,datum,vrednost,dospece) VALUES "
                                            "(%1,%2,%3,%4,2460750.5,1000,2460760.5)")
                                 .arg(br)
                                 .arg(drawee)
                                 .arg(firm)
                                 .arg(receiving));
    for (int cheque : cheques)
        db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1,realizovano=true,"
                               "d_realizacije=2460760.5 WHERE id=%2")
                    .arg(id)
                    .arg(cheque));
    return id;
}

// Every row of the four tables that a deletion of a firm, unit or bank must
// leave alone (or change only by the deleted rows).
inline QList<QVariantList> registerRows(const TestDb& db, const QString& table) {
    return db.rows(QStringLiteral("select * from %1 order by id").arg(table));
}

} // namespace md
