#include "PreparedReport.h"

#include <QPainter>

namespace report {

struct PreparedData {};

PreparedReport::PreparedReport() = default;
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(const PreparedReport&) = default;
PreparedReport& PreparedReport::operator=(const PreparedReport&) = default;
PreparedReport::PreparedReport(std::shared_ptr<const PreparedData> data) : d(std::move(data)) {}

int PreparedReport::pageCount() const {
    return 0;
}
QPageLayout PreparedReport::pageLayout(int) const {
    return {};
}
void PreparedReport::paintPage(int, QPainter&) const {}
qsizetype PreparedReport::memoryBytes() const {
    return 0;
}
QString PreparedReport::title() const {
    return {};
}

} // namespace report
