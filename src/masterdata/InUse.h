#pragma once

#include <QString>
#include <QtGlobal>

// What refers to a firm, a business unit or a bank: cheques and
// specifications. One that any of them refers to is not deleted, so no
// cheque or specification is left without its firm, unit or bank.
struct InUse {
    int cheques = 0;
    int specifications = 0;
    bool any() const { return cheques > 0 || specifications > 0; }
};

// The lock (Database::lockForUpdate) of every change that makes a firm, a
// unit or a bank used: cheque saves and the creation of specifications hold
// it as the lock of cheque saves. A deletion counts what uses the row and
// deletes it under the same lock, so no other PC saves a cheque for it
// between the count and the deletion: the deletion waits for a save under
// way and counts its cheque. (A save that comes after the deletion, from a
// dialog opened before it, is not checked against it here.)
inline constexpr qint32 kInUseLock = 1;

// The refusal of a deletion; `what` names the row as the sentence's object
// ("Firmu", "Poslovnu jedinicu", "Banku").
QString deletionRefusal(const QString& what, const InUse& use);
