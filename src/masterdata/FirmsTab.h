#pragma once

#include "app/AppContext.h"
#include "app/TabPage.h"

// "Firme/poslovne jedinice": firms with their accounts and business units.
class FirmsTab : public TabPage {
    Q_OBJECT
public:
    FirmsTab(AppContext& ctx, QWidget* parent = nullptr);
    void ListaFirmeLoad();

protected:
    void load() override { ListaFirmeLoad(); }

private:
    AppContext& ctx_;
};
