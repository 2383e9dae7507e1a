/*
 * Reads the window-look settings as text from the program's key under HKEY_LOCAL_MACHINE.
 */
#include "explorer/look_settings.h"

#include "shell/settings.h"

#include <cmath>

bool PreservesLookAndFeel() {
    return GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("PreserveLookAndFeel"))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

std::optional<int> SavedTwips(const QString& name) {
    bool number = false;
    const double value =
        GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), name).trimmed().toDouble(&number);
    // Rounding happens before the range test. 32767.4 passes as 32767, but 32767.5 rounds to 32768
    // and is refused.
    const double rounded = std::nearbyint(value);
    if (!number || rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<int>(rounded);
}
