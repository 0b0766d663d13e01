#pragma once

#include "WindowInteraction.h"
#include "ErrorBoundary.h"
#include "RawPrinter.h"
#include "Session.h"
#include "UiServices.h"

#include <QMainWindow>
#include <memory>

class BanksTab;
class ChequesTab;
class Clock;
class FirmsTab;
class InflowTab;
class InfoTab;
class WindowInteraction;
class LazyTab;
class OptionsTab;
class Printers;
class QLabel;
class QTabWidget;
class Shell;
class SpecsTab;
class TabPage;
class WaitWindow;

// The main window: header, the six tabs, the status bar. It builds the
// run's Session (the register, its stores, the settings, the backups) and
// owns beside it what only windows need: the error boundary and the wait
// window. Each tab gets the few objects it uses; the tabs go first when the
// window goes, so everything a tab refers to outlives it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // What the window needs from the platform.
    struct Services {
        WindowInteraction& ui;
        const Clock& clock;
        Printers& printers;
        Shell& shell;
        QString programDir;
    };

    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when the register could not be opened (baza.db missing, the
    // server not reached and the user chose to end): the user has been told
    // and the program is to end without showing the window.
    bool started() const { return started_; }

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
    WaitWindow& waitWindow() { return *wait_; }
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
    InflowTab* inflowTab() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Opens the register the settings name; at a server that cannot be
    // reached, offers to correct [Baza] or to open baza.db this once. False:
    // the user has been told, and the program is to end.
    bool openRegister();
    QWidget* buildHeader();
    void buildTabs();
    void afterFirstPaint();
    void noticeDeadlines();
    void backupOnExit();
    void applySettings();
    void writeSettingsFile();
    UiServices uiServices() { return {services_.ui, boundary_, *wait_}; }

    Services services_;
    SystemRawPrinter rawPrinter_;
    Session session_;
    ErrorBoundary boundary_{session_.database(), services_.ui};
    std::unique_ptr<WaitWindow> wait_;

    QTabWidget* pages_ = nullptr;
    LazyTab* options_ = nullptr;
    LazyTab* firms_ = nullptr;
    LazyTab* banks_ = nullptr;
    LazyTab* cheques_ = nullptr;
    LazyTab* specs_ = nullptr;
    LazyTab* inflow_ = nullptr;

    bool started_ = false;
    bool shownOnce_ = false;
    bool afterPaintQueued_ = false;
    bool afterPaintDone_ = false;
    bool startupNotices_ = true;
};
