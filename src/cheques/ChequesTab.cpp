#include "ChequesTab.h"
#include "Controls.h"

#include "TAddCek.h"
#include "Glyphs.h"
#include "RegisterView.h"
#include "Format.h"
#include "FilterBox.h"
#include "TFindObj.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString ChequesTab::kZeroStatus =
    QStringLiteral("Broj selektovanih čekova = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]");

namespace {

const QString kErrorTitle = QStringLiteral("Greška");
const QString kHint =
    QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");

std::vector<ChequeModel::Column> chequeColumns() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Br."), [](const ChequeRow& r) { return fmt::rowNumber(r.number); }},
        {QStringLiteral("SER.BROJ"), [](const ChequeRow& r) { return r.cek.ser_br; }},
        {QStringLiteral("BR.RAČUNA"), [](const ChequeRow& r) { return r.cek.br_rn; }},
        {QStringLiteral("FIRMA"), [](const ChequeRow& r) { return r.cek.firma; }},
        {QStringLiteral("OZN."), [](const ChequeRow& r) { return r.cek.oznaka; }},
        {QStringLiteral("D.PRIJEMA"),
         [](const ChequeRow& r) { return fmt::listDate(r.cek.d_prijema); }},
        {QStringLiteral("D.DOSPEĆA"),
         [](const ChequeRow& r) { return fmt::listDate(r.cek.d_dospeca); }},
        {QStringLiteral("IZNOS"), [](const ChequeRow& r) { return fmt::money(r.cek.iznos); },
         right},
        {QStringLiteral("R"),
         [](const ChequeRow& r) {
             return r.cek.realizovano ? QStringLiteral("(x)") : QStringLiteral("(  )");
         }},
    };
}

} // namespace

ChequesTab::ChequesTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet3"));

    auto* group = new QGroupBox(QStringLiteral("Evidencija čekova građana:  "), this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);

    lista_ = new RegisterView(QStringLiteral("ListaCekovi"), group);
    model_ = new ChequeModel(chequeColumns(), lista_);
    model_->setCheckable([](const ChequeRow& r) { return r.checked; },
                         [](ChequeRow& r, bool on) { r.checked = on; });
    lista_->setModel(model_);
    lista_->setMultiSelect(true);
    lista_->setHint(kHint);
    // Dates and account numbers whole, amounts with room for millions; the
    // firm's name takes the room that is left.
    const QFontMetrics fm = lista_->fontMetrics();
    const int date = fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    const int account = fm.horizontalAdvance(QStringLiteral("000-0000000000000-00")) + 12;
    // "Br." holds the check box and a row number; "OZN." a short unit code.
    const int number = fm.horizontalAdvance(QStringLiteral("00000.")) + 34;
    const int code = fm.horizontalAdvance(QStringLiteral("OZN.")) + 24;
    lista_->setColumnWidths({number, 80, std::max(130, account), 0, code, std::max(75, date),
                             std::max(75, date), lista_->amountWidth(), 27});
    lista_->setStretchColumn(3);

    bitBtn10_ = controls::sideButton(QStringLiteral("BitBtn10"), Glyph::Add,
                                     QStringLiteral("Unos novog čeka"), group);
    bitBtn12_ = controls::sideButton(QStringLiteral("BitBtn12"), Glyph::Edit,
                                     QStringLiteral("Korekcija podataka čeka"), group);
    bitBtn11_ = controls::sideButton(QStringLiteral("BitBtn11"), Glyph::Delete,
                                     QStringLiteral("Brisanje čeka sa liste"), group);
    auto* side = new QVBoxLayout;
    side->addWidget(bitBtn10_);
    side->addWidget(bitBtn12_);
    side->addWidget(bitBtn11_);
    side->addStretch();

    statusCekovi_ = new QStatusBar(group);
    statusCekovi_->setObjectName(QStringLiteral("StatusCekovi"));
    statusCekovi_->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(statusCekovi_);
    statusPanel_->setObjectName(QStringLiteral("StatusCekoviPanel"));
    statusPanel_->setMinimumWidth(200);
    statusCekovi_->addWidget(statusPanel_, 1);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lista_, 1);
    listRow->addLayout(side);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(buildFilterPanel());
    inner->addLayout(listRow, 1);
    inner->addWidget(statusCekovi_);

    buildPopupMenu();

    auto& b = ctx_.boundary;
    connect(cbFirma_, &FilterBox::userChanged, this, b.guard([this] { cbFirmaChange(); }));
    for (FilterBox* box : {cbJedinica_, cbBanke_})
        connect(box, &FilterBox::userChanged, this, b.guard([this] { RealizovaniChange(); }));
    for (QDateEdit* d : {dpOD_, dpDO_, ddOD_, ddDO_})
        connect(d, &QDateEdit::dateChanged, this, b.guard([this] { RealizovaniChange(); }));
    connect(serBr_, &QLineEdit::textChanged, this, b.guard([this] { RealizovaniChange(); }));
    connect(realizovani_, &QCheckBox::toggled, this, b.guard([this] { RealizovaniChange(); }));
    connect(speedButton1_, &QPushButton::clicked, this, b.guard([this] { SpeedButton1Click(); }));
    connect(speedButton2_, &QToolButton::clicked, this, b.guard([this] { SpeedButton2Click(); }));
    connect(speedButton3_, &QToolButton::clicked, this, b.guard([this] { SpeedButton3Click(); }));
    connect(speedButton4_, &QToolButton::clicked, this, b.guard([this] { SpeedButton4Click(); }));
    connect(bitBtn10_, &QPushButton::clicked, this, b.guard([this] { BitBtn10Click(); }));
    connect(bitBtn12_, &QPushButton::clicked, this, b.guard([this] { BitBtn12Click(); }));
    connect(bitBtn11_, &QPushButton::clicked, this, b.guard([this] { BitBtn11Click(); }));
    connect(lista_, &RegisterView::selectionChangedByAnyMeans, this,
            b.guard([this] { ListaCekoviSelectItem(); }));
    lista_->onKeyPress = [this](QKeyEvent* e) {
        ctx_.boundary.run([this, e] { ListaCekoviKeyDown(e); });
    };
    lista_->onKeyRelease = [this](QKeyEvent*) {
        ctx_.boundary.run([this] { StatusCekoviUpdate(); });
    };
    lista_->onClick = [this] { ctx_.boundary.run([this] { ListaCekoviClick(); }); };
    lista_->onDoubleClick = [this] { ctx_.boundary.run([this] { BitBtn12Click(); }); };

    setStatusCekovi(kZeroStatus);
}

