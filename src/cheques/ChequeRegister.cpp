/*
 * Keeps the cheque list's filter, rows and selection in step and writes one status line from them.
 * Filter values end up in filter(), loadRows() fetches the rows with it, and updateStatus() builds
 * the text from the selection, cached list totals and the open returns. The saving, correcting and
 * deleting operations go to the store first and touch the model only afterwards, or reload when
 * the store reports a cheque changed elsewhere. While a batch changes rows or selection, holding_
 * is set so that the status is written once at the end. Printing hands over the selected ids
 * together with the current filter.
 */
#include "ChequeRegister.h"

#include "BanksStore.h"
#include "ChequeEntry.h"
#include "ChequePrinting.h"
#include "Clock.h"
#include "DuplicateWarning.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Interaction.h"
#include "ReturnActions.h"
#include "ReturnRules.h"
#include "ReturnedChequesStore.h"
#include "Settings.h"
#include "WaitIndicator.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {

const QString kAll = QStringLiteral("<sve>");
const QString kErrorTitle = QStringLiteral("Greška");
const QString kRealisedNoCorrection = QStringLiteral(
    "Ček je realizovan, morate ga izbrisati sa specifikacije u koliko želite korekciju!");

// The order of the columns is relied on elsewhere by number: the constructor sets spreadsheet
// texts for 0, 5, 6 and 8, and refuseDeletion() reads the serial number from 1. A column inserted
// or moved here needs those numbers changed too.
std::vector<ChequeModel::Column> chequeColumns() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Br."), [](const ChequeRow& r) { return fmt::rowNumber(r.number); }},
        {QStringLiteral("SER.BROJ"), [](const ChequeRow& r) { return r.cek.ser_br; }},
        {QStringLiteral("BR.RAČUNA"), [](const ChequeRow& r) { return r.cek.br_rn; }},
        {QStringLiteral("FIRMA"), [](const ChequeRow& r) { return r.cek.firma; }},
        {QStringLiteral("OZN."), [](const ChequeRow& r) { return r.cek.oznaka; }},
        {QStringLiteral("D.PRIJEMA"),
         [](const ChequeRow& r) { return fmt::listDate(r.cek.d_prijema); }},
        {QStringLiteral("D.DOSPEĆA"),
         [](const ChequeRow& r) { return fmt::listDate(r.cek.d_dospeca); }},
        {QStringLiteral("IZNOS"), [](const ChequeRow& r) { return fmt::money(r.cek.iznos); },
         right},
        {QStringLiteral("R"),
         [](const ChequeRow& r) {
             return r.cek.realizovano ? QStringLiteral("(x)") : QStringLiteral("(  )");
         }},
    };
}

// Puts "<sve>" at index 0 with id -1, so a box index above 0 means a real choice. resetUnits(),
// chooseFirm() and filter() all depend on that.
QVector<ListEntry> withAll(const QVector<ListEntry>& entries) {
    QVector<ListEntry> all{{kAll, -1}};
    all += entries;
    return all;
}

// The values a cheque takes from its entry.
void takeEntered(Cheque& c, const Cheque& entered) {
    // The id and the realised state are not copied: a new cheque keeps the defaults of Cheque, and
    // a correction keeps those of the row it started from.
    c.id_firme = entered.id_firme;
    c.id_radnje = entered.id_radnje;
    c.id_banke = entered.id_banke;
    c.iznos = entered.iznos;
    c.d_prijema = entered.d_prijema;
    c.d_dospeca = entered.d_dospeca;
    c.ser_br = entered.ser_br;
    c.br_rn = entered.br_rn;
}

} // namespace

