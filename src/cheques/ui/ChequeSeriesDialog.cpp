/*
 * Builds a run of cheques from one first cheque and shows it as a live preview before it is saved.
 * A change of the count, the first due date or the serial number leads to updateSeries, which
 * rebuilds series_ and the list from it. OK goes through checkAndSave, which reads the fields once
 * more, tests the cheques in series_ and passes that same vector to the save step. An empty
 * series_ is the sign that the serial number could not be counted up.
 */
#include "ChequeSeriesDialog.h"

#include "ChequeRules.h"
#include "Controls.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "Format.h"
#include "WindowInteraction.h"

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

// Used twice: as the summary under the empty preview, and as the refusal when OK is pressed in
// that state.
const QString ChequeSeriesDialog::kNotCountable =
    QStringLiteral("Serijski broj prvog čeka se ne završava ciframa, pa se serijski brojevi "
                   "ostalih čekova ne mogu odrediti!");

// The first cheque is copied, so later edits here do not reach the caller's. The options inside
// the services are a reference and must outlive the dialog; that is also why a limit changed
// meanwhile is seen by the check.
ChequeSeriesDialog::ChequeSeriesDialog(const Services& services, const Cheque& first,
                                       const QString& common, QWidget* parent)
    : EntryDialog(parent), s_(services), first_(first) {
    setObjectName(QStringLiteral("chequeSeriesDialog"));
    setWindowTitle(QStringLiteral("Serija čekova"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    chequeCountSpin_ = new QSpinBox(this);
    chequeCountSpin_->setObjectName(QStringLiteral("chequeCountSpin"));
    chequeCountSpin_->setRange(kSeriesMin, kSeriesMax);
    // The count, the date and the serial are filled before their signals are connected below, so
    // the preview is not rebuilt for each of them.
    chequeCountSpin_->setValue(kSeriesMin);
    firstDueEdit_ = controls::datePicker(QStringLiteral("firstDueEdit"), this);
    firstDueEdit_->setDate(first.d_dospeca);
    serBr_ = controls::textField("ser_br", this);
    serBr_->setText(first.ser_br);

    seriesList_ = new QTreeWidget(this);
    seriesList_->setObjectName(QStringLiteral("seriesList"));
    seriesList_->setRootIsDecorated(false);
    seriesList_->setUniformRowHeights(true);
    seriesList_->setSelectionMode(QAbstractItemView::NoSelection);
    seriesList_->setHeaderLabels({QStringLiteral("Br."), QStringLiteral("SER.BROJ"),
                                  QStringLiteral("D.DOSPEĆA"), QStringLiteral("IZNOS")});
    seriesList_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetrics fm = seriesList_->fontMetrics();
    seriesList_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("00.")) + 16);
    seriesList_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("WW000000000")) + 16);
    seriesList_->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 16);
    seriesList_->header()->setStretchLastSection(true);
    seriesList_->setMinimumSize(fm.horizontalAdvance(QStringLiteral("00.WW000000000"
                                                                    "00.00.0000.000,000.00")) +
                                    90,
                                fm.height() * 12);
    seriesList_->setAccessibleName(QStringLiteral("Čekovi serije"));

    summaryLabel_ = new QLabel(this);
    summaryLabel_->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel_->setWordWrap(true);

    okButton_ = controls::okButton(this);
    // With no default button, Enter in a field does not press OK and save the series; eventFilter
    // uses that key to move on instead.
    okButton_->setAutoDefault(false);
    okButton_->setDefault(false);
    closeButton_ = controls::closeButton(this);
    closeButton_->setDefault(false);

    auto* sharedLabel = new QLabel(common, this);
    sharedLabel->setObjectName(QStringLiteral("sharedLabel"));
    sharedLabel->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Captures row by reference, so each call fills the next grid line. The buddy lets the Alt key
    // of the caption, marked by &, put the focus into its field.
    auto addRow = [&](const QString& caption, QWidget* field) {
        QLabel* label = controls::boldLabel(caption, this, false);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };
    addRow(QStringLiteral("&Broj čekova:"), chequeCountSpin_);
    addRow(QStringLiteral("&Prvi datum dospeća:"), firstDueEdit_);
    addRow(QStringLiteral("&Ser.broj prvog čeka:"), serBr_);
    serBr_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("WW0000000000")) + 16);

    auto* column = new QVBoxLayout(this);
    column->addWidget(sharedLabel);
    column->addLayout(grid);
    column->addWidget(seriesList_, 1);
    column->addWidget(summaryLabel_);
    column->addWidget(controls::bevel(this));
    column->addLayout(controls::buttonRow(okButton_, closeButton_));

    // One list serves three purposes: the focus chain, the step Enter takes in eventFilter, and
    // the removal of the filters in the destructor. A new control has to be entered here at its
    // place in the order.
    tabOrder_ = {chequeCountSpin_, firstDueEdit_, serBr_, seriesList_, okButton_, closeButton_};
    controls::focusChain(tabOrder_, this);

    auto& b = s_.ui.boundary;
    connect(okButton_, &QPushButton::clicked, this, b.guard([this] { checkAndSave(); }));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    const auto changed = b.guard([this] { updateSeries(); });
    connect(chequeCountSpin_, &QSpinBox::valueChanged, this, changed);
    connect(firstDueEdit_, &DateEdit::dateChanged, this, changed);
    connect(serBr_, &QLineEdit::textChanged, this, changed);
    // The first preview is made by hand, because the values set above came before the connections.
    updateSeries();
}

