#pragma once

#include "AppContext.h"
#include "RowModel.h"
#include "TabPage.h"

class QKeyEvent;
class RegisterView;

// "Firme/poslovne jedinice": firms with their accounts and business units.
class FirmsTab : public TabPage {
    Q_OBJECT
public:
    struct FirmRow {
        int id = 0;
        int number = 0; // "Br.", fixed when the row is added
        QString naziv, adresa, mesto, brRn;
    };
    struct UnitRow {
        int id = 0;
        int number = 0;
        QString naziv, adresa, mesto, oznaka, oznWings;
    };
    using FirmModel = RowModel<FirmRow>;
    using UnitModel = RowModel<UnitRow>;

    FirmsTab(AppContext& ctx, QWidget* parent = nullptr);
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
    void ListaFirmeKeyDown(QKeyEvent* e);
    void ListaJediniceKeyDown(QKeyEvent* e);

    AppContext& ctx_;
    RegisterView* listaFirme_;
    RegisterView* listaJedinice_;
    FirmModel* firms_;
    UnitModel* units_;
};
