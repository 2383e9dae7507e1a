#pragma once

#include <functional>

// The main window's migration menu item and its separator belong to a window above this
// library: the main window registers at start-up how they are made visible, and the migration
// dialog calls ShowMigrationMenu.
void setShowMigrationMenu(std::function<void()> show);

// Makes the migration menu item and its separator visible; nothing without a registration.
void ShowMigrationMenu();
