#pragma once

#include "SpecFilter.h"

class Query;

// The payment orders of the selected specifications that match the filter
// and the date range, with the firm's, drawee's and receiving bank's names,
// places and accounts (the dataset "orders" of nalog_prenos.lrf). Closes the
// query, clears it, adds the statement's lines and binds its parameters; the
// caller runs it. Only ids from the program's own lists are written into the
// text.
void paymentOrderStatement(Query& q, const SpecSelection& s);
