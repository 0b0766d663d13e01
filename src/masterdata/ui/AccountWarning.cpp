#include "AccountWarning.h"

#include "AccountNumber.h"
#include "Interaction.h"

namespace {

// The account as the question shows it: a pasted page of text is cut short.
QString shown(const QString& typed) {
    constexpr int kLongest = 60;
    return typed.size() <= kLongest ? typed : typed.left(kLongest) + QChar(0x2026);
}

} // namespace

bool keepAccount(Interaction& ui, const QString& typed) {
    if (typed.isEmpty() || canonicalAccount(typed))
        return true;
    return ui.askYesNo(QStringLiteral("Provera"),
                       QStringLiteral("Broj računa \"%1\" nije ispravan (kontrolni broj se ne "
                                      "slaže).\nDa li ipak želite da ga sačuvate?")
                           .arg(shown(typed)));
}
