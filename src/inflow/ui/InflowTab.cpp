/*
 * Shows the inflow of cheques as a chart beside a table, with a filter panel above them and a
 * summary line below. The panel is only an input: readFilter() checks it and copies it into the
 * controller's filter, load() computes figures from that, and showFigures() hands them to chart
 * and summary, while the table is a view on the controller's own model. Changing the period or the
 * stacking skips the filter and the load and goes through refold(). Slots run inside the error
 * boundary, and the widgets must exist before the constructor connects them.
 */
#include "InflowTab.h"

#include "BanksStore.h"
#include "Clock.h"
#include "Controls.h"
#include "CsvExport.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "FirmsStore.h"
#include "Glyphs.h"
#include "InflowChart.h"
#include "InflowPrint.h"
#include "LookupDialog.h"
#include "Settings.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using inflow::Period;
using inflow::Stacking;

// Builds from the inside out: the controller comes first, because the filter panel takes its
// starting dates and checked buttons from it, then the chart and table, then the menu that
// attaches to both. Signals are connected only after that, so setting up the boxes cannot set off
// a filter run. The closing showFigures() draws what the controller holds before the first load(),
// which gives the chart its figures and the columns their widths.
InflowTab::InflowTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_{services.ui,        services.store,      services.firms,
                          services.banks,     services.clock,      services.options,
                          services.documents, services.showCheques},
      controller_(services.store, services.clock) {
    setObjectName(QStringLiteral("inflowTab"));

    auto* group = new QGroupBox(QStringLiteral("Priliv čekova:  "), this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);

    chart_ = new InflowChart(group);
    chart_->setMinimumSize(280, 200);
    // The text is asked of the controller when it is needed, so it follows the current period and
    // stacking.
    chart_->setBarText([this](const inflow::Bar& bar) { return controller_.barText(bar); });

    table_ = new QTableView(group);
    table_->setObjectName(QStringLiteral("inflowTable"));
    // The model lives inside controller_ and setModel() takes no ownership. The same model serves
    // every load and refold, so it is set just once.
    table_->setModel(&controller_.table());
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false); // Tab leaves the table, the arrows move in it
    table_->verticalHeader()->setVisible(false);
    // Fixed row height from the font: a font 15 pixels high gives rows of 21.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->setMinimumWidth(200);

    splitter_ = new QSplitter(Qt::Horizontal, group);
    splitter_->setObjectName(QStringLiteral("inflowSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(chart_);
    splitter_->addWidget(table_);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);
    // The starting sizes have the same 3 to 2 ratio as the stretch factors, so the split keeps its
    // proportion when the window grows.
    splitter_->setSizes({600, 400});

    summary_ = new QLabel(group);
    summary_->setObjectName(QStringLiteral("inflowSummary"));
    summary_->setWordWrap(true);
    summary_->setMinimumWidth(200);
    summary_->setContentsMargins(2, 2, 2, 2);

    auto* inner = new QVBoxLayout(group);
    // The panel is created as a child of the tab; adding it to this layout moves it into the group
    // box.
    inner->addWidget(buildFilterPanel());
    inner->addWidget(splitter_, 1);
    inner->addWidget(summary_);

    // Needs table_ and chart_, since it hooks the menu to both.
    buildContextMenu();

    // The lambdas below that capture b by reference refer to the boundary itself, not to this
    // local name, so they stay valid after the constructor returns.
    auto& b = s_.ui.boundary;
    // The firm has a slot of its own because the list of units depends on it and must be refilled
    // before the filter is applied.
    connect(firmFilter_, &FilterBox::userChanged, this, b.guard([this] { firmFilterChanged(); }));
    for (FilterBox* box : {unitFilter_, bankFilter_})
        connect(box, &FilterBox::userChanged, this, b.guard([this] { filterChanged(); }));
    for (DateEdit* d : {fromEdit_, toEdit_}) {
        connect(d, &DateEdit::dateChanged, this, b.guard([this] { filterChanged(); }));
        // A refused date takes the same path as a changed one: with automatic filtering on,
        // readFilter() then looks at the field and can warn about it.
        connect(d, &DateEdit::refused, this, b.guard([this] { filterChanged(); }));
    }
    connect(filterButton_, &QPushButton::clicked, this, b.guard([this] { applyFilter(); }));
    connect(printButton_, &QPushButton::clicked, this, b.guard([this] { print(); }));
    connect(pickFirmButton_, &QToolButton::clicked, this, b.guard([this] { pickFirm(); }));
    connect(pickUnitButton_, &QToolButton::clicked, this, b.guard([this] { pickUnit(); }));
    connect(pickBankButton_, &QToolButton::clicked, this, b.guard([this] { pickBank(); }));
    // idClicked comes from clicks and not from setChecked(), so setPeriod() can check its button
    // without being called again. The id is the enum's value.
    connect(periodButtons_, &QButtonGroup::idClicked, this,
            [this, &b](int id) { b.run([this, id] { setPeriod(Period(id)); }); });
    connect(stackingButtons_, &QButtonGroup::idClicked, this,
            [this, &b](int id) { b.run([this, id] { setStacking(Stacking(id)); }); });
    connect(chart_, &InflowChart::barClicked, this,
            [this, &b](const inflow::Bar& bar) { b.run([this, bar] { openCheques(bar); }); });
    connect(table_, &QTableView::doubleClicked, this, b.guard([this] { openChequesOfCell(); }));
    table_->installEventFilter(this);

    showFigures();
}

