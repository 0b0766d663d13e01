#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Typing into a field key by key, as a user does, and the forms a date is
// typed in.
namespace typing {

// Each character as a key press with that text, also those no key of
// QTest's names (a no-break space, a narrow no-break space).
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// What a date field's owner says of text that is no date.
inline QString dateRefusal(const QString& typed) {
    return QStringLiteral("Neispravan datum \"%1\"! Datum se unosi kao dan.mesec.godina, "
                          "npr. 15.01.2027 ili 15.1.27.")
        .arg(typed);
}

// The rows "<field>: <typed>" of a table over `fields`, with the columns
// field, typed, date (invalid: the text is refused) and message (the
// refusal): the ways 15 January 2027 is typed, a day of one digit, and a
// date that does not exist.
inline void addDateRows(const QStringList& fields) {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
    const QDate jan15(2027, 1, 15);
    const struct {
        const char* typed;
        QDate date;
    } forms[] = {
        {"15.01.2027", jan15},         {"15.1.2027", jan15},    {"15012027", jan15},
        {"15.01.27", jan15},           {"15.1.27", jan15},      {"150127", jan15},
        {"5.1.27", QDate(2027, 1, 5)}, {"31.02.2027", QDate()},
    };
    for (const QString& field : fields)
        for (const auto& f : forms)
            QTest::addRow("%s: %s", qPrintable(field), f.typed)
                << field << QString::fromLatin1(f.typed) << f.date
                << (f.date.isValid() ? QString() : dateRefusal(QString::fromLatin1(f.typed)));
}

} // namespace typing
