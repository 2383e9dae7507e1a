#pragma once

#include <QString>

class Connection;

// The workgroup file: accounts whose passwords and personal identifiers are kept only as
// salted hashes, and the groups they belong to.
namespace Workgroup {

// Writes a new workgroup file with the groups "Admins" and "Users"; an existing file is kept
// and reported as an error.
void CreateFile(const QString& path);

// Adds an account; 3390 when the name is taken.
void AddAccount(Connection& workgroup, const QString& name, const QString& pid,
                const QString& password);

// Makes an account a member of an existing group; 3265 when either is missing.
void AddMember(Connection& workgroup, const QString& account, const QString& group);

bool HasAccount(Connection& workgroup, const QString& name);

// The stored hash of an account's password; empty when there is no such account.
QString PasswordHash(Connection& workgroup, const QString& name);

// True when password is the one that hash was made from.
bool VerifyPassword(const QString& hash, const QString& password);

} // namespace Workgroup
