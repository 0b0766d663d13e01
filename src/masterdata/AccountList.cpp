/*
 * Turns a list of accounts into one text and back; a list whose entries hold no CR or LF comes
 * back unchanged, empty entries included.
 */
#include "AccountList.h"

namespace accountlist {

QString toText(const QStringList& accounts) {
    QString out;
    for (const QString& a : accounts) {
        out += a;
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringList fromText(const QString& text) {
    QStringList out;
    QString line;
    bool pending = false; // characters (or an empty line) not yet ended by a break
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out << line;
            line.clear();
            pending = false;
            // The LF of a CR LF pair is skipped here, otherwise "1\r\n2" would give an empty entry
            // between 1 and 2.
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending)
        out << line;
    return out;
}

} // namespace accountlist
