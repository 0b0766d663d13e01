#pragma once

#include "ListEntry.h"
#include "RowModel.h"
#include "SpecCreation.h"
#include "SpecFilter.h"
#include "SpecRows.h"

#include <QByteArray>
#include <QDate>
#include <QItemSelectionModel>
#include <QObject>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

class BanksStore;
class Clock;
class DatabaseBackup;
class ErrorBoundary;
class FirmsStore;
class Interaction;
class SpecsStore;
class WaitIndicator;
struct SettingsValues;

// The register of specifications without its window: the filter (firm,
// drawee and receiving bank with their entries, the date range), the
// specifications it shows and the cheques of the selected one, the sums of
// the status text, and the operations: the automatic creation, deleting
// specifications, taking cheques out of one, and choosing what is printed
// or copied. The view (a tab) shows the two models and their selection
// models, reports what the user edits in the filter, and lends what only a
// window can do: the creation dialog (CreationPrompt) and the documents,
// the payment orders and the clipboard (Output).
//
// The user is told everything through Interaction; long work shows the
// wait. Every operation is to be run inside the error boundary, as the
// view's handlers are; the run inside the creation prompt and the handler
// of selection changes run inside it themselves.
class SpecRegister : public QObject {
    Q_OBJECT
public:
    // What the register uses of the run. Everything outlives it.
    struct Uses {
        SpecsStore& specs;
        FirmsStore& firms; // the entries of the firm filter
        BanksStore& banks; // those of the drawee and receiving-bank filters
        const Clock& clock;
        // AutoFil, the creation run's options and backups, read when used;
        // the remembered specification firm and receiving bank.
        SettingsValues& settings;
        // Copies baza.db before each creation run; none: no copy is made.
        const DatabaseBackup* backup = nullptr;
    };
    // How it talks to the user.
    struct User {
        Interaction& ui;
        ErrorBoundary& boundary;
        WaitIndicator& wait;
    };

    // Where the user chooses a creation run: the dialog.
    class CreationPrompt {
    public:
        virtual ~CreationPrompt() = default;
        struct Offer {
            QVector<ListEntry> firms; // the firm filter's entries, "<sve>" first
            QVector<ListEntry> banks; // the drawee filter's entries, "<sve>" first
            int firmId = -1;          // preselected: the remembered ones
            int bankId = 0;
            QDate today;
        };
        struct Choice {
            int firmId = -1;
            int receivingBankId = -1;
            QDate dueFrom, dueTo; // the cheques' due dates
            QDate created;        // of the specifications
            QDate orderDue;       // of the payment orders
        };
        // The cheques a run over a firm and due dates leaves behind (see
        // SpecsStore::leftOut); nothing when it cannot say.
        using LeftOutCount = std::function<std::optional<specs::LeftOut>(
            int firmId, const QDate& from, const QDate& to)>;
        // One run with what was chosen, while the choice is still shown:
        // true ends the choice; false (the run failed, and the user was
        // told) keeps it as it was, for OK once more.
        using Run = std::function<bool(const Choice&)>;
        // Shows the offer until the user closes it or a run ends it; each OK
        // on a whole choice (a receiving bank chosen, every date read) calls
        // `run`. `leftOut` is said as the firm and the due dates change.
        // True when a run ended it.
        virtual bool choose(const Offer& offer, const LeftOutCount& leftOut, const Run& run) = 0;
    };

    // The documents of the pop-up menu, each over the selected
    // specifications.
    enum class Document {
        Specifications, // "Specifikacija čekova": spec.lrf
        Summary,        // "Zbirna specifikacija"
        Recapitulation, // "Rekapitulacija po jedinicama"
        PaymentOrders,  // "Virmani"
    };

    // What leaves the program: the printed documents and the clipboard.
    class Output {
    public:
        virtual ~Output() = default;
        // The document of these specifications, printed as its own rules
        // say (its warnings, the preview, the copies question).
        virtual void print(Document document, const SpecSelection& selection) = 0;
        // Plain text in UTF-8, handed over as it is.
        virtual void copyToClipboard(const QByteArray& text) = 0;
    };

    // One box of the filter: its entries, "<sve>" (id -1) first once it is
    // filled, and the one chosen (-1: none, as when a remembered id no
    // longer exists).
    struct FilterChoice {
        QVector<ListEntry> entries;
        int index = -1;
        // A real record is chosen, not "<sve>" and not nothing.
        bool restricts() const { return index > 0; }
        // The chosen entry's id; -1 for "<sve>" and for none.
        int id() const;
        // The first entry with this id; none when no entry has it.
        void selectById(int id);
        void selectIndex(int i) { index = i >= 0 && i < entries.size() ? i : -1; }
    };
    enum class Box { Firm, Drawee, ReceivingBank };

    SpecRegister(const Uses& uses, const User& user, CreationPrompt& prompt, Output& output,
                 QObject* parent = nullptr);
    ~SpecRegister() override;

