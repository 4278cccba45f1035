/*
 * Plays a corpus file by a recorded JSON schedule and pairs the drawn frames with the paths of the
 * reference images. playCorpusRun picks the JSON and one of three drivers: direct runtime calls,
 * view-model steps through the bridge, or a pointer call list. The driver loads the file into a
 * Player, which owns the render context, the file handle and the replayed random draws, then
 * advances and draws in turn. The draw list must be in place before the artboard is made and is
 * checked after the last step. A schedule with no steps gives no frames and no failure.
 */
#include "corpus_runs.hpp"

#include "playback/playback.hpp"
#include "gl_frame_capture.hpp"
#include "render_helpers.hpp"
#include "handles/rive_file_handle.hpp"
#include "playback/state_machine_inputs.hpp"
#include "support/corpus.hpp"
#include "support/reference_json.hpp"
#include "playback/view_model_setters.hpp"

#include "rive/file.hpp"
#include "rive/gpu/render_context_gl_impl.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

using namespace kelvara::bridge;

namespace fs = std::filesystem;

namespace kelvara::test {

namespace {

constexpr int kFrameSize = kCorpusFrameSize;

// Returns false both for a file that cannot be opened and for text the parser refuses.
// playCorpusRun answers either with an empty result that carries no failure text.
bool readReference(const fs::path& path, ReferenceJson& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseReferenceJson(text, out);
}

// Finds the index of the default artboard by comparing pointers, since the handle is switched by
// index. If no entry matches it falls back to 0, and an empty file gives -1, which Player::load
// rejects.
int defaultArtboardIndex(const rive::File& file) {
    for (size_t i = 0; i < file.artboardCount(); ++i) {
        if (file.artboard(i) == file.artboard())
            return static_cast<int>(i);
    }
    return file.artboardCount() > 0 ? 0 : -1;
}

// The reference's harness gives the page a seeded generator, so each random
// choice in its frames is one draw among those the file allows, not the only
// right outcome. corpus_random_draws.tsv lists, for files that draw, values
// in [0, 1) that give the reference's choices, handed out in the order a run
// asks for them (every run starts the list afresh, as the harness starts
// every run with the same seed). Everything else in those frames is held as
// strictly as in any other file.
struct DrawReplay {
    std::vector<float> draws;
    // Index of the next value to hand out; it stops at draws.size().
    size_t next = 0;
    // Set once a run asks for more values than are listed and never reset, so a single check after
    // the last step is enough.
    bool overrun = false;
};

// Looks the file up by its path below the corpus root, written with forward slashes on every
// platform. The first matching row wins. Null means that no row matches or the table could not be
// opened, and load then leaves the file's own random source alone.
std::shared_ptr<DrawReplay> recordedDraws(const fs::path& riv, std::string& failure) {
    const std::string file = fs::relative(riv, corpusRivDir()).generic_string();
    std::ifstream in(fs::path(KELVARA_BRIDGE_TEST_DIR) / "corpus_random_draws.tsv");
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 is a prefix test. The tab is part of the prefix, so a file whose
        // name merely begins with this one does not match.
        if (line.rfind(file + "\t", 0) != 0)
            continue;
        auto replay = std::make_shared<DrawReplay>();
        std::istringstream fields(line.substr(file.size() + 1));
        std::string draws;
        // Only the column after the file name is read; anything behind the next tab is ignored.
        std::getline(fields, draws, '\t');
        std::istringstream values(draws);
        // Reads space-separated numbers until the text ends or a token is not a number, so "0.25
        // 0.5" gives two draws.
        for (float value; values >> value;) {
            // Written as a negated range so that NaN counts as outside too. The value is still
            // stored; drawsFailure reports the message once the run is over.
            if (!(value >= 0.0f && value < 1.0f))
                failure = "recorded random draw outside [0, 1)";
            replay->draws.push_back(value);
        }
        return replay;
    }
    return nullptr;
}

// The result can be null, which Player::load checks before it imports anything.
std::unique_ptr<rive::gpu::RenderContext> makeContext(CorpusRenderer renderer) {
    if (renderer == CorpusRenderer::cpu)
        return makeCapturingContext();
    rive::gpu::RenderContextGLImpl::ContextOptions options;
    options.frameRenderer = rive::gpu::RenderContextGLImpl::FrameRenderer::gl;
    return rive::gpu::RenderContextGLImpl::MakeContext(options);
}

// A file handle as the render loads make it, imported with the CPU capturing
// context or a GL one.
struct Player {
    Player(CorpusRenderer renderer, bool alsoRedrawn) : renderer(renderer), context(makeContext(renderer)) {
        // Only the CPU renderer gets the second context. With GL the flag has no effect and
        // RunFrame::redrawn stays empty.
        if (alsoRedrawn && renderer == CorpusRenderer::cpu) {
            redrawing = makeCapturingContext();
            redrawing->cpuFrameAlwaysRedraw(true);
        }
    }
    CorpusRenderer renderer;
    // Declared before handle, so it is destroyed after it: the file imported with this context is
    // released while the context still exists.
    std::unique_ptr<rive::gpu::RenderContext> context;
    // Draws every frame whole, for the frames kept in part to be held to.
    std::unique_ptr<rive::gpu::RenderContext> redrawing;
    std::unique_ptr<RiveFileHandle> handle = std::make_unique<RiveFileHandle>();
    int artboardIndex = -1;
    // Shared with the random source installed in the file, so the list lives as long as either of
    // them, and drawsFailure sees the overrun flag that the source sets.
    std::shared_ptr<DrawReplay> replay;
    std::string replayFailure;

