#pragma once

#include <QString>

// Copies the catalogue of a version-2 data file, folder + "/folders.mdb" (opened read-only),
// into the table: each source row is added level by level, from its folder owner down to its
// document, and each folder owner gets a workgroup account. An entry the catalogue already
// holds is not added again, so a second run, or a run into a catalogue in use, leaves the
// user's own rows as they are.
// ok: the run reached its end (single inserts or accounts may have failed on the way, each
// with its own message). tryAgain: the source was empty and the user wants to pick another
// folder. Every failure has been shown before the call returns.
void MigrateVersion2Data(const QString& folder, bool& tryAgain, bool& ok);

// Adds the workgroup account userName with the migration's personal identifier and userPwd,
// as a member of the group "Users", in one transaction. An account of that name that already
// exists counts as created. A failure is shown and leaves created False.
void CreateWorkgroupUser(const QString& userName, const QString& userPwd, bool& created);
