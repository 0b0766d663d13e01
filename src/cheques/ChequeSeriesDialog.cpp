/*
 * Lets the user spread one cheque over a monthly series and check it before it is saved. A change
 * to the count, first due date or first serial number runs SeriesChange, which rebuilds series_
 * through chequeSeries and redraws the list and totals from it. OK rebuilds series_ once more,
 * then checks amount, account and duplicates; saveAndAccept is called only when none of these
 * stops it. An empty series_ means that the serial number cannot be counted up.
 */
#include "ChequeSeriesDialog.h"

#include "ChequeRules.h"
#include "Controls.h"
#include "ErrorBoundary.h"
#include "Format.h"
#include "Interaction.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString ChequeSeriesDialog::kNotCountable =
    QStringLiteral("Serijski broj prvog čeka se ne završava ciframa, pa se serijski brojevi "
                   "ostalih čekova ne mogu odrediti!");

// The fields get their starting values before their signals are connected, so SeriesChange does
// not run while the list and total label are still missing. The call at the end fills both for the
// first time.
ChequeSeriesDialog::ChequeSeriesDialog(const Services& services, const Cheque& first,
                                       const QString& common, QWidget* parent)
    : EntryDialog(parent), s_(services), first_(first) {
    setObjectName(QStringLiteral("SerijaCekova"));
    setWindowTitle(QStringLiteral("Serija čekova"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    brojCekova_ = new QSpinBox(this);
    brojCekova_->setObjectName(QStringLiteral("brojCekova"));
    brojCekova_->setRange(kSeriesMin, kSeriesMax);
    brojCekova_->setValue(kSeriesMin);
    dDospeca_ = controls::datePicker(QStringLiteral("dDospeca"), this);
    dDospeca_->setDate(first.d_dospeca);
    serBr_ = controls::textField("ser_br", this);
    serBr_->setText(first.ser_br);

    listaSerija_ = new QTreeWidget(this);
    listaSerija_->setObjectName(QStringLiteral("ListaSerija"));
    listaSerija_->setRootIsDecorated(false);
    listaSerija_->setUniformRowHeights(true);
    listaSerija_->setSelectionMode(QAbstractItemView::NoSelection);
    listaSerija_->setHeaderLabels({QStringLiteral("Br."), QStringLiteral("SER.BROJ"),
                                   QStringLiteral("D.DOSPEĆA"), QStringLiteral("IZNOS")});
    listaSerija_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Widths are measured from sample texts in the list's own font, so they follow the font in
    // use. The amount column gets no width because the last section stretches over what is left.
    const QFontMetrics fm = listaSerija_->fontMetrics();
    listaSerija_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("00.")) + 16);
    listaSerija_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("WW000000000")) + 16);
    listaSerija_->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 16);
    listaSerija_->header()->setStretchLastSection(true);
    listaSerija_->setMinimumSize(fm.horizontalAdvance(QStringLiteral("00.WW000000000"
                                                                     "00.00.0000.000,000.00")) +
                                     90,
                                 fm.height() * 12);
    listaSerija_->setAccessibleName(QStringLiteral("Čekovi serije"));

    ukupno_ = new QLabel(this);
    ukupno_->setObjectName(QStringLiteral("ukupno"));
    ukupno_->setWordWrap(true);

    bitBtn1_ = controls::okButton(this);
    // Neither button is a default one, so QDialog does not press OK when Enter is hit in a field;
    // eventFilter decides what Enter does.
    bitBtn1_->setAutoDefault(false);
    bitBtn1_->setDefault(false);
    bitBtn2_ = controls::closeButton(this);
    bitBtn2_->setDefault(false);

    auto* shared = new QLabel(common, this);
    shared->setObjectName(QStringLiteral("zajednicko"));
    shared->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* field) {
        QLabel* label = controls::boldLabel(caption, this, false);
        // The buddy makes the letter after & in the caption move the focus to the field.
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };
    addRow(QStringLiteral("&Broj čekova:"), brojCekova_);
    addRow(QStringLiteral("&Prvi datum dospeća:"), dDospeca_);
    addRow(QStringLiteral("&Ser.broj prvog čeka:"), serBr_);
    serBr_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("WW0000000000")) + 16);

    auto* column = new QVBoxLayout(this);
    column->addWidget(shared);
    column->addLayout(grid);
    column->addWidget(listaSerija_, 1);
    column->addWidget(ukupno_);
    column->addWidget(controls::bevel(this));
    column->addLayout(controls::buttonRow(bitBtn1_, bitBtn2_));

    // This order also decides where Enter goes next in eventFilter, so a new input control belongs
    // here at its place.
    tabOrder_ = {brojCekova_, dDospeca_, serBr_, listaSerija_, bitBtn1_, bitBtn2_};
    controls::focusChain(tabOrder_, this);

    auto& b = s_.ui.boundary;
    connect(bitBtn1_, &QPushButton::clicked, this, b.guard([this] { BitBtn1Click(); }));
    connect(bitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
    const auto changed = b.guard([this] { SeriesChange(); });
    connect(brojCekova_, &QSpinBox::valueChanged, this, changed);
    connect(dDospeca_, &QDateEdit::dateChanged, this, changed);
    connect(serBr_, &QLineEdit::textChanged, this, changed);
    SeriesChange();
}

