#include "SpecsTab.h"

SpecsTab::SpecsTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet4"));
}

void SpecsTab::setInitialDates(const QDate&) {}

void SpecsTab::FilterSpecifikacijaFill() {}
