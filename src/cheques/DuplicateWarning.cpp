/*
 * Builds the question shown when a cheque about to be saved is already in the register, and puts
 * it to the user for each such cheque in turn. acceptDuplicates() walks the cheques being saved,
 * gathers the earlier ones that belong to each place, and hands the first of them and their number
 * to duplicateQuestion() for the text. The first No ends the walk, and the questions for later
 * cheques are not asked.
 */
#include "DuplicateWarning.h"

#include "Format.h"
#include "Interaction.h"

namespace {

// A text of spaces alone counts as empty too; any other text comes back untrimmed.
QString orDash(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

QString duplicateQuestion(const Cheque& cheque, int seriesPlace, const EarlierCheque& earlier,
                          int earlierCount) {
    QString unit = orDash(earlier.jedinica);
    if (!earlier.oznaka.trimmed().isEmpty())
        unit += QStringLiteral(" (") + earlier.oznaka + QLatin1Char(')');
    QString text;
    // Places count from 1, so 0 is free to mean a single cheque; the closing question makes the
    // same choice.
    if (seriesPlace > 0)
        text += QStringLiteral("Ček serije br. ") + QString::number(seriesPlace) +
                QStringLiteral(", ser.broj \"") + cheque.ser_br +
                QStringLiteral("\", broj računa \"") + cheque.br_rn +
                QStringLiteral("\", već postoji u evidenciji:\n\n");
    else
        text += QStringLiteral("Ček sa ser.brojem \"") + cheque.ser_br +
                QStringLiteral("\" i brojem računa \"") + cheque.br_rn +
                QStringLiteral("\" već postoji u evidenciji:\n\n");
    text += QStringLiteral("Firma: ") + orDash(earlier.firma) + QLatin1Char('\n');
    text += QStringLiteral("Jedinica: ") + unit + QLatin1Char('\n');
    text +=
        QStringLiteral("Datum prijema: ") + fmt::listDate(earlier.d_prijema) + QLatin1Char('\n');
    text +=
        QStringLiteral("Datum dospeća: ") + fmt::listDate(earlier.d_dospeca) + QLatin1Char('\n');
    text += QStringLiteral("Iznos: ") + fmt::money(earlier.iznos) + QStringLiteral(" rsd\n");
    text += earlier.realizovano
                ? QStringLiteral("Realizovan: DA, na dan ") + fmt::listDate(earlier.d_realizacije)
                : QStringLiteral("Realizovan: NE");
    text += QLatin1Char('\n');
    if (earlierCount > 1)
        text += QStringLiteral("(takvih čekova u evidenciji ima ") + QString::number(earlierCount) +
                QStringLiteral("; prikazan je prvi uneti)\n");
    text += seriesPlace > 0 ? QStringLiteral("\nSigurno želite sačuvati seriju i sa ovim čekom?")
                            : QStringLiteral("\nSigurno želite sačuvati ovaj ček?");
    return text;
}

bool acceptDuplicates(Interaction& ui, const std::vector<Cheque>& cheques, bool series,
                      const std::vector<EarlierCheque>& found) {
    for (int place = 0; place < int(cheques.size()); ++place) {
        const EarlierCheque* first = nullptr;
        int count = 0;
        // `position` is an index into `cheques`, from 0. With entries at positions 1, 1 and 2,
        // place 1 takes the first two: one question with count 2, which in a series calls the
        // cheque no. 2. Entries of different cheques may be mixed, but those of one cheque must
        // keep their id order.
        for (const EarlierCheque& e : found) {
            if (e.position != place)
                continue;
            if (!first)
                first = &e; // the oldest: they come ordered by id
            ++count;
        }
        if (!first)
            continue;
        // The question comes unasked in the middle of typing: Enter, typed
        // on from the last field, must not store the cheque a second time.
        if (!ui.askYesNo(
                QStringLiteral("Provera"),
                duplicateQuestion(cheques[size_t(place)], series ? place + 1 : 0, *first, count),
                Interaction::Preselected::No))
            return false;
    }
    return true;
}
