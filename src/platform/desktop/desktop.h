#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// Stands for the desktop shell's services: opening files, web pages and mail, the Open With
// chooser, the folder picker, the Open and Save dialogs, the special folders, file times and
// synchronous wave playback. Nothing here goes through a command shell: a path is always one
// argument. The program installs the real services; tests install a double.

// Result codes of opening a document, those of the desktop shell (a code above 32 is success).
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int ERROR_BAD_FORMAT = 11;
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_DDETIMEOUT = 28;
inline constexpr int SE_ERR_DDEFAIL = 29;
inline constexpr int SE_ERR_DDEBUSY = 30;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int SE_ERR_DLLNOTFOUND = 32;
inline constexpr int kShellOpenSucceeded = 42;

// Special folders.
inline constexpr int CSIDL_PERSONAL = 0x05;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x2E;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr std::int32_t S_OK = 0;
inline constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);

// Options of the Open and Save dialogs.
inline constexpr std::int32_t OFN_READONLY = 0x1;
inline constexpr std::int32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::int32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::int32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr std::int32_t OFN_SHOWHELP = 0x10;
inline constexpr std::int32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::int32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::int32_t OFN_CREATEPROMPT = 0x2000;
inline constexpr std::int32_t OFN_NOREADONLYRETURN = 0x8000;
inline constexpr std::int32_t OFN_EXPLORER = 0x80000;
inline constexpr std::int32_t OFN_LONGNAMES = 0x200000;

// The record of an Open or Save dialog, its texts as the dialog receives and returns them:
// NUL characters separate the parts of the filter list, the custom filter and a multiple
// selection. An empty text stands for "none".
struct OpenFileName {
    QWidget* hwndOwner = nullptr;
    QString lpstrFilter;       // "desc NUL pattern NUL ... NUL NUL"
    QString lpstrCustomFilter; // in and out: "desc NUL pattern NUL" and padding
    int nMaxCustFilter = 0;
    int nFilterIndex = 0; // in and out; 0 is the custom filter
    QString lpstrFile;    // in: the initial name, NUL, padding; out: the chosen file(s)
    int nMaxFile = 0;     // the buffer's size in characters, its closing NUL included
    QString lpstrInitialDir;
    QString lpstrTitle;
    std::int32_t Flags = 0; // in and out
    QString lpstrDefExt;
    // Out: the folder of the chosen file, which the dialog makes the current folder.
    QString lpstrCurrentDir;
};

// A file time stamp: 100-nanosecond ticks since 1 January 1601, UTC, in two 32-bit halves.
struct FILETIME {
    std::uint32_t dwLowDateTime = 0;
    std::uint32_t dwHighDateTime = 0;
};

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens a file with the program the desktop associates with its type. Returns a code
    // above 32 on success; 2 missing file, 3 missing folder, 5 no access, 31 no program.
    virtual int openDocument(const QString& path) = 0;
    // Offers the Open With chooser for a file and returns at once.
    virtual void openWith(QWidget* owner, const QString& path) = 0;
    // Opens an http or https address in the browser; false for any other address.
    virtual bool openWebPage(const QString& address) = 0;
    // Opens a new mail to one address with a subject.
    virtual bool openMail(const QString& address, const QString& subject) = 0;
    // Starts a program by its path, without arguments.
    virtual bool startProgram(const QString& path) = 0;
    // The folder picker; an empty text when cancelled.
    virtual QString browseForFolder(QWidget* owner, const QString& title) = 0;
    // The Open and Save dialogs: true when the user confirmed a file.
    virtual bool getOpenFileName(OpenFileName& ofn) = 0;
    virtual bool getSaveFileName(OpenFileName& ofn) = 0;
    // The platform's version word (the dialogs test it for the old-style dialog).
    virtual std::uint32_t getVersion() = 0;
    // The path of a special folder (CSIDL, optionally with CSIDL_FLAG_CREATE); S_OK or a
    // failure code, the path then empty.
    virtual std::int32_t specialFolderPath(int csidl, QString& path) = 0;
    // A file's three time stamps (UTC); false when it cannot be opened for reading.
    virtual bool fileTimes(const QString& path, FILETIME& creation, FILETIME& lastAccess,
                           FILETIME& lastWrite) = 0;
    // Plays a wave file to its end (at most its length and a few seconds); false when
    // nothing could be played.
    virtual bool playWave(const QString& path) = 0;
};

void setDesktopServices(DesktopServices* services);
DesktopServices& Desktop();

// The real services of the Linux desktop.
DesktopServices& LinuxDesktop();

// The mailto: address of a new mail, built so that the address cannot add fields.
QString MailUrl(const QString& address, const QString& subject);
// True for an address whose scheme is http or https.
bool IsWebAddress(const QString& address);
