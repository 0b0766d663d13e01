#pragma once

#include "Cheque.h"
#include "ChequeListStore.h"
#include "ChequesStore.h"
#include "DepositDeadline.h"
#include "ListEntry.h"
#include "ReturnedCheque.h"
#include "RowModel.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

class BanksStore;
class ChequeEntry;
class ChequePrinting;
class Clock;
class FirmsStore;
class Interaction;
class ReturnActions;
class ReturnedChequesStore;
class WaitIndicator;
struct RememberedIds;
struct SettingsValues;

using ChequeModel = RowModel<ChequeRow>;

// The cheque register without its widgets: the filter, the rows of the
// list, the selection as the view reports it, the sums and the status text,
// and the operations (load, new cheque, correction, deletion, a series, the
// printed lists of the selection). It talks to the user only through
// Interaction, and has cheques entered through a ChequeEntry and lists
// printed through a ChequePrinting. A view shows its filter and rows, and
// reports what the user chooses and selects.
//
// Changes the register makes itself are announced: filterShown() (the
// boxes' entries, a choice or a value of the filter), selectionChosen() (the
// first row after a load, every row before a whole list is printed) and
// statusChanged() (after every change of the rows or of the selection).
class ChequeRegister : public QObject {
    Q_OBJECT
public:
    // What the register reads and writes: its stores, the options (read at
    // the moment of use), the day, and the firm and unit remembered from the
    // last new cheque. All of it outlives the register.
    struct Data {
        ChequesStore& cheques;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& options;
        RememberedIds& remembered;
        // The cheques the bank returned: the warning at a cheque of a drawer
        // with returns still followed up, their count in the status text,
        // and "Vraćen od banke…" on a realised cheque. None: neither.
        ReturnedChequesStore* returned = nullptr;
        ReturnActions* returnActions = nullptr;
    };
    struct Services {
        Interaction& ui;
        WaitIndicator& wait; // a load, selecting every row
        Data data;
        // The main window's status bar (the realised state of a cheque).
        std::function<void(const QString&)> showStatus;
    };

    ChequeRegister(const Services& services, ChequeEntry& entry, ChequePrinting& printing,
                   QObject* parent = nullptr);
    ~ChequeRegister() override;

    // The filter ------------------------------------------------------------

    // The dates a start sets: received from 1 January 2018 to the end of
    // this year, due from New Year to today.
    void setInitialDates(const QDate& today);
    // The firm and bank entries read anew, every box on "<sve>", and the
    // list loaded (each time the tab is shown).
    void fillFilters();

    // The entries of the three boxes ("<sve>" first) and the chosen index
    // (-1 for none); the units are offered only while a firm is chosen.
    const QVector<ListEntry>& firmEntries() const { return firms_; }
    const QVector<ListEntry>& unitEntries() const { return units_; }
    const QVector<ListEntry>& bankEntries() const { return banks_; }
    int firmIndex() const { return firm_; }
    int unitIndex() const { return unit_; }
    int bankIndex() const { return bank_; }
    bool unitsOffered() const { return unitsOffered_; }

    // The user's choice in a box. A firm fills the unit box with its units
    // and reloads the list when automatic filtering is on; "<sve>" empties
    // and disables the unit box and leaves the list as it is. A unit or a
    // bank reloads the list when automatic filtering is on.
    void chooseFirm(int index);
    void chooseUnit(int index);
    void chooseBank(int index);
    // A choice made by the program (a pick from the lookup list, Backspace):
    // it counts for the next load and changes nothing else.
    void setFirmIndex(int index);
    void setUnitIndex(int index);
    void setBankIndex(int index);

    struct Dates {
        QDate receivedFrom, receivedTo, dueFrom, dueTo;
    };
    const Dates& dates() const { return dates_; }
    const QString& serial() const { return serial_; }
    bool onlyUnrealised() const { return onlyUnrealised_; }
    // New values; none loads the list by itself (filterChanged() does).
    void setDates(const Dates& dates);
    void setSerial(const QString& serial);
    void setOnlyUnrealised(bool on);

    // A filter value changed: the list is loaded anew when automatic
    // filtering is on.
    void filterChanged();
    // The "Filter" button: the list as the filter says.
    void applyFilter();
    // The view's step before the filter is applied: it hands over what is
    // typed into its fields and returns false after telling the user of one
    // it cannot read; the list then stays as it is.
    void setTypedFilterRead(std::function<bool()> read) { typedFilterRead_ = std::move(read); }