// The entry and printing objects are held by reference and must outlive the register. The model is
// created with the register as its parent.
ChequeRegister::ChequeRegister(const Services& services, ChequeEntry& entry,
                               ChequePrinting& printing, QObject* parent)
    : QObject(parent), s_(services), entry_(entry), printing_(printing),
      model_(new ChequeModel(chequeColumns(), this)) {
    // A spreadsheet reads dates and numbers only without the list's final dot.
    model_->setSheetText(0, [](const ChequeRow& r) { return QString::number(r.number); });
    model_->setSheetText(5, [](const ChequeRow& r) { return fmt::sheetDate(r.cek.d_prijema); });
    model_->setSheetText(6, [](const ChequeRow& r) { return fmt::sheetDate(r.cek.d_dospeca); });
    model_->setSheetText(8, [](const ChequeRow& r) { return fmt::yesNo(r.cek.realizovano); });
    model_->setCheckable([](const ChequeRow& r) { return r.checked; },
                         [](ChequeRow& r, bool on) { r.checked = on; });
    firms_ = units_ = banks_ = {{kAll, -1}};
    // Index 0 is "<sve>" in all three boxes, so filter() restricts neither firm, unit nor bank
    // until the real entries are read by fillFilters().
    firm_ = unit_ = bank_ = 0;
    setInitialDates(s_.data.clock.today());
    // Must come before updateStatus(), which counts the list by this rule.
    rule_ = currentRule();
    updateStatus();
}

ChequeRegister::~ChequeRegister() = default;

// The filter -----------------------------------------------------------------

void ChequeRegister::setInitialDates(const QDate& today) {
    // The values are positional: received from, received to, due from, due to. With today as 15
    // March 2024 the receipt dates run from 1 January 2018 to 31 December 2024 and the due dates
    // from 1 January 2024 to 15 March 2024.
    dates_ = {QDate(2018, 1, 1), QDate(today.year(), 12, 31), QDate(today.year(), 1, 1), today};
    emit filterShown();
}

// Resets only the boxes; the dates, the serial number and the unrealised choice stay, so what
// showDeadlines() set survives the showing of the tab. The load happens whatever the automatic
// filtering option says.
void ChequeRegister::fillFilters() {
    WaitScope wait(s_.wait);
    firms_ = withAll(s_.data.firms.firmEntries());
    firm_ = 0;
    banks_ = withAll(s_.data.banks.bankEntries());
    bank_ = 0;
    resetUnits();
    emit filterShown();
    load();
}

// Works from firm_ and firms_, so both must already be set and match each other. It also puts the
// unit back to "<sve>", so a unit to be preselected has to be set after this call.
void ChequeRegister::resetUnits() {
    units_ = {{kAll, -1}};
    unit_ = 0;
    unitsOffered_ = firm_ > 0;
    if (unitsOffered_)
        units_ = withAll(s_.data.firms.unitEntries(firms_[firm_].id));
}

void ChequeRegister::chooseFirm(int index) {
    firm_ = index;
    resetUnits();
    emit filterShown();
    // "<sve>": no units to choose from and, even with automatic filtering,
    // the list stays as it is. The specification list lives on its own tab
    // and reloads whenever that tab is shown, so it is not reloaded here.
    if (firm_ > 0)
        filterChanged();
}

void ChequeRegister::chooseUnit(int index) {
    unit_ = index;
    filterChanged();
}

void ChequeRegister::chooseBank(int index) {
    bank_ = index;
    filterChanged();
}

void ChequeRegister::setFirmIndex(int index) {
    firm_ = index;
}

void ChequeRegister::setUnitIndex(int index) {
    unit_ = index;
}

void ChequeRegister::setBankIndex(int index) {
    bank_ = index;
}

void ChequeRegister::setDates(const Dates& dates) {
    dates_ = dates;
}

void ChequeRegister::setSerial(const QString& serial) {
    serial_ = serial;
}

void ChequeRegister::setOnlyUnrealised(bool on) {
    onlyUnrealised_ = on;
}

void ChequeRegister::filterChanged() {
    if (s_.data.options.autoFil)
        applyFilter();
}

