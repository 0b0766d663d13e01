/*
 * Turns the build's version macros and the running system's name into the text of a window
 * caption; windowCaption only joins what it is given, so the caller fetches the record and the
 * system name first.
 */
#include "Version.h"

#include "taliro_version.h"

#include <QHash>
#include <QOperatingSystemVersion>
#include <QSysInfo>

// The four strings are filled by position, so reordering VersionRecord's fields would swap them
// without a compile error.
VersionRecord readVersionRecord() {
    // The same values the build writes into the Windows version resource.
    return VersionRecord{QStringLiteral(TALIRO_COMPANY), QString(),
                         QStringLiteral(TALIRO_PRODUCT), QStringLiteral(TALIRO_FILE_VERSION)};
}

QString windowsVersionName(const QString& v) {
    // Keys match as exact text: "10.0" is found, "10" is not. Values omit the leading "Windows ",
    // which operatingSystemName puts in front.
    static const QHash<QString, QString> names{
        {"1.1", "1.01"},
        {"1.2", "1.02"},
        {"1.3", "1.03"},
        {"1.4", "1.04"},
        {"2.3", "2.03"},
        {"2.10", "2.10"},
        {"2.11", "2.11"},
        {"3.0", "3.0"},
        {"3.2", "3.2"},
        {"3.10", "3.1 or Windows NT 3.1"},
        {"3.11", "for Workgroups 3.11"},
        {"3.50", "NT 3.5"},
        {"3.51", "NT 3.51"},
        {"4.0", "95 or Windows NT 4.0"},
        {"4.10", "98"},
        {"4.90", "ME"},
        {"5.0", "2000"},
        {"5.1", "XP"},
        {"5.2", "XP Professional x64"},
        {"6.0", "Vista"},
        {"6.1", "7"},
        {"6.2", "8"},
        {"6.3", "8.1"},
        {"10.0", "10"},
    };
    return names.value(v, QStringLiteral("(unknown)"));
}

QString operatingSystemName() {
#ifdef Q_OS_WIN
    const auto os = QOperatingSystemVersion::current();
    // Version 6.1 gives "Windows 7"; a pair outside the table gives "Windows (unknown)".
    return QStringLiteral("Windows ") +
           windowsVersionName(QStringLiteral("%1.%2").arg(os.majorVersion()).arg(os.minorVersion()));
#else
    return QSysInfo::prettyProductName();
#endif
}

QString windowCaption(const VersionRecord& version, const QString& osName) {
    return version.productName + QStringLiteral(" - v.") + version.fileVersion +
           QStringLiteral("  [") + osName + QLatin1Char(']');
}
