#pragma once

#include "platform/engine/database.h"

#include <QString>
#include <QVariantList>
#include <memory>

// Paths of the installed data file and its workgroup file in the program folder.
QString DataFilePath();
QString WorkgroupFilePath();

// The built-in workgroup account, from the configuration file.
QString WorkgroupUserName();
QString WorkgroupPassword();
// ";uid=<user>;pwd=<password>", the connect text of every open of the data file.
QString ConnectText();

// Opens the data file: shared, read-write, as the built-in account. Errors reach the caller.
std::unique_ptr<Database> OpenDataFile();
// Opens any data file as the built-in account, its password handed to the engine apart from
// any connect text. Errors reach the caller.
std::unique_ptr<Database> OpenAsWorkgroupAccount(const QString& file, bool readOnly);

// Message shown when a statement that writes the table fails (parts joined by LF CR).
QString WriterFailureMessage(const QString& description);
// Lines 1 to 4 of the message shown when the table cannot be read (joined by CR LF).
QString ReaderFailureLines(const QString& description);
// The whole read-failure message: the four lines and "The transaction is canceled.".
QString ReaderFailureMessage(const QString& description);

// The writer's protocol: begins a transaction, opens the data file, runs one statement and
// commits. On any failure, the commit included, it rolls back, shows the writer's failure
// message under title and returns false; nothing of the statement remains. A failure whose
// error number is quietError rolls back and returns false without a message.
bool RunWriter(const QString& sql, const QVariantList& params, const QString& title,
               int quietError = 0);

// Runs one statement that changes the table, by the writer's protocol, titled "Error!.".
void ExecuteSQL(const QString& sql, bool& ok, const QVariantList& params = {});
