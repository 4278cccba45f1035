#pragma once

#include "mesh_overlay_report.hpp"
#include "pointer_hit_report.hpp"
#include "rive_file_handle.hpp"
#include "skeleton_motion_export.hpp"
#include "skeleton_report.hpp"
#include "state_machine_graph_report.hpp"

#include <jni.h>

#include <string>

// JSON reports on a loaded file (and the skeleton motion export of a .riv on
// disk). The ones that can fail raise their RuntimeException and return null.

