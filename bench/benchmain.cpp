// The data sets are made before any timing starts; the start-up timing
// shows windows, so the application is a widget one.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "datasets.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    DataSets::Make();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
