#pragma once

#include "ChequesStore.h"
#include "DocumentRun.h"
#include "InflowController.h"
#include "TabPage.h"
#include "UiServices.h"

#include <functional>

class BanksStore;
class Clock;
class DateEdit;
class FilterBox;
class FirmsStore;
class InflowChart;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class QToolButton;
struct SettingsValues;

// "Priliv": what the cheques of the register bring in, by day, week or
// month, stacked by drawee bank or by business unit, as a chart and beside it
// a table with its totals. Built when first shown; every showing reads the
// register anew. A click on a bar (or a double click on a figure of the
// table) opens the cheque register with that bar's cheques.
class InflowTab : public TabPage {
    Q_OBJECT
public:
    struct Services {
        UiServices ui;
        inflow::Store& store;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& options; // automatic filtering, the report printer and paper
        report::DocumentContext documents;
        // Shows the cheque register filtered so: the main window's.
        std::function<void(const ChequeFilter&)> showCheques;
    };

    InflowTab(const Services& services, QWidget* parent = nullptr);

    // Fills the filter boxes anew (keeping what is chosen where it is still
    // there) and reads the register.
    void fillFilters();
    void firmFilterChanged();
    void filterChanged();
    // The figures of the filter panel, once its dates are read; a date that
    // cannot be read, or a range that is no range, is refused and the view
    // stays.
    void applyFilter();
    void loadFigures();
    void setPeriod(inflow::Period p);
    void setStacking(inflow::Stacking s);
    void pickFirm();
    void pickUnit();
    void pickBank();
    // The cheque register with the cheques of a bar.
    void openCheques(const inflow::Bar& bar);
    void openChequesOfCell();
    // The table as a CSV file, as the registers' lists are written.
    void exportCsv();
    // "Štampaj": the chart as a picture and the table, a page for each firm,
    // through the preview.
    void print();

    inflow::Controller& controller() { return controller_; }
    InflowChart& chart() { return *chart_; }
    QTableView& table() { return *table_; }
    QMenu* contextMenu() const { return menu_; }
    QString summaryText() const;

protected:
    void load() override { fillFilters(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildFilterPanel();
    void buildContextMenu();
    void showFigures();
    void refold(const std::function<void()>& change);
    void fitTableColumns();
    // The filter panel into the controller's filter; false after telling the
    // user what is wrong.
    bool readFilter();

    struct Uses {
        UiServices ui;
        inflow::Store& store;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& options;
        report::DocumentContext documents;
        std::function<void(const ChequeFilter&)> showCheques;
    };
    Uses s_;
    inflow::Controller controller_;
    FilterBox* firmFilter_;
    FilterBox* unitFilter_;
    FilterBox* bankFilter_;
    QToolButton* pickFirmButton_;
    QToolButton* pickUnitButton_;
    QToolButton* pickBankButton_;
    DateEdit* fromEdit_;
    DateEdit* toEdit_;
    QButtonGroup* periodButtons_;
    QButtonGroup* stackingButtons_;
    QPushButton* filterButton_;
    QPushButton* printButton_;
    QSplitter* splitter_;
    InflowChart* chart_;
    QTableView* table_;
    QLabel* summary_;
    QMenu* menu_;
};
