#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

// Codes and messages of one plan-level closure checker.
struct PlanLevelCheckTexts {
    const char* capability;
    const char* writeNotAllowedCode;
    const char* writeNotAllowedMessage;
    const char* missingCode;
    const char* missingMessage;
    const char* unsupportedCode;
    const char* unsupportedMessage;
    const char* completeCode;
    const char* completeMessage;
};

// The shared rule of the plan-level checkers: the plan must allow writing
// and hold a writable capability of the checker's name.
bool checkPlanLevelCapability(const PreviewPlan& plan, const PlanLevelCheckTexts& texts, Diagnostics& diagnostics);

} // namespace quorlin::rive_preview
