#pragma once

#include "BanksStore.h"
#include "ChequesStore.h"
#include "Database.h"
#include "Documents.h"
#include "DatabaseBackup.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "PaymentOrders.h"
#include "RawPrinter.h"
#include "Report.h"
#include "Settings.h"
#include "SpecsStore.h"
#include "UiServices.h"
#include "Version.h"

#include <QMainWindow>
#include <memory>

class BanksTab;
class ChequesTab;
class Clock;
class FirmsTab;
class InfoTab;
class Interaction;
class LazyTab;
class OptionsTab;
class Printers;
class QLabel;
class QTabWidget;
class Shell;
class SpecsTab;
class TabPage;
class WaitWindow;

// The main window: header, the six tabs, the status bar. It owns for the
// whole run what the tabs share: the database with its statement objects and
// the stores that run the statements, the live settings (the remembered ids
// among them), the error boundary and the wait window. Each tab gets the few
// of them it uses; the tabs go first when the window goes, so everything a
// tab refers to outlives it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // What the window needs from the platform.
    struct Services {
        Interaction& ui;
        const Clock& clock;
        Printers& printers;
        Shell& shell;
        QString programDir;
    };

    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when baza.db was missing: the user has been told and the program
    // is to end without showing the window.
    bool started() const { return started_; }

    // Whether the start asks the user anything (the deposit deadlines); a
    // run without a user (a picture of the window, a timing) does not.
    void setStartupNotices(bool on) { startupNotices_ = on; }

    void StraniceChange();
    void SpeedButton7Click();
    void Label2Click();

    QString settingsPath() const;
    QString databasePath() const;

    Database& database() { return db_; }
    // The daily copies of baza.db in the folder "backup" beside the program.
    const DatabaseBackup& backup() const { return backup_; }
    ErrorBoundary& boundary() { return boundary_; }
    WaitWindow& waitWindow() { return *wait_; }
    // The live settings, the remembered ids among them.
    const SettingsValues& settings() const { return settings_; }
    QTabWidget* pages() const { return stranice_; }
    TabPage* page(int index) const;
    OptionsTab* optionsTab() const { return options_; }
    // The register tabs are built when first shown; these build them now.
    FirmsTab* firmsTab() const;
    BanksTab* banksTab() const;
    ChequesTab* chequesTab() const;
    SpecsTab* specsTab() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    QWidget* buildHeader();
    void buildTabs();
    void afterFirstPaint();
    void noticeDeadlines();
    void backupOnExit();
    void readSettingsFile();
    void writeSettingsFile();
    UiServices uiServices() { return {services_.ui, boundary_, *wait_}; }

    Services services_;
    VersionRecord version_;
    SettingsValues settings_;
    Database db_;
    DatabaseBackup backup_;
    report::Report report_; // the report object of the specifications and laser orders
    SystemRawPrinter rawPrinter_;
    report::DocumentContext documents_{services_.ui, services_.printers, services_.clock,
                                       services_.programDir, db_};
    FirmsStore firmsStore_{db_};
    BanksStore banksStore_{db_};
    ChequesStore chequesStore_{db_};
    SpecsStore specsStore_{db_};
    ErrorBoundary boundary_{db_, services_.ui};
    std::unique_ptr<WaitWindow> wait_;
    std::unique_ptr<PaymentOrderContext> orders_;

    QTabWidget* stranice_ = nullptr;
    OptionsTab* options_ = nullptr;
    LazyTab* firms_ = nullptr;
    LazyTab* banks_ = nullptr;
    LazyTab* cheques_ = nullptr;
    LazyTab* specs_ = nullptr;

    bool started_ = false;
    bool shownOnce_ = false;
    bool afterPaintQueued_ = false;
    bool afterPaintDone_ = false;
    bool startupNotices_ = true;
};