    // The filter as it stands (firm, unit and bank only when one is chosen).
    ChequeFilter filter() const;
    // The filters that show the cheques of the start-up notice: its due
    // dates, the receipt dates widened (never narrowed) to take them all
    // in, no serial number, unrealised only. Loading the tab then sets the
    // boxes to "<sve>".
    void showDeadlines(const DeadlineNotice& notice);
    // The register as another view asks for it (a bar of the inflow view):
    // the firm and bank entries read anew and the boxes on the filter's
    // firm, unit and bank, its dates, serial number and choice of realised
    // cheques, and the list loaded by the filter itself, with the dates of
    // specifications the filter panel has no field for (told in the status
    // bar); the next load follows the panel again.
    void showCheques(const ChequeFilter& f);

    // The rows ---------------------------------------------------------------

    // The list: every row owns its cheque; the view shows this model.
    ChequeModel& rows() { return *model_; }
    const ChequeModel& rows() const { return *model_; }
    // The list as the filter says: one query pass and one model reset; the
    // first row is selected. A failed load leaves the list as it was.
    void load();

    // The selected rows, in list order, as the view reports them.
    const std::vector<int>& selectedRows() const { return selected_; }
    void setSelectedRows(std::vector<int> rows);
    // Correction is offered while fewer than two rows are selected (Enter
    // and a double click still correct the first selected one).
    bool correctionOffered() const { return selected_.size() < 2; }

    // The status line: the counts and sums of the selection and of the
    // list in the system's separators, and the cheques due for the bank.
    const QString& statusText() const { return status_; }
    // Written anew (the system's separators changed).
    void updateStatus();
    // Whether the first selected cheque is realised, in the main window's
    // status bar; nothing with no row selected.
    void showRealisation();

    // The deposit deadlines: the rule the rows of the last load are judged
    // by (its day and period), for the marks of the rows and the status.
    const DepositRule& depositRule() const { return rule_; }
    // The status text without the deposit part (a baseline to measure the
    // marking against); the view drops the row marks with it.
    void setDepositMarking(bool on);
    bool depositMarking() const { return marking_; }

    // The operations ------------------------------------------------------

    // New cheques, one after another while "Pokreni ponovo" is checked;
    // each saved one is shown at the end of the list, also outside the
    // filter, until the next load. The firm and unit of the last one saved
    // are remembered for the next.
    void addCheque();
    // The first selected cheque; a realised one is refused. A cheque that
    // another PC has realised or deleted since the list was read is not
    // written: the user is told and the list is read anew.
    void correctSelected();
    // The selected cheques after the question, except the realised ones
    // (one message each); the rows left keep their numbers.
    void deleteSelected();
    // "Vraćen od banke…" on the first selected cheque: a realised one gets
    // its return recorded (or corrected when it has one), an unrealised one
    // is refused. And the returns of the selected cheques removed, after
    // the question.
    void returnSelected();
    void removeReturnsOfSelected();

    // The printed lists of the selected rows, or of every row (which are
    // then selected, and stay so).
    void printSelectedChequeList();
    void printWholeChequeList();
    void printSelectedRecapitulation();
    void printWholeRecapitulation();
    // The selected cheques in list order, with the filter as it stands.
    ChequeSelection selection() const;

signals:
    void filterShown();
    void selectionChosen();
    void statusChanged(const QString& text);

private:
    void loadRows(const ChequeFilter& f);
    DepositRule currentRule() const;
    QString depositText(const DepositTotals& t) const;
    // The returned cheques of the whole register still to be collected,
    // read anew (at a load and after a change of returns).
    void countOpenReturns();
    // Both warnings before cheques of one account are saved; `except` is
    // the cheque being corrected.
    bool warningsAccepted(const std::vector<Cheque>& cheques, const QStringList& serials,
                          bool series, qint32 except);
    void countList();
    void rowsChanged();
    void chooseSelection(std::vector<int> rows);
    void selectAllForPrinting();
    void resetUnits();
    // The save steps of the entry.
    bool saveNew(const Cheque& entered);
    bool saveSeries(const std::vector<Cheque>& series);
    bool saveCorrection(int row, const Cheque& entered);
    void refuseDeletion(int row);

    Services s_;
    ChequeEntry& entry_;
    ChequePrinting& printing_;
    ChequeModel* model_;

    QVector<ListEntry> firms_, units_, banks_;
    int firm_ = -1, unit_ = -1, bank_ = -1;
    bool unitsOffered_ = false;
    Dates dates_;
    QString serial_;
    bool onlyUnrealised_ = true;
    std::function<bool()> typedFilterRead_;

    std::vector<int> selected_;
    DepositRule rule_;
    bool marking_ = true;
    QString status_;
    // The list's sum and marks as last counted; counted again after the rows
    // change. While an operation changes rows the status waits for its end.
    bool listCounted_ = false;
    Money listTotal_;
    DepositTotals listMarked_;
    bool holding_ = false;
    // "Pokreni ponovo" as the last new-cheque entry left it, for this run.
    bool againRemembered_ = false;
    OpenReturns openReturns_;
};
