/*
 * Turns a template and its datasets into finished pages. Report keeps the template, the datasets
 * and the settings between calls; prepare() builds one Preparer for a single run and keeps the
 * pages it returns. The Preparer moves the rows through the binding, adds them to the totals, and
 * has bands laid out by BandLayout, which gets its texts and pictures through text() and
 * picture(). Laid bands go to the Paginator, which gets page headers and footers through
 * pageBand(). The order matters: a row must be current and already totalled when its bands are
 * laid out.
 */
#include "Report.h"

#include "BandLayout.h"
#include "Pagination.h"
#include "PreparedData.h"
#include "ReportBinding.h"
#include "ReportTemplate.h"
#include "ReportTotals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace report {

namespace {

// Walks the data of a template's pages: the title, each master row with
// its detail rows, their headers and footers, the summary. The rows move
// through the binding, their totals add up, each band is laid out for its
// row and handed to the paginator.
class Preparer final : private MemoTexts, private PageBands {
public:
    Preparer(Template& t, const QHash<QString, DataSet*>& dataSets, const QString& main,
             const QDate& date, const QPageSize& pageSize, const QString& title)
        : t_(t), dataSets_(dataSets), main_(main), pageSize_(pageSize),
          out_(std::make_shared<PreparedData>()), totals_(t.aggregates),
          expressions_(binding_, totals_, date), layout_(*out_), pages_(*out_, *this) {
        out_->title = title;
    }

    // Binding comes first because the later steps use the sources it writes into the template;
    // when it fails, no page has been started and the result is null.
    std::shared_ptr<PreparedData> run(QString* error) {
        if (!binding_.bind(t_, dataSets_, main_, error))
            return nullptr;
        layout_.addStyles(t_);
        // No band moves these datasets, so they are put on their first row once, before any text
        // is made.
        for (DataSet* ds : binding_.unbanded())
            binding_.first(ds);
        for (const TemplatePage& page : std::as_const(t_.pages))
            runPage(page);
        // Done after the last page, since the total number of pages is not known earlier.
        pages_.resolvePageNumbers(layout_);
        // The pages are kept after the run, so the spare capacity their lists grew is given back.
        for (PreparedPage& p : out_->pages) {
            p.text.squeeze();
            p.texts.squeeze();
            p.lines.squeeze();
            p.rects.squeeze();
            p.images.squeeze();
        }
        return out_;
    }

private:
    QString text(const Object& memo) override { return expressions_.text(memo); }
    // An image's field holds a picture of the current row; without a field,
    // the picture set by code.
    QImage picture(const Object& image) override {
        // Report::setImage() clears the segments, which is how a picture set by code wins over the
        // field.
        if (image.segments.isEmpty())
            return image.image;
        return binding_.fieldValue(image.segments.first()).value<QImage>();
    }

    // The page header shows the current row; the page footer counts no line.
    LaidBand pageBand(const Band& band) override {
        if (band.type != BandType::PageFooter)
            return layout_.layout(band, *this);
        // A footer can be laid out between two rows' bands, so the line number is put back for
        // whatever follows it.
        const int saved = expressions_.line();
        expressions_.setLine(0);
        LaidBand laid = layout_.layout(band, *this);
        expressions_.setLine(saved);
        return laid;
    }

    // The line has to be set before the layout, because [LINE#] is read from the expressions while
    // the texts are made.
    LaidBand layoutAt(const Band& b, int line) {
        expressions_.setLine(line);
        return layout_.layout(b, *this);
    }

    // Must run while the row is still current, before binding_.next().
    void addRow(DataSet* ds) { totals_.add(*ds, binding_.aggregatesOf(ds)); }

