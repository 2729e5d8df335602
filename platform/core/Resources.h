// The executable's resource catalogue: named byte blocks compiled in at build
// time from a manifest (type, name, language, file). Names and types compare
// without regard to letter case, as the program's lookups expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct TResource {
    const char* type;   // "WAVE", "BITMAP", "ICON", "GROUP_ICON", "RCDATA", "VERSION", "STRINGTABLE"
    const char* name;
    std::uint16_t language;
    const std::uint8_t* data;
    std::int64_t size;
};

// Standard types under the names the manifests use.
inline constexpr std::string_view RT_BITMAP = "BITMAP";
inline constexpr std::string_view RT_RCDATA = "RCDATA";
inline constexpr std::string_view RT_ICON = "ICON";
inline constexpr std::string_view RT_GROUP_ICON = "GROUP_ICON";
inline constexpr std::string_view RT_VERSION = "VERSION";
inline constexpr std::string_view RT_STRINGTABLE = "STRINGTABLE";

// Adds a table of resources; generated code calls it before main. The table
// must stay alive for the life of the process.
void RegisterResources(const TResource* table, std::size_t count);
// Takes a table out again (tests that register fixtures of their own).
void UnregisterResources(const TResource* table);

// The resource of that type and name, or null.
const TResource* FindResource(std::string_view name, std::string_view type);

// The resource whose bytes hold the address p, or null. Lets a reader given
// only a pointer into a resource know where the resource ends.
const TResource* FindResourceAt(const void* p);

// The four steps of the system's resource functions. A null module means the
// program itself. Each returns null on failure; freeing releases nothing,
// since resource bytes live as long as the program.
using HMODULE = const void*;
using HRSRC = const TResource*;
using HGLOBAL = const TResource*;
HRSRC FindResourceA(HMODULE module, std::string_view name, std::string_view type);
HGLOBAL LoadResource(HMODULE module, HRSRC info);
const void* LockResource(HGLOBAL data);
std::int64_t SizeofResource(HMODULE module, HRSRC info);
bool FreeResource(HGLOBAL data);

// A text of the string tables by its number; empty when there is none. String
// table resources are UTF-8 text, one "number<TAB>text" entry a line, with \n
// and \t escapes in the text.
std::string LoadStr(int id);

}  // namespace platform