// Creates the panel and fills the member pointers for its boxes, dates and buttons. The boxes hold
// just their "all" entry here; the real entries come with fillFilters().
QWidget* InflowTab::buildFilterPanel() {
    auto* filter = new QGroupBox(QStringLiteral("Filter: "), this);
    firmFilter_ = new FilterBox(QStringLiteral("firmFilter"), filter);
    unitFilter_ = new FilterBox(QStringLiteral("unitFilter"), filter);
    bankFilter_ = new FilterBox(QStringLiteral("bankFilter"), filter);
    for (FilterBox* box : {firmFilter_, unitFilter_, bankFilter_}) {
        box->setFixedWidth(220);
        box->view()->setMinimumWidth(400);
        box->setBackspaceResets(true);
        box->addAllEntry();
        box->selectIndex(0);
    }
    // Units are listed per firm, so this box opens only once a firm is chosen.
    unitFilter_->setEnabled(false);
    pickFirmButton_ = controls::pickerButton(QStringLiteral("pickFirmButton"), filter);
    pickUnitButton_ = controls::pickerButton(QStringLiteral("pickUnitButton"), filter);
    pickBankButton_ = controls::pickerButton(QStringLiteral("pickBankButton"), filter);

    fromEdit_ = controls::filterDate(QStringLiteral("fromEdit"), filter);
    toEdit_ = controls::filterDate(QStringLiteral("toEdit"), filter);
    {
        // The dates start as the controller's range, so panel and figures agree from the
        // beginning.
        const QSignalBlocker b1(fromEdit_), b2(toEdit_);
        fromEdit_->setDate(controller_.filter().from);
        toEdit_->setDate(controller_.filter().to);
    }

    // Makes one row of radio buttons and stores its group in the member passed by reference. Ids
    // count up from 0 in the order of the list, so that order carries meaning: "mesec" is third,
    // gets id 2, and a click on it becomes Period(2), which is Month.
    const auto choices = [filter](QButtonGroup*& group, const char* name,
                                  std::initializer_list<std::pair<const char*, QString>> items) {
        group = new QButtonGroup(filter);
        group->setObjectName(QLatin1String(name));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        int id = 0;
        for (const auto& [buttonName, text] : items) {
            auto* button = new QRadioButton(text, filter);
            button->setObjectName(QLatin1String(buttonName));
            group->addButton(button, id++);
            row->addWidget(button);
        }
        row->addStretch();
        return row;
    };
    // The slots cast a button's id straight to the enum. These checks stop the build if the enums
    // are reordered; the button lists below must be kept in the same order by hand.
    static_assert(int(Period::Day) == 0 && int(Period::Week) == 1 && int(Period::Month) == 2);
    static_assert(int(Stacking::Bank) == 0 && int(Stacking::Unit) == 1);
    QHBoxLayout* periods = choices(periodButtons_, "periodButtons",
                                   {{"dayButton", QStringLiteral("dan")},
                                    {"weekButton", QStringLiteral("nedelja")},
                                    {"monthButton", QStringLiteral("mesec")}});
    QHBoxLayout* stackings = choices(stackingButtons_, "stackingButtons",
                                     {{"byBankButton", QStringLiteral("po banci")},
                                      {"byUnitButton", QStringLiteral("po jedinici")}});
    periodButtons_->button(int(controller_.period()))->setChecked(true);
    stackingButtons_->button(int(controller_.stacking()))->setChecked(true);

    filterButton_ = new QPushButton(glyphIcon(Glyph::Filter), QStringLiteral("Filter"), filter);
    filterButton_->setObjectName(QStringLiteral("filterButton"));
    filterButton_->setMinimumSize(90, 40);
    printButton_ = new QPushButton(glyphIcon(Glyph::Printer), QStringLiteral("Štampaj"), filter);
    printButton_->setObjectName(QStringLiteral("printInflowButton"));
    printButton_->setMinimumWidth(90);

    auto* grid = new QGridLayout(filter);
    const auto boxRow = [&](int row, const QString& label, FilterBox* box, QToolButton* picker) {
        grid->addWidget(new QLabel(label, filter), row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(box);
        h->addWidget(picker);
        h->addStretch();
        grid->addLayout(h, row, 1);
    };
    boxRow(0, QStringLiteral("Firma:"), firmFilter_, pickFirmButton_);
    boxRow(1, QStringLiteral("Jedinica:"), unitFilter_, pickUnitButton_);
    boxRow(2, QStringLiteral("Banka:"), bankFilter_, pickBankButton_);
    grid->addWidget(new QLabel(QStringLiteral("Period od:"), filter), 0, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromEdit_);
    dates->addWidget(new QLabel(QStringLiteral("do"), filter));
    dates->addWidget(toEdit_);
    dates->addStretch();
    grid->addLayout(dates, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Prikaz po:"), filter), 1, 2);
    grid->addLayout(periods, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Slaganje:"), filter), 2, 2);
    grid->addLayout(stackings, 2, 3);
    // Spans the first two rows, which leaves the third for the print button.
    grid->addWidget(filterButton_, 0, 4, 2, 1);
    grid->addWidget(printButton_, 2, 4);
    // The empty column 5 takes the spare width, so the controls stay together on the left.
    grid->setColumnStretch(5, 1);
    return filter;
}

// One menu serves both the table and the chart, as its actions concern the whole view and not the
// spot that was clicked.
void InflowTab::buildContextMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("inflowContextMenu"));
    auto& b = s_.ui.boundary;
    QAction* printAction = menu_->addAction(QStringLiteral("Štampaj"));
    printAction->setObjectName(QStringLiteral("printAction"));
    connect(printAction, &QAction::triggered, this, b.guard([this] { print(); }));
    menu_->addSeparator();
    QAction* csvAction = menu_->addAction(csv::kMenuCaption);
    csvAction->setObjectName(QStringLiteral("exportCsvAction"));
    connect(csvAction, &QAction::triggered, this, b.guard([this] { exportCsv(); }));
    for (QWidget* w : {static_cast<QWidget*>(table_), static_cast<QWidget*>(chart_)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
            // A scroll area reports the position relative to its viewport, not its frame. Mapping
            // from the table itself would shift the menu by the height of the header.
            QWidget* area = w == table_ ? table_->viewport() : w;
            menu_->popup(area->mapToGlobal(at));
        });
    }
}

