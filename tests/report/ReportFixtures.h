#pragma once

#include "RecordingDevice.h"
#include "Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// Helpers and small data sets shared by the report engine's tests.
namespace fixtures {

// What page `page` draws, in millimetres.
std::unique_ptr<RecordingDevice> record(const report::PreparedReport& prepared, int page);
// The texts of every page, in drawing order.
QList<QStringList> pageTexts(const report::PreparedReport& prepared);
// The page that draws `text` first, or -1.
int pageOf(const report::PreparedReport& prepared, const QString& text);

// A template of one page width x height mm with 10 mm margins around `bands`.
QByteArray page(const QString& bands, int width = 100, int height = 100);

// Runs a program and returns what it printed; empty and a failure when it
// cannot run or ends with an error.
QString run(const QString& program, const QStringList& args);

// Rows as the program's queries give them.
QList<QVariantMap> firm();                                 // one firm row (columns of "firme")
QList<QVariantMap> specifications(int n, int firstId = 1); // with the bank and firm columns
QList<QVariantMap> cheques(int perSpecification, int specifications); // with OZNAKA, id_spec
QList<QVariantMap> units();                                           // one row per business unit
QList<QVariantMap> chequeList();  // one row per cheque with oznaka
QList<QVariantMap> orders(int n); // the payment-order query

} // namespace fixtures
