#pragma once

// Binding a template to its datasets and evaluating the text of its memos:
// fields ([dataset."column"]) with their formats, [DATE], [LINE#], sums and
// counts. Private to the engine.

#include "ReportTemplate.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

class DataSet;
class Totals;

// The datasets of one preparation: which dataset each data band walks, the
// dataset and column of every field and aggregate, and the rows the walk
// has left.
class DataBinding {
public:
    // Binds the visible objects of `t` to `dataSets` (by lower-case name); a
    // data band without a dataset of its own walks `mainDataSet`. false with
    // a Serbian message naming the band or the object and the template.
    bool bind(Template& t, const QHash<QString, DataSet*>& dataSets, const QString& mainDataSet,
              QString* error);

    // The dataset a master or detail data band walks.
    DataSet* dataSetOf(const Band& band) const { return bandDataSets_.value(&band); }
    // Datasets that memos read but no band walks: they stay on their first row.
    const QList<DataSet*>& unbanded() const { return unbanded_; }
    // The aggregates that add up the rows of `dataSet`, each once.
    const QList<int>& aggregatesOf(const DataSet* dataSet) const;

    // Moving through the rows. A dataset past its last row shows that row,
    // as banded engines do: the page header of a page that holds only the
    // summary, the footers after the last row. So the columns that fields
    // show are kept from each row before the dataset moves on.
    void first(DataSet* dataSet);
    void next(DataSet* dataSet);
    // A field's value: the current row's, or past the last row the last
    // row's; no rows at all give QVariant().
    QVariant fieldValue(const Segment& field) const;

private:
    struct KeptRow {
        QStringList columns;
        QVariantList values;
        bool valid = false; // a row was left since first()
    };
    int keptColumn(DataSet* dataSet, const QString& column);

    QHash<const Band*, DataSet*> bandDataSets_;
    QList<DataSet*> unbanded_;
    QHash<const DataSet*, QList<int>> aggregatesOf_;
    QHash<const DataSet*, KeptRow> keptRows_;
};

// The text of memos for the current rows.
class Expressions {
public:
    Expressions(const DataBinding& binding, const Totals& totals, const QDate& date,
                const QLocale& locale = QLocale());

    // The number that [LINE#] shows: the row's number in its band.
    void setLine(int line) { line_ = line; }
    int line() const { return line_; }

    // The memo's text: literal parts as written, fields, the date, sums and
    // counts formatted by their own format or the memo's, [PAGE#] and
    // [TOTALPAGES] as kPageMarker and kTotalMarker. A memo whose text was set
    // by code is that text.
    QString text(const Object& memo) const;

private:
    const DataBinding& binding_;
    const Totals& totals_;
    QDate date_;
    QLocale locale_;
    int line_ = 0;
};

} // namespace report
