/*
 * Stands in for the desktop services in tests: the constructor remembers whatever services were
 * installed and installs this object, and the destructor puts the remembered ones back. Each
 * override first records its call as text through record, then answers from the public fields that
 * the test set. getVersion is the only override that records nothing.
 */
#include "support/fake_desktop.h"

#include "platform/app/runtime_error.h"

FakeDesktop::FakeDesktop()
    : mPrevious(&Desktop()) {
    setDesktopServices(this);
}

FakeDesktop::~FakeDesktop() {
    setDesktopServices(mPrevious);
}

// The call is appended before onCall runs, so the handler already finds it last in calls.
void FakeDesktop::record(const QString& call) {
    calls.append(call);
    if (onCall)
        onCall(call);
}

int FakeDesktop::openDocument(const QString& path) {
    record(QStringLiteral("openDocument:") + path);
    // The call is recorded before the throw, so a failed open still appears in calls.
    if (openDocumentThrows)
        throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
    return openDocumentCode;
}

void FakeDesktop::openWith(QWidget*, const QString& path) {
    record(QStringLiteral("openWith:") + path);
}

bool FakeDesktop::openWebPage(const QString& address) {
    record(QStringLiteral("openWebPage:") + address);
    return webResult;
}

bool FakeDesktop::openMail(const QString& address, const QString& subject) {
    record(QStringLiteral("openMail:") + address + QLatin1Char('|') + subject);
    return webResult;
}

bool FakeDesktop::startProgram(const QString& path) {
    record(QStringLiteral("startProgram:") + path);
    return true;
}

QString FakeDesktop::browseForFolder(QWidget*, const QString& title) {
    record(QStringLiteral("browseForFolder:") + title);
    return folderChoice;
}

bool FakeDesktop::getOpenFileName(OpenFileName& ofn) {
    record(QStringLiteral("getOpenFileName"));
    // The request is stored before fileDialog can fill it in, so it keeps what the program passed.
    // Without a fileDialog handler the dialog counts as cancelled.
    fileDialogRequests.append(ofn);
    return fileDialog ? fileDialog(ofn, false) : false;
}

bool FakeDesktop::getSaveFileName(OpenFileName& ofn) {
    record(QStringLiteral("getSaveFileName"));
    fileDialogRequests.append(ofn);
    return fileDialog ? fileDialog(ofn, true) : false;
}

std::uint32_t FakeDesktop::getVersion() {
    return version;
}

std::int32_t FakeDesktop::specialFolderPath(int csidl, QString& path) {
    // Written in lowercase hexadecimal: 26 is recorded as "specialFolderPath:0x1a".
    record(QStringLiteral("specialFolderPath:0x") + QString::number(csidl, 16));
    path = specialFolderResult == S_OK ? specialFolder : QString();
    return specialFolderResult;
}

bool FakeDesktop::fileTimes(const QString& path, FILETIME& creation, FILETIME& lastAccess,
                            FILETIME& lastWrite) {
    record(QStringLiteral("fileTimes:") + path);
    const auto it = times.constFind(path);
    // A path listed with any count of times other than three is treated as unknown.
    if (it == times.constEnd() || it->size() != 3)
        return false;
    creation = it->at(0);
    lastAccess = it->at(1);
    lastWrite = it->at(2);
    return true;
}

bool FakeDesktop::playWave(const QString& path) {
    record(QStringLiteral("playWave:") + path);
    return playResult;
}
