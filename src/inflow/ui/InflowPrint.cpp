#include "InflowPrint.h"

#include "Format.h"
#include "InflowChart.h"
#include "InflowController.h"
#include "Report.h"
#include "ReportDataSet.h"
#include "ReportTemplates.h"

#include <algorithm>
#include <memory>
#include <numeric>

using inflow::Cell;
using inflow::Figures;
using inflow::Series;

namespace {

// The printed table has room for ten stacks; with more, the nine that bring
// the most keep a column each and the others share the tenth.
constexpr int kColumns = 10;

// The chart's box on the page (priliv.lrf): 277 x 70 mm, drawn at about
// 96 dots an inch and then at twice that for the printer.
const QSize kChartPixels(1047, 265);

QString periodName(inflow::Period p) {
    switch (p) {
    case inflow::Period::Day:
        return QStringLiteral("po danima");
    case inflow::Period::Week:
        return QStringLiteral("po nedeljama");
    case inflow::Period::Month:
        return QStringLiteral("po mesecima");
    }
    return {};
}

// What the page shows, in a line: the period, the stacking, the range and
// the unit and bank chosen.
QString description(const inflow::Controller& c) {
    const inflow::Filter& f = c.filter();
    QString text =
        QStringLiteral("Prikaz %1, %2, od %3 do %4")
            .arg(periodName(c.period()),
                 c.stacking() == inflow::Stacking::Bank ? QStringLiteral("po bankama")
                                                        : QStringLiteral("po jedinicama"),
                 fmt::sheetDate(f.from), fmt::sheetDate(f.to));
    if (f.unit)
        text += QStringLiteral("; jedinica: ") + c.names().unit(*f.unit);
    if (f.bank)
        text += QStringLiteral("; banka: ") + c.names().bank(*f.bank);
    return text;
}

// Which column of the printed table each stack goes to.
std::vector<int> columnsOf(const Figures& f) {
    std::vector<int> column(size_t(f.stackCount()));
    if (f.stackCount() <= kColumns) {
        std::iota(column.begin(), column.end(), 0);
        return column;
    }
    std::vector<int> byAmount(size_t(f.stackCount()));
    std::iota(byAmount.begin(), byAmount.end(), 0);
    std::stable_sort(byAmount.begin(), byAmount.end(),
                     [&f](int a, int b) { return f.stackTotal(a).para > f.stackTotal(b).para; });
    std::vector<bool> kept(size_t(f.stackCount()), false);
    for (int i = 0; i < kColumns - 1; ++i)
        kept[size_t(byAmount[size_t(i)])] = true;
    int next = 0;
    for (int k = 0; k < f.stackCount(); ++k)
        column[size_t(k)] = kept[size_t(k)] ? next++ : kColumns - 1;
    return column;
}

QString amount(const Cell& c) {
    return c.count == 0 ? QString() : inflow::money(c.para);
}

// One page: its row of "firms" (name, description, chart, the columns'
// names and totals) and its rows of "rows".
void addPage(int id, const QString& name, const QString& about, const Figures& f,
             QList<QVariantMap>* pages, QList<QVariantMap>* rows) {
    const std::vector<int> column = columnsOf(f);
    QVariantMap page{{"id", id},
                     {"naziv", name},
                     {"opis", about},
                     {"grafikon", InflowChart::picture(f, kChartPixels)}};
    std::vector<Cell> totals(kColumns);
    int merged = 0;
    for (int k = 0; k < f.stackCount(); ++k) {
        totals[size_t(column[size_t(k)])].add(f.stackTotal(k));
        if (column[size_t(k)] == kColumns - 1 && f.stackCount() > kColumns)
            ++merged;
        else
            page.insert(QStringLiteral("k%1").arg(column[size_t(k)] + 1),
                        f.stacks()[size_t(k)].name);
    }
    if (merged > 0)
        page.insert(QStringLiteral("k%1").arg(kColumns), QStringLiteral("ostale (%1)").arg(merged));
    for (int i = 0; i < kColumns; ++i)
        page.insert(QStringLiteral("u%1").arg(i + 1), amount(totals[size_t(i)]));
    const Cell all = f.total();
    page.insert(QStringLiteral("uu"), amount(all));
    page.insert(QStringLiteral("ub"), QString::number(all.count));
    pages->append(page);

    inflow::TableModel table;
    table.setFigures(f);
    for (const inflow::TableModel::Row& r : table.figureRows()) {
        QVariantMap row{
            {"stranica", id},
            {"period", f.slotName(r.slot)},
            {"vrsta", r.series && r.slot > 0 ? inflow::seriesName(*r.series) : QString()}};
        std::vector<Cell> cells(kColumns);
        Cell sum;
        if (r.series) {
            for (int k = 0; k < f.stackCount(); ++k)
                cells[size_t(column[size_t(k)])].add(f.cell(*r.series, k, r.slot));
            sum = f.seriesSlotTotal(*r.series, r.slot);
        }
        for (int i = 0; i < kColumns; ++i)
            row.insert(QStringLiteral("k%1").arg(i + 1), amount(cells[size_t(i)]));
        row.insert(QStringLiteral("ukupno"), amount(sum));
        row.insert(QStringLiteral("broj"), QString::number(sum.count));
        rows->append(row);
    }
}

QStringList pageColumns() {
    QStringList c{"id", "naziv", "opis", "grafikon", "uu", "ub"};
    for (int i = 1; i <= kColumns; ++i)
        c << QStringLiteral("k%1").arg(i) << QStringLiteral("u%1").arg(i);
    return c;
}

QStringList rowColumns() {
    QStringList c{"stranica", "period", "vrsta", "ukupno", "broj"};
    for (int i = 1; i <= kColumns; ++i)
        c << QStringLiteral("k%1").arg(i);
    return c;
}

} // namespace

report::DocumentOutcome printInflow(report::DocumentContext& c,
                                    const inflow::Controller& controller,
                                    const report::ReportPrinter& printer) {
    // The hourglass from here: every firm's chart is drawn before the preview.
    report::ReportRun run(c.ui, c.printers, c.clock, c.programDir);
    const QString about = description(controller);
    const std::vector<inflow::Controller::FirmFigures> firms = controller.byFirm();
    QList<QVariantMap> pages, rows;
    int id = 0;
    // All firms together first, when the view holds more than one (or none:
    // the empty view then), then a page (or more, with a long table) for each
    // firm.
    if (firms.size() != 1) {
        const std::optional<int> firm = controller.filter().firm;
        addPage(++id, firm ? controller.names().firm(*firm) : QStringLiteral("Sve firme"), about,
                controller.figures(), &pages, &rows);
    }
    for (const inflow::Controller::FirmFigures& f : firms)
        addPage(++id, f.name, about, f.figures, &pages, &rows);

    // The pages and their tables as the template reads them; the rows are
    // the figures already folded, so no statement runs for them.
    report::DocumentRows document;
    auto& firmsData = static_cast<report::ListDataSet&>(document.add(
        QStringLiteral("firms"), std::make_unique<report::ListDataSet>(pages, pageColumns())));
    auto rowsData = std::make_unique<report::ListDataSet>();
    rowsData->setMasterLink(&firmsData, QStringLiteral("id"), QStringLiteral("stranica"));
    rowsData->setRows(rows, rowColumns());
    document.add(QStringLiteral("rows"), std::move(rowsData));
    report::Report report;
    const report::DocumentData data(report, {&document});
    return report::documentOutcome(
        run.exec(report, report::documentRequest(report::templates::kInflow,
                                                 QStringLiteral("Priliv čekova"), printer)));
}
