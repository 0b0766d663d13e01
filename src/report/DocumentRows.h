#pragma once

#include "ReportDataSet.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace report {

// The rows of one printed document as the store that reads them hands them
// out: its datasets, each under the name the template reads it by ("firm",
// "specifications", "cheques", ...), owned here. The store makes them over
// statements of its own and reads the rows the document prints before it
// hands them out (a detail reads the rows of each master row when the pages
// come to it); its statements are closed when the rows go.
//
// The rows refer to the store's statements: one document's rows of a store
// at a time. Moving them keeps a detail's master.
class DocumentRows {
public:
    DocumentRows() = default;
    DocumentRows(DocumentRows&&) noexcept = default;
    DocumentRows& operator=(DocumentRows&&) noexcept = default;
    ~DocumentRows();

    // Takes the dataset under `name`; returns it.
    DataSet& add(const QString& name, std::unique_ptr<DataSet> dataSet);

    // The dataset of that name (without regard to case); nullptr when none.
    DataSet* find(const QString& name) const;
    // Their names, in the order they were added.
    QStringList names() const;

private:
    std::vector<std::pair<QString, std::unique_ptr<DataSet>>> sets_;
};

} // namespace report
