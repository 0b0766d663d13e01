#pragma once

#include "IniFile.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

// The ids a new cheque, a new run of specifications and the specification
// filters start from; kept in the settings file between runs. A new cheque
// starts from the firm and unit of the last cheque saved, whatever the
// specifications were last made or filtered for: each keeps its own firm.
struct RememberedIds {
    int firm = 0;          // IdFirmeDef: of the last new cheque saved
    int unit = 0;          // IdJediniceDef: of the last new cheque saved
    int receivingBank = 0; // idBankaPMDef
    int specFirm = 0;      // IdFirmeSpecDef: the specification filter's and creation run's
};

// A value of Opcije.ini as written that the program cannot use.
struct UnusableSetting {
    QString section;
    QString key;
    QString text; // as written
    QString hint; // what to write instead
};

// Everything Opcije.ini holds. During a run this record is the live
// settings: the options tab writes every change of its controls into it at
// once, and the registers and dialogs read it at the moment of use.
// A default-made record holds the defaults of a first start (settingKeys()).
struct SettingsValues {
    SettingsValues();

    // [Program]
    int activePage;
    RememberedIds remembered;
    int height;
    int width;
    int brKopija;
    bool autoFil;
    bool maximized; // WS
    // [Opcije]
    double cekLimitMax;
    double cekLimitMin;
    int printer;
    int printerVir;
    int printerVirTip;
    int papir;
    bool brSpecUPozivu;
    bool oznakaUPozivu;
    bool korekcijaDRealizacije;
    bool proveraBanke;
    QString svrhaPl;
    bool grupisanjeSpec;
    double desnaMarigina;
    double levaMarigina;
    // [Dodatno]
    int rokPrezentacije;     // days after the due date within which a cheque must reach the bank
    int brojRezervnihKopija; // copies of baza.db kept of each kind; below 1: none made
    // [Baza]: where the register is. No server: baza.db beside the program.
    // Read at the start; a change takes effect at the next one.
    QString server;       // host name, address or socket folder of a PostgreSQL server
    int port;             // the server's port
    QString databaseName; // the register's database on the server
    QString user;         // empty: the system user's name
    // libpq's sslmode: disable, require, verify-ca or verify-full; empty:
    // require (with SCRAM bound to the TLS channel) for a host on the
    // network, none for a socket folder.
    QString sslMode;
    QString sslRootCert; // the CA's certificate file; a relative name is beside the program

    // Values of the file the program cannot use as written (a port that is
    // not a number from 1 to 65535, a blank database name), in the order of
    // the keys. Such a key holds its default (a number) or the text as
    // written, and the file keeps what it holds until the options tab
    // changes the key.
    std::vector<UnusableSetting> unusable;

    // Not in the file, which keeps StampacVir's index: the printer that list
    // shows, by name, from the printers the options tab read (empty when it
    // shows none). The orders go to that printer even when one is added or
    // removed later and the index would point elsewhere. No value until the
    // tab has read the printers.
    std::optional<QString> printerVirName;
};

// One key of Opcije.ini, declared once: where it stands, which value of the
// record it holds (its type follows: integer, boolean, number or text), its
// default, and the options tab's control that shows it (none for the keys
// the main window keeps: the tab, the window's size, the remembered ids).
struct SettingKey {
    template <class T> using Field = T& (*)(SettingsValues&);
    using AnyField = std::variant<Field<int>, Field<bool>, Field<double>, Field<QString>>;
    using Value = std::variant<int, bool, double, QString>;

    QString section;
    QString key;
    AnyField field;
    Value defaultValue;
    QString control; // objectName of the control; empty: none
    // Written only once it differs from its default or stands in the file
    // already, so an office that keeps baza.db gets no new section.
    bool onlyWhenSet = false;
    // A key split off from another: absent from the file, it takes the
    // other's value (read before it), and it is written only once it differs
    // from that or stands in the file already.
    Field<int> sameAsUntilSet = nullptr;
    // A text that stands in the file but cannot be used: what to write
    // instead (empty when the text is fine).
    QString (*problem)(const QString& text) = nullptr;
};

// Every key, [Program] first, then [Opcije], then [Dodatno] (the keys this
// program added to the first 23) and [Baza] (the register on a server), in
// the order they are written, so a new file always looks the same.
const std::vector<SettingKey>& settingKeys();

SettingsValues readSettings(const IniFile& ini);
// The user's message for a value of the file that cannot be used: the key
// and the value as written, and what to write instead.
QString unusableMessage(const UnusableSetting& u);
// The first value of the section `section` that cannot be used; none when
// all can.
std::optional<UnusableSetting> firstUnusable(const SettingsValues& v, const QString& section);
// Forgets that the key's value as read could not be used: a value given
// since (in the options tab) replaces it when the file is written.
void forgetUnusable(SettingsValues& v, const QString& section, const QString& key);
// Writes every key: values replaced where they stand, new keys at the end of
// their section.
void writeSettings(IniFile& ini, const SettingsValues& v);
