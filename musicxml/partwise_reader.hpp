// Walks a parsed score-partwise document into a score_description: the part
// list first, then every part's measures in order. Times are counted within
// each measure and the measures laid end to end afterwards, each as long as
// the longest of its parts, so that a part that fills a bar short does not
// shift the others.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "musicxml/score_description.hpp"

namespace vemra::musicxml {

struct partwise_reading {
    score_description score;
    // Breaks of the format's rules, one message each naming the part and
    // measure; a part whose notes cannot be read on is read up to there.
    std::vector<std::string> warnings;
    std::uint64_t more_warnings = 0;  // those past the ones kept in `warnings`
    // What the reading did that the reader ought to know, such as ticks scaled.
    std::vector<std::string> notices;
};

// `root` is the score-partwise element.
partwise_reading read_partwise(const pugi::xml_node& root);

}  // namespace vemra::musicxml
