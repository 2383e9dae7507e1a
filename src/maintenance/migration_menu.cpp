/*
 * Holds one callback in a function-local static; ShowMigrationMenu calls it only once one is
 * registered.
 */
#include "maintenance/migration_menu.h"

namespace {

std::function<void()>& registered() {
    static std::function<void()> show;
    return show;
}

} // namespace

void setShowMigrationMenu(std::function<void()> show) {
    registered() = std::move(show);
}

void ShowMigrationMenu() {
    if (registered())
        registered()();
}
