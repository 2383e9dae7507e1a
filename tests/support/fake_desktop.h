#pragma once

#include "platform/desktop/desktop.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

// Stands for the desktop in tests: records every call as text ("openDocument:<path>",
// "openWith:<path>", "openWebPage:<address>", "openMail:<address>|<subject>",
// "startProgram:<path>", "browseForFolder:<title>", "getOpenFileName", "getSaveFileName",
// "specialFolderPath:<id>", "fileTimes:<path>", "playWave:<path>") and answers from its
// fields. Installs itself for its lifetime.
class FakeDesktop : public DesktopServices {
public:
    FakeDesktop();
    ~FakeDesktop() override;

    QStringList calls;
    // Called after each call is recorded (for checking the order of effects).
    std::function<void(const QString& call)> onCall;

    int openDocumentCode = kShellOpenSucceeded;
    bool openDocumentThrows = false;
    bool webResult = true;
    QString folderChoice;
    // Answers a file dialog: fills the record and returns whether the user confirmed.
    std::function<bool(OpenFileName& ofn, bool save)> fileDialog;
    QList<OpenFileName> fileDialogRequests; // as the dialogs received them
    std::uint32_t version = 10;
    std::int32_t specialFolderResult = S_OK;
    QString specialFolder = QStringLiteral("/home/user/Documents");
    QMap<QString, QList<FILETIME>> times; // path -> creation, last access, last write
    bool playResult = true;

    int openDocument(const QString& path) override;
    void openWith(QWidget* owner, const QString& path) override;
    bool openWebPage(const QString& address) override;
    bool openMail(const QString& address, const QString& subject) override;
    bool startProgram(const QString& path) override;
    QString browseForFolder(QWidget* owner, const QString& title) override;
    bool getOpenFileName(OpenFileName& ofn) override;
    bool getSaveFileName(OpenFileName& ofn) override;
    std::uint32_t getVersion() override;
    std::int32_t specialFolderPath(int csidl, QString& path) override;
    bool fileTimes(const QString& path, FILETIME& creation, FILETIME& lastAccess,
                   FILETIME& lastWrite) override;
    bool playWave(const QString& path) override;

private:
    void record(const QString& call);
    DesktopServices* mPrevious;
};
