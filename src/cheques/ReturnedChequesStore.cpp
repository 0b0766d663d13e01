/*
 * Keeps the returns of cheques in table cekovi_vraceni and answers what is asked about them: one
 * return, a filtered list, sums and the rows of a printed list. Recording, correcting and
 * following up run the same way: the lock is taken, the stored return is read under it, the rules
 * in returns:: judge the entry, and the row is written, committed and read back. A replacement
 * differs in that its write happens inside the insert of the new cheque. The statements share one
 * connection; those with fixed text are built in the constructor, the list and the printed list at
 * each call.
 */
#include "ReturnedChequesStore.h"

#include "AccountNumber.h"
#include "ChequesStore.h"
#include "Database.h"
#include "DbError.h"
#include "Format.h"
#include "QueryDataSet.h"
#include "ReportTemplates.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

// The columns of a return with its cheque, as the list and a single return
// read them, and any more the caller names; the caller adds the conditions.
// The amount and the specification are the return's own.
void addReturnColumns(Query& q, const QStringList& more = {}) {
    q.add(QStringLiteral("select V.id as id_vracenog,V.id_ceka,V.d_vracanja,V.razlog,V.napomena,"
                         "V.stanje,V.d_stanja,V.naplaceno,V.id_novog_ceka,"));
    // id_spec and iznos exist in both tables, so the prefix decides: V gives what was stored with
    // the return, C would give what the cheque holds now. The result names carry no prefix and
    // must stay as Columns looks them up.
    q.add(QStringLiteral("C.id_firme,C.id_radnje,C.id_banke,V.id_spec,C.br_rn,C.ser_br,V.iznos,"
                         "C.d_prijema,C.d_dospeca,S.br as br_spec,S.datum as d_spec,"));
    q.add(QStringLiteral("(select naziv from firme where id=C.id_firme) as firma,"));
    q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka,"));
    // The comma follows the bank only when further columns come. With two in `more`, the bank and
    // the first one get a comma and the second none, so "from" never follows a comma.
    q.add(QStringLiteral("(select naziv from banke where id=C.id_banke) as banka") +
          (more.isEmpty() ? QString() : QStringLiteral(",")));
    for (qsizetype i = 0; i < more.size(); ++i)
        q.add(more[i] + (i + 1 < more.size() ? QStringLiteral(",") : QString()));
    // Left joins keep a return in the result even when its cheque or specification is not found;
    // the columns of that side are then null, which is why the dates are read through
    // dateOrNone().
    q.add(QStringLiteral("from cekovi_vraceni V left join cekovi C on C.id=V.id_ceka"));
    q.add(QStringLiteral("left join specifikacije S on S.id=V.id_spec"));
}

// A date column that may be empty: no date then, rather than the zero day.
QDate dateOrNone(const Query& q, int col) {
    return q.isNull(col) ? QDate() : q.asDate(col);
}

} // namespace