ChequesTab::~ChequesTab() {
    // The controls go after this part of the tab; what they report while they
    // go (the list's selection, for one) must not reach it.
    for (QObject* o : findChildren<QObject*>())
        o->disconnect(this);
    lista_->onKeyPress = nullptr;
    lista_->onKeyRelease = nullptr;
    lista_->onClick = nullptr;
    lista_->onDoubleClick = nullptr;
}

QWidget* ChequesTab::buildFilterPanel() {
    auto* filter = new QGroupBox(QStringLiteral("Filer/pretraga: "), this);
    cbFirma_ = new FilterBox(QStringLiteral("cbFirma"), filter);
    cbJedinica_ = new FilterBox(QStringLiteral("cbJedinica"), filter);
    cbBanke_ = new FilterBox(QStringLiteral("cbBanke"), filter);
    for (FilterBox* box : {cbFirma_, cbJedinica_, cbBanke_}) {
        box->setFixedWidth(240);
        box->view()->setMinimumWidth(400);
        box->setBackspaceResets(true);
    }
    cbJedinica_->setEnabled(false);
    speedButton2_ = controls::pickerButton(QStringLiteral("SpeedButton2"), filter);
    speedButton3_ = controls::pickerButton(QStringLiteral("SpeedButton3"), filter);
    speedButton4_ = controls::pickerButton(QStringLiteral("SpeedButton4"), filter);

    dpOD_ = controls::filterDate(QStringLiteral("dpOD"), filter);
    dpDO_ = controls::filterDate(QStringLiteral("dpDO"), filter);
    ddOD_ = controls::filterDate(QStringLiteral("ddOD"), filter);
    ddDO_ = controls::filterDate(QStringLiteral("ddDO"), filter);
    serBr_ = new QLineEdit(filter);
    serBr_->setObjectName(QStringLiteral("ser_br"));

    realizovani_ = new QCheckBox(QStringLiteral("Prikaži samo nerealizovane"), filter);
    realizovani_->setObjectName(QStringLiteral("Realizovani"));
    realizovani_->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    QFont bold = realizovani_->font();
    bold.setBold(true);
    realizovani_->setFont(bold);
    realizovani_->setChecked(true);

    speedButton1_ = new QPushButton(glyphIcon(Glyph::Filter), QStringLiteral("Filter"), filter);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setMinimumSize(90, 50);

    auto* grid = new QGridLayout(filter);
    auto boxRow = [&](int row, const QString& label, FilterBox* box, QToolButton* picker) {
        grid->addWidget(new QLabel(label, filter), row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(box);
        h->addWidget(picker);
        h->addStretch();
        grid->addLayout(h, row, 1);
    };
    boxRow(0, QStringLiteral("Firma:"), cbFirma_, speedButton2_);
    boxRow(1, QStringLiteral("Jedinica:"), cbJedinica_, speedButton3_);
    boxRow(2, QStringLiteral("Banka:"), cbBanke_, speedButton4_);
    auto dateRow = [&](int row, const QString& label, QDateEdit* from, QDateEdit* to) {
        grid->addWidget(new QLabel(label, filter), row, 2);
        auto* h = new QHBoxLayout;
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("do"), filter));
        h->addWidget(to);
        grid->addLayout(h, row, 3);
    };
    dateRow(0, QStringLiteral("Datum prijema od:"), dpOD_, dpDO_);
    dateRow(1, QStringLiteral("Datum dospeća od:"), ddOD_, ddDO_);
    grid->addWidget(new QLabel(QStringLiteral("Ser.broj:"), filter), 2, 2);
    grid->addWidget(serBr_, 2, 3);
    grid->addWidget(realizovani_, 3, 3, Qt::AlignLeft);
    grid->addWidget(speedButton1_, 0, 4, 3, 1);
    grid->setColumnStretch(5, 1);
    return filter;
}

