#pragma once

#include <QString>
#include <QStringList>

// The text of a firm's account list (firme.lista_rn): every account followed
// by CR LF, the last one included; no accounts give an empty text.
namespace accountlist {

QString toText(const QStringList& accounts);

// Splits at CR LF, CR or LF. A final line break gives no empty entry; an
// empty line in the middle does.
QStringList fromText(const QString& text);

} // namespace accountlist
