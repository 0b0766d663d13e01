/*
 * Collects the input for an automatic creation of specifications: a firm, a range of cheque due
 * dates, the receiving bank, and the dates of the specifications and payment orders. The
 * constructor builds the widgets with starting values, and the getters read those widgets at the
 * moment of the call, so no copy of the input is kept. Two optional callbacks tie the dialog to
 * its caller: one counts cheques the chosen period leaves out, and is asked again when the firm or
 * period changes; the other does the run when OK is pressed. The dialog is accepted only after the
 * dates and bank pass their checks and the run, if there is one, returns true.
 */
#include "SpecCreationDialog.h"
#include "Controls.h"
#include "DateEdit.h"
#include "Format.h"

#include "LookupDialog.h"
#include "WindowInteraction.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

DateEdit* datePicker(const QString& name, const QDate& date, QWidget* parent) {
    auto* d = controls::datePicker(name, parent);
    d->setDate(date);
    return d;
}

} // namespace

SpecCreationDialog::SpecCreationDialog(const QVector<FilterBox::Entry>& firms, const QVector<FilterBox::Entry>& banks,
                   int firmId, int bankId, const QDate& today, WindowInteraction& ui, QWidget* parent)
    : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("specCreationDialog"));
    setWindowTitle(QStringLiteral("Automatsko kreiranje specifikacija"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    firmBox_ = new FilterBox(QStringLiteral("firmBox"), this);
    firmBox_->setEntries(firms);
    firmBox_->selectById(firmId);
    auto* pickFirmButton = controls::pickerButton(QStringLiteral("pickFirmButton"), this);

    // The period starts as the past week: with today at 15 March it shows 8 March to 15 March.
    dueFromEdit_ = datePicker(QStringLiteral("dueFromEdit"), today.addDays(-7), this);
    dueToEdit_ = datePicker(QStringLiteral("dueToEdit"), today, this);

    receivingBankBox_ = new FilterBox(QStringLiteral("receivingBankBox"), this);
    receivingBankBox_->setEntries(banks);
    receivingBankBox_->selectById(bankId);
    auto* pickReceivingBankButton =
        controls::pickerButton(QStringLiteral("pickReceivingBankButton"), this);

    createdEdit_ = datePicker(QStringLiteral("createdEdit"), today, this);
    // Orders fall due the day after creation by default; addDays rolls over month ends, so 31
    // January gives 1 February.
    orderDueEdit_ = datePicker(QStringLiteral("orderDueEdit"), today.addDays(1), this);

    auto* ok = controls::okButton(this);
    ok->setDefault(true);
    auto* close = controls::closeButton(this);

    auto* grid = new QGridLayout;
    grid->addWidget(controls::boldLabel(QStringLiteral("Firma:"), this, true), 0, 0);
    auto* firmRow = new QHBoxLayout;
    firmRow->addWidget(firmBox_, 1);
    firmRow->addWidget(pickFirmButton);
    // Spans the three columns that hold the two date boxes and "do:" in the next row, so the firm
    // box lines up with them.
    grid->addLayout(firmRow, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Za čekove sa datumom dospeća od:"), this), 1, 0);
    grid->addWidget(dueFromEdit_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("do:"), this), 1, 2);
    grid->addWidget(dueToEdit_, 1, 3);
    leftOutLabel_ = new QLabel(this);
    leftOutLabel_->setObjectName(QStringLiteral("leftOutLabel"));
    leftOutLabel_->setWordWrap(true);
    // Stays hidden, taking no room in the grid, until updateLeftOut has something to report.
    leftOutLabel_->hide();
    grid->addWidget(leftOutLabel_, 2, 0, 1, 4);

    auto* bankGrid = new QGridLayout;
    bankGrid->addWidget(controls::boldLabel(QStringLiteral("Banka prijemno mesto:"), this, true), 0,
                        0);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(receivingBankBox_, 1);
    bankRow->addWidget(pickReceivingBankButton);
    bankGrid->addLayout(bankRow, 0, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("Datum kreiranja specifikacija i naloga:"), this),
                        1, 0);
    bankGrid->addWidget(createdEdit_, 1, 1, Qt::AlignLeft);
    bankGrid->addWidget(new QLabel(QStringLiteral("Datum dospeća naloga:"), this), 2, 0);
    bankGrid->addWidget(orderDueEdit_, 2, 1, Qt::AlignLeft);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(controls::bevel(this));
    lay->addLayout(bankGrid);
    lay->addStretch();
    lay->addWidget(controls::bevel(this));
    lay->addLayout(controls::buttonRow(ok, close));

    // Each call continues from the widget the previous one ended on, so a new field must be
    // inserted into the chain by changing both neighbouring pairs.
    setTabOrder(firmBox_, dueFromEdit_);
    setTabOrder(dueFromEdit_, dueToEdit_);
    setTabOrder(dueToEdit_, receivingBankBox_);
    setTabOrder(receivingBankBox_, createdEdit_);
    setTabOrder(createdEdit_, orderDueEdit_);
    setTabOrder(orderDueEdit_, ok);
    setTabOrder(ok, close);

    // OK is not wired to accept() directly, so that a failed check or run leaves the dialog open
    // with its input.
    connect(ok, &QPushButton::clicked, this, &SpecCreationDialog::acceptIfBankChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(pickFirmButton, &QToolButton::clicked, this, &SpecCreationDialog::pickFirm);
    connect(pickReceivingBankButton, &QToolButton::clicked, this,
            &SpecCreationDialog::pickReceivingBank);
    resize(393, 328);
}

int SpecCreationDialog::firmId() const {
    return firmBox_->selectedId();
}
int SpecCreationDialog::receivingBankId() const {
    return receivingBankBox_->selectedId();
}
QDate SpecCreationDialog::dueFrom() const {
    return dueFromEdit_->date();
}
QDate SpecCreationDialog::dueTo() const {
    return dueToEdit_->date();
}
QDate SpecCreationDialog::created() const {
    return createdEdit_->date();
}
QDate SpecCreationDialog::orderDue() const {
    return orderDueEdit_->date();
}

// The signals are connected here rather than in the constructor, so nothing is counted before a
// callback exists. Qt::UniqueConnection lets a second call replace the callback without making
// updateLeftOut run twice per change.
void SpecCreationDialog::setLeftOutCount(LeftOutCount count) {
    leftOutCount_ = std::move(count);
    connect(firmBox_, &QComboBox::currentIndexChanged, this, &SpecCreationDialog::updateLeftOut,
            Qt::UniqueConnection);
    connect(dueFromEdit_, &QDateEdit::dateChanged, this, &SpecCreationDialog::updateLeftOut,
            Qt::UniqueConnection);
    connect(dueToEdit_, &QDateEdit::dateChanged, this, &SpecCreationDialog::updateLeftOut,
            Qt::UniqueConnection);
    // The starting values were set before the connections existed, so the first count has to be
    // asked for explicitly.
    updateLeftOut();
}

// Said only when some cheque is left behind, so that the user widens the
// dates before the run rather than finding it later.
void SpecCreationDialog::updateLeftOut() {
    std::optional<specs::LeftOut> out;
    // Without a callback, or when the firm box does not restrict the choice, out stays empty and
    // is treated below like a count of zero.
    if (leftOutCount_ && firmBox_->restricts())
        out = leftOutCount_(firmId(), dueFrom(), dueTo());
    if (!out || out->count == 0) {
        leftOutLabel_->hide();
        leftOutLabel_->clear();
        return;
    }
    leftOutLabel_->setText(QStringLiteral("Broj čekova van izabranog perioda kojima rok za "
                                          "deponovanje nije istekao: %1 (iznos %2 rsd).")
                               .arg(out->count)
                               .arg(fmt::money(out->amount)));
    leftOutLabel_->show();
}

void SpecCreationDialog::acceptIfBankChosen() {
    // Dates are checked before the bank and the run; the first unreadable one in this order is
    // reported and given the focus.
    if (DateEdit* unread =
            DateEdit::firstUnreadable({dueFromEdit_, dueToEdit_, createdEdit_, orderDueEdit_})) {
        ui_.warning(unread->unreadableMessage());
        unread->setFocus();
        return;
    }
    // Index 0 is refused, as is -1 for no selection. The firm has no such check.
    if (receivingBankBox_->selectedIndex() > 0) {
        // With no run callback the dialog simply accepts. Otherwise run_ is called while the
        // dialog is still open, and a false result keeps it open for another try.
        if (!run_ || run_())
            accept();
        return;
    }
    ui_.warning(QStringLiteral("Niste izabrali banku za prijemno mesto!"));
    receivingBankBox_->setFocus();
}

// Both pickers offer "<sve>" as well.
void SpecCreationDialog::pickFirm() {
    pickInto(*firmBox_, QStringLiteral("PRETRAGA FIRMI"), false, ui_, this);
}

// A pick that leaves the box at index 0 is still turned down by acceptIfBankChosen when OK is
// pressed.
void SpecCreationDialog::pickReceivingBank() {
    pickInto(*receivingBankBox_, QStringLiteral("PRETRAGA BANAKA"), false, ui_, this);
}
