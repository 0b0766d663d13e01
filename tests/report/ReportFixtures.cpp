/*
 * Paints prepared report pages into recording devices, so that tests can ask what a page draws,
 * and supplies templates and fixed rows to prepare them from. The row sets are built to fit
 * together: cheques point at specifications by id, specifications at the firm, and orders are
 * derived from specifications. Their values depend only on the arguments and the row index, never
 * on the clock or chance, so expected totals and texts can be written into tests. Changing a value
 * here changes every test that relies on it.
 */
#include "ReportFixtures.h"

#include <QPainter>
#include <QProcess>

namespace fixtures {

std::unique_ptr<RecordingDevice> record(const report::PreparedReport& prepared, int page) {
    auto device = std::make_unique<RecordingDevice>();
    // The device lives on the heap and outlasts the painter, which ends its painting as the
    // function returns.
    QPainter painter(device.get());
    prepared.paintPage(page, painter);
    return device;
}

// Paints every page anew on each call, so a test with several questions does better to keep the
// result.
QList<QStringList> pageTexts(const report::PreparedReport& prepared) {
    QList<QStringList> pages;
    for (int i = 0; i < prepared.pageCount(); ++i)
        pages.append(record(prepared, i)->textList());
    return pages;
}

int pageOf(const report::PreparedReport& prepared, const QString& text) {
    const QList<QStringList> pages = pageTexts(prepared);
    // The list's contains() compares whole texts: "Strana" does not find a page that draws "Strana
    // 1".
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(text))
            return i;
    return -1;
}

