#pragma once

#include "BanksStore.h"
#include "RowModel.h"
#include "TabPage.h"
#include "UiServices.h"

class RegisterView;

// "Banke": the register of banks.
class BanksTab : public TabPage {
    Q_OBJECT
public:
    // A list row: the bank and its "Br.", fixed when the row is added.
    struct BankRow : Bank {
        int number = 0;
    };
    using BankModel = RowModel<BankRow>;

    BanksTab(const UiServices& ui, BanksStore& store, QWidget* parent = nullptr);
    void ListaBankeLoad();

    void BitBtn7Click(); // new bank
    void BitBtn9Click(); // correct the selected bank
    void BitBtn8Click(); // delete the selected bank

    RegisterView* listaBanke() const { return listaBanke_; }
    BankModel* bankModel() const { return banks_; }

protected:
    void load() override { ListaBankeLoad(); }

private:
    UiServices ui_;
    BanksStore& store_;
    RegisterView* listaBanke_;
    BankModel* banks_;
};
