#pragma once

#include <QString>

// The program file's version record.
struct VersionRecord {
    QString companyName;
    QString legalCopyright;
    QString productName;
    QString fileVersion;
};

VersionRecord readVersionRecord();

// The name of a Windows version from its "major.minor" text ("6.1" -> "7");
// "(unknown)" for a text the table does not know.
QString windowsVersionName(const QString& majorMinor);

// "Windows 10" on Windows; elsewhere the running system as the platform
// names it ("Debian GNU/Linux 12 (bookworm)").
QString operatingSystemName();

// "TALIRO APP - v.1.0.0.5  [Windows 10]"
QString windowCaption(const VersionRecord& version, const QString& osName);
