#include "InflowPrint.h"

#include "InflowController.h"

report::DocumentOutcome printInflow(report::DocumentContext&, const inflow::Controller&,
                                    const report::ReportPrinter&) {
    return report::DocumentOutcome::Closed;
}
