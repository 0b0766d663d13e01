#pragma once

#ifndef _WIN32 // the spooler on Windows

#include <cups/cups.h>

// libcups, loaded the first time a print job needs it rather than with the
// program: the library and the dozens it pulls in (TLS, Kerberos, Avahi)
// take a good part of a start that prints nothing. It is the same library
// that Qt's print plugin loads, so the thread's last error is shared.
struct CupsLibrary {
    decltype(&::cupsCreateJob) createJob;
    decltype(&::cupsStartDocument) startDocument;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsFinishDocument) finishDocument;
    decltype(&::cupsCancelJob2) cancelJob2;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::ippErrorString) errorString;
    decltype(&::cupsServer) server;
    decltype(&::ippPort) port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) connect2;
    decltype(&::httpClose) close;

    // The library with every function found, or null when it cannot be
    // loaded (the caller reports that the print system is missing).
    static const CupsLibrary* get();
};

#endif
