#pragma once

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
// that must be stored and shown exactly as typed.
inline void addOddTexts() {
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << QStringLiteral("O'Brien \"Trgovina\" d.o.o.");
    QTest::newRow("sql") << QStringLiteral("x'); DELETE FROM firme; DROP TABLE banke; --");
    QTest::newRow("percent and semicolons") << QStringLiteral("100% _popust_ % ;;");
    QTest::newRow("serbian") << QStringLiteral("šđčćž ŠĐČĆŽ Ćevabdžinica Đurđa");
    QTest::newRow("blanks") << QStringLiteral("  razmak  ");
    QTest::newRow("long latin") << QString(10000, QLatin1Char('M'));
    QTest::newRow("long serbian") << QString(10000, QChar(0x0161));
}

} // namespace md
