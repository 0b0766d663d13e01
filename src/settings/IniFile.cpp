/*
 * Keeps an ini file as a list of raw lines, each with its own line end, so a file that is loaded
 * and saved unchanged comes out byte for byte the same. fromText() splits the bytes and toText()
 * joins them; lines are decoded only to be compared or read. value() and setValue() find their
 * line through the same findSection() and findKey(), so a write changes the very line a read would
 * use. The functions in the ini namespace turn the optional text of value() into a number or a
 * flag, with the caller's default for what is missing or malformed.
 */
#include "IniFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
// Blanks inside the brackets are dropped too: "[ Baza ]" gives "Baza".
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}
// Asked separately because sectionName() is empty both for "[]" and for a line that is no header.
bool isSection(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}
// Only a whole line can be a comment; a semicolon after a value belongs to the value.
bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}
} // namespace

// A line is read as UTF-8 when it is valid UTF-8; otherwise in the system's
// code page on Windows and as Latin-1 elsewhere, which keeps the ASCII keys
// readable whatever the file's encoding.
QString IniFile::Line::decoded() const {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must be QString: decode() returns a proxy that does its work on conversion, and
    // hasError() means something only after that. Stateless makes a sequence cut off at the end of
    // the line an error as well.
    const QString s = utf8.decode(text);
    if (!utf8.hasError())
        return s;
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(text);
#else
    return QString::fromLatin1(text);
#endif
}

IniFile IniFile::fromText(const QByteArray& bytes) {
    IniFile f;
    QByteArray text = bytes;
    // The byte order mark is set aside, or it would stick to the first line and hide a section
    // header there; toText() puts it back.
    if (text.startsWith("\xEF\xBB\xBF")) {
        f.bom_ = text.left(3);
        text.remove(0, 3);
    }
    qsizetype at = 0;
    bool eolKnown = false;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        Line line{text.mid(at, end - at), {}};
        if (end < text.size()) {
            // "\r\n" counts as one end of two bytes, a lone "\r" or "\n" as one byte. For "a\r\nb"
            // the first line ends at 1, the next starts at 3, and "b" is kept with an empty end.
            const qsizetype len = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
            line.end = text.mid(end, len);
            // The first line end met becomes the one for inserted lines, so additions match the
            // file.
            if (!eolKnown) {
                f.eol_ = line.end;
                eolKnown = true;
            }
            end += len;
        }
        f.lines_.append(line);
        at = end;
    }
    return f;
}

IniFile IniFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IniFile();
    return fromText(file.readAll());
}

// Returns the index of the first header with this name, in any case, or -1. A second section of
// the same name is not looked at.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString line = lines_[i].decoded();
        if (isSection(line) && sectionName(line).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Gives the index after the last line that is not blank, so a new key lands before the blank lines
// that part two sections. With the header at 0, keys at 1 and 2, a blank at 3 and the next header
// at 4, the result is 3.
int IniFile::sectionEnd(int headerLine) const {
    int end = headerLine + 1;
    for (int i = headerLine + 1; i < lines_.size(); ++i) {
        const QString line = lines_[i].decoded();
        if (isSection(line))
            break;
        if (!line.trimmed().isEmpty())
            end = i + 1;
    }
    return end;
}

int IniFile::findKey(int headerLine, const QString& key) const {
    for (int i = headerLine + 1; i < lines_.size(); ++i) {
        const QString line = lines_[i].decoded();
        if (isSection(line))
            break;
        if (isComment(line))
            continue;
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // A line that starts with "=" has no key and is passed over. The first match wins when a
        // key is repeated.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// No value means the section or key is absent; a key with nothing after "=" gives an empty text.
// Only the first "=" divides, so "a=b=c" reads as "b=c".
std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const QString line = lines_[k].decoded();
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniFile::insertLine(int at, const QByteArray& text) {
    // The line before gets a line end if it was the last one without.
    if (at > 0 && lines_[at - 1].end.isEmpty())
        lines_[at - 1].end = eol_;
    lines_.insert(at, Line{text, eol_});
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    int s = findSection(section);
    // A missing section is added at the end, parted by a blank line unless the file is empty or
    // already ends in one.
    if (s < 0) {
        if (!lines_.isEmpty() && !lines_.last().decoded().trimmed().isEmpty())
            insertLine(int(lines_.size()), QByteArray());
        insertLine(int(lines_.size()), '[' + section.toUtf8() + ']');
        s = int(lines_.size()) - 1;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        if (this->value(section, key) == value)
            return; // the line stays as it is, in whatever encoding it has
        Line& line = lines_[k];
        // The bytes up to and including "=" stay, which keeps the key's spelling and spacing; all
        // after it is replaced, blanks included.
        line.text = line.text.left(line.text.indexOf('=') + 1) + value.toUtf8();
        return;
    }
    insertLine(sectionEnd(s), key.toUtf8() + '=' + value.toUtf8());
}

QByteArray IniFile::toText() const {
    QByteArray out = bom_;
    for (const Line& line : lines_)
        out += line.text + line.end;
    return out;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed write
// leaves the old file whole.
bool IniFile::save(const QString& path, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toText()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

namespace ini {

// The whole text must be a decimal number that fits an int: "12x" gives the default, and "010" is
// 10.
int toInt(const std::optional<QString>& text, int def) {
    if (!text || text->isEmpty())
        return def;
    bool ok = false;
    const int v = text->toInt(&ok, 10);
    return ok ? v : def;
}

// Only the first character decides: "1" and "10" are true, while "true" is false.
bool toBool(const std::optional<QString>& text, bool def) {
    if (!text || text->isEmpty())
        return def;
    return text->at(0) == QLatin1Char('1');
}

double toNumber(const std::optional<QString>& text, double def) {
    if (!text || text->isEmpty())
        return def;
    QLocale loc;
    // Where the dot groups digits, "1.500" would otherwise be read as 1500; now it gives the
    // default.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(*text, &ok);
    return ok ? v : def;
}

QString fromBool(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Written without group separators, since toNumber() rejects them. Fifteen significant digits keep
// 0.1 as 0.1, without the tail of its binary form.
QString fromNumber(double value) {
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(value, 'g', 15);
}

} // namespace ini