// Runs at each load() of the tab. The order matters: the firm list is restored first, because the
// units offered depend on the firm chosen, and the filter is read only when all three boxes are
// settled. The figures are loaded whether or not automatic filtering is on.
void InflowTab::fillFilters() {
    WaitScope wait(s_.ui.wait);
    const auto refill = [](FilterBox* box, const QVector<ListEntry>& entries) {
        // The choice is remembered by id, not by position, since the new list may be ordered or
        // sized differently; -1 stands for "all".
        const int chosen = box->restricts() ? box->selectedId() : -1;
        box->setEntriesWithAll(entries);
        box->selectIndex(0);
        if (chosen >= 0)
            box->selectById(chosen);
    };
    // Must be read before the unit box is cleared below, which would lose it.
    const int unit = unitFilter_->restricts() ? unitFilter_->selectedId() : -1;
    refill(firmFilter_, s_.firms.firmEntries());
    refill(bankFilter_, s_.banks.bankEntries());
    unitFilter_->clearEntries();
    unitFilter_->addAllEntry();
    unitFilter_->selectIndex(0);
    unitFilter_->setEnabled(firmFilter_->restricts());
    // With no firm chosen the remembered unit is dropped and the box stays at "all".
    if (firmFilter_->restricts()) {
        unitFilter_->setEntriesWithAll(s_.firms.unitEntries(firmFilter_->selectedId()));
        unitFilter_->selectIndex(0);
        if (unit >= 0)
            unitFilter_->selectById(unit);
    }
    // When the panel is refused, the figures already shown stay.
    if (readFilter())
        loadFigures();
    // The keys work at once: arrows through the figures, Enter opens a
    // figure's cheques.
    table_->setFocus(Qt::OtherFocusReason);
}