// Only the text of fixed statements is set here. list_ gets its text in list() but is kept
// prepared with the others; printFirms_ and printRows_ are left out of that, as their text carries
// a list of ids that changes with each print.
ReturnedChequesStore::ReturnedChequesStore(Database& db)
    : db_(db), list_(db), subject_(db), stored_(db), insert_(db), correct_(db), remove_(db),
      state_(db), openOf_(db), open_(db), bySpec_(db), ofSpec_(db), printFirms_(db),
      printRows_(db) {
    // Reads the specification the cheque is on now, while a stored return keeps the one it was
    // recorded with; record() copies the first into the second.
    subject_.add(QStringLiteral("select C.id,C.realizovano,C.id_spec,C.br_rn,C.ser_br,C.iznos,"));
    subject_.add(QStringLiteral("(select datum from specifikacije where id=C.id_spec) as d_spec"));
    subject_.add(QStringLiteral("from cekovi C where C.id=:id"));
    addReturnColumns(stored_);
    stored_.add(QStringLiteral("where V.id_ceka=:id_ceka"));
    // The last two values are written as 0 in the text: a new return has nothing collected and no
    // new cheque, so record() has nothing to bind for them.
    insert_.add(QStringLiteral("insert into cekovi_vraceni (id_ceka,id_spec,iznos,kljuc_rn,"
                               "d_vracanja,razlog,napomena,stanje,d_stanja,naplaceno,"
                               "id_novog_ceka)"));
    insert_.add(QStringLiteral("values (:id_ceka,:id_spec,:iznos,:kljuc_rn,:d_vracanja,:razlog,"
                               ":napomena,:stanje,:d_stanja,0,0)"));
    // Amount, specification, account key, state and collected sum are not in the list, so a
    // correction cannot change them.
    correct_.add(QStringLiteral("update cekovi_vraceni set d_vracanja=:d_vracanja,razlog=:razlog,"
                                "napomena=:napomena,d_stanja=:d_stanja"));
    correct_.add(QStringLiteral("where id_ceka=:id_ceka"));
    remove_.add(QStringLiteral("delete from cekovi_vraceni where id_ceka=:id_ceka"));
    state_.add(QStringLiteral("update cekovi_vraceni set stanje=:stanje,d_stanja=:d_stanja,"
                              "naplaceno=:naplaceno,id_novog_ceka=:id_novog_ceka"));
    state_.add(QStringLiteral("where id_ceka=:id_ceka"));
    // The sums read the returns alone, which keep the amount and the
    // specification of each: none of them reads the cheques. The few returns
    // of one account are found through the index of the compared account.
    openOf_.add(QStringLiteral("select iznos,naplaceno,d_vracanja from cekovi_vraceni"));
    // A cheque id of 0 for :osim leaves out nothing, as long as no cheque has that id;
    // openReturnsOf() uses it as its default.
    openOf_.add(QStringLiteral("where kljuc_rn=:kljuc_rn and stanje in (:otvoren,:utuzen) "
                               "and id_ceka<>:osim"));
    open_.add(QStringLiteral("select iznos,naplaceno,d_vracanja from cekovi_vraceni"));
    open_.add(QStringLiteral("where stanje in (:otvoren,:utuzen)"));
    bySpec_.add(QStringLiteral("select id_spec,iznos from cekovi_vraceni where id_spec>0"));
    ofSpec_.add(
        QStringLiteral("select id_ceka,d_vracanja from cekovi_vraceni where id_spec=:id_spec"));
    for (Query* q : {&list_, &subject_, &stored_, &insert_, &correct_, &remove_, &state_, &openOf_,
                     &open_, &bySpec_, &ofSpec_})
        q->setKeepPrepared(true);
}

// The reason is dropped when the returns are available, so an old one cannot turn up in a later
// message.
void ReturnedChequesStore::setAvailable(bool available, const QString& why) {
    available_ = available;
    why_ = available ? QString() : why;
}

QString ReturnedChequesStore::whyUnavailable() const {
    if (available_)
        return {};
    QString text = QStringLiteral("Vraćeni čekovi ne mogu da se vode u ovom registru.");
    if (!why_.isEmpty())
        text += QLatin1Char(' ') + why_;
    return text;
}

// Every change calls this before it takes a lock, so without the table it ends in a DbError with
// nothing locked or written.
void ReturnedChequesStore::requireAvailable() const {
    if (!available_)
        throw DbError(whyUnavailable());
}

// Finds the position of each column by name once per opened statement, so a long list does not
// search names for every row. Any statement read through it must select all the names that
// addReturnColumns() gives.
ReturnedChequesStore::Columns::Columns(const Query& q)
    : id(q.column(QStringLiteral("id_vracenog"))), cheque(q.column(QStringLiteral("id_ceka"))),
      returned(q.column(QStringLiteral("d_vracanja"))), reason(q.column(QStringLiteral("razlog"))),
      note(q.column(QStringLiteral("napomena"))), state(q.column(QStringLiteral("stanje"))),
      stateDate(q.column(QStringLiteral("d_stanja"))),
      collected(q.column(QStringLiteral("naplaceno"))),
      newCheque(q.column(QStringLiteral("id_novog_ceka"))),
      firmId(q.column(QStringLiteral("id_firme"))), unitId(q.column(QStringLiteral("id_radnje"))),
      bankId(q.column(QStringLiteral("id_banke"))), specId(q.column(QStringLiteral("id_spec"))),
      account(q.column(QStringLiteral("br_rn"))), serial(q.column(QStringLiteral("ser_br"))),
      amount(q.column(QStringLiteral("iznos"))), received(q.column(QStringLiteral("d_prijema"))),
      due(q.column(QStringLiteral("d_dospeca"))), specNumber(q.column(QStringLiteral("br_spec"))),
      specDate(q.column(QStringLiteral("d_spec"))), firm(q.column(QStringLiteral("firma"))),
      unitCode(q.column(QStringLiteral("oznaka"))), bank(q.column(QStringLiteral("banka"))) {}

