#include "ChequeRules.h"

#include "Format.h"

#include <algorithm>

std::optional<QString> amountRefusal(Money amount, double limitMin, double limitMax) {
    if (amount <= Money())
        return QStringLiteral("Iznos čeka mora biti veći od nule!");
    // The limits as the options hold them, to the para as they are shown.
    if (amount > Money::fromDinars(limitMax) || amount < Money::fromDinars(limitMin))
        return QStringLiteral("Iznos čeka mora biti u opsegu od ") + fmt::money(limitMin) +
               QStringLiteral(" do ") + fmt::money(limitMax) + QLatin1Char('!');
    return std::nullopt;
}

std::optional<QString> serialAfter(const QString& first, int steps) {
    const QString serial = first.trimmed();
    qsizetype start = serial.size();
    while (start > 0 && serial[start - 1] >= u'0' && serial[start - 1] <= u'9')
        --start;
    if (start == serial.size() || steps < 0)
        return std::nullopt;
    // Added digit by digit, so a number of any length keeps its zeros.
    QString number = serial.mid(start);
    int carry = steps;
    for (qsizetype i = number.size() - 1; i >= 0 && carry > 0; --i) {
        const int sum = (number[i].unicode() - u'0') + carry;
        number[i] = QChar(char16_t(u'0' + sum % 10));
        carry = sum / 10;
    }
    if (carry > 0)
        number.prepend(QString::number(carry));
    return serial.left(start) + number;
}

QDate monthlyDue(const QDate& first, int months) {
    // QDate::addMonths keeps the day and falls back to the month's last day.
    return first.addMonths(months);
}

std::optional<std::vector<Cheque>> chequeSeries(const Cheque& first, int count) {
    std::vector<Cheque> series;
    series.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        std::optional<QString> serial = serialAfter(first.ser_br, i);
        if (!serial)
            return std::nullopt;
        Cheque& c = series.emplace_back(first);
        c.ser_br = *serial;
        c.d_dospeca = monthlyDue(first.d_dospeca, i);
    }
    return series;
}
