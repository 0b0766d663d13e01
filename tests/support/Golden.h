#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

// Golden files: what leaves the program, kept byte for byte under tests/.
// Names are relative to tests/, e.g. "orders/golden/default-1.prn".
namespace golden {

// The file's path.
QString path(const QString& name);

// The file's exact bytes. A file that is missing or unreadable ends the run
// with a message that names it.
QByteArray read(const QString& name);

// Empty when the two are equal; otherwise the first line where they differ,
// both versions of it (bytes that are no readable text as \xHH) and both
// sizes. `expectedName` names the expected bytes in the message.
QString difference(const QByteArray& actual, const QByteArray& expected,
                   const QString& expectedName = QStringLiteral("expected"));

// Empty when `actual` is exactly the file's bytes; otherwise the difference,
// or that the file is missing.
QString mismatch(const QByteArray& actual, const QString& name);

// With TALIRO_UPDATE_GOLDEN=1 set, tests of texts that a tool reads out of
// the program's output write their golden files instead of comparing.
bool updating();
bool write(const QString& name, const QByteArray& bytes);

} // namespace golden

#define COMPARE_BYTES(actual, expected)                                                            \
    do {                                                                                           \
        const QString diff_ = golden::difference((actual), (expected));                            \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                              \
    } while (false)

#define COMPARE_GOLDEN(actual, name)                                                               \
    do {                                                                                           \
        const QString diff_ = golden::mismatch((actual), (name));                                  \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                              \
    } while (false)
