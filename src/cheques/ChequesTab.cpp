#include "ChequesTab.h"

ChequesTab::ChequesTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet3"));
}

void ChequesTab::setInitialDates(const QDate&) {}

void ChequesTab::FilterCekoviFill() {}
