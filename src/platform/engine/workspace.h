#pragma once

#include "platform/engine/database.h"

#include <memory>
#include <vector>

class DatabaseEngine;
class Workspace;

struct Group {
    QString Name;
};

// An account of the workgroup, created by Workspace::CreateUser and stored by Users().Append.
class User {
public:
    QString Name;
    QString PID;
    QString Password;

    Group CreateGroup(const QString& name) const { return Group{name}; }

    class GroupList {
    public:
        // Makes the account a member of an existing group of the workgroup.
        void Append(const Group& group);

    private:
        friend class User;
        GroupList(Workspace* workspace, QString user)
            : mWorkspace(workspace)
            , mUser(std::move(user)) {}
        Workspace* mWorkspace;
        QString mUser;
    };
    GroupList Groups() const { return GroupList(mWorkspace, Name); }

private:
    friend class Workspace;
    Workspace* mWorkspace = nullptr;
};

// A session of the engine. Its transactions cover every database opened in it, also those
// opened after BeginTrans, and the workgroup file's accounts.
class Workspace {
public:
    explicit Workspace(DatabaseEngine& engine);
    ~Workspace();

    std::unique_ptr<Database> OpenDatabase(const QString& name, bool exclusive = false,
                                           bool readOnly = false,
                                           const QString& connect = QString());
    // The same with the account given apart, so that a password may hold any character,
    // the connect text's ";" included. An empty user stands for the default account.
    std::unique_ptr<Database> OpenDatabaseAs(const QString& name, bool readOnly,
                                             const QString& user, const QString& password);
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Closes every database of the workspace, rolling back what is not committed.
    void Close();

    User CreateUser(const QString& name, const QString& pid, const QString& password);

    class UserList {
    public:
        void Append(const User& user);
        bool Contains(const QString& name) const;

    private:
        friend class Workspace;
        explicit UserList(Workspace* workspace)
            : mWorkspace(workspace) {}
        Workspace* mWorkspace;
    };
    UserList Users() { return UserList(this); }

private:
    friend class Database;
    friend class User::GroupList;
    void forget();
    std::shared_ptr<Connection> adopt(std::shared_ptr<Connection> connection);
    Connection& workgroup();

    DatabaseEngine& mEngine;
    std::vector<std::weak_ptr<Connection>> mConnections;
    std::shared_ptr<Connection> mWorkgroup;
    int mDepth = 0;
};
