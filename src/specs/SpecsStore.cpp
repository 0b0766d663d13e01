#include "SpecsStore.h"

#include "ChequesStore.h"
#include "Database.h"
#include "Format.h"
#include "QueryRecords.h"
#include "WingsTransfer.h"

#include <algorithm>

namespace {

// A row of the specification list, numbered from 1 in the order the engine
// returns them.
class SpecRowReader {
public:
    using Record = SpecRow;
    explicit SpecRowReader(const Query& q)
        : id_(q.column(QStringLiteral("id"))), vrednost_(q.column(QStringLiteral("vrednost"))),
          datum_(q.column(QStringLiteral("datum"))), br_(q.column(QStringLiteral("br"))),
          firma_(q.column(QStringLiteral("firma"))), trasat_(q.column(QStringLiteral("trasat"))),
          pmBanka_(q.column(QStringLiteral("pm_banka"))) {}
    SpecRow operator()(const Query& q) {
        SpecRow r;
        r.spec.value = q.asMoney(vrednost_);
        r.spec.id = q.asInt(id_);
        r.number = ++rows_;
        r.datum = q.asDate(datum_);
        r.br = q.asText(br_);
        r.firma = q.asText(firma_);
        r.trasat = q.asText(trasat_);
        r.pmBanka = q.asText(pmBanka_);
        return r;
    }

private:
    int rows_ = 0;
    int id_, vrednost_, datum_, br_, firma_, trasat_, pmBanka_;
};

// A row of the cheque list of one specification, numbered from 1.
class SpecChequeReader {
public:
    using Record = SpecChequeRow;
    explicit SpecChequeReader(const Query& q)
        : id_(q.column(QStringLiteral("id"))), iznos_(q.column(QStringLiteral("iznos"))),
          idSpec_(q.column(QStringLiteral("id_spec"))), ozn_(q.column(QStringLiteral("ozn"))),
          serBr_(q.column(QStringLiteral("ser_br"))), brRn_(q.column(QStringLiteral("br_rn"))),
          dPrijema_(q.column(QStringLiteral("d_prijema"))) {}
    SpecChequeRow operator()(const Query& q) {
        SpecChequeRow r;
        r.cek.id = q.asInt(id_);
        r.cek.iznos = q.asMoney(iznos_);
        r.cek.id_spec = q.asInt(idSpec_);
        r.cek.oznaka = q.asText(ozn_);
        r.cek.ser_br = q.asText(serBr_);
        r.cek.br_rn = q.asText(brRn_);
        r.cek.d_prijema = q.asDate(dPrijema_);
        r.number = ++rows_;
        return r;
    }

private:
    int rows_ = 0;
    int id_, iznos_, idSpec_, ozn_, serBr_, brRn_, dPrijema_;
};

} // namespace

SpecsStore::SpecsStore(Database& db) : db_(db), list_(db), cheques_(db), wingsCheques_(db) {
    // In the order of entry on both engines (a server would give a cheque
    // taken out and put back last).
    cheques_.add(QStringLiteral("select *,(select oznaka from radnje where id=C.id_radnje) as ozn "
                                "from cekovi C where id_spec=:id_spec"));
    cheques_.add(QStringLiteral("order by C.id"));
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
    // is chosen, otherwise through the index on the date; the order written
    // for it too would make a register without those indexes sort the list.
    q.addOnServer(f.firm ? QStringLiteral("order by S.br NULLS FIRST,S.id")
                         : QStringLiteral("order by S.datum,S.id"));
    q.bindDateTime(QStringLiteral("dod"), f.from);
    q.bindDateTime(QStringLiteral("ddo"), f.to);
    return readRecords<SpecRowReader>(q);
}

std::vector<SpecChequeRow> SpecsStore::cheques(int specId) {
    cheques_.bindInt(QStringLiteral("id_spec"), specId);
    return readRecords<SpecChequeReader>(cheques_);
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
    const std::vector<int> onIt = readRecords<IdReader>(q);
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
        const Money sum = q.asMoney(QStringLiteral("izn"));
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
        q.bindMoney(QStringLiteral("izn"), sum);
        q.exec();
    }
    q.clear();
    q.add(QStringLiteral("select vrednost from specifikacije where id=:id"));
    q.bindInt(QStringLiteral("id"), specId);
    q.open();
    out.value = q.asMoney(QStringLiteral("vrednost"));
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
    Query& q = wingsCheques_;
    q.clear();
    q.add(QStringLiteral("select *,(select ozn_wings from radnje where id=CE.id_radnje) as "
                         "Partner"));
    q.add(QStringLiteral("from cekovi CE where id_spec in (") + fmt::idList(specIds) +
          QStringLiteral(")"));
    // The file reads them through the index on the specification, its ids
    // in ascending order, each one's cheques in the order of entry; without
    // that index it reads the table in the order of entry and would have to
    // sort a large selection.
    q.addOnServer(QStringLiteral("order by CE.id_spec,CE.id"));
    // Each row goes into the text as it is read: a selection of many
    // thousand cheques is not held twice.
    const QueryCloser closer(q);
    q.open();
    const int partner = q.column(QStringLiteral("Partner"));
    const int amount = q.column(QStringLiteral("Iznos"));
    const int unit = q.column(QStringLiteral("id_radnje"));
    wings::TransferText text;
    for (; !q.eof(); q.next())
        text.add(q.asInt(unit), q.asDouble(amount), [&q, partner] { return q.asText(partner); });
    return text.take();
}