    // One master row: its band, then its detail rows with their header and
    // footer.
    QList<LaidBand> masterGroup(const TemplatePage& tp, const Band& master, int masterLine) {
        // The bands are laid out here but placed by runPage(), so the height of the group is known
        // before its first band goes on a page. By then the detail dataset is past its end, while
        // the master still stands on this row.
        QList<LaidBand> group;
        group.append(layoutAt(master, masterLine));
        const Band* detail = tp.band(BandType::DetailData);
        if (!detail)
            return group;
        DataSet* ds = binding_.dataSetOf(*detail);
        // Called for each master row after the master has moved, so a linked detail can choose its
        // rows by the master's current values.
        binding_.first(ds);
        if (const Band* h = tp.band(BandType::DetailHeader))
            group.append(layoutAt(*h, 0));
        int line = 0;
        for (; !ds->eof(); binding_.next(ds)) {
            addRow(ds);
            group.append(layoutAt(*detail, ++line));
        }
        // The footer comes after the loop, when its totals hold the detail rows; its [LINE#] is
        // their count, 3 after three rows and 0 when there were none.
        if (const Band* f = tp.band(BandType::DetailFooter))
            group.append(layoutAt(*f, line));
        return group;
    }

    // Lays out one template page, which may give many printed pages. A page without a master band
    // gets only its title and summary; a master without rows still gets its header and footer.
    void runPage(const TemplatePage& tp) {
        pages_.start(tp, pageSize_);
        // The master's first row is current before the first page starts, so
        // a page header can show its fields.
        const Band* master = tp.band(BandType::MasterData);
        DataSet* masterData = master ? binding_.dataSetOf(*master) : nullptr;
        if (masterData)
            binding_.first(masterData);
        pages_.newPage();
        if (const Band* title = tp.band(BandType::ReportTitle))
            pages_.place(layoutAt(*title, 0));
        if (masterData) {
            DataSet* ds = masterData;
            // Master footer totals start afresh once per template page, detail footer totals once
            // per master row.
            totals_.reset(BandType::MasterFooter);
            if (const Band* h = tp.band(BandType::MasterHeader))
                pages_.place(layoutAt(*h, 0));
            int line = 0;
            for (; !ds->eof(); binding_.next(ds)) {
                // A detail footer totals its master row: the row itself and
                // its detail rows.
                totals_.reset(BandType::DetailFooter);
                addRow(ds);
                ++line;
                // Restarting the page numbers takes precedence: with both flags set, only
                // startPageNumbers() is called.
                if (master->resetPageNumbers)
                    pages_.startPageNumbers();
                else if (master->newPage)
                    pages_.breakBeforeRow();
                QList<LaidBand> group = masterGroup(tp, *master, line);
                // The paginator needs the full height before the first band is placed. A master
                // band of 20, a detail header of 10 and three rows of 10 give 60.
                if (master->keepTogether) {
                    qreal total = 0;
                    for (const LaidBand& b : std::as_const(group))
                        total += b.height;
                    pages_.keepTogether(total);
                }
                for (LaidBand& b : group)
                    pages_.place(std::move(b));
            }
            if (const Band* f = tp.band(BandType::MasterFooter))
                pages_.place(layoutAt(*f, line));
        }
        if (const Band* summary = tp.band(BandType::ReportSummary))
            pages_.place(layoutAt(*summary, 0));
        pages_.finish();
    }

    Template& t_;
    const QHash<QString, DataSet*>& dataSets_;
    QString main_;
    QPageSize pageSize_;
    // Members are initialised in this order, not in the constructor's: out_ must stand before
    // layout_ and pages_, which are built from *out_.
    std::shared_ptr<PreparedData> out_;
    DataBinding binding_;
    Totals totals_;
    Expressions expressions_;
    BandLayout layout_;
    Paginator pages_;
};

} // namespace

Report::Report() = default;
Report::~Report() = default;

// A missing file is told apart from one that cannot be opened, so the user gets a message that
// fits.
bool Report::loadFromFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        template_.reset();
        return fail(QStringLiteral("Šablon izveštaja \"%1\" ne postoji.")
                        .arg(QDir::toNativeSeparators(path)));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        template_.reset();
        return fail(QStringLiteral("Šablon izveštaja \"%1\" nije moguće pročitati: %2.")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return loadFromData(file.readAll(), QDir::toNativeSeparators(path));
}

