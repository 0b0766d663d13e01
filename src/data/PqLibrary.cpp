/*
 * Loads libpq at run time and fills a table of function pointers from it. The first call of get()
 * runs load(), which opens the library and looks up each function by name; later calls return the
 * same result. Callers that can do without a server use get() and test for null, while require()
 * turns the null into a DbError.
 */
#include "PqLibrary.h"

#ifdef TALIRO_WITH_POSTGRESQL

#include "DbError.h"

#include <QLibrary>

namespace {

// F is deduced from the table's field, so the cast gives the type declared in libpq's header. The
// compiler cannot check that the name and the field belong together; each pair below must match.
template <typename F> bool resolve(QLibrary& lib, const char* name, F& f) {
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

PqLibrary* load() {
#ifdef Q_OS_WIN
    // QLibrary adds no `lib` prefix on Windows, so the name carries it here.
    static QLibrary lib(QStringLiteral("libpq"));
#else
    // Asks for major version 5, on Linux `libpq.so.5`, so the unversioned link from a development
    // package is not needed.
    static QLibrary lib(QStringLiteral("pq"), 5);
#endif
    if (!lib.load())
        return nullptr;
    // Static, because the pointer returned below must stay valid for the rest of the program.
    static PqLibrary p;
    bool ok = true;
    // The lookup stands left of `&& ok` so that it runs even after an earlier one failed. One
    // missing function makes `ok` false for good. A function added to the struct needs its own
    // line here, or its pointer stays null.
    ok = resolve(lib, "PQclear", p.PQclear) && ok;
    ok = resolve(lib, "PQcmdStatus", p.PQcmdStatus) && ok;
    ok = resolve(lib, "PQcancel", p.PQcancel) && ok;
    ok = resolve(lib, "PQcmdTuples", p.PQcmdTuples) && ok;
    ok = resolve(lib, "PQconnectdbParams", p.PQconnectdbParams) && ok;
    ok = resolve(lib, "PQconnectPoll", p.PQconnectPoll) && ok;
    ok = resolve(lib, "PQconnectStartParams", p.PQconnectStartParams) && ok;
    ok = resolve(lib, "PQconnectionNeedsPassword", p.PQconnectionNeedsPassword) && ok;
    ok = resolve(lib, "PQconnectionUsedPassword", p.PQconnectionUsedPassword) && ok;
    ok = resolve(lib, "PQconninfo", p.PQconninfo) && ok;
    ok = resolve(lib, "PQconninfoFree", p.PQconninfoFree) && ok;
    ok = resolve(lib, "PQconninfoParse", p.PQconninfoParse) && ok;
    ok = resolve(lib, "PQconsumeInput", p.PQconsumeInput) && ok;
    ok = resolve(lib, "PQerrorMessage", p.PQerrorMessage) && ok;
    ok = resolve(lib, "PQexec", p.PQexec) && ok;
    ok = resolve(lib, "PQexecParams", p.PQexecParams) && ok;
    ok = resolve(lib, "PQfinish", p.PQfinish) && ok;
    ok = resolve(lib, "PQfname", p.PQfname) && ok;
    ok = resolve(lib, "PQfreeCancel", p.PQfreeCancel) && ok;
    ok = resolve(lib, "PQfreemem", p.PQfreemem) && ok;
    ok = resolve(lib, "PQftable", p.PQftable) && ok;
    ok = resolve(lib, "PQftablecol", p.PQftablecol) && ok;
    ok = resolve(lib, "PQftype", p.PQftype) && ok;
    ok = resolve(lib, "PQgetCancel", p.PQgetCancel) && ok;
    ok = resolve(lib, "PQgetisnull", p.PQgetisnull) && ok;
    ok = resolve(lib, "PQgetlength", p.PQgetlength) && ok;
    ok = resolve(lib, "PQgetResult", p.PQgetResult) && ok;
    ok = resolve(lib, "PQgetvalue", p.PQgetvalue) && ok;
    ok = resolve(lib, "PQisBusy", p.PQisBusy) && ok;
    ok = resolve(lib, "PQnfields", p.PQnfields) && ok;
    ok = resolve(lib, "PQntuples", p.PQntuples) && ok;
    ok = resolve(lib, "PQresultErrorField", p.PQresultErrorField) && ok;
    ok = resolve(lib, "PQresultErrorMessage", p.PQresultErrorMessage) && ok;
    ok = resolve(lib, "PQresultStatus", p.PQresultStatus) && ok;
    ok = resolve(lib, "PQsendDescribePrepared", p.PQsendDescribePrepared) && ok;
    ok = resolve(lib, "PQsendPrepare", p.PQsendPrepare) && ok;
    ok = resolve(lib, "PQsendQuery", p.PQsendQuery) && ok;
    ok = resolve(lib, "PQsendQueryParams", p.PQsendQueryParams) && ok;
    ok = resolve(lib, "PQsendQueryPrepared", p.PQsendQueryPrepared) && ok;
    ok = resolve(lib, "PQsocket", p.PQsocket) && ok;
    ok = resolve(lib, "PQsslAttribute", p.PQsslAttribute) && ok;
    ok = resolve(lib, "PQsslInUse", p.PQsslInUse) && ok;
    ok = resolve(lib, "PQstatus", p.PQstatus) && ok;
    ok = resolve(lib, "PQtransactionStatus", p.PQtransactionStatus) && ok;
    // All or nothing: callers get a table in which every lookup succeeded, and need not test
    // single pointers.
    return ok ? &p : nullptr;
}

} // namespace

const PqLibrary* PqLibrary::get() {
    // Initialised once, also when several threads arrive together. A failure is kept as well:
    // libpq installed while the program runs is found only after a restart.
    static const PqLibrary* const loaded = load();
    return loaded;
}

const PqLibrary& PqLibrary::require() {
    const PqLibrary* lib = get();
    // Null stands both for a library that did not load and for one lacking a function, so both end
    // in this error.
    if (lib == nullptr)
        throw DbError(QStringLiteral("Biblioteka za rad sa serverom baze (libpq) nije instalirana "
                                     "na ovom računaru."));
    return *lib;
}

#endif
