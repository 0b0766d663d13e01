/*
 * Opens the register, either the database file beside the program or a PostgreSQL server, and
 * tells the rest of the run where it lies, whether it can be changed and how the link is
 * encrypted. The order of calls matters: loadSettings() fills settings_, openRegister() reads it
 * to choose between file and server, and addMissingTables() works on the register so opened. A
 * failed opening comes back as false with a text for the user, and serverUnreachable_ tells
 * SessionRun whether another try may be offered. saveSettings() and backupOnExit() end the run,
 * both using the settings as they then stand.
 */
#include "Session.h"

#include "Clock.h"
#include "DbError.h"
#include "DepositDeadline.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRegister, "taliro.register")

Session::Session(const Platform& platform)
    : platform_(platform),
      backup_(db_, QDir(platform.programDir).filePath(QStringLiteral("backup"))) {
    mainReport_.setTitle(QStringLiteral("Cekovi gradjana"));
}

// Members go in reverse order of declaration, so the stores and backup_, which were built on db_,
// are destroyed before it. Keep db_ declared above them.
Session::~Session() = default;

QString Session::databasePath() const {
    return QDir(platform_.programDir).filePath(QStringLiteral("baza.db"));
}

QString Session::settingsPath() const {
    return QDir(platform_.programDir).filePath(QStringLiteral("Opcije.ini"));
}

QString Session::helpPath() const {
    return QDir(platform_.programDir).filePath(QStringLiteral("help.pdf"));
}

// The flag is cleared first because SessionRun calls this again after the settings are corrected,
// and an earlier failure must not colour the new one. A server name of blanks only counts as none
// and leads to the file.
bool Session::openRegister(QString* failure, const PasswordQuestion& askPassword) {
    serverUnreachable_ = false;
    if (!settings_.server.trimmed().isEmpty())
        return openServerRegister(failure, askPassword);
    return openFileRegister(failure);
}

bool Session::openFileThisOnce(QString* failure) {
    serverUnreachable_ = false;
    return openFileRegister(failure);
}

