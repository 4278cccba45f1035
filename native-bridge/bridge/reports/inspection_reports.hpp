#pragma once

#include "reports/mesh_overlay_report.hpp"
#include "reports/pointer_hit_report.hpp"
#include "handles/rive_file_handle.hpp"
#include "reports/skeleton_motion_export.hpp"
#include "reports/skeleton_report.hpp"
#include "reports/state_machine_graph_report.hpp"

#include <string>

// JSON reports on a loaded file (and the skeleton motion export of a .riv on
// disk). The ones that can fail answer a runtime failure.

