// The observer-line checker, built natively: "observer_check check FILE [--names NAMES]",
// "observer_check check --help". Without --names, a name resolves when the development
// host's formula index knows it.
#include "FormulaIndex.h"
#include "checker/ObserverCheck.h"
#include "SampleData.h"

#include <cstdio>

int main(int argc, char** argv) {
    const devhost::CFormulaIndex index(devhost::MakeSampleBars(1));
    return checker::RunCheckCommand(argc, argv, index.LineNames(), stdout);
}
