// Makes the data, then times every row: vokatel_bench [--rounds=N]
// [--all-sizes] [--filter=TEXT] [--json=FILE]. In-process windows are drawn
// offscreen; the start-up runs on an Xvfb display of its own.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench.h"
#include "datasets.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&a](const char* key) {
            return a.rfind(key, 0) == 0 ? a.substr(std::strlen(key)) : std::string();
        };
        if (!value("--rounds=").empty()) {
            options.rounds = std::max(1, std::stoi(value("--rounds=")));
        } else if (a == "--all-sizes") {
            options.allSizes = true;
        } else if (a.rfind("--filter=", 0) == 0) {
            options.filter = value("--filter=");
        } else if (!value("--json=").empty()) {
            options.json = value("--json=");
        } else {
            std::fprintf(stderr, "vokatel_bench: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    DataSets::Make();
    Rows rows;
    AddBookRows(rows, options);
    AddTextRows(rows, options);
    QString why;
    if (std::string("StartUp to first paint").find(options.filter) == std::string::npos) {
        // not asked for
    } else if (!AddStartupRows(rows, options, &why))
        std::fprintf(stderr, "vokatel_bench: start-up not timed: %s\n", qPrintable(why));
    return RunRows(rows, options) ? 0 : 1;
}
