#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;

// Stands for the help viewer. The help files keep their names in the program folder and are
// written in a format of ours (see help_file.h); the real viewer shows them in a window with
// contents and keyword search. The program installs the real viewer; tests install a double.

inline constexpr unsigned HELP_CONTEXT = 0x0001;
inline constexpr unsigned HELP_QUIT = 0x0002;
inline constexpr unsigned HELP_CONTENTS = 0x0003;
inline constexpr unsigned HELP_HELPONHELP = 0x0004;
inline constexpr unsigned HELP_FINDER = 0x000B;
inline constexpr unsigned HELP_PARTIALKEY = 0x0105;

class HelpService {
public:
    virtual ~HelpService() = default;
    // data: the context number for HELP_CONTEXT, the search text for HELP_PARTIALKEY
    // (0 or empty: none), otherwise unused.
    virtual bool winHelp(QWidget* owner, const QString& file, unsigned command,
                         const QVariant& data) = 0;
};

void setHelpService(HelpService* service);
HelpService& helpService();

// The call the program makes. A missing file or an unknown command shows nothing.
bool WinHelp(QWidget* owner, const QString& file, unsigned command, const QVariant& data = 0);

// The application's help file (App.HelpFile): set by the main window's load.
QString ApplicationHelpFile();
void setApplicationHelpFile(const QString& file);

// The real viewer.
HelpService& HelpViewerService();

// Gives a window its help context: F1 in the window opens that topic of the application's
// help file.
void SetHelpContextID(QWidget* window, int context);
