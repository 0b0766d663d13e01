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
    void ListaFirmeLoad();
    void ListaJediniceLoad(int firmId);
    void ListaFirmeSelectItem();

    void BitBtn1Click(); // new firm
    void BitBtn3Click(); // correct the selected firm
    void BitBtn2Click(); // delete the selected firm with its units
    void BitBtn4Click(); // new unit of the selected firm
    void BitBtn6Click(); // correct the selected unit
    void BitBtn5Click(); // delete the selected unit

    RegisterView* listaFirme() const { return listaFirme_; }
    RegisterView* listaJedinice() const { return listaJedinice_; }
    FirmModel* firmModel() const { return firms_; }
    UnitModel* unitModel() const { return units_; }

protected:
    void load() override { ListaFirmeLoad(); }

private:
    UiServices ui_;
    FirmsStore& store_;
    RegisterView* listaFirme_;
    RegisterView* listaJedinice_;
    FirmModel* firms_;
    UnitModel* units_;
};