void ChequesTab::buildPopupMenu() {
    // The reports of the list come later; their items are there already.
    popup_ = new QMenu(lista_);
    popup_->setObjectName(QStringLiteral("PopupMenu2"));
    QMenu* spec = popup_->addMenu(QStringLiteral("Specifikacija čekova"));
    spec->addAction(QStringLiteral("Štampa selektovanog"))->setEnabled(false);
    spec->addAction(QStringLiteral("Štampa cele liste"))->setEnabled(false);
    QMenu* recap = popup_->addMenu(QStringLiteral("Rekapitulacija po poslovnim jedinicama"));
    recap->addAction(QStringLiteral("Štampa selktovanog"))->setEnabled(false);
    recap->addAction(QStringLiteral("Štampa cele liste"))->setEnabled(false);
    lista_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lista_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(lista_->viewport()->mapToGlobal(at)); });
}

void ChequesTab::setInitialDates(const QDate& today) {
    const QSignalBlocker b1(dpOD_), b2(dpDO_), b3(ddOD_), b4(ddDO_);
    dpOD_->setDate(QDate(2018, 1, 1));
    dpDO_->setDate(QDate(today.year(), 12, 31));
    ddOD_->setDate(QDate(today.year(), 1, 1));
    ddDO_->setDate(today);
}

void ChequesTab::fillBox(FilterBox& box, const QString& statement, std::optional<int> id) {
    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(statement);
    if (id)
        q.bindInt(QStringLiteral("id"), *id);
    q.open();
    const int naziv = q.column(QStringLiteral("naziv"));
    const int key = q.column(QStringLiteral("id"));
    QVector<FilterBox::Entry> entries{{FilterBox::kAll, -1}};
    for (; !q.eof(); q.next())
        entries.push_back({q.asText(naziv), q.asInt(key)});
    q.close();
    box.setEntries(entries);
    box.selectIndex(0);
}

void ChequesTab::FilterCekoviFill() {
    WaitScope wait(ctx_.wait);
    fillBox(*cbFirma_, QStringLiteral("select * from firme"));
    fillBox(*cbBanke_, QStringLiteral("select * from banke"));
    cbFirmaChange();
    ListaCekoviLoad();
}

void ChequesTab::cbFirmaChange() {
    cbJedinica_->clearEntries();
    cbJedinica_->addAllEntry();
    cbJedinica_->selectIndex(0);
    if (!cbFirma_->restricts()) {
        // "<sve>": no units to choose from and, even with automatic
        // filtering, the list stays as it is.
        cbJedinica_->setEnabled(false);
        return;
    }
    cbJedinica_->setEnabled(true);
    // The specification list lives on its own tab and reloads whenever that
    // tab is shown, so it is not reloaded from here.
    fillBox(*cbJedinica_, QStringLiteral("select * from radnje where id_firme=:id"),
            cbFirma_->selectedId());
    if (ctx_.options.autoFil())
        ListaCekoviLoad();
}

