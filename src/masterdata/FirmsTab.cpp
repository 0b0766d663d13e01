#include "FirmsTab.h"

FirmsTab::FirmsTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet1"));
}

void FirmsTab::ListaFirmeLoad() {}
