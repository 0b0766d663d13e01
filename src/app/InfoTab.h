#pragma once

#include "TabPage.h"
#include "Version.h"

// The "Info" tab: who made the program and which version runs.
class InfoTab : public TabPage {
    Q_OBJECT
public:
    // `registerPlace`: where the register is (baza.db, or a server and its
    // database).
    InfoTab(const VersionRecord& version, const QString& registerPlace, QWidget* parent = nullptr);

    static inline const QString kEmail = QStringLiteral("podrska@vandrel.example");
    static inline const QString kPhone = QStringLiteral("+381 11 000 0000");
    static inline const QString kWeb = QStringLiteral("https://www.vandrel.example");
};
