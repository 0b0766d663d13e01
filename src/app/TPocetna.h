#pragma once

#include "AppContext.h"
#include "ErrorBoundary.h"
#include "Options.h"
#include "Version.h"
#include "Database.h"
#include "Query.h"

#include <QMainWindow>
#include <memory>

class QTabWidget;
class QLabel;
class Tucitavanje;
class OptionsTab;
class InfoTab;
class FirmsTab;
class BanksTab;
class ChequesTab;
class SpecsTab;
class TabPage;
class LazyTab;

// The main window: header, the six tabs, the status bar. It owns the
// database objects, the live settings, the remembered ids and the wait
// window for the whole run; every tab gets them through one AppContext.
class TPocetna : public QMainWindow {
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

    explicit TPocetna(const Services& services, QWidget* parent = nullptr);
    ~TPocetna() override;

    // False when baza.db was missing: the user has been told and the program
    // is to end without showing the window.
    bool started() const { return started_; }

    void StraniceChange();
    void SpeedButton7Click();
    void Label2Click();

    QString settingsPath() const;
    QString databasePath() const;

    AppContext& context() { return *ctx_; }
    Database& database() { return db_; }
    ErrorBoundary& boundary() { return boundary_; }
    Tucitavanje& waitWindow() { return *wait_; }
    const RememberedIds& remembered() const { return remembered_; }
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
    void afterFirstPaint();
    void readSettingsFile();
    void writeSettingsFile();

    Services services_;
    VersionRecord version_;
    Database db_;
    Query upit_{db_};
    Query upit1_{db_};
    ErrorBoundary boundary_{db_, services_.ui};
    RememberedIds remembered_;
    std::unique_ptr<Tucitavanje> wait_;
    std::unique_ptr<AppContext> ctx_;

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
};
