/*
 * Loads libcups at run time and fills a table of function pointers from it. get() runs load() once
 * and returns the same result from then on, so a failed load is not tried again.
 */
#include "CupsLibrary.h"

#ifndef _WIN32

#include <QLibrary>

namespace {

// F is deduced from the field, so the cast takes its signature from the CUPS header.
template <typename F> bool resolve(QLibrary& lib, const char* name, F& f) {
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

CupsLibrary* load() {
    static QLibrary lib(QStringLiteral("cups"), 2);
    if (!lib.load())
        return nullptr;
    static CupsLibrary c;
    // The chain stops at the first missing function, and the caller then gets null, not a partly
    // filled table.
    const bool ok = resolve(lib, "cupsCreateJob", c.createJob) &&
                    resolve(lib, "cupsStartDocument", c.startDocument) &&
                    resolve(lib, "cupsWriteRequestData", c.writeRequestData) &&
                    resolve(lib, "cupsFinishDocument", c.finishDocument) &&
                    resolve(lib, "cupsCancelJob2", c.cancelJob2) &&
                    resolve(lib, "cupsLastError", c.lastError) &&
                    resolve(lib, "cupsLastErrorString", c.lastErrorString) &&
                    resolve(lib, "ippErrorString", c.errorString) &&
                    resolve(lib, "cupsServer", c.server) && resolve(lib, "ippPort", c.port) &&
                    resolve(lib, "cupsEncryption", c.encryption) &&
                    resolve(lib, "httpConnect2", c.connect2) && resolve(lib, "httpClose", c.close);
    return ok ? &c : nullptr;
}

} // namespace

const CupsLibrary* CupsLibrary::get() {
    static const CupsLibrary* const loaded = load();
    return loaded;
}

#endif
