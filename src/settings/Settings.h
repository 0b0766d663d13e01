#pragma once

#include "IniFile.h"
#include "Options.h"

// Everything Opcije.ini holds, with the defaults of a first start.
struct SettingsValues {
    // [Program]
    int activePage = 0;
    RememberedIds remembered;
    int height = 600;
    int width = 840;
    int brKopija = 2;
    bool autoFil = true;
    bool maximized = false; // WS
    // [Opcije]
    double cekLimitMax = 5000;
    double cekLimitMin = 500;
    int printer = 0;
    int printerVir = 0;
    int printerVirTip = 1;
    bool brSpecUPozivu = true;
    bool oznakaUPozivu = false;
    bool korekcijaDRealizacije = true;
    bool proveraBanke = false;
    QString svrhaPl = PlainOptions().purpose;
    bool grupisanjeSpec = true;
    double desnaMarigina = 0;
    double levaMarigina = 0;
    int papir = 0;
};

SettingsValues readSettings(const IniFile& ini);
// Writes all 23 keys, [Program] first and then [Opcije], each in a fixed
// order, so a new file always looks the same.
void writeSettings(IniFile& ini, const SettingsValues& v);
