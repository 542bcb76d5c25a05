#include "musicxml/xml_document.hpp"

#include <algorithm>
#include <new>

namespace vemra::musicxml {

void locate(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t last = before.rfind('\n');
    column = 1 + (last == std::string_view::npos ? offset : offset - last - 1);
}

bool parse_xml(std::string_view text, pugi::xml_document& document, xml_failure& failure) {
    // The default parse, less what vemra never reads: processing instructions,
    // comments and the DOCTYPE are skipped, not kept.
    const unsigned options = pugi::parse_default & ~pugi::parse_pi & ~pugi::parse_comments;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (result) return true;
    // No memory is no fault of the document: it goes where every failed
    // allocation goes.
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    failure.what = result.description();
    failure.offset = static_cast<std::size_t>(result.offset);
    locate(text, failure.offset, failure.line, failure.column);
    return false;
}

}  // namespace vemra::musicxml
