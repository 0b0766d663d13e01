#include "ChequesStore.h"

#include "AccountNumber.h"
#include "Database.h"
#include "Format.h"
#include "QueryRecords.h"

#include <QHash>
#include <algorithm>

namespace {

// The one copy of a text that many rows show.
QString sharedText(QSet<QString>& texts, const QString& text) {
    const auto it = texts.constFind(text);
    if (it != texts.constEnd())
        return *it;
    texts.insert(text);
    return text;
}

// A row of the cheque list, numbered from 1 in the order the engine returns
// them. The firm name and unit code follow from the ids within one
// statement, so each is read and kept once however many rows share it.
class ChequeListReader {
public:
    using Record = ChequeRow;
    ChequeListReader(const Query& q, QSet<QString>& texts)
        : texts_(texts), blank_(sharedText(texts, QStringLiteral(" "))),
          id_(q.column(QStringLiteral("id"))), firm_(q.column(QStringLiteral("id_firme"))),
          unit_(q.column(QStringLiteral("id_radnje"))), bank_(q.column(QStringLiteral("id_banke"))),
          done_(q.column(QStringLiteral("realizovano"))),
          doneOn_(q.column(QStringLiteral("d_realizacije"))),
          received_(q.column(QStringLiteral("d_prijema"))),
          due_(q.column(QStringLiteral("d_dospeca"))), serial_(q.column(QStringLiteral("ser_br"))),
          name_(q.column(QStringLiteral("firma"))), code_(q.column(QStringLiteral("oznaka"))),
          account_(q.column(QStringLiteral("br_rn"))), amount_(q.column(QStringLiteral("iznos"))) {}

