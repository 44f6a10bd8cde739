#include "app/Settings.h"

namespace qor {

QString ReadSetting(const AppState&, const QString&) { return {}; }

void WriteSetting(const AppState&, const QString&, const std::optional<QString>&) {}

}  // namespace qor
