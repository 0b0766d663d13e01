#pragma once

#include "PreparedReport.h"

#include <QDate>
#include <QDialog>

class Clock;
class Interaction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace report {
class ReportPreview;
}

// "Pregled štampe": the prepared pages at a chosen zoom, with the page range
// and the number of copies to print. "Štampaj" closes it with OK (the caller
// prints); any other way of closing prints nothing. "Sačuvaj PDF" writes the
// pages to a PDF file and leaves the window open.
class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    PrintPreviewDialog(Interaction& ui, const Clock& clock, QWidget* parent = nullptr);

    // The pages shown and saved, and the document's title (the PDF's name).
    void setReport(const report::PreparedReport& pages, const QString& title);

    // The page range to print ("1-N" when the pages are shown) and the number
    // of copies (kept within 1..1000).
    void setPageRangeText(const QString& text);
    QString pageRangeText() const;
    void setCopies(int copies);
    int copies() const;

    // "Štampaj": closes with OK when the page range names a page.
    void confirmPrint();
    // The zoom at 100%, as every opening starts.
    void resetZoom();
    // The slider's value, in steps of 25%, as the pages' zoom.
    void applyZoom();
    // The pages laid out again at the same zoom (after a resize).
    void refreshZoom();
    // "Sačuvaj PDF": asks for a file and writes the pages to it.
    void savePdf();

    // The file name offered for the PDF: the title and the day, e.g.
    // "Specifikacija čekova 2026-12-15.pdf" (signs that no file name may hold
    // become "-").
    static QString pdfFileName(const QString& title, const QDate& day);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Interaction& ui_;
    const Clock& clock_;
    report::PreparedReport pages_;
    QString title_;

    QFrame* toolbar_;
    QLabel* pageRangeLabel_;
    QLineEdit* pageRangeEdit_;
    QLabel* copiesLabel_;
    QSpinBox* copiesSpin_;
    QLabel* zoomLabel_;
    QSlider* zoomSlider_;
    QLabel* zoomValueLabel_;
    QPushButton* savePdfButton_;
    QPushButton* printButton_;
    report::ReportPreview* preview_;
};
