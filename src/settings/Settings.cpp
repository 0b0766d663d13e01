#include "Settings.h"

#include <algorithm>

namespace {

template <class T> SettingKey::Field<T> field(SettingKey::Field<T> f) {
    return f;
}

#define TALIRO_FIELD(T, member) field<T>([](SettingsValues& s) -> T& { return s.member; })

const QString P = QStringLiteral("Program");
const QString O = QStringLiteral("Opcije");
const QString D = QStringLiteral("Dodatno");
const QString B = QStringLiteral("Baza");

// A server's port: what ini::toInt reads as a number from 1 to 65535. An
// empty value is the default.
QString portProblem(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    if (text.isEmpty() || (ok && port >= 1 && port <= 65535))
        return {};
    return QStringLiteral("upišite broj porta od 1 do 65535");
}

// Without a name libpq would open the database named after the user.
QString databaseNameProblem(const QString& text) {
    if (!text.trimmed().isEmpty())
        return {};
    return QStringLiteral("upišite ime baze na serveru");
}

std::vector<SettingKey> makeKeys() {
    // The default purpose of payment has the Cyrillic capital A (U+0410) as
    // its seventh letter; it is kept and written back exactly so.
    const QString purpose = QString::fromUtf8("NAPLAT\xD0\x90 \xC4\x8C"
                                              "EKOVA GRA\xC4\x90"
                                              "ANA");
    return {
        {P, "ActivePage", TALIRO_FIELD(int, activePage), 0, {}},
        {P, "IdFirmeDef", TALIRO_FIELD(int, remembered.firm), -1, {}},
        {P, "IdJediniceDef", TALIRO_FIELD(int, remembered.unit), 1, {}},
        {P, "idBankaPMDef", TALIRO_FIELD(int, remembered.receivingBank), 0, {}},
        {P, "Width", TALIRO_FIELD(int, width), 840, {}},
        {P, "Height", TALIRO_FIELD(int, height), 600, {}},
        {P, "BrKopija", TALIRO_FIELD(int, brKopija), 2, "BrKopijaVir"},
        {P, "AutoFil", TALIRO_FIELD(bool, autoFil), true, "AutoFil"},
        {P, "WS", TALIRO_FIELD(bool, maximized), false, {}},
        {O, "CekLimitMax", TALIRO_FIELD(double, cekLimitMax), 5000.0, "LimitCekaMax"},
        {O, "CekLimitMin", TALIRO_FIELD(double, cekLimitMin), 500.0, "LimitCekaMin"},
        {O, "Printer", TALIRO_FIELD(int, printer), 0, "Stampac"},
        {O, "PrinterVir", TALIRO_FIELD(int, printerVir), 0, "StampacVir"},
        {O, "PrinterVirTip", TALIRO_FIELD(int, printerVirTip), 1, "StampacVirTip"},
        {O, "Papir", TALIRO_FIELD(int, papir), 0, "Papir"},
        {O, "BrSpecUPozivu", TALIRO_FIELD(bool, brSpecUPozivu), true, "BrSpecUPozivu"},
        {O, "OznakaUPozivu", TALIRO_FIELD(bool, oznakaUPozivu), false, "OznakaUPozivu"},
        {O, "KorekcijaDRealizacije", TALIRO_FIELD(bool, korekcijaDRealizacije), true,
         "KorekcijaDRealizacije"},
        {O, "ProveraBanke", TALIRO_FIELD(bool, proveraBanke), false, "ProveraBanke"},
        {O, "SvrhaPl", TALIRO_FIELD(QString, svrhaPl), purpose, "SvrhaPl"},
        {O, "GrupisanjeSpec", TALIRO_FIELD(bool, grupisanjeSpec), true, "GrupisanjeSpec"},
        {O, "DesnaMarigina", TALIRO_FIELD(double, desnaMarigina), 0.0, "DesnaMarigina"},
        {O, "LevaMarigina", TALIRO_FIELD(double, levaMarigina), 0.0, "LevaMarigina"},
        // The presentation period of a cheque, in days after its due date,
        // and how many copies of baza.db of each kind (the day's, and those
        // before creation runs) are kept.
        {D, "RokPrezentacije", TALIRO_FIELD(int, rokPrezentacije), 8, "RokPrezentacije"},
        {D, "BrojRezervnihKopija", TALIRO_FIELD(int, brojRezervnihKopija), 30,
         "BrojRezervnihKopija"},
        // The specifications' firm, once shared with new cheques in
        // IdFirmeDef: a run for one firm no longer changes the firm the
        // next cheque starts from. A file from before starts from the shared
        // one.
        {D,
         "IdFirmeSpecDef",
         TALIRO_FIELD(int, remembered.specFirm),
         -1,
         {},
         false,
         TALIRO_FIELD(int, remembered.firm)},
        // The register on a PostgreSQL server instead of baza.db; the
        // password is never kept here (libpq's password file holds it).
        {B, "Server", TALIRO_FIELD(QString, server), QString(), "Server", true},
        {B, "Port", TALIRO_FIELD(int, port), 5432, "Port", true, nullptr, portProblem},
        {B, "Ime", TALIRO_FIELD(QString, databaseName), QStringLiteral("taliro"), "Ime", true,
         nullptr, databaseNameProblem},
        {B, "Korisnik", TALIRO_FIELD(QString, user), QString(), "Korisnik", true},
        // How the connection to the server is protected (libpq's sslmode)
        // and the CA's certificate that must have signed the server's.
        {B, "SslMode", TALIRO_FIELD(QString, sslMode), QString(), "SslMode", true},
        {B, "SslRootCert", TALIRO_FIELD(QString, sslRootCert), QString(), "SslRootCert", true},
    };
}

#undef TALIRO_FIELD

// Every value of a key through one visit of its field and default.
template <class F> void withField(const SettingKey& k, F&& f) {
    std::visit(
        [&](auto get) {
            using T = std::remove_reference_t<decltype(get(std::declval<SettingsValues&>()))>;
            f(get, std::get<T>(k.defaultValue));
        },
        k.field);
}

} // namespace