void ChequesTab::RealizovaniChange() {
    if (ctx_.options.autoFil())
        ListaCekoviLoad();
}

void ChequesTab::SpeedButton2Click() {
    pickInto(*cbFirma_, QStringLiteral("PRETAGA FIRMI"), true, ctx_.ui, this);
}

void ChequesTab::SpeedButton3Click() {
    if (!cbJedinica_->isEnabled())
        return;
    pickInto(*cbJedinica_, QStringLiteral("PRETAGA POSL.JEDINICE"), true, ctx_.ui, this);
}

void ChequesTab::SpeedButton4Click() {
    pickInto(*cbBanke_, QStringLiteral("PRETAGA BANAKA"), true, ctx_.ui, this);
}

QString ChequesTab::shared(const QString& text) {
    const auto it = sharedTexts_.constFind(text);
    if (it != sharedTexts_.constEnd())
        return *it;
    sharedTexts_.insert(text);
    return text;
}

void ChequesTab::ListaCekoviLoad() {
    WaitScope wait(ctx_.wait);

    const QString serial = serBr_->text();
    QString conditions;
    if (!serial.isEmpty())
        conditions += QStringLiteral(" and C.ser_br like :ser_br");
    if (cbFirma_->restricts())
        conditions += QStringLiteral(" and C.id_firme=") + QString::number(cbFirma_->selectedId());
    if (cbJedinica_->restricts())
        conditions +=
            QStringLiteral(" and C.id_radnje=") + QString::number(cbJedinica_->selectedId());
    if (cbBanke_->restricts())
        conditions += QStringLiteral(" and C.id_banke=") + QString::number(cbBanke_->selectedId());
    if (realizovani_->isChecked())
        conditions += QStringLiteral(" and C.realizovano=false");

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("select *,"));
    q.add(QStringLiteral("(select naziv from firme where id=C.id_firme) as firma,"));
    q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka"));
    q.add(QStringLiteral("from cekovi C where 1=1"));
    if (!conditions.isEmpty())
        q.add(conditions);
    q.add(QStringLiteral("and (c.d_prijema >=:dpOD and c.d_prijema<=:dpDO)"));
    q.add(QStringLiteral("and (c.d_dospeca >=:ddOD and c.d_dospeca<=:ddDO)"));
    if (!serial.isEmpty())
        q.bindText(QStringLiteral("ser_br"), QLatin1Char('%') + serial + QLatin1Char('%'));
    q.bindDate(QStringLiteral("dpOD"), dpOD_->date());
    q.bindDate(QStringLiteral("dpDO"), dpDO_->date());
    q.bindDate(QStringLiteral("ddOD"), ddOD_->date());
    q.bindDate(QStringLiteral("ddDO"), ddDO_->date());
    q.open();

    const int cId = q.column(QStringLiteral("id"));
    const int cFirm = q.column(QStringLiteral("id_firme"));
    const int cUnit = q.column(QStringLiteral("id_radnje"));
    const int cBank = q.column(QStringLiteral("id_banke"));
    const int cDone = q.column(QStringLiteral("realizovano"));
    const int cDoneOn = q.column(QStringLiteral("d_realizacije"));
    const int cReceived = q.column(QStringLiteral("d_prijema"));
    const int cDue = q.column(QStringLiteral("d_dospeca"));
    const int cSerial = q.column(QStringLiteral("ser_br"));
    const int cName = q.column(QStringLiteral("firma"));
    const int cCode = q.column(QStringLiteral("oznaka"));
    const int cAccount = q.column(QStringLiteral("br_rn"));
    const int cAmount = q.column(QStringLiteral("iznos"));

    // The firm name and unit code follow from the ids within one statement,
    // so each is read and kept once however many rows share it.
    const QString blank = shared(QStringLiteral(" "));
    QHash<qint32, QString> firmNames;
    QHash<qint32, QString> unitCodes;
    std::vector<ChequeRow> rows;
    rows.reserve(model_->rows().size()); // a reload usually brings about as many
    for (; !q.eof(); q.next()) {
        ChequeRow& r = rows.emplace_back();
        TCekovi& c = r.cek;
        c.id = q.asInt(cId);
        c.id_firme = q.asInt(cFirm);
        c.id_radnje = q.asInt(cUnit);
        c.id_banke = q.asInt(cBank);
        c.realizovano = q.asBool(cDone);
        c.d_realizacije = q.asDate(cDoneOn);
        c.d_prijema = q.asDate(cReceived);
        c.d_dospeca = q.asDate(cDue);
        c.ser_br = q.asText(cSerial);
        auto firm = firmNames.constFind(c.id_firme);
        if (firm == firmNames.constEnd())
            firm = firmNames.insert(c.id_firme, shared(q.asText(cName)));
        c.firma = *firm;
        auto unit = unitCodes.constFind(c.id_radnje);
        if (unit == unitCodes.constEnd()) {
            const QString code = q.asText(cCode);
            unit = unitCodes.insert(c.id_radnje, code.isEmpty() ? blank : shared(code));
        }
        c.oznaka = *unit;
        c.br_rn = q.asText(cAccount);
        if (c.br_rn.isEmpty())
            c.br_rn = blank;
        c.iznos = q.asDouble(cAmount);
        r.number = int(rows.size());
    }
    q.close();
    rows.shrink_to_fit();

    model_->setRows(std::move(rows));
    setStatusCekovi(kZeroStatus);
    if (model_->rowCount() > 0)
        lista_->selectOnly(0);
    ListaCekoviSelectItem(); // also when the list came back empty
}

