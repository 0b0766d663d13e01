#pragma once

#include "ReturnDialogs.h"
#include "ReturnedRegister.h"
#include "TabPage.h"
#include "UiServices.h"

#include <QDate>
#include <memory>

class DateEdit;
class FilterBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class BanksStore;
class ChequesStore;
class Clock;
class FirmsStore;
class Printers;
class RegisterView;
struct SettingsValues;

// "Vraćeni čekovi": the follow-up register of the cheques the bank returned
// unpaid, a view over its controller (ReturnedRegister): the filter panel,
// the list with the steps of the follow-up on its side and in its menu, the
// status line, the printed list and the CSV export.
class ReturnedChequesTab : public TabPage {
    Q_OBJECT
public:
    // What the tab uses: the boxes and dialogs of the main window, the
    // returns' store and the cheques' (a new cheque in place of a returned
    // one), the filters' entries, the day, the options (AutoFil, the report
    // printer) and where the printed list's template lies. All of it
    // outlives the tab.
    struct Services {
        UiServices ui;
        ReturnedChequesStore& store;
        ChequesStore& cheques;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& settings;
        Printers& printers;
        QString programDir;
    };
    explicit ReturnedChequesTab(const Services& services, QWidget* parent = nullptr);
    ~ReturnedChequesTab() override;

    // The return dates a start sets: from 1 January 2018 to the end of
    // this year.
    void setInitialDates(const QDate& today);
    // Fills the firm and bank filters anew and loads the list.
    void fillFilters();
    void firmFilterChanged();
    void filterChanged();
    // The list as the filter panel says, once its dates are read.
    void applyFilter();
    void loadList();
    void pickFirm();
    void pickUnit();
    void pickBank();
    // The counts and sums, and the steps the selected return allows.
    void updateStatus();

    void correctSelected();
    void removeSelected();
    void followUpSelected(returns::FollowUp step);
    // "Lista vraćenih čekova" of the selected rows, or of every row.
    void printSelected();
    void printWhole();

    ReturnedRegister& controller() { return *register_; }
    RegisterView& list() { return *list_; }
    QString statusText() const;
    QMenu* contextMenu() const { return menu_; }

protected:
    void load() override { fillFilters(); }

private:
    QWidget* buildFilterPanel();
    void buildContextMenu();
    bool filterDatesRead();
    void readFilter();
    int currentRow() const;

    Services s_;
    WindowReturnForms forms_;
    std::unique_ptr<ReturnedRegister> register_;
    FilterBox* firmFilter_;
    FilterBox* unitFilter_;
    FilterBox* bankFilter_;
    FilterBox* stateFilter_;
    QToolButton* pickFirmButton_;
    QToolButton* pickUnitButton_;
    QToolButton* pickBankButton_;
    DateEdit* returnedFromEdit_;
    DateEdit* returnedToEdit_;
    QPushButton* filterButton_;
    RegisterView* list_;
    QLabel* statusLabel_;
    QMenu* menu_ = nullptr;
    std::vector<std::pair<returns::FollowUp, QPushButton*>> stepButtons_;
};
