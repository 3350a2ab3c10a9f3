// Writes a source's N equal parts as the window's "全部写入" writes its list
// of stretches: planned by PlanPartsOnly, named by NameStretchTargets and
// written (and checked, as the window checks them) by WriteStretches; for
// bench/list_speed to time against corvane-cut with the same plan.
//
//   stretches_probe SOURCE FOLDER PARTS
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "job/parts_job.h"
#include "job/stretches_job.h"

using namespace corvane;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: stretches_probe SOURCE FOLDER PARTS\n");
        return 2;
    }
    PartsJob plan;
    plan.source = argv[1];
    plan.request.by = PartsBy::EqualParts;
    plan.request.count = std::atoi(argv[3]);
    const PartsReport planned = PlanPartsOnly(plan);
    if (!planned.ok()) {
        std::fprintf(stderr, "stretches_probe: %s\n", planned.error.c_str());
        return 1;
    }
    StretchesJob job;
    job.naming.source = argv[1];
    job.naming.outputDir = argv[2];
    for (const PartOutcome& outcome : planned.parts)
        job.stretches.push_back(outcome.part);
    job.shared.check = true;
    PartsReport report;
    if (!NameStretchTargets(job, report)) {
        std::fprintf(stderr, "stretches_probe: %s\n", report.error.c_str());
        return 1;
    }
    WriteStretches(job, report);
    if (!report.ok()) {
        std::fprintf(stderr, "stretches_probe: %s\n", report.error.c_str());
        return 1;
    }
    return 0;
}
