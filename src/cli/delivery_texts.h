#pragma once
// Why a setting did not reach the mouse, in words, and the exit code that reason has.

#include "protocol/job_results.h"

namespace kestrova::cli {

struct FailureKind {
    int exitCode;
    const char* reason;
};

FailureKind failureKind(Delivery d);

} // namespace kestrova::cli