// The old template and the pages prepared from it are dropped before parsing. The datasets, title,
// date and page size set earlier stay and apply to the new template.
bool Report::loadFromData(const QByteArray& xml, const QString& nameForMessages) {
    template_.reset();
    prepared_ = PreparedReport();
    QString error;
    std::optional<Template> t = readTemplate(xml, nameForMessages, &error);
    if (!t)
        return fail(error);
    template_ = std::make_unique<Template>(std::move(*t));
    errorText_.clear();
    return true;
}

bool Report::isLoaded() const {
    return template_ != nullptr;
}
QString Report::errorText() const {
    return errorText_;
}

int Report::templatePageCount() const {
    return template_ ? int(template_->pages.size()) : 0;
}

void Report::setPageSize(const QPageSize& size) {
    pageSize_ = size;
}

// An index outside the template's pages, or no template, gives an invalid size. A valid size set
// by setPageSize() hides the page's own.
QPageSize Report::templatePageSize(int page) const {
    if (!template_ || page < 0 || page >= template_->pages.size())
        return {};
    return pageSize_.isValid() ? pageSize_ : template_->pages[page].size;
}

// Keys are stored in lower case because the binding looks names up that way: "Stavke" and "stavke"
// are one entry. A null dataset removes the entry.
void Report::setDataSet(const QString& name, DataSet* dataSet) {
    if (dataSet)
        dataSets_.insert(name.toLower(), dataSet);
    else
        dataSets_.remove(name.toLower());
}

void Report::setMainDataSet(const QString& name) {
    mainDataSet_ = name;
}
QString Report::mainDataSet() const {
    return mainDataSet_;
}

bool Report::hasObject(const QString& name) const {
    return template_ && template_->names.contains(name.toLower());
}

// Changes the loaded template itself, so the text holds for later preparations until the next
// load. Being literal, the memo is also skipped by the binding, and the datasets its fields named
// are no longer needed for it.
bool Report::setMemoText(const QString& name, const QString& text) {
    Object* o = template_ ? template_->object(name) : nullptr;
    if (!o || o->kind != Object::Memo)
        return false;
    o->text = text;
    o->literal = true;
    o->hasPageMarkers = false;
    o->segments.clear();
    return true;
}

bool Report::setImage(const QString& name, const QImage& image) {
    Object* o = template_ ? template_->object(name) : nullptr;
    if (!o || o->kind != Object::Image)
        return false;
    o->image = image;
    o->segments.clear(); // the picture set here, not a field's
    o->text.clear();
    return true;
}

// A hidden object is skipped by the binding, so its fields may name datasets that were not given.
bool Report::setObjectVisible(const QString& name, bool visible) {
    Object* o = template_ ? template_->object(name) : nullptr;
    if (!o)
        return false;
    o->visible = visible;
    return true;
}

void Report::setTitle(const QString& title) {
    title_ = title;
}

QString Report::title() const {
    if (!title_.isEmpty() || !template_)
        return title_;
    return template_->title;
}

void Report::setReportDate(const QDate& date) {
    date_ = date;
}

// The old pages go first, so a failed preparation leaves an empty report and not the previous one.
// Without a valid date, today's is taken at each call.
bool Report::prepare() {
    prepared_ = PreparedReport();
    if (!template_)
        return fail(QStringLiteral("Šablon izveštaja nije učitan."));
    Preparer preparer(*template_, dataSets_, mainDataSet_,
                      date_.isValid() ? date_ : QDate::currentDate(), pageSize_, title());
    QString error;
    std::shared_ptr<PreparedData> data = preparer.run(&error);
    if (!data)
        return fail(error);
    prepared_ = PreparedReport(std::move(data));
    errorText_.clear();
    return true;
}

const PreparedReport& Report::prepared() const {
    return prepared_;
}
int Report::pageCount() const {
    return prepared_.pageCount();
}

bool Report::fail(const QString& message) {
    errorText_ = message;
    return false;
}

} // namespace report
