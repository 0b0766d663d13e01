/*
 * Turns a typed page list into 0-based page indexes. Semicolons become commas, the text is split,
 * and each item is read as one number or as a range whose open side is filled in. The first bad
 * item ends the parsing without a result, so pages gathered from earlier items are dropped.
 */
#include "PageRange.h"

#include <QStringList>
#include <algorithm>

namespace report {

namespace {

// Gives a 1-based number, or nothing for zero, a negative, other text or a value too big for int.
std::optional<int> pageNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

std::optional<QList<int>> failWith(QString* error, const QString& message) {
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<QList<int>> parsePageRange(const QString& text, int pageCount, QString* error) {
    QList<int> pages;
    if (text.trimmed().isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            pages.append(i);
        if (error)
            error->clear();
        return pages;
    }
    QString normalized = text;
    normalized.replace(QLatin1Char(';'), QLatin1Char(','));
    const QStringList items = normalized.split(QLatin1Char(','));
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            return failWith(error, QStringLiteral("Neispravan spisak stranica: \"%1\".").arg(text));
        // The first dash separates: in "1-2-3" the right side is "2-3", which is no number, so the
        // item fails.
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        int from = 0;
        int to = 0;
        if (dash < 0) {
            const auto n = pageNumber(item);
            if (!n)
                return failWith(error,
                                QStringLiteral("Neispravan spisak stranica: \"%1\".").arg(text));
            from = to = *n;
        } else {
            const QString left = item.left(dash).trimmed();
            const QString right = item.mid(dash + 1).trimmed();
            const auto a = left.isEmpty() ? std::optional<int>(1) : pageNumber(left);
            // An open end takes the larger of the page count and the start. With 3 pages "5-"
            // becomes 5 to 5, passes the order check and is then reported as a page that does not
            // exist, not as a malformed list.
            const auto b = right.isEmpty() ? std::optional<int>(std::max(pageCount, a.value_or(1)))
                                           : pageNumber(right);
            if (!a || !b || (left.isEmpty() && right.isEmpty()) || *a > *b)
                return failWith(error,
                                QStringLiteral("Neispravan spisak stranica: \"%1\".").arg(text));
            from = *a;
            to = std::min(*b, pageCount);
        }
        if (from > pageCount || from > to)
            return failWith(error, QStringLiteral("Stranica %1 ne postoji (izveštaj ima %2).")
                                       .arg(item)
                                       .arg(pageCount));
        for (int p = from; p <= to; ++p)
            pages.append(p - 1);
    }
    if (error)
        error->clear();
    return pages;
}

} // namespace report
