#pragma once

#include "ChequeDialog.h"
#include "ChequeEntry.h"
#include "ChequePrinting.h"
#include "ChequeRegister.h"
#include "DepositColours.h"
#include "DocumentRun.h"
#include "TabPage.h"
#include "UiServices.h"

#include <QDate>
#include <functional>

class ChequeListStore;
class DateEdit;
class FilterBox;
class Printers;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class RegisterView;

// "Čekovi građana": the view of the cheque register (ChequeRegister). It
// builds the filter panel, the list and its buttons, shows the register's
// filter, rows and status text, and reports what the user chooses, types
// and selects; typed dates are read, or refused, before they are handed
// over. New cheques and corrections go through the cheque dialog, the
// printed lists through the report run and its preview.
class ChequesTab : public TabPage, private ChequeEntry, private ChequePrinting {
    Q_OBJECT
public:
    // What the tab is given: the boxes and dialogs of the main window, what
    // the register reads and writes, the printers and the program's folder
    // of the printed lists with their statements, and where status texts
    // go. All of it outlives the tab.
    struct Services {
        UiServices ui;
        ChequeRegister::Data data;
        Printers& printers;
        QString programDir;
        ChequeListStore& lists;
        std::function<void(const QString&)> showStatus; // the main window's status bar
    };

    ChequesTab(const Services& services, QWidget* parent = nullptr);
    ~ChequesTab() override;

    ChequeRegister& chequeRegister() { return register_; }

    // The filter dates a start sets.
    void setInitialDates(const QDate& today) { register_.setInitialDates(today); }
    // Fills the firm and bank filters anew and loads the list.
    void fillFilters() { register_.fillFilters(); }
    // The filters that show the cheques of a start-up notice.
    void showDeadlines(const DeadlineNotice& notice) { register_.showDeadlines(notice); }
    // The list without the deposit marks, the legend and the status text's
    // addition (as a baseline to measure the marking against).
    void setDepositMarking(bool on);
    const DepositColours& depositColours() const { return colours_; }

    ChequeModel& listModel() { return register_.rows(); }
    RegisterView& list() { return *chequeList_; }
    QString statusText() const;
    QMenu* contextMenu() const { return chequeContextMenu_; }

protected:
    void load() override { register_.fillFilters(); }
    void changeEvent(QEvent* e) override;

private:
    // ChequeEntry: the cheque dialog.
    Entered enterNew(const NewCheque& start, const Steps& steps) override;
    void enterCorrection(const QVector<ListEntry>& firms, const QVector<ListEntry>& banks,
                         const Cheque& cheque, const Steps& steps) override;
    // ChequePrinting: the report run of each list, in its preview.
    void printChequeList(const ChequeSelection& selection) override;
    void printRecapitulation(const ChequeSelection& selection) override;

    QWidget* buildFilterPanel();
    QWidget* buildLegend();
    void buildContextMenu();
    void connectFilter();
    void updateColours();
    ChequeDialog::Services dialogServices() const;
    // The register's filter in the panel, without reporting it back.
    void showFilter();
    // The register's choice of rows in the list.
    void showSelection();
    // The list's selection to the register.
    void reportSelection();
    // Reads the typed filter dates and hands them over; false after telling
    // the user of one that is no date.
    bool readTypedDates();
    ChequeRegister::Dates shownDates() const;
    // A pick from the lookup list into a box; the register takes the choice
    // without running the box's handler.
    void pick(FilterBox& box, const QString& title, void (ChequeRegister::*take)(int));

    Services s_;
    report::DocumentContext documents_;
    ChequeRegister register_;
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
    QPushButton* addChequeButton_;
    QPushButton* deleteChequeButton_;
    QPushButton* correctChequeButton_;
    QLabel* chequeStatusLabel_;
    QMenu* chequeContextMenu_;
    QWidget* depositLegend_;
    DepositColours colours_;
};
