/*
 * Scrolls through prepared pages stacked in one column. Page sizes and tops are stored in
 * millimetres by layoutPages and turned into document pixels on demand, so a zoom or resize only
 * has to refresh the scroll bars. The scroll bar values are the offset from document to viewport
 * pixels. paintEvent searches for the first page at the top of the damaged area and walks down
 * until a page starts below it.
 */
#include "ReportPreview.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {
// Space around and between the pages, in screen pixels at every zoom.
constexpr int kGap = 12;
// Falls outside the page's rectangle, to the right and below, and must stay smaller than kGap so
// that it cannot reach the next page.
constexpr int kShadow = 3;
constexpr double kMmPerInch = 25.4;
} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Bars that are always shown keep the viewport's size independent of the scroll ranges.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole damaged area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void ReportPreview::setReport(const PreparedReport& report) {
    report_ = report;
    layoutPages();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // Bars that already stood at 0 trigger no repaint.
    viewport()->update();
}

// Gaps are left out of the tops because they are fixed in pixels while millimetres scale with the
// zoom. Portrait A4 pages get 0, 297, 594; docTop adds the gaps.
void ReportPreview::layoutPages() {
    const int n = report_.pageCount();
    pageSizesMm_.clear();
    pageTopsMm_.clear();
    pageSizesMm_.reserve(n);
    pageTopsMm_.reserve(n);
    widestMm_ = 0;
    double top = 0;
    for (int i = 0; i < n; ++i) {
        // fullRect() turns the paper for a landscape page.
        const QSizeF size = report_.pageLayout(i).fullRect(QPageLayout::Millimeter).size();
        pageSizesMm_ << size;
        pageTopsMm_ << top;
        top += size.height();
        widestMm_ = std::max(widestMm_, size.width());
    }
    updateScrollBars();
}

double ReportPreview::pixelsPerMmX() const {
    return zoom_ * logicalDpiX() / kMmPerInch;
}
double ReportPreview::pixelsPerMmY() const {
    return zoom_ * logicalDpiY() / kMmPerInch;
}

int ReportPreview::documentWidth() const {
    return int(std::ceil(widestMm_ * pixelsPerMmX())) + 2 * kGap;
}

int ReportPreview::documentHeight() const {
    const int n = int(pageSizesMm_.size());
    if (n == 0)
        return 0;
    const double mm = pageTopsMm_.last() + pageSizesMm_.last().height();
    // One gap above each page and one below the last.
    return int(std::ceil(mm * pixelsPerMmY())) + (n + 1) * kGap;
}

// At 96 dpi and zoom 1 the second A4 page starts at 24 + 297 * 3.78, about 1146.5.
double ReportPreview::docTop(int page) const {
    return kGap * (page + 1) + pageTopsMm_.at(page) * pixelsPerMmY();
}

QRect ReportPreview::docRect(int page) const {
    const QSizeF mm = pageSizesMm_.at(page);
    const int w = int(std::lround(mm.width() * pixelsPerMmX()));
    const int h = int(std::lround(mm.height() * pixelsPerMmY()));
    // Centring in the wider of document and viewport keeps a narrow page in the middle both when
    // everything fits and when the view scrolls sideways.
    const int desk = std::max(documentWidth(), viewport()->width());
    return QRect((desk - w) / 2, int(std::lround(docTop(page))), w, h);
}