// Replaces the unit list with that of the new firm and goes back to "all", since a unit of the
// previous firm would not fit. Only then is the filter applied, so the figures are never read for
// a new firm with an old unit.
void InflowTab::firmFilterChanged() {
    unitFilter_->clearEntries();
    unitFilter_->addAllEntry();
    unitFilter_->selectIndex(0);
    unitFilter_->setEnabled(firmFilter_->restricts());
    if (firmFilter_->restricts()) {
        unitFilter_->setEntriesWithAll(s_.firms.unitEntries(firmFilter_->selectedId()));
        unitFilter_->selectIndex(0);
    }
    filterChanged();
}

// Without automatic filtering a change in the panel waits for the Filter button. Period and
// stacking do not pass through here and take effect at once.
void InflowTab::filterChanged() {
    if (s_.options.autoFil)
        applyFilter();
}

// Works in two steps: first each date must be readable, then the range as a whole must make sense.
// Each failure warns, puts the focus on a field to correct and returns false, upon which the
// callers skip loadFigures().
bool InflowTab::readFilter() {
    {
        // The figures are read right after; a date read here is no second
        // change.
        const QSignalBlocker b1(fromEdit_), b2(toEdit_);
        if (DateEdit* unread = DateEdit::firstUnreadable({fromEdit_, toEdit_})) {
            s_.ui.ui.warning(unread->unreadableMessage());
            unread->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // A reference, so the assignments below go straight into the controller. A box at "all"
    // becomes nullopt, which means no restriction, rather than some special id.
    inflow::Filter& f = controller_.filter();
    f.firm =
        firmFilter_->restricts() ? std::optional<int>(firmFilter_->selectedId()) : std::nullopt;
    f.unit =
        unitFilter_->restricts() ? std::optional<int>(unitFilter_->selectedId()) : std::nullopt;
    f.bank =
        bankFilter_->restricts() ? std::optional<int>(bankFilter_->selectedId()) : std::nullopt;
    f.from = fromEdit_->date();
    f.to = toEdit_->date();
    // Judges the filter held by the controller, so it has to come after the assignments.
    const QString problem = controller_.filterProblem();
    if (!problem.isEmpty()) {
        s_.ui.ui.warning(problem);
        fromEdit_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void InflowTab::applyFilter() {
    if (readFilter())
        loadFigures();
}

// Reads the cheques anew and shows them. The chart keeps a pointer to the figures it was given, so
// each load must be followed by showFigures().
void InflowTab::loadFigures() {
    WaitScope wait(s_.ui.wait);
    controller_.load();
    showFigures();
}

void InflowTab::showFigures() {
    chart_->showFigures(controller_.figures());
    fitTableColumns();
    summary_->setText(controller_.summary());
}

// Each column as wide as its header and its widest text: for the amounts the
// total row's (no sum of a column is shorter than one of its parts), for the
// periods and series their longest forms. Measured from a few texts, so a
// table of a year's days costs no more than one of months.
void InflowTab::fitTableColumns() {
    const inflow::TableModel& m = controller_.table();
    const QFontMetrics header(table_->horizontalHeader()->font());
    // Measured in bold so that texts drawn bold fit too.
    QFont boldFont = table_->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // Room beside the text on both sides: with a style margin of 3 this is 2 * 3 + 10 = 16, so a
    // text 80 pixels wide gets a column of 96.
    const int margin =
        2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 10;
    const auto widest = [&](const QStringList& texts) {
        int w = 0;
        for (const QString& t : texts)
            w = std::max(w, bold.horizontalAdvance(t));
        return w;
    };
    // These two can stand in the period column whatever the period is.
    QStringList periods{inflow::seriesName(inflow::Series::Overdue), QStringLiteral("Ukupno")};
    switch (controller_.period()) {
    case Period::Day:
        // The zeros stand in for any digits; only the width of the pattern counts.
        periods << QStringLiteral("00.00.0000.");
        break;
    case Period::Week:
        periods << QStringLiteral("00.00. – 00.00.0000.");
        break;
    case Period::Month:
        // Month names differ in length and the widest depends on the font, so all twelve are
        // measured.
        for (int month = 1; month <= 12; ++month)
            periods << inflow::monthName(month) + QStringLiteral(" 0000");
        break;
    }
    QStringList series;
    for (int s = 0; s < inflow::kSeriesCount; ++s)
        series << inflow::seriesName(inflow::Series(s));
    // The total row is the last one.
    const int total = m.rowCount() - 1;
    for (int c = 0; c < m.columnCount(); ++c) {
        int w =
            header.horizontalAdvance(m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        if (c == inflow::TableModel::kPeriodColumn)
            w = std::max(w, widest(periods));
        else if (c == inflow::TableModel::kSeriesColumn)
            w = std::max(w, widest(series));
        else
            w = std::max(w, widest({m.index(total, c).data().toString()}));
        table_->setColumnWidth(c, w + margin);
    }
}

// Folds the figures by another period without a new load(). The button is checked here as well, so
// the panel also follows when the call does not come from a click.
void InflowTab::setPeriod(Period p) {
    refold([this, p] { controller_.setPeriod(p); });
    periodButtons_->button(int(p))->setChecked(true);
}

void InflowTab::setStacking(Stacking s) {
    refold([this, s] { controller_.setStacking(s); });
    stackingButtons_->button(int(s))->setChecked(true);
}

// Shared by setPeriod() and setStacking(). The change has to be complete when the callback
// returns, because the chart, the column widths and the summary are taken from the controller
// right after it.
void InflowTab::refold(const std::function<void()>& change) {
    // The chart first, painted at once: it is what the user switched for.
    // The table, whose rows change with it, is painted right after.
    table_->setUpdatesEnabled(false);
    change();
    chart_->showFigures(controller_.figures());
    table_->setUpdatesEnabled(true);
    fitTableColumns();
    summary_->setText(controller_.summary());
}

// A firm picked in the dialog takes the same path as one chosen in the box, refilling the units; a
// dialog left without a choice changes nothing.
void InflowTab::pickFirm() {
    if (pickInto(*firmFilter_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, this))
        firmFilterChanged();
}

void InflowTab::pickUnit() {
    // The picker button itself stays enabled, so the click is ignored here while no firm is
    // chosen.
    if (!unitFilter_->isEnabled())
        return;
    if (pickInto(*unitFilter_, QStringLiteral("PRETRAGA POSL.JEDINICE"), true, s_.ui.ui, this))
        filterChanged();
}

void InflowTab::pickBank() {
    if (pickInto(*bankFilter_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, this))
        filterChanged();
}

void InflowTab::openCheques(const inflow::Bar& bar) {
    // The callback may be empty; a click on a bar then does nothing.
    if (s_.showCheques)
        s_.showCheques(controller_.chequesOf(bar));
}

// Serves both the double click and the Enter key. Where the current cell stands for no bar,
// nothing opens.
void InflowTab::openChequesOfCell() {
    if (const auto bar = controller_.table().barAt(table_->currentIndex()))
        openCheques(*bar);
}

// Passes every column and row of the model, the total row included, in the order shown.
void InflowTab::exportCsv() {
    const QAbstractItemModel& model = controller_.table();
    std::vector<int> columns, rows;
    for (int c = 0; c < model.columnCount(); ++c)
        columns.push_back(c);
    for (int r = 0; r < model.rowCount(); ++r)
        rows.push_back(r);
    csv::exportModel(model, columns, rows, s_.ui,
                     csv::fileName(QStringLiteral("Priliv"), s_.clock.today()));
}

void InflowTab::print() {
    // The controller is handed over, not the panel, so the page is made from its figures with the
    // period and stacking now in use.
    printInflow(s_.documents, controller_, {s_.options.printer, s_.options.papir});
}

// Enter on the table opens the cheques of the current cell. Returning true keeps the key from the
// table's own handling; everything else goes on to the base class. Return is the main key, Enter
// the one on the number pad.
bool InflowTab::eventFilter(QObject* watched, QEvent* e) {
    if (watched == table_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            s_.ui.boundary.run([this] { openChequesOfCell(); });
            return true;
        }
    }
    return TabPage::eventFilter(watched, e);
}

QString InflowTab::summaryText() const {
    return summary_->text();
}
