#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;

namespace report {

struct PreparedData;

// The prepared pages: display lists in millimetres (text lines already
// broken, lines, rectangles). Copies share the same pages; a new prepare()
// of the report makes new pages and leaves copies as they were.
class PreparedReport {
public:
    PreparedReport();
    ~PreparedReport();
    PreparedReport(const PreparedReport&);
    PreparedReport& operator=(const PreparedReport&);

    int pageCount() const;
    // Size and orientation of that page (margins as in its template page).
    QPageLayout pageLayout(int page) const;
    // Paints page `page` with the painter's coordinate system in millimetres,
    // origin at the page's top-left corner; the caller sets up the transform
    // for its device and zoom. Every text line is drawn where preparation
    // put it, never broken again, so every device shows the same lines.
    void paintPage(int page, QPainter& painter) const;
    // Bytes held by the display lists (for the benchmark).
    qsizetype memoryBytes() const;
    // The report's title at preparation (for a PDF's or a print job's name).
    QString title() const;

    // For the engine: the pages it built.
    explicit PreparedReport(std::shared_ptr<const PreparedData> data);

private:
    std::shared_ptr<const PreparedData> d;
};

} // namespace report
