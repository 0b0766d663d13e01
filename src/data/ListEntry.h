#pragma once

#include <QString>
#include <QVector>

class Query;

// An entry of a filter box or lookup list: the text shown and the id of its
// record, so texts may repeat.
struct ListEntry {
    QString text;
    int id;
    bool operator==(const ListEntry&) const = default;
};

// The entries of the statement in `q` (its text and parameters the
// caller's): each row's `naziv` with its `id`, in the order the statement
// returns them.
QVector<ListEntry> readEntries(Query& q);
