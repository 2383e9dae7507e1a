#pragma once

#include "explorer/frmDatabaseExplorer.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "shell/window_helpers.h"
#include "support/fake_desktop.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_modal.h"
#include "support/temporary_registry.h"

#include <QTreeWidget>

// A main window on a temporary program folder and settings store, with the desktop, the
// message boxes and the modal dialogs scripted, and the end of the program recorded instead
// of carried out.
struct ExplorerUnderTest {
    TemporaryRegistry registry;
    ProgramFolder folder;
    FakeDesktop desktop;
    ScriptedModal modal;
    int ends = 0;
    std::unique_ptr<frmDatabaseExplorer> window;

    ExplorerUnderTest() {
        gProgramRunning = true;
        gDatabaseOpened = false;
        gResizeReady = false;
        setProgramEnd([this] { ++ends; });
        // No update of stored names unless a test asks for one.
        setting(QStringLiteral("UpdateDb"), QStringLiteral("2"));
    }

    ~ExplorerUnderTest() {
        window.reset();
        setProgramEnd({});
        gProgramRunning = false;
    }

    void setting(const QString& name, const QString& value) {
        SetRegString(ProgramKey(), name, value);
    }
    QString setting(const QString& name) const {
        return GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), name);
    }

    frmDatabaseExplorer& load() {
        window = std::make_unique<frmDatabaseExplorer>();
        return *window;
    }

    // Loads the window and runs its deferred start-up, as the first timer tick would.
    frmDatabaseExplorer& start() {
        load();
        window->TimerPopulateTree_Timer();
        return *window;
    }

    QTreeWidgetItem* node(const QString& key) const { return window->nodeByKey(key); }

    // The texts of a node's children, in tree order.
    QStringList children(const QString& key) const {
        QStringList texts;
        QTreeWidgetItem* parent = node(key);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts.append(parent->child(i)->text(0));
        return texts;
    }

    void click(const QString& key) {
        window->mCurrentNode = key;
        window->selectNode(node(key));
        window->tv1_Click();
    }
};