void ChequeRegister::applyFilter() {
    // The callback hands the typed values over through the setters, so it has to run before load()
    // builds the filter from them. With no callback set, the stored values are used as they are.
    if (typedFilterRead_ && !typedFilterRead_())
        return;
    load();
}

ChequeFilter ChequeRegister::filter() const {
    ChequeFilter f;
    f.serial = serial_;
    // Both 0 ("<sve>") and -1 (nothing chosen) give no restriction, as does an index past the end.
    // In a box of 5 entries, index 3 gives the id of entries[3], while 0, -1 and 5 give nullopt.
    const auto chosen = [](const QVector<ListEntry>& entries, int index) -> std::optional<int> {
        if (index > 0 && index < entries.size())
            return entries[index].id;
        return std::nullopt;
    };
    f.firm = chosen(firms_, firm_);
    f.unit = chosen(units_, unit_);
    f.bank = chosen(banks_, bank_);
    f.onlyUnrealised = onlyUnrealised_;
    f.receivedFrom = dates_.receivedFrom;
    f.receivedTo = dates_.receivedTo;
    f.dueFrom = dates_.dueFrom;
    f.dueTo = dates_.dueTo;
    return f;
}

void ChequeRegister::showDeadlines(const DeadlineNotice& n) {
    dates_.dueFrom = n.dueFrom;
    dates_.dueTo = n.dueTo;
    // Moves a bound outwards only. If the filter starts at 1 January 2018, a notice from 5 May
    // 2017 moves it back to that day, and one from 2019 leaves it. An invalid date in the notice
    // changes nothing.
    if (n.receivedFrom.isValid() && n.receivedFrom < dates_.receivedFrom)
        dates_.receivedFrom = n.receivedFrom;
    if (n.receivedTo.isValid() && n.receivedTo > dates_.receivedTo)
        dates_.receivedTo = n.receivedTo;
    serial_.clear();
    onlyUnrealised_ = true;
    emit filterShown();
}

void ChequeRegister::showCheques(const ChequeFilter& f) {
    WaitScope wait(s_.wait);
    // The search starts at 1 to pass over "<sve>". An id that is absent, or no longer among the
    // entries, falls back to index 0.
    const auto indexOf = [](const QVector<ListEntry>& entries, const std::optional<int>& id) {
        if (id)
            for (int i = 1; i < entries.size(); ++i)
                if (entries[i].id == *id)
                    return i;
        return 0;
    };
    firms_ = withAll(s_.data.firms.firmEntries());
    firm_ = indexOf(firms_, f.firm);
    // Reads the units of the firm just set and zeroes unit_, so it stands between the choice of
    // the firm and the choice of the unit.
    resetUnits();
    unit_ = indexOf(units_, f.unit);
    banks_ = withAll(s_.data.banks.bankEntries());
    bank_ = indexOf(banks_, f.bank);
    dates_ = {f.receivedFrom, f.receivedTo, f.dueFrom, f.dueTo};
    serial_ = f.serial;
    onlyUnrealised_ = f.onlyUnrealised;
    emit filterShown();
    // Loads by f and not by filter(), so the list follows the request even where a box fell back
    // to "<sve>".
    loadRows(f);
    if (f.specifiedFrom.isValid() && s_.showStatus)
        s_.showStatus(QStringLiteral(" Čekovi na specifikacijama od ") +
                      fmt::listDate(f.specifiedFrom) + QStringLiteral(" do ") +
                      fmt::listDate(f.specifiedTo));
}

// The rows -------------------------------------------------------------------

DepositRule ChequeRegister::currentRule() const {
    return {s_.data.clock.today(), s_.data.options.rokPrezentacije};
}

void ChequeRegister::load() {
    loadRows(filter());
}

