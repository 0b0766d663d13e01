#pragma once

#include "Settings.h"
#include "TabPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class NumberEdit;
class Printers;

// The "Opcije" tab. Its controls show the live settings and write every
// change into them at once, so the registers and dialogs, which read the
// settings at the moment of use, follow the tab. Each control is bound to its
// key of Opcije.ini through the one table of keys (settingKeys()).
//
// The controls, and the printer lists that need the print system, are made
// right after the main window's first paint (or when the tab is shown, or
// the printers are needed, whichever comes first); until then the settings
// as read are the live values.
class OptionsTab : public TabPage {
    Q_OBJECT
public:
    OptionsTab(Printers& printers, SettingsValues& settings, QWidget* parent = nullptr);

    // Makes the controls from the settings, fills both printer lists from
    // the system (first printer selected) and selects the saved printers and
    // paper. Runs once.
    void loadPrinters();
    bool printersLoaded() const { return built_; }

    // A printer chosen: it becomes the current printer and the paper list
    // shows its papers, none chosen.
    void listPapers();
    // A paper chosen: it becomes the current paper.
    void usePaper();

protected:
    void load() override { loadPrinters(); }

private:
    void build();
    void showSettings();
    void followControls();
    void showPlaceProblem(const QString& typed = {});

    Printers& printers_;
    SettingsValues& settings_;
    bool built_ = false;
    QComboBox* reportPrinterBox_;
    QComboBox* paperBox_;
    QComboBox* orderPrinterKindBox_;
    QComboBox* orderPrinterBox_;
    QLabel* placeProblem_;
};
