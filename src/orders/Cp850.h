#pragma once

#include <QByteArray>
#include <QString>

// Text for a matrix printer set to code page 850: one byte per character, so
// that text placed at fixed columns stays there.
//
// Serbian Cyrillic is first written in Latin letters (Љ as "Lj", Џ as "Dž"),
// then the Serbian Latin letters that code page 850 lacks are folded to their
// base letter (Č Ć → C, Š → S, Ž → Z, Đ → D, small letters alike), as the
// Windows conversion to code page 850 does. Every other character takes its
// code page 850 byte; a character the code page lacks becomes "?". A letter
// typed as a base letter and combining marks counts as the one letter it
// makes (C and a caron is Č, so C).
QByteArray toCp850(const QString& text);

// The Serbian Latin form of Serbian Cyrillic letters; other characters are
// kept. A capital digraph letter is written "Lj", "Nj", "Dž".
QString serbianLatin(const QString& text);
