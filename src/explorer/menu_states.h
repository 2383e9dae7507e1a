#pragma once

#include <QString>

// Which level-dependent commands a tree node offers.
struct LevelMenuStates {
    bool newFolderOwner = false;
    bool newFileCabinet = false;
    bool newHangingFolder = false;
    bool newFileFolder = false;
    bool newDocument = false;
    // False at the root: Copy, Cut and Paste are off everywhere. Otherwise the Edit items keep
    // their states and the popup follows them.
    bool clipboard = false;
    bool deleteAndRename = false;
    bool open = false;
    bool findFiles = true;
    bool printPreview = false;
};

// The states for a node level (compared exactly); any level but the four folder levels is the
// root, which offers New Folder Owner once the table has been read.
LevelMenuStates MenuStatesForLevel(const QString& level, bool databaseOpened);
