// While one lives, every allocation of the XML parser fails, as where memory
// has run out.
#pragma once

#include <cstddef>
#include <pugixml.hpp>

namespace vemra::test {

class no_xml_memory {
  public:
    no_xml_memory()
        : allocate_(pugi::get_memory_allocation_function()),
          deallocate_(pugi::get_memory_deallocation_function()) {
        pugi::set_memory_management_functions([](std::size_t) -> void* { return nullptr; },
                                              deallocate_);
    }
    ~no_xml_memory() { pugi::set_memory_management_functions(allocate_, deallocate_); }
    no_xml_memory(const no_xml_memory&) = delete;
    no_xml_memory& operator=(const no_xml_memory&) = delete;

  private:
    pugi::allocation_function allocate_;
    pugi::deallocation_function deallocate_;
};

}  // namespace vemra::test
