#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// An INI text edited in place: reading looks keys up by section and key
// (without regard to case); writing replaces a key's value where it stands,
// appends a new key at the end of its section and a new section at the end of
// the file. Every line the program does not change is written back byte for
// byte: comments, other keys and sections, line ends, a byte-order mark, and
// text in another encoding (a file edited by hand in an old code page). The
// program's own values are written in UTF-8; a value set to what it already
// reads leaves its line as it was.
class IniFile {
public:
    IniFile() = default;
    static IniFile fromText(const QByteArray& bytes);
    static IniFile load(const QString& path); // a missing file reads as empty

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toText() const;
    // False with the system's reason in `error` when the file cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    int findSection(const QString& section) const;
    int sectionEnd(int headerLine) const; // one past the section's last key line
    int findKey(int headerLine, const QString& key) const;

    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\r\n", "\n", "\r", or empty for a last line without one
        QString decoded() const;
    };
    void insertLine(int at, const QByteArray& text);

    QByteArray bom_;
    QList<Line> lines_;
    QByteArray eol_ = "\r\n"; // of new lines: the file's own
};

// Value rules of the settings file.
namespace ini {
int toInt(const std::optional<QString>& text, int def);
// "1..." is true, any other non-empty text is false, empty gives the default.
bool toBool(const std::optional<QString>& text, bool def);
// A number under the user's regional settings (the default locale).
double toNumber(const std::optional<QString>& text, double def);
QString fromBool(bool value);
QString fromNumber(double value);
} // namespace ini
