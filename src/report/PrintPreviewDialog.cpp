/*
 * Shows prepared pages under a toolbar with page range, copies and zoom, and either closes with
 * acceptance once the range has been checked or writes the pages to a PDF. The zoom has one
 * source, the slider: its change runs applyZoom(), which rounds the value to a step and hands it
 * to the preview, while setReport() and refreshZoom() read the slider again. Nothing is printed
 * here: the range text and the copies stay readable for the caller after the dialog closes.
 */
#include "PrintPreviewDialog.h"

#include "Clock.h"
#include "Glyphs.h"
#include "Interaction.h"
#include "PageRange.h"
#include "ReportPdf.h"
#include "ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kZoomStep = 25;

// Where the last PDF was saved in this run; the next one is offered there.
QString& lastPdfFolder() {
    // While no save has succeeded this is empty, and savePdf() offers the documents folder.
    static QString folder;
    return folder;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(Interaction& ui, const Clock& clock, QWidget* parent)
    : QDialog(parent), ui_(ui), clock_(clock) {
    setObjectName(QStringLiteral("printPreviewDialog"));
    setWindowTitle(QStringLiteral("Pregled štampe"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    toolbar_ = new QFrame(this);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setFixedHeight(40);
    toolbar_->setFrameShape(QFrame::NoFrame);

    pageRangeLabel_ = new QLabel(QStringLiteral("Zadate stranice:"), toolbar_);
    pageRangeLabel_->setObjectName(QStringLiteral("pageRangeLabel"));
    pageRangeEdit_ = new QLineEdit(QStringLiteral("1-1"), toolbar_);
    pageRangeEdit_->setObjectName(QStringLiteral("pageRangeEdit"));
    pageRangeEdit_->setFixedWidth(120);
    pageRangeEdit_->setToolTip(QStringLiteral("Na primer 1-3, 2 ili 1,3,5-7"));
    pageRangeLabel_->setBuddy(pageRangeEdit_);

    copiesLabel_ = new QLabel(QStringLiteral("Broj kopija:"), toolbar_);
    copiesLabel_->setObjectName(QStringLiteral("copiesLabel"));
    copiesSpin_ = new QSpinBox(toolbar_);
    copiesSpin_->setObjectName(QStringLiteral("copiesSpin"));
    // setCopies() clamps to the same limits; change both together.
    copiesSpin_->setRange(1, 1000);
    copiesSpin_->setValue(1);
    copiesSpin_->setFixedWidth(70);
    copiesLabel_->setBuddy(copiesSpin_);

    zoomLabel_ = new QLabel(QStringLiteral("Zumiranje:"), toolbar_);
    zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
    zoomValueLabel_ = new QLabel(QStringLiteral("100%"), toolbar_);
    zoomValueLabel_->setObjectName(QStringLiteral("zoomValueLabel"));
    QPalette purple = zoomValueLabel_->palette();
    purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
    zoomValueLabel_->setPalette(purple);
    zoomSlider_ = new QSlider(Qt::Horizontal, toolbar_);
    zoomSlider_->setObjectName(QStringLiteral("zoomSlider"));
    // Both ends must lie on the grid that applyZoom() rounds to, which starts at the minimum. With
    // a maximum of 490, the value 490 would round to 500, the slider would stay where it is and
    // the zoom would never be applied.
    zoomSlider_->setRange(25, 500);
    zoomSlider_->setSingleStep(kZoomStep);
    zoomSlider_->setPageStep(kZoomStep);
    zoomSlider_->setTickInterval(kZoomStep);
    zoomSlider_->setTickPosition(QSlider::TicksBelow);
    zoomSlider_->setValue(100);
    zoomSlider_->setFixedWidth(240);
    zoomLabel_->setBuddy(zoomSlider_);

    savePdfButton_ =
        new QPushButton(glyphIcon(Glyph::Save), QStringLiteral("Sačuvaj PDF"), toolbar_);
    savePdfButton_->setObjectName(QStringLiteral("savePdfButton"));
    printButton_ = new QPushButton(glyphIcon(Glyph::Printer), QStringLiteral("Štampaj"), toolbar_);
    printButton_->setObjectName(QStringLiteral("printButton"));
    // Enter in the page range or the copies must not print by itself.
    for (QPushButton* b : {savePdfButton_, printButton_}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter presses such
        // a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(110);
    }

    auto* zoomCaption = new QVBoxLayout;
    zoomCaption->setContentsMargins(0, 0, 0, 0);
    zoomCaption->setSpacing(0);
    zoomCaption->addWidget(zoomLabel_);
    zoomCaption->addWidget(zoomValueLabel_);

    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(8, 4, 8, 4);
    bar->setSpacing(6);
    bar->addWidget(pageRangeLabel_);
    bar->addWidget(pageRangeEdit_);
    bar->addSpacing(18);
    bar->addWidget(copiesLabel_);
    bar->addWidget(copiesSpin_);
    bar->addSpacing(18);
    bar->addLayout(zoomCaption);
    bar->addWidget(zoomSlider_);
    bar->addStretch(1);
    bar->addWidget(savePdfButton_);
    bar->addWidget(printButton_);

    preview_ = new report::ReportPreview(this);
    preview_->setObjectName(QStringLiteral("preview"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(toolbar_);
    lay->addWidget(preview_, 1);

    // Connected last: setting the slider to 100 above would otherwise run applyZoom() before
    // preview_ exists.
    connect(printButton_, &QPushButton::clicked, this, &PrintPreviewDialog::confirmPrint);
    connect(savePdfButton_, &QPushButton::clicked, this, &PrintPreviewDialog::savePdf);
    connect(zoomSlider_, &QSlider::valueChanged, this, &PrintPreviewDialog::applyZoom);
    connect(preview_, &report::ReportPreview::resized, this, &PrintPreviewDialog::refreshZoom);

    setMinimumSize(896, 662);
    resize(896, 662);
}

void PrintPreviewDialog::setReport(const report::PreparedReport& pages, const QString& title) {
    // Copies the handle; the display lists themselves are shared.
    pages_ = pages;
    title_ = title;
    preview_->setReport(pages);
    preview_->setZoom(zoomSlider_->value() / 100.0);
}

void PrintPreviewDialog::setPageRangeText(const QString& text) {
    pageRangeEdit_->setText(text);
}

QString PrintPreviewDialog::pageRangeText() const {
    return pageRangeEdit_->text();
}

void PrintPreviewDialog::setCopies(int copies) {
    copiesSpin_->setValue(std::clamp(copies, 1, 1000));
}

int PrintPreviewDialog::copies() const {
    return copiesSpin_->value();
}

void PrintPreviewDialog::confirmPrint() {
    // A range that names no page is told here, while the user can still correct it.
    QString error;
    // The range is checked here and the resulting list is dropped. Empty text passes, as it stands
    // for all pages.
    if (!report::parsePageRange(pageRangeEdit_->text(), pages_.pageCount(), &error)) {
        ui_.warning(error);
        pageRangeEdit_->setFocus();
        pageRangeEdit_->selectAll();
        return;
    }
    accept();
}

void PrintPreviewDialog::resetZoom() {
    zoomSlider_->setValue(100);
    // applyZoom runs only on a change; the zoom must be 100% all the same.
    applyZoom();
}

void PrintPreviewDialog::applyZoom() {
    // Dragging may stop between two marks; the zoom goes in steps of 25%.
    const int value = zoomSlider_->value();
    // Half a step is added before the integer division, so the value goes to the nearest mark: 137
    // gives 25 + 124 / 25 * 25 = 125, and 138 gives 25 + 125 / 25 * 25 = 150.
    const int snapped = zoomSlider_->minimum() +
                        (value - zoomSlider_->minimum() + kZoomStep / 2) / kZoomStep * kZoomStep;
    if (snapped != value) {
        // setValue() emits valueChanged, which runs this method again with the rounded value; that
        // call sets the zoom, so this one stops.
        zoomSlider_->setValue(snapped);
        return;
    }
    preview_->setZoom(value / 100.0);
    zoomValueLabel_->setText(QString::number(value) + QLatin1Char('%'));
    preview_->viewport()->update();
}

void PrintPreviewDialog::refreshZoom() {
    preview_->setZoom(zoomSlider_->value() / 100.0);
    preview_->viewport()->update();
}

QString PrintPreviewDialog::pdfFileName(const QString& title, const QDate& day) {
    QString name = title.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Each forbidden sign or control character is replaced one for one: "Promet 1/2" becomes
    // "Promet 1-2".
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    // Reached only for a blank title; one made of forbidden signs has become dashes by now and is
    // kept.
    if (name.isEmpty())
        name = QStringLiteral("Izveštaj");
    return name + QLatin1Char(' ') + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".pdf");
}

void PrintPreviewDialog::savePdf() {
    QString folder = lastPdfFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(pdfFileName(title_, clock_.today()));
    const std::optional<QString> chosen = ui_.askSaveFile(QStringLiteral("Sačuvaj PDF"), suggested,
                                                          QStringLiteral("PDF datoteke (*.pdf)"));
    // No value or an empty path means that no file was chosen, and nothing is written.
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // "izvod.PDF" stays as it is, "izvod.txt" becomes "izvod.txt.pdf".
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");

    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = report::writePdf(pages_, path, {}, &error);
    // Restored before the error message opens, which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
        // taken for a placeholder.
        ui_.error(QStringLiteral("Greška"), QStringLiteral("PDF datoteka \"%1\" nije sačuvana.\n%2")
                                                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // Kept only after a successful write, so a folder where saving failed is not offered because
    // of that attempt.
    lastPdfFolder() = QFileInfo(path).absolutePath();
}

void PrintPreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they must neither move the window nor reset the zoom.
    if (event->spontaneous())
        return;
    // Centred on the screen it opens on.
    if (QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // A 1920 by 1040 area at the origin has its centre at (959, 519) and an 896 by 662 dialog
        // at (447, 330), so the dialog moves to (512, 189).
        move(area.center() - rect().center());
    }
    resetZoom();
}