void ChequeRegister::loadRows(const ChequeFilter& f) {
    WaitScope wait(s_.wait);
    // All rows are read before the list changes, so a failed load leaves it
    // as it was.
    std::vector<ChequeRow> rows = s_.data.cheques.list(f, model_->rows().size());
    // Every row of the load is judged by the same day and period.
    rule_ = currentRule();
    // Read before the status is written, because depositText() takes the figure from openReturns_.
    // Keeping it there means a mere change of selection does not query the store.
    countOpenReturns();
    {
        // Replacing the rows and announcing the selection can make the view report back through
        // setSelectedRows(). Under the hold such a report is stored but writes no status for a
        // half-changed list.
        const QScopedValueRollback hold(holding_, true);
        model_->setRows(std::move(rows));
        listCounted_ = false;
        chooseSelection(model_->rowCount() > 0 ? std::vector<int>{0} : std::vector<int>{});
    }
    updateStatus(); // the first row selected, as the list shows it
}

// The selection is stored before the signal goes out, so a receiver that reads selectedRows()
// finds the new one.
void ChequeRegister::chooseSelection(std::vector<int> rows) {
    selected_ = std::move(rows);
    emit selectionChosen();
}

// Brings the report into ascending order without repeats, which deleteSelected() needs for its
// binary searches and selection() for list order. In a list of 5 rows, a report of 4, 2, 2, 9
// becomes 2, 4. An unchanged selection ends here without a new status text.
void ChequeRegister::setSelectedRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Rows beyond the list (while the view catches up with a change) count
    // for nothing.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return r < 0 || r >= model_->rowCount(); }),
               rows.end());
    if (rows == selected_)
        return;
    selected_ = std::move(rows);
    if (!holding_)
        updateStatus();
}

// To be called after each change of the rows, since otherwise the status keeps showing the old sum
// and marks. During a hold it only drops the cached counts, and whoever holds must write the
// status afterwards.
void ChequeRegister::rowsChanged() {
    listCounted_ = false;
    if (!holding_)
        updateStatus();
}

// Goes through the whole list, which is why the result is cached and a change of selection adds up
// only the selected rows. The deposit marks are left at zero while marking is off.
void ChequeRegister::countList() {
    listTotal_ = {};
    listMarked_ = {};
    for (const ChequeRow& r : model_->rows()) {
        listTotal_ += r.cek.iznos;
        if (marking_)
            listMarked_.add(r.cek, rule_);
    }
    listCounted_ = true;
}

// The status text's addition: how many cheques of the list are due for the
// bank (coloured) and their sum, and how many of them have their period
// ending or over.
QString ChequeRegister::depositText(const DepositTotals& t) const {
    // With marking off the open returns are left out as well, not just the deposit figures.
    if (!marking_)
        return {};
    // The arg() calls apply only to the last literal, since a member call binds tighter than +.
    // The count and the amount are joined in as plain text.
    QString text = QStringLiteral("       za deponovanje: ") + QString::number(t.count) +
                   QStringLiteral(" čekova, ") + fmt::money(t.amount) +
                   QStringLiteral(" (rok ističe: %1, rok istekao: %2)").arg(t.ending).arg(t.over);
    // The register's returned cheques still to be collected, whatever the
    // list shows.
    if (openReturns_.count > 0)
        text += QStringLiteral("       vraćeni nenaplaćeni: ") +
                QString::number(openReturns_.count) + QStringLiteral(" čekova, ") +
                fmt::money(openReturns_.outstanding);
    return text;
}

void ChequeRegister::countOpenReturns() {
    openReturns_ = s_.data.returned ? s_.data.returned->openReturns() : OpenReturns();
}

bool ChequeRegister::warningsAccepted(const std::vector<Cheque>& cheques,
                                      const QStringList& serials, bool series, qint32 except) {
    // One account stands for all the cheques passed in, so the vector must not be empty;
    // saveSeries() turns an empty series away beforehand. New cheques pass 0 as except, a
    // correction its own id so that it is not reported as its own duplicate.
    const QString& account = cheques.front().br_rn;
    // The duplicate lookup holds the saves of these serial numbers until
    // the commit; the returns are only read.
    const std::vector<EarlierCheque> found =
        s_.data.cheques.findDuplicates(account, serials, except);
    const OpenReturns open =
        s_.data.returned ? s_.data.returned->openReturnsOf(account) : OpenReturns();
    return acceptSaveWarnings(s_.ui, cheques, series, found, open);
}

