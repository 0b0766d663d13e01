/*
 * Turns a list's model into CSV text and saves it to a file the user picks. The menu item runs
 * exportList(), which takes the columns and rows from the view and passes them to exportModel();
 * that asks for a path and lets writeFile() open the target while write() streams the records into
 * it. listText() sends the same choice of cells through write() into memory, with no dialog. The
 * folder of the last successful export is shared state for the run and steers the next suggested
 * path.
 */
#include "CsvExport.h"

#include "ErrorBoundary.h"
#include "WindowInteraction.h"
#include "RegisterView.h"
#include "RowModel.h"
#include "WaitWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>

namespace csv {

const QString kMenuCaption = QStringLiteral("Izvezi u CSV...");

namespace {

// Written out whenever this much has gathered.
constexpr qsizetype kChunk = 256 * 1024;

// Returned by reference so that exportModel() can assign to it; empty until the first successful
// export.
QString& lastFolder() {
    static QString folder;
    return folder;
}

// The empty test is needed because QDir takes an empty path as the current directory, which would
// pass as existing.
bool usableFolder(const QString& folder) {
    return !folder.isEmpty() && QDir(folder).exists();
}

const QString kCannotOpen =
    QStringLiteral("Datoteka ne može da se otvori za upis: folder ne postoji, nemate pravo upisa "
                   "u njega ili je datoteka otvorena u drugom programu.");
const QString kIsFolder = QStringLiteral("Pod tim imenom već postoji folder.");
const QString kWriteFailed = QStringLiteral("Upis u datoteku nije uspeo (disk je možda pun).");
const QString kCannotReplace =
    QStringLiteral("Postojeća datoteka ne može da se zameni; možda je otvorena u drugom programu "
                   "(na primer u Excel-u).");

// A model that knows a spreadsheet's form of a cell gives it; any other
// model's cells go as shown.
QString sheetText(const QAbstractItemModel& model, const QModelIndex& index) {
    // Only an invalid value falls back to the shown text; a valid but empty one is kept and gives
    // an empty cell.
    const QVariant sheet = model.data(index, kSheetTextRole);
    return sheet.isValid() ? sheet.toString() : model.data(index, Qt::DisplayRole).toString();
}

} // namespace

QString field(const QString& text) {
    bool quote = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n')) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString out = text;
    // Quotes are doubled before the outer pair is added, or that pair would be doubled too: 5" x
    // becomes 5"" x and then "5"" x".
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void write(QIODevice& out, const QAbstractItemModel& model, const std::vector<int>& columns,
           const std::vector<int>& rows) {
    QByteArray buffer;
    // The buffer is flushed only after a whole record has been added, so it can run past kChunk;
    // the extra 4096 bytes take that overshoot without a new allocation. A longer record still
    // fits, since the buffer grows.
    buffer.reserve(kChunk + 4096);
    buffer.append("\xEF\xBB\xBF"); // Excel reads the file as UTF-8 only with this mark
    QString line;
    auto endRecord = [&] {
        line += QLatin1String("\r\n");
        buffer += line.toUtf8();
        // resize(0) keeps the allocated memory for the next record, where clear() would free it.
        line.resize(0);
        if (buffer.size() >= kChunk) {
            out.write(buffer);
            buffer.resize(0);
        }
    };
    // The separator goes before each field but the first, so three columns give two semicolons; an
    // empty cell still gets its separator and later columns stay in place.
    auto cell = [&](bool first, const QString& text) {
        if (!first)
            line += QLatin1Char(';');
        line += field(text);
    };

    // Header texts come straight from the display role, not through sheetText(). The header is
    // written even when there are no rows.
    for (size_t i = 0; i < columns.size(); ++i)
        cell(i == 0, model.headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString());
    endRecord();
    for (const int r : rows) {
        for (size_t i = 0; i < columns.size(); ++i)
            cell(i == 0, sheetText(model, model.index(r, columns[i])));
        endRecord();
    }
    if (!buffer.isEmpty())
        out.write(buffer);
}

QByteArray text(const QAbstractItemModel& model, const std::vector<int>& columns,
                const std::vector<int>& rows) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, model, columns, rows);
    return bytes;
}

