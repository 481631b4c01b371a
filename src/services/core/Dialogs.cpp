/*
 * Supplies the fixed application title, which a message box with an empty title shows instead.
 */
#include "services/Dialogs.h"

namespace qelvo {

QString applicationTitle() { return QStringLiteral("Qelvo"); }

}  // namespace qelvo
