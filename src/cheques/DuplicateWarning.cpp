#include "DuplicateWarning.h"

#include "Format.h"
#include "Interaction.h"
#include "ReturnRules.h"

namespace {

QString orDash(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

QString duplicateQuestion(const Cheque& cheque, int seriesPlace, const EarlierCheque& earlier,
                          int earlierCount, const QString& also) {
    QString unit = orDash(earlier.jedinica);
    if (!earlier.oznaka.trimmed().isEmpty())
        unit += QStringLiteral(" (") + earlier.oznaka + QLatin1Char(')');
    QString text;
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
    if (!also.isEmpty())
        text += QLatin1Char('\n') + also + QLatin1Char('\n');
    text += seriesPlace > 0 ? QStringLiteral("\nSigurno želite sačuvati seriju i sa ovim čekom?")
                            : QStringLiteral("\nSigurno želite sačuvati ovaj ček?");
    return text;
}

bool acceptDuplicates(Interaction& ui, const std::vector<Cheque>& cheques, bool series,
                      const std::vector<EarlierCheque>& found) {
    return acceptSaveWarnings(ui, cheques, series, found, {});
}

bool acceptSaveWarnings(Interaction& ui, const std::vector<Cheque>& cheques, bool series,
                        const std::vector<EarlierCheque>& found, const OpenReturns& open) {
    // The drawer's returns are named once, in the first question asked.
    QString returned =
        open.count > 0 && !cheques.empty()
            ? returns::openReturnsNotice(cheques.front().br_rn, open)
            : QString();
    for (int place = 0; place < int(cheques.size()); ++place) {
        const EarlierCheque* first = nullptr;
        int count = 0;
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
        if (!ui.askYesNo(QStringLiteral("Provera"),
                         duplicateQuestion(cheques[size_t(place)], series ? place + 1 : 0, *first,
                                           count, returned),
                         Interaction::Preselected::No))
            return false;
        returned.clear();
    }
    if (returned.isEmpty())
        return true;
    // No cheque is in the register, but the drawer's returns are: asked as
    // the duplicate is, and for the same reason No first.
    return ui.askYesNo(QStringLiteral("Provera"),
                       returned + (series ? QStringLiteral("\n\nSigurno želite sačuvati seriju?")
                                          : QStringLiteral("\n\nSigurno želite sačuvati ovaj ček?")),
                       Interaction::Preselected::No);
}