// Fills one return from the current row. With `names` given, a firm, unit or bank name is read
// from the row only the first time its id appears: a list of 500 returns of 3 firms reads 3 firm
// names and takes the rest from the hash.
void ReturnedChequesStore::readReturn(const Query& q, const Columns& c, ReturnedCheque& r,
                                      Names* names) {
    r.id = q.asInt(c.id);
    r.chequeId = q.asInt(c.cheque);
    r.returned = dateOrNone(q, c.returned);
    r.reason = q.asText(c.reason);
    r.note = q.asText(c.note);
    // The state is stored as text: writes go through stateText() and this is the way back, so the
    // two must agree on each state.
    r.state = storedState(q.asText(c.state));
    r.stateDate = dateOrNone(q, c.stateDate);
    r.collected = q.asMoney(c.collected);
    r.newChequeId = q.asInt(c.newCheque);
    r.firmId = q.asInt(c.firmId);
    r.unitId = q.asInt(c.unitId);
    r.bankId = q.asInt(c.bankId);
    r.specId = q.asInt(c.specId);
    r.account = q.asText(c.account);
    r.serial = q.asText(c.serial);
    r.amount = q.asMoney(c.amount);
    r.received = dateOrNone(q, c.received);
    r.due = dateOrNone(q, c.due);
    r.specNumber = q.asInt(c.specNumber);
    r.specDate = dateOrNone(q, c.specDate);
    // The names follow from the ids within one statement: read once each.
    const auto named = [&q](QHash<qint32, QString>* seen, qint32 id, int col) {
        if (!seen)
            return q.asText(col);
        auto it = seen->constFind(id);
        if (it == seen->constEnd())
            it = seen->insert(id, q.asText(col));
        return *it;
    };
    r.firm = named(names ? &names->firms : nullptr, r.firmId, c.firm);
    r.unitCode = named(names ? &names->units : nullptr, r.unitId, c.unitCode);
    r.bank = named(names ? &names->banks : nullptr, r.bankId, c.bank);
}

// Takes no lock itself. The changes call it twice: under the lock to decide on the return as it
// stands, and after the write to hand the caller what was really stored.
std::optional<ReturnedCheque> ReturnedChequesStore::storedReturn(qint32 chequeId) {
    if (!available_)
        return std::nullopt;
    Query& q = stored_;
    q.bindInt(QStringLiteral("id_ceka"), chequeId);
    q.open();
    std::optional<ReturnedCheque> r;
    if (!q.eof()) {
        r.emplace();
        readReturn(q, Columns(q), *r);
    }
    // Closed before leaving, because the next call binds and opens the same statement object
    // again.
    q.close();
    return r;
}

// Does not depend on the returns being available: it reads cheques and specifications, and
// storedReturn() gives no record when the table is missing.
std::optional<ReturnSubject> ReturnedChequesStore::subject(qint32 chequeId) {
    Query& q = subject_;
    q.bindInt(QStringLiteral("id"), chequeId);
    q.open();
    if (q.eof()) {
        q.close();
        return std::nullopt;
    }
    ReturnSubject s;
    s.chequeId = q.asInt(QStringLiteral("id"));
    s.realised = q.asBool(QStringLiteral("realizovano"));
    s.specId = q.asInt(QStringLiteral("id_spec"));
    s.specDate = dateOrNone(q, q.column(QStringLiteral("d_spec")));
    s.account = q.asText(QStringLiteral("br_rn"));
    s.serial = q.asText(QStringLiteral("ser_br"));
    s.amount = q.asMoney(QStringLiteral("iznos"));
    // All fields are copied out before the close; the return is then read through a statement of
    // its own.
    q.close();
    s.record = storedReturn(chequeId);
    return s;
}