    // Any false return makes the drivers report "import failed", whether the context, the import
    // or the artboard was at fault.
    bool load(const fs::path& riv) {
        if (context == nullptr)
            return false;
        const auto bytes = readFileBytes(riv);
        handle->file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
        if (handle->file == nullptr)
            return false;
        replay = recordedDraws(riv, replayFailure);
        if (replay != nullptr) {
            // Installed before switchArtboard, so draws made while the artboard is instanced also
            // come from the list. With two recorded values, the third request returns 0 and sets
            // overrun; the run goes on and is reported as failed at the end.
            handle->file->randomSource([draws = replay] {
                if (draws->next < draws->draws.size())
                    return draws->draws[draws->next++];
                draws->overrun = true;
                return 0.0f;
            });
        }
        artboardIndex = defaultArtboardIndex(*handle->file);
        // The index is tested first, so switchArtboard is not called with -1.
        return artboardIndex >= 0 && switchArtboard(handle.get(), artboardIndex) && handle->artboard != nullptr;
    }

    // Why the replayed draws do not stand for the reference's, or empty.
    std::string drawsFailure() const {
        // An invalid list is reported ahead of an overrun, because its values could not stand for
        // the reference's choices at all.
        if (!replayFailure.empty())
            return replayFailure;
        return replay != nullptr && replay->overrun ? "asks for more random draws than are recorded" : "";
    }

    // Draws the current pose without advancing it, so the optional second image shows the same
    // moment as the first.
    RunFrame frame(const fs::path& reference) {
        RunFrame made{reference, draw(), {}};
        if (redrawing != nullptr)
            made.redrawn = renderArtboard(*redrawing, *handle->artboard, kFrameSize, kFrameSize);
        return made;
    }

    std::vector<std::uint8_t> draw() {
        if (renderer == CorpusRenderer::cpu)
            return renderArtboard(*context, *handle->artboard, kFrameSize, kFrameSize);
        rive::Artboard& artboard = *handle->artboard;
        return drawToTexture(*context, kFrameSize, kFrameSize, [&](rive::Renderer& target) {
            target.save();
            // Fits the whole artboard into the square and centres it. A 512 x 256 artboard is
            // scaled by 0.5 to 256 x 128, which leaves 64 pixels free above and below.
            target.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                    rive::AABB(0, 0, kFrameSize, kFrameSize), artboard.bounds()));
            artboard.draw(&target);
            target.restore();
        });
    }
};

