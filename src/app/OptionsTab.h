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
//
// The controls, and the printer lists that need the print system, are made
// right after the main window's first paint (or when the tab is shown, or
// the printers are needed, whichever comes first); until then the settings
// as read are the live values.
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

    // Takes the read settings (the option part of reading).
    void apply(const SettingsValues& v);
    // Makes the controls from the settings, fills both printer lists from
    // the system (first printer selected) and selects the saved printers and
    // paper. Runs once.
    void loadPrinters();
    bool printersLoaded() const { return built_; }
    // The values to be written: the controls' once they exist, else the
    // settings as they were read.
    void collect(SettingsValues& v) const;

    void StampacChange();
    void PapirChange();

protected:
    void load() override { loadPrinters(); }

private:
    void build();
    void applyToControls(const SettingsValues& v);

    Printers& printers_;
    SettingsValues values_;
    bool built_ = false;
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
