/*
 * Compares output with golden files byte for byte and words the first difference for a person to
 * read. mismatch() reads the file and hands both sides to difference(), which splits them into
 * lines and passes the differing pair through readable(). A missing file ends the run in read()
 * but is an ordinary failure text in mismatch().
 */
#include "Golden.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringDecoder>

namespace golden {

namespace {

// A line as readable text: valid UTF-8 as it is, control characters and the
// backslash as \xHH; a line that is no UTF-8 (code page 850) byte by byte,
// everything outside printable ASCII as \xHH.
QString readable(const QByteArray& line) {
    // Stateless makes a sequence cut off at the end of the line an error too, instead of one held
    // back for the next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    const bool isText = !utf8.hasError();
    QString out;
    const auto hex = [](uint b) { return QStringLiteral("\\x%1").arg(b, 2, 16, QChar('0')); };
    if (isText) {
        for (const QChar c : text)
            out += c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('\\')
                       ? hex(c.unicode())
                       : QString(c);
    } else {
        for (const char c : line) {
            const auto b = static_cast<unsigned char>(c);
            out += b >= 0x20 && b < 0x7F && b != '\\' ? QString(QChar(b)) : hex(b);
        }
    }
    return out;
}

} // namespace

QString path(const QString& name) {
    return QDir(QStringLiteral(TALIRO_TESTS_DIR)).filePath(name);
}

QByteArray read(const QString& name) {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("golden file tests/%s is missing (%s)", qPrintable(name),
               qPrintable(f.errorString()));
    return f.readAll();
}

QString difference(const QByteArray& actual, const QByteArray& expected,
                   const QString& expectedName) {
    if (actual == expected)
        return {};
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    qsizetype line = 0;
    while (line < a.size() && line < e.size() && a[line] == e[line])
        ++line;
    // Past the end of the shorter one, its line shows as "(none)".
    const auto shown = [](const QList<QByteArray>& lines, qsizetype i) {
        return i < lines.size() ? QLatin1Char('"') + readable(lines[i]) + QLatin1Char('"')
                                : QStringLiteral("(none)");
    };
    // The two lines go in with one arg() call, so a "%6" inside the actual text is not taken for a
    // placeholder.
    return QStringLiteral("actual and %1 differ at line %2 (actual %3 bytes, expected %4)\n"
                          "  actual:   %5\n"
                          "  expected: %6")
        .arg(expectedName)
        .arg(line + 1)
        .arg(actual.size())
        .arg(expected.size())
        .arg(shown(a, line), shown(e, line));
}

QString mismatch(const QByteArray& actual, const QString& name) {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("golden file tests/%1 is missing (%2)").arg(name, f.errorString());
    return difference(actual, f.readAll(), QStringLiteral("tests/") + name);
}

bool updating() {
    return qEnvironmentVariableIntValue("TALIRO_UPDATE_GOLDEN") == 1;
}

// False too when the folder does not exist: open() creates the file but no folder.
bool write(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace golden
