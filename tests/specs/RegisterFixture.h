#pragma once

#include "ErrorBoundary.h"
#include "PgServer.h"
#include "ScriptedInteraction.h"
#include "SpecData.h"
#include "SpecRegister.h"
#include "TestSession.h"

#include <QList>
#include <functional>
#include <utility>

// The creation prompt in the user's place: each answer gets the offer, the
// count of cheques left out and the run, as the dialog would, and returns
// what the dialog returns. A prompt that finds no answer is closed and
// noted in `unexpected`.
struct ScriptedPrompt : SpecRegister::CreationPrompt {
    using Answer = std::function<bool(const Offer&, const LeftOutCount&, const Run&)>;
    QList<Answer> answers;
    QList<Offer> offers;
    QStringList unexpected;

    // OK once with this choice; a run that fails closes the prompt.
    void answerChoice(const Choice& c) {
        answers << [c](const Offer&, const LeftOutCount&, const Run& run) { return run(c); };
    }
    void answerClose() {
        answers << [](const Offer&, const LeftOutCount&, const Run&) { return false; };
    }
    bool choose(const Offer& offer, const LeftOutCount& leftOut, const Run& run) override {
        offers << offer;
        if (answers.isEmpty()) {
            unexpected << QStringLiteral("creation prompt");
            return false;
        }
        return answers.takeFirst()(offer, leftOut, run);
    }
};

// Records what the register sends out: the documents it asks for, with
// their selections, and the texts for the clipboard.
struct RecordingOutput : SpecRegister::Output {
    struct Printed {
        SpecRegister::Document document;
        SpecSelection selection;
    };
    QList<Printed> printed;
    QList<QByteArray> copied;

    void print(SpecRegister::Document d, const SpecSelection& s) override {
        printed << Printed{d, s};
    }
    void copyToClipboard(const QByteArray& text) override { copied << text; }
};

// The specification register over a fresh register without a window: the
// user's answers scripted, the prompt and the output recorded.
struct RegisterFixture : SpecData<RegisterFixture> {
    using Box = SpecRegister::Box;
    using Document = SpecRegister::Document;

    ScriptedInteraction ui;
    TestSession run;
    TestDb& db;
    SettingsValues& options;
    ErrorBoundary boundary;
    ScriptedPrompt prompt;
    RecordingOutput output;
    SpecRegister reg;

    // `server`: the register is on the private PostgreSQL server.
    explicit RegisterFixture(bool server = false)
        : run(ui, server), db(run.db), options(run.options), boundary(run.database, ui),
          reg({run.specs, run.firms, run.banks, run.clock, run.options, &run.backup},
              {ui, boundary, run.wait}, prompt, output) {}

    TestDb& testDb() const { return db; }
    Database& programDb() { return run.database; }

    // As a handler of the view runs it: inside the error boundary.
    template <class F> void act(F&& handler) { boundary.run(std::forward<F>(handler)); }
    // The tab shown: its boxes filled, its list loaded.
    void open() {
        act([this] { reg.fillFilters(); });
    }
    // The user chooses the entry with this id in a box (-1: "<sve>").
    void choose(Box b, int id) {
        SpecRegister::FilterChoice c = reg.box(b);
        c.selectById(id);
        reg.setBoxIndex(b, c.index);
    }
    void setDates(const QDate& from, const QDate& to) { reg.setDates(from, to); }

    QList<int> shownIds() const {
        QList<int> ids;
        for (const SpecRow& r : reg.specModel().rows())
            ids << r.spec.id;
        return ids;
    }
    int rowOf(int spec) const { return int(shownIds().indexOf(spec)); }
    // The "BR.SPEC." column of the list.
    QStringList numbers() const { return column(reg.specModel(), 2); }
    QList<int> chequeIds() const {
        QList<int> ids;
        for (const SpecChequeRow& r : reg.chequeModel().rows())
            ids << r.cek.id;
        return ids;
    }
    // Nothing was asked or shown that the test did not expect.
    bool unsurprised() const { return ui.unexpected.isEmpty() && prompt.unexpected.isEmpty(); }
};