void ChequeRegister::updateStatus() {
    if (!listCounted_)
        countList();
    const auto& rows = model_->rows();
    Money realised, unrealised;
    for (int i : selected_)
        if (i < int(rows.size())) {
            // Each selected amount goes into one of two sums, and the selection's value is their
            // total. With a realised cheque of 100 and an unrealised one of 50 selected in a list
            // worth 500, the text shows 150 / 500 and then 100 / 50.
            const Cheque& c = rows[size_t(i)].cek;
            (c.realizovano ? realised : unrealised) += c.iznos;
        }
    status_ = QStringLiteral("Broj selektovanih čekova = [") + QString::number(selected_.size()) +
              QLatin1Char('/') + QString::number(rows.size()) + QLatin1Char(']') +
              QStringLiteral("       vrednost = [ ") + fmt::money(realised + unrealised) +
              QStringLiteral(" / ") + fmt::money(listTotal_) + QStringLiteral(" rsd ]") +
              QStringLiteral("       realizovano/nerealizovano = [ ") + fmt::money(realised) +
              QStringLiteral(" / ") + fmt::money(unrealised) + QStringLiteral(" ]") +
              depositText(listMarked_);
    emit statusChanged(status_);
}

void ChequeRegister::showRealisation() {
    if (selected_.empty() || !s_.showStatus)
        return;
    const Cheque& c = model_->row(selected_.front()).cek;
    s_.showStatus(c.realizovano
                      ? QStringLiteral(" Realizovano (DA) na dan ") + fmt::listDate(c.d_realizacije)
                      : QStringLiteral(" Realizovano (NE)"));
}

void ChequeRegister::setDepositMarking(bool on) {
    marking_ = on;
    model_->backgroundsChanged();
    // listMarked_ is filled only while marking is on, so after switching it on the cached counts
    // would still hold empty marks.
    listCounted_ = false;
    updateStatus();
}

// The operations -----------------------------------------------------------

bool ChequeRegister::saveNew(const Cheque& entered) {
    Cheque c;
    takeEntered(c, entered);
    // The same cheque already in the register: saved only when the user
    // says so; the lookup holds the saves of this serial number until the
    // commit.
    if (!warningsAccepted({c}, {c.ser_br}, false, 0))
        return false;
    // The row is appended only after the insert, so an insert that throws leaves the list without
    // a cheque that was not stored.
    s_.data.cheques.insert(c);
    // Shown even when it falls outside the filter, until the next load.
    model_->append({c, model_->rowCount() + 1});
    rowsChanged();
    return true;
}

bool ChequeRegister::saveSeries(const std::vector<Cheque>& entered) {
    if (entered.empty())
        return false;
    std::vector<Cheque> series;
    series.reserve(entered.size());
    QStringList serials;
    for (const Cheque& e : entered) {
        Cheque c;
        takeEntered(c, e);
        serials << c.ser_br;
        series.push_back(std::move(c));
    }
    // The warnings are put once for the whole series; declining them saves none of it.
    if (!warningsAccepted(series, serials, true, 0))
        return false;
    s_.data.cheques.insertSeries(series);
    {
        // The cheques are moved into the rows, so this must follow insertSeries(). Numbers go on
        // from the end of the list: after 10 rows, a series of 3 gets 11, 12 and 13. The hold
        // spares a status text per row.
        const QScopedValueRollback hold(holding_, true);
        for (Cheque& c : series)
            model_->append({std::move(c), model_->rowCount() + 1});
    }
    rowsChanged();
    return true;
}

