#include "Settings.h"

namespace {
const QString P = QStringLiteral("Program");
const QString O = QStringLiteral("Opcije");
} // namespace

SettingsValues readSettings(const IniFile& f) {
    SettingsValues d; // defaults
    SettingsValues v;
    v.activePage = ini::toInt(f.value(P, "ActivePage"), d.activePage);
    v.remembered.firm = ini::toInt(f.value(P, "IdFirmeDef"), d.remembered.firm);
    v.remembered.unit = ini::toInt(f.value(P, "IdJediniceDef"), d.remembered.unit);
    v.remembered.receivingBank = ini::toInt(f.value(P, "idBankaPMDef"), d.remembered.receivingBank);
    v.height = ini::toInt(f.value(P, "Height"), d.height);
    v.width = ini::toInt(f.value(P, "Width"), d.width);
    v.brKopija = ini::toInt(f.value(P, "BrKopija"), d.brKopija);
    v.autoFil = ini::toBool(f.value(P, "AutoFil"), d.autoFil);
    v.maximized = ini::toBool(f.value(P, "WS"), d.maximized);
    v.cekLimitMax = ini::toNumber(f.value(O, "CekLimitMax"), d.cekLimitMax);
    v.cekLimitMin = ini::toNumber(f.value(O, "CekLimitMin"), d.cekLimitMin);
    v.printer = ini::toInt(f.value(O, "Printer"), d.printer);
    v.printerVir = ini::toInt(f.value(O, "PrinterVir"), d.printerVir);
    v.printerVirTip = ini::toInt(f.value(O, "PrinterVirTip"), d.printerVirTip);
    v.brSpecUPozivu = ini::toBool(f.value(O, "BrSpecUPozivu"), d.brSpecUPozivu);
    v.oznakaUPozivu = ini::toBool(f.value(O, "OznakaUPozivu"), d.oznakaUPozivu);
    v.korekcijaDRealizacije =
        ini::toBool(f.value(O, "KorekcijaDRealizacije"), d.korekcijaDRealizacije);
    v.proveraBanke = ini::toBool(f.value(O, "ProveraBanke"), d.proveraBanke);
    const auto purpose = f.value(O, "SvrhaPl");
    v.svrhaPl = purpose ? *purpose : d.svrhaPl;
    v.grupisanjeSpec = ini::toBool(f.value(O, "GrupisanjeSpec"), d.grupisanjeSpec);
    v.desnaMarigina = ini::toNumber(f.value(O, "DesnaMarigina"), d.desnaMarigina);
    v.levaMarigina = ini::toNumber(f.value(O, "LevaMarigina"), d.levaMarigina);
    v.papir = ini::toInt(f.value(O, "Papir"), d.papir);
    return v;
}

void writeSettings(IniFile& f, const SettingsValues& v) {
    f.setValue(P, "ActivePage", QString::number(v.activePage));
    f.setValue(P, "IdFirmeDef", QString::number(v.remembered.firm));
    f.setValue(P, "IdJediniceDef", QString::number(v.remembered.unit));
    f.setValue(P, "idBankaPMDef", QString::number(v.remembered.receivingBank));
    f.setValue(P, "Width", QString::number(v.width));
    f.setValue(P, "Height", QString::number(v.height));
    f.setValue(P, "BrKopija", QString::number(v.brKopija));
    f.setValue(P, "AutoFil", ini::fromBool(v.autoFil));
    f.setValue(P, "WS", ini::fromBool(v.maximized));
    f.setValue(O, "CekLimitMax", ini::fromNumber(v.cekLimitMax));
    f.setValue(O, "CekLimitMin", ini::fromNumber(v.cekLimitMin));
    f.setValue(O, "Printer", QString::number(v.printer));
    f.setValue(O, "PrinterVir", QString::number(v.printerVir));
    f.setValue(O, "PrinterVirTip", QString::number(v.printerVirTip));
    f.setValue(O, "Papir", QString::number(v.papir));
    f.setValue(O, "BrSpecUPozivu", ini::fromBool(v.brSpecUPozivu));
    f.setValue(O, "OznakaUPozivu", ini::fromBool(v.oznakaUPozivu));
    f.setValue(O, "KorekcijaDRealizacije", ini::fromBool(v.korekcijaDRealizacije));
    f.setValue(O, "ProveraBanke", ini::fromBool(v.proveraBanke));
    f.setValue(O, "SvrhaPl", v.svrhaPl);
    f.setValue(O, "GrupisanjeSpec", ini::fromBool(v.grupisanjeSpec));
    f.setValue(O, "DesnaMarigina", ini::fromNumber(v.desnaMarigina));
    f.setValue(O, "LevaMarigina", ini::fromNumber(v.levaMarigina));
}
