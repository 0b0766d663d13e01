/*
 * Answers the register's requests for cheque entry from a queue of scripts, and reads back what
 * the register then shows and stores. The register calls enterNew or enterCorrection; both fill a
 * Form and hand it to run, which records it, lets the scripted user wait and calls the next queued
 * answer. An answer saves through press, which runs the register's own step inside the error
 * boundary shared with the fixture. Answers must therefore be queued before the operation that
 * opens an entry.
 */
#include "RegisterFixture.h"

#include "JulianDate.h"

ChequeEntry::Entered ScriptedEntry::run(const Form& form, const Steps& steps) {
    forms.append(form);
    user_.waitForUser(); // the dialog is shown: the program waits for the user
    if (answers.isEmpty()) {
        unexpected << (form.correction ? "correction of " + form.cheque.ser_br : "new cheque");
        return {};
    }
    // The answer leaves the queue before it is called, so an entry opened from within it would get
    // the following answer, not the same one again.
    return answers.takeFirst()(form, steps);
}

ChequeEntry::Entered ScriptedEntry::enterNew(const NewCheque& start, const Steps& steps) {
    Form f;
    f.start = start;
    return run(f, steps);
}

void ScriptedEntry::enterCorrection(const QVector<ListEntry>& firms,
                                    const QVector<ListEntry>& banks, const Cheque& cheque,
                                    const Steps& steps) {
    Form f;
    f.correction = true;
    f.start.firms = firms;
    f.start.banks = banks;
    f.cheque = cheque;
    run(f, steps);
}

bool ScriptedEntry::press(const std::function<bool()>& step) {
    ++presses;
    // Stays false when the step throws before the assignment, so a failure caught by the boundary
    // reads the same as a step that declined.
    bool saved = false;
    boundary_.run([&] { saved = step(); });
    return saved;
}

void ScriptedEntry::enter(const Cheque& c, bool again) {
    // The cheque and the flag are captured by value because the answer runs later, after enter has
    // returned.
    answer([this, c, again](const Form&, const Steps& steps) -> Entered {
        if (!press([&] { return steps.save(c); }))
            return {};
        return {true, c.id_firme, c.id_radnje, again};
    });
}

void ScriptedEntry::enterSeries(const std::vector<Cheque>& series) {
    answer([this, series](const Form&, const Steps& steps) -> Entered {
        // The step for a series may be empty, and calling an empty std::function throws, so this
        // is noted as a wrong script instead.
        if (!steps.saveSeries) {
            unexpected << "no series offered";
            return {};
        }
        if (!press([&] { return steps.saveSeries(series); }))
            return {};
        // Firm and unit are those of the first cheque, so the series must hold at least one.
        return {true, series.front().id_firme, series.front().id_radnje, false};
    });
}

void ScriptedEntry::correct(std::function<void(Cheque&)> change) {
    answer([this, change](const Form& form, const Steps& steps) -> Entered {
        if (!form.correction) {
            unexpected << "a new cheque where a correction was expected";
            return {};
        }
        Cheque c = form.cheque;
        change(c);
        press([&] { return steps.save(c); });
        return {};
    });
}

void ScriptedEntry::close() {
    answer([](const Form&, const Steps&) { return Entered{}; });
}

Cheque entered(int firm, int unit, int bank, double amount, const QString& serial, const QDate& due,
               const QDate& received, const QString& account) {
    Cheque c;
    c.id_firme = firm;
    c.id_radnje = unit;
    c.id_banke = bank;
    c.iznos = Money::fromDinars(amount);
    c.ser_br = serial;
    c.d_dospeca = due;
    c.d_prijema = received;
    c.br_rn = account;
    return c;
}

// The initialisers follow the order of the members in the header: ui and run must exist before the
// boundary, the entry and the register that refer to them.
RegisterFixture::RegisterFixture(bool server, const QDate& today)
    : run(ui, server, today), db(run.db), options(run.options), boundary(run.database, ui),
      entry(ui, boundary),
      reg({ui,
           run.wait,
           {run.cheques, run.firms, run.banks, run.clock, run.options, run.options.remembered},
           [this](const QString& text) { statusBar << text; }},
          entry, printing) {}

RegisterFixture::~RegisterFixture() = default;

QStringList RegisterFixture::column(int c) const {
    QStringList out;
    for (int r = 0; r < reg.rows().rowCount(); ++r)
        out << reg.rows().text(r, c);
    return out;
}

QStringList RegisterFixture::sortedSerials() const {
    QStringList s = serials();
    s.sort();
    return s;
}

int RegisterFixture::rowOf(const QString& serial) const {
    // A serial number that occurs twice gives its first row.
    const int r = int(serials().indexOf(serial));
    if (r < 0)
        qFatal("no row %s", qPrintable(serial));
    return r;
}

QStringList RegisterFixture::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < reg.rows().columnCount(); ++c)
        out << reg.rows().text(row, c);
    return out;
}

QStringList RegisterFixture::fileSerials(const QString& where) const {
    QStringList out;
    for (const auto& row : db.rows("select ser_br from cekovi where " + where + " order by id"))
        out << row[0].toString();
    return out;
}

int RegisterFixture::indexOf(const QVector<ListEntry>& entries, const QString& text) {
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].text == text)
            return i;
    qFatal("no entry %s", qPrintable(text));
    return -1;
}

// Format 'f' with one decimal keeps the day number in plain notation; the default format would
// shorten a large number to an exponent.
void RegisterFixture::realise(int id, const QDate& on) {
    db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true, id_spec=1, "
                           "d_realizacije=%1 WHERE id=%2")
                .arg(julian::fromDate(on), 0, 'f', 1)
                .arg(id));
}
