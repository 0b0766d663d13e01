#include "RowModel.h"

#include <QCollator>
#include <QLocale>
#include <numeric>

std::vector<int> textOrder(const std::vector<QString>& texts, Qt::SortOrder order) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // Folded first: a collator of the C locale orders by character codes
    // and does not fold case itself.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t.toCaseFolded()));
    std::vector<int> perm(texts.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    return perm;
}
