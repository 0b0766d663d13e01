#pragma once

#include <QString>

// The live settings as the registers and dialogs read them at the moment of
// use. In the program these are the controls of the options tab, so a change
// there takes effect at once.
class Options {
public:
    virtual ~Options() = default;
    virtual double limitMin() const = 0;
    virtual double limitMax() const = 0;
    virtual bool autoFil() const = 0;
    virtual bool proveraBanke() const = 0;
    virtual bool grupisanjeSpec() const = 0;
    virtual bool korekcijaDRealizacije() const = 0;
    virtual bool brSpecUPozivu() const = 0;
    virtual bool oznakaUPozivu() const = 0;
    virtual QString svrhaPl() const = 0;
    virtual double levaMargina() const = 0;
    virtual double desnaMargina() const = 0;
    virtual int brKopija() const = 0;
    virtual int printerVirTip() const = 0;
};

// Options held in plain fields, with the defaults of a first start.
class PlainOptions : public Options {
public:
    double limitMin() const override { return min; }
    double limitMax() const override { return max; }
    bool autoFil() const override { return autoFilter; }
    bool proveraBanke() const override { return checkBank; }
    bool grupisanjeSpec() const override { return groupByBank; }
    bool korekcijaDRealizacije() const override { return correctDueDate; }
    bool brSpecUPozivu() const override { return specNoInReference; }
    bool oznakaUPozivu() const override { return unitCodeInReference; }
    QString svrhaPl() const override { return purpose; }
    double levaMargina() const override { return leftMargin; }
    double desnaMargina() const override { return rightMargin; }
    int brKopija() const override { return copies; }
    int printerVirTip() const override { return orderPrinterKind; }

    double min = 500;
    double max = 5000;
    bool autoFilter = true;
    bool checkBank = false;
    bool groupByBank = true;
    bool correctDueDate = true;
    bool specNoInReference = true;
    bool unitCodeInReference = false;
    QString purpose = QString::fromUtf8("NAPLAT\xD0\x90 \xC4\x8C" "EKOVA GRA\xC4\x90" "ANA");
    double leftMargin = 0;
    double rightMargin = 0;
    int copies = 2;
    int orderPrinterKind = 1;
};

// The ids a new cheque, a new run of specifications and the specification
// filters start from; kept in the settings file between runs.
struct RememberedIds {
    int firm = -1;          // IdFirmeDef
    int unit = 1;           // IdJediniceDef
    int receivingBank = 0;  // idBankaPMDef
};
