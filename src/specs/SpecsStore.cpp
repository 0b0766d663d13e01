#include "SpecsStore.h"

#include "ChequesStore.h"
#include "Database.h"
#include "Format.h"
#include "Query.h"
#include "WingsTransfer.h"

#include <algorithm>

SpecsStore::SpecsStore(Database& db) : db_(db), list_(db), cheques_(db) {
    cheques_.add(QStringLiteral("select *,(select oznaka from radnje where id=C.id_radnje) as ozn "
                                "from cekovi C where id_spec=:id_spec"));
    // In the order of entry, as the file reads them.
    cheques_.addOnServer(QStringLiteral("order by C.id"));
    list_.setKeepPrepared(true);
    cheques_.setKeepPrepared(true);
}

std::vector<SpecRow> SpecsStore::list(const SpecFilter& f) {
    const QString filter = f.conditions();

    Query& q = list_;
    q.clear();
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"));
    q.add(QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"));
    q.add(QStringLiteral("from specifikacije S where 1=1"));
    if (!filter.isEmpty())
        q.add(filter);
    q.add(QStringLiteral("and (datum >=:dod and datum<=:ddo)"));
    // The file reads them through the index of a firm's numbers when a firm
    // is chosen, otherwise through the index on the date.
    q.addOnServer(f.firm ? QStringLiteral("order by S.br NULLS FIRST,S.id")
                         : QStringLiteral("order by S.datum,S.id"));
    q.bindDateTime(QStringLiteral("dod"), f.from);
    q.bindDateTime(QStringLiteral("ddo"), f.to);
    q.open();
    const int id = q.column(QStringLiteral("id"));
    const int vrednost = q.column(QStringLiteral("vrednost"));
    const int datum = q.column(QStringLiteral("datum"));
    const int br = q.column(QStringLiteral("br"));
    const int firma = q.column(QStringLiteral("firma"));
    const int trasat = q.column(QStringLiteral("trasat"));
    const int pmBanka = q.column(QStringLiteral("pm_banka"));
    std::vector<SpecRow> rows;
    for (; !q.eof(); q.next()) {
        SpecRow r;
        r.spec.value = q.asDouble(vrednost);
        r.spec.id = q.asInt(id);
        r.number = int(rows.size()) + 1;
        r.datum = q.asDate(datum);
        r.br = q.asText(br);
        r.firma = q.asText(firma);
        r.trasat = q.asText(trasat);
        r.pmBanka = q.asText(pmBanka);
        rows.push_back(std::move(r));
    }
    q.close();
    return rows;
}

std::vector<SpecChequeRow> SpecsStore::cheques(int specId) {
    Query& q = cheques_;
    q.bindInt(QStringLiteral("id_spec"), specId);
    q.open();
    const int id = q.column(QStringLiteral("id"));
    const int iznos = q.column(QStringLiteral("iznos"));
    const int idSpec = q.column(QStringLiteral("id_spec"));
    const int ozn = q.column(QStringLiteral("ozn"));
    const int serBr = q.column(QStringLiteral("ser_br"));
    const int brRn = q.column(QStringLiteral("br_rn"));
    const int dPrijema = q.column(QStringLiteral("d_prijema"));
    std::vector<SpecChequeRow> rows;
    for (; !q.eof(); q.next()) {
        SpecChequeRow r;
        r.cek.id = q.asInt(id);
        r.cek.iznos = q.asDouble(iznos);
        r.cek.id_spec = q.asInt(idSpec);
        r.cek.oznaka = q.asText(ozn);
        r.cek.ser_br = q.asText(serBr);
        r.cek.br_rn = q.asText(brRn);
        r.cek.d_prijema = q.asDate(dPrijema);
        r.number = int(rows.size()) + 1;
        rows.push_back(std::move(r));
    }
    q.close();
    return rows;
}

void SpecsStore::setKeepsDueDates(bool on, const QString& whyNot) {
    keepsDueDates_ = on;
    whyNotKept_ = on ? QString() : whyNot;
}

QString SpecsStore::dueDatesNotice() {
    if (keepsDueDates_ || noticeGiven_)
        return {};
    noticeGiven_ = true;
    QString text = QStringLiteral("Datum dospeća koji čekovi imaju pre kreiranja specifikacija "
                                  "neće biti zapamćen, pa ga ček skinut sa specifikacije neće "
                                  "dobiti nazad.");
    if (!whyNotKept_.isEmpty())
        text += QStringLiteral("\n\n") + whyNotKept_;
    return text;
}

// A cheque whose due date no longer is the one the run wrote (d_realizacije
// is that date) was corrected since by other means: that date is the one
// the user wants, and it stays.
void SpecsStore::giveBackDueDates(const QString& which) {
    Query q(db_); // id lists make a text of their own each time
    q.add(QStringLiteral(
        "update cekovi set d_dospeca=(select D.d_dospeca from cekovi_izvorno_dospece D "
        "where D.id_ceka=cekovi.id)"));
    q.add(QStringLiteral("where ") + which + QStringLiteral(" and d_dospeca=d_realizacije"));
    q.add(QStringLiteral("and exists (select 1 from cekovi_izvorno_dospece D where "
                         "D.id_ceka=cekovi.id)"));
    q.exec();
    q.clear();
    q.add(
        QStringLiteral("delete from cekovi_izvorno_dospece where id_ceka in (select id from cekovi "
                       "where ") +
        which + QLatin1Char(')'));
    q.exec();
}

void SpecsStore::remove(const std::vector<int>& specIds) {
    // The cheques come back among the unrealised ones, which a creation run
    // reads and marks realised under this lock.
    db_.lockForUpdate(ChequesStore::kSaveLock);
    const QString idList = fmt::idList(specIds);
    // Before the cheques leave: they are found by their specification.
    if (keepsDueDates_)
        giveBackDueDates(QStringLiteral("id_spec in (") + idList + QLatin1Char(')'));
    Query q(db_);
    q.add(QStringLiteral("update cekovi set id_spec=0,realizovano=false"));
    q.add(QStringLiteral("where id_spec in (") + idList + QStringLiteral(")"));
    q.exec();
    q.clear();
    q.add(QStringLiteral("DELETE FROM specifikacije"));
    q.add(QStringLiteral("where id in (") + idList + QStringLiteral(")"));
    q.exec();
    db_.commitRetain();
}

SpecsStore::TakeOut SpecsStore::takeOut(const std::vector<int>& chequeIds, int specId) {
    // The amounts are read under the lock of the specification (on the file
    // the write lock), so the sum is of the cheques as they leave, whatever
    // the list on the screen still shows of them, and no other program takes
    // the same cheques out in between. The lock of cheque saves keeps a
    // creation run from reading the unrealised cheques before they are
    // among them and realising them after.
    db_.lockForUpdate(specs::kSpecificationLock, specId);
    db_.lockForUpdate(ChequesStore::kSaveLock);
    TakeOut out;
    Query q(db_);
    q.add(QStringLiteral("select vrednost from specifikacije where id=:id"));
    q.bindInt(QStringLiteral("id"), specId);
    q.open();
    out.specFound = !q.eof();
    q.close();
    if (!out.specFound)
        return out;
    q.clear();
    q.add(QStringLiteral("select id from cekovi where id_spec=:id and id in (") +
          fmt::idList(chequeIds) + QLatin1Char(')'));
    q.bindInt(QStringLiteral("id"), specId);
    q.open();
    std::vector<int> onIt;
    for (; !q.eof(); q.next())
        onIt.push_back(q.asInt(0));
    q.close();
    for (int id : chequeIds)
        if (std::find(onIt.begin(), onIt.end(), id) == onIt.end())
            out.notOnIt.push_back(id);

    const QString idList = fmt::idList(onIt);
    if (!onIt.empty()) {
        q.clear();
        q.add(QStringLiteral("select sum(iznos) as izn from cekovi"));
        q.add(QStringLiteral("where id_spec=:id and id in (") + idList + QStringLiteral(")"));
        q.bindInt(QStringLiteral("id"), specId);
        q.open();
        const double sum = q.asDouble(QStringLiteral("izn"));
        if (keepsDueDates_)
            giveBackDueDates(QStringLiteral("id in (") + idList + QLatin1Char(')'));
        q.clear();
        q.add(QStringLiteral("update cekovi set id_spec=0,realizovano=false"));
        q.add(QStringLiteral("where id in (") + idList + QStringLiteral(")"));
        q.exec();
        q.clear();
        q.add(QStringLiteral("update specifikacije set vrednost=(vrednost-:izn)"));
        q.add(QStringLiteral("where id=:id"));
        q.bindInt(QStringLiteral("id"), specId);
        q.bindDouble(QStringLiteral("izn"), sum);
        q.exec();
    }
    q.clear();
    q.add(QStringLiteral("select vrednost from specifikacije where id=:id"));
    q.bindInt(QStringLiteral("id"), specId);
    q.open();
    out.value = q.asDouble(QStringLiteral("vrednost"));
    q.close();
    if (!onIt.empty())
        db_.commitRetain();
    return out;
}

std::vector<int> SpecsStore::create(const specs::CreationInput& in) {
    specs::CreationInput run = in;
    run.keepDueDates = keepsDueDates_;
    return specs::createSpecifications(db_, run);
}

bool SpecsStore::anyDue(const specs::CreationInput& in) {
    return specs::anyChequeDue(db_, in);
}

specs::LeftOut SpecsStore::leftOut(const specs::CreationInput& in, const QDate& today, int days) {
    const specs::LeftOut out = specs::leftOutOfRun(db_, in, today, days);
    db_.endIdleTransaction();
    return out;
}

QByteArray SpecsStore::wingsTransfer(const std::vector<int>& specIds) {
    Query q(db_);
    return wings::transferTextOf(q, specIds);
}
