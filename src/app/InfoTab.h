#pragma once

#include "TabPage.h"
#include "Version.h"

#include <functional>

class QLabel;

// The "Info" tab: who made the program and which version runs.
class InfoTab : public TabPage {
    Q_OBJECT
public:
    // `registerPlace`: where the register is (baza.db, or a server and its
    // database). `serverLink`: whether the connection to the server is
    // encrypted, asked each time the tab is shown (empty: no line).
    InfoTab(const VersionRecord& version, const QString& registerPlace,
            std::function<QString()> serverLink = {}, QWidget* parent = nullptr);

    static inline const QString kEmail = QStringLiteral("podrska@vandrel.example");
    static inline const QString kPhone = QStringLiteral("+381 11 000 0000");
    static inline const QString kWeb = QStringLiteral("https://www.vandrel.example");

protected:
    void load() override;

private:
    std::function<QString()> serverLink_;
    QLabel* link_;
};
