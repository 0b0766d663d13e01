// The specification document (spec.lrf) for many specifications of 20
// cheques each:
//
//   (a) the report engine: prepare the pages, then write them to a PDF;
//   (b) the floor: QTextDocument lays out the same cheque rows as one table
//       (built as HTML) and prints it to a PDF through QPdfWriter.
//
// Both write their PDF to the same temporary folder, so writing the output
// counts on both sides. Prints the medians of alternating runs, the ratio a/b
// (target <= 1.0), the pages of each, and the bytes held per prepared page
// (target: a few kilobytes: display lists, not images).
//
//   bench_report [runs] [specifications]

#include "Report.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes its own copy, so sorting leaves the caller's run order alone. With an even number of runs
// it returns the upper of the two middle values: four runs give index 2, the third smallest. The
// vector must hold at least one value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr int kChequesPerSpec = 20;

// Position ties the two lists together: the cheques of the specification with id s are at
// cheques[s - 1].
struct Data {
    QList<QVariantMap> specs;
    QList<QList<QVariantList>> cheques; // per specification: rows of kColumns
};
// The order here is the order of the values in each row makeData builds. SpecCheques looks up a
// name's position in this list and runBaseline uses the positions as plain numbers, so a change of
// order must be made in all three places.
const QStringList kColumns{"id", "id_spec", "OZNAKA", "ser_br", "br_rn", "d_dospeca", "iznos"};

// Cheque ids run on across specifications while i restarts: with 20 cheques each, specification 2
// begins at cheque id 21, with serial number 4400021 and mark P01.
Data makeData(int specCount) {
    Data d;
    int id = 1;
    for (int s = 1; s <= specCount; ++s) {
        d.specs.append(QVariantMap{{"id", s},
                                   {"br", s},
                                   {"datum", QDate(2025, 3, 14)},
                                   {"vrednost", kChequesPerSpec * 1234.5},
                                   {"dospece", QDate(2025, 3, 17)},
                                   {"firma", QStringLiteral("Trgovina Đurđević d.o.o.")},
                                   {"br_rn", QStringLiteral("160-0000000012345-67")},
                                   {"mesto", QStringLiteral("Čačak")},
                                   {"trasat", QStringLiteral("Poštanska štedionica")},
                                   {"bmesto", QStringLiteral("Beograd")},
                                   {"bbr_rn", QStringLiteral("200-0000000001234-56")},
                                   {"pm_mesto", QStringLiteral("Niš")},
                                   {"pm_br_rn", QStringLiteral("170-0000000005555-11")},
                                   {"pm_banka", QStringLiteral("UniCredit banka Srbija")}});
        QList<QVariantList> rows;
        for (int i = 0; i < kChequesPerSpec; ++i, ++id)
            rows.append(QVariantList{
                id, s, QStringLiteral("P0%1").arg(1 + i % 3), QString::number(4400000 + id),
                QStringLiteral("200-00000%1-%2").arg(10000000 + id).arg(id % 97),
                QDate(2025, 3, 1).addDays(i), 1234.5 + i});
        d.cheques.append(rows);
    }
    return d;
}

// The cheques of the master's current specification, found at once as a
// query with an index on id_spec would.
class SpecCheques : public report::DataSet {
public:
    // Both arguments are kept by reference, so the data and the master must outlive this object.
    SpecCheques(const Data& d, const report::DataSet& master) : data_(d), master_(master) {}
    // Reads the master's current id and points at that specification's rows without copying them:
    // id 3 selects cheques[2]. An id outside 1..size leaves no rows, so eof() holds at once. The
    // choice is made only here, so first() has to be called again after the master has moved.
    void first() override {
        const int spec = master_.value("id").toInt();
        rows_ = spec >= 1 && spec <= data_.cheques.size() ? &data_.cheques[spec - 1] : nullptr;
        pos_ = 0;
    }
    // Also true before the first call of first(), as no rows are chosen yet.
    bool eof() const override { return !rows_ || pos_ >= rows_->size(); }
    void next() override { ++pos_; }
    bool hasColumn(const QString& name) const override {
        return kColumns.contains(name, Qt::CaseInsensitive);
    }
    // Past the end, or for an unknown name, the result is an invalid QVariant. The position of the
    // name in kColumns is the position of the value in the row.
    QVariant value(const QString& name) const override {
        if (eof())
            return {};
        for (int c = 0; c < kColumns.size(); ++c)
            if (kColumns[c].compare(name, Qt::CaseInsensitive) == 0)
                return (*rows_)[pos_][c];
        return {};
    }

private:
    const Data& data_;
    const report::DataSet& master_;
    const QList<QVariantList>* rows_ = nullptr;
    qsizetype pos_ = 0;
};

struct EngineRun {
    double prepareMs, pdfMs;
    int pages;
    qsizetype bytes;
};