// Checks the settings first and connects only when they can be used. The early refusals leave
// serverUnreachable_ false, so SessionRun shows the message and ends instead of offering a retry.
bool Session::openServerRegister(QString* failure, const PasswordQuestion& askPassword) {
    // A port or database name that cannot be used is not replaced by a
    // guess (5432, a database named after the user): the start ends
    // naming it.
    if (const auto unusable = firstUnusable(settings_, QStringLiteral("Baza"))) {
        if (failure)
            *failure = unusableMessage(*unusable) + QStringLiteral("\n\nProgram će biti ugašen.");
        return false;
    }
    ConnectionSettings c;
    c.host = settings_.server.trimmed();
    c.port = settings_.port;
    c.database = settings_.databaseName;
    c.user = settings_.user.trimmed();
    // Settled before connecting, because the password prompt below names this user.
    if (c.user.isEmpty())
        c.user = systemUserName();
    // Only libpq's words that protect the connection or say on purpose
    // that it need not be (a server on this PC).
    c.sslMode = settings_.sslMode.trimmed().toLower();
    static const QStringList kSslModes{QStringLiteral("disable"), QStringLiteral("require"),
                                       QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    if (!c.sslMode.isEmpty() && !kSslModes.contains(c.sslMode)) {
        if (failure)
            *failure = QStringLiteral("Vrednost SslMode=%1 u odeljku [Baza] datoteke Opcije.ini "
                                      "nije ispravna: upišite disable, require, verify-ca ili "
                                      "verify-full, ili je ostavite praznu (require)."
                                      "\n\nProgram će biti ugašen.")
                           .arg(settings_.sslMode);
        return false;
    }
    // A relative path is taken from the program directory, not from the working directory; an
    // absolute one stays as written.
    if (!settings_.sslRootCert.trimmed().isEmpty())
        c.sslRootCert = QDir(platform_.programDir).absoluteFilePath(settings_.sslRootCert.trimmed());
    // The server is asked now, so a start that cannot reach it is told
    // before any window. A password the server wants and libpq's password
    // file lacks is asked for (a few tries); it stays in memory for
    // reconnecting and is never stored.
    constexpr int kPasswordTries = 3;
    // The loop is left only by a return. The first round goes without a password; rounds 0, 1 and
    // 2 may each ask for one after failing, so there are at most three questions and four
    // attempts, and a failure in round 3 ends the start.
    for (int tries = 0;; ++tries) {
        db_.openServer(c);
        try {
            registertables::checkReadable(db_);
            db_.releaseIdle();
            // Set only once the check has passed without throwing, so isOpen() stays false after a
            // server that refused.
            open_ = true;
            return true;
        } catch (const DbError& e) {
            db_.disconnect();
            std::optional<QString> password;
            // askPassword may be an empty std::function, and calling one would throw, so it is
            // tested first. An empty optional, whether nobody was asked or the user gave no
            // answer, ends the start below.
            if (e.needsPassword() && askPassword && tries < kPasswordTries)
                password = askPassword(
                    (tries == 0 ? QString() : QStringLiteral("Lozinka nije prihvaćena.\n")) +
                    QStringLiteral("Lozinka korisnika %1 za server baze %2:").arg(c.user, c.host));
            if (!password) {
                serverUnreachable_ = e.isUnreachable();
                if (failure)
                    *failure = serverUnreachable_
                                   ? e.userText()
                                   : e.userText() + QStringLiteral("\n\nProgram će biti ugašen.");
                return false;
            }
            // Kept in the local settings for the next round, which hands them to openServer()
            // again; settings_ never receives it, so saveSettings() cannot write it.
            c.password = *password;
        }
    }
}

// The file is looked for before its path is handed on; a folder of that name does not count as the
// register.
bool Session::openFileRegister(QString* failure) {
    const QString path = databasePath();
    if (!QFileInfo(path).isFile()) {
        if (failure)
            *failure = QStringLiteral(
                "Dogodila se greška prilikom otvaranja baze, program će biti ugašen!");
        return false;
    }
    db_.setPath(path);
    // Found out for the file only. With a server the member keeps its initial Writable, which is
    // why isReadOnly() is false there.
    writeAccess_ = Database::writeAccess(path);
    open_ = true;
    return true;
}

QString Session::readOnlyNotice() const {
    const QString file = QDir::toNativeSeparators(databasePath());
    // Each arg() runs on its own literal before the parts are joined, so a "%1" inside a path is
    // not taken for a placeholder.
    const QString lead = QStringLiteral("Baza %1 može samo da se čita: ").arg(file);
    const QString rest = QStringLiteral(
        "\n\nListe, pretraga i štampa rade kao i obično, ali nijedna izmena (unos, korekcija, "
        "brisanje, kreiranje specifikacija) ne može da se sačuva. Da biste unosili izmene, "
        "zatvorite program, skinite zaštitu od upisa (ili premestite program sa bazom u folder "
        "u koji se može upisivati) i ponovo pokrenite program.");
    switch (writeAccess_) {
    case Database::WriteAccess::Writable:
        break;
    case Database::WriteAccess::FileReadOnly:
        return lead + QStringLiteral("datoteka je zaštićena od upisa.") + rest;
    case Database::WriteAccess::FolderReadOnly:
        return lead +
               QStringLiteral("u folder %1 ne može da se upisuje.")
                   .arg(QDir::toNativeSeparators(programDir())) +
               rest;
    }
    // Reached for a register that can be changed: the empty text means there is nothing to tell.
    return {};
}

// Call it after openRegister(), which settles writeAccess_ for the callback below. The callback
// returns a reason as text, either the read-only notice or the error of the copy.
void Session::addMissingTables() {
    // The copy is the day's own, which the end of the run replaces; with the
    // copies turned off there is none.
    // A register that can only be read gains nothing: no copy is made at
    // each start for a table that could not be added anyway.
    tables_ = registertables::addMissingTables(db_, [this] {
        if (writeAccess_ != Database::WriteAccess::Writable)
            return QStringLiteral("baza može samo da se čita");
        return backup_.make(clock().today(), settings_.brojRezervnihKopija).error;
    });
    for (const QString& t : tables_.created)
        qCInfo(lcRegister).noquote() << "table added to the register:" << t;
    for (const auto& [table, why] : tables_.missing)
        qCWarning(lcRegister).noquote() << why;
    // The specifications store learns here whether it can keep due dates and, if not, the reason
    // to give when the feature is used.
    const QString dueDates = QStringLiteral("cekovi_izvorno_dospece");
    specs_.setKeepsDueDates(tables_.has(dueDates), tables_.whyMissing(dueDates));
}

// A server gives for example "server db1:5432, baza cekovi". It returns early, so the read-only
// remark can only follow a file path.
QString Session::registerPlace() const {
    if (const auto& server = db_.server())
        return QStringLiteral("server %1:%2, baza %3")
            .arg(server->host)
            .arg(server->port)
            .arg(server->database);
    QString place = QDir::toNativeSeparators(databasePath());
    if (isReadOnly())
        place += QStringLiteral(" (samo za čitanje)");
    return place;
}

QString Session::serverLink() const {
    const auto& server = db_.server();
    if (!server)
        return {};
    // Three answers are told apart: no value means no open connection, an empty text an
    // unencrypted one, and anything else is the protocol version.
    const std::optional<QString> encryption = db_.serverEncryption();
    if (!encryption)
        return QStringLiteral("Veza sa serverom: nije otvorena");
    // libpq takes a host that begins with a slash as the directory of a Unix socket, so such a
    // link does not leave this computer.
    if (encryption->isEmpty())
        return server->host.startsWith(QLatin1Char('/'))
                   ? QStringLiteral("Veza sa serverom: nešifrovana (soket na ovom računaru)")
                   : QStringLiteral("Veza sa serverom: nešifrovana");
    // "TLSv1.3" is shown as "TLS 1.3", followed by the sslmode in force.
    QString version = *encryption;
    version.replace(QStringLiteral("TLSv"), QStringLiteral("TLS "));
    return QStringLiteral("Veza sa serverom: šifrovana (%1, %2)")
        .arg(version, db_.serverSetting("sslmode"));
}

// The result is empty when neither variable is set, and the caller then connects with an empty
// user name.
QString Session::systemUserName() {
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME"); // Windows
    return name;
}

// Replaces all of settings_, so it must come before openRegister(), and values changed in memory
// since the last load are lost.
void Session::loadSettings() {
    settings_ = readSettings(IniFile::load(settingsPath()));
}

// The file is read anew because the session keeps only the values, not the lines they came from.
bool Session::saveSettings(QString* reason) {
    IniFile ini = IniFile::load(settingsPath());
    writeSettings(ini, settings_);
    return ini.save(settingsPath(), reason);
}

// The day and the period are read at each call, so a changed setting counts the next time without
// a restart.
DeadlineNotice Session::endingDeadlines() {
    return cheques_.endingDeadlines(DepositRule{clock().today(), settings_.rokPrezentacije});
}

DatabaseBackup::Result Session::backupOnExit() {
    db_.releaseIdle();
    return backup_.make(clock().today(), settings_.brojRezervnihKopija);
}