// Checks in a fixed order, each on data read under the locks: the cheque exists, has no return
// yet, is realised, and the entry passes the rules. The first that fails decides the outcome, and
// nothing is written.
ReturnedChequesStore::Result ReturnedChequesStore::record(qint32 chequeId, const ReturnEntry& entry,
                                                          const QDate& today) {
    requireAvailable();
    // The save lock comes first and the return's lock second, in replace() as well. Two operations
    // taking them in opposite orders could wait for each other.
    db_.lockShared(ChequesStore::kSaveLock);
    db_.lockForUpdate(kReturnLock, chequeId);
    Result result;
    const std::optional<ReturnSubject> s = subject(chequeId);
    if (!s) {
        result.outcome = Outcome::ChequeMissing;
        return result;
    }
    // Tested before the realised state, so a cheque already returned is reported as such whatever
    // its specification is now; the existing return goes back with the outcome.
    if (s->record) {
        result.outcome = Outcome::Returned;
        result.record = s->record;
        return result;
    }
    // Both signs are needed: a cheque marked as realised but with specification 0 is refused too,
    // since the return has to store a specification.
    if (!s->realised || s->specId <= 0) {
        result.outcome = Outcome::NotRealised;
        return result;
    }
    result.problem = returns::entryProblem(entry, s->specDate, today);
    if (!result.problem.isEmpty()) {
        result.outcome = Outcome::Refused;
        return result;
    }
    Query& q = insert_;
    q.bindInt(QStringLiteral("id_ceka"), chequeId);
    // Specification and amount are copied from the cheque as read under the lock. The sums rely on
    // these copies, and later changes to the cheque do not reach them.
    q.bindInt(QStringLiteral("id_spec"), s->specId);
    q.bindMoney(QStringLiteral("iznos"), s->amount);
    // The account is stored in its compared form. openReturnsOf() passes its account through the
    // same accountKey(), and a return is found only if both sides do.
    q.bindText(QStringLiteral("kljuc_rn"), accountKey(s->account));
    q.bindDate(QStringLiteral("d_vracanja"), entry.returned);
    q.bindText(QStringLiteral("razlog"), entry.reason);
    q.bindText(QStringLiteral("napomena"), entry.note);
    q.bindText(QStringLiteral("stanje"), stateText(ReturnState::Open));
    // The state dates from the day of return, not from the day of entry: a cheque returned on the
    // 10th and recorded on the 12th gets the 10th in both date columns.
    q.bindDate(QStringLiteral("d_stanja"), entry.returned);
    q.exec();
    db_.commitRetain();
    // Read back so that the result also has what the insert did not supply, such as the return's
    // id and the names of firm, unit and bank.
    result.record = storedReturn(chequeId);
    return result;
}

// Takes only the return's lock, as it does not ask whether the cheque is still realised. The entry
// is judged against the date of the specification kept in the return, and the rules also get the
// return as it was.
ReturnedChequesStore::Result
ReturnedChequesStore::correct(qint32 chequeId, const ReturnEntry& entry, const QDate& today) {
    requireAvailable();
    db_.lockForUpdate(kReturnLock, chequeId);
    Result result;
    const std::optional<ReturnedCheque> r = storedReturn(chequeId);
    if (!r) {
        result.outcome = Outcome::NotReturned;
        return result;
    }
    result.problem = returns::entryProblem(entry, r->specDate, today, &*r);
    if (!result.problem.isEmpty()) {
        result.outcome = Outcome::Refused;
        result.record = r;
        return result;
    }
    // For an open return both dates move together: corrected from 3 March to 5 March, its state
    // dates from 5 March too. In any other state the date of that state is written back unchanged.
    Query& q = correct_;
    q.bindDate(QStringLiteral("d_vracanja"), entry.returned);
    q.bindText(QStringLiteral("razlog"), entry.reason);
    q.bindText(QStringLiteral("napomena"), entry.note);
    // An open return's state dates from its return.
    q.bindDate(QStringLiteral("d_stanja"),
               r->state == ReturnState::Open ? entry.returned : r->stateDate);
    q.bindInt(QStringLiteral("id_ceka"), chequeId);
    q.exec();
    db_.commitRetain();
    result.record = storedReturn(chequeId);
    return result;
}