// One setter call of the reference's list, through the bridge.
void applySetter(RiveFileHandle* handle, const ReferenceJson& setter) {
    // The kind chooses the setter, and a kind not named below is ignored without a failure.
    const std::string& kind = setter["kind"].string;
    const std::string& path = setter["path"].string;
    const ReferenceJson& value = setter["value"];
    if (kind == "number") {
        setViewModelNumber(handle, path, static_cast<float>(value.number));
    } else if (kind == "boolean") {
        setViewModelBool(handle, path, value.boolean);
    } else if (kind == "string") {
        setViewModelString(handle, path, value.string);
    } else if (kind == "color") {
        // The colour arrives as a double and may exceed the range of a signed int, so it goes
        // through 64 bits and then unsigned 32 bits. For example 4278190335 (0xFF0000FF) becomes
        // -16776961 with the same bits.
        const auto argb = static_cast<std::uint32_t>(static_cast<std::int64_t>(value.number));
        setViewModelColor(handle, path, static_cast<int>(argb));
    } else if (kind == "enum") {
        setViewModelEnum(handle, path, value.string);
    } else if (kind == "trigger") {
        fireViewModelTrigger(handle, path);
    }
}

// The same call on the bound instance's property itself, with no settle.
void applySetterUnsettled(RiveFileHandle* handle, const ReferenceJson& setter) {
    // Without a bound instance there is nothing to set, so the call is dropped and the run
    // continues.
    if (handle->viewModel == nullptr)
        return;
    rive::ViewModelInstanceRuntime& model = *handle->viewModel;
    const std::string& kind = setter["kind"].string;
    const std::string& path = setter["path"].string;
    const ReferenceJson& value = setter["value"];
    if (kind == "number") {
        // A path that yields no property of this kind is skipped; the other kinds below behave
        // alike.
        if (auto* property = model.propertyNumber(path))
            property->value(static_cast<float>(value.number));
    } else if (kind == "boolean") {
        if (auto* property = model.propertyBoolean(path))
            property->value(value.boolean);
    } else if (kind == "string") {
        if (auto* property = model.propertyString(path))
            property->value(value.string);
    } else if (kind == "color") {
        if (auto* property = model.propertyColor(path))
            property->value(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value.number))));
    } else if (kind == "enum") {
        if (auto* property = model.propertyEnum(path))
            property->value(value.string);
    } else if (kind == "trigger") {
        if (auto* property = model.propertyTrigger(path))
            property->trigger();
    }
}

// Mirrors the corpus layout below the golden folder and drops the extension, so a/b.riv maps to
// a/b there.
fs::path goldenBase(const fs::path& riv) {
    const fs::path relative = fs::relative(riv, corpusRivDir());
    return corpusGoldenDir() / relative.parent_path() / relative.stem();
}

fs::path withSuffix(const fs::path& base, const std::string& suffix) {
    // Appends to the name instead of replacing an extension, because a stem may hold a dot itself:
    // button.v2 with .vm.json must become button.v2.vm.json.
    return base.parent_path() / (base.filename().string() + suffix);
}

// Loads the file and makes its first state machine the bridge's current pose;
// null, with the failure noted in `result`, when the import fails. Unsettled,
// the machine starts as setStateMachine starts it but without its 0 s pass.
RiveFileHandle* startBridgeRun(Player& player, const fs::path& riv, RunFrames& result, bool settle) {
    if (!player.load(riv)) {
        result.failure = "import failed";
        return nullptr;
    }
    RiveFileHandle* handle = player.handle.get();
    if (settle) {
        setStateMachine(handle, player.artboardIndex, 0);
        return handle;
    }
    // The old runtime is let go before the new machine is stored, and the default instance is
    // bound last, when the handle already holds that machine.
    releaseActiveRuntime(handle);
    handle->stateMachine = handle->artboard->stateMachineAt(0);
    handle->stateMachineIndex = 0;
    bindDefaultViewModelInstance(handle);
    return handle;
}

