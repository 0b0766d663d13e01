#pragma once

#include "Cheque.h"
#include "ChequesStore.h"

#include <QString>
#include <vector>

class Interaction;

// The question about a cheque that is already in the register: the cheque
// being saved (its place in a series, from 1, or 0 for a single cheque), the
// earlier one with its firm, unit, dates, amount and realised state, and how
// many such cheques there are in all.
QString duplicateQuestion(const Cheque& cheque, int seriesPlace, const EarlierCheque& earlier,
                          int earlierCount);

// Asks, titled "Provera", about each of `cheques` that `found` names (in the
// order of `cheques`, one question per cheque, No preselected): true when none
// is in the register or the user answered Yes to every question, false at the
// first No.
bool acceptDuplicates(Interaction& ui, const std::vector<Cheque>& cheques, bool series,
                      const std::vector<EarlierCheque>& found);
