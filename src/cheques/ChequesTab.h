#pragma once

#include "app/AppContext.h"
#include "app/TabPage.h"

#include <QDate>

// "Čekovi građana": the cheque register with its filter panel.
class ChequesTab : public TabPage {
    Q_OBJECT
public:
    ChequesTab(AppContext& ctx, QWidget* parent = nullptr);
    // The filter dates a start sets: received from 1 January 2018 to the end
    // of this year, due from New Year to today.
    void setInitialDates(const QDate& today);
    void FilterCekoviFill();

protected:
    void load() override { FilterCekoviFill(); }

private:
    AppContext& ctx_;
};
