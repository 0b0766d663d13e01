/*
 * Ties a run of the program to its folder: the database, settings, help and backup paths are all
 * built from platform_.programDir. openRegister points db_ at the database file and loadSettings
 * fills settings_, from which endingDeadlines and backupOnExit take their numbers, so the settings
 * are to be loaded before those two.
 */
#include "Session.h"

#include "Clock.h"
#include "DepositDeadline.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

Session::Session(const Platform& platform)
    : platform_(platform),
      backup_(db_, QDir(platform.programDir).filePath(QStringLiteral("backup"))) {
    mainReport_.setTitle(QStringLiteral("Cekovi gradjana"));
}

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

bool Session::openRegister() {
    const QString path = databasePath();
    // Without the file, db_ and open_ stay untouched and the caller gets false.
    if (!QFileInfo(path).isFile())
        return false;
    db_.setPath(path);
    open_ = true;
    return true;
}

void Session::loadSettings() { settings_ = readSettings(IniFile::load(settingsPath())); }

bool Session::saveSettings(QString* reason) {
    // Starts from the file as it is now, so writeSettings works on its present contents.
    IniFile ini = IniFile::load(settingsPath());
    writeSettings(ini, settings_);
    return ini.save(settingsPath(), reason);
}

const VersionRecord& Session::version() {
    // Read on the first call and kept; later calls return the same record.
    if (!version_)
        version_ = readVersionRecord();
    return *version_;
}

DeadlineNotice Session::endingDeadlines() {
    return cheques_.endingDeadlines(DepositRule{clock().today(), settings_.rokPrezentacije});
}

DatabaseBackup::Result Session::backupOnExit() {
    db_.releaseIdle();
    return backup_.make(clock().today(), settings_.brojRezervnihKopija);
}
