#pragma once

#include <QIcon>

// The small pictures of the program's buttons, drawn as vector shapes when a
// button is painted. They cost nothing at start-up (the toolkit's stock
// icons are decoded from images) and look the same on every system.
// Printer and Save are the print preview's "Štampaj" and "Sačuvaj PDF".
enum class Glyph {
    Add, Edit, Delete, Find, Filter, Help, Ok, Close, Cancel, Create, Printer, Save
};

QIcon glyphIcon(Glyph g);

#include <QFont>

// A font of the given family where the system has it, else the program's
// default font; in either case the given pixel size and weight. Asking for a
// family the system lacks makes the toolkit search every font for the best
// substitute, which costs more than the whole window.
QFont namedFont(const QString& family, int pixelSize, bool bold);
