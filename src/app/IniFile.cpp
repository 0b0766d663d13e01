/*
 * Keeps an INI text as a list of lines, so an edit touches one line and the rest goes back out
 * with its wording and order unchanged. Reading and writing share one path: findSection gives the
 * header's line, and findKey searches from there to the next header. Text leaves through toText,
 * which ends each line with the line break chosen when the text was read. The functions in
 * namespace ini turn the optional texts that value() returns into typed values, falling back on a
 * default.
 */
#include "IniFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace {
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}
bool isSection(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}
bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}
} // namespace

IniFile IniFile::fromText(const QByteArray& utf8) {
    IniFile f;
    QString text = QString::fromUtf8(utf8);
    // A byte order mark left in place would keep a header on the first line from being recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Decided before the breaks are unified below, which erases the difference. A text that mixes
    // both kinds is written back with "\r\n" throughout.
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        f.eol_ = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    f.lines_ = text.split(QLatin1Char('\n'));
    // "a\n" splits into "a" and an empty piece. toText ends every line with a break, so keeping
    // that piece would add a blank line at each load and save.
    if (!f.lines_.isEmpty() && f.lines_.last().isEmpty())
        f.lines_.removeLast(); // the final line break
    return f;
}

IniFile IniFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IniFile();
    return fromText(file.readAll());
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (isSection(lines_[i]) && sectionName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int headerLine) const {
    int end = headerLine + 1;
    for (int i = headerLine + 1; i < lines_.size() && !isSection(lines_[i]); ++i)
        if (!lines_[i].trimmed().isEmpty())
            end = i + 1;
    return end;
}

int IniFile::findKey(int headerLine, const QString& key) const {
    for (int i = headerLine + 1; i < lines_.size() && !isSection(lines_[i]); ++i) {
        const QString& line = lines_[i];
        if (isComment(line))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with nothing before it are passed over; of duplicate keys the first
        // one counts.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const QString& line = lines_[k];
    // Cut at the first '=', so "a=b=c" gives "b=c". A key with nothing after it gives an empty
    // text, not nullopt.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    int s = findSection(section);
    if (s < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        s = int(lines_.size()) - 1;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        const QString& line = lines_[k];
        // The key keeps its spelling and spacing, but spaces after '=' go: "Width = 5" set to 7
        // becomes "Width =7".
        lines_[k] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        return;
    }
    lines_.insert(sectionEnd(s), key + QLatin1Char('=') + value);
}

QByteArray IniFile::toText() const {
    QString out;
    for (const QString& line : lines_)
        out += line + eol_;
    return out.toUtf8();
}

bool IniFile::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toText());
    // QSaveFile replaces the target only here, and commit also fails if the write did, so a failed
    // save leaves the old file intact.
    return file.commit();
}

namespace ini {

int toInt(const std::optional<QString>& text, int def) {
    if (!text || text->isEmpty())
        return def;
    bool ok = false;
    const int v = text->toInt(&ok, 10);
    return ok ? v : def;
}

bool toBool(const std::optional<QString>& text, bool def) {
    if (!text || text->isEmpty())
        return def;
    return text->at(0) == QLatin1Char('1');
}

double toNumber(const std::optional<QString>& text, double def) {
    if (!text || text->isEmpty())
        return def;
    QLocale loc;
    // Where the dot groups thousands, "1.234" then gives the default instead of 1234.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(*text, &ok);
    return ok ? v : def;
}

QString fromBool(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QString fromNumber(double value) {
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3, with the
    // locale's decimal sign, as toNumber expects.
    return loc.toString(value, 'g', 15);
}

} // namespace ini
