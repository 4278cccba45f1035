/*
 * Swaps a stream's number formatting for one that writes a fixed word in place of NaN and
 * infinities.
 */
#include "rive_preview/model/json_numbers.hpp"

#include <cmath>
#include <locale>

namespace quorlin::rive_preview {

namespace {

class FiniteNumPut : public std::num_put<char> {
public:
    explicit FiniteNumPut(const char* spelling) : m_spelling(spelling) {}

protected:
    iter_type do_put(iter_type out, std::ios_base& stream, char fill, double value) const override {
        // The qualified call reaches the standard formatting; an unqualified one would come back
        // here without end.
        if (std::isfinite(value))
            return std::num_put<char>::do_put(out, stream, fill, value);
        return spell(out);
    }

    iter_type do_put(iter_type out, std::ios_base& stream, char fill, long double value) const override {
        if (std::isfinite(value))
            return std::num_put<char>::do_put(out, stream, fill, value);
        return spell(out);
    }

private:
    iter_type spell(iter_type out) const {
        for (const char* c = m_spelling; *c != '\0'; ++c)
            *out++ = *c;
        return out;
    }

    // Kept as a pointer, not a copy, so the text must outlive every locale that holds the facet;
    // string literals do.
    const char* m_spelling;
};

} // namespace

void spellNonFiniteNumbers(std::ostream& out, NonFiniteNumber spelling) {
    const char* text = spelling == NonFiniteNumber::null ? "null" : "0";
    // The locale owns the facet and deletes it with its last user, so there is no delete here.
    out.imbue(std::locale(out.getloc(), new FiniteNumPut(text)));
}

} // namespace quorlin::rive_preview
