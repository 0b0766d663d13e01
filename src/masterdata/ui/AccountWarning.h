#pragma once

#include <QString>

class Interaction;

// An account typed for a firm or a bank is printed on the payment orders as
// it is typed. Whether to keep it: at once when its control digits are right
// by the rule of the cheques' accounts (canonicalAccount), or when nothing
// is typed; otherwise the user is warned and answers Yes to keep it anyway.
bool keepAccount(Interaction& ui, const QString& typed);
