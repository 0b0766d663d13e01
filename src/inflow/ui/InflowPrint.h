#pragma once

#include "DocumentRun.h"

namespace inflow {
class Controller;
}

// "Štampaj" of the inflow view: the chart of each firm as a picture and its
// table, a page for each firm of the view, through the preview.
report::DocumentOutcome printInflow(report::DocumentContext& context,
                                    const inflow::Controller& controller,
                                    const report::ReportPrinter& printer);