void ChequeRegister::addCheque() {
    for (;;) {
        ChequeEntry::NewCheque start{firms_, banks_, s_.data.remembered.firm,
                                     s_.data.remembered.unit, againRemembered_};
        const ChequeEntry::Entered done = entry_.enterNew(
            start, {[this](const Cheque& c) { return saveNew(c); },
                    [this](const std::vector<Cheque>& series) { return saveSeries(series); }});
        // Leaving without saving keeps the remembered firm, unit and repeat choice of the last
        // saved entry.
        if (!done.saved)
            return;
        s_.data.remembered.firm = done.firmId;
        s_.data.remembered.unit = done.unitId;
        // Stored before the check below, so that switching the repeat off is remembered too.
        againRemembered_ = done.again;
        if (!done.again)
            return;
    }
}

// Returns false only when the user declines a warning. The other outcomes return true, also when
// the store refused the change and the list was reloaded; the row number may no longer fit the
// list after that.
bool ChequeRegister::saveCorrection(int row, const Cheque& entered) {
    Cheque c = model_->row(row).cek;
    takeEntered(c, entered);
    if (!warningsAccepted({c}, {c.ser_br}, false, c.id))
        return false;
    switch (s_.data.cheques.update(c)) {
    case ChequesStore::Correction::Saved:
        // Replaces only the cheque, so the row keeps its number and its check mark.
        model_->update(row, [&c](ChequeRow& r) { r.cek = c; });
        rowsChanged();
        return true;
    case ChequesStore::Correction::Realised:
        s_.ui.error(kErrorTitle, kRealisedNoCorrection);
        break;
    case ChequesStore::Correction::Missing:
        s_.ui.error(kErrorTitle,
                    QStringLiteral("Ček je u međuvremenu obrisan, korekcija nije sačuvana!"));
        break;
    }
    // Another PC changed it: the list shows the register as it is now.
    load();
    return true;
}

void ChequeRegister::correctSelected() {
    if (selected_.empty())
        return;
    const int row = selected_.front();
    // A copy: a correction that finds the cheque changed reads the list anew.
    const Cheque before = model_->row(row).cek;
    // An early refusal from the list's own data, before the entry is opened. A cheque realised on
    // another PC since the load gets past it and is caught by the result of update() in
    // saveCorrection().
    if (before.realizovano) {
        s_.ui.error(kErrorTitle, kRealisedNoCorrection);
        return;
    }
    entry_.enterCorrection(firms_, banks_, before,
                           {[this, row](const Cheque& c) { return saveCorrection(row, c); }});
}

void ChequeRegister::returnSelected() {
    if (selected_.empty() || !s_.data.returnActions)
        return;
    const Cheque& c = model_->row(selected_.front()).cek;
    // Refused here as the list shows it; the store checks again as stored.
    if (!c.realizovano) {
        s_.ui.error(kErrorTitle, ReturnActions::kNotRealised);
        return;
    }
    // c refers to a row of the model, so it must not be used after the load() below replaces the
    // rows.
    const ReturnActions::Done done = s_.data.returnActions->returnCheque(c.id);
    if (done.stale) {
        load();
        return;
    }
    // No row of the list is changed here, so the cached list counts stay and only the open returns
    // are read again.
    if (done.saved) {
        countOpenReturns();
        updateStatus();
    }
}

void ChequeRegister::removeReturnsOfSelected() {
    if (selected_.empty() || !s_.data.returnActions)
        return;
    std::vector<qint32> ids;
    for (int row : selected_) {
        const qint32 id = model_->row(row).cek.id;
        // Only realised cheques with a recorded return are collected; the rest of the selection is
        // passed over without a message. The message below appears only when nothing at all is
        // left.
        if (!model_->row(row).cek.realizovano || !s_.data.returned)
            continue;
        const std::optional<ReturnSubject> s = s_.data.returned->subject(id);
        if (s && s->record)
            ids.push_back(id);
    }
    if (ids.empty()) {
        s_.ui.information(QStringLiteral("Nijedan od selektovanih čekova nije vraćen od banke."));
        return;
    }
    if (s_.data.returnActions->remove(ids).saved) {
        countOpenReturns();
        updateStatus();
    }
}

