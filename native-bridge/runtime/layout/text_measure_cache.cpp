/*
 * Answers a layout's size queries for one text from a small list of earlier results. Every call
 * reads the text's content and settings into a fresh key. If that key differs from the stored one,
 * the stored answers are dropped. The constraints are then looked up in the list, and only a miss
 * reaches Text::measureLayout, whose result is appended.
 */
#include "layout/text_measure_cache.hpp"

#include "rive/text/text.hpp"
#include "text/text_frame.hpp"

#include <algorithm>

namespace rive {

namespace {
// NaN counts as equal to NaN here. With plain ==, a NaN width or height would make the key differ
// on every call and empty the list each time.
bool sameFloat(float a, float b) { return a == b || (a != a && b != b); }

template <typename Style> bool sameStyle(const Style& a, const Style& b) {
    // Fonts compare by pointer, not by content. The axis counts must match before std::equal runs,
    // because its three-iterator form does not check the second range's length.
    return a.font.get() == b.font.get() && sameFloat(a.size, b.size) && sameFloat(a.lineHeight, b.lineHeight) &&
           sameFloat(a.letterSpacing, b.letterSpacing) && a.features == b.features && a.axes.size() == b.axes.size() &&
           std::equal(a.axes.begin(), a.axes.end(), b.axes.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && sameFloat(x.second, y.second);
           });
}
} // namespace

Vec2D TextMeasureCache::measureLayout(float width, LayoutMeasureMode widthMode, float height,
                                      LayoutMeasureMode heightMode) {
    TextContent content;
    readTextContent(m_text, content);
    Key key;
    key.styles = std::move(content.styles);
    for (auto& run : content.runs) {
        key.runs.push_back(std::move(run.text));
        key.runStyles.push_back(run.style);
    }
    key.wrap = m_text.wrapValue();
    key.sizing = m_text.sizingValue();
    key.ownWidth = m_text.width();
    key.ownHeight = m_text.height();
    key.paragraphSpacing = m_text.paragraphSpacing();
    const bool same = m_keyed && key.runs == m_key.runs && key.runStyles == m_key.runStyles && key.wrap == m_key.wrap &&
                      key.sizing == m_key.sizing && sameFloat(key.ownWidth, m_key.ownWidth) &&
                      sameFloat(key.ownHeight, m_key.ownHeight) &&
                      sameFloat(key.paragraphSpacing, m_key.paragraphSpacing) &&
                      key.styles.size() == m_key.styles.size() &&
                      std::equal(key.styles.begin(), key.styles.end(), m_key.styles.begin(),
                                 [](const auto& a, const auto& b) { return sameStyle(a, b); });
    if (!same) {
        m_key = std::move(key);
        m_keyed = true;
        m_answers.clear();
    }
    for (const Answer& a : m_answers) {
        if (a.widthMode == widthMode && a.heightMode == heightMode && sameFloat(a.width, width) &&
            sameFloat(a.height, height)) {
            return a.size;
        }
    }
    // Text::measureLayout widens only atMost results to the offered width, so passing undefined
    // keeps the natural one.
    const bool natural = m_hostHugsWidth && m_text.sizingValue() == 0 && widthMode == LayoutMeasureMode::atMost;
    const Vec2D size = m_text.measureLayout(width, natural ? LayoutMeasureMode::undefined : widthMode, height, heightMode);
    if (m_answers.size() >= kMaxAnswers) {
        // The oldest answer sits at the front and goes first.
        m_answers.erase(m_answers.begin());
    }
    // Stores the mode the caller asked with, not the undefined that may have replaced it, so the
    // same question matches next time.
    m_answers.push_back({width, height, widthMode, heightMode, size});
    return size;
}

} // namespace rive
