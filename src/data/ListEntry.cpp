#include "ListEntry.h"

#include "Query.h"

QVector<ListEntry> readEntries(Query& q, const QString& statement, std::optional<int> id) {
    q.close();
    q.clear();
    q.add(statement);
    // Each list reads one table, on the file in the order of entry.
    q.addOnServer(QStringLiteral("order by id"));
    if (id)
        q.bindInt(QStringLiteral("id"), *id);
    q.open();
    const int naziv = q.column(QStringLiteral("naziv"));
    const int key = q.column(QStringLiteral("id"));
    QVector<ListEntry> entries;
    for (; !q.eof(); q.next())
        entries.push_back({q.asText(naziv), q.asInt(key)});
    q.close();
    return entries;
}
