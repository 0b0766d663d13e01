/*
 * Ties a template's bands, fields and aggregates to datasets and turns memos into text. bind() has
 * to succeed first: it stores the dataset found for each segment in the segment itself, so later
 * reads need no search by name. From then on rows must be moved with DataBinding's first() and
 * next(), not the dataset's own, because next() copies the shown columns before leaving a row and
 * fieldValue() falls back on that copy past the end. Expressions joins a memo's segments from the
 * binding, the totals and the line number set beforehand.
 */
#include "ReportBinding.h"

#include "ReportDataSet.h"
#include "ReportFormat.h"
#include "ReportTotals.h"

#include <QSet>
#include <algorithm>

namespace report {

namespace {

// The wording is in the grammatical case that follows "u" in the messages of bind(). An object
// without a name is found by its line in the template.
QString describe(const Object& o, const QString& file) {
    if (!o.name.isEmpty())
        return QStringLiteral("objektu \"%1\" šablona \"%2\"").arg(o.name, file);
    return QStringLiteral("objektu u redu %1 šablona \"%2\"").arg(o.sourceLine).arg(file);
}

} // namespace

// Stops at the first error. The lists and maps are only added to, so one DataBinding serves one
// bind().
bool DataBinding::bind(Template& t, const QHash<QString, DataSet*>& dataSets,
                       const QString& mainDataSet, QString* error) {
    const auto dataSet = [&](const QString& name) { return dataSets.value(name.toLower()); };
    QSet<DataSet*> banded;
    QSet<DataSet*> referenced;
    const QString& file = t.fileName;
    for (TemplatePage& page : t.pages) {
        for (auto& slot : page.bands) {
            if (!slot)
                continue;
            Band& band = *slot;
            if (band.type == BandType::MasterData || band.type == BandType::DetailData) {
                const QString name = band.dataSet.isEmpty() ? mainDataSet : band.dataSet;
                if (name.isEmpty()) {
                    *error = QStringLiteral("Traka sa podacima u redu %1 šablona \"%2\" "
                                            "nema skup podataka.")
                                 .arg(band.sourceLine)
                                 .arg(file);
                    return false;
                }
                DataSet* ds = dataSet(name);
                if (!ds) {
                    *error = QStringLiteral("Skup podataka \"%1\" (traka u redu %2 šablona "
                                            "\"%3\") nije zadat.")
                                 .arg(name)
                                 .arg(band.sourceLine)
                                 .arg(file);
                    return false;
                }
                banded.insert(ds);
                // The key is the band's address inside the template, so the template's pages must
                // not be copied or rearranged while the binding is in use.
                bandDataSets_.insert(&band, ds);
            }
            for (Object& o : band.objects) {
                // Objects that will not show a field are not checked, so a hidden memo or one with
                // text set by code cannot make the binding fail.
                if (!o.visible || (o.kind != Object::Memo && o.kind != Object::Image) || o.literal)
                    continue;
                for (Segment& s : o.segments) {
                    if (s.dataSet.isEmpty())
                        continue;
                    s.source = dataSet(s.dataSet);
                    if (!s.source) {
                        *error = QStringLiteral("Nepoznat skup podataka \"%1\" u %2.")
                                     .arg(s.dataSet, describe(o, file));
                        return false;
                    }
                    if (!s.column.isEmpty() && !s.source->hasColumn(s.column)) {
                        *error = QStringLiteral("Nepoznata kolona \"%1\" skupa podataka "
                                                "\"%2\" u %3.")
                                     .arg(s.column, s.dataSet, describe(o, file));
                        return false;
                    }
                    referenced.insert(s.source);
                    // A negative index means that the segment has no aggregate.
                    if (s.aggregate >= 0)
                        aggregatesOf_[s.source].append(s.aggregate);
                    if (s.kind == Segment::Field)
                        s.kept = keptColumn(s.source, s.column);
                }
            }
        }
    }
    for (auto it = aggregatesOf_.begin(); it != aggregatesOf_.end(); ++it) {
        // one entry per aggregate even when several memos show it
        QList<int>& list = it.value();
        // std::unique() drops only equal neighbours, hence the sort: 2, 0, 2 becomes 0, 2. A
        // repeated entry would hand the same aggregate to the totals twice for one row.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    for (DataSet* ds : std::as_const(referenced))
        if (!banded.contains(ds))
            unbanded_.append(ds);
    return true;
}

const QList<int>& DataBinding::aggregatesOf(const DataSet* dataSet) const {
    // A reference is returned, so the empty list has to outlive the call.
    static const QList<int> none;
    const auto it = aggregatesOf_.constFind(dataSet);
    return it == aggregatesOf_.cend() ? none : it.value();
}

// Gives the column's place in the kept row, adding it when new. Names differing only in case share
// a place: "Iznos" gets 0, "iznos" 0 again, the next column 1.
int DataBinding::keptColumn(DataSet* dataSet, const QString& column) {
    KeptRow& kept = keptRows_[dataSet];
    const qsizetype i = kept.columns.indexOf(column, Qt::CaseInsensitive);
    if (i >= 0)
        return int(i);
    kept.columns.append(column);
    return int(kept.columns.size() - 1);
}

void DataBinding::first(DataSet* dataSet) {
    dataSet->first();
    // Without this, a detail with no rows would show the last row of the previous master's detail.
    if (const auto it = keptRows_.find(dataSet); it != keptRows_.end())
        it->valid = false;
}

void DataBinding::next(DataSet* dataSet) {
    // Whether a row is the last is known only after moving on, so each row is copied before the
    // move. At the end nothing is copied, and the last row's values stay. Datasets with no bound
    // field have no entry and cost nothing here.
    if (const auto it = keptRows_.find(dataSet); it != keptRows_.end() && !dataSet->eof()) {
        KeptRow& kept = it.value();
        kept.values.resize(kept.columns.size());
        for (qsizetype i = 0; i < kept.columns.size(); ++i)
            kept.values[i] = dataSet->value(kept.columns[i]);
        kept.valid = true;
    }
    dataSet->next();
}

// With rows 10, 20 and 30, the third next() keeps 30 and reaches the end; a footer laid out then
// still shows 30.
QVariant DataBinding::fieldValue(const Segment& field) const {
    if (!field.source->eof())
        return field.source->value(field.column);
    const auto it = keptRows_.constFind(field.source);
    if (it == keptRows_.cend() || !it->valid)
        return {}; // no rows at all
    return it->values.value(field.kept);
}

Expressions::Expressions(const DataBinding& binding, const Totals& totals, const QDate& date,
                         const QLocale& locale)
    : binding_(binding), totals_(totals), date_(date), locale_(locale) {}

QString Expressions::text(const Object& memo) const {
    if (memo.literal)
        return memo.text;
    QString out;
    for (const Segment& s : memo.segments) {
        switch (s.kind) {
        case Segment::Literal:
            out += s.text;
            break;
        case Segment::Field:
            out += formatValue(binding_.fieldValue(s), s.format, locale_);
            break;
        case Segment::Page:
            // The number is not known while the memo is laid out, so a marker character holds its
            // place until the pages are complete.
            out += QChar(kPageMarker);
            break;
        case Segment::TotalPages:
            out += QChar(kTotalMarker);
            break;
        case Segment::Date:
            // A format meant for numbers cannot show a date, so it gives way to the default just
            // as an empty one does.
            out += formatDate(date_.startOfDay(),
                              s.format.isEmpty() || isNumberFormat(s.format)
                                  ? QStringLiteral("dd.mm.yyyy")
                                  : s.format,
                              locale_);
            break;
        case Segment::Line:
            out += QString::number(line_);
            break;
        case Segment::Sum:
        case Segment::Count:
            // Gives the total as it stands now, so a band laid out before the rows end shows only
            // the rows added so far.
            out += totals_.text(s.aggregate, s.format, locale_);
            break;
        }
    }
    return out;
}

} // namespace report
