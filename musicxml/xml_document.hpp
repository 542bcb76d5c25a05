// Parses XML with pugixml, which expands only the predefined entities and
// character references, reads a DOCTYPE without fetching or processing it,
// and parses without recursion, so that deep nesting costs memory, not the
// stack. A failure gives its place as a line and column as well as pugixml's
// byte offset.
#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace vemra::musicxml {

struct xml_failure {
    std::string what;  // pugixml's description
    std::size_t offset = 0;
    std::size_t line = 1;
    std::size_t column = 1;
};

// Parses `text` into `document`; on failure returns false and fills `failure`.
// Throws std::bad_alloc where pugixml runs out of memory.
bool parse_xml(std::string_view text, pugi::xml_document& document, xml_failure& failure);

// The line and column (from 1, the column in bytes) of a byte offset in `text`.
void locate(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column);

}  // namespace vemra::musicxml