// Needs no reading first: deleting the return of a cheque that has none changes no row. An empty
// list deletes nothing and just commits.
void ReturnedChequesStore::remove(const std::vector<qint32>& chequeIds) {
    requireAvailable();
    std::vector<qint32> keys = chequeIds;
    std::sort(keys.begin(), keys.end()); // one order on every PC: no deadlock
    // unique() drops only equal neighbours, so it depends on the sort above: {7,3,7} becomes
    // {3,7}, and each key is locked and deleted once.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // All locks are held before the first delete, so waiting for another PC happens while nothing
    // has been changed yet.
    for (const qint32 id : keys)
        db_.lockForUpdate(kReturnLock, id);
    for (const qint32 id : keys) {
        remove_.bindInt(QStringLiteral("id_ceka"), id);
        remove_.exec();
    }
    db_.commitRetain();
}

// Writes state, its date, the collected sum and the new cheque together, always all four, so `r`
// must be a complete return and not just the changed part. It does not commit: followUp() does so
// after it, while in replace() the write belongs to the insert of the cheque.
void ReturnedChequesStore::writeState(const ReturnedCheque& r) {
    Query& q = state_;
    q.bindText(QStringLiteral("stanje"), stateText(r.state));
    q.bindDate(QStringLiteral("d_stanja"), r.stateDate);
    q.bindMoney(QStringLiteral("naplaceno"), r.collected);
    q.bindInt(QStringLiteral("id_novog_ceka"), r.newChequeId);
    q.bindInt(QStringLiteral("id_ceka"), r.chequeId);
    q.exec();
}

ReturnedChequesStore::Result ReturnedChequesStore::followUp(qint32 chequeId,
                                                            const returns::FollowUpEntry& entry,
                                                            const QDate& today) {
    requireAvailable();
    db_.lockForUpdate(kReturnLock, chequeId);
    Result result;
    const std::optional<ReturnedCheque> r = storedReturn(chequeId);
    if (!r) {
        result.outcome = Outcome::NotReturned;
        return result;
    }
    result.problem = returns::followUpProblem(*r, entry, today);
    if (!result.problem.isEmpty()) {
        result.outcome = Outcome::Refused;
        result.record = r;
        return result;
    }
    // The new state is worked out from the return just read under the lock, the same one the rules
    // were asked about, and not from what the caller had on screen.
    writeState(returns::followedUp(*r, entry));
    db_.commitRetain();
    result.record = storedReturn(chequeId);
    return result;
}

// Settles a return with a new cheque. Everything that can be refused is checked before the insert,
// and the link is written while the insert is still under way, so there is never a stored cheque
// without its link or the reverse.
ReturnedChequesStore::Result ReturnedChequesStore::replace(qint32 chequeId, Cheque& newCheque,
                                                           const QDate& today,
                                                           ChequesStore& cheques) {
    requireAvailable();
    // In the order record() takes them: the insert takes the first again.
    db_.lockShared(ChequesStore::kSaveLock);
    db_.lockForUpdate(kReturnLock, chequeId);
    Result result;
    const std::optional<ReturnedCheque> r = storedReturn(chequeId);
    if (!r) {
        result.outcome = Outcome::NotReturned;
        return result;
    }
    returns::FollowUpEntry entry{returns::FollowUp::Replacement, newCheque.d_prijema, {}, 0};
    // The new cheque's id is known once it is inserted; the rest is
    // checked before.
    returns::FollowUpEntry checked = entry;
    // The largest id fills the field for the check only. The write uses `entry`, which gets the
    // real id in the callback, so this number is never stored.
    checked.newChequeId = std::numeric_limits<qint32>::max();
    result.problem = returns::followUpProblem(*r, checked, today);
    if (!result.problem.isEmpty()) {
        result.outcome = Outcome::Refused;
        result.record = r;
        return result;
    }
    // The callback gets the id of the inserted cheque and writes the return's state as part of the
    // same operation, which is why no commit follows here. It uses `r` and `entry` by reference,
    // both alive until the insert is over.
    cheques.insert(newCheque, [&](qint32 id) {
        entry.newChequeId = id;
        writeState(returns::followedUp(*r, entry));
    });
    result.record = storedReturn(chequeId);
    return result;
}

