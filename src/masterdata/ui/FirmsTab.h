#pragma once

#include "FirmsStore.h"
#include "RowModel.h"
#include "TabPage.h"
#include "UiServices.h"

class RegisterView;

// "Firme/poslovne jedinice": firms with their accounts and business units.
class FirmsTab : public TabPage {
    Q_OBJECT
public:
    // A list row: the record and its "Br.", fixed when the row is added.
    struct FirmRow : Firm {
        int number = 0;
    };
    struct UnitRow : Unit {
        int number = 0;
    };
    using FirmModel = RowModel<FirmRow>;
    using UnitModel = RowModel<UnitRow>;

    FirmsTab(const UiServices& ui, FirmsStore& store, QWidget* parent = nullptr);
    void loadFirms();
    void loadUnits(int firmId);
    void showUnitsOfSelectedFirm();

    void addFirm();
    void correctSelectedFirm();
    // Only a firm or unit that no cheque or specification uses is deleted (a
    // firm with its units); otherwise the user is told how many use it.
    void deleteSelectedFirm();
    void addUnit(); // to the selected firm
    void correctSelectedUnit();
    void deleteSelectedUnit();

    RegisterView* firmList() const { return firmList_; }
    RegisterView* unitList() const { return unitList_; }
    FirmModel* firmModel() const { return firms_; }
    UnitModel* unitModel() const { return units_; }

protected:
    void load() override { loadFirms(); }

private:
    UiServices ui_;
    FirmsStore& store_;
    RegisterView* firmList_;
    RegisterView* unitList_;
    FirmModel* firms_;
    UnitModel* units_;
};