// The data sets are built before the clock starts, but loading the template counts towards
// prepareMs. A failure ends the whole benchmark, so no partial figures are printed.
EngineRun runEngine(const Data& data, const QString& pdf) {
    report::ListDataSet specs(data.specs);
    // Linked to the same specs object the report is given as its data set, so the cheques follow
    // the row the report stands on.
    SpecCheques cheques(data, specs);
    QElapsedTimer t;
    t.start();
    report::Report r;
    if (!r.loadFromFile(QStringLiteral(SPEC_TEMPLATE))) {
        std::fprintf(stderr, "%s\n", qPrintable(r.errorText()));
        std::exit(1);
    }
    r.setDataSet("specifications", &specs);
    r.setDataSet("cheques", &cheques);
    if (!r.prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.errorText()));
        std::exit(1);
    }
    const double prepareMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    QString error;
    if (!report::writePdf(r.prepared(), pdf, {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    // The values in braces are evaluated from left to right, so the PDF time is read before the
    // pages and bytes are counted.
    return {prepareMs, double(t.nsecsElapsed()) / 1e6, r.pageCount(), r.prepared().memoryBytes()};
}

struct BaselineRun {
    double buildMs, printMs;
    int pages;
};

// Puts the cheques of all specifications into one table, with the line number starting again at 1
// for each specification. buildMs covers making the HTML, parsing it and laying it out.
BaselineRun runBaseline(const Data& data, const QString& pdf) {
    QElapsedTimer t;
    t.start();
    const QLocale locale;
    QString html;
    // Room for about 260 characters a row, 5.2 million for 1,000 specifications, so that the text
    // seldom or never has to be moved as it grows.
    html.reserve(data.specs.size() * kChequesPerSpec * 260);
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
                           "<tr><th>R.br.</th><th>Jedinica</th><th>Serijski broj čeka</th>"
                           "<th>Račun izdavaoca čeka</th><th>Datum dospeća</th>"
                           "<th>Iznos (RSD)</th></tr>");
    for (const QList<QVariantList>& rows : data.cheques) {
        int line = 0;
        for (const QVariantList& row : rows) {
            // The first arg() fills %1 with the line number; the second fills %2 to %6 in a single
            // pass, so a percent sign in a value is not taken for a placeholder.
            html += QStringLiteral("<tr><td align=\"right\">%1.</td><td>%2</td><td>%3</td>"
                                   "<td>%4</td><td>%5</td><td align=\"right\">%6</td></tr>")
                        .arg(++line)
                        .arg(row[2].toString(), row[3].toString(), row[4].toString(),
                             row[5].toDate().toString(QStringLiteral("dd.MM.yyyy")),
                             locale.toString(row[6].toDouble(), 'f', 2));
        }
    }
    html += QStringLiteral("</table>");
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    doc.setHtml(html);
    (void)doc.documentLayout()->documentSize(); // lays the table out
    const double buildMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    {
        // print() breaks a copy of the document into the writer's pages.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 12, 12, 12), QPageLayout::Millimeter);
        doc.print(&writer);
    }
    // The writer has been destroyed by the end of the block above, so its last work on the file is
    // timed and the file can be read back.
    const double printMs = double(t.nsecsElapsed()) / 1e6;
    // Pages are counted, outside the timing, by the text of their PDF objects. The newline in the
    // pattern keeps "/Type /Pages" from matching. If the file cannot be opened the count is 0.
    QFile f(pdf);
    int pages = 0;
    if (f.open(QIODevice::ReadOnly))
        pages = int(f.readAll().count("/Type /Page\n"));
    return {buildMs, printMs, pages};
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which is raised to 1, so the medians never get an
    // empty vector.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int specCount = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    QTemporaryDir dir;
    const Data data = makeData(specCount);

    std::vector<double> engine, enginePrepare, enginePdf, floor, floorBuild, floorPrint, ratios;
    // Declared outside the loop because the page counts and bytes printed below are those of the
    // last run.
    EngineRun e{};
    BaselineRun b{};
    for (int i = 0; i < runs; ++i) {
        b = runBaseline(data, dir.filePath("floor.pdf"));
        e = runEngine(data, dir.filePath("engine.pdf"));
        floorBuild.push_back(b.buildMs);
        floorPrint.push_back(b.printMs);
        floor.push_back(b.buildMs + b.printMs);
        enginePrepare.push_back(e.prepareMs);
        enginePdf.push_back(e.pdfMs);
        engine.push_back(e.prepareMs + e.pdfMs);
        // The ratio is taken within each run, and its median can differ from the ratio of the
        // medians: engine 10, 12, 30 against floor 20, 30, 40 gives 0.50, not 12/30 = 0.40.
        ratios.push_back((e.prepareMs + e.pdfMs) / (b.buildMs + b.printMs));
    }
    std::printf("specification document: %d specifications x %d cheques, %d runs (medians)\n",
                specCount, kChequesPerSpec, runs);
    // The PDF sizes are read here while the temporary folder still exists; each run overwrites the
    // files, so they are the last run's.
    std::printf(
        "  (a) engine:  prepare %8.1f ms + PDF %8.1f ms = %8.1f ms, %d pages, PDF %lld KiB\n",
        median(enginePrepare), median(enginePdf), median(engine), e.pages,
        QFileInfo(dir.filePath("engine.pdf")).size() / 1024);
    std::printf("  (b) floor:   layout  %8.1f ms + PDF %8.1f ms = %8.1f ms, %d pages, PDF %lld KiB"
                " (QTextDocument table)\n",
                median(floorBuild), median(floorPrint), median(floor), b.pages,
                QFileInfo(dir.filePath("floor.pdf")).size() / 1024);
    std::printf("  ratio a/b: %.2f (target <= 1.0)\n", median(ratios));
    // The divisor is at least 1, so a report without pages does not divide by zero. For example,
    // 409,600 bytes over 100 pages print as 4.0 KiB per page.
    std::printf("  prepared pages hold %lld bytes: %.1f KiB per page (target: a few KiB)\n",
                (long long)e.bytes, double(e.bytes) / 1024.0 / std::max(1, e.pages));
    return 0;
}
