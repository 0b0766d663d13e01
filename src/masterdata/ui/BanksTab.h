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
    void loadBanks();

    void addBank();
    void correctSelectedBank();
    // Only a bank no cheque or specification uses (else the user is told
    // how many do).
    void deleteSelectedBank();

    RegisterView* bankList() const { return bankList_; }
    BankModel* bankModel() const { return banks_; }

protected:
    void load() override { loadBanks(); }

private:
    UiServices ui_;
    BanksStore& store_;
    RegisterView* bankList_;
    BankModel* banks_;
};
