/*
 * Holds the on-screen register of returned cheques: its filter, its rows and the totals under
 * them. load() fills the model from the store, while corrections, removals and follow-up steps go
 * through actions_, whose outcome then changes just the rows concerned, or reloads the list when
 * it turns out to be stale. The date in today_ is shared with the column of days, which reads it
 * through a pointer each time a cell is asked for.
 */
#include "ReturnedRegister.h"

#include "Clock.h"
#include "Format.h"
#include "WaitIndicator.h"

namespace {

// Takes the date by pointer so that the days follow each new value of today_ without building the
// columns again; the date must therefore live as long as the columns. The constructor sets sheet
// texts by column number, so a change of order here must be matched there.
std::vector<ReturnedRegister::Model::Column> columns(const QDate* today) {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto date = [](const QDate& d) { return d.isValid() ? fmt::listDate(d) : QString(); };
    return {
        {QStringLiteral("Br."), [](const ReturnedRow& r) { return fmt::rowNumber(r.number); }},
        {QStringLiteral("BR.RAČUNA"), [](const ReturnedRow& r) { return r.r.account; }},
        {QStringLiteral("SER.BROJ"), [](const ReturnedRow& r) { return r.r.serial; }},
        {QStringLiteral("IZNOS"), [](const ReturnedRow& r) { return fmt::money(r.r.amount); },
         right},
        {QStringLiteral("FIRMA"), [](const ReturnedRow& r) { return r.r.firm; }},
        {QStringLiteral("BR.SPEC."),
         [](const ReturnedRow& r) {
             // A return without a specification number shows an empty cell instead of 0.
             return r.r.specNumber > 0 ? QString::number(r.r.specNumber) : QString();
         },
         right},
        {QStringLiteral("D.SPEC."), [date](const ReturnedRow& r) { return date(r.r.specDate); },
         centre},
        {QStringLiteral("BANKA"), [](const ReturnedRow& r) { return r.r.bank; }},
        {QStringLiteral("D.VRAĆANJA"), [date](const ReturnedRow& r) { return date(r.r.returned); },
         centre},
        {QStringLiteral("RAZLOG"), [](const ReturnedRow& r) { return r.r.reason; }},
        {QStringLiteral("STANJE"), [](const ReturnedRow& r) { return stateText(r.r.state); }},
        {QStringLiteral("NAPLAĆENO"),
         [](const ReturnedRow& r) { return fmt::money(r.r.collected); }, right},
        {QStringLiteral("DANA"),
         [today](const ReturnedRow& r) { return QString::number(r.r.days(*today)); }, right},
    };
}

} // namespace

ReturnedRegister::ReturnedRegister(const Services& services)
    : s_(services),
      actions_({services.ui, services.store, services.cheques, services.clock, services.forms}),
      model_(columns(&today_)) {
    // Set before the initial dates, which are taken from it. The model already has the pointer but
    // reads the date only when it shows a row.
    today_ = s_.clock.today();
    setInitialDates(today_);
    // A spreadsheet reads numbers and dates only without the list's dots.
    model_.setSheetText(NumberColumn,
                        [](const ReturnedRow& r) { return QString::number(r.number); });
    const auto sheetDate = [](const QDate& d) {
        return d.isValid() ? fmt::sheetDate(d) : QString();
    };
    model_.setSheetText(SpecDateColumn,
                        [sheetDate](const ReturnedRow& r) { return sheetDate(r.r.specDate); });
    model_.setSheetText(ReturnedColumn,
                        [sheetDate](const ReturnedRow& r) { return sheetDate(r.r.returned); });
}

// The range ends on the last day of the current year, not today: started on 14 August, it reaches
// 31 December.
void ReturnedRegister::setInitialDates(const QDate& today) {
    filter_.returnedFrom = QDate(2018, 1, 1);
    filter_.returnedTo = QDate(today.year(), 12, 31);
}