    ChequeRow operator()(const Query& q) {
        ChequeRow r;
        Cheque& c = r.cek;
        c.id = q.asInt(id_);
        c.id_firme = q.asInt(firm_);
        c.id_radnje = q.asInt(unit_);
        c.id_banke = q.asInt(bank_);
        c.realizovano = q.asBool(done_);
        c.d_realizacije = q.asDate(doneOn_);
        c.d_prijema = q.asDate(received_);
        c.d_dospeca = q.asDate(due_);
        c.ser_br = q.asText(serial_);
        auto firm = firmNames_.constFind(c.id_firme);
        if (firm == firmNames_.constEnd())
            firm = firmNames_.insert(c.id_firme, sharedText(texts_, q.asText(name_)));
        c.firma = *firm;
        auto unit = unitCodes_.constFind(c.id_radnje);
        if (unit == unitCodes_.constEnd()) {
            const QString code = q.asText(code_);
            unit =
                unitCodes_.insert(c.id_radnje, code.isEmpty() ? blank_ : sharedText(texts_, code));
        }
        c.oznaka = *unit;
        c.br_rn = q.asText(account_);
        if (c.br_rn.isEmpty())
            c.br_rn = blank_;
        c.iznos = q.asMoney(amount_);
        r.number = ++rows_;
        return r;
    }

private:
    QSet<QString>& texts_;
    const QString blank_;
    QHash<qint32, QString> firmNames_;
    QHash<qint32, QString> unitCodes_;
    int rows_ = 0;
    int id_, firm_, unit_, bank_, done_, doneOn_, received_, due_, serial_, name_, code_, account_,
        amount_;
};

// A cheque already in the register that one being saved may repeat; the
// caller compares its account.
struct EarlierChequeReader {
    using Record = EarlierCheque;
    explicit EarlierChequeReader(const Query& q)
        : position(q.column(QStringLiteral("polozaj"))), id(q.column(QStringLiteral("id"))),
          serBr(q.column(QStringLiteral("ser_br"))), brRn(q.column(QStringLiteral("br_rn"))),
          firma(q.column(QStringLiteral("firma"))), jedinica(q.column(QStringLiteral("jedinica"))),
          oznaka(q.column(QStringLiteral("oznaka"))),
          dPrijema(q.column(QStringLiteral("d_prijema"))),
          dDospeca(q.column(QStringLiteral("d_dospeca"))), iznos(q.column(QStringLiteral("iznos"))),
          realizovano(q.column(QStringLiteral("realizovano"))),
          dRealizacije(q.column(QStringLiteral("d_realizacije"))) {}
    EarlierCheque operator()(const Query& q) const {
        EarlierCheque e;
        e.position = q.asInt(position);
        e.id = q.asInt(id);
        e.ser_br = q.asText(serBr);
        e.br_rn = q.asText(brRn);
        e.firma = q.asText(firma);
        e.jedinica = q.asText(jedinica);
        e.oznaka = q.asText(oznaka);
        e.d_prijema = q.asDate(dPrijema);
        e.d_dospeca = q.asDate(dDospeca);
        e.iznos = q.asMoney(iznos);
        e.realizovano = q.asBool(realizovano);
        e.d_realizacije = q.asDate(dRealizacije);
        return e;
    }
    int position, id, serBr, brRn, firma, jedinica, oznaka, dPrijema, dDospeca, iznos, realizovano,
        dRealizacije;
};

// The count of cheques whose deposit deadline ends soon, and their receipt
// dates.
struct DeadlineReader {
    using Record = DeadlineNotice;
    explicit DeadlineReader(const Query& q)
        : count(q.column(QStringLiteral("broj"))), from(q.column(QStringLiteral("prijem_od"))),
          to(q.column(QStringLiteral("prijem_do"))) {}
    DeadlineNotice operator()(const Query& q) const {
        DeadlineNotice n;
        n.count = q.asInt(count);
        if (n.count > 0) {
            n.receivedFrom = q.asDate(from);
            n.receivedTo = q.asDate(to);
        }
        return n;
    }
    int count, from, to;
};

// The serial number's filter ignores the case of ASCII letters alone, as
// "like" does on the file: both engines' upper() of the stored text changes
// only those (a server compares ser_br in the collation "C"), and "like" on
// a server minds the case.
QString upperAscii(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

// The filter finds the serial number's text as typed: "%", "_" and the
// escape character itself match only themselves.
QString likeContaining(const QString& text) {
    QString pattern = QStringLiteral("%");
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

// What the duplicate check compares: the serial number without blanks and
// with capital ASCII letters, as the index cekovi_ser_br holds it.
QString serialKey(const QString& serial) {
    return upperAscii(serial).remove(QLatin1Char(' '));
}

// The key of a serial number's lock: the same on every PC and every run
// (FNV-1a of its compared form). Two serials that share a key only wait for
// each other.
qint32 serialLockKey(const QString& serial) {
    quint32 h = 2166136261u;
    for (const char c : serialKey(serial).toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

} // namespace

QString ChequesStore::shared(const QString& text) {
    return sharedText(sharedTexts_, text);
}

ChequesStore::ChequesStore(Database& db)
    : db_(db), list_(db), insert_(db), update_(db), updated_(db), lookup_(db), realised_(db),
      endingDeadlines_(db) {
    realised_.add(QStringLiteral("select realizovano from cekovi where id=:id"));
    endingDeadlines_.add(QStringLiteral("select count(*) as broj,min(d_prijema) as prijem_od,"));
    endingDeadlines_.add(
        QStringLiteral("max(d_prijema) as prijem_do from cekovi where realizovano=false"));
    endingDeadlines_.add(QStringLiteral("and (d_dospeca >=:dod and d_dospeca <=:ddo)"));
    insert_.add(
        QStringLiteral("INSERT INTO cekovi "
                       "(id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,ser_br,br_rn)"));
    insert_.add(
        QStringLiteral("VALUES (:id_firme,:id_radnje,:id_banke,:iznos,:d_prijema,:d_dospeca,"
                       ":ser_br,:br_rn) RETURNING id"));
    update_.add(QStringLiteral(
        "UPDATE cekovi SET id_firme=:id_firme,id_radnje=:id_radnje,id_banke=:id_banke,"));
    update_.add(QStringLiteral(
        "iznos=:iznos,d_prijema=:d_prijema,d_dospeca=:d_dospeca,ser_br=:ser_br,br_rn=:br_rn"));
    update_.add(QStringLiteral("where id=:id"));
    addReadBack(updated_);
    updated_.add(QStringLiteral("from cekovi C where id=:id limit 1"));
    for (Query* q : {&list_, &insert_, &update_, &updated_, &lookup_})
        q->setKeepPrepared(true);
}

std::vector<ChequeRow> ChequesStore::list(const ChequeFilter& f, std::size_t expectedRows) {
    QString conditions;
    if (!f.serial.isEmpty())
        conditions += QStringLiteral(" and upper(C.ser_br) like :ser_br escape '\\'");
    if (f.firm)
        conditions += QStringLiteral(" and C.id_firme=") + QString::number(*f.firm);
    if (f.unit)
        conditions += QStringLiteral(" and C.id_radnje=") + QString::number(*f.unit);
    if (f.bank)
        conditions += QStringLiteral(" and C.id_banke=") + QString::number(*f.bank);
    if (f.onlyUnrealised)
        conditions += QStringLiteral(" and C.realizovano=false");
    const bool specified = f.specifiedFrom.isValid() && f.specifiedTo.isValid();
    if (specified)
        conditions += QStringLiteral(" and C.realizovano=true and C.id_spec in (select id from "
                                     "specifikacije where datum>=:dsOD and datum<=:dsDO)");

    Query& q = list_;
    q.clear();
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where id=C.id_firme) as firma,"));
    q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka"));
    q.add(QStringLiteral("from cekovi C where 1=1"));
    if (!conditions.isEmpty())
        q.add(conditions);
    q.add(QStringLiteral("and (c.d_prijema >=:dpOD and c.d_prijema<=:dpDO)"));
    q.add(QStringLiteral("and (c.d_dospeca >=:ddOD and c.d_dospeca<=:ddDO)"));
    // The file reads them through an index on the due date; the order
    // written for it too would make a register without that index sort the
    // whole list at every load.
    q.addOnServer(QStringLiteral("order by C.d_dospeca,C.id"));
    if (!f.serial.isEmpty())
        q.bindText(QStringLiteral("ser_br"), likeContaining(upperAscii(f.serial)));
    q.bindDate(QStringLiteral("dpOD"), f.receivedFrom);
    q.bindDate(QStringLiteral("dpDO"), f.receivedTo);
    q.bindDate(QStringLiteral("ddOD"), f.dueFrom);
    q.bindDate(QStringLiteral("ddDO"), f.dueTo);
    if (specified) {
        q.bindDate(QStringLiteral("dsOD"), f.specifiedFrom);
        q.bindDate(QStringLiteral("dsDO"), f.specifiedTo);
    }
    std::vector<ChequeRow> rows;
    rows.reserve(expectedRows); // a reload usually brings about as many
    forEachRecord<ChequeListReader>(
        q, [&rows](ChequeRow&& r) { rows.push_back(std::move(r)); }, sharedTexts_);
    rows.shrink_to_fit();
    return rows;
}

// The values a cheque's insert and update write, by their parameters.
void ChequesStore::bindCheque(Query& q, const Cheque& c) {
    q.bindInt(QStringLiteral("id_firme"), c.id_firme);
    q.bindInt(QStringLiteral("id_radnje"), c.id_radnje);
    q.bindInt(QStringLiteral("id_banke"), c.id_banke);
    q.bindMoney(QStringLiteral("iznos"), c.iznos);
    q.bindDate(QStringLiteral("d_prijema"), c.d_prijema);
    q.bindDate(QStringLiteral("d_dospeca"), c.d_dospeca);
    q.bindText(QStringLiteral("ser_br"), c.ser_br);
    q.bindText(QStringLiteral("br_rn"), c.br_rn);
}

// The id, firm name and unit code read back after a write.
void ChequesStore::readBack(const Query& q, Cheque& c) {
    c.id = q.asInt(QStringLiteral("id"));
    c.firma = shared(q.asText(QStringLiteral("firma")));
    c.oznaka = shared(q.asText(QStringLiteral("oznaka")));
}

void ChequesStore::addReadBack(Query& q) {
    q.add(QStringLiteral("select id,(select naziv from firme where id=C.id_firme) as firma,"));
    q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka"));
}

qint32 ChequesStore::insertRow(const Cheque& c) {
    bindCheque(insert_, c);
    // The id of this row, not the highest: another PC may insert meanwhile.
    insert_.open();
    const qint32 id = insert_.asInt(0);
    insert_.close();
    return id;
}

void ChequesStore::readBack(Cheque& c) {
    Query& q = updated_;
    q.bindInt(QStringLiteral("id"), c.id);
    q.open();
    if (!q.eof())
        readBack(q, c);
    q.close();
}

void ChequesStore::lockSaves(const QStringList& serials) {
    db_.lockShared(kSaveLock);
    std::vector<qint32> keys;
    for (const QString& s : serials)
        keys.push_back(serialLockKey(s));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const qint32 key : keys)
        db_.lockForUpdate(kSerialLock, key);
}

void ChequesStore::insert(Cheque& c) {
    insert(c, {});
}

void ChequesStore::insert(Cheque& c, const std::function<void(qint32 id)>& alongside) {
    // After a duplicate check in the same transaction: nobody saves the same
    // cheque between the check and this insert.
    lockSaves({c.ser_br});
    c.id = insertRow(c);
    if (alongside)
        alongside(c.id);
    db_.commitRetain();
    readBack(c);
}

void ChequesStore::insertSeries(std::vector<Cheque>& series) {
    if (series.empty())
        return;
    try {
        QStringList serials;
        for (const Cheque& c : series)
            serials << c.ser_br;
        lockSaves(serials);
        for (Cheque& c : series)
            c.id = insertRow(c);
        for (Cheque& c : series)
            readBack(c);
        db_.commitRetain();
    } catch (...) {
        // Nothing of a series is kept unless all of it is: not even by a
        // later commit of another operation.
        for (Cheque& c : series)
            c.id = 0;
        db_.rollback();
        throw;
    }
}

ChequesStore::Correction ChequesStore::update(Cheque& c) {
    lockSaves({c.ser_br});
    Query& q = realised_;
    q.bindInt(QStringLiteral("id"), c.id);
    q.open();
    const Correction state = q.eof()       ? Correction::Missing
                             : q.asBool(0) ? Correction::Realised
                                           : Correction::Saved;
    q.close();
    if (state != Correction::Saved)
        return state;
    bindCheque(update_, c);
    update_.bindInt(QStringLiteral("id"), c.id);
    update_.exec();
    db_.commitRetain();
    readBack(c);
    return state;
}

std::vector<int> ChequesStore::remove(const std::vector<int>& ids) {
    db_.lockShared(kSaveLock);
    // The id lists make a text of their own each time.
    Query q(db_);
    q.add(QStringLiteral("select id from cekovi where realizovano=true and id in (") +
          fmt::idList(ids) + QLatin1Char(')'));
    const std::vector<int> realised = readRecords<IdReader>(q);
    std::vector<int> going;
    for (int id : ids)
        if (std::find(realised.begin(), realised.end(), id) == realised.end())
            going.push_back(id);
    q.clear();
    q.add(QStringLiteral("DELETE from cekovi where id in (") + fmt::idList(going) +
          QLatin1Char(')'));
    q.exec();
    db_.commitRetain();
    return realised;
}

std::vector<EarlierCheque>
ChequesStore::findDuplicates(const QString& account, const QStringList& serials, qint32 exceptId) {
    std::vector<EarlierCheque> found;
    if (serials.isEmpty())
        return found;
    // The serial numbers compared without blanks and with capital letters.
    // The stored serial number written this way is what the index
    // cekovi_ser_br holds, so the engine looks the candidates up there when
    // the file has it. Each serial asked about is written so here and bound
    // as it is: both engines' upper() of the stored text changes ASCII
    // letters alone, while a server's upper() of a bound text would follow
    // the database's locale and also change č to Č. The few candidates are then compared by account
    // here, in the form the account check writes, which the engine does not know: accounts are
    // stored as typed while that check is off.
    const auto key = [](const QString& operand) {
        return QStringLiteral("replace(upper(") + operand + QStringLiteral("),' ','')");
    };
    QString within;
    QString position;
    for (int i = 0; i < serials.size(); ++i) {
        const QString asked = QStringLiteral(":ser_br") + QString::number(i);
        if (i > 0)
            within += QLatin1Char(',');
        within += asked;
        position +=
            QStringLiteral(" when ") + asked + QStringLiteral(" then ") + QString::number(i);
    }
    // The lookup and the save after it share one transaction holding the
    // lock of cheque saves (on the file the write lock), so no other program
    // stores the same cheque in between, and on the file the save need not
    // trade a reading transaction for a writing one. Nothing is written
    // here: the transaction ends before any question (or with the handler)
    // when no save follows.
    lockSaves(serials);
    Query& q = lookup_;
    q.clear();
    q.add(QStringLiteral("select C.id,C.ser_br,C.br_rn,C.iznos,C.d_prijema,C.d_dospeca,"
                         "C.realizovano,C.d_realizacije,"));
    q.add(QStringLiteral("(select naziv from firme where id=C.id_firme) as firma,"));
    q.add(QStringLiteral("(select naziv from radnje where id=C.id_radnje) as jedinica,"));
    q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka,"));
    q.add(QStringLiteral("case ") + key(QStringLiteral("C.ser_br")) + position +
          QStringLiteral(" end as polozaj"));
    q.add(QStringLiteral("from cekovi C"));
    q.add(QStringLiteral("where ") + key(QStringLiteral("C.ser_br")) + QStringLiteral(" in (") +
          within + QLatin1Char(')'));
    q.add(QStringLiteral("and C.id<>:id"));
    q.add(QStringLiteral("order by C.id"));
    for (int i = 0; i < serials.size(); ++i)
        q.bindText(QStringLiteral("ser_br") + QString::number(i), serialKey(serials[i]));
    q.bindInt(QStringLiteral("id"), exceptId);
    const QString accountAsked = accountKey(account);
    forEachRecord<EarlierChequeReader>(q, [&found, &accountAsked](EarlierCheque&& e) {
        if (accountKey(e.br_rn) == accountAsked)
            found.push_back(std::move(e));
    });
    return found;
}

DeadlineNotice ChequesStore::endingDeadlines(const DepositRule& rule) {
    const QDate dueFrom = rule.endingDueFrom();
    const QDate dueTo = rule.endingDueTo();
    Query& q = endingDeadlines_;
    q.bindDate(QStringLiteral("dod"), dueFrom);
    q.bindDate(QStringLiteral("ddo"), dueTo);
    DeadlineNotice n = readFirstRecord<DeadlineReader>(q).value_or(DeadlineNotice{});
    n.dueFrom = dueFrom;
    n.dueTo = dueTo;
    return n;
}
