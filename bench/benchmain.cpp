// The data sets are made before any timing starts; Qt needs its core
// application for file and text work.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "datasets.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    DataSets::Make();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
