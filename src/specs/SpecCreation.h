#pragma once

#include "Money.h"

#include <QDate>
#include <vector>

class Database;

// The database side of the automatic creation of specifications, without
// any widget: the caller asks the user and shows the result.
namespace specs {

struct CreationInput {
    int firm = -1;              // id_firme of the cheques and the specifications
    int receivingBank = 0;      // id_prijemno
    QDate dueFrom, dueTo;       // cheques falling due in this range, both ends included
    QDate created;              // datum of the specifications
    QDate orderDue;             // dospece, and the realisation date of the cheques
    bool groupByBank = true;    // one specification per drawee bank (else per bank and unit)
    bool correctDueDate = true; // the cheques' due date becomes orderDue
    // The due dates the correction overwrites are kept in cekovi_izvorno_dospece,
    // so that a cheque leaving its specification gets its own back (off:
    // the register lacks the table).
    bool keepDueDates = true;
};

// The cheques a run over `in` leaves behind: the firm's unrealised cheques
// already due on `today` whose presentation period of `days` has not ended
// (DepositRule), but whose due date lies outside the run's range.
struct LeftOut {
    int count = 0;
    Money amount;
};
LeftOut leftOutOfRun(Database& db, const CreationInput& in, const QDate& today, int days);

// Whether the run would find a cheque to realise. Read without a lock: the
// run itself may still find none, when another PC realised them meanwhile.
bool anyChequeDue(Database& db, const CreationInput& in);

// One specification per group of the firm's unrealised cheques due in the
// range: numbered after the firm's highest number, linked to its cheques,
// which become realised; with the correction, the due dates they had are
// kept (keepDueDates). All groups are committed together. Returns the ids
// of the new specifications; none when no cheque is due (then nothing is
// written and nothing committed).
//
// Throws DbError when a statement fails; what the run wrote is then still
// uncommitted and the caller's error boundary rolls it back.
std::vector<int> createSpecifications(Database& db, const CreationInput& in);

// The lock (Database::lockForUpdate, keyed by the firm's id) of a firm's
// specification numbers.
inline constexpr int kNumbersLock = 2;
// The lock (keyed by its id) of a specification whose cheques are taken out.
inline constexpr int kSpecificationLock = 3;

} // namespace specs
