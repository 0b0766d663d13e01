#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// An INI text edited in place: reading looks keys up by section and key
// (without regard to case); writing replaces a key's value where it stands,
// appends a new key at the end of its section and a new section at the end of
// the file. Comments, other keys and other sections are kept as they are.
class IniFile {
public:
    IniFile() = default;
    static IniFile fromText(const QByteArray& utf8);
    static IniFile load(const QString& path); // a missing file reads as empty

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toText() const;
    bool save(const QString& path) const;

private:
    int findSection(const QString& section) const;
    int sectionEnd(int headerLine) const; // one past the section's last key line
    int findKey(int headerLine, const QString& key) const;

    QStringList lines_;
    QString eol_ = QStringLiteral("\r\n");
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
