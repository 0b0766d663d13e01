#include "BanksTab.h"

BanksTab::BanksTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet2"));
}

void BanksTab::ListaBankeLoad() {}
