/*
 * Loads the two byte buffers a picture writer works on, taking the plan's source when no resource
 * source is named; the output is read only after the resource read succeeded.
 */
#include "rive_preview/pipeline/picture_writer_inputs.hpp"

#include "rive_preview/core/file_io.hpp"

namespace quorlin::rive_preview {

bool readPictureWriterInputs(const PreviewPlan& plan, PictureWriterInputs& inputs, Diagnostics& diagnostics) {
    inputs.resourcePath = plan.resourceSourcePath.empty() ? plan.sourcePath : plan.resourceSourcePath;
    return FileIo::readAllBytes(inputs.resourcePath, inputs.resource, diagnostics) &&
           FileIo::readAllBytes(plan.outputPath, inputs.output, diagnostics);
}

} // namespace quorlin::rive_preview