QString ChequesTab::statusCekoviText() const {
    return statusPanel_->text();
}

void ChequesTab::setStatusCekovi(const QString& text) {
    statusPanel_->setText(text);
}

void ChequesTab::StatusCekoviUpdate() {
    const std::vector<int> selected = lista_->selectedRowNumbers();
    double total = 0, realised = 0, unrealised = 0;
    auto next = selected.begin();
    const auto& rows = model_->rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const TCekovi& c = rows[size_t(i)].cek;
        total += c.iznos;
        if (next != selected.end() && *next == i) {
            ++next;
            (c.realizovano ? realised : unrealised) += c.iznos;
        }
    }
    setStatusCekovi(QStringLiteral("Broj selektovanih čekova = [") +
                    QString::number(selected.size()) + QLatin1Char('/') +
                    QString::number(rows.size()) + QLatin1Char(']') +
                    QStringLiteral("       vrednost = [ ") + fmt::money(realised + unrealised) +
                    QStringLiteral(" / ") + fmt::money(total) + QStringLiteral(" rsd ]") +
                    QStringLiteral("       realizovano/nerealizovano = [ ") + fmt::money(realised) +
                    QStringLiteral(" / ") + fmt::money(unrealised) + QStringLiteral(" ]"));
}

void ChequesTab::ListaCekoviClick() {
    const int row = lista_->firstSelectedRow();
    if (row < 0)
        return;
    const TCekovi& c = model_->row(row).cek;
    ctx_.showStatus(c.realizovano ? QStringLiteral(" Realizovano (DA) na dan ") +
                                        fmt::listDate(c.d_realizacije)
                                  : QStringLiteral(" Realizovano (NE)"));
}

void ChequesTab::ListaCekoviSelectItem() {
    bitBtn12_->setEnabled(lista_->selectedRowNumbers().size() < 2);
}

void ChequesTab::ListaCekoviKeyDown(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BitBtn12Click();
        break;
    case Qt::Key_Insert:
        BitBtn10Click();
        break;
    case Qt::Key_Delete:
        BitBtn11Click();
        break;
    case Qt::Key_A:
        if (e->modifiers() & Qt::AltModifier) {
            WaitScope wait(ctx_.wait);
            lista_->selectAllRows();
            lista_->setFocus();
        }
        break;
    default:
        break;
    }
}

// The values a cheque's insert and update write, by their parameters.
void ChequesTab::bindCheque(Query& q, const TCekovi& c) {
    q.bindInt(QStringLiteral("id_firme"), c.id_firme);
    q.bindInt(QStringLiteral("id_radnje"), c.id_radnje);
    q.bindInt(QStringLiteral("id_banke"), c.id_banke);
    q.bindDouble(QStringLiteral("iznos"), c.iznos);
    q.bindDate(QStringLiteral("d_prijema"), c.d_prijema);
    q.bindDate(QStringLiteral("d_dospeca"), c.d_dospeca);
    q.bindText(QStringLiteral("ser_br"), c.ser_br);
    q.bindText(QStringLiteral("br_rn"), c.br_rn);
}

// The id, firm name and unit code read back after a write.
void ChequesTab::readBack(Query& q, TCekovi& c) {
    c.id = q.asInt(QStringLiteral("id"));
    c.firma = shared(q.asText(QStringLiteral("firma")));
    c.oznaka = shared(q.asText(QStringLiteral("oznaka")));
}

