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
class FilterBox;
class FirmsStore;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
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
    void FilterCekoviFill();

    // Handlers and list operations.
    void cbFirmaChange();
    void RealizovaniChange();
    void SpeedButton1Click() { ListaCekoviLoad(); }
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void ListaCekoviLoad();
    void StatusCekoviUpdate();
    void ListaCekoviClick();
    void ListaCekoviSelectItem();
    void BitBtn10Click();
    void BitBtn11Click();
    void BitBtn12Click();
    // The reports of the pop-up menu: the list of entered cheques and the
    // recapitulation by business unit, of the selected rows or of all.
    void MenuItem16Click();
    void MenuItem17Click();
    void MenuItem14Click();
    void MenuItem15Click();

    // The deposit deadlines: the rule the rows of the last load are judged
    // by, and the filters that show the cheques of a start-up notice (the
    // tab's own loader then shows them, with every box on "<sve>").
    const DepositRule& depositRule() const { return rule_; }
    const DepositColours& depositColours() const { return colours_; }
    void showDeadlines(const DeadlineNotice& notice);
    // The list without the deposit marks and the status text without its
    // addition (as a baseline to measure the marking against).
    void setDepositMarking(bool on);

    ChequeModel& listModel() { return *model_; }
    RegisterView& list() { return *lista_; }
    QString statusCekoviText() const;
    QMenu* popupMenu() const { return popup_; }

    static const QString kZeroStatus;

protected:
    void load() override { FilterCekoviFill(); }
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildFilterPanel();
    QWidget* buildLegend();
    void updateColours();
    DepositRule currentRule() const;
    QString depositText(const DepositTotals& t) const;
    void buildPopupMenu();
    void setStatusCekovi(const QString& text);
    ChequeDialog::Services dialogServices() const;
    // The filter as the panel shows it, and with it the selected rows.
    ChequeFilter filter() const;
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
    FilterBox* cbFirma_;
    FilterBox* cbJedinica_;
    FilterBox* cbBanke_;
    QToolButton* speedButton2_;
    QToolButton* speedButton3_;
    QToolButton* speedButton4_;
    QDateEdit* dpOD_;
    QDateEdit* dpDO_;
    QDateEdit* ddOD_;
    QDateEdit* ddDO_;
    QLineEdit* serBr_;
    QCheckBox* realizovani_;
    QPushButton* speedButton1_;
    RegisterView* lista_;
    ChequeModel* model_;
    QPushButton* bitBtn10_;
    QPushButton* bitBtn11_;
    QPushButton* bitBtn12_;
    QStatusBar* statusCekovi_;
    QLabel* statusPanel_;
    QMenu* popup_;
    QWidget* legend_;
    DepositRule rule_;
    DepositColours colours_;
    bool marking_ = true;
    // "Pokreni ponovo" as the last new-cheque dialog left it, for this run.
    bool againRemembered_ = false;
};
