#pragma once

#include "AppContext.h"
#include "RowModel.h"
#include "TabPage.h"

class QKeyEvent;
class RegisterView;

// "Banke": the register of banks.
class BanksTab : public TabPage {
    Q_OBJECT
public:
    struct BankRow {
        int id = 0;
        int number = 0; // "Br.", fixed when the row is added
        QString naziv, mesto, brRn;
    };
    using BankModel = RowModel<BankRow>;

    BanksTab(AppContext& ctx, QWidget* parent = nullptr);
    void ListaBankeLoad();

    void BitBtn7Click(); // new bank
    void BitBtn9Click(); // correct the selected bank
    void BitBtn8Click(); // delete the selected bank

    RegisterView* listaBanke() const { return listaBanke_; }
    BankModel* bankModel() const { return banks_; }

protected:
    void load() override { ListaBankeLoad(); }

private:
    void ListaBankeKeyDown(QKeyEvent* e);

    AppContext& ctx_;
    RegisterView* listaBanke_;
    BankModel* banks_;
};
