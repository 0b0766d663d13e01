#pragma once

#include "PreparedReport.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QRect>
#include <QRectF>

namespace report {

// The prepared pages one under another on a grey desk, at a zoom factor set
// from outside (1.0 is real size at the screen's resolution). Only the pages
// that come into view are painted, straight from their display lists, so a
// document of a thousand pages opens at once and scrolls without delay.
class ReportPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);

    // Shows these pages (a copy shares them; the report may prepare again).
    void setReport(const PreparedReport& report);
    const PreparedReport& report() const { return report_; }

    // Keeps the page at the top of the view where it was.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

    // Where the page lies in the viewport's coordinates at the current zoom
    // and scroll position (it may lie outside the visible part).
    QRect pageRect(int page) const;
    // The first page that shows in the viewport, -1 without pages.
    int firstVisiblePage() const;
    // Scrolls so that the page's top edge is at the top of the view.
    void showPage(int page);

    // Pixels per millimetre at the current zoom, horizontally and vertically.
    double pixelsPerMmX() const;
    double pixelsPerMmY() const;

signals:
    // After the page has been painted on the screen.
    void pagePainted(int page);
    // The view changed its size (the window was resized).
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutPages();
    void updateScrollBars();
    // A page's top edge and its rectangle in document pixels (before
    // scrolling), and the page under a document height.
    double docTop(int page) const;
    QRect docRect(int page) const;
    int pageAtDocY(double y) const;
    int documentWidth() const;
    int documentHeight() const;

    PreparedReport report_;
    double zoom_ = 1.0;
    QList<QSizeF> pageSizesMm_; // each page's paper as it is printed
    QList<double> pageTopsMm_;  // page tops in mm on the desk, without gaps
    double widestMm_ = 0;
};

} // namespace report
