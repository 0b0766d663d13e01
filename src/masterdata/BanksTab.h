#pragma once

#include "app/AppContext.h"
#include "app/TabPage.h"

// "Banke": the register of banks.
class BanksTab : public TabPage {
    Q_OBJECT
public:
    BanksTab(AppContext& ctx, QWidget* parent = nullptr);
    void ListaBankeLoad();

protected:
    void load() override { ListaBankeLoad(); }

private:
    AppContext& ctx_;
};