const std::vector<SettingKey>& settingKeys() {
    static const std::vector<SettingKey> keys = makeKeys();
    return keys;
}

SettingsValues::SettingsValues() {
    for (const SettingKey& k : settingKeys())
        withField(k, [this](auto get, const auto& def) { get(*this) = def; });
}

SettingsValues readSettings(const IniFile& f) {
    SettingsValues v;
    for (const SettingKey& k : settingKeys()) {
        const std::optional<QString> text = f.value(k.section, k.key);
        if (text && k.problem)
            if (const QString hint = k.problem(*text); !hint.isEmpty())
                v.unusable.push_back({k.section, k.key, *text, hint});
        withField(k, [&](auto get, const auto& def) {
            using T = std::decay_t<decltype(def)>;
            if constexpr (std::is_same_v<T, int>)
                get(v) = ini::toInt(text, k.sameAsUntilSet && !text ? k.sameAsUntilSet(v) : def);
            else if constexpr (std::is_same_v<T, bool>)
                get(v) = ini::toBool(text, def);
            else if constexpr (std::is_same_v<T, double>)
                get(v) = ini::toNumber(text, def);
            else
                get(v) = text ? *text : def;
        });
    }
    return v;
}

void writeSettings(IniFile& f, const SettingsValues& values) {
    SettingsValues v = values; // the fields are reached through a non-const record
    for (const SettingKey& k : settingKeys()) {
        // Left as written: the user sees it and corrects it there or on
        // the options tab.
        if (std::any_of(v.unusable.begin(), v.unusable.end(), [&](const UnusableSetting& u) {
                return u.section == k.section && u.key == k.key;
            }))
            continue;
        withField(k, [&](auto get, const auto& def) {
            const auto& value = get(v);
            using T = std::decay_t<decltype(value)>;
            if (k.onlyWhenSet && value == def && !f.value(k.section, k.key))
                return;
            if constexpr (std::is_same_v<T, int>)
                if (k.sameAsUntilSet && value == k.sameAsUntilSet(v) && !f.value(k.section, k.key))
                    return;
            if constexpr (std::is_same_v<T, int>)
                f.setValue(k.section, k.key, QString::number(value));
            else if constexpr (std::is_same_v<T, bool>)
                f.setValue(k.section, k.key, ini::fromBool(value));
            else if constexpr (std::is_same_v<T, double>)
                f.setValue(k.section, k.key, ini::fromNumber(value));
            else
                f.setValue(k.section, k.key, value);
        });
    }
}

QString unusableMessage(const UnusableSetting& u) {
    if (u.text.trimmed().isEmpty())
        return QStringLiteral("Ključ %1 u odeljku [%2] datoteke Opcije.ini je prazan: %3.")
            .arg(u.key, u.section, u.hint);
    return QStringLiteral("Vrednost %1=%2 u odeljku [%3] datoteke Opcije.ini nije ispravna: %4.")
        .arg(u.key, u.text, u.section, u.hint);
}

std::optional<UnusableSetting> firstUnusable(const SettingsValues& v, const QString& section) {
    for (const UnusableSetting& u : v.unusable)
        if (u.section == section)
            return u;
    return std::nullopt;
}

void forgetUnusable(SettingsValues& v, const QString& section, const QString& key) {
    std::erase_if(v.unusable, [&](const UnusableSetting& u) {
        return u.section == section && u.key == key;
    });
}
