#pragma once

#include "rive/generated/assets/font_asset_base.hpp"
#include "rive/text/font.hpp"

namespace rive {

class FontAsset : public FontAssetBase {
public:
    bool decode(SimpleArray<uint8_t>& bytes, Factory* factory) override;
    // The decoded font, or null: text set in a missing font is not drawn.
    Font* font() const { return m_font.get(); }
    const rcp<Font>& sharedFont() const { return m_font; }

private:
    rcp<Font> m_font;
};

} // namespace rive