std::vector<int> shownColumns(const QTableView& view) {
    std::vector<int> columns;
    const QHeaderView* header = view.horizontalHeader();
    // Walks the positions on screen and maps each to its model column: with columns dragged into
    // the order 2, 0, 1 and column 1 hidden, the result is 2, 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !view.isColumnHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

std::vector<int> rowsToExport(const RegisterView& view) {
    // A list always has a row selected (the first after a load, the one under
    // the pointer after a right click): one selected row is no choice.
    std::vector<int> rows = view.selectedRowNumbers();
    // With 50 rows, one selected gives all 50 and three selected give those three.
    if (rows.size() <= 1 && view.model()) {
        rows.clear();
        const int n = view.model()->rowCount();
        rows.reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            rows.push_back(r);
    }
    // Hidden rows go last, after the choice is made: two selected rows with one of them hidden
    // export the single visible row, not the whole list.
    std::erase_if(rows, [&view](int r) { return view.isRowHidden(r); });
    return rows;
}

QByteArray listText(const RegisterView& view) {
    // Without a model the result is empty, without even the byte-order mark; text() needs a model
    // to refer to.
    if (!view.model())
        return {};
    return text(*view.model(), shownColumns(view), rowsToExport(view));
}

QString fileName(const QString& name, const QDate& day) {
    QString base = name.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Control characters are replaced along with the forbidden ones: "A/B: 1" on 15 January 2027
    // gives "A-B- 1 2027-01-15.csv". A name made only of such characters becomes dashes and does
    // not fall back to "Lista".
    for (QChar& c : base)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    if (base.isEmpty())
        base = QStringLiteral("Lista");
    return base + QLatin1Char(' ') + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".csv");
}

QString suggestedPath(const QString& fileName) {
    QString folder = lastFolder();
    // Checked at each use, since a folder used earlier in the run may be gone by now. The
    // program's folder is the last resort and is not checked.
    if (!usableFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!usableFolder(folder))
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(fileName);
}

bool writeFile(const QString& path, const std::function<void(QIODevice&)>& writer, QString* error) {
    // QSaveFile writes to a temporary file and puts it in the target's place only in commit().
    // Leaving before that, also by an exception from the writer, discards the new data and keeps
    // the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QFileInfo(path).isDir() ? kIsFolder : kCannotOpen;
        return false;
    }
    writer(file);
    // The writer returns nothing, so its failure is read from the file. This must come before
    // commit(), to tell an error already met while writing from one met in commit() itself.
    const bool writeFailed = file.error() != QFileDevice::NoError;
    if (!file.commit()) {
        // Written in full, the new file could not take the old one's place.
        if (error)
            *error = writeFailed ? kWriteFailed : kCannotReplace;
        return false;
    }
    return true;
}

bool exportList(const RegisterView& view, const UiServices& ui, const QString& fileName) {
    if (!view.model())
        return false;
    // What the list shows when the item is chosen.
    return exportModel(*view.model(), shownColumns(view), rowsToExport(view), ui, fileName);
}

// False means either that the user cancelled, which is silent, or that writing failed, which has
// been reported here already; a caller need not show a message of its own.
bool exportModel(const QAbstractItemModel& model, const std::vector<int>& columns,
                 const std::vector<int>& rows, const UiServices& ui, const QString& fileName) {
    const std::optional<QString> chosen =
        ui.ui.askSaveFile(QStringLiteral("Izvezi u CSV"), suggestedPath(fileName),
                          QStringLiteral("CSV datoteke (*.csv)"));
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // "lista" becomes "lista.csv" and "lista.txt" becomes "lista.txt.csv", while "LISTA.CSV" stays
    // as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".csv");

    QString error;
    bool written = false;
    {
        // The inner block ends the wait scope before an error message can open.
        WaitScope wait(ui.wait);
        written = writeFile(
            path, [&](QIODevice& out) { write(out, model, columns, rows); }, &error);
    }
    if (!written) {
        ui.ui.error(QStringLiteral("Greška"),
                    QStringLiteral("CSV datoteka \"%1\" nije sačuvana.\n%2")
                        .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // Set only after success, so a folder that could not be written to is not offered next time.
    lastFolder() = QFileInfo(path).absolutePath();
    return true;
}

QAction* addMenuItem(QMenu& menu, const RegisterView& view, const UiServices& ui,
                     std::function<QString()> fileName) {
    if (!menu.actions().isEmpty())
        menu.addSeparator();
    auto* action = menu.addAction(kMenuCaption);
    action->setObjectName(QStringLiteral("exportCsvAction"));
    // The view is held by address and must outlive the menu's action, while ui is copied into the
    // handler. With the menu as context object, the connection ends when the menu is destroyed.
    const RegisterView* list = &view;
    QObject::connect(action, &QAction::triggered, &menu,
                     ui.boundary.guard([list, ui, fileName = std::move(fileName)] {
                         exportList(*list, ui, fileName());
                     }));
    return action;
}

} // namespace csv