    // -- The filter.
    const FilterChoice& box(Box b) const;
    QDate dateFrom() const { return from_; }
    QDate dateTo() const { return to_; }
    // What the list is read by: the boxes that restrict, and the dates.
    SpecFilter filter() const;
    // Specifications of this year, 1 January to 31 December.
    void setInitialDates(const QDate& today);
    // The boxes filled anew from the register (the remembered firm and
    // receiving bank chosen, the drawee on "<sve>"), then the list.
    void fillFilters();
    // A box, or both, holds nothing, not even "<sve>": its fill failed
    // (the server down as the tab opened).
    bool filtersEmpty() const;

    // What the view reports of the user's edits. The entry or dates shown;
    // nothing else happens.
    void setBoxIndex(Box b, int index);
    void setDates(const QDate& from, const QDate& to);
    // After any change the user made to a box or a date: the firm and the
    // receiving bank are remembered (before anything can fail) and, with
    // automatic filtering (AutoFil), the filter is applied.
    void filterChanged();
    // The list as the filter says, once the view has read the dates typed
    // in it (setTypedDatesCheck).
    void applyFilter();
    // Reads the dates typed in the view into the filter (setDates); false
    // when one is no date: the user was told and the list stays.
    void setTypedDatesCheck(std::function<bool()> check) { typedDates_ = std::move(check); }
    // Backspace in a box: back on "<sve>", and the list at once; nothing is
    // remembered.
    void resetBox(Box b);
    // An entry picked from the lookup list: the firm and the receiving bank
    // reload the list, the drawee is only chosen; nothing is remembered.
    void picked(Box b, int index);

    // -- The lists. The models and their selections are the view's too.
    RowModel<SpecRow>& specModel() { return specModel_; }
    const RowModel<SpecRow>& specModel() const { return specModel_; }
    RowModel<SpecChequeRow>& chequeModel() { return chequeModel_; }
    const RowModel<SpecChequeRow>& chequeModel() const { return chequeModel_; }
    QItemSelectionModel& specSelection() { return specSelection_; }
    QItemSelectionModel& chequeSelection() { return chequeSelection_; }

    // One query pass and one model reset; the first row selected, its
    // cheques shown, the status text made. Boxes a failed fill left empty
    // are filled first (fillFilters), so the first action that works shows
    // the whole register.
    void load();
    // Row numbers of the selected rows, in list order.
    std::vector<int> selectedSpecRows() const;
    std::vector<int> selectedChequeRows() const;
    // Selects these rows of a list only (as the user does in the view).
    void selectSpecRows(const std::vector<int>& rows);
    void selectChequeRows(const std::vector<int>& rows);
    void selectAllSpecRows();
    // The selected specifications, in list order, with the filter.
    SpecSelection selection() const;

    // "Broj selektovanih specifikacija = [n/N]       vrednost = [ x / y rsd ]"
    // over the rows' values, in the system's separators as they are when it
    // is made.
    QString statusText() const { return status_; }
    // Made anew (the view calls it when the system's separators change, and
    // after a key or a click in the list).
    void updateStatus();

    // -- The operations.
    // The automatic creation: the prompt over the filter's entries and the
    // remembered firm and receiving bank; the run with what it chose (after
    // a copy of the register); then the list of the run's firm and dates.
    void createSpecifications();
    // The selected specifications, after the question; their cheques are
    // unrealised again.
    void deleteSelectedSpecifications();
    // The selected cheques leave their specification, after the question.
    void takeChequesOutOfSpecification();
    // The document of the selected specifications; "all" selects every row
    // first (and the selection stays).
    void printSelected(Document document);
    void printAll(Document document);
    // The Wings transfer text of the selected specifications' cheques, to
    // the clipboard.
    void copyWingsTransfer();

signals:
    // The register set its filter itself (filled anew, chosen after a run):
    // the view shows the boxes and dates as box(), dateFrom() and dateTo()
    // say.
    void filterSet();
    void statusChanged(const QString& text);

private:
    FilterChoice& boxRef(Box b);
    // The cheques of the one selected specification; none for several.
    void showChequesOfSelection();
    void loadCheques(int specId);
    void selectRows(QItemSelectionModel& selection, const std::vector<int>& rows);
    // One run with the prompt's choice: its input when specifications were
    // made; none when there was nothing to make or the user chose not to go
    // on. Throws DbError when it fails.
    std::optional<specs::CreationInput> runCreation(const CreationPrompt::Choice& choice);
    bool backupBeforeCreation();

    Uses s_;
    User user_;
    CreationPrompt& prompt_;
    Output& output_;
    std::function<bool()> typedDates_;
    FilterChoice firm_, drawee_, receiving_;
    QDate from_, to_;
    // The models before their selections, which go first.
    RowModel<SpecRow> specModel_;
    RowModel<SpecChequeRow> chequeModel_;
    QItemSelectionModel specSelection_;
    QItemSelectionModel chequeSelection_;
    QString status_;
    bool loading_ = false; // the list is being refilled: selection changes wait
};
