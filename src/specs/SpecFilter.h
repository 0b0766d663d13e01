#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What the specification register is filtered by: the firm, drawee and
// receiving bank only when chosen (no value: "<sve>"), and the date range.
// The list, its printed documents and the payment orders all read it.
struct SpecFilter {
    std::optional<int> firm, drawee, receiving;
    QDate from, to;

    // The chosen ones as conditions on specifikacije: " and ID_FIRME=",
    // " and ID_TRASATA=", " and ID_PRIJEMNO=" with their ids (from the
    // program's own lists, so written into the text); empty with every one
    // on "<sve>".
    QString conditions() const;
};

// The selected specifications, in list order, with the filter as it stands:
// what the register hands to its documents and payment orders.
struct SpecSelection {
    SpecFilter filter;
    QList<int> ids;
};
