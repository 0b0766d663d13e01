#pragma once

#include <QString>
#include <QVector>
#include <optional>

class Query;

// An entry of a filter box or lookup list: the text shown and the id of its
// record, so texts may repeat.
struct ListEntry {
    QString text;
    int id;
    bool operator==(const ListEntry&) const = default;
};

// The entries a statement yields: each row's `naziv` with its `id`, in the
// order the statement returns them (on a server in the order of their ids,
// as the file reads one table); `id` binds the statement's :id when given.
QVector<ListEntry> readEntries(Query& q, const QString& statement, std::optional<int> id = {});
