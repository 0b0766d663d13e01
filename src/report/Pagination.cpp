/*
 * Fills pages from top to bottom: y_ is where the next band goes and bottom_ is where the room for
 * bands ends, above the space kept for the footer. Bands enter through place(), which holds back
 * those that keep with the next, go on to placeOne(), which opens pages or cuts as needed, and are
 * copied by append(). The calls run start(), newPage(), the bands, then finish() for each template
 * page, and resolvePageNumbers() after the last one, when the group sizes are known.
 */
#include "Pagination.h"

#include "PreparedData.h"

#include <QHash>
#include <QPageLayout>

namespace report {

Paginator::Paginator(PreparedData& out, PageBands& pageBands) : out_(out), pageBands_(pageBands) {}

void Paginator::start(const TemplatePage& tp, const QPageSize& paper) {
    page_ = &tp;
    const QPageLayout layout(paper.isValid() ? paper : tp.size, tp.orientation, tp.margins,
                             QPageLayout::Millimeter, QMarginsF());
    out_.layouts.append(layout);
    layout_ = int(out_.layouts.size() - 1);
    pageHeight_ = layout.fullRect(QPageLayout::Millimeter).height();
    masterHeader_.reset();
    detailHeader_.reset();
    pending_.clear();
    // No page of this template is open yet, so the next newPage() closes nothing; finish() must
    // therefore have closed the previous template's last page before this call.
    current_ = -1;
    ++group_;
}

void Paginator::newPage() {
    if (current_ >= 0)
        finishPage();
    PreparedPage page;
    page.layout = quint16(layout_);
    out_.pages.append(std::move(page));
    pageGroups_.append(group_);
    current_ = int(out_.pages.size() - 1);
    y_ = page_->margins.top();
    const Band* footer = page_->band(BandType::PageFooter);
    // With a 297 mm page, a 10 mm bottom margin and an 8 mm footer, bands may reach down to 279
    // mm.
    bottom_ = pageHeight_ - page_->margins.bottom() - (footer ? footer->height : 0);
    if (const Band* header = page_->band(BandType::PageHeader))
        append(pageBands_.pageBand(*header));
    if (masterHeader_)
        append(*masterHeader_);
    if (detailHeader_)
        append(*detailHeader_);
    // The headers repeated on every page are no data of a master row.
    dataPlaced_ = false;
    // Measured below the repeated headers, so it is the room a band really finds after a page
    // break.
    freshSpace_ = bottom_ - y_;
}

void Paginator::finishPage() {
    if (const Band* footer = page_->band(BandType::PageFooter)) {
        const LaidBand laid = pageBands_.pageBand(*footer);
        y_ = pageHeight_ - page_->margins.bottom() - laid.height;
        append(laid);
    }
}

// Copies a laid band onto the current page at y_ and moves y_ below it.
void Paginator::append(const LaidBand& b) {
    PreparedPage& page = out_.pages[current_];
    const float dx = float(page_->margins.left());
    const float dy = float(y_);
    for (const LaidRect& r : b.rects)
        page.rects.append(RectItem{r.x + dx, r.y + dy, r.w, r.h, r.pen, r.brush});
    for (const LaidLine& l : b.lines)
        page.lines.append(LineItem{l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy, l.pen});
    for (const LaidImage& i : b.images)
        page.images.append(ImageItem{i.x + dx, i.y + dy, i.w, i.h, i.image});
    for (const LaidText& t : b.texts) {
        const qsizetype length = std::min<qsizetype>(t.text.size(), 0xFFFF);
        page.texts.append(
            TextItem{t.x + dx, t.y + dy, quint32(page.text.size()), quint16(length), t.style});
        page.text.append(QStringView(t.text).left(length));
    }
    for (const DeferredMemo& d : b.deferred) {
        DeferredMemo moved = d;
        moved.x += dx;
        moved.y += dy;
        deferred_.append(PageDeferred{current_, std::move(moved)});
    }
    // What belongs to a master row: a row that starts on a new page (or
    // numbers its own pages) must not share this page, also when only
    // the previous row's detail footer went over to it.
    if (b.type == BandType::MasterData || b.type == BandType::DetailHeader ||
        b.type == BandType::DetailData || b.type == BandType::DetailFooter)
        dataPlaced_ = true;
    y_ += b.height;
}

// Places one band: on this page when it fits, else on the next; a band
// taller than a whole page is cut between its text lines.
void Paginator::placeOne(LaidBand b) {
    // Cleared before the fit test, so that a page opened for this band does not repeat the header
    // of detail rows that have ended.
    if (b.type == BandType::MasterData || b.type == BandType::DetailFooter)
        detailHeader_.reset();
    if (b.type == BandType::MasterFooter || b.type == BandType::ReportSummary) {
        detailHeader_.reset();
        masterHeader_.reset();
    }
    if (!fits(b.height)) {
        if (b.height <= freshSpace_ + kEps) {
            newPage();
        } else {
            for (int guard = 0; !fits(b.height) && guard < 10000; ++guard) {
                const qreal cut = b.safeCut(bottom_ - y_);
                if (cut <= kEps) {
                    // No line fits in the space left. On a page that holds nothing but its headers
                    // a new page would give no more room, so the loop stops and the band is placed
                    // uncut; otherwise it tries again on an empty page.
                    if (y_ - (bottom_ - freshSpace_) <= kEps)
                        break; // not even one line fits on an empty page
                    newPage();
                    continue;
                }
                LaidBand rest = b.splitAt(cut);
                append(b);
                newPage();
                b = std::move(rest);
            }
        }
    }
    // Headers are remembered after any page break for this band, or newPage() would repeat the
    // header and append() would then place it a second time.
    const bool repeatable = b.band && b.band->repeat;
    if (repeatable && b.type == BandType::MasterHeader)
        masterHeader_ = b;
    if (repeatable && b.type == BandType::DetailHeader)
        detailHeader_ = b;
    append(b);
}

void Paginator::place(LaidBand b) {
    if (b.keepWithNext()) {
        pending_.append(std::move(b));
        return;
    }
    if (!pending_.isEmpty()) {
        qreal total = b.height;
        for (const LaidBand& p : std::as_const(pending_))
            total += p.height;
        // The waiting bands and this one move together, but only when an empty page can hold them
        // all; otherwise each is placed or cut by itself.
        if (!fits(total) && total <= freshSpace_ + kEps)
            newPage();
        const QList<LaidBand> pending = std::move(pending_);
        pending_.clear();
        for (const LaidBand& p : pending)
            placeOne(p);
    }
    placeOne(std::move(b));
}

void Paginator::finish() {
    const QList<LaidBand> pending = std::move(pending_);
    pending_.clear();
    for (const LaidBand& p : pending)
        placeOne(p);
    finishPage();
}

void Paginator::breakBeforeRow() {
    if (dataPlaced_)
        newPage();
}

void Paginator::startPageNumbers() {
    // Raised before newPage(), which stamps the group on the page it opens; when no break is
    // needed the open page is moved to the new group instead.
    ++group_;
    if (dataPlaced_)
        newPage();
    else
        pageGroups_[current_] = group_;
}

void Paginator::keepTogether(qreal height) {
    if (!dataPlaced_)
        return;
    qreal total = height;
    for (const LaidBand& b : std::as_const(pending_))
        total += b.height;
    if (!fits(total) && total <= freshSpace_ + kEps)
        newPage();
}

void Paginator::resolvePageNumbers(const BandLayout& layout) {
    QHash<int, int> groupSize;
    QList<int> numberInGroup(pageGroups_.size());
    // Pages in groups 0, 0, 1 are numbered 1, 2, 1, with totals 2, 2, 1.
    for (int i = 0; i < pageGroups_.size(); ++i)
        numberInGroup[i] = ++groupSize[pageGroups_[i]];
    for (const PageDeferred& pd : std::as_const(deferred_)) {
        QString text = pd.memo.text;
        text.replace(QChar(kPageMarker), QString::number(numberInGroup[pd.page]));
        text.replace(QChar(kTotalMarker), QString::number(groupSize[pageGroups_[pd.page]]));
        PreparedPage& page = out_.pages[pd.page];
        // append() already moved the memo to page coordinates, so no margin is added here.
        for (const LaidText& t : layout.layoutDeferred(pd.memo, text)) {
            page.texts.append(TextItem{t.x, t.y, quint32(page.text.size()),
                                       quint16(std::min<qsizetype>(t.text.size(), 0xFFFF)),
                                       t.style});
            page.text.append(t.text);
        }
    }
}

int Paginator::pageCount() const {
    return int(out_.pages.size());
}

} // namespace report
