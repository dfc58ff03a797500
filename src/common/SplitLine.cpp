/*
 * Cuts text at a separator byte into a vector that is cleared and reused, with a wrapper that
 * returns a new vector.
 */
#include "common/SplitLine.h"

namespace heronfarm {

void SplitLine(std::string_view text, char separator, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t cut;
    while ((cut = text.find(separator)) != std::string_view::npos) {
        // Each separator ends one field, so "a::b" gives "a", "" and "b".
        fields.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    // Only a non-empty remainder becomes a field, so "a:" gives just "a".
    if (!text.empty()) fields.emplace_back(text);
}

std::vector<std::string> SplitLine(std::string_view text, char separator) {
    std::vector<std::string> fields;
    SplitLine(text, separator, fields);
    return fields;
}

}  // namespace heronfarm