void ReturnedRegister::load() {
    WaitScope wait(s_.wait);
    // Read whole before the list changes, so a failed load leaves it as it
    // was.
    std::vector<ReturnedRow> rows = store().list(filter_, model_.rows().size());
    // Renewed only after the read has succeeded and before the rows are set, so the days shown
    // belong to the new rows even when the program runs past midnight.
    today_ = s_.clock.today();
    model_.setRows(std::move(rows));
}

// The selection enters only the first bracket; the three sums cover all loaded rows. They are not
// exclusive: an outstanding return with a part collected counts both among the outstanding and
// among the collected, so the counts can add up to more than the rows.
QString ReturnedRegister::statusText(const std::vector<int>& selectedRows) const {
    int open = 0, paid = 0, given = 0;
    Money owed, collected, writtenOff;
    for (const ReturnedRow& row : model_.rows()) {
        const ReturnedCheque& r = row.r;
        if (isOutstanding(r.state)) {
            ++open;
            owed += r.outstanding();
        }
        if (r.collected > Money()) {
            ++paid;
            collected += r.collected;
        }
        if (r.state == ReturnState::WrittenOff) {
            ++given;
            writtenOff += r.writtenOff();
        }
    }
    const auto part = [](const QString& name, int count, Money sum) {
        return QStringLiteral("       ") + name + QStringLiteral(" = [ ") + QString::number(count) +
               QStringLiteral(" / ") + fmt::money(sum) + QStringLiteral(" rsd ]");
    };
    return QStringLiteral("Broj selektovanih čekova = [") + QString::number(selectedRows.size()) +
           QLatin1Char('/') + QString::number(model_.rowCount()) + QLatin1Char(']') +
           part(QStringLiteral("otvoreni i utuženi"), open, owed) +
           part(QStringLiteral("naplaćeno"), paid, collected) +
           part(QStringLiteral("otpisano"), given, writtenOff);
}

// Brings the list in line with a finished action. Staleness is tested first, because then the
// whole list is read again and the row index no longer matters. An action not saved changes
// nothing.
void ReturnedRegister::apply(int row, const ReturnActions::Done& done) {
    if (done.stale) {
        load();
        return;
    }
    if (!done.saved || row < 0 || row >= model_.rowCount())
        return;
    // Saved but with no return left means it was removed, so the row goes too.
    if (!done.record) {
        model_.removeRowsAt({row});
        return;
    }
    // Only the return inside the row is replaced; its row number stays, and so does its place,
    // even if a corrected date would sort elsewhere until the next load.
    model_.update(row, [&done](ReturnedRow& r) { r.r = *done.record; });
}

void ReturnedRegister::correct(int row) {
    if (row < 0 || row >= model_.rowCount())
        return;
    apply(row, actions_.correct(model_.row(row).r.chequeId));
}

// Collects cheque ids for the action and row indexes for the list side by side, passing over
// indexes outside the list. The rows go only after the action reports them removed, and all in one
// call, since removing them one by one would shift the indexes still to come.
void ReturnedRegister::remove(const std::vector<int>& rows) {
    std::vector<qint32> cheques;
    std::vector<int> going;
    for (int row : rows)
        if (row >= 0 && row < model_.rowCount()) {
            cheques.push_back(model_.row(row).r.chequeId);
            going.push_back(row);
        }
    const ReturnActions::Done done = actions_.remove(cheques);
    if (done.saved)
        model_.removeRowsAt(std::move(going));
}

void ReturnedRegister::followUp(int row, returns::FollowUp step) {
    if (row < 0 || row >= model_.rowCount())
        return;
    apply(row, actions_.followUp(model_.row(row).r, step));
}

// Gives the ids of the returns, not of their cheques: the printed list selects by the return's own
// id. Indexes outside the list are passed over, so the result can be shorter than `rows` or empty.
std::vector<qint32> ReturnedRegister::returnIds(const std::vector<int>& rows) const {
    std::vector<qint32> ids;
    for (int row : rows)
        if (row >= 0 && row < model_.rowCount())
            ids.push_back(model_.row(row).r.id);
    return ids;
}
