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
    static QString folder;
    return folder;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(Interaction& ui, const Clock& clock, QWidget* parent)
    : QDialog(parent), ui_(ui), clock_(clock) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Pregled štampe"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(40);
    Panel1->setFrameShape(QFrame::NoFrame);

    Label1 = new QLabel(QStringLiteral("Zadate stranice:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    PageNumber = new QLineEdit(QStringLiteral("1-1"), Panel1);
    PageNumber->setObjectName(QStringLiteral("PageNumber"));
    PageNumber->setFixedWidth(120);
    PageNumber->setToolTip(QStringLiteral("Na primer 1-3, 2 ili 1,3,5-7"));
    Label1->setBuddy(PageNumber);

    Label2 = new QLabel(QStringLiteral("Broj kopija:"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Copies = new QSpinBox(Panel1);
    Copies->setObjectName(QStringLiteral("Copies"));
    Copies->setRange(1, 1000);
    Copies->setValue(1);
    Copies->setFixedWidth(70);
    Label2->setBuddy(Copies);

    Label3 = new QLabel(QStringLiteral("Zumiranje:"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("100%"), Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    QPalette purple = Label4->palette();
    purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
    Label4->setPalette(purple);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(25, 500);
    TrackBar1->setSingleStep(kZoomStep);
    TrackBar1->setPageStep(kZoomStep);
    TrackBar1->setTickInterval(kZoomStep);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setValue(100);
    TrackBar1->setFixedWidth(240);
    Label3->setBuddy(TrackBar1);

    SacuvajPdf = new QPushButton(glyphIcon(Glyph::Save), QStringLiteral("Sačuvaj PDF"), Panel1);
    SacuvajPdf->setObjectName(QStringLiteral("SacuvajPdf"));
    bip = new QPushButton(glyphIcon(Glyph::Printer), QStringLiteral("Štampaj"), Panel1);
    bip->setObjectName(QStringLiteral("bip"));
    // Enter in the page range or the copies must not print by itself.
    for (QPushButton* b : {SacuvajPdf, bip}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(110);
    }

    auto* zoomCaption = new QVBoxLayout;
    zoomCaption->setContentsMargins(0, 0, 0, 0);
    zoomCaption->setSpacing(0);
    zoomCaption->addWidget(Label3);
    zoomCaption->addWidget(Label4);

    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(8, 4, 8, 4);
    bar->setSpacing(6);
    bar->addWidget(Label1);
    bar->addWidget(PageNumber);
    bar->addSpacing(18);
    bar->addWidget(Label2);
    bar->addWidget(Copies);
    bar->addSpacing(18);
    bar->addLayout(zoomCaption);
    bar->addWidget(TrackBar1);
    bar->addStretch(1);
    bar->addWidget(SacuvajPdf);
    bar->addWidget(bip);

    frPreview1 = new report::ReportPreview(this);
    frPreview1->setObjectName(QStringLiteral("frPreview1"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(Panel1);
    lay->addWidget(frPreview1, 1);

    connect(bip, &QPushButton::clicked, this, &PrintPreviewDialog::bipClick);
    connect(SacuvajPdf, &QPushButton::clicked, this, &PrintPreviewDialog::SacuvajPdfClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &PrintPreviewDialog::TrackBar1Change);
    connect(frPreview1, &report::ReportPreview::resized, this, &PrintPreviewDialog::frPreview1Resize);

    setMinimumSize(896, 662);
    resize(896, 662);
}

void PrintPreviewDialog::setReport(const report::PreparedReport& pages, const QString& title) {
    pages_ = pages;
    title_ = title;
    frPreview1->setReport(pages);
    frPreview1->setZoom(TrackBar1->value() / 100.0);
}

void PrintPreviewDialog::setPageRangeText(const QString& text) {
    PageNumber->setText(text);
}

QString PrintPreviewDialog::pageRangeText() const {
    return PageNumber->text();
}

void PrintPreviewDialog::setCopies(int copies) {
    Copies->setValue(std::clamp(copies, 1, 1000));
}

int PrintPreviewDialog::copies() const {
    return Copies->value();
}

void PrintPreviewDialog::bipClick() {
    // A range that names no page is told here, while the user can still correct it.
    QString error;
    if (!report::parsePageRange(PageNumber->text(), pages_.pageCount(), &error)) {
        ui_.warning(error);
        PageNumber->setFocus();
        PageNumber->selectAll();
        return;
    }
    accept();
}

void PrintPreviewDialog::FormShow() {
    TrackBar1->setValue(100);
    // TrackBar1Change runs only on a change; the zoom must be 100% all the same.
    TrackBar1Change();
}

void PrintPreviewDialog::TrackBar1Change() {
    // Dragging may stop between two marks; the zoom goes in steps of 25%.
    const int value = TrackBar1->value();
    const int snapped = TrackBar1->minimum() +
                        (value - TrackBar1->minimum() + kZoomStep / 2) / kZoomStep * kZoomStep;
    if (snapped != value) {
        TrackBar1->setValue(snapped);
        return;
    }
    frPreview1->setZoom(value / 100.0);
    Label4->setText(QString::number(value) + QLatin1Char('%'));
    frPreview1->viewport()->update();
}

void PrintPreviewDialog::frPreview1Resize() {
    frPreview1->setZoom(TrackBar1->value() / 100.0);
    frPreview1->viewport()->update();
}

QString PrintPreviewDialog::pdfFileName(const QString& title, const QDate& day) {
    QString name = title.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = QStringLiteral("Izveštaj");
    return name + QLatin1Char(' ') + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".pdf");
}

void PrintPreviewDialog::SacuvajPdfClick() {
    QString folder = lastPdfFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(pdfFileName(title_, clock_.today()));
    const std::optional<QString> chosen = ui_.askSaveFile(QStringLiteral("Sačuvaj PDF"), suggested,
                                                          QStringLiteral("PDF datoteke (*.pdf)"));
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");

    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = report::writePdf(pages_, path, {}, &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        ui_.error(QStringLiteral("Greška"), QStringLiteral("PDF datoteka \"%1\" nije sačuvana.\n%2")
                                                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    lastPdfFolder() = QFileInfo(path).absolutePath();
}

void PrintPreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the screen it opens on.
    if (QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    FormShow();
}
