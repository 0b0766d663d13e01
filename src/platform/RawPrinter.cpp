#include "RawPrinter.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "WinRawPrint.h"
#else
#include "CupsLibrary.h"
#endif

#ifdef Q_OS_WIN

void SystemRawPrinter::printRaw(const QString& printer, const QString& title,
                                const QByteArray& bytes) {
    std::wstring error;
    if (!winspool::printRaw(printer.toStdWString(), title.toStdWString(), bytes.constData(),
                            std::size_t(bytes.size()), error))
        throw RawPrintError(QString::fromStdWString(error));
}

#else

namespace {

QString lastCupsError(const CupsLibrary& cups) {
    const char* text = cups.lastErrorString();
    return text != nullptr && *text != '\0' ? QString::fromUtf8(text)
                                            : QString::fromUtf8(cups.errorString(cups.lastError()));
}

} // namespace

void SystemRawPrinter::printRaw(const QString& printer, const QString& title,
                                const QByteArray& bytes) {
    const CupsLibrary* const lib = CupsLibrary::get();
    if (lib == nullptr)
        throw RawPrintError(QStringLiteral("Sistem za štampu (CUPS) nije instaliran."));
    const CupsLibrary& cups = *lib;
    const QByteArray name = printer.toUtf8();
    const QByteArray docName = title.toUtf8();
    // The connection of this thread to the server that CUPS_SERVER or the
    // client configuration names.
    http_t* const http = CUPS_HTTP_DEFAULT;

    const int job = cups.createJob(http, name.constData(), docName.constData(), 0, nullptr);
    if (job == 0)
        throw RawPrintError(lastCupsError(cups));

    // From here on a failure cancels the job, so that no half page prints.
    // The cancel goes over a connection of its own: the default one may be
    // stuck in the middle of the request that failed.
    auto fail = [&] {
        const QString message = lastCupsError(cups);
        http_t* own = cups.connect2(cups.server(), cups.port(), nullptr, AF_UNSPEC,
                                    cups.encryption(), 1, 30000, nullptr);
        cups.cancelJob2(own != nullptr ? own : http, name.constData(), job, 0);
        if (own != nullptr)
            cups.close(own);
        throw RawPrintError(message);
    };
    if (cups.startDocument(http, name.constData(), job, docName.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE)
        fail();
    if (!bytes.isEmpty() &&
        cups.writeRequestData(http, bytes.constData(), std::size_t(bytes.size())) !=
            HTTP_STATUS_CONTINUE)
        fail();
    if (cups.finishDocument(http, name.constData()) != IPP_STATUS_OK)
        fail();
}

#endif
