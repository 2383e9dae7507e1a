// make_data_files FOLDER TEMPLATE: completes the program folder FOLDER with the configuration
// file copied from TEMPLATE and fresh data and workgroup files, keeping any that exist.
#include "tools/make_data_files/data_files.h"

#include "platform/app/runtime_error.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: make_data_files PROGRAM_FOLDER CONFIG_TEMPLATE\n";
        return 2;
    }
    try {
        const QStringList written = DataFiles::StageProgramFolder(args.at(1), args.at(2));
        QTextStream out(stdout);
        for (const QString& file : written)
            out << "wrote " << file << '\n';
    } catch (const RuntimeError& error) {
        err << "make_data_files: " << error.number << ": " << error.description << '\n';
        return 1;
    }
    return 0;
}
