#pragma once

#include "DocumentRun.h"
#include "PaymentOrders.h"
#include "RowModel.h"
#include "SpecRegister.h"
#include "SpecRows.h"
#include "TabPage.h"
#include "UiServices.h"

#include <QDate>
#include <memory>

class Database;
class DateEdit;
class FilterBox;
class Printers;
class QAction;
class QLabel;
class QMenu;
class RawPrinter;
class RegisterView;
class SpecDocumentsStore;
namespace report {
class Report;
} // namespace report

// "Specifikacije": the view of the register of specifications (SpecRegister):
// its filter panel, the list of specifications and the cheques of the
// selected one, the status bar, and the pop-up menu of reports and the Wings
// transfer. The register decides; the tab shows it, reports what the user
// edits, refuses typed dates that are no dates, and lends it the creation
// dialog, the printed documents, the payment orders and the clipboard.
class SpecsTab : public TabPage,
                 private SpecRegister::CreationPrompt,
                 private SpecRegister::Output {
    Q_OBJECT
public:
    // What the tab is given: the boxes and dialogs of the main window, what
    // the register uses of the run, and what printing uses. All of it
    // outlives the tab.
    struct Printing {
        SpecDocumentsStore& documents; // the documents' statements
        report::Report& mainReport;    // of the specifications and the laser orders
        Printers& printers;
        RawPrinter& rawPrinter; // the matrix payment orders' jobs
        QString programDir;     // where the templates lie
    };
    struct Services {
        UiServices ui;
        SpecRegister::Uses data;
        Printing printing;
    };

    SpecsTab(const Services& services, QWidget* parent = nullptr);
    ~SpecsTab() override;

    SpecRegister& specRegister() { return *register_; }
    // Specifications of this year, 1 January to 31 December.
    void setInitialDates(const QDate& today) { register_->setInitialDates(today); }
    const RowModel<SpecRow>& specModel() const { return register_->specModel(); }
    const RowModel<SpecChequeRow>& chequeModel() const { return register_->chequeModel(); }
    // The status bar as it shows.
    QString statusText() const;

    QMenu* contextMenu() const { return specContextMenu_; }
    QMenu* chequeContextMenu() const { return specChequeContextMenu_; } // of specChequeList
    // "Štampaj selektovano" of a document's sub-menu.
    QAction* printSelectedAction(SpecRegister::Document d) const;

protected:
    void load() override { register_->fillFilters(); }
    void changeEvent(QEvent* e) override;

private:
    void buildFilterPanel(QWidget* group);
    void buildLists(QWidget* group);
    void buildContextMenus();
    // The boxes and dates as the register has set them.
    void showFilter();
    // The dates typed in the filter read into the register; a text that is
    // no date is refused, with the focus in its field.
    bool readTypedDates();
    void pick(SpecRegister::Box b);

    bool choose(const Offer& offer, const LeftOutCount& leftOut, const Run& run) override;
    void print(SpecRegister::Document document, const SpecSelection& selection) override;
    void copyToClipboard(const QByteArray& text) override;

    Services s_;
    report::DocumentContext documents_;
    PaymentOrderContext orders_;
    std::unique_ptr<SpecRegister> register_;
    FilterBox* firmFilter_ = nullptr;
    FilterBox* draweeFilter_ = nullptr;
    FilterBox* receivingBankFilter_ = nullptr;
    DateEdit* dateFromEdit_ = nullptr;
    DateEdit* dateToEdit_ = nullptr;
    RegisterView* specList_ = nullptr;
    RegisterView* specChequeList_ = nullptr;
    QLabel* specStatusLabel_ = nullptr;
    QMenu* specContextMenu_ = nullptr;
    QMenu* specChequeContextMenu_ = nullptr;
    QAction* printSelected_[4] = {};
    bool showingFilter_ = false; // the boxes show the register's filter: no change to report
};
