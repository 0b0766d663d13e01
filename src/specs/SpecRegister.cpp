/*
 * Keeps the state of a specification list: the filter's choices, the rows, their selection and the
 * cheques of a single selected row. A load reads the rows for the current filter, replaces the
 * model, selects the first row and shows its cheques; later selection changes reach the same
 * cheque step through a signal. The flag loading_ silences that signal while specification rows
 * are replaced or removed, so those methods call showChequesOfSelection() themselves. Changes go
 * through the store first and reach the models only afterwards, while printing and copying work
 * from the selected ids.
 */
#include "SpecRegister.h"

#include "BanksStore.h"
#include "Clock.h"
#include "DatabaseBackup.h"
#include "DbError.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Interaction.h"
#include "Settings.h"
#include "SpecsStore.h"
#include "WaitIndicator.h"

#include <algorithm>

namespace {

// Asked both before deleting specifications and before taking cheques out of one.
const QString kAskDelete = QStringLiteral("Sigurno želite obrisati selektovane stavke?");
const QString kErrorTitle = QStringLiteral("Greška");
const QString kNothingDue =
    QStringLiteral("Za zadatu firmu i period dospeća čekova, ne postoje čekovi!");
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Holds back the selection handler while rows are replaced or removed; the
// caller runs it once afterwards.
class Holding {
public:
    explicit Holding(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs also when an exception leaves the scope, so the handler cannot stay silenced. It writes
    // false, not the earlier value: an inner Holding on the same flag would end the outer one's
    // hold.
    ~Holding() { flag_ = false; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    bool& flag_;
};

// A column's position here is the number the constructor passes to setSheetText(), 0 and 1 for
// this list, so a column inserted before them shifts those calls too.
std::vector<RowModel<SpecRow>::Column> specColumns() {
    return {
        {QStringLiteral("Br."), [](const SpecRow& r) { return fmt::rowNumber(r.number); }},
        {QStringLiteral("DATUM"), [](const SpecRow& r) { return fmt::listDate(r.datum); }},
        {QStringLiteral("BR.SPEC."), [](const SpecRow& r) { return r.br; }},
        {QStringLiteral("FIRMA"), [](const SpecRow& r) { return r.firma; }},
        {QStringLiteral("TRASAT"), [](const SpecRow& r) { return r.trasat; }},
        {QStringLiteral("PRIJEMNO MESTO"), [](const SpecRow& r) { return r.pmBanka; }},
        {QStringLiteral("IZNOS"), [](const SpecRow& r) { return fmt::money(r.spec.value); },
         kRight},
    };
}

// For this list setSheetText() relies on positions 0 (Br.) and 4 (DATUM).
std::vector<RowModel<SpecChequeRow>::Column> chequeColumns() {
    return {
        {QStringLiteral("Br."), [](const SpecChequeRow& r) { return fmt::rowNumber(r.number); }},
        {QStringLiteral("OZNAKA"), [](const SpecChequeRow& r) { return r.cek.oznaka; }},
        {QStringLiteral("SER.BROJ"), [](const SpecChequeRow& r) { return r.cek.ser_br; }},
        {QStringLiteral("BR.RAČUNA"), [](const SpecChequeRow& r) { return r.cek.br_rn; }},
        {QStringLiteral("DATUM"),
         [](const SpecChequeRow& r) { return fmt::listDate(r.cek.d_prijema); }, Qt::AlignCenter},
        {QStringLiteral("IZNOS"), [](const SpecChequeRow& r) { return fmt::money(r.cek.iznos); },
         kRight},
    };
}

// Gives each selected row once, in ascending order, however the selection is cut into ranges.
// Ranges over rows 4-5 and 2-4 collect 4, 5, 2, 3, 4 and come out as 2, 3, 4, 5.
std::vector<int> selectedRows(const QItemSelectionModel& selection) {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection.selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    // Sorted first because std::unique drops only equal neighbours.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Puts "<sve>" at index 0 with the id -1, so a filled box has at least one entry even when the
// store returns none.
QVector<ListEntry> withAll(const QVector<ListEntry>& entries) {
    QVector<ListEntry> all{{QStringLiteral("<sve>"), -1}};
    all += entries;
    return all;
}

} // namespace

// Gives -1 for "<sve>" as well as for an index outside the entries, so callers need no range
// check.
int SpecRegister::FilterChoice::id() const {
    return index >= 0 && index < entries.size() ? entries[index].id : -1;
}

// With the ids -1, 7, 9 in the list, 9 gives index 2 and -1 gives index 0, "<sve>". An id no
// longer in the list, say 8, gives index -1, for which id() returns -1 again.
void SpecRegister::FilterChoice::selectById(int wanted) {
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [wanted](const ListEntry& e) { return e.id == wanted; });
    index = found == entries.cend() ? -1 : int(found - entries.cbegin());
}

SpecRegister::SpecRegister(const Uses& uses, const User& user, CreationPrompt& prompt,
                           Output& output, QObject* parent)
    : QObject(parent), s_(uses), user_(user), prompt_(prompt), output_(output),
      specModel_(specColumns()), chequeModel_(chequeColumns()), specSelection_(&specModel_),
      chequeSelection_(&chequeModel_) {
    // A spreadsheet reads dates and numbers only without the list's final dot.
    specModel_.setSheetText(0, [](const SpecRow& r) { return QString::number(r.number); });
    specModel_.setSheetText(1, [](const SpecRow& r) { return fmt::sheetDate(r.datum); });
    chequeModel_.setSheetText(0, [](const SpecChequeRow& r) { return QString::number(r.number); });
    chequeModel_.setSheetText(
        4, [](const SpecChequeRow& r) { return fmt::sheetDate(r.cek.d_prijema); });

    // Rows chosen with the mouse as with the keys, or by the register.
    connect(&specSelection_, &QItemSelectionModel::selectionChanged, this,
            user_.boundary.guard([this] {
                // While rows are replaced, the selection passes through states the user did not
                // choose; reading cheques for them would query rows about to change.
                if (loading_)
                    return;
                showChequesOfSelection();
                updateStatus();
            }));
    // The status text follows every change of the rows: a load, a deletion,
    // a value lowered by cheques taken out.
    const auto rowsChanged = [this] { updateStatus(); };
    // These connections do not look at loading_, so the status also follows changes made while the
    // selection handler is held back.
    connect(&specModel_, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(&specModel_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(&specModel_, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(&specModel_, &QAbstractItemModel::dataChanged, this, rowsChanged);
    // Nobody outside can be connected during construction, so what counts here is the stored dates
    // and status text, not the signals.
    setInitialDates(s_.clock.today());
    updateStatus();
}

SpecRegister::~SpecRegister() = default;

SpecRegister::FilterChoice& SpecRegister::boxRef(Box b) {
    switch (b) {
    case Box::Firm:
        return firm_;
    case Box::Drawee:
        return drawee_;
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case Box::ReceivingBank:
        break;
    }
    return receiving_;
}

const SpecRegister::FilterChoice& SpecRegister::box(Box b) const {
    // The cast lets both versions share one switch; boxRef() only picks a member and changes
    // nothing, and the result goes out as const.
    return const_cast<SpecRegister*>(this)->boxRef(b);
}

// A box that does not restrict leaves its optional empty, and SpecFilter::conditions() then adds
// nothing for it.
SpecFilter SpecRegister::filter() const {
    SpecFilter f;
    if (firm_.restricts())
        f.firm = firm_.id();
    if (drawee_.restricts())
        f.drawee = drawee_.id();
    if (receiving_.restricts())
        f.receiving = receiving_.id();
    f.from = from_;
    f.to = to_;
    return f;
}

// The whole calendar year of the given day: 17 May 2024 gives 1 January to 31 December 2024.
void SpecRegister::setInitialDates(const QDate& today) {
    from_ = QDate(today.year(), 1, 1);
    to_ = QDate(today.year(), 12, 31);
    emit filterSet();
}

void SpecRegister::fillFilters() {
    WaitScope wait(user_.wait);
    // Both lists are read before any box is touched. If either read throws, the boxes stay empty
    // and the next load() tries to fill them again.
    const QVector<ListEntry> firms = withAll(s_.firms.firmEntries());
    const QVector<ListEntry> banks = withAll(s_.banks.bankEntries());
    const RememberedIds& remembered = s_.settings.remembered;
    firm_.entries = firms;
    firm_.selectById(remembered.specFirm);
    drawee_.entries = banks;
    // The drawee is not among the remembered ids, so it starts on "<sve>".
    drawee_.index = 0;
    receiving_.entries = banks;
    receiving_.selectById(remembered.receivingBank);
    emit filterSet();
    // load() and this method call each other when the boxes are empty. It ends here because
    // withAll() has left at least one entry in each box.
    load();
}

bool SpecRegister::filtersEmpty() const {
    // The receiving bank needs no test of its own: it gets the same list as the drawee, in the
    // same call.
    return firm_.entries.isEmpty() || drawee_.entries.isEmpty();
}

// Only stores the choice, without a signal or a reload; filterChanged() or applyFilter() puts it
// to use.
void SpecRegister::setBoxIndex(Box b, int index) {
    boxRef(b).selectIndex(index);
}

void SpecRegister::setDates(const QDate& from, const QDate& to) {
    from_ = from;
    to_ = to;
}

void SpecRegister::filterChanged() {
    // Remembered first, so the choice survives a reload that fails.
    RememberedIds& remembered = s_.settings.remembered;
    remembered.specFirm = firm_.id();
    remembered.receivingBank = receiving_.id();
    // With autoFil off the rows stay as they are until something else loads them; the choice is
    // remembered either way.
    if (s_.settings.autoFil)
        applyFilter();
}

void SpecRegister::applyFilter() {
    // No callback set counts as consent. One that returns false leaves the list as it was.
    if (typedDates_ && !typedDates_())
        return;
    load();
}

void SpecRegister::resetBox(Box b) {
    FilterChoice& c = boxRef(b);
    // An unfilled box gets -1, since index 0 would point at no entry; the load() below then fills
    // it.
    c.index = c.entries.isEmpty() ? -1 : 0;
    emit filterSet();
    load();
}

void SpecRegister::picked(Box b, int index) {
    boxRef(b).selectIndex(index);
    emit filterSet();
    // A picked drawee is stored and announced but reloads nothing here; the rows follow at the
    // next load().
    if (b != Box::Drawee)
        load();
}

void SpecRegister::load() {
    if (filtersEmpty()) {
        fillFilters();
        return;
    }
    WaitScope wait(user_.wait);
    // Read before the model is touched, so a query that throws leaves the old list standing.
    std::vector<SpecRow> rows = s_.specs.list(filter());
    {
        // Covers the first row's selection as well as the replacement; otherwise its cheques would
        // be read here and again below.
        const Holding hold(loading_);
        specModel_.setRows(std::move(rows));
        if (specModel_.rowCount() > 0)
            specSelection_.setCurrentIndex(specModel_.index(0, 0),
                                           QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
    }
    // Must come after the hold has ended, because it returns at once while loading_ is set. With
    // no rows it empties the cheque list.
    showChequesOfSelection();
    // The model's reset has updated the status before the first row was selected, and that
    // selection was made with the handler held, so it is counted only here.
    updateStatus();
}

void SpecRegister::showChequesOfSelection() {
    if (loading_)
        return;
    // Cheques are shown for exactly one selected specification; none or several empty the list.
    const std::vector<int> selected = selectedSpecRows();
    if (selected.size() == 1)
        loadCheques(specModel_.row(selected.front()).spec.id);
    else
        chequeModel_.clear();
}

void SpecRegister::loadCheques(int specId) {
    chequeModel_.setRows(s_.specs.cheques(specId));
}

std::vector<int> SpecRegister::selectedSpecRows() const {
    return selectedRows(specSelection_);
}

std::vector<int> SpecRegister::selectedChequeRows() const {
    return selectedRows(chequeSelection_);
}

// Selects whole rows and skips numbers outside the model: with three rows, {0, 2, 9} selects the
// first and the third. All go into one select() call, so the handler runs once instead of for each
// row. An empty list clears the selection.
void SpecRegister::selectRows(QItemSelectionModel& selection, const std::vector<int>& rows) {
    const QAbstractItemModel& m = *selection.model();
    QItemSelection chosen;
    for (int r : rows)
        if (r >= 0 && r < m.rowCount())
            chosen.select(m.index(r, 0), m.index(r, m.columnCount() - 1));
    selection.select(chosen, QItemSelectionModel::ClearAndSelect);
}

void SpecRegister::selectSpecRows(const std::vector<int>& rows) {
    selectRows(specSelection_, rows);
}

void SpecRegister::selectChequeRows(const std::vector<int>& rows) {
    selectRows(chequeSelection_, rows);
}

void SpecRegister::selectAllSpecRows() {
    // Without rows the last row's number would be -1, which makes no valid index for the range.
    if (specModel_.rowCount() == 0)
        return;
    specSelection_.select(
        QItemSelection(specModel_.index(0, 0),
                       specModel_.index(specModel_.rowCount() - 1, specModel_.columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

// The ids follow ascending row numbers, which gives the list order SpecSelection promises.
SpecSelection SpecRegister::selection() const {
    SpecSelection sel{filter(), {}};
    for (int row : selectedSpecRows())
        sel.ids << specModel_.row(row).spec.id;
    return sel;
}

// Sums both totals anew each time, so a removed row or a lowered value leaves nothing stale. With
// values 100, 250 and 50 and the first two rows selected, the text shows [2/3] and 350 against
// 400.
void SpecRegister::updateStatus() {
    const std::vector<int> selected = selectedSpecRows();
    Money all;
    for (const SpecRow& r : specModel_.rows())
        all += r.spec.value;
    Money chosen;
    for (int i : selected)
        chosen += specModel_.row(i).spec.value;
    status_ = QStringLiteral("Broj selektovanih specifikacija = [") +
              QString::number(selected.size()) + QLatin1Char('/') +
              QString::number(specModel_.rowCount()) + QStringLiteral("]") +
              QStringLiteral("       vrednost = [ ") + fmt::money(chosen) + QStringLiteral(" / ") +
              fmt::money(all) + QStringLiteral(" rsd ]");
    emit statusChanged(status_);
}

void SpecRegister::createSpecifications() {
    // The prompt offers what the filter's boxes hold.
    if (filtersEmpty())
        fillFilters();
    // Taken once, so the offer and every leftOut call use the same day even if midnight passes
    // while the prompt is open.
    const QDate today = s_.clock.today();
    const RememberedIds& remembered = s_.settings.remembered;
    const CreationPrompt::Offer offer{firm_.entries, drawee_.entries, remembered.specFirm,
                                      remembered.receivingBank, today};
    // Lets the prompt ask what a choice would leave out. A query that fails inside the boundary
    // leaves the result empty instead of throwing into the prompt.
    const auto leftOut = [this, today](int firm, const QDate& from, const QDate& to) {
        std::optional<specs::LeftOut> out;
        user_.boundary.run([&] {
            specs::CreationInput in;
            in.firm = firm;
            in.dueFrom = from;
            in.dueTo = to;
            out = s_.specs.leftOut(in, today, s_.settings.rokPrezentacije);
        });
        return out;
    };
    // The run goes while the prompt is shown: one that fails (the server
    // lost or down, another user's lock) is told over it, and what was
    // chosen stays for OK once more.
    std::optional<specs::CreationInput> created;
    const bool ended =
        prompt_.choose(offer, leftOut, [this, &created](const CreationPrompt::Choice& choice) {
            bool ends = false;
            user_.boundary.run([&] {
                created = runCreation(choice);
                // Reached only when runCreation() did not throw. A run that returned no value ends
                // the prompt too, and the empty `created` stops this method below.
                ends = true;
            });
            return ends;
        });
    if (!ended || !created)
        return;
    // The filter moves to the run's own dates and firm before the reload. The drawee and receiving
    // bank boxes keep their choice and still narrow the list.
    from_ = created->created;
    to_ = created->orderDue;
    firm_.selectById(created->firm);
    emit filterSet();
    load();
    user_.ui.information(QStringLiteral("Uspešno ste izvršili kreiranje specifikacija."));
}

std::optional<specs::CreationInput>
SpecRegister::runCreation(const CreationPrompt::Choice& choice) {
    // Stored before anything can fail or be declined, so the next prompt offers the same firm and
    // bank again.
    RememberedIds& remembered = s_.settings.remembered;
    remembered.specFirm = choice.firmId;
    remembered.receivingBank = choice.receivingBankId;

    specs::CreationInput in;
    in.firm = choice.firmId;
    in.receivingBank = choice.receivingBankId;
    in.dueFrom = choice.dueFrom;
    in.dueTo = choice.dueTo;
    in.created = choice.created;
    in.orderDue = choice.orderDue;
    in.groupByBank = s_.settings.grupisanjeSpec;
    in.correctDueDate = s_.settings.korekcijaDRealizacije;
    // A run that finds nothing writes nothing: no copy is made for it, so it
    // pushes no useful copy out of the rotation.
    if (!s_.specs.anyDue(in)) {
        user_.ui.warning(kNothingDue);
        return std::nullopt;
    }
    if (!backupBeforeCreation())
        return std::nullopt;
    // Asked before create() changes anything. The notice is only shown; it does not stop the run.
    if (in.correctDueDate) {
        const QString notice = s_.specs.dueDatesNotice();
        if (!notice.isEmpty())
            user_.ui.warning(notice);
    }
    // Can still be empty although anyDue() found cheques, for instance when another PC used them
    // in between. The copy has been made by then.
    if (s_.specs.create(in).empty()) {
        user_.ui.warning(kNothingDue);
        return std::nullopt;
    }
    return in;
}

// A copy of the database as it stands before the run changes many cheques
// at once, under a name of its own that the day's copy at the end does not
// replace: it is the copy that undoes the run. When no copy can be made, the
// user decides whether the run goes on without it.
bool SpecRegister::backupBeforeCreation() {
    // The result means "go on", not "a copy exists": without a backup object the run proceeds.
    if (!s_.backup)
        return true;
    const DatabaseBackup::Result r =
        s_.backup->makeBeforeCreation(s_.clock.now(), s_.settings.brojRezervnihKopija);
    // A server that cannot be reached cannot take the run either: it is
    // told as any failed operation, and no question is asked whose Yes
    // could not work.
    if (!r.serverDown.isEmpty())
        throw DbError(r.serverDown, 0, DbError::Kind::Unreachable);
    // A No here makes runCreation() return no value, which closes the prompt with nothing created.
    if (!r.ok())
        return user_.ui.askYesNo(QStringLiteral("Rezervna kopija"),
                                 r.message() + QStringLiteral("\n\nDa li ipak želite da kreirate "
                                                              "specifikacije?"));
    // The copy itself succeeded, so this is only told and the run goes on.
    if (!r.notRemoved.isEmpty())
        user_.ui.warning(r.message());
    return true;
}

void SpecRegister::deleteSelectedSpecifications() {
    const std::vector<int> selected = selectedSpecRows();
    if (selected.empty())
        return;
    if (!user_.ui.askYesNo(QStringLiteral("Provera"), kAskDelete))
        return;
    // Collected while the row numbers still match the model.
    std::vector<int> ids;
    ids.reserve(selected.size());
    for (int i : selected)
        ids.push_back(specModel_.row(i).spec.id);
    // The store goes first: if it throws, the rows stay listed and selected.
    s_.specs.remove(ids);

    {
        const Holding hold(loading_);
        specModel_.removeRowsAt(selected);
    }
    // Called once the hold is over, to replace the cheques of a deleted specification. The status
    // needs no call, as the removed rows have updated it.
    showChequesOfSelection();
}

void SpecRegister::takeChequesOutOfSpecification() {
    const std::vector<int> selected = selectedChequeRows();
    if (selected.empty())
        return;
    if (!user_.ui.askYesNo(QStringLiteral("Provera"), kAskDelete))
        return;
    std::vector<int> ids;
    ids.reserve(selected.size());
    for (int i : selected)
        ids.push_back(chequeModel_.row(i).cek.id);
    // The first cheque can speak for all: loadCheques() fills the list from one specification at a
    // time. Read now, as the rows are removed or reloaded later.
    const int specId = chequeModel_.row(selected.front()).cek.id_spec;
    const SpecsStore::TakeOut out = s_.specs.takeOut(ids, specId);
    if (!out.specFound) {
        user_.ui.error(kErrorTitle, QStringLiteral("Specifikacija je u međuvremenu obrisana!"));
        // Another PC deleted it: the register as it is now.
        load();
        return;
    }

    // The row of the specification the cheques came from, found by its id,
    // shows the value the file now holds.
    for (int i = 0; i < specModel_.rowCount(); ++i) {
        // Only this row is updated, not the whole list, so the selection and the cheque list
        // belonging to it stay; the status follows through dataChanged.
        if (specModel_.row(i).spec.id == specId) {
            const Money value = out.value;
            specModel_.update(i, [value](SpecRow& r) { r.spec.value = value; });
            break;
        }
    }
    // Every chosen cheque was taken out, so removing their rows is enough and no new query is
    // needed.
    if (out.notOnIt.empty()) {
        chequeModel_.removeRowsAt(selected);
        return;
    }
    // One box per cheque another PC has taken off the specification
    // meanwhile; the others are taken out all the same.
    for (int i : selected) {
        const SpecChequeRow& r = chequeModel_.row(i);
        if (std::find(out.notOnIt.begin(), out.notOnIt.end(), r.cek.id) != out.notOnIt.end())
            user_.ui.error(kErrorTitle, QStringLiteral("Ček sa ser.brojem: \"") + r.cek.ser_br +
                                            QStringLiteral("\" više nije na ovoj "
                                                           "specifikaciji!"));
    }
    // Comes last because the loop above still reads the old rows by number.
    loadCheques(specId);
}

void SpecRegister::printSelected(Document document) {
    output_.print(document, selection());
}

void SpecRegister::printAll(Document document) {
    {
        // The inner scope ends the wait indicator before printing starts. All rows stay selected
        // afterwards, which empties the cheque list when there is more than one.
        WaitScope wait(user_.wait);
        selectAllSpecRows();
    }
    printSelected(document);
}

// The success message comes last, so it does not appear when building the text throws.
void SpecRegister::copyWingsTransfer() {
    std::vector<int> ids;
    for (int i : selectedSpecRows())
        ids.push_back(specModel_.row(i).spec.id);
    output_.copyToClipboard(s_.specs.wingsTransfer(ids));
    user_.ui.information(
        QStringLiteral("Uspešno ste kopirali podatke u Clipboard, nalepite ih u transfer fajl!"));
}
