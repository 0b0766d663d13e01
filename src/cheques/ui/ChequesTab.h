#pragma once

#include "ChequesStore.h"
#include "DepositColours.h"
#include "DepositDeadline.h"
#include "DocumentRun.h"
#include "ChequeDialog.h"
#include "RowModel.h"
#include "Settings.h"
#include "Cheque.h"
#include "TabPage.h"
#include "UiServices.h"

#include <QDate>
#include <functional>

class BanksStore;
class ChequeListStore;
struct ChequeSelection;
class Clock;
class DateEdit;
class FilterBox;
class FirmsStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class RegisterView;
class Session;

using ChequeModel = RowModel<ChequeRow>;

// "Čekovi građana": the cheque register with its filter panel.
class ChequesTab : public TabPage {
    Q_OBJECT
public:
    // What the register is given: the boxes and dialogs of the main window,
    // the run's Session (its stores, settings, day and printers) and where
    // status texts go. All of it outlives the tab.
    struct Services {
        UiServices ui;
        Session& session;
        std::function<void(const QString&)> showStatus; // the main window's status bar
    };

    ChequesTab(const Services& services, QWidget* parent = nullptr);
    // The filter dates a start sets: received from 1 January 2018 to the end
    // of this year, due from New Year to today.
    void setInitialDates(const QDate& today);
    // Fills the firm and bank filters anew and loads the list.
    void fillFilters();

    // The filter panel: a firm chosen fills the unit filter; any change
    // reloads the list when automatic filtering is on.
    void firmFilterChanged();
    void filterChanged();
    // The list as the filter panel says, once the dates typed in it are
    // read; a date that cannot be read is refused and the list stays.
    void applyFilter();
    void pickFirm();
    void pickUnit();
    void pickBank();
    void loadCheques();
    // The list: the counts and sums of the selection and of the list (in the
    // system's separators, as the list shows amounts), in the main window's
    // status bar whether the first selected cheque is realised, and
    // correction offered for a single row only. The status text follows
    // every change of the rows and of the selection by itself.
    void updateStatus();
    void showRealisation();
    void updateCorrectButton();
    void addCheque();
    void correctSelectedCheque();
    void deleteSelectedCheques();
    // The reports of the context menu: the list of entered cheques and the
    // recapitulation by business unit, of the selected rows or of all.
    void printSelectedChequeList();
    void printWholeChequeList();
    void printSelectedRecapitulation();
    void printWholeRecapitulation();

    // The deposit deadlines: the rule the rows of the last load are judged
    // by, and the filters that show the cheques of a start-up notice (the
    // tab's own loader then shows them, with every box on "<sve>").
    const DepositRule& depositRule() const { return rule_; }
    const DepositColours& depositColours() const { return colours_; }
    void showDeadlines(const DeadlineNotice& notice);
    // The register as another view asks for it (a bar of the inflow view):
    // the filter boxes filled anew and set to the filter's firm, unit and
    // bank, its dates and its choice of realised cheques, and the list
    // loaded by the filter, with the dates of specifications that the panel
    // has no field for; the next load follows the panel again.
    void showCheques(const ChequeFilter& f);
    // The list without the deposit marks and the status text without its
    // addition (as a baseline to measure the marking against).
    void setDepositMarking(bool on);

    ChequeModel& listModel() { return *model_; }
    RegisterView& list() { return *chequeList_; }
    QString statusText() const;
    QMenu* contextMenu() const { return chequeContextMenu_; }

protected:
    void load() override { fillFilters(); }
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildFilterPanel();
    QWidget* buildLegend();
    void updateColours();
    DepositRule currentRule() const;
    QString depositText(const DepositTotals& t) const;
    void buildContextMenu();
    void setStatusText(const QString& text);
    // The sum of the list and its deposit marks, for the status text.
    void countList();
    ChequeDialog::Services dialogServices() const;
    // The filter as the panel shows it, and with it the selected rows.
    ChequeFilter filter() const;
    // Reads the typed filter dates; false after telling the user of one
    // that is no date.
    bool filterDatesRead();
    ChequeSelection selection() const;
    void selectAllForPrinting();
    DuplicateLookup duplicateLookup() const;

    // The parts of the session the register uses, named once.
    struct Uses {
        UiServices ui;
        ChequesStore& cheques;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& options;
        RememberedIds& remembered;
        std::function<void(const QString&)> showStatus;
        report::DocumentContext documents; // the list's printed reports
        ChequeListStore& listStore;        // and their statements
    };
    static Uses uses(const Services& s);
    Uses s_;
    FilterBox* firmFilter_;
    FilterBox* unitFilter_;
    FilterBox* bankFilter_;
    QToolButton* pickFirmButton_;
    QToolButton* pickUnitButton_;
    QToolButton* pickBankButton_;
    DateEdit* receivedFromEdit_;
    DateEdit* receivedToEdit_;
    DateEdit* dueFromEdit_;
    DateEdit* dueToEdit_;
    QLineEdit* serBr_;
    QCheckBox* onlyUnrealisedCheck_;
    QPushButton* filterButton_;
    RegisterView* chequeList_;
    ChequeModel* model_;
    QPushButton* addChequeButton_;
    QPushButton* deleteChequeButton_;
    QPushButton* correctChequeButton_;
    QLabel* chequeStatusLabel_;
    QMenu* chequeContextMenu_;
    QWidget* depositLegend_;
    DepositRule rule_;
    DepositColours colours_;
    bool marking_ = true;
    // The list's sum and marks as last counted; counted again after the rows
    // change. While an operation changes many rows the text waits for its
    // end.
    bool listCounted_ = false;
    double listTotal_ = 0;
    DepositTotals listMarked_;
    bool holdingStatus_ = false;
    // "Pokreni ponovo" as the last new-cheque dialog left it, for this run.
    bool againRemembered_ = false;
};