// The main and state-machine runs, driven as the reference drives them.
RunFrames playRuntimeRun(const fs::path& riv, const ReferenceJson& log, bool mainRun, CorpusRenderer renderer,
                         bool alsoRedrawn) {
    RunFrames result;
    const ReferenceJson& steps = log["steps"];
    if (steps.size() == 0)
        return result;
    Player player(renderer, alsoRedrawn);
    if (!player.load(riv)) {
        result.failure = "import failed";
        return result;
    }
    rive::ArtboardInstance& artboard = *player.handle->artboard;
    // Only the main run takes its driver from the log; the other run is fixed to the state
    // machine.
    const std::string driver = mainRun ? log["driver"].string : "stateMachine";
    // Both instances are declared after player, so they are destroyed before the artboard they
    // were made from.
    std::unique_ptr<rive::LinearAnimationInstance> animation;
    std::unique_ptr<rive::StateMachineInstance> machine;
    if (driver == "animation")
        animation = artboard.animationAt(0);
    else if (driver == "stateMachine")
        machine = artboard.stateMachineAt(0);
    const fs::path folder = goldenBase(riv).parent_path();
    for (const auto& step : steps.array) {
        const auto dt = static_cast<float>(step["dt"].number);
        if (animation != nullptr) {
            // The animation first moves its time, then writes its values at full mix, and the
            // artboard then advances to carry them through. Drawing before that last step would
            // show a pose that is not updated.
            animation->advance(dt);
            animation->apply(1.0f);
            artboard.advance(dt);
        } else if (machine != nullptr) {
            machine->advanceAndApply(dt);
        } else {
            // Reached when the driver is neither name, or when the artboard yields no such
            // animation or machine; the artboard then advances alone.
            artboard.advance(dt);
        }
        result.frames.push_back(player.frame(folder / step["file"].string));
    }
    if (result.failure.empty())
        result.failure = player.drawsFailure();
    return result;
}

// The .vm / .vmset runs through the bridge's playback and setters.
RunFrames playViewModelRun(const fs::path& riv, const ReferenceJson& reference, bool withSetters,
                           CorpusRenderer renderer, bool settle, bool alsoRedrawn) {
    RunFrames result;
    const ReferenceJson& steps = reference["frames"][withSetters ? "vmset" : "vm"]["steps"];
    if (steps.size() == 0)
        return result;
    Player player(renderer, alsoRedrawn);
    RiveFileHandle* handle = startBridgeRun(player, riv, result, settle);
    // startBridgeRun has already written the failure text.
    if (handle == nullptr)
        return result;
    const fs::path folder = goldenBase(riv).parent_path();
    for (const auto& step : steps.array) {
        advanceCurrentPose(handle, static_cast<float>(step["dt"].number));
        result.frames.push_back(player.frame(folder / step["file"].string));
        // The setters run after the frame at 0.5 s is drawn, so that frame still shows the old
        // values and the next step is the first to show the new ones. The tolerance allows for
        // rounding in the recorded time.
        if (withSetters && std::fabs(step["t"].number - 0.5) < 1e-6) {
            for (const auto& setter : reference["setters"].array) {
                if (settle)
                    applySetter(handle, setter);
                else
                    applySetterUnsettled(handle, setter);
            }
        }
    }
    if (result.failure.empty())
        result.failure = player.drawsFailure();
    return result;
}

