#pragma once

#include <QString>
#include <QStringList>

// The report templates the program opens from its directory. The build puts
// every one of them beside the program.
namespace report::templates {

inline const QString kSpecification = QStringLiteral("spec.lrf");
inline const QString kSummarySpecification = QStringLiteral("zbirna-spec.lrf");
inline const QString kUnitRecapitulation = QStringLiteral("zbirna-spec-po-jedinicama.lrf");
inline const QString kChequeList = QStringLiteral("spec-cekova-lista.lrf");
inline const QString kPaymentOrder = QStringLiteral("nalog_prenos.lrf");
inline const QString kReturnedList = QStringLiteral("vraceni-cekovi.lrf");
inline const QString kInflow = QStringLiteral("priliv.lrf");

inline QStringList all() {
    return {kSpecification, kSummarySpecification, kUnitRecapitulation,
            kChequeList,    kPaymentOrder,         kReturnedList,
            kInflow};
}

// The datasets the templates read and the memos the program fills, by what
// they hold.
inline const QString kSpecificationsData = QStringLiteral("specifications");
inline const QString kChequesData = QStringLiteral("cheques");
inline const QString kUnitsData = QStringLiteral("units");
inline const QString kFirmData = QStringLiteral("firm");
inline const QString kOrdersData = QStringLiteral("orders");
inline const QString kReturnsData = QStringLiteral("returns");
inline const QString kHeadingMemo = QStringLiteral("heading");
inline const QString kPeriodLineMemo = QStringLiteral("periodLine");

} // namespace report::templates
