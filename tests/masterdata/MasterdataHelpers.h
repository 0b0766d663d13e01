#pragma once

#include "PgServer.h"
#include "RegisterView.h"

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

} // namespace md