// The pointer run: every advance of the call list is followed by a frame.
RunFrames playPointerRun(const fs::path& riv, const ReferenceJson& reference, CorpusRenderer renderer, bool settle,
                         bool alsoRedrawn) {
    RunFrames result;
    const ReferenceJson& frames = reference["frames"];
    if (frames.size() == 0)
        return result;
    Player player(renderer, alsoRedrawn);
    RiveFileHandle* handle = startBridgeRun(player, riv, result, settle);
    if (handle == nullptr)
        return result;
    const fs::path folder = goldenBase(riv).parent_path();
    // Counts drawn frames apart from calls, since pointer calls take no entry in the frame list.
    size_t frame = 0;
    for (const auto& call : reference["calls"].array) {
        const std::string& op = call["op"].string;
        const auto x = static_cast<float>(call["x"].number);
        const auto y = static_cast<float>(call["y"].number);
        // Fetched anew for each call instead of being kept across bridge calls. It may be null, in
        // which case the direct pointer calls are skipped.
        rive::StateMachineInstance* machine = handle->stateMachine.get();
        if (op == "pointerMove") {
            if (settle)
                pointerMove(handle, x, y);
            else if (machine != nullptr)
                machine->pointerMove(x, y);
        } else if (op == "pointerDown") {
            if (settle)
                pointerDown(handle, x, y);
            else if (machine != nullptr)
                machine->pointerDown(x, y);
        } else if (op == "pointerUp") {
            if (settle)
                pointerUp(handle, x, y);
            else if (machine != nullptr)
                machine->pointerUp(x, y);
        } else if (op == "advanceAndApply") {
            advanceCurrentPose(handle, static_cast<float>(call["dt"].number));
            // Advances beyond the recorded frames are still played but not drawn, which keeps the
            // index inside the list.
            if (frame < frames.size())
                result.frames.push_back(player.frame(folder / frames[frame++]["file"].string));
        }
    }
    if (result.failure.empty())
        result.failure = player.drawsFailure();
    return result;
}

} // namespace

const char* corpusRunName(CorpusRun run) {
    switch (run) {
    case CorpusRun::main:
        return "main";
    case CorpusRun::stateMachine:
        return "sm";
    case CorpusRun::viewModel:
        return "vm";
    case CorpusRun::viewModelSet:
        return "vmset";
    case CorpusRun::viewModelUnsettled:
        return "vm-unsettled";
    case CorpusRun::viewModelSetUnsettled:
        return "vmset-unsettled";
    case CorpusRun::pointer:
        return "ptr";
    case CorpusRun::pointerUnsettled:
        return "ptr-unsettled";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

// The settled and unsettled forms of a run read the same JSON and differ only in the settle
// argument. The suffix picks the schedule: .json for the runtime runs, .vm.json for the view-model
// runs and .ptr.json for the pointer runs.
RunFrames playCorpusRun(const fs::path& riv, CorpusRun run, CorpusRenderer renderer, bool alsoRedrawn) {
    const fs::path base = goldenBase(riv);
    ReferenceJson reference;
    switch (run) {
    case CorpusRun::main:
    case CorpusRun::stateMachine:
        if (!readReference(withSuffix(base, ".json"), reference))
            return {};
        return playRuntimeRun(riv, reference["frames"][run == CorpusRun::main ? "main" : "stateMachine"],
                              run == CorpusRun::main, renderer, alsoRedrawn);
    case CorpusRun::viewModel:
    case CorpusRun::viewModelSet:
    case CorpusRun::viewModelUnsettled:
    case CorpusRun::viewModelSetUnsettled:
        if (!readReference(withSuffix(base, ".vm.json"), reference))
            return {};
        return playViewModelRun(riv, reference,
                                run == CorpusRun::viewModelSet || run == CorpusRun::viewModelSetUnsettled, renderer,
                                run == CorpusRun::viewModel || run == CorpusRun::viewModelSet, alsoRedrawn);
    case CorpusRun::pointer:
    case CorpusRun::pointerUnsettled:
        if (!readReference(withSuffix(base, ".ptr.json"), reference))
            return {};
        return playPointerRun(riv, reference, renderer, run == CorpusRun::pointer, alsoRedrawn);
    }
    return {};
}

} // namespace kelvara::test
