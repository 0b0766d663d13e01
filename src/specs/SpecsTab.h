#pragma once

#include "app/AppContext.h"
#include "app/TabPage.h"

#include <QDate>

// "Specifikacije": the specification register with its filter panel.
class SpecsTab : public TabPage {
    Q_OBJECT
public:
    SpecsTab(AppContext& ctx, QWidget* parent = nullptr);
    // Specifications of this year, 1 January to 31 December.
    void setInitialDates(const QDate& today);
    void FilterSpecifikacijaFill();

protected:
    void load() override { FilterSpecifikacijaFill(); }

private:
    AppContext& ctx_;
};
