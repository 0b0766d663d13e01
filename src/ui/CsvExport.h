#pragma once

#include "UiServices.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QAction;
class QIODevice;
class QMenu;
class QTableView;
class RegisterView;

// A register list as a text file that Excel and LibreOffice open as a table
// under Serbian regional settings: UTF-8 with a byte-order mark, fields
// separated by ';', records ended by CR LF, each cell as the list shows it
// (amounts with the user's separators) except where a spreadsheet would read
// the list's text as text: dates go as "dd.mm.yyyy", row numbers without
// their dot, yes/no columns as "da"/"ne" (the model's kSheetTextRole).
// A field holding ';', '"', CR or LF is put in quotes with its quotes doubled.
// Only the list's own model is read, never the database.
namespace csv {

// One field of a record, quoted where it has to be.
QString field(const QString& text);

// Header and rows of the given columns (in the given order) and rows of the
// model, as the display texts. Writes to `out` in pieces, so a long list is
// never held twice in memory.
void write(QIODevice& out, const QAbstractItemModel& model, const std::vector<int>& columns,
           const std::vector<int>& rows);
QByteArray text(const QAbstractItemModel& model, const std::vector<int>& columns,
                const std::vector<int>& rows);

// The columns a view shows, in the order it shows them.
std::vector<int> shownColumns(const QTableView& view);
// The selected rows of a list when more than one is selected, otherwise all
// its rows, in the order shown.
std::vector<int> rowsToExport(const RegisterView& view);
// What the list's menu item writes: its shown columns of rowsToExport().
QByteArray listText(const RegisterView& view);

// "<name> yyyy-MM-dd.csv", with the characters a file name cannot hold
// replaced by '-'.
QString fileName(const QString& name, const QDate& day);
// Where the file is offered: the folder of this run's last export, else the
// user's documents folder, else the program's folder.
QString suggestedPath(const QString& fileName);

// Writes the file through `writer` in one piece: an existing file stays as
// it was when any part fails. On failure, `error` gets the reason in Serbian.
bool writeFile(const QString& path, const std::function<void(QIODevice&)>& writer, QString* error);

// Asks for the file (offering `fileName`) and writes the given columns and
// rows of the model into it; a Serbian message when it cannot be written.
// Nothing is written when the user cancels. True when the file was written.
bool exportModel(const QAbstractItemModel& model, const std::vector<int>& columns,
                 const std::vector<int>& rows, const UiServices& ui, const QString& fileName);
// The same for what the list shows: its shown columns of rowsToExport().
bool exportList(const RegisterView& view, const UiServices& ui, const QString& fileName);

// "Izvezi u CSV..." at the end of a list's pop-up menu (after a separator
// when the menu holds other items); `fileName` gives the offered name at the
// moment of use. The command runs through the error boundary.
QAction* addMenuItem(QMenu& menu, const RegisterView& view, const UiServices& ui,
                     std::function<QString()> fileName);

extern const QString kMenuCaption;

} // namespace csv