void ChequeRegister::refuseDeletion(int row) {
    s_.ui.error(kErrorTitle, QStringLiteral("Ček sa ser.brojem: \"") + model_->text(row, 1) +
                                 QStringLiteral("\" je realizovan, brisanje nije dozvoljeno!!!"));
}

void ChequeRegister::deleteSelected() {
    if (selected_.empty())
        return;
    if (!s_.ui.askYesNo(QStringLiteral("Provera"),
                        QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    // A copy keeps the row numbers fixed for the whole operation, even if setSelectedRows()
    // replaces selected_ meanwhile.
    const std::vector<int> selected = selected_;
    std::vector<int> ids;
    std::vector<int> going;
    for (int row : selected) {
        const Cheque& c = model_->row(row).cek;
        if (c.realizovano) {
            // One box per realised cheque; the others are deleted all the same.
            refuseDeletion(row);
            continue;
        }
        ids.push_back(c.id);
        // going runs parallel to ids and is ascending because the selection is; the binary
        // searches below depend on that.
        going.push_back(row);
    }
    const std::vector<int> realised = s_.data.cheques.remove(ids);
    if (!realised.empty()) {
        // Realised meanwhile on another PC: kept, and the list shows the
        // register as it is now.
        for (int row : going)
            if (std::find(realised.begin(), realised.end(), model_->row(row).cek.id) !=
                realised.end())
                refuseDeletion(row);
        // Only after the loop above, which finds the refused cheques by their old row numbers.
        load();
        return;
    }
    // The rows left selected are the refused ones, at their new places.
    std::vector<int> kept;
    // A refused row moves up by the number of deleted rows before it. With rows 1, 3 and 5
    // selected and 5 realised, going is 1, 3 and row 5 becomes 5 - 2 = 3.
    for (int row : selected)
        if (!std::binary_search(going.begin(), going.end(), row))
            kept.push_back(row -
                           int(std::lower_bound(going.begin(), going.end(), row) - going.begin()));
    {
        const QScopedValueRollback hold(holding_, true);
        model_->removeRowsAt(std::move(going));
        // Set after the removal, so it replaces whatever selection the view reported while the
        // rows were going.
        selected_ = std::move(kept);
    }
    rowsChanged();
}

// The ids come out in list order because selected_ is kept ascending. The filter is the panel's
// present state, which may have changed since the rows were loaded.
ChequeSelection ChequeRegister::selection() const {
    ChequeSelection sel{filter(), {}};
    for (int row : selected_)
        sel.ids << model_->row(row).cek.id;
    return sel;
}

void ChequeRegister::selectAllForPrinting() {
    WaitScope wait(s_.wait);
    std::vector<int> all(size_t(model_->rowCount()));
    for (int i = 0; i < int(all.size()); ++i)
        all[size_t(i)] = i;
    {
        // When the view reports the same rows back, setSelectedRows() finds no difference and
        // returns, so the status is written by the call below.
        const QScopedValueRollback hold(holding_, true);
        chooseSelection(std::move(all));
    }
    updateStatus();
}

void ChequeRegister::printSelectedChequeList() {
    printing_.printChequeList(selection());
}

void ChequeRegister::printWholeChequeList() {
    // Has to come first, because the printing step takes its ids from the selection as it then
    // stands.
    selectAllForPrinting();
    printSelectedChequeList();
}

void ChequeRegister::printSelectedRecapitulation() {
    printing_.printRecapitulation(selection());
}

void ChequeRegister::printWholeRecapitulation() {
    selectAllForPrinting();
    printSelectedRecapitulation();
}