// Builds the statement from the chosen filters only. Firm 12 with a state chosen adds " and
// C.id_firme=12 and V.stanje=:stanje" after the date range; with nothing chosen the range stands
// alone. A return without a date falls outside any range.
std::vector<ReturnedRow> ReturnedChequesStore::list(const ReturnFilter& f,
                                                    std::size_t expectedRows) {
    std::vector<ReturnedRow> rows;
    if (!available_)
        return rows;
    QString conditions;
    if (f.firm)
        conditions += QStringLiteral(" and C.id_firme=") + QString::number(*f.firm);
    if (f.unit)
        conditions += QStringLiteral(" and C.id_radnje=") + QString::number(*f.unit);
    if (f.bank)
        conditions += QStringLiteral(" and C.id_banke=") + QString::number(*f.bank);
    // The parameter is in the text only when a state is chosen, so the binding further down has to
    // stand under the same condition.
    if (f.state)
        conditions += QStringLiteral(" and V.stanje=:stanje");
    Query& q = list_;
    q.clear();
    addReturnColumns(q);
    q.add(QStringLiteral("where (V.d_vracanja >=:dod and V.d_vracanja<=:ddo)"));
    if (!conditions.isEmpty())
        q.add(conditions);
    // The id settles the order of returns of the same day, so their row numbers stay the same from
    // one load to the next.
    q.add(QStringLiteral("order by V.d_vracanja,V.id"));
    q.bindDate(QStringLiteral("dod"), f.returnedFrom);
    q.bindDate(QStringLiteral("ddo"), f.returnedTo);
    if (f.state)
        q.bindText(QStringLiteral("stanje"), stateText(*f.state));
    q.open();
    // Only a hint to save reallocations; any number of rows may come.
    rows.reserve(expectedRows);
    // The columns are looked up once, after the statement is open, and serve all its rows; the
    // hash of names likewise lasts for this one list.
    const Columns columns(q);
    Names names;
    for (; !q.eof(); q.next()) {
        // The reference holds only until the next emplace_back(), which may move the rows. The
        // size after adding gives the number, so the first row is 1.
        ReturnedRow& row = rows.emplace_back();
        readReturn(q, columns, row.r, &names);
        row.number = int(rows.size());
    }
    q.close();
    return rows;
}

// Works for any statement that has the parameters otvoren and utuzen and selects amount, collected
// sum and return date in that order, as they are read by position. Returns of 10000 with 2500
// collected and of 4000 with none give a count of 2 and 11500 outstanding.
OpenReturns ReturnedChequesStore::sumOpen(Query& q) {
    q.bindText(QStringLiteral("otvoren"), stateText(ReturnState::Open));
    q.bindText(QStringLiteral("utuzen"), stateText(ReturnState::Sued));
    q.open();
    OpenReturns o;
    for (; !q.eof(); q.next()) {
        ++o.count;
        o.outstanding += q.asMoney(0) - q.asMoney(1);
        const QDate returned = dateOrNone(q, 2);
        // A return without a date still counts in the sum but not here: an invalid QDate compares
        // as earlier than any real day and would become the oldest.
        if (returned.isValid() && (!o.oldest.isValid() || returned < o.oldest))
            o.oldest = returned;
    }
    q.close();
    return o;
}

OpenReturns ReturnedChequesStore::openReturnsOf(const QString& account, qint32 exceptCheque) {
    if (!available_)
        return {};
    openOf_.bindText(QStringLiteral("kljuc_rn"), accountKey(account));
    openOf_.bindInt(QStringLiteral("osim"), exceptCheque);
    return sumOpen(openOf_);
}

OpenReturns ReturnedChequesStore::openReturns() {
    if (!available_)
        return {};
    return sumOpen(open_);
}

