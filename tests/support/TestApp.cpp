/*
 * Builds a test session together with the UI pieces and bundles its parts into the service structs
 * that the tabs take. The reference members are bound from `run`, so they are valid only as long
 * as this object lives.
 */
#include "TestApp.h"

TestApp::TestApp(const QDate& today) : TestApp(false, today) {}

// The same wait window is passed twice, as the wait indicator and as the server wait, replacing
// the session's own.
TestApp::TestApp(bool server, const QDate& today)
    : run(ui, server, today, &wait, &wait), db(run.db), clock(run.clock), printers(run.printers),
      shell(run.shell), rawPrinter(run.rawPrinter), session(run.session), database(run.database),
      options(run.options), mainReport(run.mainReport), firms(run.firms), banks(run.banks),
      cheques(run.cheques), specs(run.specs), backup(run.backup), specDocuments(run.specDocuments),
      chequeLists(run.chequeLists), boundary(run.boundary) {}

ChequesTab::Services TestApp::chequesServices() {
    const ChequeRegister::Data data{cheques, firms, banks, clock, options, options.remembered};
    // The callback captures this, so the tab must not report a status after the TestApp is gone.
    return {uiServices(),         data,        printers,
            session.programDir(), chequeLists, [this](const QString& t) { statusTexts << t; }};
}

SpecsTab::Services TestApp::specsServices() {
    Session& s = session;
    return {uiServices(),
            {s.specs(), s.firms(), s.banks(), s.clock(), s.settings(), &s.backup()},
            {s.specDocuments(), s.mainReport(), s.printers(), s.rawPrinter(), s.programDir()}};
}
