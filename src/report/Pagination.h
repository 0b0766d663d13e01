#pragma once

// Placing laid bands on pages: page headers and footers, bands that go over
// to the next page or are cut between their text lines, headers that keep
// with what follows them or repeat on every page, and the page numbers.
// Private to the engine.

#include "BandLayout.h"

#include <QList>
#include <QPageSize>
#include <optional>

namespace report {

struct PreparedData;
struct TemplatePage;

// Lays out the page header and the page footer for the current rows when a
// page opens or closes.
class PageBands {
public:
    virtual LaidBand pageBand(const Band& band) = 0;

protected:
    ~PageBands() = default;
};

class Paginator {
public:
    Paginator(PreparedData& out, PageBands& pageBands);

    // Starts the pages of one template page, in the paper given when it is
    // valid, else the page's own; its pages number from 1. The caller opens
    // the first page with newPage() once its data shows the first row.
    void start(const TemplatePage& page, const QPageSize& paper);
    // Closes the current page (its footer) and opens the next one: its page
    // header, then the repeated master and detail headers.
    void newPage();

    // Places a band below the last one. A band that keeps with the next
    // waits for it, so that a header never ends a page; a band that does not
    // fit goes to a new page with what waits for it, and a band taller than
    // a page is cut between its text lines.
    void place(LaidBand band);
    // Places what still waits, then closes the last page.
    void finish();

    // A master row that starts its own page: a new page unless nothing of a
    // master row is on this one yet.
    void breakBeforeRow();
    // A master row that numbers its pages from 1: as breakBeforeRow(), and
    // the page it starts on opens a new group of page numbers.
    void startPageNumbers();
    // Rows that stay on one page: a new page when `height` and what waits do
    // not fit here but do on an empty page; never before the first row.
    void keepTogether(qreal height);

    // After the last page: each deferred memo laid with its page's number and
    // the page count of its group.
    void resolvePageNumbers(const BandLayout& layout);

    int pageCount() const;

private:
    bool fits(qreal h) const { return y_ + h <= bottom_ + kEps; }
    void finishPage();
    void append(const LaidBand& b);
    void placeOne(LaidBand b);

    struct PageDeferred {
        int page;
        DeferredMemo memo; // y from the page's top
    };

    PreparedData& out_;
    PageBands& pageBands_;
    const TemplatePage* page_ = nullptr;
    int layout_ = 0;
    qreal pageHeight_ = 0;
    int current_ = -1; // page index in out_
    int group_ = -1;
    QList<int> pageGroups_; // page-number group of every page
    qreal y_ = 0;
    qreal bottom_ = 0;
    qreal freshSpace_ = 0; // room for bands on an empty page
    bool dataPlaced_ = false;
    std::optional<LaidBand> masterHeader_; // repeated on each new page while set
    std::optional<LaidBand> detailHeader_;
    QList<LaidBand> pending_;
    QList<PageDeferred> deferred_;
};

} // namespace report
