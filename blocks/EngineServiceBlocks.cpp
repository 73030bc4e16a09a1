/*
 * Carries out the display blocks that must check an index, search the resolutions or step the
 * quality level, and holds the helpers for labels and for finding the display. Each Run gets the
 * display first and ends with Error when there is none. Those that take an index then evaluate its
 * field and test it against the current list before they read or change anything. Registration
 * names the enums with their numbers ahead of the blocks that use them as fields.
 */
#include "blocks/EngineServiceBlocks.h"

#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::FormatInt;

namespace engineservice {

nyxBlockFieldAttribute Label(const char* label, const char* typeHint, const char* help, const char* after) {
    nyxBlockFieldAttribute f = FieldLabel(label, typeHint, help);
    f.ShowAfterField = after;
    return f;
}

nyxBlockFieldAttribute FalseWhenEmpty(const char* label) {
    // The last argument is only text for an empty field. The value false comes from the blocks
    // themselves, which test the pointer before they run the field.
    return FieldLabel(label, "Fullscreen - Boolean", "Full-screen mode when True; off when not set.", "-false-");
}

nyxBlockAttribute Shown(nyxBlockAttribute menu, const char* showName) {
    menu.ShowName = showName;
    return menu;
}

// A missing engine and an engine without a display service end in the same message and a null
// result. The pointer is looked up on each call and not stored, so callers test it every time.
platform::Display* DisplayFor(nyxBlock& self) {
    platform::Engine* engine = platform::Engine::Current();
    platform::Display* d = engine ? engine->GetService<platform::Display>() : nullptr;
    if (!d) self.Log(platform::LogType::Error, "There is no display service.");
    return d;
}

namespace {
// With a count of 3 the indexes 0, 1 and 2 pass; with an empty list none does. A negative index is
// refused before the cast to the unsigned type.
bool InRange(int32_t index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }
}  // namespace

}  // namespace engineservice

BlockReturn Screen_resGet_nyxBlock::Run(BlockReturn) {
    platform::Display* screen = Screen();
    if (!screen) return BlockReturn::Error;
    const int32_t index = resIdx->RunAndGetInt();
    const auto& list = screen->resolutions();
    if (!engineservice::InRange(index, list.size())) {
        Log(platform::LogType::Error, "The index [" + FormatInt(index) + "] is invalid. There are only [" +
                                          FormatInt(static_cast<int64_t>(list.size())) +
                                          "] resolutions in the list.");
        return BlockReturn::Error;
    }
    const platform::Resolution& r = list[static_cast<std::size_t>(index)];
    // Any setting other than Height gives the width.
    value = get == nyxSizeValues::Height ? r.height : r.width;
    return BlockReturn::OK;
}

BlockReturn Screen_CurrResIdx_nyxBlock::Run(BlockReturn) {
    platform::Display* screen = Screen();
    if (!screen) return BlockReturn::Error;
    const auto& list = screen->resolutions();
    // The first entry that matches in both width and height wins, so a size listed twice gives the
    // lower index. With 1280 x 720 and 1920 x 1080 in the list, a 1920 x 1080 screen gives 1.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].width == screen->width() && list[i].height == screen->height()) {
            value = static_cast<int32_t>(i);
            return BlockReturn::OK;
        }
    }
    Log(platform::LogType::Error,
        "The current resolution could not be found in the list of supported resolutions.");
    return BlockReturn::Error;
}

BlockReturn Screen_resSet2_nyxBlock::Run(BlockReturn) {
    platform::Display* screen = Screen();
    if (!screen) return BlockReturn::Error;
    const int32_t index = idx->RunAndGetInt();
    const auto& list = screen->resolutions();
    if (!engineservice::InRange(index, list.size())) {
        // The size is made signed before 1 is taken off, so the subtraction cannot wrap round as
        // it would in the unsigned type. A list of 3 is reported as 0 to 2.
        Log(platform::LogType::Error, "The index [" + FormatInt(index) + "] is invalid. It should be from 0 to " +
                                          FormatInt(static_cast<int64_t>(list.size()) - 1));
        return BlockReturn::Error;
    }
    // A copy, so the size stays fixed while the fullscreen field runs and the display changes.
    const platform::Resolution r = list[static_cast<std::size_t>(index)];
    screen->SetResolution(r.width, r.height, fullscreen && fullscreen->RunAndGetBool());
    return BlockReturn::OK;
}

BlockReturn GFXQualityName_nyxBlock::Run(BlockReturn) {
    platform::Display* screen = Screen();
    if (!screen) return BlockReturn::Error;
    const int32_t index = level->RunAndGetInt();
    const auto& names = screen->qualityNames();
    if (!engineservice::InRange(index, names.size())) {
        Log(platform::LogType::Error,
            "The quality level is not in range of the defined quality levels [" + FormatInt(index) + "]");
        return BlockReturn::Error;
    }
    value = names[static_cast<std::size_t>(index)];
    return BlockReturn::OK;
}

BlockReturn ChangeGFXQuality_nyxBlock::Run(BlockReturn) {
    platform::Display* screen = Screen();
    if (!screen) return BlockReturn::Error;
    // At either end there is no level to change to; the level stays.
    const int32_t next = screen->qualityLevel() + (mode == Do::Decrease ? -1 : 1);
    // With three levels, Increase at level 2 gives 3 and Decrease at level 0 gives -1; both are
    // out of range, so nothing is set and the run still ends with OK.
    if (engineservice::InRange(next, screen->qualityNames().size())) screen->SetQualityLevel(next);
    return BlockReturn::OK;
}

void registerEngineServiceBlocks(platform::Registry& r) {
    const auto M = nyxCommon::kCirqModule;
    // These names and numbers repeat the enum declarations by hand. The compiler does not compare
    // them, so a new enumerator has to be added in both places.
    r.Enum<nyxSizeValues>("nyxCirqKit.nyxSizeValues", M, {{"Width", 0}, {"Height", 1}});
    r.Enum<nyxVisibleState2>("nyxCirqKit.nyxVisibleState2", M, {{"Show", 0}, {"Hide", 1}});
    // Two blocks have a nested enum called Do; the block's name in the registered text keeps them
    // apart.
    r.Enum<ChangeGFXQuality_nyxBlock::Do>("nyxCirqKit.ChangeGFXQuality_nyxBlock.Do", M,
                                         {{"Increase", 0}, {"Decrease", 1}});
    r.Enum<Cursor_Lock_nyxBlock::Do>("nyxCirqKit.Cursor_Lock_nyxBlock.Do", M, {{"Lock", 0}, {"Unlock", 1}});
    NYX_REGISTER_BLOCKS(EngineServiceFamily, r);
}

}  // namespace nyxCirqKit
