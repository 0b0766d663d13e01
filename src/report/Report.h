#pragma once

#include "PageRange.h"
#include "PreparedReport.h"
#include "ReportDataSet.h"
#include "ReportFonts.h"
#include "ReportPdf.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <memory>

namespace report {

struct Template;

// A banded report: a template (.lrf) loaded from a file, datasets bound by
// the names the template uses, named objects changed by code, prepared into
// pages. Needs a QGuiApplication (fonts are measured).
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // false with errorText() naming the file: a missing or unreadable file, or
    // a parse error naming the file, the line and what is wrong. A failed load
    // leaves no template.
    bool loadFromFile(const QString& path);
    bool loadFromData(const QByteArray& xml, const QString& nameForMessages);
    bool isLoaded() const;
    // The last error in Serbian, for the user; empty after a success.
    QString errorText() const;

    // The template's pages and their paper. A valid page size set here
    // replaces every page's size from the template (the printer's paper); an
    // invalid QPageSize brings back each page's own size.
    int templatePageCount() const;
    void setPageSize(const QPageSize& size);
    QPageSize templatePageSize(int page) const;

    // Datasets by the names the template uses; not owned, must outlive
    // prepare(). The main dataset drives a master data band that names no
    // dataset of its own.
    void setDataSet(const QString& name, DataSet* dataSet);
    void setMainDataSet(const QString& name);
    QString mainDataSet() const;

    // Named objects anywhere in the template (memo, line, rectangle).
    bool hasObject(const QString& name) const;
    // Sets a memo's text as it is (brackets in it are not fields).
    // false: no such object, or it is not a memo.
    bool setMemoText(const QString& name, const QString& text);
    // Sets an image's picture (in place of a field its text names). false:
    // no such object, or it is not an image.
    bool setImage(const QString& name, const QImage& image);
    bool setObjectVisible(const QString& name, bool visible); // false: absent
    void setTitle(const QString& title);
    QString title() const;
    // The date that [DATE] shows; today's date when not set (invalid).
    void setReportDate(const QDate& date);

    // Lays the data out into pages. false with errorText() (no template, an
    // unbound dataset, a field naming an unknown dataset or column).
    bool prepare();
    const PreparedReport& prepared() const;
    int pageCount() const; // of the prepared report

private:
    bool fail(const QString& message);

    std::unique_ptr<Template> template_;
    QString errorText_;
    QString title_;
    QString mainDataSet_;
    QDate date_;
    QPageSize pageSize_;
    QHash<QString, DataSet*> dataSets_; // by lower-case name
    PreparedReport prepared_;
};

} // namespace report