// Adds up in memory, by specification: rows (7, 100), (7, 50) and (9, 20) give 2 returns of 150
// for 7 and 1 of 20 for 9. A specification without returns has no entry, so look it up with find()
// and not by assuming a key.
std::unordered_map<qint32, SpecReturns> ReturnedChequesStore::returnsBySpecification() {
    std::unordered_map<qint32, SpecReturns> out;
    if (!available_)
        return out;
    Query& q = bySpec_;
    q.open();
    for (; !q.eof(); q.next()) {
        SpecReturns& s = out[q.asInt(0)];
        ++s.count;
        s.amount += q.asMoney(1);
    }
    q.close();
    return out;
}

std::unordered_map<qint32, QDate> ReturnedChequesStore::returnDatesOfSpecification(qint32 specId) {
    std::unordered_map<qint32, QDate> out;
    if (!available_)
        return out;
    Query& q = ofSpec_;
    q.bindInt(QStringLiteral("id_spec"), specId);
    q.open();
    // A return without a date still gets its entry, with an invalid QDate, so the presence of the
    // key tells that the cheque was returned, not the date.
    for (; !q.eof(); q.next())
        out.emplace(q.asInt(0), dateOrNone(q, 1));
    q.close();
    return out;
}

// Builds two linked sets of rows: the firms, opened here, and the returns, filtered by the firm
// the first set stands on. Both are limited to the same ids, so the firms listed are those that
// have a return among them.
report::DocumentRows ReturnedChequesStore::returnedList(const std::vector<qint32>& returnIds,
                                                        const QDate& today) {
    const QString ids = fmt::idList(returnIds);
    Query& firms = printFirms_;
    firms.clear();
    // Selecting by "in" gives each firm once, however many of its cheques were returned; a plain
    // join would repeat it, and its returns with it.
    firms.add(QStringLiteral("select * from firme where id in (select C.id_firme from "
                             "cekovi_vraceni V join cekovi C on C.id=V.id_ceka"));
    firms.add(QStringLiteral("where V.id in (") + ids + QStringLiteral("))"));
    firms.add(QStringLiteral("order by naziv,id"));
    report::DocumentRows rows;
    auto firmSet = std::make_unique<report::QueryDataSet>(firms);
    firmSet->open();
    // The firms must be added first: the set of returns needs a reference to them as its master,
    // and that set has to live as long as the returns are read.
    const report::DataSet& master = rows.add(report::templates::kFirmData, std::move(firmSet));

    // The parameter id is the master's, the current firm's.
    Query& q = printRows_;
    q.clear();
    // Two columns are worked out by the statement. With 10000 returned and 4000 collected,
    // nenaplaceno is 6000 while open or sued and 0 otherwise; coalesce() keeps a null collected
    // sum from making it null. For a cheque returned on 1 March, dana on 11 March is 10 while
    // open, but stays 5 once settled on 6 March.
    addReturnColumns(
        q, {QStringLiteral("case when V.stanje in (:otvoren,:utuzen) then "
                           "V.iznos-coalesce(V.naplaceno,0) else 0 end as nenaplaceno"),
            QStringLiteral("cast(case when V.stanje in (:otvoren,:utuzen) then "
                           ":danas-V.d_vracanja else V.d_stanja-V.d_vracanja end as integer) "
                           "as dana")});
    q.add(QStringLiteral("where C.id_firme=:id and V.id in (") + ids + QLatin1Char(')'));
    q.add(QStringLiteral("order by V.d_vracanja,V.id"));
    // Each of the two states appears twice in the text and is bound once, by name. The parameter
    // id is left unbound here, as the master supplies it.
    q.bindText(QStringLiteral("otvoren"), stateText(ReturnState::Open));
    q.bindText(QStringLiteral("utuzen"), stateText(ReturnState::Sued));
    q.bindDate(QStringLiteral("danas"), today);
    auto returnsSet = std::make_unique<report::QueryDataSet>(q);
    returnsSet->setMaster(&master);
    rows.add(report::templates::kReturnsData, std::move(returnsSet));
    return rows;
}
