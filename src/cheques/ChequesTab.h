#pragma once

class Query;

#include "TCekovi.h"
#include "AppContext.h"
#include "RowModel.h"
#include "TabPage.h"

#include <QDate>
#include <QSet>
#include <optional>

class FilterBox;
class QCheckBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class RegisterView;

// A row of the cheque list: the cheque, the number it got when it was added
// (kept when other rows go) and its check mark.
struct ChequeRow {
    TCekovi cek;
    int number = 0;
    bool checked = false;
};
using ChequeModel = RowModel<ChequeRow>;

// "Čekovi građana": the cheque register with its filter panel.
class ChequesTab : public TabPage {
    Q_OBJECT
public:
    ChequesTab(AppContext& ctx, QWidget* parent = nullptr);
    ~ChequesTab() override;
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
    void ListaCekoviKeyDown(QKeyEvent* e);
    void ListaCekoviSelectItem();
    void BitBtn10Click();
    void BitBtn11Click();
    void BitBtn12Click();

    ChequeModel& listModel() { return *model_; }
    RegisterView& list() { return *lista_; }
    QString statusCekoviText() const;
    QMenu* popupMenu() const { return popup_; }

    static const QString kZeroStatus;

protected:
    void load() override { FilterCekoviFill(); }

private:
    QWidget* buildFilterPanel();
    void buildPopupMenu();
    void setStatusCekovi(const QString& text);
    // "<sve>" and one entry per row of the statement (bound to `id` if given).
    void fillBox(FilterBox& box, const QString& statement, std::optional<int> id = {});
    // Texts many rows share (firm names, unit codes) are kept once.
    QString shared(const QString& text);
    static void bindCheque(Query& q, const TCekovi& c);
    void readBack(Query& q, TCekovi& c);

    AppContext& ctx_;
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
    QSet<QString> sharedTexts_;
    // "Pokreni ponovo" as the last new-cheque dialog left it, for this run.
    bool againRemembered_ = false;
};
