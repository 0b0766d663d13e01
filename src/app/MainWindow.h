#pragma once

#include "SessionRun.h"
#include "UiServices.h"

#include <QMainWindow>

class BanksTab;
class ChequesTab;
class FirmsTab;
class InflowTab;
class LazyTab;
class OptionsTab;
class ReturnedChequesTab;
class QTabWidget;
class SpecsTab;
class TabPage;
class WaitWindow;
class WindowInteraction;

// The main window: header, the tabs, the status bar, over a started run
// (SessionRun.h: the register, its stores, the settings, the backups, the error
// boundary). It is the run's window only: it neither opens the register nor
// ends the run, but hands the run its tab and size when it goes. Each tab
// gets the few objects it uses; the tabs go first when the window goes, so
// everything a tab refers to outlives it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `ui` is the run's Interaction with the windows' dialogs; `wait` is the
    // run's wait, which the window centres on itself.
    MainWindow(SessionRun& run, WindowInteraction& ui, WaitWindow& wait, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Whether the start asks the user anything (the deposit deadlines); a
    // run without a user (a picture of the window, a timing) does not.
    void setStartupNotices(bool on) { startupNotices_ = on; }

    // The shown tab loads its list, which then takes the keyboard.
    void activateCurrentTab();
    // The help button and F1 open help.pdf; the web address opens the
    // maker's site.
    void openHelp();
    void openWebsite();

    Session& session() { return session_; }
    Database& database() { return session_.database(); }
    // The daily copies of baza.db in the folder "backup" beside the program.
    const DatabaseBackup& backup() { return session_.backup(); }
    ErrorBoundary& boundary() { return boundary_; }
    WaitWindow& waitWindow() { return wait_; }
    // The live settings, the remembered ids among them.
    const SettingsValues& settings() const { return session_.settings(); }
    QTabWidget* pages() const { return pages_; }
    TabPage* page(int index) const;
    OptionsTab* optionsTab() const;
    // The register tabs are built when first shown; these build them now.
    FirmsTab* firmsTab() const;
    BanksTab* banksTab() const;
    ChequesTab* chequesTab() const;
    SpecsTab* specsTab() const;
    ReturnedChequesTab* returnedTab() const;
    InflowTab* inflowTab() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    QWidget* buildHeader();
    void buildTabs();
    void afterFirstPaint();
    void noticeDeadlines();
    void applySettings();
    UiServices uiServices() { return {ui_, boundary_, wait_}; }

    SessionRun& run_;
    Session& session_;
    ErrorBoundary& boundary_; // the run's
    WindowInteraction& ui_;
    WaitWindow& wait_;

    QTabWidget* pages_ = nullptr;
    LazyTab* options_ = nullptr;
    LazyTab* firms_ = nullptr;
    LazyTab* banks_ = nullptr;
    LazyTab* cheques_ = nullptr;
    LazyTab* specs_ = nullptr;
    LazyTab* returned_ = nullptr;
    LazyTab* inflow_ = nullptr;

    bool shownOnce_ = false;
    bool afterPaintQueued_ = false;
    bool afterPaintDone_ = false;
    bool startupNotices_ = true;
};