void ChequesTab::BitBtn10Click() {
    for (;;) {
        TAddCek dialog(ctx_, this);
        dialog.setWindowTitle(QStringLiteral("Unos novog čeka"));
        dialog.presetNew(cbFirma_->entries(), cbBanke_->entries(), ctx_.remembered.firm,
                         ctx_.remembered.unit, againRemembered_);
        dialog.setSave([this, &dialog] {
            TCekovi c;
            dialog.fill(c);

            Query& q = ctx_.upit;
            q.close();
            q.clear();
            q.add(QStringLiteral(
                "INSERT INTO cekovi "
                "(id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,ser_br,br_rn)"));
            q.add(QStringLiteral("VALUES "
                                 "(:id_firme,:id_radnje,:id_banke,:iznos,:d_prijema,:d_dospeca,"
                                 ":ser_br,:br_rn)"));
            bindCheque(q, c);
            q.exec();
            ctx_.db.commitRetain();

            q.close();
            q.clear();
            q.add(QStringLiteral(
                "select id,(select naziv from firme where id=C.id_firme) as firma,"));
            q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka"));
            q.add(QStringLiteral("from cekovi C order by ID DESC limit 1"));
            q.open();
            readBack(q, c);
            q.close();

            // Shown even when it falls outside the filter, until the next load.
            model_->append({c, model_->rowCount() + 1});
        });
        if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
            return;
        ctx_.remembered.firm = dialog.firmId();
        ctx_.remembered.unit = dialog.unitId();
        againRemembered_ = dialog.again();
        if (!dialog.again())
            return;
    }
}

void ChequesTab::BitBtn12Click() {
    const int row = lista_->firstSelectedRow();
    if (row < 0)
        return;
    const TCekovi before = model_->row(row).cek;
    if (before.realizovano) {
        ctx_.ui.error(kErrorTitle, QStringLiteral("Ček je realizovan, morate ga izbrisati sa "
                                                  "specifikacije u koliko želite korekciju!"));
        return;
    }
    TAddCek dialog(ctx_, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka"));
    dialog.presetCorrection(cbFirma_->entries(), cbBanke_->entries(), before);
    dialog.setSave([this, &dialog, &before, row] {
        TCekovi c = before;
        dialog.fill(c);

        Query& q = ctx_.upit;
        q.close();
        q.clear();
        q.add(QStringLiteral(
            "UPDATE cekovi SET id_firme=:id_firme,id_radnje=:id_radnje,id_banke=:id_banke,"));
        q.add(QStringLiteral(
            "iznos=:iznos,d_prijema=:d_prijema,d_dospeca=:d_dospeca,ser_br=:ser_br,br_rn=:br_rn"));
        q.add(QStringLiteral("where id=:id"));
        bindCheque(q, c);
        q.bindInt(QStringLiteral("id"), c.id);
        q.exec();
        ctx_.db.commitRetain();

        q.close();
        q.clear();
        q.add(QStringLiteral("select id,(select naziv from firme where id=C.id_firme) as firma,"));
        q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka"));
        q.add(QStringLiteral("from cekovi C where id=:id limit 1"));
        q.bindInt(QStringLiteral("id"), c.id);
        q.open();
        if (!q.eof())
            readBack(q, c);
        q.close();

        model_->update(row, [&c](ChequeRow& r) { r.cek = c; });
    });
    ctx_.ui.runDialog(dialog);
}

void ChequesTab::BitBtn11Click() {
    const std::vector<int> selected = lista_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!ctx_.ui.askYesNo(QStringLiteral("Provera"),
                          QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    std::vector<int> ids;
    std::vector<int> going;
    for (int row : selected) {
        const TCekovi& c = model_->row(row).cek;
        if (c.realizovano) {
            // One box per realised cheque; the others are deleted all the same.
            ctx_.ui.error(kErrorTitle, QStringLiteral("Ček sa ser.brojem: \"") +
                                           model_->text(row, 1) +
                                           QStringLiteral("\" je realizovan, brisanje nije "
                                                          "dozvoljeno!!!"));
            continue;
        }
        ids.push_back(c.id);
        going.push_back(row);
    }
    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from cekovi where id in (") + fmt::idList(ids) + QLatin1Char(')'));
    q.exec();
    ctx_.db.commitRetain();
    model_->removeRowsAt(std::move(going));
}