// A height above the first page gives page 0 and one past the end gives the last page; -1 means
// there are no pages.
int ReportPreview::pageAtDocY(double y) const {
    const int n = int(pageTopsMm_.size());
    if (n == 0)
        return -1;
    // The last page whose top lies at or above y.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        // Rounds up because lo = mid must make progress: with lo 0 and hi 1, rounding down would
        // pick 0 forever.
        const int mid = (lo + hi + 1) / 2;
        if (docTop(mid) <= y)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

QRect ReportPreview::pageRect(int page) const {
    if (page < 0 || page >= pageSizesMm_.size())
        return {};
    return docRect(page).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

int ReportPreview::firstVisiblePage() const {
    const int page = pageAtDocY(verticalScrollBar()->value());
    if (page < 0)
        return -1;
    // The gap under a page belongs to it; the next page is the first that shows.
    if (docRect(page).bottom() < verticalScrollBar()->value() && page + 1 < pageSizesMm_.size())
        return page + 1;
    return page;
}

void ReportPreview::showPage(int page) {
    if (page < 0 || page >= pageSizesMm_.size())
        return;
    // Leaves the gap above the page in view. The bar limits the value to its range, so a page near
    // the end may sit lower.
    verticalScrollBar()->setValue(int(std::lround(docTop(page))) - kGap);
}

void ReportPreview::setZoom(double zoom) {
    if (zoom <= 0)
        return;
    // Keep the same spot of the same page at the top of the view, and the
    // same horizontal share.
    const int page = pageAtDocY(verticalScrollBar()->value());
    double within = 0;
    if (page >= 0) {
        const QRect r = docRect(page);
        // A share of the page's height: 550 pixels into a page of 1100 is 0.5, which becomes 1100
        // once the page is 2200 high. It is negative in the gap above the first page and can pass
        // 1 in the gap below a page.
        within = (verticalScrollBar()->value() - r.top()) / double(std::max(1, r.height()));
    }
    const QScrollBar* hbar = horizontalScrollBar();
    // With nothing to scroll sideways, 0.5 makes a page that outgrows the view appear centred.
    const double across = hbar->maximum() > 0 ? double(hbar->value()) / hbar->maximum() : 0.5;

    zoom_ = zoom;
    // The ranges come before the positions, because setValue would cut a new position off at the
    // old maximum.
    updateScrollBars();
    if (page >= 0) {
        const QRect r = docRect(page);
        verticalScrollBar()->setValue(r.top() + int(std::lround(within * r.height())));
    }
    horizontalScrollBar()->setValue(int(std::lround(across * horizontalScrollBar()->maximum())));
    // Scrolling moves pixels painted at the old zoom, so the whole view is painted anew.
    viewport()->update();
}

void ReportPreview::updateScrollBars() {
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, documentWidth() - view.width()));
    h->setPageStep(std::max(1, view.width()));
    v->setRange(0, std::max(0, documentHeight() - view.height()));
    // Paging keeps two gaps' height of the previous view visible.
    v->setPageStep(std::max(1, view.height() - 2 * kGap));
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size and are renewed before the signal, so a receiver
    // that sets the zoom starts from current ones.
    updateScrollBars();
    emit resized();
}

void ReportPreview::scrollContentsBy(int dx, int dy) {
    // Moves what is already painted; only the uncovered strip is painted anew.
    viewport()->scroll(dx, dy);
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->setValue(0);
        return;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportPreview::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, palette().color(QPalette::Dark));
    if (pageSizesMm_.isEmpty())
        return;

    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    const int n = int(pageSizesMm_.size());
    QList<int> painted;
    for (int page = pageAtDocY(sy + dirty.top()); page < n; ++page) {
        const QRect r = docRect(page).translated(-sx, -sy);
        if (r.top() > dirty.bottom())
            break;
        // The page found first may touch the damaged area only with the gap below it.
        if (!r.adjusted(0, 0, kShadow, kShadow).intersects(dirty))
            continue;
        painter.fillRect(r.translated(kShadow, kShadow), palette().color(QPalette::Shadow));
        painter.fillRect(r, Qt::white);

        painter.save();
        // Keeps page content off the desk and the neighbouring pages.
        painter.setClipRect(r.intersected(dirty));
        painter.translate(r.topLeft());
        // Scale to the page's whole pixels, so the page fills its rectangle exactly.
        const QSizeF mm = pageSizesMm_.at(page);
        // An A4 width at 96 dpi is 793.7 pixels, rounded to 794, so the scale is 794 / 210 rather
        // than pixelsPerMmX().
        painter.scale(r.width() / mm.width(), r.height() / mm.height());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        report_.paintPage(page, painter);
        painter.restore();

        painter.setPen(palette().color(QPalette::Shadow));
        // A one-pixel outline reaches one pixel past the given width and height, hence the -1.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painted << page;
    }
    // The signals wait until the painter has ended and run over a local list, so a receiver may
    // change the report or the zoom without disturbing the painting.
    painter.end();
    for (int page : painted)
        emit pagePainted(page);
}

} // namespace report
