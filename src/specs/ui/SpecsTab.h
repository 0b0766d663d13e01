#pragma once

#include "DocumentRun.h"
#include "PaymentOrders.h"
#include "RowModel.h"
#include "Settings.h"
#include "SpecCreation.h"
#include "SpecsStore.h"
#include "SpecRows.h"
#include "TabPage.h"
#include "UiServices.h"

#include <QDate>
#include <optional>
#include <vector>

class BanksStore;
class DatabaseBackup;
class Clock;
class Printers;
class SpecDocumentsStore;
namespace report {
class Report;
} // namespace report
class DateEdit;
class FilterBox;
class FirmsStore;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class RegisterView;
class Session;
class SpecCreationDialog;

// "Specifikacije": the register of specifications with its filter panel, the
// cheques of the selected specification, the automatic creation and the
// pop-up menu of reports and the Wings transfer.
class SpecsTab : public TabPage {
    Q_OBJECT
public:
    // What the register is given: the boxes and dialogs of the main window
    // and the run's Session (its stores, settings, day, printers, report
    // object and backups). All of it outlives the tab.
    struct Services {
        UiServices ui;
        Session& session;
    };

    SpecsTab(const Services& services, QWidget* parent = nullptr);
    // Specifications of this year, 1 January to 31 December.
    void setInitialDates(const QDate& today);
    // Fills the filter boxes anew (the remembered firm and receiving bank
    // chosen) and loads the list.
    void fillFilters();

    void loadSpecifications();
    void loadSpecificationCheques(int specId);
    void updateStatus();
    // Any change of the filter is remembered and, with automatic filtering,
    // reloads the list.
    void filterChanged();
    // The list as the filter panel says, once the dates typed in it are
    // read; a date that cannot be read is refused and the list stays.
    void applyFilter();
    void pickFirm();
    void pickDrawee();
    void pickReceivingBank();
    void createSpecifications(); // the automatic creation, after a backup copy
    void deleteSelectedSpecifications();
    void takeChequesOutOfSpecification(); // the selected cheques of the lower list
    void copyWingsTransfer();             // of the selected specifications, to the clipboard
    // The cheques of the one selected specification; none for several.
    void showChequesOfSelection();

    QString statusText() const;
    const RowModel<SpecRow>& specModel() const { return *specModel_; }
    const RowModel<SpecChequeRow>& chequeModel() const { return *chequeModel_; }
    QMenu* contextMenu() const { return specContextMenu_; }
    QMenu* chequeContextMenu() const { return specChequeContextMenu_; } // of specChequeList

    // The document behind each pair of menu items: "Štampaj selektovano"
    // prints the selected specifications, "Štampaj sve" selects every row
    // first and prints the same.
    enum class Report { Specifikacija, Zbirna, Rekapitulacija, Virmani };
    QAction* printSelectedAction(Report r) const;
    void printSelectedSpecifications(); // "Specifikacija čekova"
    void printSelectedSummary();        // "Zbirna specifikacija"
    void printSelectedRecapitulation(); // "Rekapitulacija po jedinicama"
    void printSelectedPaymentOrders();  // "Virmani"

protected:
    void load() override { fillFilters(); }
    void changeEvent(QEvent* e) override;

private:
    void buildFilterPanel(QWidget* group);
    void buildLists(QWidget* group);
    void buildContextMenus();
    void printAll(Report r);
    void printSelected(Report r);
    // The filter as the panel shows it, and with it the selected rows.
    SpecFilter filter() const;
    SpecSelection selection() const;
    bool backupBeforeCreation();
    // One run of the creation with what the dialog holds: the run's input
    // when specifications were made; none when there was nothing to make
    // or the user chose not to go on. Throws DbError when it fails.
    std::optional<specs::CreationInput> runCreation(const SpecCreationDialog& dialog);
    void setDates(const QDate& from, const QDate& to);
    // A box of the filter holds nothing, not even "<sve>": its fill failed.
    bool filtersEmpty() const;

    // The parts of the session the register uses, named once.
    struct Uses {
        UiServices ui;
        SpecsStore& specs;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& options;
        RememberedIds& remembered;
        // Printing: the documents' seams and statements, the report object of
        // the specifications and laser orders, the payment orders' run, the
        // system's printers.
        report::DocumentContext documents;
        SpecDocumentsStore& documentsStore;
        report::Report& mainReport;
        PaymentOrderContext orders;
        Printers& printers;
        // Copies baza.db before each creation run.
        const DatabaseBackup* backup = nullptr;
    };
    static Uses uses(const Services& s);
    Uses s_;
    FilterBox* firmFilter_ = nullptr;
    FilterBox* draweeFilter_ = nullptr;
    FilterBox* receivingBankFilter_ = nullptr;
    DateEdit* dateFromEdit_ = nullptr;
    DateEdit* dateToEdit_ = nullptr;
    RegisterView* specList_ = nullptr;
    RegisterView* specChequeList_ = nullptr;
    RowModel<SpecRow>* specModel_ = nullptr;
    RowModel<SpecChequeRow>* chequeModel_ = nullptr;
    QLabel* specStatusLabel_ = nullptr;
    QMenu* specContextMenu_ = nullptr;
    QMenu* specChequeContextMenu_ = nullptr;
    QAction* printSelected_[4] = {};
    bool loading_ = false; // the list is being refilled: selection changes wait
};
