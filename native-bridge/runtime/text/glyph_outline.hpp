#pragma once

#include "text/font_impl.hpp"

#include <cstddef>
#include <utility>

namespace rive {

// A glyph outline as a font library draws it, bounded to kMaxGlyphPoints:
// past the bound it takes nothing more and the outline comes out empty.
// Segments outside a figure are dropped.
class GlyphOutline {
public:
    void moveTo(Vec2D p) {
        if (room(1)) {
            m_path.moveTo(p);
            m_open = true;
        }
    }
    void lineTo(Vec2D p) {
        if (m_open && room(1)) {
            m_path.lineTo(p);
        }
    }
    void cubicTo(Vec2D c1, Vec2D c2, Vec2D p) {
        if (m_open && room(3)) {
            m_path.cubicTo(c1, c2, p);
        }
    }
    // Ends the figure, closing it.
    void close() {
        if (m_open && !m_overflow) {
            m_path.close();
        }
        m_open = false;
    }
    // Ends the figure, leaving it open.
    void end() { m_open = false; }

    bool overflow() const { return m_overflow; }
    // The outline; empty where it went past the bound.
    RawPath take() { return m_overflow ? RawPath() : std::move(m_path); }

private:
    bool room(size_t points) {
        m_overflow = m_overflow || m_path.points().size() + points > kMaxGlyphPoints;
        return !m_overflow;
    }

    RawPath m_path;
    bool m_open = false;
    bool m_overflow = false;
};

} // namespace rive