// The child widgets are deleted by the base class destructor, after tabOrder_ is gone, so the
// filter is taken off them while the list still exists.
ChequeSeriesDialog::~ChequeSeriesDialog() {
    for (QWidget* w : tabOrder_)
        w->removeEventFilter(this);
}

// Dates and serials are counted from the first cheque, not from the one before. With A9, 31
// January and a count of 3 the list shows A9, A10, A11, due 31 January, the last day of February
// and 31 March: the short month does not shift the later ones.
void ChequeSeriesDialog::SeriesChange() {
    Cheque first = first_;
    first.d_dospeca = dDospeca_->date();
    first.ser_br = serBr_->text();
    const int count = brojCekova_->value();
    std::optional<std::vector<Cheque>> series = chequeSeries(first, count);
    // The count is at least kSeriesMin, so the series is empty only when chequeSeries returns
    // nothing. The label below and BitBtn1Click rely on this, and back() needs a cheque to be
    // there.
    series_ = series ? std::move(*series) : std::vector<Cheque>{};

    listaSerija_->clear();
    QList<QTreeWidgetItem*> items;
    double total = 0;
    for (size_t i = 0; i < series_.size(); ++i) {
        const Cheque& c = series_[i];
        auto* item = new QTreeWidgetItem(QStringList{
            fmt::rowNumber(int(i) + 1), c.ser_br, fmt::listDate(c.d_dospeca), fmt::money(c.iznos)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
        total += c.iznos;
    }
    listaSerija_->addTopLevelItems(items);
    if (series_.empty())
        ukupno_->setText(kNotCountable);
    else
        ukupno_->setText(QStringLiteral("Broj čekova: ") + QString::number(series_.size()) +
                         QStringLiteral(", ukupan iznos: ") + fmt::money(total) +
                         QStringLiteral(" rsd, poslednje dospeće: ") +
                         fmt::listDate(series_.back().d_dospeca));
}

// Returns nothing, so a check can refuse and leave its handler in one return statement. The focus
// is set after the warning call.
void ChequeSeriesDialog::refuse(const QString& text, QWidget* focus) {
    s_.ui.ui.warning(text);
    focus->setFocus(Qt::OtherFocusReason);
}

void ChequeSeriesDialog::BitBtn1Click() {
    // A number typed into the count field counts even before it is left.
    brojCekova_->interpretText();
    // Called directly so that the checks below use the fields as they stand, whether or not
    // interpretText changed the value and raised a signal.
    SeriesChange();
    if (series_.empty())
        return refuse(kNotCountable, serBr_);
    // Every cheque passes what a single one must; the limits are the
    // options' as they are right now.
    for (const Cheque& c : series_) {
        // Amount and account are copied from first_ into every cheque and have no field here, so
        // both refusals put the focus on the count.
        if (auto why = amountRefusal(c.iznos, s_.options.cekLimitMin, s_.options.cekLimitMax))
            return refuse(*why, brojCekova_);
        if (c.br_rn.isEmpty())
            return refuse(QStringLiteral("Niste uneli broj računa čeka!!"), brojCekova_);
    }
    // Without a lookup function the duplicate check is skipped. The serials are gathered in the
    // order of series_, so both lists match index by index, and the front cheque's account serves
    // for all of them.
    if (lookup_) {
        QStringList serials;
        for (const Cheque& c : series_)
            serials << c.ser_br;
        if (!acceptDuplicates(s_.ui.ui, series_, true,
                              lookup_(series_.front().br_rn, serials, 0))) {
            // Duplicates not accepted leave the dialog open at the serial number, with nothing
            // saved.
            serBr_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    saveAndAccept();
}

void ChequeSeriesDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    brojCekova_->setFocus(Qt::TabFocusReason);
    // With the number selected, typing replaces the starting count instead of adding digits to it.
    brojCekova_->selectAll();
}

bool ChequeSeriesDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && tabOrder_.contains(w) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                button->click(); // a focused button answers Enter
                return true;
            }
            // Enter moves on to the next control and is not typed, as in the
            // cheque dialog.
            const int at = int(tabOrder_.indexOf(w));
            // From the serial number at index 2 Enter goes to the list at 3, then to OK at 4. The
            // buttons at the end have already returned above, so the modulo would wrap only if
            // another kind of control came last.
            tabOrder_[(at + 1) % tabOrder_.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
