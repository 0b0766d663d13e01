#pragma once

#include "BanksStore.h"
#include "ChequeListStore.h"
#include "ChequesStore.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "FirmsStore.h"
#include "InflowStore.h"
#include "RegisterTables.h"
#include "Report.h"
#include "ReturnedChequesStore.h"
#include "Settings.h"
#include "SpecDocumentsStore.h"
#include "SpecsStore.h"
#include "Version.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
class Interaction;
class Printers;
class RawPrinter;
class Shell;

// One run of the program over one register, without a widget: the
// connection, the stores that run its statements, the settings of
// Opcije.ini, the backups, and the platform's seams (the user's boxes, the
// day, the printers, the shell). A SessionRun makes it, opens its register and ends
// it, for the program, the tests and the benchmarks alike; the main window
// hands each tab what it uses. Everything here outlives the windows that
// refer to it.
class Session {
public:
    struct Platform {
        Interaction& ui;
        const Clock& clock;
        Printers& printers;
        RawPrinter& rawPrinter;
        Shell& shell;
        QString programDir; // where baza.db, Opcije.ini, the templates and help.pdf lie
    };

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Where the register is, as the Info tab names it.
    QString registerPlace() const;
    // After openRegister(): a register made before one of the tables added
    // since gains it now, after the day's copy of the register; the stores
    // work without a table it cannot gain (see registerTables()). Says
    // nothing to the user: a feature without its table says so when used.
    void addMissingTables();
    const registertables::Completion& registerTables() const { return tables_; }
    // Whether the connection to the server is encrypted, as the Info tab
    // says it; empty on baza.db.
    QString serverLink() const;
    bool isOpen() const { return open_; }
    // baza.db may be read but not changed (the file, or its folder, is
    // protected from writing): what the user is told at the start, naming
    // the file; empty when it may be changed, and on a server.
    bool isReadOnly() const { return writeAccess_ != Database::WriteAccess::Writable; }
    QString readOnlyNotice() const;

    QString programDir() const { return platform_.programDir; }
    QString databasePath() const;
    QString settingsPath() const;
    QString helpPath() const;

    // Opcije.ini as read at the start (a missing or unreadable file gives
    // the defaults); the run's end writes it back.
    SettingsValues& settings() { return settings_; }
    const SettingsValues& settings() const { return settings_; }

    // The version record of the program file.
    VersionRecord version() const { return readVersionRecord(); }

    // The unrealised cheques of the whole register whose presentation period
    // ends within the warning days, by today's date and the set period.
    DeadlineNotice endingDeadlines();
    Interaction& ui() const { return platform_.ui; }
    const Clock& clock() const { return platform_.clock; }
    Printers& printers() const { return platform_.printers; }
    RawPrinter& rawPrinter() const { return platform_.rawPrinter; }
    Shell& shell() const { return platform_.shell; }

    Database& database() { return db_; }
    FirmsStore& firms() { return firms_; }
    BanksStore& banks() { return banks_; }
    ChequesStore& cheques() { return cheques_; }
    // The cheques the bank returned, and how each is followed up.
    ReturnedChequesStore& returnedCheques() { return returned_; }
    SpecsStore& specs() { return specs_; }
    // The statements of the printed specifications and cheque lists.
    SpecDocumentsStore& specDocuments() { return specDocuments_; }
    ChequeListStore& chequeLists() { return chequeLists_; }
    // The grouped statement of the inflow view.
    inflow::Store& inflow() { return inflow_; }
    // The daily copies and the copies before a creation run, in "backup".
    DatabaseBackup& backup() { return backup_; }
    // The report object of the specifications and the laser orders.
    report::Report& mainReport() { return mainReport_; }

private:
    // Made, opened and ended by its SessionRun only (SessionRun.h).
    friend class SessionRun;
    explicit Session(const Platform& platform);

    // Opens the register the settings name ([Baza]): with no server,
    // baza.db beside the program (nothing is opened until the first
    // statement; a missing file is never created); with a server, its
    // database, asked at once. False with the user's message in `failure`
    // when the register cannot be had: the program is to end.
    // `askPassword` is asked (with a prompt naming the user and the server)
    // when a server wants a password its password file lacks; no answer
    // ends the start.
    using PasswordQuestion = std::function<std::optional<QString>(const QString& prompt)>;
    bool openRegister(QString* failure, const PasswordQuestion& askPassword);
    // After openRegister() failed: the server the settings name could not
    // be reached (or has no such database); the settings may be corrected
    // and the register opened again. The failure then holds the reason
    // only, without the end of the program.
    bool serverUnreachable() const { return serverUnreachable_; }
    // baza.db beside the program, whatever [Baza] names; the settings stay
    // as they are, so the next start asks the server again.
    bool openFileThisOnce(QString* failure);
    // Opcije.ini: read at the start, written at the end over the file as it
    // then stands, so the keys and sections of others are kept. False with
    // the reason when the file cannot be written.
    void loadSettings();
    bool saveSettings(QString* reason);
    // The copy of baza.db as the run leaves it (BrojRezervnihKopija kept);
    // every statement is closed first.
    DatabaseBackup::Result backupOnExit();

    static QString systemUserName();
    bool openServerRegister(QString* failure, const PasswordQuestion& askPassword);
    bool openFileRegister(QString* failure);

    Platform platform_;
    SettingsValues settings_;
    bool open_ = false;
    bool serverUnreachable_ = false;
    Database::WriteAccess writeAccess_ = Database::WriteAccess::Writable;
    Database db_;
    registertables::Completion tables_;
    DatabaseBackup backup_;
    FirmsStore firms_{db_};
    BanksStore banks_{db_};
    ChequesStore cheques_{db_};
    ReturnedChequesStore returned_{db_};
    SpecsStore specs_{db_};
    SpecDocumentsStore specDocuments_{db_};
    ChequeListStore chequeLists_{db_};
    inflow::Store inflow_{db_};
    report::Report mainReport_;
};
