#pragma once

#include "ChequeListStore.h"

// Where the cheque register sends the printed lists of the selection it
// chose: the report run and its preview on the screen, a record in the
// tests. Each list needs a firm in the filter; one without says so.
class ChequePrinting {
public:
    virtual ~ChequePrinting() = default;
    // "Specifikacija čekova".
    virtual void printChequeList(const ChequeSelection& selection) = 0;
    // "Rekapitulacija po poslovnim jedinicama".
    virtual void printRecapitulation(const ChequeSelection& selection) = 0;
};
