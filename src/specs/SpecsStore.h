#pragma once

#include "Query.h"
#include "SpecCreation.h"
#include "SpecFilter.h"
#include "SpecRows.h"

#include <vector>

class Database;

// The statements of the specification register, on statement objects of the
// store's own; each change is one operation ended by one commit.
class SpecsStore {
public:
    explicit SpecsStore(Database& db);

    std::vector<SpecRow> list(const SpecFilter& f);
    std::vector<SpecChequeRow> cheques(int specId);
    // The specifications go and their cheques are unrealised again, in one
    // commit, under the lock of cheque saves, which a creation run holds
    // while it reads the unrealised cheques and realises them. A cheque
    // whose due date the run corrected gets its own back (keepsDueDates()).
    void remove(const std::vector<int>& specIds);
    // What became of taking cheques out of a specification.
    struct TakeOut {
        bool specFound = true;    // false: deleted since it was read, nothing written
        Money value;              // the specification's value after
        std::vector<int> notOnIt; // of the cheques asked for, those no longer on it
    };
    // The cheques still on the specification leave it, whose value drops by
    // their sum as the file holds their amounts (read before they leave it,
    // in the same transaction), in one commit, and get back the due dates
    // they had before the run, as remove() does. Those another PC has taken
    // off it since the list was read (and maybe put on another one, or
    // deleted) are left as they are.
    TakeOut takeOut(const std::vector<int>& chequeIds, int specId);
    // The automatic creation run (see SpecCreation.h), keeping the due dates
    // it corrects when the register can.
    std::vector<int> create(const specs::CreationInput& in);
    bool anyDue(const specs::CreationInput& in);
    // What a run over `in` would leave behind of the cheques whose period
    // of `days` has not ended by `today` (see SpecCreation.h). The read holds
    // no lock afterwards: it is made while a dialog waits for the user.
    specs::LeftOut leftOut(const specs::CreationInput& in, const QDate& today, int days);

    // Whether the due dates a creation run corrects are kept (in
    // cekovi_izvorno_dospece) and given back when the cheques leave their
    // specifications; the register decides at the start of the run.
    // `whyNot` (Serbian) says why they are not.
    void setKeepsDueDates(bool on, const QString& whyNot = {});
    bool keepsDueDates() const { return keepsDueDates_; }
    // The first time it is asked while the due dates are not kept: what the
    // user is told about it; empty after that, and while they are kept.
    QString dueDatesNotice();
    // The Wings transfer text of the cheques of these specifications.
    QByteArray wingsTransfer(const std::vector<int>& specIds);

private:
    Database& db_;
    // The two lists run at every load, compiled once; the cheques of the
    // Wings transfer, whose id list makes a text of its own each time.
    Query list_, cheques_, wingsCheques_;
    bool keepsDueDates_ = true;
    QString whyNotKept_;
    bool noticeGiven_ = false;

    // The cheques `which` ("id in (...)" or "id_spec in (...)") get back
    // the due dates kept for them, as long as they still carry the date the
    // run wrote; the kept dates are dropped.
    void giveBackDueDates(const QString& which);
};