QByteArray page(const QString& bands, int width, int height) {
    // The bands go in last, so a percent sign with a digit inside them is not replaced by the
    // width or height. With the defaults the margins leave 80 by 80 mm for the bands.
    return QStringLiteral("<report font-family=\"DejaVu Sans\" font-size=\"8\">\n"
                          "<page width=\"%1\" height=\"%2\" margin=\"10\">\n%3\n</page>\n"
                          "</report>\n")
        .arg(width)
        .arg(height)
        .arg(bands)
        .toUtf8();
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A failure is silent here: the empty string looks the same as a program that printed nothing,
    // and error output is not passed on.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The id is the id_firme of the rows from specifications(), and name, town and account are the
// same there; change them together.
QList<QVariantMap> firm() {
    return {QVariantMap{{"id", 1},
                        {"naziv", QStringLiteral("Trgovina Đurđević d.o.o.")},
                        {"adresa", QStringLiteral("Kneza Miloša 12")},
                        {"mesto", QStringLiteral("Čačak")},
                        {"br_rn", QStringLiteral("160-0000000012345-67")},
                        {"lista_rn", QString()},
                        {"id_rn", 0}}};
}

// Numbers follow the id: two rows from id 5 have the ids 5 and 6 and br 105 and 106. The value 20
// * 1234.5 = 24690 agrees with BrojC and with the amounts of cheques() as long as each
// specification gets 20 cheques.
QList<QVariantMap> specifications(int n, int firstId) {
    QList<QVariantMap> rows;
    for (int i = 0; i < n; ++i) {
        const int id = firstId + i;
        rows.append(QVariantMap{
            {"id", id},
            {"br", 100 + id},
            {"id_trasata", 2},
            {"id_firme", 1},
            {"id_prijemno", 3},
            {"datum", QDate(2025, 3, 14)},
            {"vrednost", 20 * 1234.5},
            {"dospece", QDate(2025, 3, 17)},
            {"firma", QStringLiteral("Trgovina Đurđević d.o.o.")},
            {"br_rn", QStringLiteral("160-0000000012345-67")},
            {"mesto", QStringLiteral("Čačak")},
            {"trasat", QStringLiteral("Poštanska štedionica")},
            {"bmesto", QStringLiteral("Beograd")},
            {"bbr_rn", QStringLiteral("200-0000000001234-56")},
            {"pm_mesto", QStringLiteral("Niš")},
            {"pm_br_rn", QStringLiteral("170-0000000005555-11")},
            {"pm_banka", QStringLiteral("UniCredit banka Srbija")},
            {"BrojC", 20},
        });
    }
    return rows;
}

QList<QVariantMap> cheques(int perSpecification, int specificationCount) {
    QList<QVariantMap> rows;
    // The id runs on across specifications while i starts again: two cheques for each of two
    // specifications have the ids 1 to 4 and id_spec 1, 1, 2, 2. That matches specifications()
    // with its default first id.
    int id = 1;
    // OZNAKA goes round P01, P02, P03 within a specification, so rows with equal marks are not
    // adjacent. Dates repeat after 20 cheques, and the first one has serial 4400001 and an account
    // ending in -01.
    for (int s = 1; s <= specificationCount; ++s)
        for (int i = 0; i < perSpecification; ++i, ++id)
            rows.append(QVariantMap{
                {"id", id},
                {"id_spec", s},
                {"OZNAKA", QStringLiteral("P%1").arg(1 + i % 3, 2, 10, QLatin1Char('0'))},
                {"ser_br", QStringLiteral("%1").arg(4400000 + id)},
                {"br_rn", QStringLiteral("200-00000%1-%2")
                              .arg(10000000 + id)
                              .arg(id % 97, 2, 10, QLatin1Char('0'))},
                {"d_prijema", QDate(2025, 2, 1).addDays(i % 20)},
                {"d_dospeca", QDate(2025, 3, 1).addDays(i % 20)},
                {"iznos", 1234.5},
            });
    return rows;
}

// The last row has a null oznaka and jedinica, so templates also meet missing values. The three
// rows add up to 8 pieces and 13850.74.
QList<QVariantMap> units() {
    return {
        QVariantMap{{"oznaka", "P01"},
                    {"jedinica", QStringLiteral("Prodavnica Čačak centar")},
                    {"kol", 2},
                    {"vrednost", 350.0},
                    {"naziv", QStringLiteral("Trgovina")}},
        QVariantMap{{"oznaka", "P02"},
                    {"jedinica", QStringLiteral("Prodavnica Kraljevo")},
                    {"kol", 5},
                    {"vrednost", 12500.75},
                    {"naziv", QStringLiteral("Trgovina")}},
        QVariantMap{{"oznaka", QVariant()},
                    {"jedinica", QVariant()},
                    {"kol", 1},
                    {"vrednost", 999.99},
                    {"naziv", QStringLiteral("Trgovina")}},
    };
}

// Rows come grouped by oznaka: three P01, three P02 and a single P03, so the last group has one
// row. The amounts rise from 1000.00 to 2501.50 and sum to 12255.25.
QList<QVariantMap> chequeList() {
    QList<QVariantMap> rows;
    for (int i = 0; i < 7; ++i)
        rows.append(QVariantMap{
            {"id", i + 1},
            {"oznaka", QStringLiteral("P0%1").arg(1 + i / 3)},
            {"ser_br", QStringLiteral("%1").arg(5500100 + i)},
            {"br_rn", QStringLiteral("205-0000000%1-44").arg(100000 + i)},
            {"d_prijema", QDate(2025, 1, 10 + i)},
            {"d_dospeca", QDate(2025, 2, 10 + i)},
            {"iznos", 1000.0 + i * 250.25},
        });
    return rows;
}

QList<QVariantMap> orders(int n) {
    // Starts from the specification rows, so a change there reaches the orders too; only the
    // columns that differ are added or removed here.
    QList<QVariantMap> rows = specifications(n);
    for (QVariantMap& r : rows) {
        r.insert("oznaka", QStringLiteral("P01"));
        r.insert("fadresa", QStringLiteral("Kneza Miloša 12"));
        r.remove("BrojC");
    }
    return rows;
}

} // namespace fixtures