// The child widgets are deleted by the QWidget base, after tabOrder_ and the other members are
// gone. Taking the filter off here keeps key events away from this object while it is torn down.
ChequeSeriesDialog::~ChequeSeriesDialog() {
    for (QWidget* w : tabOrder_)
        w->removeEventFilter(this);
}

void ChequeSeriesDialog::updateSeries() {
    // Works on a copy, so the cheque received from the caller stays as it was and supplies the
    // fields that this dialog does not edit.
    Cheque first = first_;
    first.d_dospeca = firstDueEdit_->date();
    first.ser_br = serBr_->text();
    const int count = chequeCountSpin_->value();
    std::optional<std::vector<Cheque>> series = chequeSeries(first, count);
    // No result becomes an empty vector, so the rest of the dialog has a single state to test for
    // instead of an optional.
    series_ = series ? std::move(*series) : std::vector<Cheque>{};

    seriesList_->clear();
    QList<QTreeWidgetItem*> items;
    Money total;
    for (size_t i = 0; i < series_.size(); ++i) {
        const Cheque& c = series_[i];
        auto* item = new QTreeWidgetItem(QStringList{
            fmt::rowNumber(int(i) + 1), c.ser_br, fmt::listDate(c.d_dospeca), fmt::money(c.iznos)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
        total += c.iznos;
    }
    seriesList_->addTopLevelItems(items);
    // The empty case must be taken out first, since the other branch calls series_.back() for the
    // last due date.
    if (series_.empty())
        summaryLabel_->setText(kNotCountable);
    else
        summaryLabel_->setText(QStringLiteral("Broj čekova: ") + QString::number(series_.size()) +
                               QStringLiteral(", ukupan iznos: ") + fmt::money(total) +
                               QStringLiteral(" rsd, poslednje dospeće: ") +
                               fmt::listDate(series_.back().d_dospeca));
}

// Returns nothing, which lets checkAndSave warn, place the focus and leave in one return
// statement.
void ChequeSeriesDialog::refuse(const QString& text, QWidget* focus) {
    s_.ui.ui.warning(text);
    focus->setFocus(Qt::OtherFocusReason);
}

void ChequeSeriesDialog::checkAndSave() {
    // A number or date typed counts even before its field is left.
    chequeCountSpin_->interpretText();
    // Tested before the series is rebuilt, so that a series is not made from a date the user typed
    // but the field could not read.
    if (DateEdit* unread = DateEdit::firstUnreadable({firstDueEdit_}))
        return refuse(unread->unreadableMessage(), unread);
    // Rebuilt here so that the cheques tested and stored are those of the fields as they stand at
    // this moment.
    updateSeries();
    if (series_.empty())
        return refuse(kNotCountable, serBr_);
    // Every cheque passes what a single one must; the limits are the
    // options' as they are right now.
    for (const Cheque& c : series_) {
        // The first refusal ends the check, so the user gets one message even if several cheques
        // fail. The amount and the account have no field here, so the focus goes to the count.
        if (auto why = amountRefusal(c.iznos, s_.options.cekLimitMin, s_.options.cekLimitMax))
            return refuse(*why, chequeCountSpin_);
        if (c.br_rn.isEmpty())
            return refuse(QStringLiteral("Niste uneli broj računa čeka!!"), chequeCountSpin_);
    }
    // The register's step: a cheque of the series already in the register
    // is saved only when the user says so, else the dialog stays as it is.
    if (!saveAndAccept([this] { return !saveStep_ || saveStep_(series_); }))
        serBr_->setFocus(Qt::OtherFocusReason);
}

// Selecting the whole number lets the first digit typed replace it.
void ChequeSeriesDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    chequeCountSpin_->setFocus(Qt::TabFocusReason);
    chequeCountSpin_->selectAll();
}

// Handles Enter from the main block and from the keypad for the controls in tabOrder_. Returning
// true swallows the key, so neither the field nor QDialog sees it; all other events go on to the
// base.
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
            // From the date, index 1, Enter goes to (1 + 1) % 6 = 2, the serial number; from the
            // preview, index 3, it goes to the OK button at 4.
            tabOrder_[(at + 1) % tabOrder_.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
