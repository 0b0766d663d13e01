#include "Report.h"

namespace report {

struct Template {};

Report::Report() = default;
Report::~Report() = default;

bool Report::loadFromFile(const QString& path) {
    return fail(QStringLiteral("Šablon izveštaja \"%1\" nije moguće učitati.").arg(path));
}
bool Report::loadFromData(const QByteArray&, const QString& name) {
    return fail(QStringLiteral("Šablon izveštaja \"%1\" nije moguće učitati.").arg(name));
}
bool Report::isLoaded() const {
    return m_template != nullptr;
}
QString Report::errorText() const {
    return m_errorText;
}
int Report::templatePageCount() const {
    return 0;
}
void Report::setPageSize(const QPageSize& size) {
    m_pageSize = size;
}
QPageSize Report::templatePageSize(int) const {
    return {};
}
void Report::setDataSet(const QString& name, DataSet* dataSet) {
    m_dataSets.insert(name.toLower(), dataSet);
}
void Report::setMainDataSet(const QString& name) {
    m_mainDataSet = name;
}
QString Report::mainDataSet() const {
    return m_mainDataSet;
}
bool Report::hasObject(const QString&) const {
    return false;
}
bool Report::setMemoText(const QString&, const QString&) {
    return false;
}
bool Report::setObjectVisible(const QString&, bool) {
    return false;
}
void Report::setTitle(const QString& title) {
    m_title = title;
}
QString Report::title() const {
    return m_title;
}
void Report::setReportDate(const QDate& date) {
    m_date = date;
}
bool Report::prepare() {
    return fail(QStringLiteral("Šablon izveštaja nije učitan."));
}
const PreparedReport& Report::prepared() const {
    return m_prepared;
}
int Report::pageCount() const {
    return m_prepared.pageCount();
}
bool Report::fail(const QString& message) {
    m_errorText = message;
    return false;
}

} // namespace report
