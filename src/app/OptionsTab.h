#pragma once

#include "Options.h"
#include "Settings.h"
#include "TabPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class NumberEdit;
class Printers;

// The "Opcije" tab. Its controls are the live settings: the registers and
// dialogs read them at the moment of use.
class OptionsTab : public TabPage, public Options {
    Q_OBJECT
public:
    OptionsTab(Printers& printers, QWidget* parent = nullptr);

    double limitMin() const override;
    double limitMax() const override;
    bool autoFil() const override;
    bool proveraBanke() const override;
    bool grupisanjeSpec() const override;
    bool korekcijaDRealizacije() const override;
    bool brSpecUPozivu() const override;
    bool oznakaUPozivu() const override;
    QString svrhaPl() const override;
    double levaMargina() const override;
    double desnaMargina() const override;
    int brKopija() const override;
    int printerVirTip() const override;

    // Fills both printer lists from the system, first printer selected.
    void fillPrinters();
    // Puts read settings into the controls (the option part of reading).
    void apply(const SettingsValues& v);
    // Copies the controls into the values to be written.
    void collect(SettingsValues& v) const;

    void StampacChange();
    void PapirChange();

private:
    Printers& printers_;
    QCheckBox* brSpecUPozivu_;
    QCheckBox* oznakaUPozivu_;
    QCheckBox* korekcija_;
    QCheckBox* proveraBanke_;
    QCheckBox* grupisanje_;
    QCheckBox* autoFil_;
    QLineEdit* svrhaPl_;
    NumberEdit* limitMax_;
    NumberEdit* limitMin_;
    NumberEdit* leva_;
    NumberEdit* desna_;
    QComboBox* stampac_;
    QComboBox* papir_;
    QComboBox* stampacVirTip_;
    QComboBox* stampacVir_;
    QSpinBox* brKopija_;
};
