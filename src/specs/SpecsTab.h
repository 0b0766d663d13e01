#pragma once

#include "DocumentRun.h"
#include "PaymentOrders.h"
#include "RowModel.h"
#include "Settings.h"
#include "SpecsStore.h"
#include "SpecRows.h"
#include "TabPage.h"
#include "UiServices.h"

#include <QDate>
#include <vector>

class BanksStore;
class DatabaseBackup;
class Clock;
class Printers;
class SpecDocumentsStore;
namespace report {
class Report;
} // namespace report
class FilterBox;
class FirmsStore;
class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class RegisterView;
class Session;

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
    void FilterSpecifikacijaFill();

    void ListaSpecifikacijaLoad();
    void ListaSpecifikacijaCekoviLoad(int specId);
    void StatusSpecUpdate();
    void cbBankeSpecChange();
    void SpeedButton5Click() { ListaSpecifikacijaLoad(); }
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void BitBtn13Click();   // automatic creation
    void BitBtn14Click();   // delete the selected specifications
    void BitBtn18Click();   // take the selected cheques out of their specification
    void MenuItem12Click(); // Wings transfer to the clipboard
    void ListaSpecifikacijaSelectItem();

    QString statusText() const;
    const RowModel<SpecRow>& specModel() const { return *specModel_; }
    const RowModel<SpecChequeRow>& chequeModel() const { return *chequeModel_; }
    QMenu* popupMenu() const { return popup_; }
    QMenu* chequePopupMenu() const { return chequePopup_; } // of ListaSpecifikacijaCekovi

    // The document behind each pair of menu items: "Štampaj selektovano"
    // prints the selected specifications, "Štampaj sve" selects every row
    // first and prints the same.
    enum class Report { Specifikacija, Zbirna, Rekapitulacija, Virmani };
    QAction* printSelectedAction(Report r) const;
    void MenuItem6Click();  // "Specifikacija čekova", selected
    void MenuItem8Click();  // "Zbirna specifikacija", selected
    void MenuItem21Click(); // "Rekapitulacija po jedinicama", selected
    void MenuItem9Click();  // "Virmani", selected

protected:
    void load() override { FilterSpecifikacijaFill(); }

private:
    void buildFilterPanel(QWidget* group);
    void buildLists(QWidget* group);
    void buildPopupMenu();
    void printAll(Report r);
    void printSelected(Report r);
    // The filter as the panel shows it, and with it the selected rows.
    SpecFilter filter() const;
    SpecSelection selection() const;
    bool backupBeforeCreation();
    void setDates(const QDate& from, const QDate& to);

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
    FilterBox* cbFirmaSpec_ = nullptr;
    FilterBox* cbBankeSpec_ = nullptr;
    FilterBox* cbBankePM_ = nullptr;
    QDateEdit* dODSpec_ = nullptr;
    QDateEdit* dDOSpec_ = nullptr;
    RegisterView* lista_ = nullptr;
    RegisterView* listaCekovi_ = nullptr;
    RowModel<SpecRow>* specModel_ = nullptr;
    RowModel<SpecChequeRow>* chequeModel_ = nullptr;
    QLabel* status_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* chequePopup_ = nullptr;
    QAction* printSelected_[4] = {};
    bool loading_ = false; // the list is being refilled: selection changes wait
};
