#include "Cp850.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The upper half of code page 850: the character of each byte from 0x80.
constexpr std::array<char16_t, 128> kUpperHalf = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, //
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, //
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, //
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, //
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, //
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, //
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, //
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, //
    // 0xD0
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, //
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, //
    // 0xE0
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, //
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, //
    // 0xF0
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, //
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, //
};

// The same table by character, for lookups.
using Entry = std::pair<char16_t, unsigned char>;
const std::array<Entry, 128>& byCharacter() {
    static const std::array<Entry, 128> table = [] {
        std::array<Entry, 128> t{};
        for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
            t[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Serbian Latin letters without a place in code page 850, and their base
// letters; the digraph letters of Unicode are written as two letters.
struct Fold {
    char16_t letter;
    const char* ascii;
};
constexpr Fold kFolds[] = {
    {0x010C, "C"},  {0x010D, "c"},  {0x0106, "C"},  {0x0107, "c"},  {0x0160, "S"},
    {0x0161, "s"},  {0x017D, "Z"},  {0x017E, "z"},  {0x0110, "D"},  {0x0111, "d"},
    {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"}, {0x01C8, "Lj"},
    {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"},
};

// Serbian Cyrillic letters in Serbian Latin.
struct Transliteration {
    char16_t cyrillic;
    const char16_t* latin;
};
constexpr Transliteration kCyrillic[] = {
    {0x0410, u"A"}, {0x0411, u"B"},  {0x0412, u"V"}, {0x0413, u"G"},  {0x0414, u"D"},
    {0x0402, u"Đ"}, {0x0415, u"E"},  {0x0416, u"Ž"}, {0x0417, u"Z"},  {0x0418, u"I"},
    {0x0408, u"J"}, {0x041A, u"K"},  {0x041B, u"L"}, {0x0409, u"Lj"}, {0x041C, u"M"},
    {0x041D, u"N"}, {0x040A, u"Nj"}, {0x041E, u"O"}, {0x041F, u"P"},  {0x0420, u"R"},
    {0x0421, u"S"}, {0x0422, u"T"},  {0x040B, u"Ć"}, {0x0423, u"U"},  {0x0424, u"F"},
    {0x0425, u"H"}, {0x0426, u"C"},  {0x0427, u"Č"}, {0x040F, u"Dž"}, {0x0428, u"Š"},
    {0x0430, u"a"}, {0x0431, u"b"},  {0x0432, u"v"}, {0x0433, u"g"},  {0x0434, u"d"},
    {0x0452, u"đ"}, {0x0435, u"e"},  {0x0436, u"ž"}, {0x0437, u"z"},  {0x0438, u"i"},
    {0x0458, u"j"}, {0x043A, u"k"},  {0x043B, u"l"}, {0x0459, u"lj"}, {0x043C, u"m"},
    {0x043D, u"n"}, {0x045A, u"nj"}, {0x043E, u"o"}, {0x043F, u"p"},  {0x0440, u"r"},
    {0x0441, u"s"}, {0x0442, u"t"},  {0x045B, u"ć"}, {0x0443, u"u"},  {0x0444, u"f"},
    {0x0445, u"h"}, {0x0446, u"c"},  {0x0447, u"č"}, {0x045F, u"dž"}, {0x0448, u"š"},
};

void appendCp850(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
        return;
    }
    for (const Fold& f : kFolds) {
        if (f.letter == c) {
            out += f.ascii;
            return;
        }
    }
    const auto& table = byCharacter();
    if (c <= 0xFFFF) {
        const auto it = std::lower_bound(table.begin(), table.end(), Entry{char16_t(c), 0});
        if (it != table.end() && it->first == c) {
            out += char(it->second);
            return;
        }
    }
    out += '?';
}

} // namespace

QString serbianLatin(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 0x0400 || ch.unicode() > 0x045F) {
            out += ch;
            continue;
        }
        const auto it = std::find_if(std::begin(kCyrillic), std::end(kCyrillic),
                                     [ch](const Transliteration& t) { return t.cyrillic == ch; });
        if (it != std::end(kCyrillic))
            out += QString::fromUtf16(it->latin);
        else
            out += ch;
    }
    return out;
}

namespace {

// The characters of the text, one code point each, with a letter and the
// combining marks that follow it joined into one precomposed letter where
// Unicode has one (C and a caron is Č), so that such a letter takes one
// column on paper like the letter typed at once. A mark that joins nothing
// stays a character of its own.
QList<char32_t> composedCharacters(const QString& text) {
    QList<char32_t> out;
    out.reserve(text.size());
    // A stray surrogate arrives as U+FFFD.
    for (const char32_t c : text.toUcs4()) {
        // Below U+0300 every character is already in its composed form.
        if (c >= 0x300) {
            const auto category = QChar::category(c);
            const bool joins = !out.isEmpty() && (category == QChar::Mark_NonSpacing ||
                                                  category == QChar::Mark_SpacingCombining ||
                                                  category == QChar::Mark_Enclosing);
            const char32_t pair[2] = {joins ? out.back() : c, c};
            const QString candidate =
                joins ? QString::fromUcs4(pair, 2) : QString::fromUcs4(pair, 1);
            const QList<uint> composed =
                candidate.normalized(QString::NormalizationForm_C).toUcs4();
            if (composed.size() == 1) {
                if (joins)
                    out.back() = composed.front();
                else
                    out.append(composed.front());
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

} // namespace

QByteArray toCp850(const QString& text) {
    const QList<char32_t> characters = composedCharacters(serbianLatin(text));
    QByteArray out;
    out.reserve(characters.size());
    for (const char32_t c : characters)
        appendCp850(out, c);
    return out;
}
