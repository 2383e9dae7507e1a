// make_program_files FOLDER HELP_SOURCE REPORT_SOURCE: completes the program folder FOLDER with
// the exit sound, the help files from HELP_SOURCE and the report templates from REPORT_SOURCE,
// keeping a sound that is already there.
#include "tools/make_program_files/program_files.h"

#include "platform/app/runtime_error.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err << "usage: make_program_files PROGRAM_FOLDER HELP_SOURCE REPORT_SOURCE\n";
        return 2;
    }
    try {
        QTextStream out(stdout);
        const QStringList written = ProgramFiles::StageProgramFiles(args.at(1), args.at(2)) +
                                    ProgramFiles::StageReportTemplates(args.at(1), args.at(3));
        for (const QString& file : written)
            out << "wrote " << file << '\n';
    } catch (const RuntimeError& error) {
        err << "make_program_files: " << error.number << ": " << error.description << '\n';
        return 1;
    }
    return 0;
}
