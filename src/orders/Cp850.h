#pragma once

#include <QByteArray>
#include <QString>

// Text for a matrix printer set to code page 850: one byte per character, so
// that text placed at fixed columns stays there.
//
// Serbian Cyrillic is first written in Latin letters (Љ as "Lj", Џ as "Dž").
// Then every character takes its code page 850 byte; one the code page lacks
// takes the byte Windows' conversion to code page 850 gives it: the Serbian
// Latin letters their base letter (Č Ć → C, Š → S, Ž → Z, Đ → D, small
// letters alike), typographic quotes, apostrophes and dashes their ASCII
// forms, the no-break space its own byte 0xFF; "?" where Windows has nothing
// nearer (€, other Cyrillic letters), and also where Windows would write a
// control code that the printer would obey. A letter typed as a base letter
// and combining marks counts as the one letter it makes (C and a caron is Č,
// so C); the digraph letters Ǉ ǈ ǉ and the like are written as two letters.
QByteArray toCp850(const QString& text);

// The Serbian Latin form of Serbian Cyrillic letters; other characters are
// kept. A capital digraph letter is written "Lj", "Nj", "Dž".
QString serbianLatin(const QString& text);
